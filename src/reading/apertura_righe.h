// How a row that stands along the line opens once its values are read, the
// same for every row of its kind in either description: the cell its position
// is rounded to, the position check that ends the row loop with code 15, and
// the warnings about a position off the 50 m grid or past the line's end.
// Object rows (boards, signboards, signals, slowdowns, code abatements) open
// one way, stretch rows (gradients, line speeds, adhesion) another.
#pragma once

#include <cstdint>
#include <optional>

#include "model/arrotonda.h"
#include "reading/lettura.h"

// The cell rules, ties to the even cell. An object stands one cell past the
// one its position rounds to (p / 50 + 1: signals, a slowdown's warning,
// start and end cells, boards, signboards), so one at 2500 m stands in cell
// 51; a stretch begins, and a code abatement or a slowdown's numbered cell
// stands, in the cell its position rounds to (p / 50).
inline int64_t cella_dopo_la_posizione(int64_t posizione) { return arrotonda(posizione / 50.0 + 1); }
inline int64_t cella_della_posizione(int64_t posizione) { return arrotonda(posizione / 50.0); }

// An object row stands on the line when its position passes the position
// check and every cell it writes exists: `cella`, and for a slowdown the
// others too (`altre_celle`). Otherwise code 15 is recorded at its position
// and the row loop ends (false). A row that stands is warned about when its
// position is off the 50 m grid (landing in `cella`, `scarto` cells past the
// one its position rounds to) or lies past the line's end.
bool oggetto_sulla_linea(lettura& l, int32_t posizione, int64_t cella, int32_t scarto, bool altre_celle = true);

// An object row whose cell is taken: the description is finished, `codice`
// is recorded at the row's position with the taken cell named, and
// `memorizza_dati` returns.
esito cella_presa(lettura& l, int32_t codice, int32_t posizione, int64_t cella);

// A stretch row's first cell, once its position passes the position check;
// otherwise code 15 is recorded at the position and the row loop ends
// (nullopt). A stretch is warned about when its position is off the 50 m
// grid, lands in the cell of the row of its kind before it (`ultima`, the
// kind named by `cosa`: "gradient", "speed", "adhesion"), or lies past the
// line's end.
std::optional<int64_t> cella_del_tratto(lettura& l, int32_t posizione, cella_di_riga& ultima, const char* cosa);
