// One compilation of the author's descriptions, printed as compile prints it.
#include "diagnostics/compilazione_autore.h"

#include <cstdio>
#include <system_error>

#include "app/memorizza_percorso.h"
#include "diagnostics/avvisi_orario.h"
#include "diagnostics/significati.h"
#include "model/codifica_descrizioni.h"
#include "model/testo_uscita.h"
#include "model/valori_json.h"
#include "platform/formato.h"
#include "platform/lettura_file.h"
#include "platform/piattaforma.h"
#include "platform/terminale.h"

namespace {

// The reader's warnings as messages pointing at their description rows.
std::vector<messaggio> messaggi_avviso(const std::vector<avviso_lettura>& avvisi, const std::vector<std::string>& file) {
  std::vector<messaggio> messaggi;
  for (const avviso_lettura& x : avvisi) {
    messaggio m;
    // Warnings from the line description are attributed to file[0]; every other warning goes to
    // file[1], the train description's name, so `file` must hold at least two names.
    m.file = x.descrizione == in_linea ? file[0] : file[1];
    m.riga = x.riga;
    m.colonna = x.colonna;
    m.errore = false;
    m.testo = x.testo;
    m.tipo = x.tipo;
    messaggi.push_back(m);
  }
  return messaggi;
}

// One description read whole; the exit status, after saying what went wrong.
int carica_descrizione(const std::string& nome, const char* comando, std::string& testo,
                       std::optional<errore_file>* guasto) {
  const std::filesystem::path file = percorso_da_testo(nome);
  std::error_code e;
  const std::filesystem::file_status stato = std::filesystem::status(file, e);
  std::string motivo;
  // Status 2 covers a missing file, a directory, a device and a failed read; only an over-long
  // description changes it to 1.
  int uscita = 2;
  // A failure to read the file's status is reported the same way as a missing file.
  if (e || !std::filesystem::exists(stato)) {
    motivo = "No such file or directory";
  } else if (std::filesystem::is_directory(stato)) {
    motivo = "Is a directory";
  } else if (std::filesystem::is_character_file(stato) || std::filesystem::is_block_file(stato)) {
    motivo = "is a device, not a description";
  }
  if (motivo.empty()) {
    // The file is read only when no reason has been found yet, so directories and devices are
    // never opened.
    const lettura_intera letta = carica_file(file, testo, lunghezza_massima_descrizione);
    if (letta.errore) motivo = letta.errore->motivo;
    // Tested after the read error, so an over-long file reports its length even if the read also
    // set an error.
    if (letta.oltre_limite) {
      // Shifting by 20 turns bytes into whole MiB, rounding down: a limit of 16777216 bytes prints
      // 16.
      motivo = formato("longer than %llu MiB: no description is that long",
                       static_cast<unsigned long long>(lunghezza_massima_descrizione >> 20));
      uscita = 1;
    }
  }
  // An empty reason means the text is loaded and nothing is printed.
  if (motivo.empty()) return 0;
  const errore_file errore{file, motivo};
  stampa_riga(stderr, "scenario " + std::string(comando) + ": " + descrivi(errore));
  // The caller's slot is filled only when it passed one.
  if (guasto != nullptr) *guasto = errore;
  return uscita;
}

// With --encoding utf-8, both descriptions converted into esito.convertiti;
// false, with their problems in esito (code 25, each at its row), when one does
// not convert.
bool converti_descrizioni(const richiesta_compilazione& r, const testi_descrizioni& testi, esito_compilazione& esito) {
  if (!r.utf8) return true;
  const std::string* letti[2] = {&testi.linea, &testi.treno};
  std::string* convertiti[2] = {&esito.convertiti.linea, &esito.convertiti.treno};
  for (size_t k = 0; k < 2; ++k) {
    // The code and file are set once per description; row, column and text are overwritten for
    // each conversion problem.
    messaggio m;
    m.codice = codice_errore::lettura_fallita;
    m.file = r.file[k];
    // The cap on problems is shared by both descriptions: if the line description gave 3, the
    // train description may give at most problemi_cercati minus 3.
    const size_t restanti = problemi_cercati - esito.problemi.size();
    for (intoppo_codifica& x : da_utf8_a_1252(*letti[k], *convertiti[k], restanti)) {
      m.riga = x.riga;
      m.colonna = x.colonna;
      m.testo = std::move(x.motivo);
      esito.problemi.push_back({m, 0, 0, esito.problemi.empty(), {}});
    }
  }
  // Only a conversion that found nothing lets compilation go ahead.
  if (esito.problemi.empty()) return true;
  esito.codice = codice_errore::lettura_fallita;
  return false;
}

void compila_richiesta(area_lavoro& a, const richiesta_compilazione& r, const testi_descrizioni& testi,
                       esito_compilazione& esito) {
  a.nome_linea = r.nome_linea;
  a.nome_treno = r.nome_treno;
  opzioni_compilazione opzioni;
  opzioni.aggiunti = &esito.aggiunti;
  opzioni.osservatore = &esito.osservatore;
  esito.osservatore.avvisa_utf8 = !r.utf8;  // converted, what is read is Windows-1252
  const descrizioni sorgenti =
      descrizioni_in_memoria(testi.linea, testi.treno, percorso_da_testo(r.file[0]), percorso_da_testo(r.file[1]));
  // The compile's own return value is kept apart from the workspace's error code.
  esito.intestazione = compila(a, r.senza_tracciato ? 0 : 1, sorgenti, opzioni);
  // A nonzero result from compila takes precedence over the code left in the workspace.
  esito.codice = esito.intestazione != 0 ? esito.intestazione : a.codice_errore;
}

// The problems and warnings to print: no problem, the one a plain compile
// reports, or with --keep-going all that the search finds, each with a note on
// how it was found, and the warnings of every compilation of the search.
esito_ricerca problemi_da_mostrare(const area_lavoro& a, const richiesta_compilazione& r, const testi_descrizioni& testi,
                                   const esito_compilazione& esito) {
  // Even with no problem, the reader's warnings and its count of omitted warnings are carried on.
  esito_ricerca semplice{{}, esito.osservatore.avvisi, esito.osservatore.avvisi_tralasciati};
  if (esito.codice == 0) return semplice;
  const nomi_descrizioni file{r.file[0], r.file[1], testi.linea, testi.treno};
  const problema_incontrato registrato = problema_della_compilazione(a, esito.intestazione, esito.osservatore);
  // Without --keep-going, the single registered problem is reported at its position, with 0 rows
  // left out and flagged as the plain compile's.
  if (!r.continua) {
    semplice.problemi = {{messaggio_problema(registrato, esito.osservatore, file), registrato.posizione, 0, true, {}}};
    return semplice;
  }
  // The search is seeded with the compilation's observer, header result and registered problem.
  esito_ricerca trovati = cerca_problemi(a, file, {esito.osservatore, esito.intestazione, registrato});
  for (problema_trovato& p : trovati.problemi) {
    std::string nota;
    if (p.della_compilazione) nota = "(the problem a plain compile reports) ";
    // The count picks the noun: 1 gives "(found after leaving out 1 row) ", 3 gives "... 3 rows)
    // ".
    if (p.righe_tralasciate > 0) {
      nota += "(found after leaving out " + std::to_string(p.righe_tralasciate) +
              (p.righe_tralasciate == 1 ? " row) " : " rows) ");
    }
    p.nota = nota;
  }
  return trovati;
}

void stampa_esito(const richiesta_compilazione& r, const testi_descrizioni& testi, const esito_compilazione& esito) {
  const bool colori = e_terminale(stderr);
  const testo_letto letti[] = {{r.file[0], testi.linea}, {r.file[1], testi.treno}};
  // Added abatements and unchecked slowdowns are listed only with --verbose.
  if (r.dettagli) {
    for (const abbattimento_aggiunto& x : esito.aggiunti) {
      // Each cell stands for 50 m here: cell 12 prints 600 m.
      std::fprintf(stderr, "note: abatement 180 at cell %d (%d m): %s\n", x.cella, x.cella * 50, x.regola);
    }
    for (const std::string& nota : esito.note_orario_rallentamenti) stampa_riga(stderr, "note: " + nota);
  }
  stampa_messaggi(stderr, esito.avvisi, colori, letti);
  const int64_t tralasciati = esito.avvisi_tralasciati;
  if (tralasciati > 0) std::fprintf(stderr, "note: %lld more warnings not shown\n", static_cast<long long>(tralasciati));
  for (const problema_trovato& p : esito.problemi) {
    messaggio m = p.m;
    // The search note is put in front of the message text, so it is shown on the problem's first
    // line.
    m.testo = p.nota + m.testo;
    stampa_messaggio(stderr, m, colori, letti);
  }
  // Notes on skipped stations come after the problems and are dropped with --quiet.
  if (!r.silenzioso) {
    for (const std::string& nota : esito.note_orario_stazioni) stampa_riga(stderr, "note: " + nota);
  }
  // With --strict, the summary is printed even under --quiet, where esito.avvisi is empty but
  // avvisi_trovati still counts the warnings.
  if (esito.codice != 0 || !esito.avvisi.empty() || (r.severo && esito.avvisi_trovati > 0)) {
    std::fprintf(stderr, "%s\n", riassunto_compilazione(r, esito).c_str());
  }
}

// "file", "line" and "column" of a message, set in `j`: null when it has none.
void json_luogo(const messaggio& m, valore_json& j) {
  j["file"] = m.file.empty() ? valore_json() : json_messaggio(m.file);
  // Row and column depend on the row alone: a message with no row gets null for both, whatever its
  // column holds.
  j["line"] = m.riga > 0 ? valore_json(m.riga) : valore_json();
  j["column"] = m.riga > 0 ? valore_json(m.colonna) : valore_json();
}

// A caret after a line's last value stands at the column after its last
// character, so that the column given is a place on the line.
void colonna_a_fine_riga(messaggio& m, const richiesta_compilazione& r, const testi_descrizioni& compilati) {
  // Only the end-of-line marker on a real row is replaced; every other column is left as it is.
  if (m.colonna != colonna_fine_riga || m.riga < 1) return;
  std::string_view testo;
  if (m.file == r.file[0]) testo = compilati.linea;
  if (m.file == r.file[1]) testo = compilati.treno;
  // A file matching neither description leaves the text empty and gives column 1; a row "abc 12"
  // gives column 7.
  m.colonna = static_cast<int32_t>(riga_del_testo(testo, m.riga).size()) + 1;
}

valore_json json_problemi(const std::vector<problema_trovato>& problemi) {
  valore_json elenco = valore_json::array();
  for (const problema_trovato& p : problemi) {
    valore_json j = {{"code", p.m.codice}, {"position", p.posizione}};
    json_luogo(p.m, j);
    j["message"] = json_messaggio(p.m.testo);
    j["plain_compile"] = p.della_compilazione;
    j["rows_left_out"] = p.righe_tralasciate;
    elenco.push_back(std::move(j));
  }
  return elenco;
}

// The timetable check of the workspace compiled (with --force or
// --keep-going, of the stations read before a problem too): its findings join
// the warnings, under the same limit on how many are listed.
void aggiungi_orario(const area_lavoro& a, const testi_descrizioni& testi, esito_ricerca& trovati,
                     esito_compilazione& esito) {
  orario_della_compilazione orario = controlla_orario_compilato(a, esito.osservatore, testi.treno);
  for (avviso_lettura& x : orario.avvisi) {
    // Timetable findings are appended after the search's warnings; once avvisi_conservati are
    // kept, the rest are only counted.
    if (trovati.avvisi.size() < avvisi_conservati) {
      trovati.avvisi.push_back(std::move(x));
    } else {
      ++trovati.avvisi_tralasciati;
    }
  }
  esito.note_orario_stazioni = std::move(orario.note_stazioni);
  esito.note_orario_rallentamenti = std::move(orario.note_rallentamenti);
}

}  // namespace

