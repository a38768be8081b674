// The kilometre reading along the line from the three kilometre references.
#include "drawing/lettura_chilometrica.h"

#include <algorithm>

#include "platform/formato.h"

std::vector<riferimento_chilometrico> riferimenti_chilometrici(const std::array<punto, numero_punti>& punti) {
  std::vector<riferimento_chilometrico> r;
  // Slot 83 first: a stable sort then leaves the higher slot last among those
  // that share a position, and the last one that has begun is the one that holds.
  for (int slot = slot_punti::progressiva_uno; slot >= slot_punti::progressiva_tre; --slot) {
    const punto& p = punti[static_cast<size_t>(slot)];
    const bool scende = p.posizione == 1;
    r.push_back({slot, p.inizio, scende ? int64_t{p.fine} - 100 : int64_t{p.fine}, scende ? -1 : 1});
  }
  std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.da < b.da; });
  return r;
}

size_t riferimento_al_metro(const std::vector<riferimento_chilometrico>& riferimenti, int64_t metro) {
  size_t scelto = 0;
  for (size_t i = 0; i < riferimenti.size(); ++i) {
    if (riferimenti[i].da <= metro) scelto = i;
  }
  return scelto;
}

int64_t lettura_chilometrica(const std::vector<riferimento_chilometrico>& riferimenti, int64_t metro) {
  if (riferimenti.empty()) return metro;
  const riferimento_chilometrico& r = riferimenti[riferimento_al_metro(riferimenti, metro)];
  return r.base + r.segno * metro;
}

std::string testo_chilometrico(int64_t lettura) {
  const int64_t assoluta = lettura < 0 ? -lettura : lettura;
  return formato("%s%lld.%03lld", lettura < 0 ? "-" : "", static_cast<long long>(assoluta / 1000),
                 static_cast<long long>(assoluta % 1000));
}
