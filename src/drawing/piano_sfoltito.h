// The plan thinned for the page: of its per-metre points only those needed to
// draw it within half a metre at the deepest zoom, rounded to the centimetre
// the page carries. A plan of a million metres becomes a few thousand points.
#pragma once

#include <cstdint>
#include <vector>

#include "model/tracciato_piano.h"

// No metre of the plan lies farther than this from the line the page draws
// through the kept points, in metres.
inline constexpr double scarto_massimo_pagina = 0.5;

struct punto_sfoltito {
  int32_t metro = 0;
  double x = 0;  // rounded to the centimetre
  double y = 0;
};

// The kept points, one run for each stretch of metres that all hold a point
// (a compiled plan has one, from metre 0 to L - 2): each run begins and ends
// at its first and last metre, and every metre between two kept points lies
// within scarto_massimo_pagina of the segment that joins them.
std::vector<std::vector<punto_sfoltito>> sfoltisci_piano(const piano_per_metro& piano);

// Distance of (x, y) from the segment between a and b.
double distanza_dal_segmento(double x, double y, const punto_sfoltito& a, const punto_sfoltito& b);
