// The timetable check as `scenario timetable` prints it: a table of the timed
// stations (kilometre, time, least time from the timed station before, time
// in hand, the average speed the timetable asks) with each finding and what
// the check left out.
#pragma once

#include <string>

#include "examine/controllo_orario.h"

// The table; `titolo` heads it (the scenario's names). Control bytes of the
// stations' names are escaped.
std::string tabella_orario(const controllo_orario& c, const std::string& titolo);

// "7:05", "1:02:05", "-0:51": a length of time for a table column.
std::string durata_breve(int64_t secondi);

// The average speed a leg asks, km/h with one decimal; "-" for a leg of no
// length or no time.
std::string velocita_chiesta(const tratta& t);
