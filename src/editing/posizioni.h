// Places in a document as the editor counts them: lines end at LF, CR LF or a
// lone CR (as the field reader counts them), and a column counts UTF-16 code
// units, or UTF-8 bytes when the editor offers them. The compiler's columns
// count characters, one for each byte of the Windows-1252 text it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class unita_colonne : uint8_t { utf16, utf8 };

struct posizione_editor {
  int64_t riga = 0;       // from 0
  int64_t carattere = 0;  // from 0, in the editor's units
};

// Where each line of a text begins (byte offsets), and the text's length.
struct righe_testo {
  std::vector<size_t> inizi;
  size_t lunghezza = 0;
};

righe_testo dividi_in_righe(std::string_view testo);

// A line's bytes without its line end; empty beyond the last line.
std::string_view riga_di(std::string_view testo, const righe_testo& r, size_t riga);

// The byte offset of a position in a UTF-8 text: a column beyond its line's
// end stands at the end (as the protocol says), one inside a character at
// its start; nullopt when the line does not exist.
std::optional<size_t> offset_di(std::string_view testo, const righe_testo& r, posizione_editor p, unita_colonne u);

// The position of a byte offset of a UTF-8 text.
posizione_editor posizione_di(std::string_view testo, const righe_testo& r, size_t offset, unita_colonne u);

// The editor's column of the compiler's column `colonna` (from 1, one for
// each character) on a line of UTF-8 text; past the line's end, its end.
int64_t colonna_editor(std::string_view riga_utf8, int64_t colonna, unita_colonne u);

// The compiler's column (from 1) of an editor's column on a line of UTF-8 text.
int64_t colonna_compilatore(std::string_view riga_utf8, int64_t carattere, unita_colonne u);
