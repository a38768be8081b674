// Opening, finishing and error recording for the two descriptions.
#include "reading/lettura.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "model/maiuscole_ascii.h"
#include "model/utf8.h"
#include "model/windows_1252.h"
#include "reading/campi_righe.h"

namespace {

const std::filesystem::path& file_di(const lettura& l, uint8_t quale) {
  return quale == in_linea ? l.sorgenti.linea : l.sorgenti.treno;
}

const std::optional<std::string_view>& testo_di(const descrizioni& d, uint8_t quale) {
  return quale == in_linea ? d.testo_linea : d.testo_treno;
}

// A description read from memory has no file of its own to delete.
void cancella(const lettura& l, uint8_t quale) {
  if (!l.sorgenti.cancella || testo_di(l.sorgenti, quale)) return;
  std::error_code ignorato;  // a file already gone is passed over
  std::filesystem::remove(file_di(l, quale), ignorato);
}

}  // namespace

bool apri_descrizione(lettura& l, uint8_t quale) {
  l.descrizione = quale;
  l.riga_chiave = 0;
  l.colonna_chiave = 0;
  const std::optional<std::string_view>& testo = testo_di(l.sorgenti, quale);
  if (testo) {
    apri_testo(l.canale, *testo);
    return true;
  }
  return apri(l.canale, file_di(l, quale));
}

bool descrizione_presente(const lettura& l, uint8_t quale) {
  std::error_code ignorato;
  return testo_di(l.sorgenti, quale) || std::filesystem::exists(file_di(l, quale), ignorato);
}

void finisci(lettura& l) {
  chiudi(l.canale);
  cancella(l, l.descrizione);
}

namespace {

// Closes the channel, deletes both descriptions and records 25 at `posto`.
void registra_guasto(lettura& l, uint8_t descrizione, posto_campo posto) {
  chiudi(l.canale);
  cancella(l, in_linea);
  cancella(l, in_treno);
  l.a.codice_errore = codice_errore::lettura_fallita;
  l.a.descrizione_errore = descrizione;
  l.a.riga_errore = posto.riga;
  l.a.colonna_errore = posto.colonna;
}

const char* nome_descrizione(uint8_t descrizione) {
  return descrizione == in_linea ? "the line description" : "the train description";
}

}  // namespace

esito guasto_lettura(lettura& l) {
  const bool a_fine_file = alla_fine(l.canale);
  // No field was ever cut: the description holds no byte at all.
  const bool vuota = l.canale.riga_campo == 0;
  registra_guasto(l, l.descrizione, vuota ? posto_campo{1, 1} : posto_campo{l.canale.riga_campo, l.canale.colonna_campo});
  ascolta_problema(l, a_fine_file);
  if (l.osservatore == nullptr || l.osservatore->problemi.empty()) return esito::termina;
  // The field is no value of the row read last: that row is not to blame.
  problema_incontrato& p = l.osservatore->problemi.back();
  p.riga_chiave = 0;
  p.chiave.clear();
  if (vuota) {
    p.motivo = std::string(nome_descrizione(l.descrizione)) + " is empty: it holds no byte";
  } else if (a_fine_file) {
    p.motivo = "the file ends where a keyword field was expected: end " + std::string(nome_descrizione(l.descrizione)) +
               " with \"[fine]\"";
  }
  return esito::termina;
}

esito guasto_apertura(lettura& l) {
  registra_guasto(l, l.descrizione, {});
  ascolta_problema(l);
  precisa(l, std::string(nome_descrizione(l.descrizione)) + " cannot be opened");
  return esito::termina;
}

void guasto_valore(lettura& l, const std::string& testo) {
  const bool a_fine_file = alla_fine(l.canale);
  registra_guasto(l, l.descrizione, {l.canale.riga_campo, l.canale.colonna_campo});
  ascolta_problema(l, a_fine_file);
  if (l.osservatore == nullptr || l.osservatore->problemi.empty()) return;
  problema_incontrato& p = l.osservatore->problemi.back();
  p.testo_campo = testo;
  p.vuoto_a_fine_riga = p.testo_campo.empty() && (l.canale.fine_numero == '\r' || l.canale.fine_numero == '\n');
  const size_t prima = std::min(static_cast<size_t>(l.valori_letti), valori_massimi) - 1;
  p.riga_campo_prima = l.valori_letti == 0 ? l.riga_chiave : posto_valore(l, prima).riga;
}

