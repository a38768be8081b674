// One HTTP request as serve reads it: its head only (serve answers GET and
// HEAD and takes no body), bounded in size, and the answer chosen for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "drawing/pagina_vista.h"

// A head longer than this is refused whole (431) before it is parsed: what a
// browser sends to serve is a few hundred bytes.
constexpr size_t limite_testa_http = 8192;

// The page is at "/", its event stream at the page's own `percorso_eventi`.

// A header that a request may carry once only: its value, and how many came.
struct intestazione_unica {
  std::string valore;
  int32_t viste = 0;
};

struct richiesta_http {
  std::string metodo;         // "GET"
  std::string percorso;       // the target's path, its query left out
  bool versione_1_1 = false;  // HTTP/1.1, not 1.0
  intestazione_unica host;    // the Host header as sent
  intestazione_unica origine; // Origin: the page that asks, where a browser says it
  intestazione_unica sito;    // Sec-Fetch-Site: how the asking page's site stands to serve's
  bool con_corpo = false;     // a Content-Length other than 0, or a Transfer-Encoding
};

// How far the bytes read of a head have come.
enum class stato_testa : uint8_t {
  incompleta,  // its blank line has not come yet
  completa,    // it ends at `fine`, just past its blank line
  malformata,  // a byte no head holds has come: a control byte, or a CR not before LF
};

struct fine_testa {
  stato_testa stato = stato_testa::incompleta;
  size_t fine = 0;
};

// How far the looking for a head's end has got, kept between the pieces read
// so that each byte is looked at once, however finely a client cuts its head.
struct ricerca_testa {
  size_t esaminati = 0;    // the bytes looked at
  bool riga_vuota = true;  // nothing yet on the line being read
};

// Where a head ends, looked for in what has been read of it so far, from
// where `r` says the last look stopped. A bare LF is taken for a CR LF, as
// HTTP allows readers to; a bare CR ends nothing and makes the head
// malformed, since readers that disagree on it are how requests get
// smuggled. A byte that no head may hold is told at once, so that what is not
// HTTP (a TLS hello, say) is answered without waiting.
fine_testa cerca_fine_testa(std::string_view letto, ricerca_testa& r);

// The same, for bytes looked at from their start.
fine_testa cerca_fine_testa(std::string_view letto);

// Parses a whole head (request line and header lines); false when it is not
// an HTTP/1.x request.
bool leggi_testa_http(std::string_view testa, richiesta_http& r);

enum class risposta_http : uint8_t {
  pagina,              // 200, the page
  eventi,              // 200, the event stream
  richiesta_errata,    // 400
  origine_rifiutata,   // 403: the event stream asked for by another site's page
  non_trovato,         // 404
  metodo_non_ammesso,  // 405
  corpo_rifiutato,     // 413
  host_rifiutato,      // 421: a Host other than the loopback address served
  testa_troppo_lunga,  // 431
  occupato,            // 503: every connection taken, none that can be let go
};

// The answer to a parsed request for the server at 127.0.0.1:`porta`. The Host
// is looked at first: a page of another site that reaches the loopback through
// a name of its own (DNS rebinding) learns nothing, not even which paths exist.
risposta_http scegli_risposta(const richiesta_http& r, uint16_t porta);

// Whether a Host header names the loopback address served: 127.0.0.1 or
// localhost (any case) with the port (which may be left out only for port 80).
bool host_servito(std::string_view host, uint16_t porta);

// Whether the event stream may go to the page that asks for it: a browser
// says which page asks (Origin, which must be the origin of the Host asked)
// and how its site stands to serve's (Sec-Fetch-Site: only serve's own page,
// or the reader typing the address, may hold a stream open). A request that
// says neither comes from no browser's page, and is let through.
bool origine_ammessa(const richiesta_http& r);

// The status line's code and words of an answer.
int32_t codice_http(risposta_http r);
const char* parole_http(risposta_http r);

// The whole answer of a refusal (every answer but the page and the stream):
// status line, headers and, but to a HEAD, a one-line text body; the
// connection closes after it.
std::string rifiuto_http(risposta_http r, uint16_t porta, bool solo_testa);

// The head of the page's answer, for a body of `lunghezza` bytes.
std::string testa_pagina_http(size_t lunghezza);

// The head of the event stream's answer: to a GET the stream then stays open
// and opens with `inizio_eventi`; to a HEAD the connection closes.
std::string testa_eventi_http(bool solo_testa);

// What the stream sends before its first event: how long a page that loses
// it waits before it asks again.
constexpr std::string_view inizio_eventi = "retry: 1000\n\n";

// The answer that the bytes read so far of a connection's head call for, as
// serve writes it before the page's body or the stream's events: which
// answer, whether the request is a HEAD (which gets no body, whatever the
// answer), and the bytes (for the page and the stream, the head alone).
struct risposta_a_testa {
  risposta_http scelta = risposta_http::richiesta_errata;
  bool solo_testa = false;
  std::string testo;
};

// Nothing while the head may still come whole; else the answer to it, for a
// page of `lunghezza_pagina` bytes: 431 for a head past limite_testa_http,
// 400 for a malformed one, else the answer chosen for the request. `ricerca`
// carries the look for the head's end from one piece read to the next.
std::optional<risposta_a_testa> risposta_al_letto(std::string_view letto, ricerca_testa& ricerca, uint16_t porta,
                                                  size_t lunghezza_pagina);

// One server-sent event: its id, then its data (a line of its own for each
// line of the data; a JSON value written on one line has one).
std::string evento_sse(uint64_t id, std::string_view dati);
