// Descriptions between UTF-8 and Windows-1252, line by line as the field
// reader counts lines (CR LF, LF or a lone CR ends one).
#include "model/codifica_descrizioni.h"

#include <cstdio>

#include "model/utf16.h"
#include "model/utf8.h"
#include "model/windows_1252.h"

namespace {

// The UTF-8 byte-order mark, dropped from the front of the text before it is converted.
constexpr std::string_view segno_ordine = "\xEF\xBB\xBF";

// At least four hex digits, for example U+5317; the buffer holds the widest code point.
std::string codice_carattere(char32_t c) {
  char testo[16];
  std::snprintf(testo, sizeof testo, "U+%04X", static_cast<unsigned>(c));
  return testo;
}

std::string byte_esadecimale(unsigned char b) {
  char testo[8];
  std::snprintf(testo, sizeof testo, "0x%02X", static_cast<unsigned>(b));
  return testo;
}

}  // namespace

std::vector<intoppo_codifica> da_utf8_a_1252(std::string_view utf8, std::string& uscita, size_t massimo) {
  std::vector<intoppo_codifica> intoppi;
  uscita.clear();
  // A UTF-16 text returns before anything is converted, leaving `uscita` empty; with a `massimo`
  // of 0 it returns no place at all.
  if (const char* indizio = indizio_utf16(utf8)) {
    if (massimo > 0) intoppi.push_back({1, 1, motivo_utf16(indizio, true)});
    return intoppi;
  }
  uscita.reserve(utf8.size());
  if (utf8.starts_with(segno_ordine)) utf8.remove_prefix(segno_ordine.size());
  int32_t riga = 1, colonna = 1;
  // Once a line has a place recorded, other problems on it are skipped, so 300 bad bytes on one
  // line give a single place.
  int32_t riga_segnalata = 0;  // one place per line is enough to point at it
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    unsigned char b = 0;
    const size_t inizio = i;
    std::string motivo;
    // A malformed sequence consumes one byte and writes one '?', so each later column still
    // matches the converted text.
    if (!decodifica_utf8(utf8, i, c)) {
      motivo = "byte " + byte_esadecimale(static_cast<unsigned char>(utf8[i])) +
               " is not UTF-8: the file is not in UTF-8 (without --encoding it is read as Windows-1252)";
      i += 1;
      b = '?';
    } else if (!byte_1252(c, b)) {
      motivo = "\"" + std::string(utf8.substr(inizio, i - inizio)) + "\" (" + codice_carattere(c) +
               ") has no Windows-1252 form, the character set the simulator reads";
      // A character Windows-1252 lacks still takes one output byte, '?', however many UTF-8 bytes
      // it had.
      b = '?';
    }
    if (!motivo.empty() && riga_segnalata != riga && intoppi.size() < massimo) {
      intoppi.push_back({riga, colonna, std::move(motivo)});
      riga_segnalata = riga;
    }
    uscita.push_back(static_cast<char>(b));
    // A CR LF pair ends one line: the LF after a CR neither starts another line nor adds a column.
    // A lone LF or CR moves to the next line's column 1.
    const bool cr_lf = b == '\n' && inizio > 0 && utf8[inizio - 1] == '\r';
    if ((b == '\r' || b == '\n') && !cr_lf) {
      riga += 1;
      colonna = 1;
    } else if (b != '\n') {
      colonna += 1;
    }
  }
  return intoppi;
}

// Byte 0 maps to character 0 and converts; any other byte that maps to 0 is unused, and the
// conversion stops there. `uscita` then holds only the bytes before it, as in "ab\x81", which
// stops at offset 2.
bool da_1252_a_utf8(std::string_view byte, std::string& uscita, size_t& inutilizzato) {
  uscita.clear();
  uscita.reserve(byte.size());
  for (size_t i = 0; i < byte.size(); ++i) {
    const char32_t c = carattere_1252(static_cast<unsigned char>(byte[i]));
    if (c == 0 && byte[i] != 0) {
      inutilizzato = i;
      return false;
    }
    codifica_utf8(uscita, c);
  }
  return true;
}
