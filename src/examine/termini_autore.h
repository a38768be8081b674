// A decoded track cell (model/cella_decodificata.h) written out for people and
// for machines: the object's name with the row's position, and its values by
// the names of the row's fields. `scenario dump` prints these beside the
// stored fields; `scenario diff` names what changed in them.
#pragma once

#include <string>

#include "model/cella_decodificata.h"
#include "model/valori_json.h"

// "signal at 2500 m: s1=4 d1=1 ..." for people; the JSON object
// {"kind": "signal", "metre": 2500, "s1": 4, ...} for machines.
std::string testo_oggetto(const cella_decodificata& o);
valore_json json_oggetto(const cella_decodificata& o);
// "signal at 2500 m" alone.
std::string nome_oggetto(const cella_decodificata& o);
// "s1=4 d1=1 ..." alone, units included ("v=80 km/h").
std::string testo_valori(const cella_decodificata& o);
