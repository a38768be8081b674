// Windows-1252 encoding and the emission of the content lists.
#include "content/emissione.h"

#include <cstdint>
#include <cstring>

#include "model/nomi_file.h"
#include "model/utf8.h"
#include "model/windows_1252.h"

// Appends one byte to uscita for each decoded code point. The loop relies on decodifica_utf8
// moving i past each sequence. On the first bad sequence, or on a code point with no Windows-1252
// byte, it returns false and keeps the bytes already appended.
bool codifica_1252(std::string_view utf8, std::string& uscita) {
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    unsigned char b = 0;
    if (!decodifica_utf8(utf8, i, c) || !byte_1252(c, b)) return false;
    uscita.push_back(static_cast<char>(b));
  }
  return true;
}

// Encodes each line before marcatore_fine and ends it with CRLF, so the lines "a", "b" and then
// the marker give "a\r\nb\r\n". The match is by content (strcmp), and lines after the marker are
// never read.
std::optional<std::string> testo_lista(lista_righe righe) {
  std::string testo;
  for (const char* riga : righe) {
    if (std::strcmp(riga, marcatore_fine) == 0) return testo;
    // A line holding its own CR or LF would break the one-line-per-entry layout, so it is refused
    // just like an unencodable character.
    if (std::strpbrk(riga, "\r\n") != nullptr || !codifica_1252(riga, testo)) return std::nullopt;
    testo += "\r\n";
  }
  return std::nullopt;  // a list without its end marker
}

std::optional<errore_file> emetti(lista_righe righe, const std::filesystem::path& destinazione) {
  std::optional<std::string> testo = testo_lista(righe);
  // This message names only the encoding, though an embedded CR/LF or a missing end marker also
  // ends here. Nothing is written in any of these cases.
  if (!testo) return errore_file{destinazione, "content list holds a character without a Windows-1252 byte"};
  return sostituisci_file(destinazione, *testo);
}

// Each dati_ function pairs one fixed list with a file name taken from the area. The area chooses
// only the name.
std::optional<errore_file> dati_linea(const area_lavoro& a, const std::filesystem::path& cartella) {
  return emetti(righe_linea(), cartella / nome_descrizione_linea(a));
}
std::optional<errore_file> dati_treno(const area_lavoro& a, const std::filesystem::path& cartella) {
  return emetti(righe_treno(), cartella / nome_descrizione_treno(a));
}
std::optional<errore_file> dati_note(const area_lavoro& a, const std::filesystem::path& cartella) {
  return emetti(righe_note(), cartella / nome_note(a));
}
std::optional<errore_file> dati_rallentamenti(const area_lavoro& a, const std::filesystem::path& cartella) {
  return emetti(righe_rallentamenti(), cartella / nome_rallentamenti(a));
}
std::optional<errore_file> dati_scheda(const area_lavoro& a, const std::filesystem::path& cartella) {
  return emetti(righe_scheda(), cartella / nome_scheda(a));
}
