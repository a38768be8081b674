// Tests of the requests serve reads and the answers it chooses and writes.
#include "serving/richiesta_http.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr uint16_t porta = 8350;

// The answer to a whole head, as the server chooses it from what it has read.
risposta_http risposta_a(const std::string& testa) {
  ricerca_testa ricerca;
  const std::optional<risposta_a_testa> a = risposta_al_letto(testa, ricerca, porta, 0);
  return a ? a->scelta : risposta_http::pagina;  // the cases are whole heads: each is answered
}

const std::string host = "Host: 127.0.0.1:8350\r\n";

}  // namespace

TEST(RichiestaHttp, EachHeadGetsItsAnswer) {
  struct caso {
    std::string testa;
    risposta_http attesa;
  };
  const caso casi[] = {
      {"GET / HTTP/1.1\r\n" + host + "\r\n", risposta_http::pagina},
      {"GET /events HTTP/1.1\r\nHost: localhost:8350\r\nAccept: text/event-stream\r\n\r\n", risposta_http::eventi},
      {"HEAD / HTTP/1.0\r\nhost:LocalHost:8350\r\n\r\n", risposta_http::pagina},
      {"GET /?zoom=2#x HTTP/1.1\r\n" + host + "\r\n", risposta_http::pagina},  // the query is not the path
      {"GET / HTTP/1.1\nHost: 127.0.0.1:8350\n\n", risposta_http::pagina},     // bare LFs
      {"GET / HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n", risposta_http::pagina},
      // Only the loopback address served, at its port, is answered.
      {"GET / HTTP/1.1\r\nHost: rebound.example:8350\r\n\r\n", risposta_http::host_rifiutato},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1.rebound.example:8350\r\n\r\n", risposta_http::host_rifiutato},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8351\r\n\r\n", risposta_http::host_rifiutato},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", risposta_http::host_rifiutato},  // port 80 only may go unsaid
      {"GET / HTTP/1.1\r\nHost: [::1]:8350\r\n\r\n", risposta_http::host_rifiutato},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.2:8350\r\n\r\n", risposta_http::host_rifiutato},
      {"GET / HTTP/1.0\r\n\r\n", risposta_http::host_rifiutato},     // 1.0 needs no Host: only not ours
      {"GET / HTTP/1.1\r\n\r\n", risposta_http::richiesta_errata},   // 1.1 does
      {"GET / HTTP/1.1\r\n" + host + "Host: rebound.example:8350\r\n\r\n", risposta_http::richiesta_errata},
      // The Host is looked at before anything else.
      {"POST /x HTTP/1.1\r\nHost: rebound.example\r\nContent-Length: 3\r\n\r\n", risposta_http::host_rifiutato},
      {"POST / HTTP/1.1\r\n" + host + "Content-Length: 3\r\n\r\n", risposta_http::corpo_rifiutato},
      {"GET / HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n", risposta_http::corpo_rifiutato},
      {"POST / HTTP/1.1\r\n" + host + "\r\n", risposta_http::metodo_non_ammesso},
      {"OPTIONS /events HTTP/1.1\r\n" + host + "\r\n", risposta_http::metodo_non_ammesso},
      // The stream goes to serve's own page only: a browser says which page
      // asks (Origin) and how its site stands (Sec-Fetch-Site).
      {"GET /events HTTP/1.1\r\n" + host + "Origin: http://127.0.0.1:8350\r\n\r\n", risposta_http::eventi},
      {"GET /events HTTP/1.1\r\nHost: LocalHost:8350\r\nOrigin: http://localhost:8350\r\n\r\n", risposta_http::eventi},
      {"GET /events HTTP/1.1\r\n" + host + "Sec-Fetch-Site: same-origin\r\n\r\n", risposta_http::eventi},
      {"GET /events HTTP/1.1\r\n" + host + "Sec-Fetch-Site: none\r\n\r\n", risposta_http::eventi},  // typed in
      {"GET /events HTTP/1.1\r\n" + host + "Origin: http://evil.example\r\n\r\n", risposta_http::origine_rifiutata},
      {"GET /events HTTP/1.1\r\n" + host + "Origin: null\r\n\r\n", risposta_http::origine_rifiutata},
      {"GET /events HTTP/1.1\r\n" + host + "Origin: http://127.0.0.1:9000\r\n\r\n", risposta_http::origine_rifiutata},
      {"GET /events HTTP/1.1\r\n" + host + "Origin: http://localhost:8350\r\n\r\n", risposta_http::origine_rifiutata},
      {"GET /events HTTP/1.1\r\n" + host + "Origin: https://127.0.0.1:8350\r\n\r\n", risposta_http::origine_rifiutata},
      {"GET /events HTTP/1.1\r\n" + host + "Sec-Fetch-Site: cross-site\r\n\r\n", risposta_http::origine_rifiutata},
      {"GET /events HTTP/1.1\r\n" + host + "Sec-Fetch-Site: same-site\r\n\r\n", risposta_http::origine_rifiutata},
      {"GET /events HTTP/1.1\r\n" + host + "Origin: http://127.0.0.1:8350\r\nOrigin: http://evil.example\r\n\r\n",
       risposta_http::richiesta_errata},
      // A link from another site to the page opens it.
      {"GET / HTTP/1.1\r\n" + host + "Sec-Fetch-Site: cross-site\r\n\r\n", risposta_http::pagina},
      // The page and the stream, nothing else.
      {"GET /index.html HTTP/1.1\r\n" + host + "\r\n", risposta_http::non_trovato},
      {"GET /../Corta_linea.txt HTTP/1.1\r\n" + host + "\r\n", risposta_http::non_trovato},
      {"GET /events/ HTTP/1.1\r\n" + host + "\r\n", risposta_http::non_trovato},
      // What is not a plain HTTP/1.x head.
      {"GET /\r\n\r\n", risposta_http::richiesta_errata},
      {"GET / HTTP/2.0\r\n" + host + "\r\n", risposta_http::richiesta_errata},
      {"GET http://127.0.0.1:8350/ HTTP/1.1\r\n" + host + "\r\n", risposta_http::richiesta_errata},
      {"GET  / HTTP/1.1\r\n" + host + "\r\n", risposta_http::richiesta_errata},
      {"GET /a\tb HTTP/1.1\r\n" + host + "\r\n", risposta_http::richiesta_errata},
      {"GET /\xC3\xA0 HTTP/1.1\r\n" + host + "\r\n", risposta_http::richiesta_errata},  // browsers escape it
      {"GET / HTTP/1.1\r\nHost : 127.0.0.1:8350\r\n\r\n", risposta_http::richiesta_errata},
      {"GET / HTTP/1.1\r\n" + host + "X: a\r\n b\r\n\r\n", risposta_http::richiesta_errata},
      {"GET / HTTP/1.1\r\n" + host + "X: a\x01\r\n\r\n", risposta_http::richiesta_errata},
      {"GET / HTTP/1.1\r" + host.substr(0, host.size() - 2) + "\r\r", risposta_http::richiesta_errata},  // bare CRs
      {"GET / HTTP/1.1\r\n" + host + "X: a\rb\r\n\r\n", risposta_http::richiesta_errata},
      {"\x16\x03\x01\x02\x05\x01\xfc\x03\x03", risposta_http::richiesta_errata},  // a TLS hello, told at once
      {"GET / HTTP/1.1\r\n" + host + "X: " + std::string(limite_testa_http, 'x') + "\r\n\r\n",
       risposta_http::testa_troppo_lunga},
      {"GET / HTTP/1.1\r\n" + host + "X: " + std::string(limite_testa_http, 'x'), risposta_http::testa_troppo_lunga},
  };
  for (const caso& c : casi) EXPECT_EQ(risposta_a(c.testa), c.attesa) << c.testa.substr(0, 120);
}

