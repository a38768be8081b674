// Formatting: the values of each kind of row in aligned columns, numbers to
// the right, as the program writes its own descriptions. Only blanks next to
// a comma and at a line's ends change, never between two values that blanks
// alone separate, never inside a quoted text nor after one on its line: the
// field reader skips and drops exactly those, so the formatted text compiles
// to the same bytes. Comments, blank lines, each keyword's spelling and the
// line ends stay as they are; formatting twice changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One line replaced: its number (from 0) and its new text, without its line end.
struct riga_formattata {
  size_t riga = 0;
  std::string testo;
};

// The lines of the text (the editor's, UTF-8) from `prima` to `ultima` that
// formatting changes; `descrizione` is in_linea or in_treno.
std::vector<riga_formattata> formatta(std::string_view testo, uint8_t descrizione, size_t prima = 0,
                                      size_t ultima = SIZE_MAX);

// The whole text formatted.
std::string testo_formattato(std::string_view testo, uint8_t descrizione);
