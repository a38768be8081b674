// Standard input and output for the language server.
#include "editing/canale_lingua.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "editing/cornice_messaggi.h"
#include "editing/servitore_lingua.h"
#include "model/testo_uscita.h"
#include "platform/piattaforma.h"

namespace {

// How many bytes of whole messages may wait for the server; the reader
// stops reading while they do, so that a client that writes faster than the
// server compiles cannot fill the memory. A batch takes at most so many
// messages: plenty for an edit to overtake a request, few enough that the
// memory a batch takes stays the same however long the session.
constexpr size_t byte_in_attesa_massimi = size_t{256} << 10;
constexpr size_t messaggi_per_lotto = 64;

struct coda_messaggi {
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::string> messaggi;
  size_t byte = 0;
  bool finita = false;
};

void registra(const std::string& riga) { stampa_riga(stderr, "scenario lsp: " + riga); }

void leggi_ingresso(coda_messaggi& coda) {
  lettore_cornici l;
  std::vector<char> blocco(size_t{1} << 16);
  while (true) {
    const size_t letti = leggi_ingresso_standard(blocco.data(), blocco.size());
    if (letti == 0) break;
    aggiungi_byte(l, std::string_view(blocco.data(), letti));
    std::string contenuto, guasto;
    for (esito_cornice e; (e = prossima_cornice(l, contenuto, guasto)) != esito_cornice::incompleto;) {
      if (e == esito_cornice::scartato) {
        registra(guasto);
        continue;
      }
      std::unique_lock<std::mutex> chiave(coda.m);
      coda.cv.wait(chiave, [&] { return coda.byte < byte_in_attesa_massimi || coda.messaggi.empty(); });
      coda.byte += contenuto.size();
      coda.messaggi.push_back(std::move(contenuto));
      coda.cv.notify_all();
    }
  }
  if (!l.dati.empty()) registra("the input ended inside a message: " + std::to_string(l.dati.size()) + " bytes dropped");
  std::lock_guard<std::mutex> chiave(coda.m);
  coda.finita = true;
  coda.cv.notify_all();
}

}  // namespace

int servi_lingua(const opzioni_lingua& o) {
  flussi_standard_binari();
  // The reader lives as long as the process: it may still wait on the input
  // when the server ends, so its queue is never destroyed (and stays reachable
  // from here, not lost, to the leak checker).
  static coda_messaggi* const coda = new coda_messaggi;
  std::thread(leggi_ingresso, std::ref(*coda)).detach();
  servitore_lingua s;
  prepara_servitore(s, o);
  bool scrittura_fallita = false;
  s.invia = [&](const std::string& messaggio) {
    const std::string cornice = incornicia(messaggio);
    if (std::fwrite(cornice.data(), 1, cornice.size(), stdout) != cornice.size() || std::fflush(stdout) != 0) {
      scrittura_fallita = true;
    }
  };
  s.registra = registra;
  while (s.uscita < 0 && !scrittura_fallita) {
    std::vector<std::string> lotto;
    {
      std::unique_lock<std::mutex> chiave(coda->m);
      coda->cv.wait(chiave, [&] { return !coda->messaggi.empty() || coda->finita; });
      if (coda->messaggi.empty()) break;
      while (!coda->messaggi.empty() && lotto.size() < messaggi_per_lotto) {
        coda->byte -= coda->messaggi.front().size();
        lotto.push_back(std::move(coda->messaggi.front()));
        coda->messaggi.pop_front();
      }
      coda->cv.notify_all();
    }
    tratta_lotto(s, lotto);
  }
  // The tool's front door says what failed, as for every command.
  if (scrittura_fallita) return 2;
  if (s.uscita >= 0) return s.uscita;
  registra(s.arrestato ? "the input ended after shutdown" : "the input ended without shutdown and exit");
  return s.arrestato ? 0 : 1;
}
