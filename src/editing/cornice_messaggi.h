// The language server's messages on a byte stream: each a header of lines
// ("Content-Length: N", CR LF after each, an empty line last) and N bytes of
// JSON. The reader is bounded: a header longer than 8 KiB and a message
// longer than a description may be are dropped, with what went wrong said.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reading/descrizioni.h"

// No message is longer than the longest description (its text travels in one).
inline constexpr uint64_t lunghezza_massima_messaggio = lunghezza_massima_descrizione;
inline constexpr size_t lunghezza_massima_intestazione = 8192;

struct lettore_cornici {
  std::string dati;          // bytes received and not yet taken
  uint64_t da_scartare = 0;  // what is left of a message too long to keep, dropped as it comes
};

// The bytes as they come from the stream.
void aggiungi_byte(lettore_cornici& l, std::string_view byte);

enum class esito_cornice : uint8_t {
  messaggio,   // `contenuto` holds a whole message
  incompleto,  // nothing more until further bytes come
  scartato,    // something was dropped, `guasto` says what; try again
};

esito_cornice prossima_cornice(lettore_cornici& l, std::string& contenuto, std::string& guasto);

// A message with its header, ready for the stream.
std::string incornicia(std::string_view contenuto);
