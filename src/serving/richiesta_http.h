// One HTTP request as serve reads it: its head only (serve answers GET and
// HEAD and takes no body), bounded in size, and the answer chosen for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/pagina_vista.h"

// A head longer than this is refused whole (431) before it is parsed: what a
// browser sends to serve is a few hundred bytes.
constexpr size_t limite_testa_http = 8192;

// The page is at "/", its event stream at the page's own `percorso_eventi`.

struct richiesta_http {
  std::string metodo;        // "GET"
  std::string percorso;      // the target's path, its query left out
  std::string host;          // the Host header as sent
  int32_t host_visti = 0;    // how many Host headers came
  bool con_corpo = false;    // a Content-Length other than 0, or a Transfer-Encoding
};

// Where a head ends: the offset just past its blank line, or 0 while it has
// not ended yet. A bare LF is taken for a CR LF, as HTTP allows readers to.
size_t fine_testa_http(std::string_view letto);

// Parses a whole head (request line and header lines); false when it is not
// an HTTP/1.x request.
bool leggi_testa_http(std::string_view testa, richiesta_http& r);

enum class risposta_http : uint8_t {
  pagina,              // 200, the page
  eventi,              // 200, the event stream
  richiesta_errata,    // 400
  non_trovato,         // 404
  metodo_non_ammesso,  // 405
  corpo_rifiutato,     // 413
  host_rifiutato,      // 421: a Host other than the loopback address served
  testa_troppo_lunga,  // 431
};

// The answer to a parsed request for the server at 127.0.0.1:`porta`. The Host
// is looked at first: a page of another site that reaches the loopback through
// a name of its own (DNS rebinding) learns nothing, not even which paths exist.
risposta_http scegli_risposta(const richiesta_http& r, uint16_t porta);

// Whether a Host header names the loopback address served: 127.0.0.1 or
// localhost (any case) with the port (which may be left out only for port 80).
bool host_servito(std::string_view host, uint16_t porta);

// The status line's code and words of an answer.
int32_t codice_http(risposta_http r);
const char* parole_http(risposta_http r);

// The whole answer of a refusal (every answer but the page and the stream):
// status line, headers and a one-line text body; the connection closes after it.
std::string rifiuto_http(risposta_http r, uint16_t porta);

// The head of the page's answer, for a body of `lunghezza` bytes.
std::string testa_pagina_http(size_t lunghezza);

// The head of the event stream's answer; the stream then stays open.
std::string testa_eventi_http();

// One server-sent event: its id, then its data (a line of its own for each
// line of the data; a JSON value written on one line has one).
std::string evento_sse(uint64_t id, std::string_view dati);
