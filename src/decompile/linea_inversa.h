// The line half of the decompiler: the line description that compiles to the
// given cells, point-table header and plan.
#pragma once

#include <string>
#include <vector>

#include "decompile/piano_letto.h"
#include "decompile/righe_descrizione.h"
#include "model/lettura_compilati.h"

// What the line half found and what it could not express.
struct linea_inversa {
  descrizione_scritta descrizione;
  std::vector<std::string> problemi;
};

// The line description; its curve rows only when there is a plan.
linea_inversa decompila_linea(const scenario_compilato& s, const piano_letto* piano);