TEST(RichiestaHttp, TheHeadEndsAtItsBlankLineOrAtABadByte) {
  struct caso {
    std::string letto;
    stato_testa stato;
    size_t fine;
  };
  const caso casi[] = {
      {"", stato_testa::incompleta, 0},
      {"GET / HTTP/1.1\r\nHost: a\r\n", stato_testa::incompleta, 0},
      {"GET / HTTP/1.1\r\nHost: a\r", stato_testa::incompleta, 0},  // its LF may still come
      {"GET / HTTP/1.1\r\nHost: a\r\n\r\nbody", stato_testa::completa, 27},
      {"GET / HTTP/1.1\nHost: a\n\nbody", stato_testa::completa, 24},
      {"GET / HTTP/1.1\r\nHost: a\n\r\n\x01", stato_testa::completa, 26},  // what follows is not looked at
      {"GET / HTTP/1.1\rHost: a\r", stato_testa::malformata, 0},
      {"GET / HTTP/1.1\r\r\n", stato_testa::malformata, 0},
      {"GET / HTTP/1.1\r\nX: \x7F", stato_testa::malformata, 0},
      {std::string("GET /\0", 6), stato_testa::malformata, 0},
  };
  for (const caso& c : casi) {
    const fine_testa f = cerca_fine_testa(c.letto);
    EXPECT_EQ(f.stato, c.stato) << c.letto;
    EXPECT_EQ(f.fine, c.fine) << c.letto;
  }
}

