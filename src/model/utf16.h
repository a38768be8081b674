// A description saved as UTF-16, as some editors save text by default: told
// apart before it is read, since neither encoding the descriptions may be
// written in (Windows-1252, UTF-8) reads it: its bytes would be taken for
// fields one by one.
#pragma once

#include <string>
#include <string_view>

// What gives a text away as UTF-16: a byte-order mark (FF FE or FE FF) at its
// start, or a NUL at every second byte of its first line ("it begins with the
// byte-order mark FF FE"); nullptr for any other text. `inizio` is the text's
// start, its first line whole where it can be.
const char* indizio_utf16(std::string_view inizio);

// Why a description saved as UTF-16 is refused, and what to do: save it as
// Windows-1252, or as UTF-8 and compile with --encoding utf-8 (`con_utf8`:
// that option is given already).
std::string motivo_utf16(const char* indizio, bool con_utf8);