esito guasto_campo(lettura& l, const campo_letto& campo, std::string perche) {
  registra_guasto(l, campo.descrizione, campo.posto);
  if (l.osservatore == nullptr) return esito::termina;
  problema_incontrato p = problema_registrato(l.a);
  p.riga_chiave = campo.posto_chiave.riga;
  p.chiave = campo.chiave;
  p.valori_letti = campo.indice;
  p.testo_campo = campo.testo;
  p.riga_campo_prima = campo.posto_chiave.riga;
  p.riga_fine = campo.posto.riga;
  p.motivo = std::move(perche);
  ascolta_problema(l.osservatore->problemi, std::move(p));
  return esito::termina;
}

campo_letto campo_della_riga(const lettura& l, int32_t indice, std::string testo) {
  const posto_campo chiave{l.riga_chiave, l.colonna_chiave};
  const posto_campo posto = indice >= 0 ? posto_valore(l, static_cast<size_t>(indice)) : chiave;
  return {l.descrizione, posto, chiave, l.a.campo, indice, std::move(testo)};
}

void registra(lettura& l, int32_t codice) {
  l.a.codice_errore = codice;
  l.a.descrizione_errore = l.descrizione;
  l.a.riga_errore = l.riga_chiave;
  l.a.colonna_errore = l.colonna_chiave;
  ascolta_problema(l);
}

void registra(lettura& l, int32_t codice, int32_t posizione) {
  l.a.posizione_errore = posizione;
  registra(l, codice);
}

void ascolta_problema(lettura& l, bool a_fine_file) {
  if (l.osservatore == nullptr) return;
  problema_incontrato p = problema_registrato(l.a);
  p.riga_chiave = p.descrizione == l.descrizione ? l.riga_chiave : 0;
  if (p.riga_chiave != 0) p.chiave = l.a.campo;
  p.valori_letti = l.valori_letti;
  p.a_fine_file = a_fine_file;
  p.riga_fine = l.canale.riga_campo;
  ascolta_problema(l.osservatore->problemi, std::move(p));
}

void precisa(lettura& l, std::string motivo) {
  if (l.osservatore != nullptr && !l.osservatore->problemi.empty()) l.osservatore->problemi.back().motivo = std::move(motivo);
}

void precisa_cella(lettura& l, int64_t cella) {
  if (l.osservatore == nullptr || l.osservatore->problemi.empty()) return;
  l.osservatore->problemi.back().cella = cella;
  l.osservatore->problemi.back().metro_cella = static_cast<int32_t>(cella * 50);
}

void nota_fuori_griglia(lettura& l, int32_t posizione, int64_t cella, int32_t scarto) {
  if (posizione % 50 == 0) return;
  avvisa_riga(l, "off-grid", "position " + std::to_string(posizione) + " m is not a multiple of 50: the row lands in cell " +
                     std::to_string(cella) + " (" + std::to_string(cella * 50) + " m), as at " +
                     std::to_string(metro_di_cella(cella, scarto)) + " m");
}

void nota_stessa_cella(lettura& l, cella_di_riga& ultima, int64_t cella, const char* cosa) {
  if (cella == ultima.cella) {
    avvisa_riga(l, "same-cell", std::string(cosa) + " row lands in cell " + std::to_string(cella) + " (" +
                       std::to_string(metro_di_cella(cella, 0)) + " m) as the row of line " + std::to_string(ultima.riga) +
                       " does: that row's value covers at most one cell");
  }
  ultima = {cella, l.riga_chiave};
}

void nota_oggetto(lettura& l, int64_t cella, const char* cosa) {
  if (l.osservatore != nullptr) l.osservatore->oggetti[cella] = {cosa, l.descrizione, l.riga_chiave};
}

void nota_slot(lettura& l, int slot, const char* cosa) {
  if (l.osservatore != nullptr) l.osservatore->slot[slot] = {cosa, l.descrizione, l.riga_chiave};
}

bool leggi_chiave(lettura& l) {
  if (!leggi_testo(l.canale, l.a.campo)) return false;
  l.riga_chiave = l.canale.riga_campo;
  l.colonna_chiave = l.canale.colonna_campo;
  l.valori_letti = 0;
  return true;
}

namespace {

// A text the compiled files keep byte for byte, written in UTF-8: what the
// simulator, reading Windows-1252, will show instead.
void nota_utf8(lettura& l, const std::string& testo) {
  if (l.osservatore == nullptr || !l.osservatore->avvisa_utf8 || !utf8_oltre_ascii(testo)) return;
  std::string mostrato;
  for (char b : testo) {
    const char32_t c = carattere_1252(static_cast<unsigned char>(b));
    codifica_utf8(mostrato, c != 0 ? c : U'?');
  }
  const posto_campo posto = posto_valore(l, std::min(static_cast<size_t>(l.valori_letti), valori_massimi) - 1);
  avvisa(l, "utf-8-text", posto.riga, posto.colonna,
         campo_citato(testo) + " is written in UTF-8, and the simulator reads Windows-1252: it will show " +
             campo_citato(mostrato) + " (--encoding utf-8 converts the description)");
}

}  // namespace

