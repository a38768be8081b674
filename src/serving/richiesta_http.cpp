// The HTTP requests serve reads and the answers it writes, as text: no socket
// here, so that every rule is tested on its own.
#include "serving/richiesta_http.h"

#include <vector>

namespace {

std::string_view senza_cr(std::string_view riga) {
  if (!riga.empty() && riga.back() == '\r') riga.remove_suffix(1);
  return riga;
}

char minuscola(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool uguali_senza_maiuscole(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (minuscola(a[i]) != minuscola(b[i])) return false;
  }
  return true;
}

// The characters of a method or a header's name.
bool carattere_nome(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool nome_valido(std::string_view nome) {
  if (nome.empty()) return false;
  for (char c : nome) {
    if (!carattere_nome(c)) return false;
  }
  return true;
}

std::string_view spogliato(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

// A header's value holds no control byte but the tab.
bool valore_valido(std::string_view v) {
  for (char c : v) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F) return false;
  }
  return true;
}

bool bersaglio_valido(std::string_view b) {
  for (char c : b) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

void conta(intestazione_unica& h, std::string_view valore) {
  h.valore = valore;
  ++h.viste;
}

bool leggi_riga_richiesta(std::string_view riga, richiesta_http& r) {
  const size_t primo = riga.find(' ');
  if (primo == std::string_view::npos) return false;
  const size_t secondo = riga.find(' ', primo + 1);
  if (secondo == std::string_view::npos || riga.find(' ', secondo + 1) != std::string_view::npos) return false;
  const std::string_view metodo = riga.substr(0, primo);
  const std::string_view bersaglio = riga.substr(primo + 1, secondo - primo - 1);
  const std::string_view versione = riga.substr(secondo + 1);
  if (!nome_valido(metodo) || (versione != "HTTP/1.1" && versione != "HTTP/1.0")) return false;
  // Only the origin form ("/path?query"), in visible ASCII as browsers send
  // it: serve is nobody's proxy.
  if (bersaglio.empty() || bersaglio.front() != '/' || !bersaglio_valido(bersaglio)) return false;
  r.metodo = metodo;
  r.versione_1_1 = versione == "HTTP/1.1";
  r.percorso = bersaglio.substr(0, bersaglio.find_first_of("?#"));
  return true;
}

bool leggi_intestazione(std::string_view riga, richiesta_http& r) {
  const size_t due_punti = riga.find(':');
  if (due_punti == std::string_view::npos) return false;
  const std::string_view nome = riga.substr(0, due_punti);
  const std::string_view valore = spogliato(riga.substr(due_punti + 1));
  // A name followed by blanks, or a line folded onto the previous one, is
  // refused: readers that disagree on them are how requests get smuggled.
  if (!nome_valido(nome) || !valore_valido(valore)) return false;
  if (uguali_senza_maiuscole(nome, "host")) {
    conta(r.host, valore);
  } else if (uguali_senza_maiuscole(nome, "origin")) {
    conta(r.origine, valore);
  } else if (uguali_senza_maiuscole(nome, "sec-fetch-site")) {
    conta(r.sito, valore);
  } else if (uguali_senza_maiuscole(nome, "content-length")) {
    if (valore != "0") r.con_corpo = true;
  } else if (uguali_senza_maiuscole(nome, "transfer-encoding")) {
    r.con_corpo = true;
  }
  return true;
}

}  // namespace

fine_testa cerca_fine_testa(std::string_view letto, ricerca_testa& r) {
  for (; r.esaminati < letto.size(); ++r.esaminati) {
    const size_t i = r.esaminati;
    const auto u = static_cast<unsigned char>(letto[i]);
    if (u == '\r') {
      if (i + 1 == letto.size()) break;  // its LF may be on its way: looked at again then
      if (letto[i + 1] != '\n') return {stato_testa::malformata, 0};
      continue;
    }
    if (u == '\n') {
      if (r.riga_vuota) return {stato_testa::completa, i + 1};
      r.riga_vuota = true;
      continue;
    }
    if ((u < 0x20 && u != '\t') || u == 0x7F) return {stato_testa::malformata, 0};
    r.riga_vuota = false;
  }
  return {stato_testa::incompleta, 0};
}

fine_testa cerca_fine_testa(std::string_view letto) {
  ricerca_testa r;
  return cerca_fine_testa(letto, r);
}

bool leggi_testa_http(std::string_view testa, richiesta_http& r) {
  r = richiesta_http{};
  std::vector<std::string_view> righe;
  size_t inizio = 0;
  for (size_t a_capo = testa.find('\n'); a_capo != std::string_view::npos; a_capo = testa.find('\n', inizio)) {
    righe.push_back(senza_cr(testa.substr(inizio, a_capo - inizio)));
    inizio = a_capo + 1;
  }
  if (inizio != testa.size()) return false;  // a head ends with its line end
  if (righe.size() < 2 || !righe.back().empty()) return false;
  if (!leggi_riga_richiesta(righe.front(), r)) return false;
  for (size_t i = 1; i + 1 < righe.size(); ++i) {
    if (!leggi_intestazione(righe[i], r)) return false;
  }
  return true;
}

bool host_servito(std::string_view host, uint16_t porta) {
  const size_t due_punti = host.rfind(':');
  std::string_view nome = host;
  if (due_punti != std::string_view::npos) {
    if (host.substr(due_punti + 1) != std::to_string(porta)) return false;
    nome = host.substr(0, due_punti);
  } else if (porta != 80) {
    return false;
  }
  return nome == "127.0.0.1" || uguali_senza_maiuscole(nome, "localhost");
}

bool origine_ammessa(const richiesta_http& r) {
  if (r.origine.viste > 0) {
    const std::string_view origine = r.origine.valore;
    constexpr std::string_view schema = "http://";
    if (!origine.starts_with(schema) || !uguali_senza_maiuscole(origine.substr(schema.size()), r.host.valore)) {
      return false;
    }
  }
  // "same-site" too is refused: another port of the loopback is the same site.
  return r.sito.viste == 0 || r.sito.valore == "same-origin" || r.sito.valore == "none";
}

risposta_http scegli_risposta(const richiesta_http& r, uint16_t porta) {
  if (r.host.viste > 1 || r.origine.viste > 1 || r.sito.viste > 1) return risposta_http::richiesta_errata;
  // HTTP/1.1 requires a Host; a 1.0 request without one is only not ours.
  if (r.host.viste == 0) return r.versione_1_1 ? risposta_http::richiesta_errata : risposta_http::host_rifiutato;
  if (!host_servito(r.host.valore, porta)) return risposta_http::host_rifiutato;
  if (r.con_corpo) return risposta_http::corpo_rifiutato;
  if (r.metodo != "GET" && r.metodo != "HEAD") return risposta_http::metodo_non_ammesso;
  if (r.percorso == "/") return risposta_http::pagina;
  if (r.percorso == percorso_eventi) return origine_ammessa(r) ? risposta_http::eventi : risposta_http::origine_rifiutata;
  return risposta_http::non_trovato;
}

int32_t codice_http(risposta_http r) {
  switch (r) {
    case risposta_http::pagina:
    case risposta_http::eventi: return 200;
    case risposta_http::richiesta_errata: return 400;
    case risposta_http::origine_rifiutata: return 403;
    case risposta_http::non_trovato: return 404;
    case risposta_http::metodo_non_ammesso: return 405;
    case risposta_http::corpo_rifiutato: return 413;
    case risposta_http::host_rifiutato: return 421;
    case risposta_http::testa_troppo_lunga: return 431;
    case risposta_http::occupato: return 503;
  }
  return 500;
}

const char* parole_http(risposta_http r) {
  switch (r) {
    case risposta_http::pagina:
    case risposta_http::eventi: return "OK";
    case risposta_http::richiesta_errata: return "Bad Request";
    case risposta_http::origine_rifiutata: return "Forbidden";
    case risposta_http::non_trovato: return "Not Found";
    case risposta_http::metodo_non_ammesso: return "Method Not Allowed";
    case risposta_http::corpo_rifiutato: return "Content Too Large";
    case risposta_http::host_rifiutato: return "Misdirected Request";
    case risposta_http::testa_troppo_lunga: return "Request Header Fields Too Large";
    case risposta_http::occupato: return "Service Unavailable";
  }
  return "Internal Server Error";
}

namespace {

std::string spiegazione(risposta_http r, uint16_t porta) {
  const std::string indirizzo = "http://127.0.0.1:" + std::to_string(porta) + "/";
  switch (r) {
    case risposta_http::richiesta_errata: return "scenario serve cannot read this request";
    case risposta_http::origine_rifiutata:
      return "scenario serve sends its event stream to its own page only, at " + indirizzo;
    case risposta_http::non_trovato:
      return "scenario serve serves the page at / and its event stream at " + std::string(percorso_eventi) +
             ", nothing else";
    case risposta_http::metodo_non_ammesso: return "scenario serve answers GET and HEAD only";
    case risposta_http::corpo_rifiutato: return "scenario serve takes no request body";
    case risposta_http::host_rifiutato: return "scenario serve answers only at " + indirizzo;
    case risposta_http::testa_troppo_lunga:
      return "scenario serve takes requests of at most " + std::to_string(limite_testa_http) + " bytes";
    case risposta_http::occupato: return "scenario serve has too many connections open; try again in a moment";
    default: return "";
  }
}

// What every answer says about itself: nothing is kept by a cache or guessed
// as another type, and no page of any site may hold it in a frame (the page's
// own policy, in its head, says what it may load; a frame's ancestors only a
// header can name).
constexpr const char* intestazioni_comuni =
    "Cache-Control: no-store\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "Content-Security-Policy: frame-ancestors 'none'\r\n";

std::string riga_stato(risposta_http r) {
  return "HTTP/1.1 " + std::to_string(codice_http(r)) + " " + parole_http(r) + "\r\n";
}

}  // namespace

std::string rifiuto_http(risposta_http r, uint16_t porta, bool solo_testa) {
  const std::string corpo = spiegazione(r, porta) + "\n";
  std::string testa = riga_stato(r) + "Content-Type: text/plain; charset=utf-8\r\n" + intestazioni_comuni;
  if (r == risposta_http::metodo_non_ammesso) testa += "Allow: GET, HEAD\r\n";
  if (r == risposta_http::occupato) testa += "Retry-After: 1\r\n";
  // A HEAD's answer says the length the body would have, and sends none.
  testa += "Content-Length: " + std::to_string(corpo.size()) + "\r\nConnection: close\r\n\r\n";
  return solo_testa ? testa : testa + corpo;
}

std::string testa_pagina_http(size_t lunghezza) {
  return riga_stato(risposta_http::pagina) + "Content-Type: text/html; charset=utf-8\r\n" + intestazioni_comuni +
         "Referrer-Policy: no-referrer\r\nContent-Length: " + std::to_string(lunghezza) +
         "\r\nConnection: close\r\n\r\n";
}

std::string testa_eventi_http(bool solo_testa) {
  // No length: the stream lasts as long as the connection.
  return riga_stato(risposta_http::eventi) + "Content-Type: text/event-stream; charset=utf-8\r\n" +
         intestazioni_comuni + (solo_testa ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n");
}

std::optional<risposta_a_testa> risposta_al_letto(std::string_view letto, ricerca_testa& ricerca, uint16_t porta,
                                                  size_t lunghezza_pagina) {
  // Only the bytes a head may have are looked at: what comes after them
  // changes nothing, however the network cuts it.
  const fine_testa f = cerca_fine_testa(letto.substr(0, limite_testa_http), ricerca);
  if (f.stato == stato_testa::incompleta && letto.size() < limite_testa_http) return std::nullopt;
  risposta_a_testa a;
  // Methods are case-sensitive: only "HEAD" is a HEAD, even in a head refused.
  a.solo_testa = letto.starts_with("HEAD ");
  if (f.stato == stato_testa::malformata) {
    a.scelta = risposta_http::richiesta_errata;
  } else if (f.stato == stato_testa::incompleta) {
    a.scelta = risposta_http::testa_troppo_lunga;
  } else {
    richiesta_http r;
    a.scelta = leggi_testa_http(letto.substr(0, f.fine), r) ? scegli_risposta(r, porta)
                                                              : risposta_http::richiesta_errata;
  }
  switch (a.scelta) {
    case risposta_http::pagina: a.testo = testa_pagina_http(lunghezza_pagina); break;
    case risposta_http::eventi: a.testo = testa_eventi_http(a.solo_testa); break;
    default: a.testo = rifiuto_http(a.scelta, porta, a.solo_testa); break;
  }
  return a;
}

std::string evento_sse(uint64_t id, std::string_view dati) {
  std::string evento = "id: " + std::to_string(id) + "\n";
  // CR, LF and CR LF all end a line of the stream: each line of the data goes
  // on a "data:" line of its own, which the page joins back with LF.
  size_t inizio = 0;
  while (true) {
    const size_t fine = dati.find_first_of("\r\n", inizio);
    evento += "data: ";
    evento += dati.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
    evento += "\n";
    if (fine == std::string_view::npos) break;
    inizio = fine + (dati[fine] == '\r' && fine + 1 < dati.size() && dati[fine + 1] == '\n' ? 2 : 1);
  }
  return evento + "\n";
}
