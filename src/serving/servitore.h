// The HTTP server of `scenario serve`: on 127.0.0.1 only, it answers the page
// at "/" and its event stream at "/events", nothing else, on a thread of its
// own; each compilation hands it a new page and a new event, which it sends to
// every page listening. The network machinery stays inside servitore.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/errore_file.h"

struct servitore;
struct chiudi_servitore {
  void operator()(servitore* s) const;  // stops it and waits for its thread
};
using servizio = std::unique_ptr<servitore, chiudi_servitore>;

// What one compilation gives to the server.
struct contenuto_servito {
  std::string pagina;  // the whole HTML page, as served at "/"
  std::string evento;  // the JSON value of the event sent to pages listening
};

// A server has at most this many connections open at once; one more is
// closed as soon as it is accepted.
constexpr size_t connessioni_massime = 32;

// A request whose head has not come whole within this many seconds is closed.
constexpr int secondi_per_la_testa = 10;

// Opens the port on 127.0.0.1 (0: one that the system chooses) and listens,
// into `s`. Requests wait there, unanswered, until the first content is
// published. On failure `s` stays empty, and the result says why in the
// user's words.
std::optional<errore_file> apri_servizio(uint16_t porta, servizio& s);

// The port listened on (the one chosen, for 0).
uint16_t porta_servita(const servitore& s);

// Hands a new content to the server: the page from now on, and an event for
// every page listening. A page that has not taken the previous event yet gets
// only the newest one. The first call starts answering.
void pubblica(servitore& s, contenuto_servito c);
