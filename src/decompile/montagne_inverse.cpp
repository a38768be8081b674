// Mountain rows from the cells. A row gives each cell of its stretch its kind
// (a later row's kind overwrites it) and, for a kind written above 10, a
// marker in every fourth cell counted from its first that is still plain
// track; a marker stays when a later row covers the cell, and an object
// replaces it. A row that begins within 150 m of the end of the row read just
// before it is given kind 3.
//
// The reading: each stretch of one kind is a row, and two stretches of one
// kind with a few stretches between them one row under those. A marker that
// its stretch's own count does not lay was laid by a row that a later row
// covered in part: a row is lengthened to the right over the stretches after
// it, or started earlier (in its count) under the stretches before it, and
// the rows it lies under follow it. A stretch whose markers keep no one count
// is cut where its count changes, or gets a row of its own kind over it for
// each chain of markers of one count. Only a marker where no stretch of a
// kind stands gets a row of its own, of kind 3 and covered by the rows after
// it (with kind 0 laid again where it stood). An empty row goes before any
// row that the 150 m rule would otherwise turn into kind 3. The rows are then
// run through the compiler's own procedure: when they do not give back the
// cells, each marker gets a row of its own instead.
#include "decompile/montagne_inverse.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <string>

#include "line/linea.h"

namespace {

// What a cell shows: plain track, which must not receive a marker; a marker,
// which some row must lay; an object, under which a marker may or may not lie.
enum class classe : uint8_t { binario, marcatore, oggetto };

enum class ruolo : uint8_t { tratto, nascosta, zero };

// One row being built, in cells: it counts from cell `a` and writes cells `a`
// to `b` (those of them that exist).
struct riga_m {
  int64_t a = 0;
  int64_t b = 0;
  int32_t genere = 0;  // the kind its cells receive, 0 to 255
  bool marcatori = false;
  ruolo r = ruolo::tratto;
  bool tolta = false;  // taken into the row of the same kind before it, or given up
};

struct tratto_m {
  int64_t s, e;
  int32_t genere;
};

struct lavoro {
  int64_t P = 0;
  std::vector<classe> cl;
  std::vector<int32_t> proprietario;  // the row whose kind the cell keeps; -1 for kind 0
  std::vector<tratto_m> tratti;
  std::vector<int32_t> riga_del_tratto;
  std::vector<riga_m> righe;
  std::vector<std::vector<int32_t>> dopo;   // row i is written before every row of dopo[i]
  std::vector<std::vector<int32_t>> prima;  // and after every row of prima[i]
  std::vector<int32_t> spiegato;           // for each marker cell, how many rows lay it
};

int64_t mod4(int64_t x) { return ((x % 4) + 4) % 4; }

bool esiste(const lavoro& w, int64_t c) { return c >= 0 && c <= w.P; }

// Whether cell c is one of those a row counting from `a` marks.
bool in_fase(int64_t a, int64_t c) { return c >= a + 3 && mod4(c - a - 3) == 0; }

// No plain-track cell among those a row from `a` to `b` would mark.
bool fase_pulita(const lavoro& w, int64_t a, int64_t b) {
  for (int64_t c = a + 3; c <= b; c += 4) {
    if (esiste(w, c) && w.cl[static_cast<size_t>(c)] == classe::binario) return false;
  }
  return true;
}

// Every existing cell from `da` to `a` keeps the kind of some row.
bool coperte(const lavoro& w, int64_t da, int64_t a) {
  for (int64_t c = std::max<int64_t>(da, 0); c <= std::min(a, w.P); ++c) {
    if (w.proprietario[static_cast<size_t>(c)] < 0) return false;
  }
  return true;
}

std::vector<int32_t> proprietari(const lavoro& w, int64_t da, int64_t a, int32_t escluso) {
  std::vector<int32_t> p;
  for (int64_t c = std::max<int64_t>(da, 0); c <= std::min(a, w.P); ++c) {
    const int32_t x = w.proprietario[static_cast<size_t>(c)];
    if (x >= 0 && x != escluso && (p.empty() || p.back() != x)) p.push_back(x);
  }
  std::sort(p.begin(), p.end());
  p.erase(std::unique(p.begin(), p.end()), p.end());
  return p;
}

bool raggiunge(const lavoro& w, int32_t da, int32_t a) {
  std::vector<int32_t> pila{da};
  std::vector<bool> visto(w.righe.size(), false);
  while (!pila.empty()) {
    const int32_t x = pila.back();
    pila.pop_back();
    if (x == a) return true;
    if (visto[static_cast<size_t>(x)]) continue;
    visto[static_cast<size_t>(x)] = true;
    for (int32_t y : w.dopo[static_cast<size_t>(x)]) pila.push_back(y);
  }
  return false;
}

// Whether row x may be written before every row of `poi`.
bool puo_precedere(const lavoro& w, int32_t x, const std::vector<int32_t>& poi) {
  for (int32_t y : poi) {
    if (y != x && raggiunge(w, y, x)) return false;
  }
  return true;
}

void precede(lavoro& w, int32_t x, int32_t y) {
  std::vector<int32_t>& d = w.dopo[static_cast<size_t>(x)];
  if (x == y || std::find(d.begin(), d.end(), y) != d.end()) return;
  d.push_back(y);
  w.prima[static_cast<size_t>(y)].push_back(x);
}

void non_precede(lavoro& w, int32_t x, int32_t y) {
  std::vector<int32_t>& d = w.dopo[static_cast<size_t>(x)];
  d.erase(std::remove(d.begin(), d.end(), y), d.end());
  std::vector<int32_t>& p = w.prima[static_cast<size_t>(y)];
  p.erase(std::remove(p.begin(), p.end(), x), p.end());
}

void precede_tutti(lavoro& w, int32_t x, const std::vector<int32_t>& poi) {
  for (int32_t y : poi) precede(w, x, y);
}

int32_t aggiungi_riga(lavoro& w, const riga_m& r) {
  w.righe.push_back(r);
  w.dopo.emplace_back();
  w.prima.emplace_back();
  return static_cast<int32_t>(w.righe.size() - 1);
}

// Counts the markers a row lays (`quanti` 1) or no longer lays (-1).
void segna_spiegati(lavoro& w, const riga_m& r, int32_t quanti = 1) {
  if (!r.marcatori) return;
  for (int64_t c = r.a + 3; c <= r.b; c += 4) {
    if (esiste(w, c) && w.cl[static_cast<size_t>(c)] == classe::marcatore) w.spiegato[static_cast<size_t>(c)] += quanti;
  }
}

// Whether a row from `a` to `b` would mark a marker cell.
bool marca_qualcosa(const lavoro& w, int64_t a, int64_t b) {
  for (int64_t c = a + 3; c <= b; c += 4) {
    if (esiste(w, c) && w.cl[static_cast<size_t>(c)] == classe::marcatore) return true;
  }
  return false;
}

// Whether every cell a row from `a` to `b` would mark holds an object, and
// there are two of them at least.
bool sotto_oggetti(const lavoro& w, int64_t a, int64_t b) {
  int64_t oggetti = 0;
  for (int64_t c = a + 3; c <= std::min(b, w.P); c += 4) {
    if (c < 0) continue;
    if (w.cl[static_cast<size_t>(c)] != classe::oggetto) return false;
    ++oggetti;
  }
  return oggetti >= 2;
}

lavoro prepara(const std::vector<cella_percorso>& celle) {
  lavoro w;
  w.P = static_cast<int64_t>(celle.size()) - 1;
  w.cl.resize(celle.size());
  w.proprietario.assign(celle.size(), -1);
  w.spiegato.assign(celle.size(), 0);
  for (size_t i = 0; i < celle.size(); ++i) {
    const uint8_t t = celle[i].tipo;
    w.cl[i] = t == 0 ? classe::binario : t == 11 ? classe::marcatore : classe::oggetto;
  }
  for (int64_t i = 0; i <= w.P;) {
    const uint8_t k = celle[static_cast<size_t>(i)].montagna;
    int64_t j = i;
    while (j + 1 <= w.P && celle[static_cast<size_t>(j + 1)].montagna == k) ++j;
    if (k != 0) {
      riga_m r;
      r.a = i;
      r.b = j;
      r.genere = k;
      const int32_t n = aggiungi_riga(w, r);
      w.tratti.push_back({i, j, k});
      w.riga_del_tratto.push_back(n);
      for (int64_t c = i; c <= j; ++c) w.proprietario[static_cast<size_t>(c)] = n;
    }
    i = j + 1;
  }
  return w;
}

// Starts row n at cell `a`, before its stretch: the rows whose kinds the
// cells in between keep are written after it.
bool anticipa(lavoro& w, int32_t n, int64_t a) {
  riga_m& r = w.righe[static_cast<size_t>(n)];
  if (a >= r.a) return true;
  const std::vector<int32_t> poi = proprietari(w, a, r.a - 1, n);
  if (!puo_precedere(w, n, poi)) return false;
  precede_tutti(w, n, poi);
  r.a = a;
  return true;
}

// A row may start at most at cell P - 2 (the position check wants 100 m of
// cells after it): a stretch in the last two cells is started there, under
// the stretch before, which follows it.
void inizi_in_fondo(lavoro& w) {
  for (size_t t = 0; t < w.tratti.size(); ++t) {
    const int32_t n = w.riga_del_tratto[t];
    if (w.righe[static_cast<size_t>(n)].a > w.P - 2) anticipa(w, n, w.P - 2);
  }
}

// A row that starts in the run-out past the line's end, over a stretch that
// reaches back before the end without a gap, is started before the end (in
// the same count, under the stretches before it, which follow it): the row
// that laid it must have started there.
void inizi_prima_della_fine(lavoro& w, int64_t ultimo_inizio_linea) {
  if (ultimo_inizio_linea < 0) return;
  for (size_t n = 0; n < w.righe.size(); ++n) {
    riga_m& r = w.righe[n];
    if (r.tolta || r.r != ruolo::tratto || r.a <= ultimo_inizio_linea || r.a > w.P) continue;
    int64_t primo_coperto = r.a;
    while (primo_coperto - 1 >= 0 && w.proprietario[static_cast<size_t>(primo_coperto - 1)] >= 0) --primo_coperto;
    if (primo_coperto > ultimo_inizio_linea) continue;
    const int64_t a = r.a - 4 * ((r.a - ultimo_inizio_linea + 3) / 4);
    if (a < primo_coperto || (r.marcatori && !fase_pulita(w, a, r.b))) continue;
    if (r.marcatori) segna_spiegati(w, r, -1);
    anticipa(w, static_cast<int32_t>(n), a);
    segna_spiegati(w, r);
  }
}

std::vector<int32_t> precedenti(const lavoro& w, int32_t n) { return w.prima[static_cast<size_t>(n)]; }

// Two stretches of one kind with at most three touching stretches between
// them: one row, under the stretches between, which follow it. Its count must
// keep the markers the second stretch's own row would lay.
void unisci(lavoro& w) {
  for (size_t i = 0; i < w.tratti.size(); ++i) {
    const int32_t n1 = w.riga_del_tratto[i];
    if (w.righe[static_cast<size_t>(n1)].tolta) continue;
    size_t ultimo = i;
    for (bool unito = true; unito;) {
      unito = false;
      for (size_t j = ultimo + 1; j < w.tratti.size() && j <= ultimo + 4; ++j) {
        if (w.tratti[j - 1].e + 1 != w.tratti[j].s) break;
        if (j == ultimo + 1) continue;
        riga_m& r1 = w.righe[static_cast<size_t>(n1)];
        const tratto_m& t2 = w.tratti[j];
        if (t2.genere != r1.genere) continue;
        const int32_t n2 = w.riga_del_tratto[j];
        const riga_m& r2 = w.righe[static_cast<size_t>(n2)];
        if (r2.tolta || r2.a != t2.s || r2.b != t2.e || !w.dopo[static_cast<size_t>(n2)].empty()) break;
        const bool propri = marca_qualcosa(w, t2.s, t2.e);
        if (propri && mod4(t2.s - r1.a) != 0) break;
        const int64_t fine = std::max(r1.b, t2.e);
        const bool serve = r1.genere > 10 || r1.marcatori || propri || marca_qualcosa(w, r1.a, fine);
        if (serve && !fase_pulita(w, r1.a, fine)) break;
        const std::vector<int32_t> in_mezzo = proprietari(w, w.tratti[ultimo].e + 1, t2.s - 1, n1);
        const std::vector<int32_t> prima_di_2 = precedenti(w, n2);
        if (!puo_precedere(w, n1, in_mezzo)) break;
        bool ciclo = false;
        for (int32_t x : prima_di_2) ciclo = ciclo || raggiunge(w, n1, x);
        if (ciclo) break;
        segna_spiegati(w, r1, -1);
        r1.b = fine;
        r1.marcatori = serve;
        precede_tutti(w, n1, in_mezzo);
        for (int32_t x : prima_di_2) {
          non_precede(w, x, n2);
          precede(w, x, n1);
        }
        w.righe[static_cast<size_t>(n2)].tolta = true;
        for (int64_t c = t2.s; c <= t2.e; ++c) w.proprietario[static_cast<size_t>(c)] = n1;
        segna_spiegati(w, r1);
        ultimo = j;
        unito = true;
        break;
      }
    }
  }
}

// The marker of cell m laid by the row of its own stretch.
bool dal_proprio(lavoro& w, int64_t m) {
  const int32_t n = w.proprietario[static_cast<size_t>(m)];
  if (n < 0) return false;
  riga_m& r = w.righe[static_cast<size_t>(n)];
  if (!in_fase(r.a, m) || m > r.b) return false;
  if (r.marcatori) {
    w.spiegato[static_cast<size_t>(m)] = std::max(w.spiegato[static_cast<size_t>(m)], 1);
    return true;
  }
  if (!fase_pulita(w, r.a, r.b)) return false;
  r.marcatori = true;
  segna_spiegati(w, r);
  return true;
}

// A row that would lay the marker of cell m: row n from cell `a` to `b`, with
// the rows of `poi` written after it.
struct proposta {
  int32_t n = -1;
  int64_t a = 0, b = 0;
  std::vector<int32_t> poi;
};

// The rows whose kinds the cells from m on keep, walking by `passo` (-1 to
// the left, 1 to the right), the nearest first: at most four, none past a
// cell of kind 0.
std::vector<int32_t> righe_vicine(const lavoro& w, int64_t m, int64_t passo, int32_t escluso) {
  std::vector<int32_t> righe;
  for (int64_t c = m; esiste(w, c) && righe.size() < 4; c += passo) {
    const int32_t x = w.proprietario[static_cast<size_t>(c)];
    if (x < 0) break;
    if (x != escluso && std::find(righe.begin(), righe.end(), x) == righe.end()) righe.push_back(x);
  }
  return righe;
}

// The row of a stretch before m, lengthened to m under the stretches between.
proposta da_sinistra(const lavoro& w, int64_t m) {
  const int32_t proprio = esiste(w, m) ? w.proprietario[static_cast<size_t>(m)] : -1;
  for (int32_t n : righe_vicine(w, m - 1, -1, proprio)) {
    const riga_m& l = w.righe[static_cast<size_t>(n)];
    if (l.r != ruolo::tratto || !in_fase(l.a, m)) continue;
    const int64_t fine = std::max(l.b, m);
    if (!coperte(w, l.b + 1, fine) || !fase_pulita(w, l.a, fine)) continue;
    std::vector<int32_t> poi = proprietari(w, l.b + 1, fine, n);
    if (!puo_precedere(w, n, poi)) continue;
    return {n, l.a, fine, std::move(poi)};
  }
  return {};
}

// The row of m's own stretch or of one after it, started earlier (in the
// same count) under the stretches before it.
proposta da_destra(const lavoro& w, int64_t m) {
  for (int32_t n : righe_vicine(w, m, 1, -1)) {
    const riga_m& r = w.righe[static_cast<size_t>(n)];
    if (r.r != ruolo::tratto || r.b < m) continue;
    if (r.marcatori && mod4(m - r.a - 3) != 0) continue;
    const int64_t limite = std::min(r.a, m - 3);
    const int64_t a = m - 3 - 4 * ((m - 3 - limite + 3) / 4);
    if (!coperte(w, a, r.a - 1) || !fase_pulita(w, a, r.b)) continue;
    std::vector<int32_t> poi = proprietari(w, a, r.a - 1, n);
    if (!puo_precedere(w, n, poi)) continue;
    return {n, a, r.b, std::move(poi)};
  }
  return {};
}

// How many of the rows a proposal puts after its row are not of kind 3: each
// of them, written over another row, needs an empty row before it.
int64_t vuote_richieste(const lavoro& w, const proposta& p) {
  int64_t v = 0;
  for (int32_t x : p.poi) v += w.righe[static_cast<size_t>(x)].genere != 3 ? 1 : 0;
  return v;
}

void applica(lavoro& w, const proposta& p) {
  riga_m& r = w.righe[static_cast<size_t>(p.n)];
  segna_spiegati(w, r, -1);
  precede_tutti(w, p.n, p.poi);
  r.a = p.a;
  r.b = p.b;
  r.marcatori = true;
  segna_spiegati(w, r);
}

// The marker of cell m laid by a row lengthened or started earlier over the
// stretches around it: of the two, the one whose rows written over it are of
// kind 3 (the kind the 150 m rule gives a row written over another), the
// lengthened one on a tie. With `solo_di_genere_3` only such a one.
bool da_vicini(lavoro& w, int64_t m, bool solo_di_genere_3) {
  proposta sinistra = da_sinistra(w, m);
  proposta destra = da_destra(w, m);
  const int64_t vs = sinistra.n >= 0 ? vuote_richieste(w, sinistra) : -1;
  const int64_t vd = destra.n >= 0 ? vuote_richieste(w, destra) : -1;
  if (solo_di_genere_3) {
    if (vs > 0) sinistra.n = -1;
    if (vd > 0) destra.n = -1;
  }
  if (sinistra.n < 0 && destra.n < 0) return false;
  if (sinistra.n >= 0 && (destra.n < 0 || vs <= vd)) {
    applica(w, sinistra);
  } else {
    applica(w, destra);
  }
  return true;
}

// Every marker no row lays yet, offered to its own stretch's row and to its
// neighbours'.
void spiega_marcatori(lavoro& w, bool accurato, bool solo_di_genere_3) {
  for (int64_t m = 0; m <= w.P; ++m) {
    if (w.cl[static_cast<size_t>(m)] != classe::marcatore || w.spiegato[static_cast<size_t>(m)]) continue;
    if (dal_proprio(w, m)) continue;
    if (accurato) da_vicini(w, m, solo_di_genere_3);
  }
}

struct pezzo_m {
  int64_t a, b;
  int marcatori;  // -1 not known yet, 0 off, 1 on
};

// One stretch cut into rows whose every-fourth counts fit its markers: a
// marker off the count, or in a row whose count fell on plain track, starts a
// row three cells before it; a plain cell where a row with markers counts
// four ends that row (the next starts where its first marker falls fourth).
std::vector<pezzo_m> taglia(const lavoro& w, int64_t s, int64_t e, bool sopra_10) {
  const int iniziale = sopra_10 ? 1 : -1;
  auto da_marcare = [&](int64_t c) {
    return w.cl[static_cast<size_t>(c)] == classe::marcatore && !w.spiegato[static_cast<size_t>(c)];
  };
  std::vector<pezzo_m> pezzi;
  pezzo_m r{s, s, iniziale};
  for (int64_t j = s; j <= e; ++j) {
    const bool piana = w.cl[static_cast<size_t>(j)] == classe::binario;
    const bool quarta = (j - r.a + 1) % 4 == 0;
    int64_t nuovo = -1;
    if (da_marcare(j) && (!quarta || r.marcatori == 0) && j - 3 > r.a) {
      nuovo = j - 3;
    } else if (quarta && piana && r.marcatori == 1) {
      int64_t q = j + 1;
      while (q <= e && q <= j + 3 && !da_marcare(q)) ++q;
      nuovo = q <= e && q <= j + 3 ? q - 3 : j;
    }
    if (nuovo >= 0 && nuovo <= w.P - 2) {
      r.b = nuovo - 1;
      pezzi.push_back(r);
      r = pezzo_m{nuovo, nuovo, iniziale};
      j = nuovo - 1;
      continue;
    }
    if (quarta && da_marcare(j)) r.marcatori = 1;
    if (quarta && piana) r.marcatori = 0;
  }
  r.b = e;
  pezzi.push_back(r);
  return pezzi;
}

// The markers of one stretch that no row lays yet, as chains of one count:
// the first and last marker of each run of every-fourth cells with no plain
// track among them.
std::vector<std::pair<int64_t, int64_t>> catene(const lavoro& w, int64_t s, int64_t e) {
  std::vector<std::pair<int64_t, int64_t>> c;
  for (int64_t resto = 0; resto < 4; ++resto) {
    int64_t f = -1, l = -1;
    for (int64_t x = s + mod4(resto - s); x <= e; x += 4) {
      const classe k = w.cl[static_cast<size_t>(x)];
      if (k == classe::binario) {
        if (f >= 0) c.push_back({f, l});
        f = -1;
      } else if (k == classe::marcatore && !w.spiegato[static_cast<size_t>(x)]) {
        if (f < 0) f = x;
        l = x;
      }
    }
    if (f >= 0) c.push_back({f, l});
  }
  return c;
}

bool da_spiegare(const lavoro& w, int64_t s, int64_t e) {
  for (int64_t c = s; c <= e; ++c) {
    if (w.cl[static_cast<size_t>(c)] == classe::marcatore && !w.spiegato[static_cast<size_t>(c)]) return true;
  }
  return false;
}

// Whether the pieces lay every marker of the stretch no row lays yet.
bool pezzi_bastano(const lavoro& w, const tratto_m& tr, const std::vector<pezzo_m>& pezzi) {
  for (int64_t c = tr.s; c <= tr.e; ++c) {
    if (w.cl[static_cast<size_t>(c)] != classe::marcatore || w.spiegato[static_cast<size_t>(c)]) continue;
    bool posata = false;
    for (const pezzo_m& p : pezzi) posata = posata || (p.marcatori == 1 && c >= p.a && c <= p.b && in_fase(p.a, c));
    if (!posata) return false;
  }
  return true;
}

void metti_pezzi(lavoro& w, int32_t n, const std::vector<pezzo_m>& pezzi) {
  const std::vector<int32_t> prima = precedenti(w, n);
  for (size_t k = 0; k < pezzi.size(); ++k) {
    riga_m nuova = w.righe[static_cast<size_t>(n)];
    nuova.a = pezzi[k].a;
    nuova.b = pezzi[k].b;
    nuova.marcatori = pezzi[k].marcatori == 1;
    int32_t m = n;
    if (k == 0) {
      w.righe[static_cast<size_t>(n)] = nuova;
    } else {
      m = aggiungi_riga(w, nuova);
      for (int32_t x : prima) precede(w, x, m);
    }
    for (int64_t c = nuova.a; c <= nuova.b; ++c) w.proprietario[static_cast<size_t>(c)] = m;
    segna_spiegati(w, w.righe[static_cast<size_t>(m)]);
  }
}

// A row of the stretch's own kind for each chain of markers left, over the
// stretch's row (the same kind, so in either order); it follows the rows the
// stretch's row follows, and comes before those of the cells before the
// stretch that its count starts in.
void metti_catene(lavoro& w, int32_t n, const tratto_m& tr) {
  for (const auto& [f, l] : catene(w, tr.s, tr.e)) {
    riga_m c;
    c.a = f - 3;
    c.b = l;
    c.genere = tr.genere;
    c.marcatori = true;
    const int32_t m = aggiungi_riga(w, c);
    const std::vector<int32_t> poi = proprietari(w, c.a, tr.s - 1, m);
    const std::vector<int32_t> prima = precedenti(w, n);
    bool ciclo = !puo_precedere(w, m, poi);
    for (int32_t x : prima) ciclo = ciclo || std::find(poi.begin(), poi.end(), x) != poi.end();
    if (ciclo) {
      w.righe[static_cast<size_t>(m)].tolta = true;
      continue;
    }
    precede_tutti(w, m, poi);
    for (int32_t x : prima) precede(w, x, m);
    segna_spiegati(w, c);
  }
}

// The markers of a stretch that its row and its neighbours' do not lay: the
// stretch cut into rows where its count changes, when that lays them all with
// no more rows than chains over it would (else chains follow). A kind above
// 10 whose row would mark plain track is always cut.
void righe_dei_tratti(lavoro& w) {
  for (size_t t = 0; t < w.tratti.size(); ++t) {
    const tratto_m tr = w.tratti[t];
    const int32_t n = w.riga_del_tratto[t];
    if (w.righe[static_cast<size_t>(n)].tolta) continue;
    riga_m& r = w.righe[static_cast<size_t>(n)];
    if (r.genere > 10 && !r.marcatori && fase_pulita(w, r.a, r.b)) {
      r.marcatori = true;
      segna_spiegati(w, r);
    }
    // A count that falls only on objects (two of them at least) was most
    // likely an author's markers, with objects put on them.
    if (!r.marcatori && sotto_oggetti(w, r.a, r.b)) {
      r.marcatori = true;
      segna_spiegati(w, r);
    }
    // A kind above 10 has its markers on: a count that falls on plain track
    // is started up to three cells earlier, under the stretch before.
    for (int64_t prima = 1; prima <= 3 && r.genere > 10 && !r.marcatori; ++prima) {
      const int64_t a = r.a - prima;
      if (!coperte(w, a, r.a - 1) || !fase_pulita(w, a, r.b) || !anticipa(w, n, a)) continue;
      r.marcatori = true;
      segna_spiegati(w, r);
    }
    const bool senza_marcatori = r.genere > 10 && !r.marcatori;
    if (!senza_marcatori && !da_spiegare(w, tr.s, tr.e)) continue;
    const bool semplice = r.a == tr.s && r.b == tr.e && w.dopo[static_cast<size_t>(n)].empty();
    if (semplice) {
      // The pieces are laid in place of the stretch's row: its own markers
      // are counted as still to lay.
      const size_t catene_prima = catene(w, tr.s, tr.e).size();
      segna_spiegati(w, w.righe[static_cast<size_t>(n)], -1);
      const std::vector<pezzo_m> pezzi = taglia(w, tr.s, tr.e, tr.genere > 10);
      const bool utili = pezzi.size() > 1 || pezzi.front().marcatori == 1;
      if (utili && (senza_marcatori || (pezzi_bastano(w, tr, pezzi) && pezzi.size() <= 1 + catene_prima))) {
        metti_pezzi(w, n, pezzi);
      } else {
        segna_spiegati(w, w.righe[static_cast<size_t>(n)]);
      }
    }
  }
}

// The markers left in each stretch: a row of its own kind over it for each
// chain of them.
void catene_dei_tratti(lavoro& w) {
  for (size_t t = 0; t < w.tratti.size(); ++t) {
    const int32_t n = w.riga_del_tratto[t];
    if (!w.righe[static_cast<size_t>(n)].tolta) metti_catene(w, n, w.tratti[t]);
  }
}

// A row of its own for each marker left, kind 3 with its count ending on it
// (and on the markers of the same count after it), written before the rows
// that cover it.
void righe_nascoste(lavoro& w, bool allunga) {
  for (int64_t m = 0; m <= w.P; ++m) {
    if (w.cl[static_cast<size_t>(m)] != classe::marcatore || w.spiegato[static_cast<size_t>(m)]) continue;
    riga_m h;
    h.a = m - 3;
    h.b = m;
    h.genere = 3;
    h.marcatori = true;
    h.r = ruolo::nascosta;
    while (allunga && h.b + 4 <= w.P && w.cl[static_cast<size_t>(h.b + 4)] == classe::marcatore &&
           !w.spiegato[static_cast<size_t>(h.b + 4)]) {
      h.b += 4;
    }
    const int32_t n = aggiungi_riga(w, h);
    precede_tutti(w, n, proprietari(w, h.a, h.b, n));
    segna_spiegati(w, h);
  }
}

// Kind 0 again over the cells of kind 0 that a row covers, after every row
// that covers them.
bool righe_zero(lavoro& w) {
  std::vector<int32_t> coperte_da(static_cast<size_t>(w.P + 2), 0);
  const size_t righe = w.righe.size();
  for (size_t n = 0; n < righe; ++n) {
    const riga_m& r = w.righe[n];
    if (r.tolta) continue;
    const int64_t da = std::max<int64_t>(r.a, 0), a = std::min(r.b, w.P);
    if (da > a) continue;
    coperte_da[static_cast<size_t>(da)] += 1;
    coperte_da[static_cast<size_t>(a + 1)] -= 1;
  }
  std::vector<bool> serve(static_cast<size_t>(w.P + 1), false);
  int32_t somma = 0;
  for (int64_t c = 0; c <= w.P; ++c) {
    somma += coperte_da[static_cast<size_t>(c)];
    serve[static_cast<size_t>(c)] = somma > 0 && w.proprietario[static_cast<size_t>(c)] < 0;
  }
  for (int64_t x = 0; x <= w.P; ++x) {
    if (!serve[static_cast<size_t>(x)]) continue;
    int64_t y = x;
    while (y + 1 <= w.P && serve[static_cast<size_t>(y + 1)]) ++y;
    riga_m z;
    z.a = x;
    z.b = y;
    z.r = ruolo::zero;
    const int32_t n = aggiungi_riga(w, z);
    for (size_t k = 0; k < righe; ++k) {
      const riga_m& r = w.righe[k];
      if (!r.tolta && r.a <= y && r.b >= x) precede(w, static_cast<int32_t>(k), n);
    }
    if (x > w.P - 2 && !anticipa(w, n, w.P - 2)) return false;
    for (int64_t c = x; c <= y; ++c) w.proprietario[static_cast<size_t>(c)] = n;
    x = y;
  }
  return true;
}

// The rows in an order that keeps every row before the rows written over it,
// otherwise along the line.
bool ordina(const lavoro& w, std::vector<int32_t>& ordine) {
  std::vector<int32_t> entranti(w.righe.size(), 0);
  size_t vive = 0;
  for (size_t x = 0; x < w.righe.size(); ++x) {
    if (w.righe[x].tolta) continue;
    ++vive;
    for (int32_t y : w.dopo[x]) entranti[static_cast<size_t>(y)] += 1;
  }
  using voce = std::pair<int64_t, int32_t>;
  std::priority_queue<voce, std::vector<voce>, std::greater<voce>> pronte;
  for (size_t x = 0; x < w.righe.size(); ++x) {
    if (!w.righe[x].tolta && entranti[x] == 0) pronte.push({w.righe[x].a, static_cast<int32_t>(x)});
  }
  while (!pronte.empty()) {
    const int32_t x = pronte.top().second;
    pronte.pop();
    ordine.push_back(x);
    for (int32_t y : w.dopo[static_cast<size_t>(x)]) {
      if (--entranti[static_cast<size_t>(y)] == 0) pronte.push({w.righe[static_cast<size_t>(y)].a, y});
    }
  }
  return ordine.size() == vive;
}

// What an order costs a reader: two lines for each empty row it needs (a row
// not of kind 3 within 150 m of the end of the row before it), one for each
// row it puts out of line order.
int64_t costo(const lavoro& w, const std::vector<int32_t>& ordine) {
  int64_t c = 0;
  int64_t inizio_massimo = std::numeric_limits<int64_t>::min();
  for (size_t k = 0; k < ordine.size(); ++k) {
    const riga_m& r = w.righe[static_cast<size_t>(ordine[k])];
    if (k > 0 && r.genere != 3 && r.a - (w.righe[static_cast<size_t>(ordine[k - 1])].b + 1) <= 3) c += 2;
    if (r.r != ruolo::tratto) continue;
    if (r.a < inizio_massimo) c += 1;
    inizio_massimo = std::max(inizio_massimo, r.a);
  }
  return c;
}

bool tutte_di_genere_3(const lavoro& w, const std::vector<int32_t>& righe) {
  for (int32_t x : righe) {
    if (w.righe[static_cast<size_t>(x)].genere != 3) return false;
  }
  return true;
}

// A row that needs an empty row before it is started earlier under the rows
// of kind 3 before it, which then follow it (the 150 m rule gave them kind 3
// for that), wherever the order that follows reads more plainly.
void meno_righe_vuote(lavoro& w) {
  std::vector<int32_t> ordine;
  if (!ordina(w, ordine)) return;
  int64_t attuale = costo(w, ordine);
  std::vector<bool> provata(w.righe.size(), false);
  // Each try orders all the rows again: fewer tries for more rows keep a
  // line of thousands of rows quick.
  int64_t prove = std::clamp<int64_t>(200000 / static_cast<int64_t>(w.righe.size() + 1), 8, 256);
  for (size_t k = 1; k < ordine.size(); ++k) {
    const int32_t n = ordine[k];
    riga_m& r = w.righe[static_cast<size_t>(n)];
    const riga_m& prima = w.righe[static_cast<size_t>(ordine[k - 1])];
    if (provata[static_cast<size_t>(n)] || r.r != ruolo::tratto || r.genere == 3 || r.a - (prima.b + 1) > 3) continue;
    provata[static_cast<size_t>(n)] = true;
    const int64_t passo = r.marcatori ? 4 : 1;
    for (int64_t a = r.a - passo; a >= r.a - 40; a -= passo) {
      if (!coperte(w, a, r.a - 1)) break;
      const std::vector<int32_t> poi = proprietari(w, a, r.a - 1, n);
      if (!tutte_di_genere_3(w, poi) || !puo_precedere(w, n, poi)) break;
      if (r.marcatori && !fase_pulita(w, a, r.b)) continue;
      const int64_t a_prima = r.a;
      std::vector<int32_t> aggiunti;
      for (int32_t y : poi) {
        const std::vector<int32_t>& d = w.dopo[static_cast<size_t>(n)];
        if (std::find(d.begin(), d.end(), y) == d.end()) aggiunti.push_back(y);
      }
      precede_tutti(w, n, aggiunti);
      r.a = a;
      auto torna = [&] {
        r.a = a_prima;
        for (int32_t y : aggiunti) non_precede(w, n, y);
      };
      std::vector<int32_t> nuovo;
      if (--prove < 0) {
        torna();
        return;
      }
      if (ordina(w, nuovo) && costo(w, nuovo) < attuale) {
        r.a = a_prima;
        segna_spiegati(w, r, -1);
        r.a = a;
        segna_spiegati(w, r);
        ordine = std::move(nuovo);
        attuale = costo(w, ordine);
        k = 0;
        break;
      }
      torna();
    }
  }
}

int64_t giu_a_50(int64_t x) { return x - (((x % 50) + 50) % 50); }

std::string celle_da_a(int64_t x, int64_t y) {
  return x == y ? "cell " + std::to_string(x) : "cells " + std::to_string(x) + " to " + std::to_string(y);
}

std::string perche_di(const lavoro& w, int32_t n, int64_t inizio_massimo, const std::vector<int32_t>& prima) {
  const riga_m& r = w.righe[static_cast<size_t>(n)];
  switch (r.r) {
    case ruolo::nascosta:
      return "lays the scenery markers of " + celle_da_a(r.a + 3, r.b) +
             " (every fourth cell): the rows after it give those cells their own kinds";
    case ruolo::zero:
      return "kind 0 again over " + celle_da_a(r.a, r.b) + (r.a == r.b ? ": a row before it covers it" : ": a row before it covers them");
    case ruolo::tratto:
      break;
  }
  if (r.genere > 10 && !r.marcatori) {
    return "kind " + std::to_string(r.genere) + " without markers: only a kind written as " +
           std::to_string(r.genere - 256) + " keeps them off plain track";
  }
  if (50 * r.a < inizio_massimo) {
    for (int32_t x : prima) {
      const riga_m& p = w.righe[static_cast<size_t>(x)];
      if (p.a > r.a && p.r == ruolo::tratto) {
        return "out of line order: it lies over part of the mountain at " + std::to_string(50 * p.a) +
               " m written before it";
      }
    }
    return "out of line order: the rows before it lie under its cells";
  }
  return "";
}

sezione_descrizione scrivi(const lavoro& w, const std::vector<int32_t>& ordine) {
  sezione_descrizione sez{"[montagne]", {}};
  bool prima_riga = true;
  int64_t fine_prima = 0;
  int64_t inizio_massimo = std::numeric_limits<int64_t>::min();
  for (int32_t n : ordine) {
    const riga_m& r = w.righe[static_cast<size_t>(n)];
    const int64_t inizio = 50 * r.a;
    const int64_t fine = 50 * (r.b + 1);
    if (!prima_riga && r.genere != 3 && inizio - fine_prima <= 150) {
      const int64_t vuota = std::min<int64_t>(0, giu_a_50(inizio - 151));
      sez.righe.push_back(riga_con("montagna", {0, vuota, 3},
                                   "an empty row: the mountain after it begins within 150 m of the end of the row "
                                   "before it and keeps its own kind"));
      fine_prima = vuota;
    }
    const int64_t tipo = r.marcatori ? r.genere + 10 : r.genere > 10 ? r.genere - 256 : r.genere;
    sez.righe.push_back(
        riga_con("montagna", {inizio, fine, tipo}, perche_di(w, n, inizio_massimo, w.prima[static_cast<size_t>(n)])));
    if (r.r == ruolo::tratto) inizio_massimo = std::max(inizio_massimo, inizio);
    fine_prima = fine;
    prima_riga = false;
  }
  return sez;
}

// The rows run through the compiler's own procedure on empty cells: every
// cell's kind as stored, a marker on every marker cell and on no plain track.
bool ridanno_le_celle(const std::vector<cella_percorso>& celle, const sezione_descrizione& sez) {
  area_lavoro a;
  a.percorso.assign(celle.size(), cella_percorso{});
  for (const riga_descrizione& r : sez.righe) {
    int32_t inizio = static_cast<int32_t>(r.valori[0]), fine = static_cast<int32_t>(r.valori[1]),
            tipo = static_cast<int32_t>(r.valori[2]);
    if (!posizione_accettata(a, inizio, 100)) return false;
    memo_montagna(a, inizio, fine, tipo);
  }
  for (size_t i = 0; i < celle.size(); ++i) {
    const bool marcata = a.percorso[i].tipo == 11;
    if (a.percorso[i].montagna != celle[i].montagna) return false;
    if ((celle[i].tipo == 11 && !marcata) || (celle[i].tipo == 0 && marcata)) return false;
  }
  return true;
}

// `accurato`: the whole reading; otherwise stretches as they stand and a row
// for each marker their own counts leave, which always gives the cells back.
bool costruisci(const std::vector<cella_percorso>& celle, int32_t lunghezza, bool accurato, sezione_descrizione& sez) {
  lavoro w = prepara(celle);
  inizi_in_fondo(w);
  if (accurato) unisci(w);
  // First the readings that need no empty row, then the stretches cut where
  // their counts change, then any reading, then chains.
  spiega_marcatori(w, accurato, true);
  if (accurato) {
    righe_dei_tratti(w);
    spiega_marcatori(w, accurato, false);
    catene_dei_tratti(w);
  } else {
    for (riga_m& r : w.righe) {
      if (r.genere > 10 && !r.marcatori && fase_pulita(w, r.a, r.b)) r.marcatori = true;
    }
  }
  if (accurato) inizi_prima_della_fine(w, lunghezza >= 0 ? lunghezza / 50 : -1);
  righe_nascoste(w, accurato);
  if (!righe_zero(w)) return false;
  if (accurato) meno_righe_vuote(w);
  std::vector<int32_t> ordine;
  if (!ordina(w, ordine)) return false;
  sez = scrivi(w, ordine);
  return ridanno_le_celle(celle, sez);
}

}  // namespace

montagne_inverse decompila_montagne(const std::vector<cella_percorso>& celle, int32_t lunghezza) {
  montagne_inverse m;
  if (costruisci(celle, lunghezza, true, m.sezione)) return m;
  m.marcatori_uno_a_uno = true;
  m.esatte = costruisci(celle, lunghezza, false, m.sezione);
  return m;
}
