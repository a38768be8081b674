// Stretch rows from the cells: a row writes the previous row's value from the
// first cell not yet written up to the cell before its own (at least one cell),
// and the completion carries the last value on to cell P - 3.
#include "decompile/tratti_inversi.h"

std::vector<riga_tratto> righe_tratto(const std::vector<cella_percorso>& celle, uint8_t cella_percorso::*campo) {
  std::vector<riga_tratto> righe;
  const int64_t P = static_cast<int64_t>(celle.size()) - 1;
  auto byte = [&](int64_t i) { return celle[static_cast<size_t>(i)].*campo; };
  if (P < 3) return righe;
  righe.push_back({0, byte(0), {}});
  for (int64_t j = 1; j <= P - 3; ++j) {
    if (byte(j) != byte(j - 1)) righe.push_back({static_cast<int32_t>(50 * j), byte(j), {}});
  }
  // The completion stops before cell P - 2; a row at cell P - 2 carries the
  // stretch there, and a second row in that cell (it still writes one cell)
  // one cell further.
  if (byte(P - 2) != 0 || byte(P - 1) != 0) {
    const auto posizione = static_cast<int32_t>(50 * (P - 2));
    righe.push_back({posizione, byte(P - 2), "at the last position the check accepts: the stretch reaches cell P-2"});
    if (byte(P - 1) != 0) {
      righe.push_back({posizione, byte(P - 1), "repeated in the same cell: the stretch reaches cell P-1"});
    }
  }
  return righe;
}
