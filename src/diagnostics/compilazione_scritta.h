// One compilation of the author's descriptions whose compiled files are then
// written as a set into the output folder, when all is well or with --force,
// the outcome printed as compile prints it (or as its JSON object). compile,
// compile --watch and serve compile this way.
#pragma once

#include <optional>
#include <string>

#include "diagnostics/compilazione_autore.h"
#include "model/area_lavoro.h"
#include "platform/errore_file.h"

// The compilation, and where and how its files are written.
struct richiesta_scrittura : richiesta_compilazione {
  const char* comando = "compile";  // the command that its messages name
  std::string cartella = ".";
  bool forza = false;
};

// What one compilation came to, beyond what its messages say.
struct esito_scrittura {
  testi_descrizioni testi;  // the descriptions as read and compiled
  esito_compilazione compilazione;
  bool scritto = false;  // the compiled set was replaced
  std::optional<errore_file> guasto;  // the file-system trouble met, as printed
};

// Reads both descriptions whole, compiles them into `a` and writes the set. Returns the exit status: 0 compiled, 1 the scenario has a problem,
// 2 file-system trouble.
int compila_e_scrivi(area_lavoro& a, const richiesta_scrittura& r, esito_scrittura& esito);
