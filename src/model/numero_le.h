// Reading a little-endian number of the compiled files from its bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The number held in the N bytes at `b`, least significant first: one copy
// where the machine's order is the files', which every element of a plan of a
// million metres reads.
template <size_t N>
inline uint64_t numero_le(const uint8_t* b) {
  uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, b, N);
  } else {
    for (size_t i = 0; i < N; ++i) v |= uint64_t{b[i]} << (8 * i);
  }
  return v;
}
