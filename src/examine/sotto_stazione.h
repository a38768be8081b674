// Objects that stood in a cell before a station's end marker was laid over it:
// the marker replaces `tipo` and `valore_1` and leaves the other values, so a
// signal, a speed-indicator board or a slowdown start is told by what is left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/lettura_compilati.h"

// A slowdown's warning stands 24 cells before its start, wherever the
// slowdown is (the two rounded cells are 1200 m apart, and 24 is even); only a
// slowdown beyond 1500 m has one, as one starting in cell 32 or later does.
constexpr size_t distanza_avviso = 24;
constexpr bool con_avviso(int64_t cella_inizio) { return 50 * (cella_inizio - 1) > 1500; }

// Whether an end marker cell keeps values (`valore_2` to `valore_4`, `tempo`)
// of an object that stood there.
bool resti_sotto_stazione(const cella_percorso& c);

// A signal, when `tempo` is set or when one of its four marks comes from no
// row in sight (the train half writes it).
bool segnale_sotto_stazione(const scenario_compilato& s, size_t i);

// The start cells of slowdowns whose end cell stands with no start in sight
// to pair with (the end marker that holds the slowdown's values, `valore_2`
// and `valore_3`, nearest before that end, or for a negative length nearest
// after it, with the warning where the slowdown has one), and of slowdowns of
// which only the warning is in sight (the end marker 24 cells after it).
std::vector<bool> partenze_sotto_stazione(const scenario_compilato& s);

// Whether end marker i covers the warning of a slowdown whose start is in
// sight 24 cells on (the row then stands before that station): it keeps the
// start's `valore_2` and, in `valore_3`, nothing or the start's `f_tt` (the
// end fell on the warning).
bool avviso_sotto_stazione(const scenario_compilato& s, size_t i);

// Otherwise, values left over come from a speed-indicator board (the line half
// writes it).
bool tabella_sotto_stazione(const scenario_compilato& s, size_t i, const std::vector<bool>& partenze);
