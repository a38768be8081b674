// `scenario compile --keep-going`: every problem of the two descriptions in
// one run. After a problem of a row the row is left out (blanked in an
// in-memory copy of its description, so that line numbers stay) and the
// scenario is compiled again, until no new problem appears.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/area_lavoro.h"
#include "model/problema_incontrato.h"
#include "reading/osservatore.h"
#include "diagnostics/messaggi.h"
#include "diagnostics/spiegazioni.h"

// A search ends after this many problems.
inline constexpr size_t problemi_cercati = 100;

struct problema_trovato {
  messaggio m;
  int32_t posizione = 0;
  int32_t righe_tralasciate = 0;  // rows left out when it was found
  bool della_compilazione = false;  // the one the plain compile reports
  std::string nota;                 // how it was found, printed before its text
};

// What the plain compile gave: its listener, the header check's result, and
// the problem it reports.
struct compilazione_semplice {
  const osservatore_lettura& osservatore;
  int32_t intestazione;
  const problema_incontrato& registrato;
};

// The problem a plain compile reports: the header check's, else the last one
// the workspace recorded.
problema_incontrato problema_della_compilazione(const area_lavoro& a, int32_t intestazione, const osservatore_lettura& o);

// What the search found: the problems, and the warnings of every row read in
// any compilation, each once, in the order of the descriptions' lines (the
// first avvisi_conservati; the rest only counted).
struct esito_ricerca {
  std::vector<problema_trovato> problemi;
  std::vector<avviso_lettura> avvisi;
  int64_t avvisi_tralasciati = 0;
};

// Runs the search from the plain compile's problems, compiling again the
// scenario named in `a` (names and j) with rows left out. The problems come in
// the order they were met: the reading's first, then the finishing pass's and
// the header check's.
esito_ricerca cerca_problemi(const area_lavoro& a, const nomi_descrizioni& file, const compilazione_semplice& prima);

// Leaves a row out of a text: blanks its lines `prima` to `ultima` (from 1),
// then each following line that begins with a number, a value of the row cut
// off from it, so that the reading resumes at the next keyword. Line ends are
// kept (those of the field reader), so every line keeps its number.
void tralascia_riga(std::string& testo, int32_t prima, int32_t ultima);
