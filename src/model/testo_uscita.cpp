// Windows-1252 to UTF-8 for the outputs, UTF-8 made printable, and message lines.
#include "model/testo_uscita.h"

#include <cstdint>
#include <cstdio>

#include "model/utf8.h"
#include "model/windows_1252.h"

namespace {

constexpr char32_t sostituto = 0xFFFD;

bool stampabile(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }

void aggiungi_codice(std::string& s, const char* formato, unsigned valore) {
  char codice[8];
  std::snprintf(codice, sizeof codice, formato, valore);
  s += codice;
}

void aggiungi_xml(std::string& s, char32_t c) {
  switch (c) {
    case '&': s += "&amp;"; break;
    case '<': s += "&lt;"; break;
    case '>': s += "&gt;"; break;
    case '"': s += "&quot;"; break;
    case '\'': s += "&apos;"; break;
    default: codifica_utf8(s, c != 0 && stampabile(c) ? c : sostituto);
  }
}

// Decodes one UTF-8 character at s[i] and moves i past it; a malformed,
// truncated or overlong sequence, or a surrogate, gives U+FFFD for its first byte.
char32_t prossimo_utf8(std::string_view s, size_t& i) {
  char32_t c = 0;
  if (decodifica_utf8(s, i, c)) return c;
  i += 1;
  return sostituto;
}

// What a UTF-8 text shows byte by byte as \xNN: a malformed sequence always,
// and with `controlli` a character that does not print; with `virgolette`,
// \" and \\ are escaped besides.
struct mostra_byte {
  bool controlli = true;
  bool virgolette = false;
};

// Appends the UTF-8 text, each byte that `modo` asks for shown as \xNN.
void aggiungi_stampabile(std::string& s, std::string_view utf8, mostra_byte modo) {
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t inizio = i;
    const char32_t c = prossimo_utf8(utf8, i);
    const bool malformato = c == sostituto && i - inizio == 1;
    if (malformato || (modo.controlli && !stampabile(c))) {
      for (size_t k = inizio; k < i; ++k) aggiungi_codice(s, "\\x%02X", static_cast<unsigned char>(utf8[k]));
    } else {
      if (modo.virgolette && (c == '"' || c == '\\')) s.push_back('\\');
      s.append(utf8.substr(inizio, i - inizio));
    }
  }
}

}  // namespace

std::string testo_stampabile(std::string_view utf8) {
  std::string s;
  aggiungi_stampabile(s, utf8, {});
  return s;
}

std::string citazione_utf8(std::string_view utf8) {
  std::string s = "\"";
  aggiungi_stampabile(s, utf8, {.virgolette = true});
  return s + "\"";
}

std::string citazione_testo(std::string_view byte_1252) {
  std::string s = "\"";
  for (char b : byte_1252) {
    auto u = static_cast<unsigned char>(b);
    char32_t c = carattere_1252(u);
    if (c == '"' || c == '\\') {
      s.push_back('\\');
      s.push_back(static_cast<char>(c));
    } else if (c == 0 || !stampabile(c)) {
      aggiungi_codice(s, "\\x%02X", u);
    } else {
      codifica_utf8(s, c);
    }
  }
  return s + "\"";
}

std::string utf8_con_byte_mostrati(std::string_view utf8) {
  std::string s;
  aggiungi_stampabile(s, utf8, {.controlli = false});
  return s;
}

std::string testo_xml(std::string_view byte_1252) {
  std::string s;
  for (char b : byte_1252) aggiungi_xml(s, carattere_1252(static_cast<unsigned char>(b)));
  return s;
}

std::string testo_xml_utf8(std::string_view utf8) {
  std::string s;
  size_t i = 0;
  while (i < utf8.size()) aggiungi_xml(s, prossimo_utf8(utf8, i));
  return s;
}

void stampa_riga(std::FILE* uscita, std::string_view riga) {
  const std::string testo = testo_stampabile(riga) + "\n";
  std::fwrite(testo.data(), 1, testo.size(), uscita);
}
