// Slowdowns read back from compiled cells: covered starts told by what a
// station's end marker left, and every start paired with its end.
#include "examine/rallentamenti_celle.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "model/numeri_formato.h"

namespace {

// Cell 1's first two values are the header stamps: the object under them had 0.
int16_t valore_1(std::span<const cella_percorso> celle, int64_t i) {
  return i == cella_intestazione ? 0 : celle[static_cast<size_t>(i)].valore_1;
}
int16_t valore_2(std::span<const cella_percorso> celle, int64_t i) {
  return i == cella_intestazione ? 0 : celle[static_cast<size_t>(i)].valore_2;
}

bool cella_e(std::span<const cella_percorso> celle, int64_t i, uint8_t tipo) {
  return i >= 0 && i < static_cast<int64_t>(celle.size()) && celle[static_cast<size_t>(i)].tipo == tipo;
}

// The end cells not taken yet, found by their values: the first one after a
// cell, by all three values (speed, d_v, f_tt) or by the last two alone.
struct fini_libere {
  using tre = std::tuple<int16_t, int16_t, int16_t>;
  using due = std::tuple<int16_t, int16_t>;
  std::map<tre, std::set<int64_t>> per_valori;
  std::map<due, std::set<int64_t>> per_d_v_f_tt;

  void aggiungi(const cella_percorso& e, int64_t j) {
    per_valori[{e.valore_1, e.valore_2, e.valore_3}].insert(j);
    per_d_v_f_tt[{e.valore_2, e.valore_3}].insert(j);
  }

  template <typename Chiave>
  static int64_t dopo(const std::map<Chiave, std::set<int64_t>>& m, const Chiave& k, int64_t cella) {
    const auto gruppo = m.find(k);
    if (gruppo == m.end()) return -1;
    const auto j = gruppo->second.upper_bound(cella);
    return j == gruppo->second.end() ? -1 : *j;
  }

  void prendi(std::span<const cella_percorso> celle, int64_t j) {
    const cella_percorso& e = celle[static_cast<size_t>(j)];
    per_valori[{e.valore_1, e.valore_2, e.valore_3}].erase(j);
    per_d_v_f_tt[{e.valore_2, e.valore_3}].erase(j);
  }
};

}  // namespace

std::vector<bool> partenze_sotto_stazione(std::span<const cella_percorso> celle) {
  std::vector<bool> partenze(celle.size(), false);
  using valori = std::tuple<int16_t, int16_t, int16_t>;
  std::multiset<valori> inizi;  // the starts met so far and not yet paired with an end
  std::vector<size_t> marcatori;  // the end markers met so far (one per station)
  // The end marker nearest before the end that holds the end's values, with
  // the warning 24 cells before it where the slowdown has one (and whether it has).
  auto sotto = [&](const cella_percorso& fine, bool& con_avviso) -> size_t {
    for (auto j = marcatori.rbegin(); j != marcatori.rend(); ++j) {
      const cella_percorso& m = celle[*j];
      if (partenze[*j] || *j < 2 || m.valore_4 != 0 || m.tempo != 0 || m.valore_2 != fine.valore_2 ||
          m.valore_3 != fine.valore_3) {
        continue;
      }
      con_avviso = 50 * (static_cast<int64_t>(*j) - 1) > 1500;
      const bool senza_avviso = *j < 24 || celle[*j - 24].tipo != tipo_cella::avviso_rallentamento;
      if (con_avviso && (senza_avviso || celle[*j - 24].valore_1 != fine.valore_1)) continue;
      return *j;
    }
    return 0;
  };
  for (size_t e = 0; e < celle.size(); ++e) {
    const cella_percorso& c = celle[e];
    if (c.tipo == tipo_cella::inizio_rallentamento) inizi.insert({c.valore_1, c.valore_2, c.valore_3});
    if (c.tipo == tipo_cella::fine_stazione) marcatori.push_back(e);
    if (c.tipo != tipo_cella::fine_rallentamento) continue;
    bool con_avviso = false;
    const size_t j = sotto(c, con_avviso);
    // A start in sight with the same values takes the end, unless a covered
    // start has the warning to show for it.
    const auto inizio = inizi.find({c.valore_1, c.valore_2, c.valore_3});
    if (inizio != inizi.end() && !(j != 0 && con_avviso)) {
      inizi.erase(inizio);
      continue;
    }
    if (j != 0) partenze[j] = true;
  }
  // A warning with no start in sight 23 to 25 cells on: its start is the end
  // marker 24 cells on, when that holds the warning's `valore_2`.
  for (size_t a = 0; a + 25 < celle.size(); ++a) {
    const cella_percorso& w = celle[a];
    const size_t j = a + 24;
    const cella_percorso& m = celle[j];
    if (w.tipo != tipo_cella::avviso_rallentamento || partenze[j] || m.tipo != tipo_cella::fine_stazione) continue;
    if (m.valore_4 != 0 || m.tempo != 0 || m.valore_2 != w.valore_2) continue;
    const uint8_t inizio = tipo_cella::inizio_rallentamento;
    if (celle[a + 23].tipo == inizio || celle[a + 25].tipo == inizio) continue;
    partenze[j] = true;
  }
  return partenze;
}

rallentamenti_letti_celle rallentamenti_in_celle(std::span<const cella_percorso> celle) {
  rallentamenti_letti_celle letti;
  const int64_t n = static_cast<int64_t>(celle.size());
  const std::vector<bool> coperte = partenze_sotto_stazione(celle);
  // The covered starts take their ends first: a start in sight with the same
  // values then finds them taken.
  std::vector<int64_t> inizi, in_vista;
  fini_libere libere;
  for (int64_t i = 0; i < n; ++i) {
    const uint8_t tipo = celle[static_cast<size_t>(i)].tipo;
    if (coperte[static_cast<size_t>(i)]) inizi.push_back(i);
    if (tipo == tipo_cella::inizio_rallentamento) in_vista.push_back(i);
    if (tipo == tipo_cella::fine_rallentamento) libere.aggiungi(celle[static_cast<size_t>(i)], i);
  }
  inizi.insert(inizi.end(), in_vista.begin(), in_vista.end());
  for (int64_t i : inizi) {
    const cella_percorso& c = celle[static_cast<size_t>(i)];
    rallentamento_in_celle r;
    r.inizio = i;
    r.coperto = c.tipo != tipo_cella::inizio_rallentamento;
    r.v = valore_1(celle, i);
    r.d_v = valore_2(celle, i);
    r.f_tt = c.valore_3;
    if (r.coperto && 50 * (i - 1) > 1500 && cella_e(celle, i - 24, tipo_cella::avviso_rallentamento)) {
      r.v = celle[static_cast<size_t>(i - 24)].valore_1;  // a covered start's speed, from its warning
    } else if (r.coperto) {
      const int64_t e = fini_libere::dopo(libere.per_d_v_f_tt, {c.valore_2, c.valore_3}, i);
      if (e >= 0) r.v = celle[static_cast<size_t>(e)].valore_1;
    }
    const int64_t fine = fini_libere::dopo(libere.per_valori, {r.v, r.d_v, r.f_tt}, i);
    r.fine = fine >= 0 ? fine : i;
    r.fine_trovata = fine >= 0;
    if (r.fine_trovata) libere.prendi(celle, fine);
    letti.rallentamenti.push_back(r);
  }
  for (const auto& [valori, fini] : libere.per_valori) letti.fini_spaiate.insert(letti.fini_spaiate.end(), fini.begin(), fini.end());
  std::sort(letti.fini_spaiate.begin(), letti.fini_spaiate.end());
  return letti;
}
