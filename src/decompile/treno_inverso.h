// The train half of the decompiler: the train description that compiles, after
// the given line description, to the given cells and point table.
#pragma once

#include <string>
#include <vector>

#include "decompile/righe_descrizione.h"
#include "model/lettura_compilati.h"

struct treno_inverso {
  descrizione_scritta descrizione;
  std::vector<std::string> problemi;
};

treno_inverso decompila_treno(const scenario_compilato& s);

// The cells whose abatement the finishing pass places itself (so that the
// description must not ask for it), found by running the pass on the cells
// without them until it places exactly those.
std::vector<bool> abbattimenti_della_passata(const std::vector<cella_percorso>& celle);