int carica_descrizioni(const richiesta_compilazione& r, const char* comando, testi_descrizioni& testi,
                       std::optional<errore_file>* guasto) {
  // The line description is loaded first; if it fails, the train description is never read.
  if (int stato = carica_descrizione(r.file[0], comando, testi.linea, guasto)) return stato;
  return carica_descrizione(r.file[1], comando, testi.treno, guasto);
}

std::string riassunto_compilazione(const richiesta_compilazione& r, const esito_compilazione& esito) {
  const int64_t avvisi =
      r.silenzioso ? esito.avvisi_trovati : static_cast<int64_t>(esito.avvisi.size()) + esito.avvisi_tralasciati;
  std::string testo = conteggio(static_cast<int64_t>(esito.problemi.size()), avvisi);
  if (r.severo && esito.avvisi_trovati > 0) testo += " (--strict: the warnings count as errors)";
  return testo;
}

bool compilazione_riuscita(const richiesta_compilazione& r, const esito_compilazione& esito) {
  // Fails on any error code, and also on any warning when --strict is set.
  return esito.codice == 0 && !(r.severo && esito.avvisi_trovati > 0);
}

valore_json json_esito(const area_lavoro& a, const richiesta_compilazione& r, const esito_compilazione& esito,
                       const std::vector<std::string>& scritti) {
  valore_json j = {{"code", esito.codice}, {"position", a.posizione_errore}};
  for (const problema_trovato& p : esito.problemi) {
    // The location is taken from the problem flagged as the plain compile's; with none flagged,
    // the keys are left out.
    if (p.della_compilazione) json_luogo(p.m, j);
  }
  j["message"] = json_messaggio(esito.testo);
  valore_json& scritto = j["written"] = valore_json::array();
  for (const std::string& s : scritti) scritto.push_back(json_messaggio(s));
  valore_json& avvisi = j["warnings"] = valore_json::array();
  for (const messaggio& m : esito.avvisi) {
    avvisi.push_back({{"file", json_messaggio(m.file)},
                      {"line", m.riga},
                      {"column", m.colonna},
                      {"kind", json_messaggio(m.tipo)},
                      {"message", json_messaggio(m.testo)}});
  }
  if (esito.avvisi_tralasciati > 0) j["warnings_not_listed"] = esito.avvisi_tralasciati;
  if (r.severo) {
    j["strict"] = true;
    j["warnings_as_errors"] = esito.avvisi_trovati;
  }
  // The full problem list is written only with --keep-going.
  if (r.continua) j["errors"] = json_problemi(esito.problemi);
  if (r.dettagli) {
    valore_json& aggiunti = j["added"] = valore_json::array();
    for (const abbattimento_aggiunto& x : esito.aggiunti) {
      aggiunti.push_back({{"cell", x.cella}, {"rule", json_messaggio(x.regola)}});
    }
  }
  // What the timetable check left out, as the text tells it: the stations
  // always, the slowdowns with --verbose.
  std::vector<std::string> note = esito.note_orario_stazioni;
  if (r.dettagli) note.insert(note.end(), esito.note_orario_rallentamenti.begin(), esito.note_orario_rallentamenti.end());
  // With --quiet, notes are dropped entirely, matching the text output.
  if (!note.empty() && !r.silenzioso) {
    valore_json& scritte = j["notes"] = valore_json::array();
    for (const std::string& nota : note) scritte.push_back(json_messaggio(nota));
  }
  return j;
}

