// One compilation of the author's two descriptions under their names, and its
// outcome printed as `scenario compile` prints it: the warnings, the problems
// with their rows, the count. compile and pack both compile this way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finish/passata_finale.h"
#include "model/area_lavoro.h"
#include "model/valori_json.h"
#include "platform/errore_file.h"
#include "reading/osservatore.h"
#include "diagnostics/messaggi.h"
#include "diagnostics/ricerca_problemi.h"

// The two descriptions as the author named them, the scenario's names, and how
// the outcome is to be told.
struct richiesta_compilazione {
  std::vector<std::string> file;
  std::string nome_linea;
  std::string nome_treno;
  bool senza_tracciato = false;
  bool json = false;        // print nothing: the caller writes the JSON
  bool silenzioso = false;  // no warnings
  bool dettagli = false;    // a note per abatement the final pass added
  bool continua = false;    // every problem the search finds, not the first
  bool severo = false;      // --strict: every warning counts as an error
  bool utf8 = false;        // --encoding utf-8: the descriptions are converted to Windows-1252 first
};

// The bytes of the two descriptions, read once for a compilation: it compiles
// them, its messages quote their rows and pack packs them, so that a pipe is
// read once and nothing past the length limit is read at all.
struct testi_descrizioni {
  std::string linea;
  std::string treno;
};

// Reads both descriptions of the request whole, each under
// lunghezza_massima_descrizione; a device is not read. Prints what goes wrong
// ("scenario COMMAND: FILE: REASON"; kept in `guasto` too when given) and
// returns the exit status: 0 read, 1 a description longer than the limit, 2
// one that cannot be read.
int carica_descrizioni(const richiesta_compilazione& r, const char* comando, testi_descrizioni& testi,
                       std::optional<errore_file>* guasto = nullptr);

// What the compilation found, as it was printed.
struct esito_compilazione {
  int32_t intestazione = 0;  // the header check's result
  int32_t codice = 0;        // the code the compilation reports
  osservatore_lettura osservatore;
  std::vector<abbattimento_aggiunto> aggiunti;
  std::vector<messaggio> avvisi;     // none with --quiet
  int64_t avvisi_tralasciati = 0;
  int64_t avvisi_trovati = 0;        // every warning found, printed or not
  std::vector<problema_trovato> problemi;
  std::string testo;  // the reported problem in one line, or the code's meaning
  // What the timetable check left out: stations it skipped (always told) and
  // slowdowns it could not count (told with --verbose).
  std::vector<std::string> note_orario_stazioni;
  std::vector<std::string> note_orario_rallentamenti;
  testi_descrizioni convertiti;  // with --encoding utf-8, the descriptions as converted and compiled
};

// Compiles the texts into `a` (with --encoding utf-8, once converted) and
// prints the outcome on stderr (nothing with `json`), quoting the rows as the
// texts hold them.
void compila_e_riferisci(area_lavoro& a, const richiesta_compilazione& r, const testi_descrizioni& testi,
                         esito_compilazione& esito);

// The texts the compilation compiled: converted from UTF-8, or as read.
const testi_descrizioni& testi_compilati(const richiesta_compilazione& r, const testi_descrizioni& testi,
                                         const esito_compilazione& esito);

// Whether the compilation succeeded: no problem recorded and, with --strict,
// no warning either. The exit status is 0 when it did, else 1.
bool compilazione_riuscita(const richiesta_compilazione& r, const esito_compilazione& esito);

// The summary line of a compilation, "N errors, M warnings": the warnings left
// out of the list counted (all of them under --quiet), and under --strict what
// the warnings did to it.
std::string riassunto_compilazione(const richiesta_compilazione& r, const esito_compilazione& esito);

// The outcome as one JSON object: the code, where the problem points, the
// files written, every warning with its kind, what the request asked for
// (--keep-going's problems, --verbose's abatements, --strict) and, when there
// are any, the notes of what the timetable check left out.
valore_json json_esito(const area_lavoro& a, const richiesta_compilazione& r, const esito_compilazione& esito,
                       const std::vector<std::string>& scritti);
