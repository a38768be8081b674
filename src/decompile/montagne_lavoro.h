// The workspace of the mountain reading: what each cell shows, the stretches
// of one kind, the rows being built and the order they must be written in,
// with the queries and edits that every pass of the reading shares.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "line/montagne.h"
#include "model/area_lavoro.h"

// What a cell shows: plain track, which must not receive a marker; a marker,
// which some row must lay; an object, under which a marker may or may not lie.
enum class vista_cella : uint8_t { binario, marcatore, oggetto };

// A row's place in `lettura_montagne::righe`.
using numero_riga = size_t;
constexpr numero_riga nessuna_riga = std::numeric_limits<numero_riga>::max();

struct cella_letta {
  vista_cella vista = vista_cella::binario;
  numero_riga proprietaria = nessuna_riga;  // the row whose kind the cell keeps; none for kind 0
  int32_t posature = 0;                     // for a marker, how many rows lay it so far
};

// Why a row is written: a stretch of one kind (with what it lies under), a
// row of kind 3 that only lays markers which the rows after it cover, or
// kind 0 laid again over cells an earlier row covered.
enum class ruolo_riga : uint8_t { tratto, nascosta, zero };

// One row being built, in cells: it counts from cell `prima` and writes cells
// `prima` to `ultima` (those of them that exist).
struct riga_trovata {
  int64_t prima = 0;
  int64_t ultima = 0;
  int32_t genere = 0;  // the kind its cells receive, 0 to 255
  bool marcatori = false;
  ruolo_riga ruolo = ruolo_riga::tratto;
  bool tolta = false;                   // taken into the row of the same kind before it, or given up
  std::vector<numero_riga> dopo;        // the rows to be written after it
  std::vector<numero_riga> precedenti;  // the rows to be written before it
};

// A stretch of cells of one kind other than 0, as the cells show it, and the
// row first read for it.
struct tratto_letto {
  int64_t prima, ultima;
  int32_t genere;
  numero_riga riga;
};

struct lettura_montagne {
  int64_t ultima_cella = 0;           // P
  std::vector<cella_letta> celle;     // cells 0 to P
  std::vector<tratto_letto> tratti;   // along the line
  std::vector<riga_trovata> righe;
};

// The cells as the reading starts from them: a row for each stretch.
lettura_montagne leggi_celle(const std::vector<cella_percorso>& celle);

// --- Cells --------------------------------------------------------------------

inline bool esiste(const lettura_montagne& w, int64_t c) { return c >= 0 && c <= w.ultima_cella; }
inline cella_letta& cella(lettura_montagne& w, int64_t c) { return w.celle[static_cast<size_t>(c)]; }
inline const cella_letta& cella(const lettura_montagne& w, int64_t c) { return w.celle[static_cast<size_t>(c)]; }

// A marker that no row lays yet.
inline bool da_posare(const lettura_montagne& w, int64_t c) {
  const cella_letta& x = cella(w, c);
  return x.vista == vista_cella::marcatore && x.posature == 0;
}

// The last cell a row may start in: the position check wants 100 m of cells
// after a row's start.
inline int64_t ultimo_inizio(const lettura_montagne& w) { return w.ultima_cella - 2; }

// Whether rows counting from `prima` and from `altra` mark the same cells
// where both reach.
inline bool stesso_conteggio(int64_t prima, int64_t altra) { return (altra - prima) % passo_marcatori == 0; }

// The first cell of a row whose first marker is cell m.
inline int64_t prima_per_marcatore(int64_t m) { return m - (passo_marcatori - 1); }

// Whether cell c falls on the every-fourth count of a row counting from
// `prima`, were the row started early enough in the same count.
inline bool sul_conteggio(int64_t prima, int64_t c) { return stesso_conteggio(prima, prima_per_marcatore(c)); }

// The latest cell at or before `limite` from which a row counts in the same
// count as one from `prima` (`prima` at or after `limite`).
int64_t prima_nel_conteggio(int64_t prima, int64_t limite);

// No plain track among the cells a row from `prima` to `ultima` would mark.
inline bool conteggio_pulito(const lettura_montagne& w, int64_t prima, int64_t ultima) {
  for (int64_t c = primo_marcatore(prima); c <= ultima; c += passo_marcatori) {
    if (esiste(w, c) && cella(w, c).vista == vista_cella::binario) return false;
  }
  return true;
}

// Whether a row from `prima` to `ultima` would mark a marker cell.
bool marca_qualcosa(const lettura_montagne& w, int64_t prima, int64_t ultima);

// Whether every cell a row from `prima` to `ultima` would mark holds an
// object, and there are two of them at least.
bool sotto_oggetti(const lettura_montagne& w, int64_t prima, int64_t ultima);

// Every existing cell from `da` to `a` keeps the kind of some row.
inline bool coperte(const lettura_montagne& w, int64_t da, int64_t a) {
  for (int64_t c = std::max<int64_t>(da, 0); c <= std::min(a, w.ultima_cella); ++c) {
    if (cella(w, c).proprietaria == nessuna_riga) return false;
  }
  return true;
}

// The rows whose kinds the existing cells from `da` to `a` keep, `esclusa`
// aside, in row order.
std::vector<numero_riga> proprietarie(const lettura_montagne& w, int64_t da, int64_t a, numero_riga esclusa);

// --- Rows and their order -----------------------------------------------------

// The start and end a row is written with, in metres: they give back its
// first and last cells.
inline int64_t inizio_in_metri(const riga_trovata& r) { return 50 * r.prima; }
inline int64_t fine_in_metri(const riga_trovata& r) { return 50 * (r.ultima + 1); }

// Whether row r, written right after row `precedente`, falls under the 150 m
// rule with a kind of its own to keep: it then needs an empty row before it.
inline bool chiede_riga_vuota(const riga_trovata& r, const riga_trovata& precedente) {
  return r.genere != genere_vicina && vicina_alla_precedente(inizio_in_metri(r), fine_in_metri(precedente));
}

// Adds a row, with no order to keep yet; returns its number.
numero_riga aggiungi_riga(lettura_montagne& w, riga_trovata r);

// Counts the markers a row lays (`quanti` 1) or no longer lays (-1).
void segna_posature(lettura_montagne& w, const riga_trovata& r, int32_t quanti = 1);

// Whether row `a` must be written after row `da`, through any chain of rows.
bool raggiunge(const lettura_montagne& w, numero_riga da, numero_riga a);

// Whether row x may be written before every row of `poi`.
bool puo_precedere(const lettura_montagne& w, numero_riga x, const std::vector<numero_riga>& poi);

void precede(lettura_montagne& w, numero_riga x, numero_riga y);
void non_precede(lettura_montagne& w, numero_riga x, numero_riga y);
void precede_tutti(lettura_montagne& w, numero_riga x, const std::vector<numero_riga>& poi);

// Starts row n at cell `prima`, before its stretch: the rows whose kinds the
// cells in between keep are written after it. False when the order forbids it.
bool anticipa(lettura_montagne& w, numero_riga n, int64_t prima);
