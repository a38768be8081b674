// Stretches of the plan and the stepping that draws its metres.
#include "model/tracciato_piano.h"

#include <algorithm>
#include <bit>

// Length, start and stretches must all match. The four-iterator `std::equal` also counts lists of
// different length as unequal.
bool stessi_tratti(const tracciato_piano& a, const tracciato_piano& b) {
  return a.ultimo_metro == b.ultimo_metro && a.iniziato == b.iniziato &&
         std::equal(a.tratti.begin(), a.tratti.end(), b.tratti.begin(), b.tratti.end(),
                    [](const tratto_piano& x, const tratto_piano& y) {
                      // Comparing bit patterns tells 0.0 from -0.0, where `==` would not.
                      return x.fine == y.fine && std::bit_cast<uint64_t>(x.curvatura) == std::bit_cast<uint64_t>(y.curvatura);
                    });
}

passo_piano passo_iniziale(const tracciato_piano& t) {
  passo_piano p;
  // Metre 0 is (0, 0) and metre 1 is (0, 1), so the first step is one metre along +y. On straight
  // track, metre 2 is (0, 2). An unstarted plan steps from all zeros and stays at the origin.
  if (t.iniziato != 0) p.y1 = 1;
  return p;
}

piano_per_metro metri_del_piano(const tracciato_piano& t) {
  piano_per_metro piano;
  piano.ultimo_metro = t.ultimo_metro;
  // A plan not yet created has no elements at all.
  if (t.ultimo_metro < 0) return piano;
  const auto n = static_cast<size_t>(t.ultimo_metro) + 1;
  for (int k = 0; k < 2; ++k) {
    piano.tag[k].assign(n, tag_vuoto);
    piano.valore[k].assign(n, 0.0);
  }
  if (t.iniziato != 0) {
    for (int k = 0; k < 2; ++k) piano.tag[k][0] = piano.tag[k][1] = tag_intero;
    piano.valore[1][1] = 1;
  }
  percorri_tratti(t, [&](int32_t primo, size_t quanti, passo_piano& p, double k) {
    auto m = static_cast<size_t>(primo);
    disegna_metri(p, k, quanti, [&](double x, double y) {
      // Stretches are not capped at L, so metres drawn beyond it are dropped. `m` still advances
      // so that later metres keep their places.
      if (m < n) {
        piano.tag[0][m] = piano.tag[1][m] = tag_reale;
        piano.valore[0][m] = x;
        piano.valore[1][m] = y;
      }
      ++m;
    });
  });
  return piano;
}
