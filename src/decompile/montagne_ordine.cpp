// Ordering the mountain rows, and starting rows earlier where that spares an
// empty row.
#include "decompile/montagne_ordine.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

#include "line/montagne.h"

namespace {

// What an order costs a reader: two lines for each empty row it needs, one
// for each stretch's row it puts out of line order.
int64_t costo(const lettura_montagne& w, const std::vector<numero_riga>& ordine) {
  int64_t c = 0;
  int64_t prima_massima = std::numeric_limits<int64_t>::min();
  for (size_t k = 0; k < ordine.size(); ++k) {
    const riga_trovata& r = w.righe[ordine[k]];
    if (k > 0 && chiede_riga_vuota(r, w.righe[ordine[k - 1]])) c += 2;
    if (r.ruolo != ruolo_riga::tratto) continue;
    if (r.prima < prima_massima) c += 1;
    prima_massima = std::max(prima_massima, r.prima);
  }
  return c;
}

bool tutte_di_genere_vicina(const lettura_montagne& w, const std::vector<numero_riga>& righe) {
  return std::all_of(righe.begin(), righe.end(), [&](numero_riga x) { return w.righe[x].genere == genere_vicina; });
}

// The order found so far, what it costs, and how many more orderings may be
// tried: each orders all the rows again, so fewer tries for more rows keep a
// line of thousands of rows quick.
struct ordine_trovato {
  std::vector<numero_riga> sequenza;
  int64_t costo = 0;
  int64_t prove = 0;
};

enum class esito_prova : uint8_t { meglio, peggio, basta };

// Row n from cell `prima`, with the rows of `poi` after it: kept when the
// order that follows costs less, else taken back.
esito_prova prova_inizio(lettura_montagne& w, numero_riga n, int64_t prima, const std::vector<numero_riga>& poi,
                         ordine_trovato& o) {
  riga_trovata& r = w.righe[n];
  const int64_t prima_di_ora = r.prima;
  std::vector<numero_riga> aggiunte;
  for (numero_riga y : poi) {
    if (std::find(r.dopo.begin(), r.dopo.end(), y) == r.dopo.end()) aggiunte.push_back(y);
  }
  precede_tutti(w, n, aggiunte);
  r.prima = prima;
  std::vector<numero_riga> nuovo;
  if (--o.prove >= 0 && ordina(w, nuovo) && costo(w, nuovo) < o.costo) {
    r.prima = prima_di_ora;
    segna_posature(w, r, -1);
    r.prima = prima;
    segna_posature(w, r);
    o.sequenza = std::move(nuovo);
    o.costo = costo(w, o.sequenza);
    return esito_prova::meglio;
  }
  r.prima = prima_di_ora;
  for (numero_riga y : aggiunte) non_precede(w, n, y);
  return o.prove < 0 ? esito_prova::basta : esito_prova::peggio;
}

// Row n started earlier, a cell at a time (a count at a time with markers)
// as far as 40 cells back, while only rows of kind 3 keep the cells between.
esito_prova anticipa_sotto_genere_vicina(lettura_montagne& w, numero_riga n, ordine_trovato& o) {
  const int64_t piu_indietro = 40;
  const riga_trovata& r = w.righe[n];
  const int64_t da = r.prima;
  const int64_t passo = r.marcatori ? passo_marcatori : 1;
  for (int64_t prima = da - passo; prima >= da - piu_indietro; prima -= passo) {
    if (!coperte(w, prima, da - 1)) break;
    const std::vector<numero_riga> poi = proprietarie(w, prima, da - 1, n);
    if (!tutte_di_genere_vicina(w, poi) || !puo_precedere(w, n, poi)) break;
    if (r.marcatori && !conteggio_pulito(w, prima, r.ultima)) continue;
    const esito_prova e = prova_inizio(w, n, prima, poi, o);
    if (e != esito_prova::peggio) return e;
  }
  return esito_prova::peggio;
}

}  // namespace

bool ordina(const lettura_montagne& w, std::vector<numero_riga>& ordine) {
  std::vector<int32_t> entranti(w.righe.size(), 0);
  size_t vive = 0;
  for (const riga_trovata& r : w.righe) {
    if (r.tolta) continue;
    ++vive;
    for (numero_riga y : r.dopo) entranti[y] += 1;
  }
  using voce = std::pair<int64_t, numero_riga>;
  std::priority_queue<voce, std::vector<voce>, std::greater<voce>> pronte;
  for (numero_riga x = 0; x < w.righe.size(); ++x) {
    if (!w.righe[x].tolta && entranti[x] == 0) pronte.push({w.righe[x].prima, x});
  }
  while (!pronte.empty()) {
    const numero_riga x = pronte.top().second;
    pronte.pop();
    ordine.push_back(x);
    for (numero_riga y : w.righe[x].dopo) {
      if (--entranti[y] == 0) pronte.push({w.righe[y].prima, y});
    }
  }
  return ordine.size() == vive;
}

void meno_righe_vuote(lettura_montagne& w) {
  ordine_trovato o;
  if (!ordina(w, o.sequenza)) return;
  o.costo = costo(w, o.sequenza);
  o.prove = std::clamp<int64_t>(200000 / static_cast<int64_t>(w.righe.size() + 1), 8, 256);
  std::vector<bool> provata(w.righe.size(), false);
  for (size_t k = 1; k < o.sequenza.size(); ++k) {
    const numero_riga n = o.sequenza[k];
    const riga_trovata& r = w.righe[n];
    if (provata[n] || r.ruolo != ruolo_riga::tratto || !chiede_riga_vuota(r, w.righe[o.sequenza[k - 1]])) continue;
    provata[n] = true;
    const esito_prova e = anticipa_sotto_genere_vicina(w, n, o);
    if (e == esito_prova::basta) return;
    if (e == esito_prova::meglio) k = 0;  // from the start of the new order
  }
}
