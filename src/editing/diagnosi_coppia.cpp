// A pair compiled in memory, its messages turned into the editor's diagnostics.
#include "editing/diagnosi_coppia.h"

#include <algorithm>

#include "diagnostics/compilazione_autore.h"
#include "model/codifica_descrizioni.h"
#include "model/nomi_scenario.h"
#include "model/testo_uscita.h"
#include "platform/piattaforma.h"
#include "reading/lettore.h"

namespace {

constexpr std::string_view segno_ordine = "\xEF\xBB\xBF";

// The editor's characters in Windows-1252, each to its byte. Unlike a UTF-8
// file's, a byte-order mark at the start is a character like any other, one
// that Windows-1252 lacks.
std::vector<intoppo_codifica> caratteri_in_1252(std::string_view utf8, std::string& uscita) {
  if (!utf8.starts_with(segno_ordine)) return da_utf8_a_1252(utf8, uscita, problemi_cercati);
  std::vector<intoppo_codifica> intoppi = da_utf8_a_1252(utf8.substr(segno_ordine.size()), uscita, problemi_cercati);
  uscita.insert(uscita.begin(), '?');
  std::erase_if(intoppi, [](const intoppo_codifica& x) { return x.riga == 1; });
  intoppi.insert(intoppi.begin(), {1, 1, "\"" + std::string(segno_ordine) +
                                            "\" (U+FEFF) has no Windows-1252 form, the character set the simulator reads"});
  if (intoppi.size() > problemi_cercati) intoppi.resize(problemi_cercati);
  return intoppi;
}

std::string testo_errore(const messaggio& m) {
  return "error " + std::to_string(m.codice) + (m.dove.empty() ? "" : " " + m.dove) + ": " + m.testo;
}

// Line `riga` (from 1) of a text, without its line end.
std::string_view riga_testo(std::string_view t, int32_t riga) {
  size_t i = 0;
  for (int32_t r = 1; r < riga && i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    if (t[i] == '\r' || t[i] == '\n') ++r;
  }
  size_t fine = i;
  while (fine < t.size() && t[fine] != '\r' && t[fine] != '\n') ++fine;
  return t.substr(std::min(i, t.size()), fine - std::min(i, t.size()));
}

diagnosi da_messaggio(const messaggio& m, bool errore, const opzioni_lingua& o, std::string_view compilato) {
  diagnosi d;
  d.riga = m.riga > 0 ? m.riga : 1;
  const std::string_view riga = riga_testo(compilato, d.riga);
  const int32_t fine_riga = static_cast<int32_t>(std::min<size_t>(riga.size(), INT32_MAX - 1)) + 1;
  d.colonna = m.riga > 0 ? std::clamp(m.colonna, 1, fine_riga) : 1;
  d.colonna_fine = m.riga > 0 ? fine_campo(riga, d.colonna) : 1;
  d.livello = errore || o.severo ? gravita::errore : gravita::avviso;
  if (errore) {
    d.codice = m.codice;
    d.testo = testo_stampabile(testo_errore(m));
    d.file_collegato = m.file_collegato;
    d.riga_collegata = m.riga_collegata;
  } else {
    d.tipo = m.tipo;
    d.testo = testo_stampabile(m.testo);
  }
  return d;
}

void aggiungi(esito_coppia& e, const coppia& c, const richiesta_compilazione& r, messaggio m, bool errore,
              const opzioni_lingua& o, const std::string* compilati) {
  if (m.riga_collegata > 0) m.file_collegato = testo_da_percorso(m.file_collegato == r.file[0] ? c.linea : c.treno);
  if (m.file == r.file[0]) {
    e.linea.push_back(da_messaggio(m, errore, o, compilati[0]));
  } else if (m.file == r.file[1]) {
    e.treno.push_back(da_messaggio(m, errore, o, compilati[1]));
  } else {
    e.senza_file.push_back(da_messaggio(m, errore, o, {}));
  }
}

}  // namespace