bool leggi_testo_valore(lettura& l, std::string& testo) {
  constexpr size_t testo_massimo = 65535;  // a counted text of the point table
  const bool letto = leggi_testo(l.canale, testo);
  if (!letto && alla_fine(l.canale)) {
    guasto_valore(l, testo);
    return false;
  }
  conta_valore(l);
  if (letto && testo.size() <= testo_massimo) {
    nota_utf8(l, testo);
    return true;
  }
  const std::string lunghezza = letto ? std::to_string(testo.size()) + " bytes long" : "longer than 4 MiB";
  guasto_campo(l, campo_della_riga(l, l.valori_letti - 1, testo),
               "the text is " + lunghezza + ": a text holds at most " + std::to_string(testo_massimo) + " bytes");
  return false;
}

bool posizione_accettata(const area_lavoro& a, int32_t q, int32_t margine) {
  return static_cast<double>(ultima_cella(a)) >= (static_cast<double>(q) + margine) / 50.0;
}

namespace {

// Bytes to change, add or drop to turn one text into the other, ignoring case.
size_t distanza_testi(std::string_view a, std::string_view b) {
  std::vector<size_t> riga(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) riga[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonale = riga[0];
    riga[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t sopra = riga[j];
      riga[j] = std::min({sopra + 1, riga[j - 1] + 1, diagonale + (minuscola_ascii(a[i - 1]) == minuscola_ascii(b[j - 1]) ? 0 : 1)});
      diagonale = sopra;
    }
  }
  return riga[b.size()];
}

// A field is taken for a misspelt header when a few bytes make it one.
constexpr size_t distanza_simile = 3;

}  // namespace

void confronta_intestazione(const lettura& l, std::string_view intestazione, intestazione_simile& simile) {
  const std::string& campo = l.a.campo;
  if (l.osservatore == nullptr || campo.size() > intestazione.size() + distanza_simile ||
      campo.size() + distanza_simile < intestazione.size()) {
    return;
  }
  const size_t distanza = distanza_testi(campo, intestazione);
  if (distanza > distanza_simile || distanza >= simile.distanza) return;
  simile = {distanza, {l.riga_chiave, l.colonna_chiave}, campo};
}

void nota_senza_intestazione(lettura& l, std::string_view intestazione, const intestazione_simile& simile) {
  const std::string testo = "no row of " + std::string(nome_descrizione(l.descrizione)) + " is read: its rows are read after a \"" +
                            std::string(intestazione) + "\" line, and it has none";
  if (simile.campo.empty()) {
    avvisa(l, "no-general-section", 1, 1, testo);
  } else {
    avvisa(l, "no-general-section", simile.posto.riga, simile.posto.colonna,
           testo + "; " + campo_citato(simile.campo) + " looks like it");
  }
}

void avvisa(lettura& l, const char* tipo, int32_t riga, int32_t colonna, std::string testo) {
  if (l.osservatore == nullptr) return;
  if (l.osservatore->avvisi.size() >= avvisi_conservati) {
    l.osservatore->avvisi_tralasciati += 1;
    return;
  }
  l.osservatore->avvisi.push_back({l.descrizione, riga, colonna, std::move(testo), tipo});
}

std::string campo_citato(std::string_view campo) {
  constexpr size_t mostrati = 80;
  if (campo.size() <= mostrati) return "\"" + std::string(campo) + "\"";
  return "\"" + std::string(campo.substr(0, mostrati)) + "...\"";
}

void avvisa_riga(lettura& l, const char* tipo, std::string testo) {
  avvisa(l, tipo, l.riga_chiave, l.colonna_chiave, std::move(testo));
}

namespace {

// A value field of a row kind, by its name in the table of fields, else by
// its place: "\"name\"", "value 12".
std::string nome_campo(std::string_view chiave, uint8_t descrizione, size_t indice) {
  genere_riga g{};
  const campo_riga* c = genere_di_chiave(chiave, descrizione, g) ? campo_di(g, indice) : nullptr;
  if (c == nullptr) return "value " + std::to_string(indice + 1);
  return "\"" + std::string(c->nome) + "\"";
}

}  // namespace

