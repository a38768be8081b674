// The server of `scenario serve` over standalone Asio: one thread runs every
// connection, so that the content and the connections are only ever touched
// there; the compiling thread hands each new content over by posting it.
#include "serving/servitore.h"

#include <array>
#include <chrono>
#include <set>
#include <thread>

#include <asio.hpp>

#include "serving/richiesta_http.h"

using asio::ip::tcp;

namespace {

enum class fase : uint8_t {
  testa,      // reading the request's head
  ascolto,    // an event stream: events are written as they come
  chiusura,   // the answer is written: what still comes is read and dropped
};

// A connection's closing after its answer waits this long for the other side
// to close first, so that what it sent unread does not reset the answer away.
constexpr auto attesa_chiusura = std::chrono::seconds(2);

}  // namespace

struct connessione;

struct servitore {
  asio::io_context io{1};
  tcp::acceptor accettore{io};
  asio::steady_timer pausa{io};  // after a failed accept (no descriptor left, say)
  uint16_t porta = 0;
  std::thread filo;
  bool avviato = false;  // the compiling thread's: whether the thread runs
  // The server thread's alone.
  std::shared_ptr<const contenuto_servito> attuale;
  uint64_t generazione = 0;
  std::set<std::shared_ptr<connessione>> aperte;
};

struct connessione {
  connessione(servitore& s, tcp::socket p) : server(s), presa(std::move(p)), scadenza(s.io) {}
  servitore& server;
  tcp::socket presa;
  asio::steady_timer scadenza;
  fase stato = fase::testa;
  std::string letto;             // the head as it comes
  std::array<char, 2048> blocco;
  std::string in_uscita;         // what is being written
  bool scrive = false;
  uint64_t inviato = 0;          // the generation of the last event written
};

