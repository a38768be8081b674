// Telling what stood under a station's end marker from the values it left.
#include "examine/sotto_stazione.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>

#include "train/treno.h"

bool resti_sotto_stazione(const cella_percorso& c) {
  return c.tipo == tipo_cella::fine_stazione && (c.valore_2 != 0 || c.valore_3 != 0 || c.valore_4 != 0 || c.tempo != 0);
}

namespace {

// Whether a mark can come from a row still in sight: a signal two to eight
// cells on (other than `escluso`) or the end marker, one to four cells on, of a
// station whose kind lays marks (never in cells 0 and 1).
bool marca_spiegata(const scenario_compilato& s, size_t x, size_t escluso) {
  const std::vector<cella_percorso>& celle = s.percorso;
  for (size_t d = 1; d <= 8 && x + d < celle.size(); ++d) {
    const cella_percorso& c = celle[x + d];
    if (d % 2 == 0 && c.tipo == tipo_cella::segnale && x + d != escluso) return true;
    if (d <= 4 && x >= 2 && c.tipo == tipo_cella::fine_stazione && c.valore_1 >= 1 && c.valore_1 < numero_punti) {
      const uint8_t tipo = s.punti[static_cast<size_t>(c.valore_1)].tipo;
      if (segna_l_avvicinamento(tipo)) return true;
    }
  }
  return false;
}

}  // namespace

bool avviso_sotto_stazione(const scenario_compilato& s, size_t i) {
  const std::vector<cella_percorso>& celle = s.percorso;
  const size_t inizio = i + distanza_avviso;
  if (celle[i].tipo != tipo_cella::fine_stazione || inizio >= celle.size()) return false;
  if (celle[inizio].tipo != tipo_cella::inizio_rallentamento) return false;
  const cella_percorso& m = celle[i];
  const cella_percorso& partenza = celle[inizio];
  if (!con_avviso(static_cast<int64_t>(inizio)) || m.valore_4 != 0 || m.tempo != 0) return false;
  return m.valore_2 == partenza.valore_2 && (m.valore_3 == 0 || m.valore_3 == partenza.valore_3);
}

bool segnale_sotto_stazione(const scenario_compilato& s, size_t i) {
  const cella_percorso& c = s.percorso[i];
  if (c.tipo != tipo_cella::fine_stazione || !resti_sotto_stazione(c) || avviso_sotto_stazione(s, i)) return false;
  if (c.tempo != 0) return true;
  for (size_t b = 1; b <= 4; ++b) {
    if (i >= 2 * b && s.percorso[i - 2 * b].marca != 0 && !marca_spiegata(s, i - 2 * b, i)) return true;
  }
  return false;
}

bool tabella_sotto_stazione(const scenario_compilato& s, size_t i, const std::vector<bool>& partenze) {
  return resti_sotto_stazione(s.percorso[i]) && !segnale_sotto_stazione(s, i) && !partenze[i] &&
         !avviso_sotto_stazione(s, i);
}

namespace {

// Whether end marker j may cover the start of the slowdown whose end cell is
// `fine`: it holds the end's `valore_2` and `valore_3` and no signal's values,
// and beyond 1500 m its warning, 24 cells before it, has the end's speed
// (`avviso` tells whether it has a warning).
bool copre_la_partenza(const scenario_compilato& s, size_t j, const cella_percorso& fine,
                       const std::vector<bool>& partenze, bool& avviso) {
  const std::vector<cella_percorso>& celle = s.percorso;
  const cella_percorso& m = celle[j];
  if (partenze[j] || j < 2 || m.valore_4 != 0 || m.tempo != 0 || m.valore_2 != fine.valore_2 ||
      m.valore_3 != fine.valore_3) {
    return false;
  }
  avviso = con_avviso(static_cast<int64_t>(j));
  if (!avviso) return true;
  return j >= distanza_avviso && celle[j - distanza_avviso].tipo == tipo_cella::avviso_rallentamento &&
         celle[j - distanza_avviso].valore_1 == fine.valore_1;
}

using valori = std::tuple<int16_t, int16_t, int16_t>;
valori valori_di(const cella_percorso& c) { return {c.valore_1, c.valore_2, c.valore_3}; }

// The end cells in line order, each paired with a start in sight before it
// or with the end marker nearest before it that may cover its start; a
// covered start with its warning to show takes the end from a start in
// sight. Returns the ends left (negative lengths: their starts come after).
std::vector<size_t> partenze_prima_delle_fini(const scenario_compilato& s, std::vector<bool>& partenze,
                                              std::multiset<valori>& inizi) {
  const std::vector<cella_percorso>& celle = s.percorso;
  std::vector<size_t> marcatori;  // the end markers met so far (one per station)
  std::vector<size_t> sospese;
  for (size_t e = 0; e < celle.size(); ++e) {
    const cella_percorso& c = celle[e];
    if (c.tipo == tipo_cella::inizio_rallentamento) inizi.insert(valori_di(c));
    if (c.tipo == tipo_cella::fine_stazione) marcatori.push_back(e);
    if (c.tipo != tipo_cella::fine_rallentamento) continue;
    bool avviso = false;
    const auto j = std::find_if(marcatori.rbegin(), marcatori.rend(),
                                [&](size_t m) { return copre_la_partenza(s, m, c, partenze, avviso); });
    const auto inizio = inizi.find(valori_di(c));
    if (inizio != inizi.end() && !(j != marcatori.rend() && avviso)) {
      inizi.erase(inizio);
    } else if (j != marcatori.rend()) {
      partenze[*j] = true;
    } else {
      sospese.push_back(e);
    }
  }
  return sospese;
}

// The ends left, each paired with a start in sight after it, or with the end
// marker nearest after it that may cover its start.
void partenze_dopo_le_fini(const scenario_compilato& s, const std::vector<size_t>& sospese, std::vector<bool>& partenze,
                           std::multiset<valori>& inizi) {
  const std::vector<cella_percorso>& celle = s.percorso;
  for (size_t e : sospese) {
    const auto inizio = inizi.find(valori_di(celle[e]));
    if (inizio != inizi.end()) {
      inizi.erase(inizio);
      continue;
    }
    bool avviso = false;
    for (size_t j = e + 1; j < celle.size(); ++j) {
      if (celle[j].tipo == tipo_cella::fine_stazione && copre_la_partenza(s, j, celle[e], partenze, avviso)) {
        partenze[j] = true;
        break;
      }
    }
  }
}

}  // namespace

std::vector<bool> partenze_sotto_stazione(const scenario_compilato& s) {
  const std::vector<cella_percorso>& celle = s.percorso;
  std::vector<bool> partenze(celle.size(), false);
  std::multiset<valori> inizi;  // the starts in sight not yet paired with an end
  const std::vector<size_t> sospese = partenze_prima_delle_fini(s, partenze, inizi);
  partenze_dopo_le_fini(s, sospese, partenze, inizi);
  // A warning whose start, 24 cells on, is an end marker that holds the
  // warning's `valore_2`: the marker covers that start (a start in sight
  // elsewhere has a warning of its own 24 cells before it).
  for (size_t a = 0; a + distanza_avviso < celle.size(); ++a) {
    const cella_percorso& w = celle[a];
    const size_t j = a + distanza_avviso;
    const cella_percorso& m = celle[j];
    if (w.tipo != tipo_cella::avviso_rallentamento || partenze[j] || m.tipo != tipo_cella::fine_stazione) continue;
    if (m.valore_4 != 0 || m.tempo != 0 || m.valore_2 != w.valore_2) continue;
    partenze[j] = true;
  }
  return partenze;
}
