// Case-blind comparison and search over ASCII letters: the keywords, the file
// names and the HTTP header names compare this way, whatever the locale, and
// leave every byte above 127 as it is.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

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

// How many bytes to change, add or drop to turn one text into the other, the
// ASCII letters compared without their case: how near a misspelt word is to
// the keyword or header it was meant to be.
inline size_t distanza_senza_maiuscole(std::string_view a, std::string_view b) {
  std::vector<size_t> riga(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) riga[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonale = riga[0];
    riga[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t sopra = riga[j];
      const bool uguali = minuscola_ascii(a[i - 1]) == minuscola_ascii(b[j - 1]);
      riga[j] = std::min({sopra + 1, riga[j - 1] + 1, diagonale + (uguali ? 0 : 1)});
      diagonale = sopra;
    }
  }
  return riga[b.size()];
}
