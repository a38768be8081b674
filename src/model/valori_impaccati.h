// Two values packed into one field of a track cell: the compiler packs them
// this way, and every reader of compiled cells (dump, diff, decompile, the
// compiler's own warnings) reads them back this way, so that what a warning
// says is stored is what every reader shows.
#pragma once

#include <cstdint>
#include <limits>

#include "model/arrotonda.h"

// A signal's pairs: a x 10 + b, in 16-bit arithmetic on the low 16 bits of
// the values (the result wraps).
inline int16_t impacca_dieci(int32_t a, int32_t b) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(a) * 10u + static_cast<uint16_t>(b)));
}
// Read back with the division that drops the fraction: -25 is -2 and -5.
inline int64_t decine(int16_t v) { return v / 10; }
inline int64_t ultima_cifra(int16_t v) { return v % 10; }

// A signal's fourth value: rapp x 10 + sx x 3 + dx, wrapped as above; read
// back on the rows' own ranges (dx 0 to 2, sx x 3 + dx at most 9).
inline int16_t impacca_lati(int32_t rapp, int32_t sx, int32_t dx) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(rapp) * 10u + static_cast<uint16_t>(sx) * 3u +
                                                    static_cast<uint16_t>(dx)));
}
// The mark a signal lays b × 2 cells before its own (b from 1 to 4), from
// u = 3 × sx + dx: u × 10 + b, kept in 8 bits.
inline uint8_t marca_segnale(int64_t u, int b) {
  return static_cast<uint8_t>(static_cast<uint32_t>(u) * 10u + static_cast<uint32_t>(b));
}
struct lati_segnale {
  int64_t rapp, sx, dx;
};
inline lati_segnale separa_valore_4(int16_t valore_4) {
  const int64_t resto = ultima_cifra(valore_4);
  return {decine(valore_4), resto / 3, resto % 3};
}

// A speed board's pair of an s-speed x and a d-speed y: x x 20 + y / 5,
// rounded (a half to the even number); false when it leaves 16 bits.
inline bool impacca_tabella(int32_t x, int32_t y, int16_t& valore) {
  const double v = arrotonda_reale(x * 20.0 + y / 5.0);
  if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) return false;
  valore = static_cast<int16_t>(v);
  return true;
}
// Read back as s = 5 x (v div 100) and d = 5 x (v mod 100): for speeds in
// steps of 5, s / 5 in the hundreds and d / 5 in the units and tens.
inline int64_t velocita_s(int16_t v) { return v / 100 * 5; }
inline int64_t velocita_d(int16_t v) { return v % 100 * 5; }