TEST(RichiestaHttp, HowTheHeadIsCutUpChangesNoAnswer) {
  // Heads made of pieces, good and bad, cut anywhere as a network may cut
  // them and looked at piece by piece as the server looks: the first prefix
  // the server can answer gets the answer the whole looked at in one go
  // gets, and a prefix is answered only once it holds the whole head.
  const std::vector<std::string> pezzi = {
      "GET ", "HEAD ", "POST ", "/", "/events", " HTTP/1.1", " HTTP/1.0", "\r\n", "\n", "\r", host,
      "Host: localhost:8350\r\n", "Origin: http://127.0.0.1:8350\r\n", "Origin: null\r\n",
      "Sec-Fetch-Site: cross-site\r\n", "Content-Length: 2\r\n", "X: ", std::string(3000, 'a'), "\x01", " "};
  std::mt19937 caso(41);
  for (int giro = 0; giro < 5000; ++giro) {
    std::string testa;
    const int quanti = static_cast<int>(caso() % 12);
    for (int k = 0; k < quanti; ++k) testa += pezzi[caso() % pezzi.size()];
    ricerca_testa da_capo, passo_a_passo;
    const std::optional<risposta_a_testa> intera = risposta_al_letto(testa, da_capo, porta, 10);
    std::optional<risposta_a_testa> a_pezzi;
    size_t letto = 0;
    while (!a_pezzi && letto < testa.size()) {
      letto = std::min(testa.size(), letto + 1 + caso() % 40);
      a_pezzi = risposta_al_letto(std::string_view(testa).substr(0, letto), passo_a_passo, porta, 10);
    }
    ASSERT_EQ(a_pezzi.has_value(), intera.has_value()) << testa;
    if (!intera) continue;
    EXPECT_EQ(a_pezzi->testo, intera->testo) << testa;
    if (a_pezzi->scelta != risposta_http::richiesta_errata && a_pezzi->scelta != risposta_http::testa_troppo_lunga) {
      EXPECT_EQ(cerca_fine_testa(std::string_view(testa).substr(0, letto)).stato, stato_testa::completa) << testa;
    }
  }
}

namespace {

// An answer read as a client reads it: its status code, its headers by their
// names, and what follows the blank line.
struct risposta_letta {
  int32_t codice = 0;
  std::map<std::string, std::string> intestazioni;
  std::string corpo;
};

risposta_letta leggi_risposta(const std::string& testo) {
  risposta_letta r;
  const size_t fine = testo.find("\r\n\r\n");
  if (!testo.starts_with("HTTP/1.1 ") || fine == std::string::npos) return r;
  r.codice = std::stoi(testo.substr(9, 3));
  size_t inizio = testo.find("\r\n") + 2;
  while (inizio < fine + 2) {
    const size_t a_capo = testo.find("\r\n", inizio);
    const std::string riga = testo.substr(inizio, a_capo - inizio);
    r.intestazioni[riga.substr(0, riga.find(": "))] = riga.substr(riga.find(": ") + 2);
    inizio = a_capo + 2;
  }
  r.corpo = testo.substr(fine + 4);
  return r;
}

}  // namespace

