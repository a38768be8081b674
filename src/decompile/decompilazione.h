// The decompiler's entry point: the bytes of a scenario's compiled files in,
// the line and train descriptions that compile back to them and the check of
// that out. The tool's command, the tests, the benchmark and the fuzzing target
// all call it; it touches no file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decompile/confronto.h"
#include "model/lettura_compilati.h"

struct compilati_da_decompilare {
  bool con_tracciato = false;     // whether there is a NAME_linea.dat
  std::vector<uint8_t> tracciato;
  std::vector<uint8_t> punti;     // NAME_TRAIN.sim
  std::vector<uint8_t> celle;     // NAME_TRAIN.dat
};

// Which of the three files is not a compiled file, and where it stops fitting.
enum class file_compilato { tracciato, punti, celle };
struct guasto_compilato {
  file_compilato file;
  guasto_formato guasto;
};

struct decompilazione {
  std::optional<guasto_compilato> guasto;  // set: nothing else is
  std::string testo_linea;
  std::string testo_treno;
  std::vector<std::string> problemi;  // what the descriptions could not express
  std::string nome_linea;             // the names the check codes were computed from
  std::string nome_treno;
  confronto_compilati confronto;
};

decompilazione decompila(const compilati_da_decompilare& f);

inline bool identica(const decompilazione& d) { return !d.guasto && identici(d.confronto); }
