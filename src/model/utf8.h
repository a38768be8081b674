// UTF-8, as the tool's outputs and most authors' editors write text, beside
// the system's Windows-1252: one character decoded or encoded, and whether a
// text is UTF-8 beyond ASCII.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Decodes the character at s[i] and moves i past it; false, with i where it
// was, on a malformed, truncated or overlong sequence, a surrogate or a code
// point beyond U+10FFFF.
bool decodifica_utf8(std::string_view s, size_t& i, char32_t& c);

// Appends the character's UTF-8 bytes.
void codifica_utf8(std::string& s, char32_t c);

// Whether the text is well-formed UTF-8 and holds a character beyond ASCII:
// bytes that a Windows-1252 reader would show as something else.
bool utf8_oltre_ascii(std::string_view s);
