// The data the scenario's page draws from: one JSON value, which the page
// carries in a <script type="application/json"> element and which `serve`
// sends again with every compilation. Its shape:
//
//   {"format": 1,
//    "scenario": SCENARIO or null,   null: nothing to draw
//    "live": LIVE}                   only from serve: the compilation, its messages
//
//   SCENARIO = {
//    "line": "Valmorana", "train": "Corsola",   names, UTF-8 (the point table's own where it holds them)
//    "length": 227550,                  the line's length in metres (where the line ends)
//    "cells": 4692,                     track cells 0 to cells - 1, 50 m each
//    "plan": null or {"runs": [[m, x, y, m, x, y, ...], ...], "box": [x_min, y_min, x_max, y_max]},
//                                       the plan thinned (piano_sfoltito.h): metre, x and y of each kept
//                                       point, one array per run of metres that hold points
//    "plan_note": "...",                why there is no plan, when "plan" is null
//    "fields": ["tipo", ...],           a cell's fields, named and ordered as `dump --json` names them
//    "palette": [[v, ...], ...],        every distinct cell once, its values in the order of "fields"
//    "runs": [n, i, n, i, ...],         the cells in order: n cells alike, palette entry i
//    "objects": [[cell, OBJECT], ...],  the object a cell holds, decoded as `dump --json` decodes it
//                                       ({"kind": "signal", "metre": 2500, "s1": 4, ...})
//    "stations": [SLOT...],             slots 1 upward; SLOT = the slot's fields as `dump --json` names
//    "signboards": [SLOT...],           them ({"slot": 1, "role": "station 1", "tipo": 8, ...})
//    "kilometres": {"slots": [SLOT...], "counts": [{"slot": 83, "from": 0, "base": 187550, "sign": 1}, ...]},
//                                       the references, and the reading they give along the line:
//                                       base + sign * metre from "from" on (lettura_chilometrica.h)
//    "slowdowns": [{"start": m, "end": m, "warning": m or -1, "speed": 80}, ...],
//    "timetable": {"clock": s, "legs": [LEG...], "notes": ["...", ...]},
//                                       the timetable check (examine/controllo_orario.h): the clock's
//                                       start in seconds of the day, each timed station and the leg that
//                                       reaches it, and what the check left out
//    LEG = {"slot": 3, "name": "Poggio", "metre": 20300, "time": s, "from_slot": 2 or 0 (the clock),
//           "from_name": "...", "from_metre": m, "from_time": s, "scheduled": s, "least": s,
//           "no_limit": m, "outcome": "kept" | "too early" | "before the previous" | "before the clock",
//           "message": compile's warning, "" when kept,
//           "run": [m, s, m, s, ...]}   the fastest run: seconds from the leg's start at each metre
//                                       where the limit changes
//    "rows": {"state": "linked" | "stale" | "none", "note": "...", "files": [LINE_FILE, TRAIN_FILE],
//             "cells": [[cell, file index, line, "row"], ...], "slots": [[slot, file index, line, "row"], ...],
//             "added": [[cell, "the finishing pass's rule"], ...]}
//   }
//
//   LIVE is written by serve (src/serving/evento_compilazione.h): the
//   compilation's number and outcome, its "errors" (file, line, column, code,
//   where, message, row, explain, note) and "warnings" (file, line, column,
//   kind, message, row), "trouble" when a file could not be read or written,
//   and "drawing": "current", "last good" (this compilation failed: SCENARIO
//   is the last good one's) or "none" (no SCENARIO yet). A live page draws
//   each value in place of the last, its view kept, and shows the messages
//   above the drawing.
//
// Every text is a JSON string in UTF-8; names and rows come from Windows-1252.
#pragma once

#include <string>
#include <string_view>

#include "drawing/righe_collegate.h"
#include "model/lettura_compilati.h"
#include "model/valori_json.h"

// The compiled scenario a workspace holds, as the reader of compiled files
// would give it back (for a page of what was just compiled).
scenario_compilato scenario_dell_area(const area_lavoro& a);

// SCENARIO for a compiled scenario. The names head the page where the point
// table holds none (UTF-8, as typed); `righe` may be null (no descriptions).
valore_json json_scenario(const scenario_compilato& s, const std::string& nome_linea, const std::string& nome_treno,
                          const righe_collegate* righe);

// The whole value without LIVE: `scenario` as json_scenario made it, or null.
valore_json json_dati_pagina(valore_json scenario);