void nota_riga_corta(lettura& l) {
  osservatore_lettura* o = l.osservatore;
  if (o == nullptr || o->riga_corta_segnalata == l.riga_chiave) return;
  const size_t letti = std::min(static_cast<size_t>(l.valori_letti), valori_massimi);
  size_t primo = 0;  // the first value taken from a later line
  while (primo < letti && l.riga_valore[primo] == l.riga_chiave) ++primo;
  if (primo == letti) return;
  o->riga_corta_segnalata = l.riga_chiave;
  const std::string& chiave = l.a.campo;
  const int32_t da = l.riga_valore[primo];
  const int32_t a = l.riga_valore[letti - 1];
  const std::string campi = primo + 1 == letti
                                ? "its field " + nome_campo(chiave, l.descrizione, primo) + " is"
                                : "its fields " + nome_campo(chiave, l.descrizione, primo) + " to " +
                                      nome_campo(chiave, l.descrizione, letti - 1) + " are";
  const std::string righe = da == a ? "line " + std::to_string(da) : "lines " + std::to_string(da) + " to " + std::to_string(a);
  const int32_t valori = valori_di_riga(chiave);
  avvisa_riga(l, "row-continues",
              "row " + campo_citato(chiave) + " takes " + std::to_string(valori) + (valori == 1 ? " value" : " values") +
                  " and line " + std::to_string(l.riga_chiave) + " holds " + std::to_string(primo) + " of them: " + campi +
                  " read from " + righe);
}

int32_t valori_di_riga(std::string_view chiave) {
  genere_riga g{};
  if (!genere_di_chiave(chiave, in_linea, g) && !genere_di_chiave(chiave, in_treno, g)) return 0;
  return static_cast<int32_t>(riga_di(g).campi.size());
}

std::string riga_con_valori(const std::string& chiave, int32_t riga, int32_t riga_mostrata) {
  const std::string quale = riga == riga_mostrata ? "this row, " + campo_citato(chiave) + ","
                                                  : "the row at line " + std::to_string(riga) + ", " + campo_citato(chiave) + ",";
  const int32_t valori = valori_di_riga(chiave);
  if (riga == 0 || valori == 0) return "the row before has more values than its keyword takes";
  return quale + " takes " + std::to_string(valori) + (valori == 1 ? " value" : " values");
}

namespace {

// The section headers the descriptions use; any other is most likely a typo.
constexpr const char* intestazioni_usuali[] = {"[generale]", "[curve]",      "[pendenze]",  "[montagne]", "[indicazioni]",
                                               "[cartelli]", "[vel_limite]", "[aderenze]",  "[stazioni]", "[segnali]",
                                               "[rallentamenti]", "[codici]", "[fine]"};

void nota_intestazione(lettura& l, const std::string& campo) {
  for (const char* usuale : intestazioni_usuali) {
    if (campo.size() == std::string_view(usuale).size() && contiene_maiuscole_minuscole(campo, usuale)) return;
  }
  std::string elenco;
  for (const char* usuale : intestazioni_usuali) elenco += std::string(elenco.empty() ? "" : " ") + usuale;
  avvisa_riga(l, "unusual-section", campo_citato(campo) + " is not one of the usual section headers (" + elenco + ")");
}

}  // namespace

void nota_campo_senza_riga(lettura& l, bool trovata) {
  osservatore_lettura* o = l.osservatore;
  if (o == nullptr) return;
  const std::string& campo = l.a.campo;
  // An empty line is an empty field that matches nothing, and is meant to.
  if (campo.empty()) return;
  const bool intestazione = contiene(campo, "[") && contiene(campo, "]");
  if (trovata) {
    o->chiave_ultima_riga = campo;
    o->riga_ultima_riga = l.riga_chiave;
  }
  if (intestazione && !trovata) nota_intestazione(l, campo);
  if (trovata || intestazione) {
    o->riga_segnalata = false;
    return;
  }
  double numero = 0;
  const bool e_numero = converti_numero(campo, numero);
  if (e_numero && o->riga_segnalata) return;
  o->riga_segnalata = true;
  if (e_numero) {
    avvisa_riga(l, "value-left-over", "value " + (campo.size() <= 80 ? campo : campo_citato(campo)) + " is left over: " +
                       riga_con_valori(o->chiave_ultima_riga, o->riga_ultima_riga, l.riga_chiave));
  } else {
    avvisa_riga(l, "unknown-keyword", campo_citato(campo) + " matches no keyword; the field is passed over");
  }
}

void nota_commento(lettura& l, std::initializer_list<const char*> chiavi) {
  if (l.osservatore == nullptr) return;
  const std::string& campo = l.a.campo;
  double numero = 0;
  if (converti_numero(campo, numero)) return;  // a negative leftover value, reported with its row
  for (const char* chiave : chiavi) {
    if (contiene_maiuscole_minuscole(campo, chiave)) {
      avvisa_riga(l, "row-lost-to-comment", campo_citato(campo) + " holds \"-\" and is taken for a comment: its row is lost");
      l.osservatore->riga_segnalata = true;
      return;
    }
  }
}
