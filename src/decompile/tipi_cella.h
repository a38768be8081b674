// The cell kinds the decompiler's readings of slowdowns and of what stood under
// a station's end marker name.
// They join the format's other named cell kinds once those have a header of
// their own.
#pragma once

#include <cstdint>

namespace tipi_cella {
constexpr uint8_t segnale = 1;
constexpr uint8_t fine_rallentamento = 2;
constexpr uint8_t inizio_rallentamento = 3;
constexpr uint8_t avviso_rallentamento = 4;    // 24 cells before the start
constexpr uint8_t numerata_rallentamento = 5;  // one of the four cells before the warning
constexpr uint8_t fine_stazione = 10;          // a station's end marker
}  // namespace tipi_cella