int32_t fine_campo(std::string_view riga, int32_t colonna) {
  size_t i = static_cast<size_t>(std::max(colonna, 1) - 1);
  if (i >= riga.size()) return colonna;
  const size_t inizio = i;
  auto fine = [&](size_t k) { return k >= riga.size(); };
  if (riga[i] == '"') {
    ++i;
    while (!fine(i) && riga[i] != '"') ++i;
    if (!fine(i)) ++i;
    return colonna + static_cast<int32_t>(i - inizio);
  }
  size_t parola = i;
  while (!fine(parola) && riga[parola] != ' ' && riga[parola] != '\t' && riga[parola] != ',') ++parola;
  double valore = 0;
  if (converti_numero(riga.substr(i, parola - i), valore)) return colonna + static_cast<int32_t>(parola - inizio);
  size_t ultimo = i;
  while (!fine(i) && riga[i] != ',') {
    if (riga[i] != ' ' && riga[i] != '\t') ultimo = i + 1;
    ++i;
  }
  return colonna + static_cast<int32_t>(std::max(ultimo, inizio + 1) - inizio);
}

std::string testo_compilato(const testo_sorgente& t, const opzioni_lingua& o, std::vector<diagnosi>& intoppi) {
  if (!t.dall_editor && !o.utf8) return t.byte;
  std::string uscita;
  const std::vector<intoppo_codifica> trovati =
      t.dall_editor && !o.utf8 ? caratteri_in_1252(t.byte, uscita) : da_utf8_a_1252(t.byte, uscita, problemi_cercati);
  for (const intoppo_codifica& x : trovati) {
    diagnosi d;
    d.riga = x.riga;
    d.colonna = x.colonna;
    d.colonna_fine = x.colonna + 1;  // the character that does not convert
    d.codice = codice_errore::lettura_fallita;
    d.testo = testo_stampabile("error " + std::to_string(d.codice) + ": " + x.motivo);
    intoppi.push_back(std::move(d));
  }
  return uscita;
}

esito_coppia diagnostica_coppia(const coppia& c, const testo_sorgente& linea, const testo_sorgente& treno,
                                const opzioni_lingua& o) {
  esito_coppia e;
  richiesta_compilazione r;
  // The files named as they stand beside each other, as compile names them
  // when run in their folder.
  r.file = {testo_da_percorso(c.linea.filename()), testo_da_percorso(c.treno.filename())};
  r.nome_linea = c.nome_linea;
  r.nome_treno = c.nome_treno;
  r.json = true;
  r.continua = true;
  r.severo = o.severo;
  r.utf8 = o.utf8;
  if (auto motivo = nomi_rifiutati(c.nome_linea, c.nome_treno)) {
    // As compile refuses the names, before it reads anything: shown at the top
    // of the train, or of a line compiled without one.
    diagnosi d;
    d.testo = testo_stampabile(descrivi(*motivo));
    e.senza_file.push_back(d);
    return e;
  }
  std::string compilati[2];
  std::vector<diagnosi> intoppi[2];
  compilati[0] = testo_compilato(linea, o, intoppi[0]);
  compilati[1] = testo_compilato(treno, o, intoppi[1]);
  if (!intoppi[0].empty() || !intoppi[1].empty()) {
    // As compile: the descriptions that do not convert are not compiled.
    e.linea = std::move(intoppi[0]);
    e.treno = std::move(intoppi[1]);
    if (e.linea.size() > problemi_cercati) e.linea.resize(problemi_cercati);
    if (e.linea.size() + e.treno.size() > problemi_cercati) e.treno.resize(problemi_cercati - e.linea.size());
    return e;
  }
  // With --encoding utf-8 compile converts the texts itself, and warns then of
  // nothing written in UTF-8; in Windows-1252 it reads the converted bytes.
  const testi_descrizioni testi = o.utf8 ? testi_descrizioni{linea.byte, treno.byte}
                                         : testi_descrizioni{compilati[0], compilati[1]};
  static area_lavoro a;  // the workspace of a long line is large: kept off the stack, reused
  esito_compilazione esito;
  compila_e_riferisci(a, r, testi, esito);
  for (const messaggio& m : esito.avvisi) aggiungi(e, c, r, m, false, o, compilati);
  for (const problema_trovato& p : esito.problemi) aggiungi(e, c, r, p.m, true, o, compilati);
  e.con_chilometri = dimensionato(a);
  if (e.con_chilometri) e.chilometri = riferimenti_chilometrici(a.punti);
  return e;
}
