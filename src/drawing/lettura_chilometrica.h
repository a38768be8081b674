// The kilometre reading along the line: which of the point table's three
// kilometre references holds at a metre, and the reading it gives there.
//
// The rule, the one the embedded scenario's train sheet follows at every
// station: a reference holds from its position (`inizio`) up to the position
// of the next one; before the first position the first reference holds, and
// where two share a position the one in the higher slot of the ordering (81
// before 82 before 83) does. A reference whose flag (`posizione`) is 0 counts
// up, its reading at metre m being m + `fine`; one whose flag is 1 counts down,
// reading `fine` - 100 - m: the compiler adds 100 to such a reference's
// `fine`, and the reading takes it off again, so that the row's own value is
// the reading at metre 0 of that count. The readings are in metres.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/area_lavoro.h"

struct riferimento_chilometrico {
  int slot = 0;       // 81 to 83
  int64_t da = 0;     // the metre it holds from
  int64_t base = 0;   // the reading is base + segno * metre
  int segno = 1;      // +1 counting up, -1 counting down
};

// The three references in the order they hold along the line.
std::vector<riferimento_chilometrico> riferimenti_chilometrici(const std::array<punto, numero_punti>& punti);

// The reference that holds at a metre: its index in `riferimenti`.
size_t riferimento_al_metro(const std::vector<riferimento_chilometrico>& riferimenti, int64_t metro);

// The reading at a metre, in metres.
int64_t lettura_chilometrica(const std::vector<riferimento_chilometrico>& riferimenti, int64_t metro);

// A reading as the train sheet writes it: kilometres, a point, three digits
// of metres ("187.550", "-0.400").
std::string testo_chilometrico(int64_t lettura);
