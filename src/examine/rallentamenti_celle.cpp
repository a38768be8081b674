// Reading the slowdowns back from their cells: the starts in sight and under
// end markers, their ends and their positions.
#include "examine/rallentamenti_celle.h"

#include <algorithm>
#include <utility>

#include "examine/sotto_stazione.h"
#include "model/arrotonda.h"
#include "model/numeri_formato.h"

namespace {

int64_t ultima(const scenario_compilato& s) { return static_cast<int64_t>(s.percorso.size()) - 1; }

const cella_percorso& cella(const scenario_compilato& s, int64_t i) { return s.percorso[static_cast<size_t>(i)]; }

bool cella_e(const scenario_compilato& s, int64_t i, uint8_t tipo) {
  return i >= 0 && i <= ultima(s) && cella(s, i).tipo == tipo;
}

// Cell 1's first two values are the header stamps: the object under them had 0.
int16_t valore_1(const scenario_compilato& s, int64_t i) { return i == cella_intestazione ? 0 : cella(s, i).valore_1; }
int16_t valore_2(const scenario_compilato& s, int64_t i) { return i == cella_intestazione ? 0 : cella(s, i).valore_2; }

bool presa(const celle_prese& prese, int64_t i) { return prese[static_cast<size_t>(i)]; }

// Whether cell j is an end cell with these values that no slowdown took yet;
// with `v` none, whatever its speed.
bool fine_libera(const scenario_compilato& s, int64_t j, const celle_prese& prese, int16_t d_v, int16_t f_tt,
                 std::optional<int16_t> v) {
  const cella_percorso& e = cella(s, j);
  if (e.tipo != tipo_cella::fine_rallentamento || presa(prese, j)) return false;
  return (!v || e.valore_1 == *v) && e.valore_2 == d_v && e.valore_3 == f_tt;
}

// The nearest end cell after the start in cell `inizio` with its values that
// no slowdown took yet; with `v` none, whatever its speed.
std::optional<int64_t> fine_dopo(const scenario_compilato& s, int64_t inizio, const celle_prese& prese, int16_t d_v,
                                 int16_t f_tt, std::optional<int16_t> v) {
  for (int64_t j = inizio + 1; j <= ultima(s); ++j) {
    if (fine_libera(s, j, prese, d_v, f_tt, v)) return j;
  }
  return std::nullopt;
}

// The same before it, for a negative length.
std::optional<int64_t> fine_prima(const scenario_compilato& s, int64_t inizio, const celle_prese& prese, int16_t d_v,
                                  int16_t f_tt, std::optional<int16_t> v) {
  for (int64_t j = inizio - 1; j >= 0; --j) {
    if (fine_libera(s, j, prese, d_v, f_tt, v)) return j;
  }
  return std::nullopt;
}

bool stessi_valori(const valori_rallentamento& x, const valori_rallentamento& y) {
  return x.v == y.v && x.d_v == y.d_v && x.f_tt == y.f_tt;
}

void prendi(celle_prese& prese, int64_t i) { prese[static_cast<size_t>(i)] = true; }

// Whether the four cells before the warning, counting down from cell m, are
// the numbered cells of a slowdown with `d_v` that no slowdown took yet.
bool numerate(const scenario_compilato& s, int64_t m, int16_t d_v, const celle_prese& prese) {
  for (int i = 0; i < 4; ++i) {
    const int64_t k = m - i;
    if (!cella_e(s, k, tipo_cella::prima_dell_avviso) || presa(prese, k)) return false;
    if (cella(s, k).valore_1 != i + 1 || cella(s, k).valore_2 != (d_v != 0 ? i + 1 : 0)) return false;
  }
  return true;
}

// Whether cell a is the warning of a slowdown with the values `x`: in sight,
// or under a station's end marker (which keeps all but its speed).
bool avviso_di(const scenario_compilato& s, int64_t a, const valori_rallentamento& x, const celle_prese& prese) {
  if (a < 0 || a > ultima(s) || presa(prese, a) || cella(s, a).valore_2 != x.d_v) return false;
  if (cella(s, a).tipo == tipo_cella::fine_stazione) return avviso_sotto_stazione(s, static_cast<size_t>(a));
  return cella(s, a).tipo == tipo_cella::avviso_rallentamento && cella(s, a).valore_1 == x.v;
}

// The slowdown from position p with the start cell `inizio`, when its warning
// cell (beyond 1500 m) is the stored one; `fine` is its end cell where one is
// in sight. A warning that holds `f_tt` holds the end too: a free cell has
// none, and nothing but the slowdown's own end writes it there.
std::optional<rallentamento_letto> da_posizione(const scenario_compilato& s, int64_t p, int64_t inizio,
                                                 const valori_rallentamento& x, std::optional<int64_t> fine,
                                                 const celle_prese& prese) {
  rallentamento_letto r{p, x, 0, inizio, fine.value_or(inizio), fine.has_value(), {inizio}, false, std::nullopt};
  if (p <= 1500) return r;
  const int64_t a = arrotonda((p - 1200.0) / 50.0 + 1);
  if (!avviso_di(s, a, x, prese)) return std::nullopt;
  if (cella(s, a).tipo == tipo_cella::fine_stazione) r.stazione_sull_avviso = cella(s, a).valore_1;
  if (x.f_tt != 0 && cella(s, a).valore_3 == x.f_tt) {
    r.fine = a;
    r.fine_in_vista = false;
  }
  r.celle.push_back(a);
  const int64_t m = arrotonda((p - 1200.0) / 50.0);
  if (numerate(s, m, x.d_v, prese)) {
    r.f_ta = 1;
    for (int i = 0; i < 4; ++i) r.celle.push_back(m - i);
  }
  return r;
}

// The slowdown starting in cell `inizio` at speed v: its end the next end
// cell with the same values (or its warning, or the start itself, until a
// negative length finds it before), its position the one nearest the grid
// whose warning and numbered cells are the stored ones.
rallentamento_letto leggi_rallentamento(const scenario_compilato& s, int64_t inizio, int16_t v,
                                        const celle_prese& prese, std::vector<std::string>& problemi) {
  const valori_rallentamento x{v, valore_2(s, inizio), cella(s, inizio).valore_3};
  const std::optional<int64_t> fine = fine_dopo(s, inizio, prese, x.d_v, x.f_tt, x.v);
  std::optional<rallentamento_letto> migliore;
  for (int distanza = 0; distanza <= 25; ++distanza) {
    for (int scarto : {distanza, -distanza}) {
      const int64_t p = 50 * (inizio - 1) + scarto;
      if (arrotonda(p / 50.0 + 1) != inizio) continue;
      std::optional<rallentamento_letto> r = da_posizione(s, p, inizio, x, fine, prese);
      if (r && (!migliore || r->f_ta > migliore->f_ta)) migliore = std::move(r);
    }
  }
  if (migliore) return *migliore;
  problemi.push_back("the slowdown starting in cell " + std::to_string(inizio) + " has no warning cell that fits it");
  return {50 * (inizio - 1), x, 0, inizio, fine.value_or(inizio), fine.has_value(), {inizio}, false, std::nullopt};
}

// A slowdown whose end no cell after it showed, when an end cell before it
// has its values: a negative length. Where a slowdown with the same values
// starts between the two and took an end after this one's start, the two
// swap their ends, so that each comes back as near its own start as the rows
// that laid them.
void fine_negativa(const scenario_compilato& s, rallentamento_letto& r, std::vector<rallentamento_letto>& letti,
                   celle_prese& prese) {
  const std::optional<int64_t> e = fine_prima(s, r.inizio, prese, r.valori.d_v, r.valori.f_tt, r.valori.v);
  if (!e) return;
  prendi(prese, *e);
  r.fine = *e;
  r.fine_in_vista = true;
  for (rallentamento_letto& altro : letti) {
    const bool in_mezzo = altro.inizio > *e && altro.inizio < r.inizio && altro.fine > r.inizio;
    if (&altro != &r && altro.fine_in_vista && in_mezzo && stessi_valori(altro.valori, r.valori)) {
      std::swap(altro.fine, r.fine);
      return;
    }
  }
}

// A covered start's speed: its warning's, else that of an end cell with its
// other values, else the end marker's `valore_1` (which is the station's).
int16_t velocita_sotto_stazione(const scenario_compilato& s, int64_t i, const celle_prese& prese) {
  const int64_t avviso = i - static_cast<int64_t>(distanza_avviso);
  if (con_avviso(i) && cella_e(s, avviso, tipo_cella::avviso_rallentamento)) return cella(s, avviso).valore_1;
  const int16_t d_v = cella(s, i).valore_2, f_tt = cella(s, i).valore_3;
  std::optional<int64_t> fine = fine_dopo(s, i, prese, d_v, f_tt, std::nullopt);
  if (!fine) fine = fine_prima(s, i, prese, d_v, f_tt, std::nullopt);
  return fine ? cella(s, *fine).valore_1 : valore_1(s, i);
}

// The starts in the order they take their ends: the covered ones first, so
// that a start in sight with the same values then finds them taken.
std::vector<int64_t> inizi(const scenario_compilato& s) {
  const std::vector<bool> nascoste = partenze_sotto_stazione(s);
  std::vector<int64_t> inizi;
  for (int64_t i = 0; i <= ultima(s); ++i) {
    if (nascoste[static_cast<size_t>(i)]) inizi.push_back(i);
  }
  for (int64_t i = 0; i <= ultima(s); ++i) {
    if (cella(s, i).tipo == tipo_cella::inizio_rallentamento) inizi.push_back(i);
  }
  return inizi;
}

}  // namespace

int64_t lunghezza(const rallentamento_letto& r) { return 50 * (r.fine - 1) - r.posizione; }

std::vector<rallentamento_letto> rallentamenti_dalle_celle(const scenario_compilato& s, celle_prese& prese,
                                                          std::vector<std::string>& problemi) {
  std::vector<rallentamento_letto> letti;
  for (int64_t i : inizi(s)) {
    const bool in_vista = cella(s, i).tipo == tipo_cella::inizio_rallentamento;
    const int16_t v = in_vista ? valore_1(s, i) : velocita_sotto_stazione(s, i, prese);
    rallentamento_letto r = leggi_rallentamento(s, i, v, prese, problemi);
    r.partenza_coperta = !in_vista;
    for (int64_t k : r.celle) prendi(prese, k);
    prendi(prese, r.fine);
    letti.push_back(std::move(r));
  }
  for (rallentamento_letto& r : letti) {
    if (r.fine == r.inizio) fine_negativa(s, r, letti, prese);
  }
  return letti;
}

