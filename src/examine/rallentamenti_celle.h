// The slowdowns that compiled cells hold, each start cell paired with its end
// cell: the one reading that decompile writes its slowdown rows from and that
// the timetable check counts the slowdowns' speeds by.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/area_lavoro.h"

// The start cells of slowdowns whose start a station's end marker covers: the
// marker replaces `tipo` and `valore_1` and leaves `valore_2` and `valore_3`,
// so such a start is told by an end cell with no start before it (the end
// marker that holds the slowdown's values, nearest before that end, with the
// warning where the slowdown has one), or by a warning with no start in sight
// (the end marker 24 cells after it).
std::vector<bool> partenze_sotto_stazione(std::span<const cella_percorso> celle);

// One slowdown read from the cells.
struct rallentamento_in_celle {
  int64_t inizio = 0;      // the start cell
  int64_t fine = 0;        // the end cell; the start itself when none was found
  bool fine_trovata = false;
  bool coperto = false;    // its start lies under a station's end marker
  int16_t v = 0;           // km/h, as its cells hold it (a covered start's from its warning or end)
  int16_t d_v = 0;
  int16_t f_tt = 0;
};

struct rallentamenti_letti_celle {
  // The covered starts first, then the starts in sight, each group in line
  // order: the order in which they take their end cells.
  std::vector<rallentamento_in_celle> rallentamenti;
  // End cells that no start took, in line order.
  std::vector<int64_t> fini_spaiate;
};

// Every slowdown of the cells. A start's end is the first end cell after it
// that holds the same speed, `d_v` and `f_tt` and that no start before it in
// the order above took; without one the slowdown is read as the start cell
// alone (a start and end in one cell leave only the start). Cell 1's first
// two values are the header stamps: a start there reads speed 0 and d_v 0.
rallentamenti_letti_celle rallentamenti_in_celle(std::span<const cella_percorso> celle);
