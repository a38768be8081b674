// Tests of the requests serve reads and the answers it chooses and writes.
#include "serving/richiesta_http.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr uint16_t porta = 8350;

risposta_http risposta_a(const std::string& testa) {
  richiesta_http r;
  if (!leggi_testa_http(testa, r)) return risposta_http::richiesta_errata;
  return scegli_risposta(r, porta);
}

}  // namespace

TEST(RichiestaHttp, EachHeadGetsItsAnswer) {
  struct caso {
    const char* testa;
    risposta_http attesa;
  };
  const caso casi[] = {
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8350\r\n\r\n", risposta_http::pagina},
      {"GET /events HTTP/1.1\r\nHost: localhost:8350\r\nAccept: text/event-stream\r\n\r\n", risposta_http::eventi},
      {"HEAD / HTTP/1.0\r\nhost:LocalHost:8350\r\n\r\n", risposta_http::pagina},
      {"GET /?zoom=2#x HTTP/1.1\r\nHost: 127.0.0.1:8350\r\n\r\n", risposta_http::pagina},  // the query is not the path
      {"GET / HTTP/1.1\nHost: 127.0.0.1:8350\n\n", risposta_http::pagina},                  // bare LFs
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8350\r\nContent-Length: 0\r\n\r\n", risposta_http::pagina},
      // Only the loopback address served, at its port, is answered.
      {"GET / HTTP/1.1\r\nHost: rebound.example:8350\r\n\r\n", risposta_http::host_rifiutato},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1.rebound.example:8350\r\n\r\n", risposta_http::host_rifiutato},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8351\r\n\r\n", risposta_http::host_rifiutato},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", risposta_http::host_rifiutato},  // port 80 only may go unsaid
      {"GET / HTTP/1.1\r\nHost: [::1]:8350\r\n\r\n", risposta_http::host_rifiutato},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.2:8350\r\n\r\n", risposta_http::host_rifiutato},
      {"GET / HTTP/1.1\r\n\r\n", risposta_http::host_rifiutato},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8350\r\nHost: rebound.example:8350\r\n\r\n", risposta_http::richiesta_errata},
      // The Host is looked at before anything else.
      {"POST /x HTTP/1.1\r\nHost: rebound.example\r\nContent-Length: 3\r\n\r\n", risposta_http::host_rifiutato},
      {"POST / HTTP/1.1\r\nHost: 127.0.0.1:8350\r\nContent-Length: 3\r\n\r\n", risposta_http::corpo_rifiutato},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8350\r\nTransfer-Encoding: chunked\r\n\r\n", risposta_http::corpo_rifiutato},
      {"POST / HTTP/1.1\r\nHost: 127.0.0.1:8350\r\n\r\n", risposta_http::metodo_non_ammesso},
      {"OPTIONS /events HTTP/1.1\r\nHost: 127.0.0.1:8350\r\n\r\n", risposta_http::metodo_non_ammesso},
      // The page and the stream, nothing else.
      {"GET /index.html HTTP/1.1\r\nHost: 127.0.0.1:8350\r\n\r\n", risposta_http::non_trovato},
      {"GET /../Corta_linea.txt HTTP/1.1\r\nHost: 127.0.0.1:8350\r\n\r\n", risposta_http::non_trovato},
      {"GET /events/ HTTP/1.1\r\nHost: 127.0.0.1:8350\r\n\r\n", risposta_http::non_trovato},
      // What is not a plain HTTP/1.x head.
      {"GET /\r\n\r\n", risposta_http::richiesta_errata},
      {"GET / HTTP/2.0\r\nHost: 127.0.0.1:8350\r\n\r\n", risposta_http::richiesta_errata},
      {"GET http://127.0.0.1:8350/ HTTP/1.1\r\nHost: 127.0.0.1:8350\r\n\r\n", risposta_http::richiesta_errata},
      {"GET  / HTTP/1.1\r\nHost: 127.0.0.1:8350\r\n\r\n", risposta_http::richiesta_errata},
      {"GET / HTTP/1.1\r\nHost : 127.0.0.1:8350\r\n\r\n", risposta_http::richiesta_errata},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8350\r\nX: a\r\n b\r\n\r\n", risposta_http::richiesta_errata},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8350\r\nX: a\x01\r\n\r\n", risposta_http::richiesta_errata},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8350\r\n", risposta_http::richiesta_errata},  // no blank line
  };
  for (const caso& c : casi) EXPECT_EQ(risposta_a(c.testa), c.attesa) << c.testa;
}

