// The compiler's own problems for a pair of descriptions, as the editor shows
// them: exactly what `scenario compile --keep-going` reports for the same two
// files (every error and warning, its code or kind, its message and its
// place), each with the columns of the field its caret points at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/lettura_chilometrica.h"
#include "editing/coppie.h"

// How the descriptions are compiled: --strict, and the encoding they are
// saved in (Windows-1252, as the simulator reads them, or UTF-8).
struct opzioni_lingua {
  bool severo = false;
  bool utf8 = false;
};

// A description's text: the editor's (UTF-8 characters, each becoming its
// Windows-1252 byte), or the file's bytes as saved.
struct testo_sorgente {
  std::string byte;
  bool dall_editor = false;
};

enum class gravita : uint8_t { errore = 1, avviso = 2, informazione = 3, suggerimento = 4 };

struct diagnosi {
  int32_t riga = 1;         // from 1
  int32_t colonna = 1;      // from 1, one for each character
  int32_t colonna_fine = 1; // past the field the caret points at
  gravita livello = gravita::errore;
  int32_t codice = 0;       // an error's code; 0 for a warning
  std::string tipo;         // a warning's kind
  std::string testo;
  std::string file_collegato;  // the row the message names ("the signal of line 36"), when it names one: its path
  int32_t riga_collegata = 0;
  bool operator==(const diagnosi&) const = default;
};

struct esito_coppia {
  std::vector<diagnosi> linea;
  std::vector<diagnosi> treno;
  // The finishing pass's and the header stamps', and a refusal of the names:
  // no row of either file.
  std::vector<diagnosi> senza_file;
  // The kilometre references the line's general section gave, once read.
  std::vector<riferimento_chilometrico> chilometri;
  bool con_chilometri = false;
};

// The texts the compiler reads: the editor's text converted (each character to
// its Windows-1252 byte under either encoding), a file's bytes as saved, or
// with --encoding utf-8 converted. Characters that do not convert are
// gathered in `intoppi` as compile reports them (error 25 at their row).
std::string testo_compilato(const testo_sorgente& t, const opzioni_lingua& o, std::vector<diagnosi>& intoppi);

// Compiles the pair in memory as `scenario compile --keep-going` would,
// [--strict] [--encoding utf-8], run in the files' folder.
esito_coppia diagnostica_coppia(const coppia& c, const testo_sorgente& linea, const testo_sorgente& treno,
                                const opzioni_lingua& o);

// The columns of the field that begins at `colonna` on a line of the compiled
// text: a number to the blank that ends it, a quoted text to its closing
// quote, any other text to its last byte before a comma or the line end.
int32_t fine_campo(std::string_view riga, int32_t colonna);
