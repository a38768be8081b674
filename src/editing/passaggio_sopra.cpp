// What the editor shows when the pointer rests on a description.
#include "editing/passaggio_sopra.h"

#include <cmath>

#include "handbook/esposizione.h"
#include "handbook/voci.h"
#include "line/montagne.h"
#include "platform/formato.h"
#include "reading/apertura_righe.h"
#include "reading/lettore.h"
#include "train/treno.h"

namespace {

// In markdown the text is fenced as a text block, with a line end added before the closing fence
// when the text lacks one.
std::string blocco(const std::string& testo, bool markdown) {
  if (!markdown) return testo;
  return "```text\n" + testo + (testo.ends_with('\n') ? "" : "\n") + "```\n";
}

std::string codice(const std::string& t, bool markdown) { return markdown ? "`" + t + "`" : t; }

// A linear scan that returns the first handbook entry of that kind, or null when there is none.
const voce_chiave* voce_del_genere(genere_riga g) {
  for (const voce_chiave& v : voci_chiavi()) {
    if (v.genere == g) return &v;
  }
  return nullptr;
}

// Cells are 50 m long: cell 3 is shown as "cell 3 (150 m)".
std::string cella_nominata(int64_t cella) {
  return "cell " + std::to_string(cella) + " (" + std::to_string(cella * 50) + " m)";
}

// A value of the row, when the row has it and it is a number.
bool valore_di(const riga_documento& r, size_t i, int64_t& valore) {
  // False both when the row has no value at index i and when that value is not a number.
  return i < r.valori.size() && valore_campo(r.valori[i], valore);
}

// Where the row's position puts it, by its kind's cell rule.
std::string celle_della_riga(const riga_documento& r, int64_t p) {
  // Kinds not listed give an empty string, which the caller leaves out. For a curve at 100 with a
  // length of 20, the plan turns from metre 101 to metre 120.
  switch (r.genere) {
    case genere_riga::segnale:
    case genere_riga::indicatori_v:
    case genere_riga::cartello:
      return "lands in " + cella_nominata(cella_dopo_la_posizione(p));
    case genere_riga::abbattimento:
      return "lands in " + cella_nominata(cella_della_posizione(p));
    case genere_riga::pendenza:
    case genere_riga::velocita:
    case genere_riga::aderenza:
      return "its stretch begins at " + cella_nominata(cella_della_posizione(p));
    case genere_riga::montagna: {
      std::string t = "its stretch begins at " + cella_nominata(prima_cella_montagna(p));
      int64_t fine = 0;
      if (valore_di(r, 1, fine)) t += " and ends at " + cella_nominata(ultima_cella_montagna(fine));
      return t;
    }
    case genere_riga::curva: {
      int64_t n = 0;
      if (!valore_di(r, 1, n)) return "";
      return "the plan turns from metre " + std::to_string(p + 1) + " to metre " + std::to_string(p + n);
    }
    case genere_riga::rallentamento: {
      int64_t l = 0;
      // Without a length, celle_di gets 0 and only the start and warning cells are named.
      const bool con_lunghezza = valore_di(r, 2, l);
      const celle_rallentamento c = celle_di(p, l);
      std::string t = "its start cell is " + cella_nominata(c.s);
      if (con_lunghezza) t += ", its end cell " + cella_nominata(c.e);
      if (c.avviso) t += ", its warning cell " + cella_nominata(c.a);
      return t;
    }
    case genere_riga::stazione: {
      int64_t tipo = 0, lunghezza = 0, estesa = 0;
      if (!valore_di(r, 1, tipo) || !valore_di(r, 2, lunghezza)) return "";
      // The sixth value is optional; without it `estesa` stays 0, so the area is not extended.
      valore_di(r, 5, estesa);
      const area_stazione area = area_di(tipo, p, lunghezza, estesa != 0);
      std::string t = "its area runs from " + std::to_string(area.inizio) + " m to " + std::to_string(area.fine) + " m";
      if (segna_la_fine(tipo)) t += "; its end-marker cell is " + cella_nominata(cella_fine_area(area.fine));
      return t;
    }
    default:
      return "";
  }
}

// Only the first value can be a position, and only for kinds other than those listed below.
bool e_posizione(const riga_documento& r, size_t campo) {
  if (campo != 0) return false;
  switch (r.genere) {
    case genere_riga::progressiva:
    case genere_riga::ripetizione:
    case genere_riga::lunghezza:
    case genere_riga::sfondo:
    case genere_riga::massa_frenata:
    case genere_riga::vetture:
    case genere_riga::orologio:
    case genere_riga::sabbia:
      return false;
    default:
      return true;
  }
}

// The time the row's three fields from `primo` give, when they are numbers.
std::string ora_della_riga(const riga_documento& r, size_t primo) {
  int64_t h = 0, m = 0, s = 0;
  if (!valore_di(r, primo, h) || !valore_di(r, primo + 1, m) || !valore_di(r, primo + 2, s)) return "";
  // Hours, minutes and seconds become seconds of the day: 18, 42, 15 gives 67335, which is shown
  // as "18:42:15".
  return ora_del_giorno((h * 60 + m) * 60 + s);
}

// Returns empty when the row's kind has no field at index i. The field's handbook facts always
// appear. The "This value" part is added only when a warning starts at this field, the number was
// rounded, it places something, or it gives a time.
std::string passaggio_campo(const vista_documento& v, const riga_documento& r, size_t i,
                            const std::vector<diagnosi>& diagnostiche, const esito_coppia* coppia, bool md) {
  const campo_riga* c = campo_di(r.genere, i);
  if (c == nullptr) return "";
  const riga_campi& riga = riga_di(r.genere);
  const std::string grassetto = md ? "**" : "";
  std::string t = grassetto + c->nome + grassetto + ", value " + std::to_string(i + 1) + " of a " +
                  codice(riga.chiave, md) + " row" + (*c->significato ? std::string(": ") + c->significato : "") + "\n\n";
  const std::string punto = md ? "- " : "  ";
  t += punto + "unit: " + (*c->unita ? c->unita : "none") + "; range: " + c->intervallo + "; read as " + letto_come(*c) + "\n";
  t += punto + "stored: " + c->conservato + "\n";
  t += punto + "outside the range: " + fuori_intervallo(*c) + "\n";
  const campo_documento& campo = r.valori[i];
  std::string questo;
  int64_t valore = 0;
  const bool numero = valore_campo(campo, valore);
  for (const diagnosi& d : diagnostiche) {
    // Only warnings (code 0) that start exactly at this field's column are listed.
    if (d.codice == 0 && d.riga == campo.riga && d.colonna == campo.inizio) questo += punto + d.testo + "\n";
  }
  if (numero) {
    double letto = 0;
    converti_numero(campo.testo, letto);
    // A fractional value is flagged: 2.5 is read as 2 and 3.5 as 4.
    if (letto != std::floor(letto)) questo += punto + "read as " + std::to_string(valore) + " (rounded, a half to the even number)\n";
    if (e_posizione(r, i)) {
      const std::string celle = celle_della_riga(r, valore);
      if (!celle.empty()) questo += punto + "at " + std::to_string(valore) + " m " + celle + "\n";
      if (coppia != nullptr && coppia->con_chilometri) {
        questo += punto + "kilometre reading there: km " +
                  testo_chilometrico(lettura_chilometrica(coppia->chilometri, valore)) + "\n";
      }
    }
  }
  // Values 14 to 16 of a station row are its hour, minute and second, so hovering over any of them
  // shows the same time.
  if (r.genere == genere_riga::stazione && i >= 13 && i <= 15) {
    const std::string ora = ora_della_riga(r, 13);
    if (!ora.empty()) questo += punto + "the station's time: " + ora + "\n";
  }
  if (r.genere == genere_riga::orologio) {
    const std::string ora = ora_della_riga(r, 0);
    if (!ora.empty()) questo += punto + "the clock at the start: " + ora + "\n";
  }
  if (!questo.empty()) t += "\nThis value, " + codice(testo_editor(v, campo), md) + ":\n\n" + questo;
  return t;
}

}  // namespace

