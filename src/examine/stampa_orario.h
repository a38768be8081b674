// The timetable check as `scenario timetable` prints it: a table of the timed
// stations (kilometre, time, least time from the timed station before, time
// in hand, the average speed the timetable asks) with each finding and what
// the check left out.
#pragma once

#include <string>

#include "examine/controllo_orario.h"
#include "model/valori_json.h"

// The table; `titolo` heads it (the scenario's names). Control bytes of the
// stations' names are escaped.
std::string tabella_orario(const controllo_orario& c, const std::string& titolo);

// The same as one JSON object:
//   {"scenario": "LINE_TRAIN", "clock": "18:42:15", "clock_seconds": 67335,
//    "first_station": {"slot": 1, "name": "Valmorana", "metre": 0} or null,
//    "legs": [{"slot", "name", "metre", "time", "seconds" (of the day), "from_slot" (0: the clock),
//              "from_name", "from_metre", "from_seconds", "scheduled", "least", "in_hand",
//              "no_limit_metres", "asks_kmh" (null for a leg of no length or time, or
//              one whose time lies before the one it is held to),
//              "outcome": "kept" | "too early" | "before the previous" | "before the clock",
//              "message" (compile's warning; "" when kept)}, ...],
//    "notes": [{"slot": 0 or the station's, "cell": -1 or the slowdown's start, "text"}, ...],
//    "legs_not_kept": N}
// Times and lengths of time in whole seconds; names in UTF-8.
valore_json json_orario(const controllo_orario& c, const std::string& titolo);

// The outcome of a leg in the words of the JSON ("kept", "too early", ...).
const char* esito_in_parole(esito_tratta e);

// "7:05", "1:02:05", "-0:51": a length of time for a table column.
std::string durata_breve(int64_t secondi);

// The average speed a leg asks, km/h with one decimal; "-" for a leg of no
// length or no time, and for one whose time lies before the time it is held to
// (read past midnight, it would ask a crawl of most of a day).
std::string velocita_chiesta(const tratta& t);