namespace {

using puntatore = std::shared_ptr<connessione>;

void chiudi(const puntatore& c) {
  asio::error_code e;
  c->scadenza.cancel();
  c->presa.close(e);
  c->server.aperte.erase(c);
}

void ricevi(const puntatore& c);

// After an answer: the sending side is closed, what comes is dropped, and the
// connection goes when the other side closes or the wait is over.
void chiudi_dopo_risposta(const puntatore& c) {
  asio::error_code e;
  c->stato = fase::chiusura;
  c->presa.shutdown(tcp::socket::shutdown_send, e);
  c->scadenza.expires_after(attesa_chiusura);
  c->scadenza.async_wait([c](const asio::error_code& e2) {
    if (!e2) chiudi(c);
  });
}

// Writes what waits; on an event stream, the newest event when the page has
// not had it yet (events it missed meanwhile are not worth sending).
void scrivi(const puntatore& c) {
  if (c->scrive || !c->presa.is_open()) return;
  if (c->in_uscita.empty()) {
    const servitore& s = c->server;
    if (c->stato != fase::ascolto || c->inviato >= s.generazione || !s.attuale) return;
    c->in_uscita = evento_sse(s.generazione, s.attuale->evento);
    c->inviato = s.generazione;
  }
  c->scrive = true;
  asio::async_write(c->presa, asio::buffer(c->in_uscita), [c](const asio::error_code& e, size_t) {
    c->scrive = false;
    c->in_uscita.clear();
    if (e) return chiudi(c);
    if (c->stato == fase::ascolto) return scrivi(c);
    chiudi_dopo_risposta(c);
  });
}

void rispondi(const puntatore& c, std::string risposta) {
  c->scadenza.cancel();
  c->in_uscita = std::move(risposta);
  scrivi(c);
}

void rispondi_a_testa(const puntatore& c, std::string_view testa) {
  servitore& s = c->server;
  richiesta_http r;
  const risposta_http scelta =
      leggi_testa_http(testa, r) ? scegli_risposta(r, s.porta) : risposta_http::richiesta_errata;
  const bool solo_testa = r.metodo == "HEAD";
  switch (scelta) {
    case risposta_http::pagina: {
      const std::string& pagina = s.attuale->pagina;
      return rispondi(c, testa_pagina_http(pagina.size()) + (solo_testa ? std::string() : pagina));
    }
    case risposta_http::eventi:
      if (solo_testa) return rispondi(c, testa_eventi_http());
      c->scadenza.cancel();
      c->stato = fase::ascolto;
      c->in_uscita = testa_eventi_http() + evento_sse(s.generazione, s.attuale->evento);
      c->inviato = s.generazione;
      scrivi(c);
      return ricevi(c);  // to see the page go
    default:
      return rispondi(c, rifiuto_http(scelta, s.porta));
  }
}

// Reads the head, bounded; on a stream or once answered, reads on only to see
// the other side close, dropping what comes.
void ricevi(const puntatore& c) {
  c->presa.async_read_some(asio::buffer(c->blocco), [c](const asio::error_code& e, size_t n) {
    if (e) return chiudi(c);
    if (c->stato != fase::testa) return ricevi(c);
    c->letto.append(c->blocco.data(), n);
    const size_t fine = fine_testa_http(c->letto);
    if (fine > limite_testa_http || (fine == 0 && c->letto.size() >= limite_testa_http)) {
      c->stato = fase::chiusura;
      rispondi(c, rifiuto_http(risposta_http::testa_troppo_lunga, c->server.porta));
      return ricevi(c);
    }
    if (fine == 0) return ricevi(c);
    c->stato = fase::chiusura;  // whatever follows the head is not read as a request
    rispondi_a_testa(c, std::string_view(c->letto).substr(0, fine));
    if (c->stato == fase::chiusura) ricevi(c);
  });
}

void accogli(servitore& s, tcp::socket presa) {
  if (s.aperte.size() >= connessioni_massime) {
    asio::error_code e;
    presa.close(e);
    return;
  }
  auto c = std::make_shared<connessione>(s, std::move(presa));
  s.aperte.insert(c);
  c->scadenza.expires_after(std::chrono::seconds(secondi_per_la_testa));
  c->scadenza.async_wait([c](const asio::error_code& e) {
    if (!e && c->stato == fase::testa) chiudi(c);
  });
  ricevi(c);
}

void accetta(servitore& s) {
  s.accettore.async_accept([&s](const asio::error_code& e, tcp::socket presa) {
    if (!s.accettore.is_open()) return;  // stopping
    if (!e) {
      accogli(s, std::move(presa));
      return accetta(s);
    }
    // A failure that would come again at once (the process out of file
    // descriptors) is given a tenth of a second rather than a busy loop.
    s.pausa.expires_after(std::chrono::milliseconds(100));
    s.pausa.async_wait([&s](const asio::error_code& e2) {
      if (!e2 && s.accettore.is_open()) accetta(s);
    });
  });
}

std::optional<errore_file> apri(servitore& s, uint16_t porta) {
  const tcp::endpoint indirizzo(asio::ip::address_v4::loopback(), porta);
  const std::string nome = "127.0.0.1:" + std::to_string(porta);
  asio::error_code e;
  s.accettore.open(indirizzo.protocol(), e);
  if (e) return errore_file{nome, e.message()};
#if defined(_WIN32)
  // On Windows the reuse option would let another program take the port from
  // under a running serve; exclusive use refuses it instead.
  const BOOL si = TRUE;
  setsockopt(s.accettore.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&si),
             sizeof si);
#else
  // Elsewhere it only lets serve start again at once on the port it just left.
  s.accettore.set_option(tcp::acceptor::reuse_address(true), e);
#endif
  s.accettore.bind(indirizzo, e);
  bool presa_da_altri = e == asio::error::address_in_use;
#if defined(_WIN32)
  // There a port that another program holds for its exclusive use refuses
  // access rather than saying it is in use.
  presa_da_altri = presa_da_altri || e == asio::error::access_denied;
#endif
  if (presa_da_altri) {
    return errore_file{{}, "cannot serve at " + nome + ": the port is taken by another program (" + e.message() +
                               "); choose another with --port"};
  }
  if (e) return errore_file{nome, e.message()};
  s.accettore.listen(asio::socket_base::max_listen_connections, e);
  if (e) return errore_file{nome, e.message()};
  s.porta = s.accettore.local_endpoint(e).port();
  if (e) return errore_file{nome, e.message()};
  return std::nullopt;
}

}  // namespace

void chiudi_servitore::operator()(servitore* s) const {
  if (s->avviato) {
    // Everything is closed on the server's thread; its loop then has no work
    // left and ends.
    asio::post(s->io, [s] {
      asio::error_code e;
      s->accettore.close(e);
      s->pausa.cancel();
      const std::set<puntatore> aperte = s->aperte;
      for (const puntatore& c : aperte) chiudi(c);
    });
    s->filo.join();
  }
  delete s;
}

std::optional<errore_file> apri_servizio(uint16_t porta, servizio& s) {
  servizio aperto(new servitore);
  if (auto errore = apri(*aperto, porta)) return errore;
  s = std::move(aperto);
  return std::nullopt;
}

uint16_t porta_servita(const servitore& s) { return s.porta; }

void pubblica(servitore& s, contenuto_servito c) {
  auto nuovo = std::make_shared<const contenuto_servito>(std::move(c));
  asio::post(s.io, [&s, nuovo] {
    s.attuale = nuovo;
    ++s.generazione;
    const std::set<puntatore> aperte = s.aperte;
    for (const puntatore& a : aperte) scrivi(a);
  });
  if (s.avviato) return;
  // Connections waiting since the port was opened are accepted only now,
  // after the first content: none is ever answered without one.
  accetta(s);
  s.avviato = true;
  s.filo = std::thread([&s] { s.io.run(); });
}
