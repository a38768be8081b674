// Mountain rows from the cells, by the rules the compiler lays them with
// (line/montagne.h): a row gives each cell of its stretch its kind (a later
// row's kind overwrites it) and, for a kind written above 10, a marker in
// every fourth cell counted from its first that is still plain track; a
// marker stays when a later row covers the cell, and an object replaces it.
// A row that begins within 150 m of the end of the row read just before it is
// given kind 3.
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

#include "decompile/montagne_lavoro.h"
#include "decompile/montagne_marcatori.h"
#include "decompile/montagne_ordine.h"
#include "decompile/montagne_righe.h"
#include "decompile/montagne_scritte.h"
#include "line/montagne.h"

namespace {

// The whole reading: first the readings that need no empty row, then the
// stretches cut where their counts change, then any reading, then chains.
void leggi_accurato(lettura_montagne& w, int32_t lunghezza) {
  unisci(w);
  spiega_marcatori(w, true, true);
  righe_dei_tratti(w);
  spiega_marcatori(w, true, false);
  catene_dei_tratti(w);
  inizi_prima_della_fine(w, lunghezza >= 0 ? lunghezza / 50 : -1);
}

// The plain reading: the stretches as they stand, with markers where their
// own counts lay them; the rows of their own that follow lay all the others.
void leggi_semplice(lettura_montagne& w) {
  spiega_marcatori(w, false, true);
  for (riga_trovata& r : w.righe) {
    if (r.genere > soglia_marcatori && !r.marcatori && conteggio_pulito(w, r.prima, r.ultima)) r.marcatori = true;
  }
}

bool costruisci(const std::vector<cella_percorso>& celle, int32_t lunghezza, bool accurato,
                sezione_descrizione& sezione) {
  lettura_montagne w = leggi_celle(celle);
  inizi_in_fondo(w);
  if (accurato) {
    leggi_accurato(w, lunghezza);
  } else {
    leggi_semplice(w);
  }
  righe_nascoste(w, accurato);
  if (!righe_zero(w)) return false;
  if (accurato) meno_righe_vuote(w);
  std::vector<numero_riga> ordine;
  if (!ordina(w, ordine)) return false;
  sezione = scrivi_montagne(w, ordine);
  return ridanno_le_celle(celle, sezione);
}

}  // namespace

montagne_inverse decompila_montagne(const std::vector<cella_percorso>& celle, int32_t lunghezza) {
  montagne_inverse m;
  if (costruisci(celle, lunghezza, true, m.sezione)) return m;
  m.marcatori_uno_a_uno = true;
  m.esatte = costruisci(celle, lunghezza, false, m.sezione);
  return m;
}
