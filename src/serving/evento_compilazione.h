// One compilation's outcome as serve hands it to the page: the event's JSON
// value, which is the page's own data (drawing/dati_vista.h: "format" and
// "scenario") with the member "live" first, which tells the compilation and
// its messages. A live page is served with the same value as its data.
//
// The value, one line of JSON:
//
//   { "live": {
//       "compilation": 3,            its number since serve started, from 1
//       "exit": 1,                   compile's exit status for it: 0 compiled,
//                                    1 the scenario has a problem, 2 file-system trouble
//       "outcome": "the scenario has a problem",  the same in words
//       "summary": "1 error, 2 warnings",
//       "drawing": "last good",      what "scenario" draws: "current" (this compilation's),
//                                    "last good" (an earlier one's, this one having failed)
//                                    or "none" (no compilation has succeeded yet: "scenario"
//                                    is null)
//       "errors": [ { "file": "Corta_Breve-.txt", "line": 6, "column": 12,
//                     "code": 16, "where": "at 650 m",
//                     "message": "signal on a cell already taken",
//                     "row": "segnale,    650,   2, 3, ...",
//                     "explain": "scenario explain 16",
//                     "note": "(the problem a plain compile reports) " } ],
//       "warnings": [ { "file": ..., "line": 4, "column": 1, "kind": "off-grid",
//                       "message": ..., "row": ... } ],
//       "trouble": "Corta_linea.txt: No such file or directory"   (exit 2 only)
//     },
//     "format": 1, "scenario": SCENARIO or null }
//
// "file" and "line" are null for a message that points at no row, "column"
// is 0 then, "row" empty; "where", "explain" and "note" are empty when the
// message has none. Texts from the descriptions are Windows-1252 converted
// to UTF-8 (a text that is UTF-8 through and through is kept as it is). A row longer than `larghezza_riga_evento` is cut around its
// column, which is moved to match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "diagnostics/compilazione_scritta.h"
#include "model/valori_json.h"

constexpr size_t larghezza_riga_evento = 400;

// What the rest of the value draws.
enum class disegno_evento : uint8_t { attuale, ultimo_buono, nessuno };

// The member "live" for one compilation: its number, exit status and outcome.
// The messages quote their rows from the texts the compilation read, as the
// author wrote them. With --strict, warnings that failed the compilation are
// listed under "errors", as the errors they count as, and the summary says so.
valore_json json_compilazione(int32_t numero, int stato, const richiesta_compilazione& r,
                              const esito_scrittura& esito, disegno_evento disegno);

// The event's value: the page's data (an object; anything else is no data)
// with "live" as its first member.
valore_json json_evento(valore_json compilazione, valore_json dati_pagina);
