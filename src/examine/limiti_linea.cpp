// The limits of the cells and the least running time over them.
#include "examine/limiti_linea.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/cella_decodificata.h"

namespace {

// What floating point may add to a sum of fractions of a second that is
// exactly whole.
constexpr double scarto_virgola_mobile = 1e-9;

// Seconds taken by `metri` metres at `kmh`: 3.6 × metri / kmh = 18 × metri / (5 × kmh).
void somma_tempo(int64_t metri, int32_t kmh, int64_t& interi, double& frazioni) {
  const int64_t numeratore = 18 * metri;
  const int64_t denominatore = 5 * static_cast<int64_t>(kmh);
  interi += numeratore / denominatore;
  frazioni += static_cast<double>(numeratore % denominatore) / static_cast<double>(denominatore);
}

// The cells that [da, a) overlaps, each with the metres it shares with it;
// `fuori` gets the metres that lie in no cell.
template <typename Cella>
void per_cella(std::span<const int32_t> limiti, int64_t da, int64_t a, int64_t& fuori, Cella cella) {
  const int64_t fine_celle = static_cast<int64_t>(limiti.size()) * metri_cella;
  if (da < 0) fuori += std::min<int64_t>(a, 0) - da;
  if (a > fine_celle) fuori += a - std::max(da, fine_celle);
  const int64_t x0 = std::max<int64_t>(da, 0);
  const int64_t x1 = std::min(a, fine_celle);
  for (int64_t i = x0 / metri_cella; x0 < x1 && i * metri_cella < x1; ++i) {
    const int64_t comune = std::min(x1, (i + 1) * metri_cella) - std::max(x0, i * metri_cella);
    cella(i, comune);
  }
}

}  // namespace

std::vector<int32_t> limiti_celle(std::span<const cella_percorso> celle, std::span<const tratto_lento> lenti) {
  std::vector<int32_t> limiti(celle.size());
  for (size_t i = 0; i < celle.size(); ++i) limiti[i] = velocita_kmh(celle[i]);
  const int64_t n = static_cast<int64_t>(celle.size());
  for (const tratto_lento& t : lenti) {
    if (t.kmh <= 0 || t.fine < t.inizio) continue;
    for (int64_t i = std::max<int64_t>(t.inizio, 0); i <= std::min(t.fine, n - 1); ++i) {
      int32_t& l = limiti[static_cast<size_t>(i)];
      l = std::min(l, t.kmh);
    }
  }
  return limiti;
}

tempo_minimo tempo_minimo_tra(std::span<const int32_t> limiti, int64_t da, int64_t a) {
  tempo_minimo t;
  if (a <= da) return t;
  // The metres at each limit, gathered run by run (a leg holds few runs of
  // one limit), then added limit by limit in increasing order.
  std::vector<std::pair<int32_t, int64_t>> metri;
  per_cella(limiti, da, a, t.metri_senza_limite, [&](int64_t i, int64_t comune) {
    const int32_t kmh = limiti[static_cast<size_t>(i)];
    if (kmh <= 0) {
      t.metri_senza_limite += comune;
    } else if (!metri.empty() && metri.back().first == kmh) {
      metri.back().second += comune;
    } else {
      metri.push_back({kmh, comune});
    }
  });
  std::sort(metri.begin(), metri.end());
  int64_t interi = 0;
  double frazioni = 0;
  for (size_t k = 0; k < metri.size();) {
    const int32_t kmh = metri[k].first;
    int64_t somma = 0;
    for (; k < metri.size() && metri[k].first == kmh; ++k) somma += metri[k].second;
    somma_tempo(somma, kmh, interi, frazioni);
  }
  t.secondi = interi + static_cast<int64_t>(std::ceil(frazioni - scarto_virgola_mobile));
  return t;
}

std::vector<punto_corsa> corsa_piu_veloce(std::span<const int32_t> limiti, int64_t da, int64_t a) {
  std::vector<punto_corsa> corsa{{da, 0}};
  if (a <= da) return corsa;
  int64_t fuori = 0;
  double secondi = 0;
  int64_t metro = std::max<int64_t>(da, 0);
  int32_t ultimo = -1;
  per_cella(limiti, da, a, fuori, [&](int64_t i, int64_t comune) {
    const int32_t kmh = limiti[static_cast<size_t>(i)];
    if (kmh != ultimo && metro != corsa.back().metro) corsa.push_back({metro, secondi});
    ultimo = kmh;
    if (kmh > 0) secondi += 3.6 * static_cast<double>(comune) / kmh;
    metro += comune;
  });
  if (metro < a && metro != corsa.back().metro) corsa.push_back({metro, secondi});  // past the last cell
  corsa.push_back({a, secondi});
  return corsa;
}
