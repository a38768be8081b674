// Case-blind comparison and search over ASCII letters: the keywords, the file
// names and the HTTP header names compare this way, whatever the locale, and
// leave every byte above 127 as it is.
#pragma once

#include <string>
#include <string_view>

// The letter in lower case when it is an ASCII capital, otherwise the byte.
constexpr char minuscola_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text with its ASCII capitals in lower case.
inline std::string minuscolo_ascii(std::string_view testo) {
  std::string risultato(testo);
  for (char& c : risultato) c = minuscola_ascii(c);
  return risultato;
}

// Whether two texts are equal but for the case of their ASCII letters.
constexpr bool uguali_senza_maiuscole(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (minuscola_ascii(a[i]) != minuscola_ascii(b[i])) return false;
  }
  return true;
}

// Whether the text ends with `coda`, whatever the case of their ASCII letters.
constexpr bool finisce_senza_maiuscole(std::string_view testo, std::string_view coda) {
  return testo.size() >= coda.size() && uguali_senza_maiuscole(testo.substr(testo.size() - coda.size()), coda);
}

// Whether `chiave` stands anywhere in `campo`, whatever the case of their
// ASCII letters (the keyword test of the descriptions' rows).
constexpr bool contiene_maiuscole_minuscole(std::string_view campo, std::string_view chiave) {
  if (chiave.size() > campo.size()) return false;
  for (size_t i = 0; i + chiave.size() <= campo.size(); ++i) {
    if (uguali_senza_maiuscole(campo.substr(i, chiave.size()), chiave)) return true;
  }
  return false;
}
