// The mountain reading's workspace and the queries and edits its passes share.
#include "decompile/montagne_lavoro.h"

#include <algorithm>

#include "line/montagne.h"

// Each cell is classed as track, marker or object. Then each maximal run of one kind becomes a
// stretch and a row that owns its cells. Kinds 0,5,5,7 give a stretch of kind 5 over cells 1 to 2
// and one of kind 7 over cell 3. Kind-0 cells keep no owner.
lettura_montagne leggi_celle(const std::vector<cella_percorso>& celle) {
  lettura_montagne w;
  // With no cells this is -1, so `esiste` rejects every cell.
  w.ultima_cella = static_cast<int64_t>(celle.size()) - 1;
  w.celle.resize(celle.size());
  for (size_t i = 0; i < celle.size(); ++i) {
    const uint8_t tipo = celle[i].tipo;
    w.celle[i].vista = tipo == tipo_cella::libera     ? vista_cella::binario
                       : tipo == tipo_cella::marcatore_montagna ? vista_cella::marcatore
                                                           : vista_cella::oggetto;
  }
  for (size_t i = 0; i < celle.size();) {
    const uint8_t genere = celle[i].montagna;
    size_t j = i;
    while (j + 1 < celle.size() && celle[j + 1].montagna == genere) ++j;
    if (genere != 0) {
      riga_trovata r;
      r.prima = static_cast<int64_t>(i);
      r.ultima = static_cast<int64_t>(j);
      r.genere = genere;
      const numero_riga n = aggiungi_riga(w, r);
      w.tratti.push_back({r.prima, r.ultima, genere, n});
      for (size_t c = i; c <= j; ++c) w.celle[c].proprietaria = n;
    }
    i = j + 1;
  }
  return w;
}

int64_t prima_nel_conteggio(int64_t prima, int64_t limite) {
  // Steps `prima` back by whole marker steps, using ceiling division. With a step of 4, `prima` 10
  // and `limite` 3, it goes back two steps to 2.
  return prima - passo_marcatori * ((prima - limite + passo_marcatori - 1) / passo_marcatori);
}

bool marca_qualcosa(const lettura_montagne& w, int64_t prima, int64_t ultima) {
  for (int64_t c = primo_marcatore(prima); c <= ultima; c += passo_marcatori) {
    if (esiste(w, c) && cella(w, c).vista == vista_cella::marcatore) return true;
  }
  return false;
}

// Cells before 0 and past the last cell are skipped. A single object is not enough.
bool sotto_oggetti(const lettura_montagne& w, int64_t prima, int64_t ultima) {
  int64_t oggetti = 0;
  for (int64_t c = primo_marcatore(prima); c <= std::min(ultima, w.ultima_cella); c += passo_marcatori) {
    if (c < 0) continue;
    if (cella(w, c).vista != vista_cella::oggetto) return false;
    ++oggetti;
  }
  return oggetti >= 2;
}

std::vector<numero_riga> proprietarie(const lettura_montagne& w, int64_t da, int64_t a, numero_riga esclusa) {
  std::vector<numero_riga> righe;
  for (int64_t c = std::max<int64_t>(da, 0); c <= std::min(a, w.ultima_cella); ++c) {
    const numero_riga x = cella(w, c).proprietaria;
    // Only adjacent repeats are skipped here; the sort and unique below remove repeats that are
    // not adjacent and leave the rows in number order.
    if (x != nessuna_riga && x != esclusa && (righe.empty() || righe.back() != x)) righe.push_back(x);
  }
  std::sort(righe.begin(), righe.end());
  righe.erase(std::unique(righe.begin(), righe.end()), righe.end());
  return righe;
}

numero_riga aggiungi_riga(lettura_montagne& w, riga_trovata r) {
  // A row copied from another row, as `metti_pezzi` does, must not carry over that row's order
  // edges.
  r.dopo.clear();
  r.precedenti.clear();
  w.righe.push_back(std::move(r));
  return w.righe.size() - 1;
}

void segna_posature(lettura_montagne& w, const riga_trovata& r, int32_t quanti) {
  // A row without markers counts nothing. Only marker cells are counted, so objects under the
  // count are never tallied.
  if (!r.marcatori) return;
  for (int64_t c = primo_marcatore(r.prima); c <= r.ultima; c += passo_marcatori) {
    if (esiste(w, c) && cella(w, c).vista == vista_cella::marcatore) cella(w, c).posature += quanti;
  }
}

// Depth-first walk over `dopo`; `vista` stops rows reached by several paths from being walked
// again. It is true when `da` equals `a`.
bool raggiunge(const lettura_montagne& w, numero_riga da, numero_riga a) {
  std::vector<numero_riga> pila{da};
  std::vector<bool> vista(w.righe.size(), false);
  while (!pila.empty()) {
    const numero_riga x = pila.back();
    pila.pop_back();
    if (x == a) return true;
    if (vista[x]) continue;
    vista[x] = true;
    for (numero_riga y : w.righe[x].dopo) pila.push_back(y);
  }
  return false;
}

bool puo_precedere(const lettura_montagne& w, numero_riga x, const std::vector<numero_riga>& poi) {
  for (numero_riga y : poi) {
    // If x is already reachable from y, putting x before y would close a cycle in the order.
    if (y != x && raggiunge(w, y, x)) return false;
  }
  return true;
}

void precede(lettura_montagne& w, numero_riga x, numero_riga y) {
  std::vector<numero_riga>& dopo = w.righe[x].dopo;
  // Self edges and duplicate edges are ignored; `dopo` and `precedenti` are kept as mirrors of
  // each other.
  if (x == y || std::find(dopo.begin(), dopo.end(), y) != dopo.end()) return;
  dopo.push_back(y);
  w.righe[y].precedenti.push_back(x);
}

void non_precede(lettura_montagne& w, numero_riga x, numero_riga y) {
  std::vector<numero_riga>& dopo = w.righe[x].dopo;
  dopo.erase(std::remove(dopo.begin(), dopo.end(), y), dopo.end());
  std::vector<numero_riga>& precedenti = w.righe[y].precedenti;
  precedenti.erase(std::remove(precedenti.begin(), precedenti.end(), x), precedenti.end());
}

void precede_tutti(lettura_montagne& w, numero_riga x, const std::vector<numero_riga>& poi) {
  for (numero_riga y : poi) precede(w, x, y);
}

bool anticipa(lettura_montagne& w, numero_riga n, int64_t prima) {
  // A start is never moved later. Moving it earlier changes no cell owner; it only orders this row
  // before the owners of the cells in between, and on refusal the row is left as it was.
  if (prima >= w.righe[n].prima) return true;
  const std::vector<numero_riga> poi = proprietarie(w, prima, w.righe[n].prima - 1, n);
  if (!puo_precedere(w, n, poi)) return false;
  precede_tutti(w, n, poi);
  w.righe[n].prima = prima;
  return true;
}
