// Telling what stood under a station's end marker from the values it left.
#include "decompile/sotto_stazione.h"

#include <set>
#include <tuple>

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
      if (tipo < 25 && tipo != 5 && tipo != 6) return true;
    }
  }
  return false;
}

}  // namespace

bool segnale_sotto_stazione(const scenario_compilato& s, size_t i) {
  const cella_percorso& c = s.percorso[i];
  if (c.tipo != tipo_cella::fine_stazione || !resti_sotto_stazione(c)) return false;
  if (c.tempo != 0) return true;
  for (size_t b = 1; b <= 4; ++b) {
    if (i >= 2 * b && s.percorso[i - 2 * b].marca != 0 && !marca_spiegata(s, i - 2 * b, i)) return true;
  }
  return false;
}

bool tabella_sotto_stazione(const scenario_compilato& s, size_t i, const std::vector<bool>& partenze) {
  return resti_sotto_stazione(s.percorso[i]) && !segnale_sotto_stazione(s, i) && !partenze[i];
}

std::vector<bool> partenze_sotto_stazione(const scenario_compilato& s) {
  const std::vector<cella_percorso>& celle = s.percorso;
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
