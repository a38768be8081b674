// The encodings an author's description may be written in: Windows-1252, the
// simulator's own, read byte for byte as ever; or UTF-8 (--encoding utf-8),
// converted to Windows-1252 before it is read, and written back so by
// decompile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What does not convert, and where: the line and the column (from 1) the field
// reader gives it in the converted text, where each character is one byte.
struct intoppo_codifica {
  int32_t riga = 0;
  int32_t colonna = 0;
  std::string motivo;
};

// A UTF-8 description in Windows-1252, its line ends kept and a leading
// byte-order mark dropped. Returns the first `massimo` places where it does not
// convert: a malformed sequence, a character that Windows-1252 lacks; none
// when it converts whole. A text saved as UTF-16 gives one place, line 1.
std::vector<intoppo_codifica> da_utf8_a_1252(std::string_view utf8, std::string& uscita, size_t massimo);

// A Windows-1252 text in UTF-8; false, with the offset of the byte, at the
// first byte the code page leaves unused (it stands for no character).
bool da_1252_a_utf8(std::string_view byte, std::string& uscita, size_t& inutilizzato);
