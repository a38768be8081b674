// Thinning of the plan for the page: each run of points is split where it
// strays farthest from the chord of its span, until every metre lies near its
// chord (the stack of spans stands in for recursion, whose depth a long curve
// could make large).
#include "drawing/piano_sfoltito.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "examine/geometria_tracciato.h"

namespace {

// The kept points are rounded to the centimetre after the choice: the chord
// moves by at most half a centimetre's diagonal at each end, so the choice
// keeps that much in hand.
constexpr double scarto_scelta = scarto_massimo_pagina - 0.01;

double al_centimetro(double v) { return std::round(v * 100) / 100; }

std::vector<punto_sfoltito> sfoltisci_tratto(const piano_per_metro& piano, int32_t da, int32_t a) {
  auto punto_di = [&](int32_t m) {
    const auto i = static_cast<size_t>(m);
    return punto_sfoltito{m, piano.valore[0][i], piano.valore[1][i]};
  };
  std::vector<bool> tenuto(static_cast<size_t>(a - da) + 1, false);
  tenuto.front() = tenuto.back() = true;
  std::vector<std::pair<int32_t, int32_t>> da_fare{{da, a}};
  while (!da_fare.empty()) {
    const auto [i, j] = da_fare.back();
    da_fare.pop_back();
    if (j - i < 2) continue;
    const punto_sfoltito pi = punto_di(i), pj = punto_di(j);
    double peggiore = -1;
    int32_t dove = i;
    for (int32_t m = i + 1; m < j; ++m) {
      const punto_sfoltito p = punto_di(m);
      const double d = distanza_dal_segmento(p.x, p.y, pi, pj);
      if (d > peggiore) {
        peggiore = d;
        dove = m;
      }
    }
    if (peggiore <= scarto_scelta) continue;
    tenuto[static_cast<size_t>(dove - da)] = true;
    da_fare.push_back({i, dove});
    da_fare.push_back({dove, j});
  }
  std::vector<punto_sfoltito> punti;
  for (int32_t m = da; m <= a; ++m) {
    if (!tenuto[static_cast<size_t>(m - da)]) continue;
    punto_sfoltito p = punto_di(m);
    punti.push_back({m, al_centimetro(p.x), al_centimetro(p.y)});
  }
  return punti;
}

}  // namespace

double distanza_dal_segmento(double x, double y, const punto_sfoltito& a, const punto_sfoltito& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double lunghezza2 = dx * dx + dy * dy;
  double t = lunghezza2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / lunghezza2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

std::vector<std::vector<punto_sfoltito>> sfoltisci_piano(const piano_per_metro& piano) {
  std::vector<std::vector<punto_sfoltito>> tratti;
  punto_piano p;
  int32_t inizio = -1;
  for (int32_t m = 0; m <= piano.ultimo_metro + 1; ++m) {
    const bool ha = m <= piano.ultimo_metro && punto_al_metro(piano, m, p);
    if (ha && inizio < 0) inizio = m;
    if (!ha && inizio >= 0) {
      tratti.push_back(sfoltisci_tratto(piano, inizio, m - 1));
      inizio = -1;
    }
  }
  return tratti;
}
