// The HTTP server of `scenario serve`: on 127.0.0.1 only, it answers the page
// at "/" and its event stream at "/events", nothing else, on a thread of its
// own; each compilation hands it a new page and a new event, which it sends to
// every page listening. The network machinery stays inside servitore.cpp.
#pragma once

#include <chrono>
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

// How many connections a server holds open at once, and how it keeps its page
// reachable whatever other clients do. Each connection costs a socket and a
// few kilobytes (the page and the event are shared, not copied): 64 stays far
// below any system's limit on open files, and far above what a reader's
// browser opens (a page load and a stream for each open page).
constexpr size_t connessioni_massime = 64;

// Of those, event streams take at most this many: one for each open page, and
// no reader keeps sixteen open. A stream asked for past it replaces the one
// open longest (whose page asks again after a second, as the stream tells it
// to), so the 48 connections left are always kept for the page's requests.
constexpr size_t flussi_massimi = 16;

// A head that has not come whole within this time of connecting is dropped: a
// browser sends its head at once, which on the loopback comes within
// milliseconds; the rest is room for a machine under load. A new connection
// over the cap drops, in turn, the one that has waited longest for its head,
// the one that has waited longest after its answer, or an answer stalled for
// over a second; when none can go (every connection a stream or an answer
// just begun), it is answered 503, Retry-After 1.
constexpr std::chrono::milliseconds tempo_per_la_testa{2000};

// How many connections answered 503 may be open beyond the cap while their
// answer goes out; one past them is closed as it comes.
constexpr size_t rifiuti_massimi = 16;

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
