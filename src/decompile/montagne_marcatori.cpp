// Finding a row for every scenery marker: the reading's marker passes.
#include "decompile/montagne_marcatori.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "line/montagne.h"

namespace {

// --- A marker laid by its own stretch's row or a neighbour's ------------------

// The marker of cell m laid by the row of its own stretch.
bool dal_proprio(lettura_montagne& w, int64_t m) {
  const numero_riga n = cella(w, m).proprietaria;
  if (n == nessuna_riga) return false;
  riga_trovata& r = w.righe[n];
  if (!cella_marcata(r.prima, m) || m > r.ultima) return false;
  if (r.marcatori) {
    cella(w, m).posature = std::max(cella(w, m).posature, 1);
    return true;
  }
  if (!conteggio_pulito(w, r.prima, r.ultima)) return false;
  r.marcatori = true;
  segna_posature(w, r);
  return true;
}

// A row that would lay a marker: row n from cell `prima` to `ultima`, with the
// rows of `poi` written after it.
struct proposta {
  numero_riga n;
  int64_t prima, ultima;
  std::vector<numero_riga> poi;
};

// The rows whose kinds the cells from m on keep, walking by `passo` (-1 to
// the left, 1 to the right), the nearest first: at most four, none past a
// cell of kind 0.
std::vector<numero_riga> righe_vicine(const lettura_montagne& w, int64_t m, int64_t passo, numero_riga esclusa) {
  std::vector<numero_riga> righe;
  for (int64_t c = m; esiste(w, c) && righe.size() < 4; c += passo) {
    const numero_riga x = cella(w, c).proprietaria;
    if (x == nessuna_riga) break;
    if (x != esclusa && std::find(righe.begin(), righe.end(), x) == righe.end()) righe.push_back(x);
  }
  return righe;
}

// The row of a stretch before m, lengthened to m under the stretches between.
std::optional<proposta> da_sinistra(const lettura_montagne& w, int64_t m) {
  const numero_riga propria = esiste(w, m) ? cella(w, m).proprietaria : nessuna_riga;
  for (numero_riga n : righe_vicine(w, m - 1, -1, propria)) {
    const riga_trovata& r = w.righe[n];
    if (r.ruolo != ruolo_riga::tratto || !cella_marcata(r.prima, m)) continue;
    const int64_t ultima = std::max(r.ultima, m);
    if (!coperte(w, r.ultima + 1, ultima) || !conteggio_pulito(w, r.prima, ultima)) continue;
    std::vector<numero_riga> poi = proprietarie(w, r.ultima + 1, ultima, n);
    if (!puo_precedere(w, n, poi)) continue;
    return proposta{n, r.prima, ultima, std::move(poi)};
  }
  return std::nullopt;
}

// The row of m's own stretch or of one after it, started earlier (in the
// same count) under the stretches before it.
std::optional<proposta> da_destra(const lettura_montagne& w, int64_t m) {
  for (numero_riga n : righe_vicine(w, m, 1, nessuna_riga)) {
    const riga_trovata& r = w.righe[n];
    if (r.ruolo != ruolo_riga::tratto || r.ultima < m) continue;
    if (r.marcatori && !sul_conteggio(r.prima, m)) continue;
    const int64_t prima = prima_nel_conteggio(prima_per_marcatore(m), std::min(r.prima, prima_per_marcatore(m)));
    if (!coperte(w, prima, r.prima - 1) || !conteggio_pulito(w, prima, r.ultima)) continue;
    std::vector<numero_riga> poi = proprietarie(w, prima, r.prima - 1, n);
    if (!puo_precedere(w, n, poi)) continue;
    return proposta{n, prima, r.ultima, std::move(poi)};
  }
  return std::nullopt;
}

// How many of the rows a proposal puts after its row are not of kind 3: each
// of them, written over another row, needs an empty row before it.
int64_t vuote_richieste(const lettura_montagne& w, const std::optional<proposta>& p) {
  if (!p) return -1;
  int64_t vuote = 0;
  for (numero_riga x : p->poi) vuote += w.righe[x].genere != genere_vicina ? 1 : 0;
  return vuote;
}

void applica(lettura_montagne& w, const proposta& p) {
  riga_trovata& r = w.righe[p.n];
  segna_posature(w, r, -1);
  precede_tutti(w, p.n, p.poi);
  r.prima = p.prima;
  r.ultima = p.ultima;
  r.marcatori = true;
  segna_posature(w, r);
}

// The marker of cell m laid by a row lengthened or started earlier over the
// stretches around it: of the two, the one whose rows written over it are of
// kind 3 (the kind the 150 m rule gives a row written over another), the
// lengthened one on a tie. With `solo_di_genere_vicina` only such a one.
void da_vicini(lettura_montagne& w, int64_t m, bool solo_di_genere_vicina) {
  std::optional<proposta> sinistra = da_sinistra(w, m);
  std::optional<proposta> destra = da_destra(w, m);
  const int64_t vuote_sinistra = vuote_richieste(w, sinistra);
  const int64_t vuote_destra = vuote_richieste(w, destra);
  if (solo_di_genere_vicina) {
    if (vuote_sinistra > 0) sinistra.reset();
    if (vuote_destra > 0) destra.reset();
  }
  if (sinistra && (!destra || vuote_sinistra <= vuote_destra)) {
    applica(w, *sinistra);
  } else if (destra) {
    applica(w, *destra);
  }
}

// --- A stretch cut where its count changes -------------------------------------

// One row a stretch is cut into, and whether it lays markers.
enum class marcatori_pezzo : uint8_t { ignoti, spenti, accesi };
struct pezzo {
  int64_t prima, ultima;
  marcatori_pezzo marcatori;
};

// Where the piece being laid ends at cell j, the next starting at the cell
// returned (-1 when it goes on): a marker off its count, or in a piece whose
// count fell on plain track, starts a piece three cells before it; a plain
// cell where a piece with markers counts four ends that piece (the next
// starts where its first marker falls fourth).
int64_t taglio_a(const lettura_montagne& w, const pezzo& p, int64_t j, int64_t fine_tratto) {
  const bool quarta = cella_marcata(p.prima, j);
  if (da_posare(w, j) && (!quarta || p.marcatori == marcatori_pezzo::spenti) && prima_per_marcatore(j) > p.prima) {
    return prima_per_marcatore(j);
  }
  if (!quarta || cella(w, j).vista != vista_cella::binario || p.marcatori != marcatori_pezzo::accesi) return -1;
  for (int64_t q = j + 1; q <= fine_tratto && q < j + passo_marcatori; ++q) {
    if (da_posare(w, q)) return prima_per_marcatore(q);
  }
  return j;
}

// One stretch cut into pieces whose every-fourth counts fit its markers.
std::vector<pezzo> taglia(const lettura_montagne& w, const tratto_letto& t) {
  const marcatori_pezzo iniziali = t.genere > soglia_marcatori ? marcatori_pezzo::accesi : marcatori_pezzo::ignoti;
  std::vector<pezzo> pezzi;
  pezzo p{t.prima, t.prima, iniziali};
  for (int64_t j = t.prima; j <= t.ultima; ++j) {
    const int64_t nuovo = taglio_a(w, p, j, t.ultima);
    if (nuovo >= 0 && nuovo <= ultimo_inizio(w)) {
      p.ultima = nuovo - 1;
      pezzi.push_back(p);
      p = pezzo{nuovo, nuovo, iniziali};
      j = nuovo - 1;
      continue;
    }
    if (!cella_marcata(p.prima, j)) continue;
    if (da_posare(w, j)) p.marcatori = marcatori_pezzo::accesi;
    if (cella(w, j).vista == vista_cella::binario) p.marcatori = marcatori_pezzo::spenti;
  }
  p.ultima = t.ultima;
  pezzi.push_back(p);
  return pezzi;
}

// Whether the pieces lay every marker of the stretch no row lays yet.
bool pezzi_bastano(const lettura_montagne& w, const tratto_letto& t, const std::vector<pezzo>& pezzi) {
  for (int64_t c = t.prima; c <= t.ultima; ++c) {
    if (!da_posare(w, c)) continue;
    const bool posato = std::any_of(pezzi.begin(), pezzi.end(), [&](const pezzo& p) {
      return p.marcatori == marcatori_pezzo::accesi && c <= p.ultima && cella_marcata(p.prima, c);
    });
    if (!posato) return false;
  }
  return true;
}

// The pieces in place of row n: the first takes its place, the others follow
// the rows it follows.
void metti_pezzi(lettura_montagne& w, numero_riga n, const std::vector<pezzo>& pezzi) {
  const std::vector<numero_riga> precedenti = w.righe[n].precedenti;
  for (size_t k = 0; k < pezzi.size(); ++k) {
    riga_trovata nuova = w.righe[n];
    nuova.prima = pezzi[k].prima;
    nuova.ultima = pezzi[k].ultima;
    nuova.marcatori = pezzi[k].marcatori == marcatori_pezzo::accesi;
    numero_riga m = n;
    if (k == 0) {
      w.righe[n] = std::move(nuova);
    } else {
      m = aggiungi_riga(w, std::move(nuova));
      for (numero_riga x : precedenti) precede(w, x, m);
    }
    for (int64_t c = pezzi[k].prima; c <= pezzi[k].ultima; ++c) cella(w, c).proprietaria = m;
    segna_posature(w, w.righe[m]);
  }
}

// --- Chains of markers of one count --------------------------------------------

// The markers of one stretch that no row lays yet, as chains of one count:
// the first and last marker of each run of every-fourth cells with no plain
// track among them.
std::vector<std::pair<int64_t, int64_t>> catene(const lettura_montagne& w, int64_t prima, int64_t ultima) {
  std::vector<std::pair<int64_t, int64_t>> trovate;
  for (int64_t resto = 0; resto < passo_marcatori; ++resto) {
    std::optional<std::pair<int64_t, int64_t>> catena;
    const int64_t inizio = prima + ((resto - prima) % passo_marcatori + passo_marcatori) % passo_marcatori;
    for (int64_t c = inizio; c <= ultima; c += passo_marcatori) {
      if (cella(w, c).vista == vista_cella::binario) {
        if (catena) trovate.push_back(*catena);
        catena.reset();
      } else if (da_posare(w, c)) {
        if (!catena) catena = std::pair{c, c};
        catena->second = c;
      }
    }
    if (catena) trovate.push_back(*catena);
  }
  return trovate;
}

bool da_spiegare(const lettura_montagne& w, int64_t prima, int64_t ultima) {
  for (int64_t c = prima; c <= ultima; ++c) {
    if (da_posare(w, c)) return true;
  }
  return false;
}

// A row of the stretch's own kind for each chain of markers left, over the
// stretch's row (the same kind, so in either order); it follows the rows the
// stretch's row follows, and comes before those of the cells before the
// stretch that its count starts in.
void metti_catene(lettura_montagne& w, numero_riga n, const tratto_letto& t) {
  for (const auto& [primo, ultimo] : catene(w, t.prima, t.ultima)) {
    riga_trovata c;
    c.prima = prima_per_marcatore(primo);
    c.ultima = ultimo;
    c.genere = t.genere;
    c.marcatori = true;
    const numero_riga m = aggiungi_riga(w, c);
    const std::vector<numero_riga> poi = proprietarie(w, c.prima, t.prima - 1, m);
    const std::vector<numero_riga> precedenti = w.righe[n].precedenti;
    auto anche_dopo = [&](numero_riga x) { return std::find(poi.begin(), poi.end(), x) != poi.end(); };
    const bool ciclo = !puo_precedere(w, m, poi) || std::any_of(precedenti.begin(), precedenti.end(), anche_dopo);
    if (ciclo) {
      w.righe[m].tolta = true;
      continue;
    }
    precede_tutti(w, m, poi);
    for (numero_riga x : precedenti) precede(w, x, m);
    segna_posature(w, c);
  }
}

// --- The passes over the stretches ---------------------------------------------

// Turns on the markers of row n.
void accendi(lettura_montagne& w, numero_riga n) {
  riga_trovata& r = w.righe[n];
  r.marcatori = true;
  segna_posature(w, r);
}

// The markers of row n's stretch, where its own count explains them: a kind
// above 10 lays markers unless its count falls on plain track (it is then
// started up to three cells earlier, under the stretch before); a count that
// falls only on objects (two of them at least) was most likely an author's
// markers, with objects put on them.
void marcatori_del_tratto(lettura_montagne& w, numero_riga n) {
  const riga_trovata& r = w.righe[n];
  const bool sopra_soglia = r.genere > soglia_marcatori;
  if (sopra_soglia && !r.marcatori && conteggio_pulito(w, r.prima, r.ultima)) accendi(w, n);
  if (!r.marcatori && sotto_oggetti(w, r.prima, r.ultima)) accendi(w, n);
  const int64_t da = r.prima;
  for (int64_t indietro = 1; sopra_soglia && !r.marcatori && indietro < passo_marcatori; ++indietro) {
    const int64_t prima = da - indietro;
    if (coperte(w, prima, da - 1) && conteggio_pulito(w, prima, r.ultima) && anticipa(w, n, prima)) accendi(w, n);
  }
}

// Stretch t cut into pieces in place of its row, when that pays.
void taglia_tratto(lettura_montagne& w, numero_riga n, const tratto_letto& t, bool senza_marcatori) {
  // The pieces are laid in place of the stretch's row: its own markers are
  // counted as still to lay.
  const size_t catene_prima = catene(w, t.prima, t.ultima).size();
  segna_posature(w, w.righe[n], -1);
  const std::vector<pezzo> pezzi = taglia(w, t);
  const bool utili = pezzi.size() > 1 || pezzi.front().marcatori == marcatori_pezzo::accesi;
  if (utili && (senza_marcatori || (pezzi_bastano(w, t, pezzi) && pezzi.size() <= 1 + catene_prima))) {
    metti_pezzi(w, n, pezzi);
  } else {
    segna_posature(w, w.righe[n]);
  }
}

}  // namespace

