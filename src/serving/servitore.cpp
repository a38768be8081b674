// The server of `scenario serve` over standalone Asio: one thread runs every
// connection, so that the content and the connections are only ever touched
// there; the compiling thread hands each new content over by posting it.
#include "serving/servitore.h"

#include <array>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include <asio.hpp>

#include "serving/richiesta_http.h"

using asio::ip::tcp;

namespace {

using orologio = std::chrono::steady_clock;

enum class fase : uint8_t {
  testa,      // reading the request's head
  risposta,   // writing the answer: what still comes is read and dropped
  chiusura,   // the answer is written: the connection waits for the other side to close
  ascolto,    // an event stream: events are written as they come
};

// An answer not taken whole within this time is dropped: a page of a long
// line is some megabytes, which a browser on the loopback takes in well
// under a second.
constexpr auto tempo_per_la_risposta = std::chrono::seconds(30);

// An answer still being written after this long, while connections are
// wanted, is one that its client has stopped reading.
constexpr auto risposta_ferma = std::chrono::seconds(1);

// What the system holds of an answer that its client has not read yet, for
// each connection: left to itself it grows to megabytes, so that clients that
// stop reading would pin the memory of every open connection. The loopback
// carries a page of megabytes through it in milliseconds all the same.
constexpr int invio_massimo = 64 * 1024;

// A connection's closing after its answer waits this long for the other side
// to close first, so that what it sent unread does not reset the answer away.
constexpr auto attesa_chiusura = std::chrono::seconds(2);

// What is served now: the page, the event as the stream sends it, formatted
// once for every stream, and its number.
struct in_servizio {
  std::string pagina;
  std::string evento;
  uint64_t generazione = 0;
};

}  // namespace

struct connessione;

struct servitore {
  asio::io_context io{1};
  tcp::acceptor accettore{io};
  asio::steady_timer pausa{io};  // after a failed accept (no descriptor left, say)
  uint16_t porta = 0;
  std::thread filo;
  bool avviato = false;     // the compiling thread's: whether the thread runs
  uint64_t pubblicati = 0;  // the compiling thread's: contents handed over
  // The server thread's alone.
  std::shared_ptr<const in_servizio> attuale;
  std::set<std::shared_ptr<connessione>> aperte;
  size_t oltre_il_limite = 0;  // how many of them are answered 503 beyond the cap
};

struct connessione {
  connessione(servitore& s, tcp::socket p) : server(s), presa(std::move(p)), scadenza(s.io) {}
  servitore& server;
  tcp::socket presa;
  asio::steady_timer scadenza;   // the end of the phase's time
  fase stato = fase::testa;
  orologio::time_point da;       // when the phase began
  bool oltre_il_limite = false;  // come over the cap: whatever it asks, it gets 503
  std::string letto;             // the head as it comes
  ricerca_testa ricerca;         // how far its end has been looked for
  std::array<char, 2048> blocco;
  std::string in_uscita;                     // a head or a refusal being written
  std::shared_ptr<const std::string> corpo;  // the page or an event after it, shared
  bool scrive = false;
  uint64_t inviato = 0;          // the generation of the last event written
};

