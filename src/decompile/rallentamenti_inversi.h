// Slowdown rows read back from their cells: each start, in sight or under a
// station's end marker, paired with an end cell of the same values (after
// it, or before it for a negative length), and given the position whose
// warning and numbered cells round to the stored ones.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "decompile/righe_descrizione.h"
#include "model/lettura_compilati.h"

// The slowdown rows: those whose start is in sight, in their section, and
// those whose start lies under a station's end marker, each kept for the
// place before that station (by its number).
struct rallentamenti_letti {
  sezione_descrizione sezione{"[rallentamenti]", {}};
  std::map<int, std::vector<riga_descrizione>> prima_della_stazione;
};

// `problemi` gains what the rows cannot express.
rallentamenti_letti decompila_rallentamenti(const scenario_compilato& s, std::vector<std::string>& problemi);