void spiega_marcatori(lettura_montagne& w, bool accurato, bool solo_di_genere_vicina) {
  for (int64_t m = 0; m <= w.ultima_cella; ++m) {
    if (!da_posare(w, m) || dal_proprio(w, m)) continue;
    if (accurato) da_vicini(w, m, solo_di_genere_vicina);
  }
}

void righe_dei_tratti(lettura_montagne& w) {
  for (size_t i = 0; i < w.tratti.size(); ++i) {
    const tratto_letto t = w.tratti[i];
    if (w.righe[t.riga].tolta) continue;
    marcatori_del_tratto(w, t.riga);
    const riga_trovata& r = w.righe[t.riga];
    const bool senza_marcatori = r.genere > soglia_marcatori && !r.marcatori;
    if (!senza_marcatori && !da_spiegare(w, t.prima, t.ultima)) continue;
    const bool semplice = r.prima == t.prima && r.ultima == t.ultima && r.dopo.empty();
    if (semplice) taglia_tratto(w, t.riga, t, senza_marcatori);
  }
}

void catene_dei_tratti(lettura_montagne& w) {
  for (size_t i = 0; i < w.tratti.size(); ++i) {
    const tratto_letto t = w.tratti[i];
    if (!w.righe[t.riga].tolta) metti_catene(w, t.riga, t);
  }
}

void righe_nascoste(lettura_montagne& w, bool allunga) {
  for (int64_t m = 0; m <= w.ultima_cella; ++m) {
    if (!da_posare(w, m)) continue;
    riga_trovata h;
    h.prima = prima_per_marcatore(m);
    h.ultima = m;
    h.genere = genere_vicina;
    h.marcatori = true;
    h.ruolo = ruolo_riga::nascosta;
    while (allunga && h.ultima + passo_marcatori <= w.ultima_cella && da_posare(w, h.ultima + passo_marcatori)) {
      h.ultima += passo_marcatori;
    }
    const numero_riga n = aggiungi_riga(w, h);
    precede_tutti(w, n, proprietarie(w, h.prima, h.ultima, n));
    segna_posature(w, h);
  }
}
