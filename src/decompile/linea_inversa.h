// The line half of the decompiler: the line description that compiles to the
// given cells, point-table header and plan.
#pragma once

#include <string>
#include <vector>

#include "decompile/righe_descrizione.h"
#include "model/lettura_compilati.h"

// What the line half found and what it could not express.
struct linea_inversa {
  descrizione_scritta descrizione;
  std::vector<std::string> problemi;
};

// The line description; its curve rows only when the plan was read.
linea_inversa decompila_linea(const scenario_compilato& s, bool con_tracciato);

// Whether the values left in a station end marker cell (`valore_2` to
// `valore_4`, `tempo`) come from an object that stood there before: a signal
// when `tempo` is set or when one of its four marks comes from no row in sight
// (the train half writes it), else a speed-indicator board (the line half
// writes it).
bool resti_sotto_stazione(const cella_percorso& c);
bool segnale_sotto_stazione(const scenario_compilato& s, size_t i);
bool tabella_sotto_stazione(const scenario_compilato& s, size_t i);
