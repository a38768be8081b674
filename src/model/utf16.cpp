// Telling a text saved as UTF-16 by its first bytes.
#include "model/utf16.h"

namespace {

// Whether every byte at an even (`primo` 0) or odd (1) place of the text is a NUL.
bool nul_a_passo_due(std::string_view testo, size_t primo) {
  for (size_t i = primo; i < testo.size(); i += 2) {
    if (testo[i] != '\0') return false;
  }
  return true;
}

}  // namespace

const char* indizio_utf16(std::string_view inizio) {
  if (inizio.starts_with("\xFF\xFE")) return "it begins with the byte-order mark FF FE";
  if (inizio.starts_with("\xFE\xFF")) return "it begins with the byte-order mark FE FF";
  // A line end is one byte beside its NUL: the first one ends the first
  // line's characters, each a byte and a NUL.
  const std::string_view riga = inizio.substr(0, inizio.find_first_of("\r\n"));
  if (riga.size() < 2) return nullptr;
  if (nul_a_passo_due(riga, 1) || nul_a_passo_due(riga, 0)) return "its first line has a NUL at every second byte";
  return nullptr;
}

std::string motivo_utf16(const char* indizio, bool con_utf8) {
  return std::string("the description is saved as UTF-16 (") + indizio + "): " +
         (con_utf8 ? "save it as UTF-8, or as Windows-1252 and compile without --encoding"
                   : "save it as Windows-1252, or as UTF-8 and compile with --encoding utf-8");
}