// Magnitudes above 9e15 are refused, since past about 2^53 a double no longer holds every integer
// exactly.
bool valore_campo(const campo_documento& c, int64_t& valore) {
  double letto = 0;
  if (!converti_numero(c.testo, letto) || std::fabs(letto) > 9e15) return false;
  valore = arrotonda(letto);
  return true;
}

// A negative time is shown in plain seconds; hours wrap at 24, so 90000 shows as "01:00:00".
std::string ora_del_giorno(int64_t secondi) {
  if (secondi < 0) return std::to_string(secondi) + " s";
  return formato("%02lld:%02lld:%02lld", static_cast<long long>(secondi / 3600 % 24),
                 static_cast<long long>(secondi / 60 % 60), static_cast<long long>(secondi % 60));
}

// A keyword (field index below 0) shows its handbook entry, and a value shows passaggio_campo.
// Then every error entry whose span on this line covers the column is appended. In markdown the
// parts are separated by a rule.
std::optional<testo_passaggio> passaggio_sopra(const vista_documento& v, int32_t riga, int32_t colonna,
                                               const std::vector<diagnosi>& diagnostiche, const esito_coppia* coppia,
                                               bool markdown) {
  std::optional<testo_passaggio> esito;
  size_t indice = 0;
  int campo = 0;
  if (campo_al_posto(v.struttura, riga, colonna, indice, campo)) {
    const riga_documento& r = v.struttura.righe[indice];
    if (campo < 0) {
      if (const voce_chiave* voce = voce_del_genere(r.genere)) esito = testo_passaggio{blocco(testo_chiave(*voce), markdown), r.chiave};
    } else {
      const std::string t = passaggio_campo(v, r, static_cast<size_t>(campo), diagnostiche, coppia, markdown);
      if (!t.empty()) esito = testo_passaggio{t, r.valori[static_cast<size_t>(campo)]};
    }
  }
  for (const diagnosi& d : diagnostiche) {
    // The end is inclusive, and a span of zero width still covers one column past its start.
    if (d.codice == 0 || d.riga != riga || colonna < d.colonna || colonna > std::max(d.colonna_fine, d.colonna + 1)) continue;
    const voce_codice* voce = voce_del_codice(d.codice);
    if (voce == nullptr) continue;
    // With no field under the pointer, the hover's range is the diagnostic's own span.
    if (!esito) esito = testo_passaggio{"", campo_documento{d.riga, d.colonna, d.colonna_fine, {}}};
    esito->testo += (esito->testo.empty() ? "" : markdown ? "\n---\n\n" : "\n") + blocco(testo_codice(*voce), markdown);
  }
  return esito;
}
