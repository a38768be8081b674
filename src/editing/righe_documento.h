// The rows of a description as the field reader cuts them: each row's kind,
// where its keyword and each of its values stand, and the section headers.
// The editor's features (hover, signature help, the outline, quick fixes)
// find a row and a field here; the compiler alone says what the rows mean.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reading/campi_righe.h"

// A field: its line and its columns (from 1, one for each byte of the
// Windows-1252 text), `fine` past its last byte; its text as the reader gives it.
struct campo_documento {
  int32_t riga = 0;
  int32_t inizio = 0;
  int32_t fine = 0;
  std::string testo;
};

struct riga_documento {
  genere_riga genere = genere_riga::lunghezza;
  campo_documento chiave;
  std::vector<campo_documento> valori;  // those read, fewer at the end of the file
};

struct struttura_documento {
  std::vector<riga_documento> righe;
  std::vector<campo_documento> intestazioni;  // "[generale]", "[curve]", ...
};

// The rows of a description; `descrizione` is in_linea or in_treno, the text
// the bytes the compiler reads.
struttura_documento analizza_righe(std::string_view testo, uint8_t descrizione);

// The row and the field at a place: `campo` is -1 for the keyword, else the
// value's index; false when no row holds the place.
bool campo_al_posto(const struttura_documento& s, int32_t riga, int32_t colonna, size_t& indice_riga, int& campo);

// Whether a field is a section header, as the reader tells one.
bool e_intestazione(std::string_view campo);
