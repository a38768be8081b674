// UTF-8 sequences by their lead byte: 0xxxxxxx, 110xxxxx, 1110xxxx, 11110xxx,
// each followed by that many 10xxxxxx bytes.
#include "model/utf8.h"

bool decodifica_utf8(std::string_view s, size_t& i, char32_t& c) {
  if (i >= s.size()) return false;
  const auto b0 = static_cast<unsigned char>(s[i]);
  // The count of continuation bytes comes from the lead byte; a lone continuation byte (10xxxxxx)
  // or a lead of 11111xxx gives 4, which is refused. On any false return i is left as it was,
  // since it only moves at the end.
  const size_t seguito = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : 4;
  if (seguito == 4 || i + seguito >= s.size()) return false;
  // The mask keeps the lead byte's payload bits: 0x1F for one follower, 0x0F for two, 0x07 for
  // three.
  char32_t valore = seguito == 0 ? b0 : (b0 & (0x3F >> seguito));
  for (size_t k = 1; k <= seguito; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    valore = (valore << 6) | (b & 0x3F);
  }
  constexpr char32_t minimo[] = {0, 0x80, 0x800, 0x10000};
  // The minimum per length refuses overlong forms: C0 80 decodes to 0, which is below 0x80.
  if (valore < minimo[seguito] || (valore >= 0xD800 && valore <= 0xDFFF) || valore > 0x10FFFF) return false;
  i += seguito + 1;
  c = valore;
  return true;
}

// Example: U+00E9 gives 0xC0 | 0x03 = C3, then 0x80 | 0x29 = A9.
void codifica_utf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (c >> 6)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (c >> 12)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (c >> 18)));
    s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool utf8_oltre_ascii(std::string_view s) {
  bool oltre = false;
  size_t i = 0;
  while (i < s.size()) {
    char32_t c = 0;
    // A single malformed sequence makes the whole text false, even after a non-ASCII character; an
    // empty or all-ASCII text is false too.
    if (!decodifica_utf8(s, i, c)) return false;
    oltre = oltre || c >= 0x80;
  }
  return oltre;
}
