// Opening, finishing and error recording for the two descriptions.
#include "reading/lettura.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "model/maiuscole_ascii.h"
#include "model/utf16.h"
#include "model/utf8.h"
#include "model/windows_1252.h"
#include "reading/campi_righe.h"

namespace {

// Any value other than in_linea selects the train description; testo_di chooses the same way.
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
  // The current description is set first, so that a failed open is recorded against it. The
  // keyword place is cleared, so a problem before the first keyword names no row. A text in memory
  // always opens.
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

// A text in memory counts as present even when it is empty. A file whose existence cannot be
// checked counts as absent.
bool descrizione_presente(const lettura& l, uint8_t quale) {
  std::error_code ignorato;
  return testo_di(l.sorgenti, quale) || std::filesystem::exists(file_di(l, quale), ignorato);
}

namespace {

void nota_virgola_in_sospeso(lettura& l);

}  // namespace

void finisci(lettura& l) {
  // The pending comma warning is told while l.descrizione still names this description. Only then
  // is the channel closed and this description's file deleted.
  nota_virgola_in_sospeso(l);
  chiudi(l.canale);
  cancella(l, l.descrizione);
}

namespace {

// Closes the channel, deletes both descriptions and records 25 at `posto`.
void registra_guasto(lettura& l, uint8_t descrizione, posto_campo posto) {
  // Both descriptions are deleted, not only the one being read, and posizione_errore is left as it
  // was.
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
  // Taken before registra_guasto closes the channel, because this test reads the channel.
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
  // Only the empty and the end-of-file cases get a new reason; any other case keeps the reason
  // ascolta_problema gave it.
  if (vuota) {
    p.motivo = std::string(nome_descrizione(l.descrizione)) + " is empty: it holds no byte";
  } else if (a_fine_file) {
    p.motivo = "the file ends where a keyword field was expected: end " + std::string(nome_descrizione(l.descrizione)) +
               " with \"[fine]\"";
  }
  return esito::termina;
}

bool rifiuta_utf16(lettura& l) {
  // inizio_testo is empty once a field has been cut, so the encoding is checked only when this is
  // called before the first field. It returns false, letting the reading go on, when no UTF-16
  // sign is found.
  const char* indizio = indizio_utf16(inizio_testo(l.canale));
  if (indizio == nullptr) return false;
  registra_guasto(l, l.descrizione, {1, 1});
  ascolta_problema(l);
  precisa(l, motivo_utf16(indizio, false));
  return true;
}

esito guasto_apertura(lettura& l) {
  // No byte was read, so the problem carries the empty place.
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
  // An empty field stopped by a line end means the row's line ended before this value. An example
  // is "pendenza, 0," followed by a new line.
  p.vuoto_a_fine_riga = p.testo_campo.empty() && (l.canale.fine_numero == '\r' || l.canale.fine_numero == '\n');
  // This is the line of the previous value, clamped to the valori_massimi places that are kept.
  // When no value has been read, the keyword's line is used instead.
  const size_t prima = std::min(static_cast<size_t>(l.valori_letti), valori_massimi) - 1;
  p.riga_campo_prima = l.valori_letti == 0 ? l.riga_chiave : posto_valore(l, prima).riga;
}

esito guasto_campo(lettura& l, const campo_letto& campo, std::string perche) {
  // Unlike guasto_valore, this builds the problem from the campo_letto. It therefore names the
  // field's own description and place, not the reader's current state.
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
  // A negative index stands for the keyword itself; the keyword text is taken from l.a.campo.
  const posto_campo posto = indice >= 0 ? posto_valore(l, static_cast<size_t>(indice)) : chiave;
  return {l.descrizione, posto, chiave, l.a.campo, indice, std::move(testo)};
}

void registra_al_posto(lettura& l, int32_t codice, posto_campo posto) {
  // posizione_errore is left as the caller set it.
  l.a.codice_errore = codice;
  l.a.descrizione_errore = l.descrizione;
  l.a.riga_errore = posto.riga;
  l.a.colonna_errore = posto.colonna;
  ascolta_problema(l);
}

void registra(lettura& l, int32_t codice) { registra_al_posto(l, codice, {l.riga_chiave, l.colonna_chiave}); }

void registra(lettura& l, int32_t codice, int32_t posizione, size_t campo) {
  // Set before registra_campo, because its ascolta_problema takes a snapshot of the record that
  // must already include the position.
  l.a.posizione_errore = posizione;
  registra_campo(l, codice, campo);
}

void registra_campo(lettura& l, int32_t codice, size_t campo) { registra_al_posto(l, codice, posto_valore(l, campo)); }

void ascolta_problema(lettura& l, bool a_fine_file) {
  if (l.osservatore == nullptr) return;
  problema_incontrato p = problema_registrato(l.a);
  // A problem recorded in the other description gets no row keyword, since riga_chiave belongs to
  // the description being read.
  p.riga_chiave = p.descrizione == l.descrizione ? l.riga_chiave : 0;
  if (p.riga_chiave != 0) p.chiave = l.a.campo;
  p.valori_letti = l.valori_letti;
  p.a_fine_file = a_fine_file;
  // This is the line where the last field began. It is later than the keyword's line when a row
  // runs on.
  p.riga_fine = l.canale.riga_campo;
  ascolta_problema(l.osservatore->problemi, std::move(p));
}

void precisa(lettura& l, std::string motivo) {
  // Rewrites the reason of the problem just appended, so it must follow the call that appended it.
  // Without an observer or a problem it does nothing.
  if (l.osservatore != nullptr && !l.osservatore->problemi.empty()) l.osservatore->problemi.back().motivo = std::move(motivo);
}

void precisa_cella(lettura& l, int64_t cella) {
  if (l.osservatore == nullptr || l.osservatore->problemi.empty()) return;
  l.osservatore->problemi.back().cella = cella;
  // Cells are 50 m: cell 183 is 9150 m.
  l.osservatore->problemi.back().metro_cella = static_cast<int32_t>(cella * 50);
}

void nota_fuori_griglia(lettura& l, int32_t posizione, int64_t cella, int32_t scarto, size_t campo) {
  // C++ keeps the sign of %, so -50 passes as on the grid and -30 warns.
  if (posizione % 50 == 0) return;
  const posto_campo posto = posto_valore(l, campo);
  avvisa(l, "off-grid", posto.riga, posto.colonna,
         "position " + std::to_string(posizione) + " m is not a multiple of 50: the row lands in cell " +
             std::to_string(cella) + " (" + std::to_string(cella * 50) + " m), as at " +
             std::to_string(metro_di_cella(cella, scarto)) + " m");
}

void nota_stessa_cella(lettura& l, cella_di_riga& ultima, int64_t cella, const char* cosa) {
  // Only the row just before is compared, because ultima is replaced after every row, warned or
  // not.
  if (cella == ultima.cella) {
    const posto_campo posto = posto_valore(l, 0);
    avvisa(l, "same-cell", posto.riga, posto.colonna,
           std::string(cosa) + " row lands in cell " + std::to_string(cella) + " (" +
               std::to_string(metro_di_cella(cella, 0)) + " m) as the row of line " + std::to_string(ultima.riga) +
               " does: that row's value covers at most one cell");
  }
  ultima = {cella, l.riga_chiave};
}

void nota_ordine(lettura& l, posizione_di_riga& precedente, int32_t q, const char* cosa) {
  // Only a strictly lower position warns; equal positions pass. precedente is replaced even after
  // a warning, so for rows at 2000, 1500 and 1800 only 1500 warns.
  if (q < precedente.posizione) {
    const posto_campo posto = posto_valore(l, 0);
    const std::string riga = std::to_string(precedente.riga);
    avvisa(l, "out-of-order", posto.riga, posto.colonna,
           std::string(cosa) + " row at " + std::to_string(q) + " m comes after the one at " +
               std::to_string(precedente.posizione) + " m (line " + riga + "): rows must ascend; a stretch is not laid "
               "back, so the " + cosa + " of line " + riga + " covers at most one cell");
  }
  precedente = {q, l.riga_chiave};
}

namespace {

// A whole number from 0 to 999 in words, as it is said: "two hundred and fifty".
std::string centinaia_in_parole(int64_t n) {
  static const char* const unita[] = {"",        "one",     "two",       "three",    "four",     "five",    "six",
                                      "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
                                      "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
  static const char* const decine[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
  std::string parole;
  // n must be 0 to 999. For example, 250 gives "two hundred and fifty", 99 gives "ninety-nine", 15
  // gives "fifteen", and 0 gives an empty string.
  if (n >= 100) parole = std::string(unita[n / 100]) + " hundred" + (n % 100 != 0 ? " and " : "");
  n %= 100;
  if (n >= 20) {
    parole += decine[n / 10];
    if (n % 10 != 0) parole += std::string("-") + unita[n % 10];
  } else {
    parole += unita[n];
  }
  return parole;
}

// A number of thousands and units below a million in words: "sixty thousand".
std::string migliaia_in_parole(int64_t migliaia, int64_t unita) {
  std::string parole = centinaia_in_parole(migliaia) + " thousand";
  // " and " comes only before units below 100. So 60005 reads "sixty thousand and five", and 1250
  // reads "one thousand two hundred and fifty".
  if (unita != 0) parole += (unita < 100 ? " and " : " ") + centinaia_in_parole(unita);
  return parole;
}

}  // namespace

void nota_punto_decimale(lettura& l, int64_t valore) {
  const std::string& testo = l.canale.testo_numero;
  std::string detto = campo_citato(testo) + " is " + std::to_string(valore) + ": the point is a decimal point";
  // One to three digits, a point and three more: the way Italian writes a
  // thousands separator.
  const size_t segno = testo[0] == '+' || testo[0] == '-' ? 1 : 0;
  const size_t punto = testo.find('.');
  // A leading 0 rules out the separator reading. So "1.500" suggests 1500 for "one thousand five
  // hundred", and "-2.050" suggests -2050 for "minus two thousand and fifty". "0.500" and "12.5"
  // get the whole-number remark instead.
  if (punto > segno && punto - segno <= 3 && testo.size() == punto + 4 && testo[segno] != '0') {
    const std::string cifre = testo.substr(0, punto) + testo.substr(punto + 1);
    const int64_t migliaia = std::stoll(testo.substr(segno, punto - segno));
    const int64_t unita = std::stoll(testo.substr(punto + 1));
    detto += "; write " + cifre + " for " + (testo[0] == '-' ? "minus " : "") + migliaia_in_parole(migliaia, unita);
  } else {
    detto += ", and the field keeps whole numbers (rounded, half to even)";
  }
  avvisa(l, "decimal-point", l.canale.riga_campo, l.canale.colonna_campo, std::move(detto));
}

void nota_oggetto(lettura& l, int64_t cella, const char* cosa) {
  // Keyed by cell, so a later object in the same cell replaces the earlier one's entry; nota_slot
  // does the same by slot.
  if (l.osservatore != nullptr) l.osservatore->oggetti[cella] = {cosa, l.descrizione, l.riga_chiave};
}

void nota_slot(lettura& l, int slot, const char* cosa) {
  if (l.osservatore != nullptr) l.osservatore->slot[slot] = {cosa, l.descrizione, l.riga_chiave};
}

namespace {

// The text cut at its comma, told with what the comma cut off, and forgotten.
void nota_virgola_in_sospeso(lettura& l) {
  // A pending text is marked by a non-zero line. It is warned about only when some field was taken
  // for its rest, and either way it is forgotten.
  if (l.osservatore == nullptr || l.osservatore->virgola.posto.riga == 0) return;
  testo_alla_virgola& v = l.osservatore->virgola;
  if (!v.resto.empty()) {
    avvisa(l, "comma-in-text", v.posto.riga, v.posto.colonna,
           std::string(v.cosa) + " ends at the comma: " + campo_citato(v.tenuto) + " is kept and " +
               campo_citato(v.resto) + " is passed over; " + v.nome + " in double quotes keeps its commas (" +
               campo_citato(v.tenuto + ", " + v.resto) + " is stored whole)");
  }
  v = testo_alla_virgola{};
}

// What a row's text value is, for the warning about its comma: "the
// station's name", and "a name" for any.
testo_alla_virgola testo_di_riga(const lettura& l) {
  genere_riga g{};
  const bool nota = genere_di_chiave(l.a.campo, l.descrizione, g);
  // Only station and signboard rows get words of their own. Any other row, or a keyword that
  // matches no row, is called "the text".
  if (nota && g == genere_riga::stazione) return {{}, "the station's name", "a name", {}, {}};
  if (nota && g == genere_riga::cartello) return {{}, "the signboard's text", "a text", {}, {}};
  return {{}, "the text", "a text", {}, {}};
}

// Whether the keyword field just read follows the text cut at its comma, on its line.
bool dopo_il_testo(const lettura& l) {
  const posto_campo& testo = l.osservatore->virgola.posto;
  // This needs the same line and a column to the right of the text. The caller must have an
  // observer.
  return testo.riga != 0 && l.riga_chiave == testo.riga && l.colonna_chiave > testo.colonna;
}

// A keyword field after a text cut at its comma, on its line, that matches no
// row is what the comma cut off; true when it is (it then gets no warning of
// its own).
bool tagliato_dal_testo(lettura& l) {
  testo_alla_virgola& v = l.osservatore->virgola;
  if (!dopo_il_testo(l)) return false;
  constexpr size_t resto_massimo = 200;  // quoted up to 80 bytes anyway
  // The rest grows by whole fields joined with ", " until it reaches 200 bytes, and one field may
  // take it past that. After that, fields are still claimed but no longer added.
  if (v.resto.size() < resto_massimo) v.resto += (v.resto.empty() ? "" : ", ") + l.a.campo;
  return true;
}

}  // namespace

bool leggi_chiave(lettura& l) {
  if (!leggi_testo(l.canale, l.a.campo)) return false;
  l.riga_chiave = l.canale.riga_campo;
  l.colonna_chiave = l.canale.colonna_campo;
  l.valori_letti = 0;
  // A pending text is told and forgotten once the reader reaches a keyword on another line, since
  // nothing more on its line can turn out to be its rest.
  if (l.osservatore != nullptr && l.osservatore->virgola.posto.riga != 0 &&
      l.riga_chiave != l.osservatore->virgola.posto.riga) {
    nota_virgola_in_sospeso(l);
  }
  return true;
}

namespace {

// A text the compiled files keep byte for byte, written in UTF-8: what the
// simulator, reading Windows-1252, will show instead.
void nota_utf8(lettura& l, const std::string& testo) {
  if (l.osservatore == nullptr || !l.osservatore->avvisa_utf8 || !utf8_oltre_ascii(testo)) return;
  std::string mostrato;
  for (char b : testo) {
    // Each byte is mapped on its own through Windows-1252, and bytes with no character there show
    // as '?'. For example, UTF-8 "é" would show as "Ã©". The warning stands at the value just
    // counted.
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
  // A failure at the end of the file is a missing value. A failure anywhere else means the field
  // outgrew lunghezza_massima_campo, which is reported below as a text that is too long.
  if (!letto && alla_fine(l.canale)) {
    guasto_valore(l, testo);
    return false;
  }
  // Counted before the length test, so valori_letti - 1 below is this value's place.
  conta_valore(l);
  if (letto && testo.size() <= testo_massimo) {
    nota_utf8(l, testo);
    // Cut at a comma: the fields after it on its line will tell whether the
    // comma was meant to be part of the text.
    if (l.osservatore != nullptr && l.canale.fine_testo == ',') {
      nota_virgola_in_sospeso(l);  // an earlier text on the same line, told first
      testo_alla_virgola& v = l.osservatore->virgola;
      v = testo_di_riga(l);
      v.posto = {l.canale.riga_campo, l.canale.colonna_campo};
      v.tenuto = testo;
    }
    return true;
  }
  // A failed read holds only the first lunghezza_massima_campo bytes, so its length is given as
  // over 4 MiB.
  const std::string lunghezza = letto ? std::to_string(testo.size()) + " bytes long" : "longer than 4 MiB";
  guasto_campo(l, campo_della_riga(l, l.valori_letti - 1, testo),
               "the text is " + lunghezza + ": a text holds at most " + std::to_string(testo_massimo) + " bytes");
  return false;
}

bool posizione_accettata(const area_lavoro& a, int32_t q, int32_t margine) {
  // Compared in double, so q + margine cannot overflow int32. With ultima_cella 200, q 9990 gives
  // 199.8 and is accepted, while q 10010 gives 200.2 and is refused.
  return static_cast<double>(ultima_cella(a)) >= (static_cast<double>(q) + margine) / 50.0;
}

namespace {

// A field is taken for a misspelt header when a few bytes make it one.
constexpr size_t distanza_simile = 3;

}  // namespace

void confronta_intestazione(const lettura& l, std::string_view intestazione, intestazione_simile& simile) {
  const std::string& campo = l.a.campo;
  // A field whose length differs from the header's by more than distanza_simile is never compared.
  if (l.osservatore == nullptr || campo.size() > intestazione.size() + distanza_simile ||
      campo.size() + distanza_simile < intestazione.size()) {
    return;
  }
  const size_t distanza = distanza_senza_maiuscole(campo, intestazione);
  // Only a strictly smaller distance replaces the kept one, so among equal distances the first
  // field stays.
  if (distanza > distanza_simile || distanza >= simile.distanza) return;
  simile = {distanza, {l.riga_chiave, l.colonna_chiave}, campo};
}

void nota_senza_intestazione(lettura& l, std::string_view intestazione, const intestazione_simile& simile) {
  const std::string testo = "no row of " + std::string(nome_descrizione(l.descrizione)) + " is read: its rows are read after a \"" +
                            std::string(intestazione) + "\" line, and it has none";
  // With nothing similar found, the warning stands at the start of the description.
  if (simile.campo.empty()) {
    avvisa(l, "no-general-section", 1, 1, testo);
  } else {
    avvisa(l, "no-general-section", simile.posto.riga, simile.posto.colonna,
           testo + "; " + campo_citato(simile.campo) + " looks like it");
  }
}

void avvisa(lettura& l, const char* tipo, int32_t riga, int32_t colonna, std::string testo) {
  if (l.osservatore == nullptr) return;
  // Past avvisi_conservati, warnings are only counted, not kept.
  if (l.osservatore->avvisi.size() >= avvisi_conservati) {
    l.osservatore->avvisi_tralasciati += 1;
    return;
  }
  l.osservatore->avvisi.push_back({l.descrizione, riga, colonna, std::move(testo), tipo});
}

std::string campo_citato(std::string_view campo) {
  // A field over 80 bytes is quoted by its first 80 bytes followed by "...".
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
  // The fallback counts from 1, so indice 0 is "value 1".
  if (c == nullptr) return "value " + std::to_string(indice + 1);
  return "\"" + std::string(c->nome) + "\"";
}

}  // namespace

void nota_riga_corta(lettura& l) {
  osservatore_lettura* o = l.osservatore;
  // There is one warning per keyword line; riga_corta_segnalata holds the line last told.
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
  // Line keywords are tried before train keywords; the result is 0 when the keyword belongs to
  // neither.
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
    // Equal length plus containment regardless of case means equality regardless of case. So
    // "[Curve]" passes and "[curve ]" warns.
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
  // A matched row becomes the row that later leftover values are blamed on.
  if (trovata) {
    o->chiave_ultima_riga = campo;
    o->riga_ultima_riga = l.riga_chiave;
    // A row after a cut text on its line: the comma ended the text as meant,
    // unless fields that match nothing came between them.
    if (dopo_il_testo(l)) nota_virgola_in_sospeso(l);
  } else if (tagliato_dal_testo(l)) {
    return;
  }
  if (intestazione && !trovata) nota_intestazione(l, campo);
  // A row or a header ends any run of stray fields, so the next stray field warns again.
  if (trovata || intestazione) {
    o->riga_segnalata = false;
    return;
  }
  double numero = 0;
  const bool e_numero = converti_numero(campo, numero);
  // Within a run, only the first stray number warns. A word that matches nothing always warns, and
  // it also silences the numbers after it. So when two numbers stand after a row's last value, the
  // first warns and the second does not.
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
  // A field that belongs to a text cut at its comma is told with that text, not as a comment.
  if (tagliato_dal_testo(l)) return;
  double numero = 0;
  if (converti_numero(campo, numero)) return;  // a negative leftover value, reported with its row
  // A field that holds "-" along with one of the given keywords has lost its row. Setting
  // riga_segnalata then keeps that row's values from each warning as left over.
  for (const char* chiave : chiavi) {
    if (contiene_maiuscole_minuscole(campo, chiave)) {
      avvisa_riga(l, "row-lost-to-comment", campo_citato(campo) + " holds \"-\" and is taken for a comment: its row is lost");
      l.osservatore->riga_segnalata = true;
      return;
    }
  }
}