TEST(RichiestaHttp, TheHeadEndsAtItsBlankLine) {
  EXPECT_EQ(fine_testa_http(""), 0u);
  EXPECT_EQ(fine_testa_http("GET / HTTP/1.1\r\nHost: a\r\n"), 0u);
  EXPECT_EQ(fine_testa_http("GET / HTTP/1.1\r\nHost: a\r\n\r\nbody"), 27u);
  EXPECT_EQ(fine_testa_http("GET / HTTP/1.1\nHost: a\n\nbody"), 24u);
}

TEST(RichiestaHttp, RefusalsSayWhyAndClose) {
  const std::string risposta = rifiuto_http(risposta_http::host_rifiutato, porta);
  EXPECT_TRUE(risposta.starts_with("HTTP/1.1 421 Misdirected Request\r\n")) << risposta;
  EXPECT_NE(risposta.find("\r\nConnection: close\r\n"), std::string::npos);
  const size_t corpo = risposta.find("\r\n\r\n") + 4;
  EXPECT_EQ(risposta.substr(corpo), "scenario serve answers only at http://127.0.0.1:8350/\n");
  EXPECT_NE(risposta.find("Content-Length: " + std::to_string(risposta.size() - corpo) + "\r\n"), std::string::npos);
  EXPECT_NE(rifiuto_http(risposta_http::metodo_non_ammesso, porta).find("\r\nAllow: GET, HEAD\r\n"), std::string::npos);
}

namespace {

// The event stream read back as a page reads it: lines end at CR, LF or
// CR LF; "data:" lines join with LF; a blank line ends the event.
std::vector<std::string> dati_degli_eventi(const std::string& flusso) {
  std::vector<std::string> eventi;
  std::string dati;
  bool con_dati = false;
  size_t i = 0;
  while (i < flusso.size()) {
    const size_t fine = std::min(flusso.find_first_of("\r\n", i), flusso.size());
    const std::string riga = flusso.substr(i, fine - i);
    i = fine + (fine + 1 < flusso.size() && flusso[fine] == '\r' && flusso[fine + 1] == '\n' ? 2 : 1);
    if (riga.empty()) {
      if (con_dati) eventi.push_back(dati);
      dati.clear();
      con_dati = false;
    } else if (riga.starts_with("data:")) {
      std::string valore = riga.substr(5);
      if (valore.starts_with(" ")) valore.erase(0, 1);
      dati += (con_dati ? "\n" : "") + valore;
      con_dati = true;
    }
  }
  return eventi;
}

std::string a_capo_in_lf(const std::string& t) {
  std::string u;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
    u += t[i] == '\r' ? '\n' : t[i];
  }
  return u;
}

}  // namespace

TEST(RichiestaHttp, EveryDataComesBackFromItsEvent) {
  // Any text, line ends of every kind where they fall, read back by a page:
  // the same text, each line end as LF, and one event for each sent.
  std::mt19937 caso(23);
  const std::string lettere = "ab: \r\n{}\"";
  for (int giro = 0; giro < 2000; ++giro) {
    std::string dati;
    const int lunghezza = static_cast<int>(caso() % 20);
    for (int k = 0; k < lunghezza; ++k) dati += lettere[caso() % lettere.size()];
    const std::string flusso = testa_eventi_http().substr(testa_eventi_http().find("\r\n\r\n") + 4) +
                               evento_sse(7, dati) + evento_sse(8, "x");
    const std::vector<std::string> letti = dati_degli_eventi(flusso);
    ASSERT_EQ(letti.size(), 2u) << '"' << dati << '"';
    EXPECT_EQ(letti[0], a_capo_in_lf(dati)) << '"' << dati << '"';
    EXPECT_EQ(letti[1], "x");
  }
}
