// What the reader passes over without a word, gathered for scenario authors
// who ask for it. Listening never changes what is compiled.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/problema_incontrato.h"

// Where a field began in its description (line and column from 1).
struct posto_campo {
  int32_t riga = 0;
  int32_t colonna = 0;
};

struct avviso_lettura {
  uint8_t descrizione;  // in_linea or in_treno
  int32_t riga;         // from 1
  int32_t colonna;      // from 1
  std::string testo;
  // The warning's kind, a stable name that an author's own scripts can filter
  // on ("off-grid", "unknown-keyword", ...): it never changes with the wording.
  const char* tipo = "";
};

// A description of junk could raise a warning on every field: the first ones
// are kept, the rest only counted, so that listening stays small whatever the
// file's size.
inline constexpr size_t avvisi_conservati = 100;

// An object a row put in a cell, so that a row finding the cell taken can say
// what holds it: the compiled cells do not remember which row wrote them.
struct oggetto_piazzato {
  const char* cosa;     // "the signal", "the code abatement", ...
  uint8_t descrizione;
  int32_t riga;
};

// A text value (a station's name, a signboard's text) that its comma ended
// with more fields on its line: the author most likely meant the comma to be
// part of it. Told once the line's fields have been read.
struct testo_alla_virgola {
  posto_campo posto;        // the text field; riga 0 when none is pending
  const char* cosa = "";    // "the station's name", ...
  const char* nome = "";    // "a name", ...
  std::string tenuto;       // what the text keeps
  std::string resto;        // the fields after the comma that match no row, joined by ", "
};

struct osservatore_lettura {
  std::vector<avviso_lettura> avvisi;
  // Every problem met, in order: the reading's, then the finishing pass's.
  std::vector<problema_incontrato> problemi;
  std::map<int64_t, oggetto_piazzato> oggetti;  // by cell
  // The row that filled a slot of the point table (a station, a signboard's
  // text, a kilometre reference), so that a page can show it beside its object.
  std::map<int, oggetto_piazzato> slot;
  // The last row whose keyword was recognised, for the values left over after it.
  std::string chiave_ultima_riga;
  int32_t riga_ultima_riga = 0;
  int64_t avvisi_tralasciati = 0;  // warnings beyond the first avvisi_conservati
  // Fields left over from a row already reported give no warning of their own.
  bool riga_segnalata = false;
  int32_t riga_corta_segnalata = 0;  // the row last reported as cut short
  // A text stored in UTF-8 is shown otherwise by the simulator, which reads
  // Windows-1252; false when the descriptions were converted before reading.
  bool avvisa_utf8 = true;
  // The line's length as its last length row gave it, and that row's line:
  // error 15 says how long the line is and where that is written.
  int32_t lunghezza = 0;
  int32_t riga_lunghezza = 0;
  // Where each kilometre reference's position and reading are written, by
  // slot (moved with its reference when they are ordered): error 2 points at
  // the value off the grid.
  std::map<int, std::array<posto_campo, 2>> progressive;
  testo_alla_virgola virgola;
};