TEST(RichiestaHttp, EveryAnswerKeepsOutOfFramesAndAHeadGetsNoBody) {
  struct caso {
    std::string richiesta;  // after the method
    int32_t codice;
  };
  const caso casi[] = {
      {" / HTTP/1.1\r\n" + host + "\r\n", 200},
      {" /events HTTP/1.1\r\n" + host + "\r\n", 200},
      {" / HTTP/1.1\r\n\r\n", 400},
      {" /events HTTP/1.1\r\n" + host + "Sec-Fetch-Site: cross-site\r\n\r\n", 403},
      {" /x HTTP/1.1\r\n" + host + "\r\n", 404},
      {" / HTTP/1.1\r\n" + host + "Content-Length: 3\r\n\r\n", 413},
      {" / HTTP/1.1\r\nHost: rebound.example:8350\r\n\r\n", 421},
      {" / HTTP/1.1\r\n" + host + "X: " + std::string(limite_testa_http, 'x'), 431},
      {" / HTTP/1.1\r\rHost", 400},
  };
  for (const caso& c : casi) {
    for (const std::string metodo : {"GET", "HEAD"}) {
      ricerca_testa ricerca;
      const std::optional<risposta_a_testa> a = risposta_al_letto(metodo + c.richiesta, ricerca, porta, 1234);
      ASSERT_TRUE(a) << metodo << c.richiesta;
      risposta_letta r = leggi_risposta(a->testo);
      EXPECT_EQ(r.codice, c.codice) << a->testo;
      EXPECT_EQ(r.intestazioni["Content-Security-Policy"], "frame-ancestors 'none'") << a->testo;
      EXPECT_EQ(a->solo_testa, metodo == "HEAD");
      // The page's body and the stream's events follow the head apart; a
      // refusal carries its reason, which a HEAD is told the length of only.
      if (metodo == "HEAD" || c.codice == 200) {
        EXPECT_EQ(r.corpo, "") << a->testo;
      } else {
        EXPECT_TRUE(r.corpo.starts_with("scenario serve ") && r.corpo.ends_with("\n")) << a->testo;
      }
      if (c.codice == 200 && c.richiesta.starts_with(" / ")) {
        EXPECT_EQ(r.intestazioni["Content-Length"], "1234");
      }
      const bool flusso = c.codice == 200 && metodo == "GET" && c.richiesta.starts_with(" /events ");
      EXPECT_EQ(r.intestazioni["Connection"], flusso ? "keep-alive" : "close") << a->testo;
    }
  }
  // A refusal to a HEAD says the length its body would have had.
  const std::string a_get = rifiuto_http(risposta_http::non_trovato, porta, false);
  const std::string a_head = rifiuto_http(risposta_http::non_trovato, porta, true);
  EXPECT_EQ(a_get.substr(0, a_head.size()), a_head);
  EXPECT_EQ(leggi_risposta(a_head).intestazioni["Content-Length"],
            std::to_string(leggi_risposta(a_get).corpo.size()));
}

TEST(RichiestaHttp, RefusalsSayWhyAndClose) {
  const std::string risposta = rifiuto_http(risposta_http::host_rifiutato, porta, false);
  EXPECT_TRUE(risposta.starts_with("HTTP/1.1 421 Misdirected Request\r\n")) << risposta;
  EXPECT_NE(risposta.find("\r\nConnection: close\r\n"), std::string::npos);
  const size_t corpo = risposta.find("\r\n\r\n") + 4;
  EXPECT_EQ(risposta.substr(corpo), "scenario serve answers only at http://127.0.0.1:8350/\n");
  EXPECT_NE(risposta.find("Content-Length: " + std::to_string(risposta.size() - corpo) + "\r\n"), std::string::npos);
  EXPECT_NE(rifiuto_http(risposta_http::metodo_non_ammesso, porta, false).find("\r\nAllow: GET, HEAD\r\n"),
            std::string::npos);
  const std::string occupato = rifiuto_http(risposta_http::occupato, porta, false);
  EXPECT_TRUE(occupato.starts_with("HTTP/1.1 503 Service Unavailable\r\n")) << occupato;
  EXPECT_NE(occupato.find("\r\nRetry-After: 1\r\n"), std::string::npos);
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
    const std::string flusso = std::string(inizio_eventi) + evento_sse(7, dati) + evento_sse(8, "x");
    const std::vector<std::string> letti = dati_degli_eventi(flusso);
    ASSERT_EQ(letti.size(), 2u) << '"' << dati << '"';
    EXPECT_EQ(letti[0], a_capo_in_lf(dati)) << '"' << dati << '"';
    EXPECT_EQ(letti[1], "x");
  }
}
