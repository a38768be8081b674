// The slowdowns that compiled cells hold, read back as the rows that laid
// them: each start, in sight or under a station's end marker, paired with an
// end cell of the same values (after it, or before it for a negative length,
// or its warning where the end fell there), and given the position whose
// warning and numbered cells round to the stored ones. Decompile writes its
// slowdown rows from this one reading, and the timetable check counts the
// slowdowns' speeds by it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/lettura_compilati.h"

// The values a slowdown's start and end cells share (`d_v` where it is not 0).
struct valori_rallentamento {
  int16_t v, d_v, f_tt;
};

// One slowdown as read: its row's values but the length, which follows from
// its end cell; the cells it gives back; and the station its row must come
// before, where an end marker covers its start or its warning.
struct rallentamento_letto {
  int64_t posizione;
  valori_rallentamento valori;
  int64_t f_ta;
  int64_t inizio;              // its start cell
  int64_t fine;                // its end cell: one in sight, its warning, or its start
  bool fine_in_vista = false;  // an end cell of its own
  std::vector<int64_t> celle;  // the cells it gives back, taken for every later slowdown
  bool partenza_coperta = false;
  std::optional<int16_t> stazione_sull_avviso;
};

// Its row's length, from its position to its end cell: negative where the end
// stands before the start.
int64_t lunghezza(const rallentamento_letto& r);

// Cells already given to a slowdown.
using celle_prese = std::vector<bool>;

// Every slowdown, in the order they take their ends (the covered starts
// first, then those in sight, each in line order): with its end after its
// start where one is in sight; then, those still without one, with an end
// before. `prese`, one flag a cell, marks every cell given to a slowdown;
// `problemi` gains what no row can express.
std::vector<rallentamento_letto> rallentamenti_dalle_celle(const scenario_compilato& s, celle_prese& prese,
                                                          std::vector<std::string>& problemi);
