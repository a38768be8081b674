// The check of a decompilation: the written descriptions compiled in memory
// under the names the files were compiled with, and every record compared with
// the records decoded from the given files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decompile/piano_letto.h"
#include "model/lettura_compilati.h"

// How many differences are listed; the rest are only counted.
inline constexpr size_t differenze_elencate = 20;

struct riscontro_decompilazione {
  std::vector<std::string> differenze;  // "cell 51: valore_1 41, compiled 40", at most differenze_elencate
  int64_t numero_differenze = 0;
  int32_t codice = 0;  // the problem the compilation of the descriptions recorded (or 1250, 1251)
};

inline bool identici(const riscontro_decompilazione& c) { return c.numero_differenze == 0; }

// Compiles the two texts (with the plan when there is `piano`) and compares
// the result with the cells and slots of `atteso` and with `piano`. The strict
// decoding gives each record exactly one encoding, so equal records, compared
// bit for bit, are equal bytes; a plan whose stretches draw it is equal to a
// compiled plan with the same stretches, and is gone through metre by metre
// only when they differ.
riscontro_decompilazione riscontra(const scenario_compilato& atteso, const piano_letto* piano,
                                   const std::string& testo_linea, const std::string& testo_treno);