namespace {

using puntatore = std::shared_ptr<connessione>;

void chiudi(const puntatore& c) {
  asio::error_code e;
  c->scadenza.cancel();
  c->presa.close(e);
  if (c->server.aperte.erase(c) == 1 && c->oltre_il_limite) --c->server.oltre_il_limite;
}

// A connection enters a phase, which ends it when it lasts past `limite`.
void entra(const puntatore& c, fase f, orologio::duration limite) {
  c->stato = f;
  c->da = orologio::now();
  c->scadenza.expires_after(limite);  // the previous phase's wait is cancelled
  c->scadenza.async_wait([c, f](const asio::error_code& e) {
    if (!e && c->stato == f) chiudi(c);
  });
}

void ricevi(const puntatore& c);

// After an answer: the sending side is closed, what comes is dropped, and the
// connection goes when the other side closes or the wait is over.
void chiudi_dopo_risposta(const puntatore& c) {
  asio::error_code e;
  c->presa.shutdown(tcp::socket::shutdown_send, e);
  entra(c, fase::chiusura, attesa_chiusura);
}

// Writes what waits; on an event stream, the newest event when the page has
// not had it yet (events it missed meanwhile are not worth sending).
void scrivi(const puntatore& c) {
  if (c->scrive || !c->presa.is_open()) return;
  if (c->in_uscita.empty() && !c->corpo) {
    const servitore& s = c->server;
    if (c->stato != fase::ascolto || !s.attuale || c->inviato >= s.attuale->generazione) return;
    c->corpo = std::shared_ptr<const std::string>(s.attuale, &s.attuale->evento);
    c->inviato = s.attuale->generazione;
  }
  c->scrive = true;
  const std::array<asio::const_buffer, 2> parti = {asio::buffer(c->in_uscita),
                                                   c->corpo ? asio::buffer(*c->corpo) : asio::const_buffer()};
  asio::async_write(c->presa, parti, [c](const asio::error_code& e, size_t) {
    c->scrive = false;
    c->in_uscita.clear();
    c->corpo.reset();
    if (e) return chiudi(c);
    if (c->stato == fase::ascolto) return scrivi(c);
    chiudi_dopo_risposta(c);
  });
}

void rispondi(const puntatore& c, std::string testa, std::shared_ptr<const std::string> corpo = nullptr) {
  entra(c, fase::risposta, tempo_per_la_risposta);
  c->in_uscita = std::move(testa);
  c->corpo = std::move(corpo);
  scrivi(c);
}

// The connection that has been in phase `f` longest, of those within the cap
// (an answer only once it has been written for `risposta_ferma`); null for none.
puntatore piu_vecchia(const servitore& s, fase f) {
  const orologio::time_point ora = orologio::now();
  puntatore scelta;
  for (const puntatore& c : s.aperte) {
    if (c->oltre_il_limite || c->stato != f) continue;
    if (f == fase::risposta && ora - c->da < risposta_ferma) continue;
    if (!scelta || c->da < scelta->da) scelta = c;
  }
  return scelta;
}

size_t quante_in_fase(const servitore& s, fase f) {
  size_t n = 0;
  for (const puntatore& c : s.aperte) n += c->stato == f ? 1 : 0;
  return n;
}

// A stream starts with its head, the retry time and the newest event; past
// the streams' cap, the stream open longest goes to make room.
void apri_flusso(const puntatore& c, std::string testa) {
  servitore& s = c->server;
  if (quante_in_fase(s, fase::ascolto) >= flussi_massimi) chiudi(piu_vecchia(s, fase::ascolto));
  c->stato = fase::ascolto;
  c->da = orologio::now();
  c->scadenza.cancel();
  c->in_uscita = std::move(testa) + std::string(inizio_eventi);
  c->corpo = std::shared_ptr<const std::string>(s.attuale, &s.attuale->evento);
  c->inviato = s.attuale->generazione;
  scrivi(c);
}

void rispondi_a(const puntatore& c, const risposta_a_testa& a) {
  const servitore& s = c->server;
  if (c->oltre_il_limite) return rispondi(c, rifiuto_http(risposta_http::occupato, s.porta, a.solo_testa));
  if (a.scelta == risposta_http::eventi && !a.solo_testa) return apri_flusso(c, a.testo);
  if (a.scelta == risposta_http::pagina && !a.solo_testa) {
    return rispondi(c, a.testo, std::shared_ptr<const std::string>(s.attuale, &s.attuale->pagina));
  }
  rispondi(c, a.testo);
}

// Reads the head, bounded; once it is answered, reads on only to see the
// other side close, dropping what comes (serve takes one request a connection).
void ricevi(const puntatore& c) {
  c->presa.async_read_some(asio::buffer(c->blocco), [c](const asio::error_code& e, size_t n) {
    if (e) return chiudi(c);
    if (c->stato != fase::testa) return ricevi(c);
    c->letto.append(c->blocco.data(), n);
    const std::optional<risposta_a_testa> a =
        risposta_al_letto(c->letto, c->ricerca, c->server.porta, c->server.attuale->pagina.size());
    if (a) {
      rispondi_a(c, *a);
      c->letto = std::string();
    }
    if (c->presa.is_open()) ricevi(c);
  });
}

void accogli(servitore& s, tcp::socket presa) {
  asio::error_code e;
  presa.set_option(asio::socket_base::send_buffer_size(invio_massimo), e);
  auto c = std::make_shared<connessione>(s, std::move(presa));
  if (s.aperte.size() - s.oltre_il_limite >= connessioni_massime) {
    puntatore via = piu_vecchia(s, fase::testa);
    if (!via) via = piu_vecchia(s, fase::chiusura);
    if (!via) via = piu_vecchia(s, fase::risposta);
    if (via) {
      chiudi(via);
    } else if (s.oltre_il_limite < rifiuti_massimi) {
      c->oltre_il_limite = true;
      ++s.oltre_il_limite;
    } else {
      c->presa.close(e);
      return;
    }
  }
  s.aperte.insert(c);
  entra(c, fase::testa, tempo_per_la_testa);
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
  ++s.pubblicati;
  auto nuovo = std::make_shared<const in_servizio>(
      in_servizio{std::move(c.pagina), evento_sse(s.pubblicati, c.evento), s.pubblicati});
  asio::post(s.io, [&s, nuovo] {
    s.attuale = nuovo;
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
