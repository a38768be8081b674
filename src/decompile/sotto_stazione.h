// Objects that stood in a cell before a station's end marker was laid over it:
// the marker replaces `tipo` and `valore_1` and leaves the other values, so a
// signal, a speed-indicator board or a slowdown start is told by what is left.
#pragma once

#include <cstddef>
#include <vector>

#include "model/lettura_compilati.h"

// Whether an end marker cell keeps values (`valore_2` to `valore_4`, `tempo`)
// of an object that stood there.
bool resti_sotto_stazione(const cella_percorso& c);

// A signal, when `tempo` is set or when one of its four marks comes from no
// row in sight (the train half writes it).
bool segnale_sotto_stazione(const scenario_compilato& s, size_t i);

// Otherwise, values left over come from a speed-indicator board (the line half
// writes it); `partenze` are the covered slowdown starts
// (examine/rallentamenti_celle.h).
bool tabella_sotto_stazione(const scenario_compilato& s, size_t i, const std::vector<bool>& partenze);
