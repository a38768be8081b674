// The fuzzing entry point of the decompiler: one input cut into the three
// compiled files and decompiled in memory, descriptions compiled back and
// compared, with no file written. The first 4 bytes give the plan file's
// length (0: no plan), the next 4 the point table's; the rest is the track
// cells. Whatever the bytes, the decompiler must end with a result.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "decompile/decompilazione.h"

namespace {

uint32_t lunghezza(const uint8_t* dati) {
  return uint32_t{dati[0]} | uint32_t{dati[1]} << 8 | uint32_t{dati[2]} << 16 | uint32_t{dati[3]} << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t quanti) {
  if (quanti < 8) return 0;
  size_t resto = quanti - 8;
  const size_t tracciato = std::min<size_t>(lunghezza(dati), resto);
  resto -= tracciato;
  const size_t punti = std::min<size_t>(lunghezza(dati + 4), resto);
  const uint8_t* p = dati + 8;
  byte_compilati f;
  f.tracciato.assign(p, p + tracciato);
  p += tracciato;
  f.punti.assign(p, p + punti);
  p += punti;
  f.celle.assign(p, dati + quanti);
  const decompilazione d = decompila(f, tracciato > 0);
  // A result says either why the files are refused or what the check found.
  if (d.guasto && !d.testo_linea.empty()) __builtin_trap();
  return 0;
}
