// The timetable check of a compilation: its findings as warnings of kind
// "timetable", each at the row of the later station of its leg (for the
// clock's start, the first timed station's), with the caret under the
// station's hours; and what the check left out, as notes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/area_lavoro.h"
#include "reading/osservatore.h"

struct orario_della_compilazione {
  std::vector<avviso_lettura> avvisi;
  std::vector<std::string> note_stazioni;       // stations the check skipped
  std::vector<std::string> note_rallentamenti;  // slowdowns it could not count
};

// Checks the compiled workspace; `testo_treno` is the train description as
// compiled, read again only to place the carets.
orario_della_compilazione controlla_orario_compilato(const area_lavoro& a, const osservatore_lettura& o,
                                                     std::string_view testo_treno);
