// The rows a decompiled description is made of, and the writer that lays them
// out as the house writes descriptions: sections in order, values in aligned
// columns, a comment line before any row that had to leave the usual layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One row: its keyword field, its number fields and, for the rows that end on
// a name or a text, that text. `perche` says why the row leaves the usual
// layout (off the grid, out of order, repeated in one cell); it is written as
// a comment line before the row.
struct riga_descrizione {
  std::string chiave;
  std::vector<int64_t> valori;
  bool con_testo = false;
  std::string testo;
  std::string perche;
  bool numeri_a_spazi = false;  // values separated by blanks alone, as the clock row is written
};

// A row of numbers, with why it leaves the usual layout when it does.
riga_descrizione riga_con(std::string chiave, std::vector<int64_t> valori, std::string perche = {});

struct sezione_descrizione {
  std::string intestazione;  // "[generale]"
  std::vector<riga_descrizione> righe;
};

struct descrizione_scritta {
  std::vector<sezione_descrizione> sezioni;
};

// A text field as the reader gives it back: in double quotes when it holds a
// comma or begins or ends with a blank. False when it cannot be written at all
// (a line break, or a double quote where quoting would be needed).
bool campo_testo(const std::string& testo, std::string& campo);

// The bytes of the description, CR LF after each line, "[fine]" last.
std::string testo_descrizione(const descrizione_scritta& d);
