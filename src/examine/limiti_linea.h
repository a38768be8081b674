// The line's speed limits cell by cell, and the least running time they allow
// between two positions: the train at every metre at the highest speed allowed
// there, losing no time to accelerate, brake or stand. No train beats it,
// whatever its physics; boards and signals are not counted, since the format
// does not fix what they ask of the train.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/area_lavoro.h"

inline constexpr int64_t metri_cella = 50;

// A stretch of cells, both ends included, run at most at `kmh`.
struct tratto_lento {
  int64_t inizio = 0;
  int64_t fine = 0;
  int32_t kmh = 0;
};

// The limit of each cell in km/h: its line speed (`velocita` × 5 km/h),
// lowered to a slow stretch's speed over the stretch's cells where that is
// lower. 0 is no known limit. Stretches with a speed of 0 or less, or whose
// end comes before their start, lower nothing: the caller leaves them out.
std::vector<int32_t> limiti_celle(std::span<const cella_percorso> celle, std::span<const tratto_lento> lenti);

struct tempo_minimo {
  int64_t secondi = 0;             // rounded up to a whole second
  int64_t metri_senza_limite = 0;  // metres of cells with no known limit (or no cell), not counted
};

// The least running time from metre `da` to metre `a` (a ≤ da takes none):
// cell i covers the metres 50 × i to 50 × i + 50, and each metre under a known
// limit of v km/h takes 3.6 / v s. The metres are summed per limit in whole
// numbers, so the seconds of a leg are exact but for the sum of the fractions
// of a second left over by each limit, which is rounded up ignoring what
// floating point may add below a nanosecond.
tempo_minimo tempo_minimo_tra(std::span<const int32_t> limiti, int64_t da, int64_t a);

// The fastest run from `da` to `a` as a time-distance line: the seconds from
// `da` (not rounded) at `da`, at every cell boundary where the limit changes,
// and at `a`. Metres with no known limit take no time.
struct punto_corsa {
  int64_t metro = 0;
  double secondi = 0;
};
std::vector<punto_corsa> corsa_piu_veloce(std::span<const int32_t> limiti, int64_t da, int64_t a);
