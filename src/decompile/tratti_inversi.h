// The rows behind a stretch field of the cells (gradient, line speed,
// adhesion): each of them is laid by rows that hold from their cell to the next
// row's cell, and by the completion up to cell P - 3.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/area_lavoro.h"

// A row of a stretch: its position (metres) and the byte its cells receive.
struct riga_tratto {
  int32_t posizione = 0;
  uint8_t byte = 0;
  std::string perche;  // set on the rows that reach cells P - 2 and P - 1
};

// The rows that lay the field of `celle` as it stands: one at 0, one at each
// cell where the byte changes, and, when cells P - 2 or P - 1 hold a byte, a
// row at cell P - 2 and a second row in the same cell that carries the stretch
// past the completion's end. The reader warns of that second row (its value
// covers one cell), as it would of any row that reaches cell P - 1.
std::vector<riga_tratto> righe_tratto(const std::vector<cella_percorso>& celle, uint8_t cella_percorso::*campo);
