// Mountain rows read back from the cells: the rows that lay every cell's
// scenery kind and every scenery marker as they stand, whatever the order,
// overlap and spacing of the rows that laid them.
#pragma once

#include <cstdint>
#include <vector>

#include "decompile/righe_descrizione.h"
#include "model/area_lavoro.h"

struct montagne_inverse {
  sezione_descrizione sezione{"[montagne]", {}};
  // Whether the rows, run through the compiler's own mountain procedure, give
  // back every kind and every marker (the cells under objects aside).
  bool esatte = true;
  // Whether the plain reading failed that check and a row was written for
  // each marker instead.
  bool marcatori_uno_a_uno = false;
};

// `lunghezza` is the line length: a row is started before it wherever the
// stretch of its kind reaches back there, so that no row starts in the run-out
// that no row of the original had to start in.
montagne_inverse decompila_montagne(const std::vector<cella_percorso>& celle, int32_t lunghezza);
