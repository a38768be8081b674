// The decompiler's entry point: the bytes of a scenario's compiled files in,
// the line and train descriptions that compile back to them and the check of
// that out. The tool's command, the tests, the benchmark and the fuzzing target
// all call it; it touches no file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decompile/riscontro_decompilazione.h"
#include "model/file_compilati.h"
#include "model/lettura_compilati.h"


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
  riscontro_decompilazione confronto;  // the descriptions compiled again and compared with the files
};

// `con_tracciato`: whether there is a NAME_linea.dat (an empty one is still a
// file, and refused as such).
decompilazione decompila(const byte_compilati& f, bool con_tracciato);

// The same with the plan already read from its file into the stretches that
// draw it (tratti_del_file_piano); `f.tracciato` is not looked at.
decompilazione decompila(const byte_compilati& f, tracciato_piano tratti);

inline bool identica(const decompilazione& d) { return !d.guasto && identici(d.confronto); }
