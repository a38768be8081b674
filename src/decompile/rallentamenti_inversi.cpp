// Reading the slowdown rows back: the starts in sight and under end markers,
// their ends, their positions, and the cells left over.
#include "decompile/rallentamenti_inversi.h"

#include <cstdint>

#include "decompile/sotto_stazione.h"
#include "model/arrotonda.h"

namespace {

int64_t ultima(const scenario_compilato& s) { return static_cast<int64_t>(s.percorso.size()) - 1; }

// Cell 1's first two values are the header stamps: the object under them had 0.
int16_t valore_1(const scenario_compilato& s, int64_t i) { return i == 1 ? 0 : s.percorso[static_cast<size_t>(i)].valore_1; }
int16_t valore_2(const scenario_compilato& s, int64_t i) { return i == 1 ? 0 : s.percorso[static_cast<size_t>(i)].valore_2; }

struct rallentamento_letto {
  int64_t posizione, v, lunghezza, f_tt, f_ta, d_v;
  std::vector<int64_t> celle;
};

bool cella_e(const scenario_compilato& s, int64_t i, uint8_t tipo) {
  return i >= 0 && i <= ultima(s) && s.percorso[static_cast<size_t>(i)].tipo == tipo;
}

// The slowdown starting in cell `inizio`: its end the next end cell with the
// same values (or the start itself), its position the one nearest the grid
// whose warning and numbered cells are the stored ones.
rallentamento_letto leggi_rallentamento(const scenario_compilato& s, int64_t inizio, int16_t v,
                                        const std::vector<bool>& prese, std::vector<std::string>& problemi) {
  const cella_percorso& c = s.percorso[static_cast<size_t>(inizio)];
  const int16_t d_v = valore_2(s, inizio);
  int64_t fine = inizio;
  for (int64_t j = inizio + 1; j <= ultima(s); ++j) {
    const cella_percorso& e = s.percorso[static_cast<size_t>(j)];
    if (e.tipo == 2 && !prese[static_cast<size_t>(j)] && e.valore_1 == v && e.valore_2 == d_v && e.valore_3 == c.valore_3) {
      fine = j;
      break;
    }
  }
  rallentamento_letto migliore{};
  int punteggio_migliore = -1;
  for (int scarto : {0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, 7, -7, 8, -8, 9, -9, 10, -10, 11, -11, 12, -12, 13, -13,
                     14, -14, 15, -15, 16, -16, 17, -17, 18, -18, 19, -19, 20, -20, 21, -21, 22, -22, 23, -23, 24, -24, 25, -25}) {
    const int64_t p = 50 * (inizio - 1) + scarto;
    if (arrotonda(p / 50.0 + 1) != inizio) continue;
    rallentamento_letto r{p, v, 50 * (fine - 1) - p, c.valore_3, 0, d_v, {inizio, fine}};
    int punteggio = 0;
    if (p > 1500) {
      const int64_t a = arrotonda((p - 1200.0) / 50.0 + 1);
      if (!cella_e(s, a, 4) || prese[static_cast<size_t>(a)] || s.percorso[static_cast<size_t>(a)].valore_1 != v ||
          s.percorso[static_cast<size_t>(a)].valore_2 != d_v) {
        continue;
      }
      r.celle.push_back(a);
      const int64_t m = arrotonda((p - 1200.0) / 50.0);
      bool numerate = true;
      for (int i = 0; i < 4 && numerate; ++i) {
        const int64_t k = m - i;
        numerate = cella_e(s, k, 5) && !prese[static_cast<size_t>(k)] && s.percorso[static_cast<size_t>(k)].valore_1 == i + 1 &&
                   s.percorso[static_cast<size_t>(k)].valore_2 == (d_v != 0 ? i + 1 : 0);
      }
      if (numerate) {
        r.f_ta = 1;
        punteggio = 1;
        for (int i = 0; i < 4; ++i) r.celle.push_back(m - i);
      }
    }
    if (punteggio > punteggio_migliore) {
      migliore = r;
      punteggio_migliore = punteggio;
    }
  }
  if (punteggio_migliore < 0) {
    problemi.push_back("the slowdown starting in cell " + std::to_string(inizio) + " has no warning cell that fits it");
    migliore = {50 * (inizio - 1), v, 50 * (fine - inizio), c.valore_3, 0, d_v, {inizio, fine}};
  }
  return migliore;
}

riga_descrizione riga_rallentamento(const rallentamento_letto& r, bool sotto_stazione) {
  std::string perche;
  if (r.posizione % 50 != 0) perche = "off the grid: only from this position do its warning and numbered cells round to the stored ones";
  if (sotto_stazione) perche = "before a station out of the usual order: the station's end marker covers its start";
  return riga_con("rallentamento", {r.posizione, r.v, r.lunghezza, r.f_tt, r.f_ta, r.d_v}, perche);
}

}  // namespace

rallentamenti_letti decompila_rallentamenti(const scenario_compilato& s, std::vector<std::string>& problemi) {
  rallentamenti_letti letti;
  std::vector<bool> prese(s.percorso.size(), false);
  const std::vector<bool> nascoste = partenze_sotto_stazione(s);
  // The covered starts take their ends first: a start in sight with the same
  // values then finds them taken.
  std::vector<int64_t> inizi;
  for (int64_t i = 0; i <= ultima(s); ++i) {
    if (nascoste[static_cast<size_t>(i)]) inizi.push_back(i);
  }
  for (int64_t i = 0; i <= ultima(s); ++i) {
    if (s.percorso[static_cast<size_t>(i)].tipo == 3) inizi.push_back(i);
  }
  for (int64_t i : inizi) {
    const cella_percorso& c = s.percorso[static_cast<size_t>(i)];
    int16_t v = valore_1(s, i);
    if (c.tipo != 3 && 50 * (i - 1) > 1500 && cella_e(s, i - 24, 4)) {
      v = s.percorso[static_cast<size_t>(i - 24)].valore_1;  // a covered start's speed, from its warning
    } else if (c.tipo != 3) {
      for (int64_t e = i + 1; e <= ultima(s); ++e) {
        const cella_percorso& fine = s.percorso[static_cast<size_t>(e)];
        if (fine.tipo == 2 && !prese[static_cast<size_t>(e)] && fine.valore_2 == c.valore_2 && fine.valore_3 == c.valore_3) {
          v = fine.valore_1;
          break;
        }
      }
    }
    const rallentamento_letto r = leggi_rallentamento(s, i, v, prese, problemi);
    for (int64_t k : r.celle) prese[static_cast<size_t>(k)] = true;
    if (c.tipo == 3) {
      letti.sezione.righe.push_back(riga_rallentamento(r, false));
    } else {
      letti.prima_della_stazione[c.valore_1].push_back(riga_rallentamento(r, true));
    }
  }
  for (int64_t i = 0; i <= ultima(s); ++i) {
    const uint8_t t = s.percorso[static_cast<size_t>(i)].tipo;
    if ((t == 2 || t == 4 || t == 5) && !prese[static_cast<size_t>(i)]) {
      problemi.push_back("cell " + std::to_string(i) + " of kind " + std::to_string(t) + " belongs to no slowdown");
    }
  }
  return letti;
}
