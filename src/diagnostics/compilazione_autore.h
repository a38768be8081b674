// One compilation of the author's two descriptions under their names, and its
// outcome printed as `scenario compile` prints it: the warnings, the problems
// with their rows, the count. compile and pack both compile this way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "finish/passata_finale.h"
#include "model/area_lavoro.h"
#include "reading/osservatore.h"
#include "tool/diagnostica.h"
#include "tool/opzioni.h"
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
};

// The two descriptions and the names (--line-name, --train-name) from a
// command line read; an empty result means they are fine.
std::string leggi_descrizioni(const argomenti_letti& letti, richiesta_compilazione& r);

// The bytes of the two descriptions, read once for a compilation: it compiles
// them, its messages quote their rows and pack packs them, so that a pipe is
// read once and nothing past the length limit is read at all.
struct testi_descrizioni {
  std::string linea;
  std::string treno;
};

// Reads both descriptions of the request whole, each under
// lunghezza_massima_descrizione; a device is not read. Prints what goes wrong
// ("scenario COMMAND: FILE: REASON") and returns the exit status: 0 read, 1 a
// description longer than the limit, 2 one that cannot be read.
int carica_descrizioni(const richiesta_compilazione& r, const char* comando, testi_descrizioni& testi);

// What the compilation found, as it was printed.
struct esito_compilazione {
  int32_t intestazione = 0;  // the header check's result
  int32_t codice = 0;        // the code the compilation reports
  osservatore_lettura osservatore;
  std::vector<abbattimento_aggiunto> aggiunti;
  std::vector<messaggio> avvisi;
  int64_t avvisi_tralasciati = 0;
  std::vector<problema_trovato> problemi;
  std::string testo;  // the reported problem in one line, or the code's meaning
};

// Compiles the texts into `a` and prints the outcome on stderr (nothing with
// `json`).
void compila_e_riferisci(area_lavoro& a, const richiesta_compilazione& r, const testi_descrizioni& testi,
                         esito_compilazione& esito);