const testi_descrizioni& testi_compilati(const richiesta_compilazione& r, const testi_descrizioni& testi,
                                         const esito_compilazione& esito) {
  // With --encoding utf-8, the converted texts are what was compiled, and positions refer to them.
  return r.utf8 ? esito.convertiti : testi;
}

void compila_e_riferisci(area_lavoro& a, const richiesta_compilazione& r, const testi_descrizioni& testi,
                         esito_compilazione& esito) {
  esito_ricerca trovati;
  // The order matters: the timetable check runs on the workspace and observer that compilation and
  // the problem search left behind.
  if (converti_descrizioni(r, testi, esito)) {
    compila_richiesta(a, r, testi_compilati(r, testi, esito), esito);
    trovati = problemi_da_mostrare(a, r, testi_compilati(r, testi, esito), esito);
    aggiungi_orario(a, testi_compilati(r, testi, esito), trovati, esito);
  } else {
    a = area_lavoro{};  // nothing compiled: nothing to write, even with --force
    // Conversion problems stand in for compile problems; esito.codice is already set to 25.
    trovati.problemi = std::move(esito.problemi);
  }
  // Counted whatever the verbosity, so that --strict and the summary still see warnings under
  // --quiet.
  esito.avvisi_trovati = static_cast<int64_t>(trovati.avvisi.size()) + trovati.avvisi_tralasciati;
  if (!r.silenzioso) {
    esito.avvisi = messaggi_avviso(trovati.avvisi, r.file);
    esito.avvisi_tralasciati = trovati.avvisi_tralasciati;
  }
  esito.problemi = std::move(trovati.problemi);
  // Converted from UTF-8, a column counts characters, one byte each once converted.
  for (messaggio& m : esito.avvisi) m.colonna_in_caratteri = r.utf8;
  for (problema_trovato& p : esito.problemi) p.m.colonna_in_caratteri = r.utf8;
  // Columns at line end are measured in the compiled text, so after conversion they count
  // characters.
  for (problema_trovato& p : esito.problemi) colonna_a_fine_riga(p.m, r, testi_compilati(r, testi, esito));
  esito.testo = significato_codice(esito.codice);
  for (const problema_trovato& p : esito.problemi) {
    // The flagged problem's text overrides the code's generic meaning: code 25 with place "x"
    // gives "error 25 x: " followed by the message.
    if (p.della_compilazione) {
      esito.testo = "error " + std::to_string(esito.codice) + (p.m.dove.empty() ? "" : " " + p.m.dove) + ": " + p.m.testo;
    }
  }
  // For JSON output nothing is printed here; the caller writes json_esito's result.
  if (!r.json) stampa_esito(r, testi, esito);
}
