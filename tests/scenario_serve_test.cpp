// End-to-end tests of `scenario serve`: the real program in a folder of its
// own, spoken to over real sockets on the loopback as a browser would, its
// descriptions saved again while pages listen.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>

#include "prova_compilazione.h"

namespace {

using namespace std::chrono_literals;

// A connection to the server; closed when it goes.
struct connessione_prova {
  int fd = -1;
  std::string letto;
  bool chiusa = false;  // the server closed it
  ~connessione_prova() {
    if (fd >= 0) close(fd);
  }
};

bool connetti(connessione_prova& c, uint16_t porta) {
  c.fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in indirizzo{};
  indirizzo.sin_family = AF_INET;
  indirizzo.sin_port = htons(porta);
  indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return c.fd >= 0 && connect(c.fd, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo) == 0;
}

bool invia(connessione_prova& c, const std::string& byte) {
  return send(c.fd, byte.data(), byte.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(byte.size());
}

// Reads until the text has come past `dopo`, the server closes, or the wait
// (bounded only so that a broken server cannot hang the suite) is over.
bool attendi(connessione_prova& c, const std::string& testo, size_t dopo = 0,
             std::chrono::milliseconds limite = 30s) {
  const auto fine = std::chrono::steady_clock::now() + limite;
  while (c.letto.find(testo, dopo) == std::string::npos) {
    if (c.chiusa || std::chrono::steady_clock::now() > fine) return false;
    pollfd p{c.fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char blocco[65536];
    const ssize_t n = recv(c.fd, blocco, sizeof blocco, 0);
    if (n <= 0) c.chiusa = true;
    else c.letto.append(blocco, static_cast<size_t>(n));
  }
  return true;
}

// One whole exchange: the request sent, the answer read until the server
// closes the connection.
std::string scambia(uint16_t porta, const std::string& richiesta) {
  connessione_prova c;
  if (!connetti(c, porta) || !invia(c, richiesta)) return "";
  attendi(c, "\x01never sent");
  return c.letto;
}

std::string richiesta(const std::string& percorso, uint16_t porta) {
  return "GET " + percorso + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(porta) + "\r\n\r\n";
}

// serve started on a port the system chooses; 0 when it never says it.
uint16_t avvia_servizio(processo& p, const std::filesystem::path& cartella, const std::filesystem::path& catture,
                        std::vector<std::string> altri = {}) {
  std::vector<std::string> argomenti = {"serve", "Corta_linea.txt", "Corta_Breve-.txt", "--port", "0"};
  argomenti.insert(argomenti.end(), altri.begin(), altri.end());
  avvia(p, argomenti, cartella, catture);
  if (!attendi_testo(p.uscita, "scenario: compilation 1: ")) return 0;
  std::smatch m;
  const std::string uscita = leggi_byte(p.uscita);
  if (!std::regex_search(uscita, m, std::regex("scenario: serving http://127\\.0\\.0\\.1:([0-9]+)/\n"))) return 0;
  return static_cast<uint16_t>(std::stoi(m[1]));
}

std::string treno_con(const std::string& segnali) {
  return "[generale]\r\nvelocita, 0, 100\r\n"
         "stazione, 0, 8, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Monte Alto\r\n"
         "stazione, 2000, 6, 300, 0,0,0, 0,0,0, 0,0,0, 0, 8,6,0, Valle\r\n" +
         segnali + "[fine]\r\n";
}

const std::string segnale_650 = "segnale,    650,   2, 4, 0,  0, 0,    2,  1,0,0, 0\r\n";
const std::string altro_segnale_650 = "segnale,    650,   2, 3, 0,  0, 0,    2,  1,0,0, 0\r\n";
const std::string segnale_1250 = "segnale,    1250,   2, 3, 0,  0, 0,    2,  1,0,0, 0\r\n";

void scrivi_scenario(const std::filesystem::path& c, const std::string& segnali) {
  scrivi_testo(c / "Corta_linea.txt", linea_con({"curvad4,  300,  400", "pendenza,   0,    0"}, 2000));
  scrivi_testo(c / "Corta_Breve-.txt", treno_con(segnali));
}

}  // namespace

TEST(ScenarioServe, EachSaveReachesTheOpenPageAndTheServedPage) {
  cartella_temporanea t, catture;
  const std::filesystem::path& c = t.percorso;
  scrivi_scenario(c, segnale_650);
  processo p;
  const uint16_t porta = avvia_servizio(p, c, catture.percorso);
  ASSERT_NE(porta, 0) << leggi_byte(p.uscita) << leggi_byte(p.errori);

  const std::string pagina = scambia(porta, richiesta("/", porta));
  EXPECT_TRUE(pagina.starts_with("HTTP/1.1 200 OK\r\n")) << pagina.substr(0, 200);
  EXPECT_NE(pagina.find("\r\nContent-Type: text/html; charset=utf-8\r\n"), std::string::npos);
  EXPECT_NE(pagina.find("\"compilation\": 1, \"exit\": 0"), std::string::npos);
  EXPECT_NE(pagina.find("\"drawing\": \"current\""), std::string::npos);

  connessione_prova eventi;
  ASSERT_TRUE(connetti(eventi, porta));
  ASSERT_TRUE(invia(eventi, richiesta("/events", porta)));
  ASSERT_TRUE(attendi(eventi, "\r\nContent-Type: text/event-stream; charset=utf-8\r\n"));
  ASSERT_TRUE(attendi(eventi, "id: 1\ndata: {\"live\": {\"compilation\": 1, \"exit\": 0,")) << eventi.letto;

  // Saved by a rename, as editors do: two signals on one cell. The open page
  // hears the problem, with its place, its row and the command that explains
  // it, over the drawing of the first compilation.
  size_t letto = eventi.letto.size();
  scrivi_testo(c / "nuovo.tmp", treno_con(segnale_650 + altro_segnale_650));
  std::filesystem::rename(c / "nuovo.tmp", c / "Corta_Breve-.txt");
  ASSERT_TRUE(attendi(eventi, "\"exit\": 1, \"outcome\": \"the scenario has a problem\"", letto)) << eventi.letto;
  const std::string problema = eventi.letto.substr(letto);
  EXPECT_NE(problema.find("\"drawing\": \"last good\""), std::string::npos) << problema;
  EXPECT_NE(problema.find("{\"file\": \"Corta_Breve-.txt\", \"line\": 6, \"column\": 13, \"code\": 16, "
                          "\"where\": \"at 650 m\", \"explain\": \"scenario explain 16\""),
            std::string::npos)
      << problema;
  EXPECT_NE(problema.find("\"row\": \"segnale,    650,   2, 3, 0,  0, 0,    2,  1,0,0, 0\""), std::string::npos);
  // A page opened now shows the same.
  const std::string dopo = scambia(porta, richiesta("/", porta));
  EXPECT_NE(dopo.find("\"drawing\": \"last good\""), std::string::npos);
  EXPECT_NE(dopo.find("\"code\": 16"), std::string::npos);

  // Saved in place, fixed.
  letto = eventi.letto.size();
  scrivi_testo(c / "Corta_Breve-.txt", treno_con(segnale_650 + segnale_1250));
  ASSERT_TRUE(attendi(eventi, "\"exit\": 0, \"outcome\": \"compiled\"", letto)) << eventi.letto;

  // SIGTERM: exit 0, the stream closed, nothing temporary left.
  ASSERT_EQ(kill(p.pid, SIGTERM), 0);
  EXPECT_EQ(attendi_fine(p, 30), 0);
  EXPECT_TRUE(leggi_byte(p.errori).ends_with("scenario: stopped watching\n")) << leggi_byte(p.errori);
  attendi(eventi, "\x01never sent", 0, 5s);
  EXPECT_TRUE(eventi.chiusa);
  for (const auto& f : std::filesystem::directory_iterator(c)) {
    EXPECT_FALSE(f.path().filename().string().ends_with("~")) << f.path();
  }
}

TEST(ScenarioServe, AnswersTheLoopbackPageAndStreamOnly) {
  cartella_temporanea t, catture;
  scrivi_scenario(t.percorso, segnale_650);
  processo p;
  const uint16_t porta = avvia_servizio(p, t.percorso, catture.percorso);
  ASSERT_NE(porta, 0) << leggi_byte(p.errori);
  const std::string host = "Host: 127.0.0.1:" + std::to_string(porta) + "\r\n";

  // A connection that says nothing holds no one else up.
  connessione_prova muta;
  ASSERT_TRUE(connetti(muta, porta));

  struct caso {
    std::string richiesta;
    std::string stato;
  };
  const caso casi[] = {
      {"GET / HTTP/1.1\r\nHost: rebound.example:" + std::to_string(porta) + "\r\n\r\n", "421 Misdirected Request"},
      {"GET /Corta_linea.txt HTTP/1.1\r\n" + host + "\r\n", "404 Not Found"},
      {"DELETE / HTTP/1.1\r\n" + host + "\r\n", "405 Method Not Allowed"},
      {"POST / HTTP/1.1\r\n" + host + "Content-Length: 4\r\n\r\nabcd", "413 Content Too Large"},
      {"GET / HTTP/1.1\r\n" + host + "X-Long: " + std::string(9000, 'x') + "\r\n\r\n",
       "431 Request Header Fields Too Large"},
      {"\x16\x03\x01\x02\x05\x01\xfc\x03\x03\r\n\r\n", "400 Bad Request"},  // a TLS hello
      {"HEAD / HTTP/1.1\r\n" + host + "\r\n", "200 OK"},
  };
  for (const caso& k : casi) {
    const std::string risposta = scambia(porta, k.richiesta);
    EXPECT_TRUE(risposta.starts_with("HTTP/1.1 " + k.stato + "\r\n")) << k.richiesta.substr(0, 60) << " → " << risposta;
    EXPECT_EQ(risposta.find("<html"), std::string::npos) << k.richiesta.substr(0, 60);
  }
  ASSERT_EQ(kill(p.pid, SIGINT), 0);
  EXPECT_EQ(attendi_fine(p, 30), 0);
}

TEST(ScenarioServe, AFirstCompilationThatFailsAndATakenPort) {
  cartella_temporanea t, catture, altre;
  scrivi_scenario(t.percorso, segnale_650 + altro_segnale_650);
  processo p;
  const uint16_t porta = avvia_servizio(p, t.percorso, catture.percorso);
  ASSERT_NE(porta, 0) << leggi_byte(p.errori);
  EXPECT_TRUE(attendi_testo(p.uscita, "scenario: compilation 1: the scenario has a problem (exit 1)\n"));
  // Messages alone: no drawing has ever compiled.
  const std::string pagina = scambia(porta, richiesta("/", porta));
  EXPECT_NE(pagina.find("\"drawing\": \"none\", \"errors\": [{\"file\": \"Corta_Breve-.txt\", \"line\": 6"),
            std::string::npos)
      << pagina;

  // A second serve on the same port says so and ends with exit status 2.
  const esito_strumento seconda = lancia(
      {"serve", "Corta_linea.txt", "Corta_Breve-.txt", "--port", std::to_string(porta)}, t.percorso);
  EXPECT_EQ(seconda.stato, 2);
  EXPECT_EQ(seconda.errori, "scenario serve: cannot serve at 127.0.0.1:" + std::to_string(porta) +
                                ": the port is taken by another program (Address already in use); choose another "
                                "with --port\n");
  ASSERT_EQ(kill(p.pid, SIGINT), 0);
  EXPECT_EQ(attendi_fine(p, 30), 0);
}

TEST(ScenarioServe, TakesStrictAndEncodingAsCompileDoes) {
  // A station named in UTF-8: a warning as it stands, which --strict counts
  // as an error; read as UTF-8, it compiles clean.
  cartella_temporanea t;
  scrivi_scenario(t.percorso, segnale_650);
  scrivi_testo(t.percorso / "Corta_Breve-.txt",
               righe({"[generale]", "numero vetture,    5", "sabbia,    210", "orologio,    8   30   0",
                      "velocita, 0, 100", "stazione, 0, 8, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Monte Alto",
                      "stazione, 2000, 6, 300, 0,0,0, 0,0,0, 0,0,0, 0, 8,6,0, Citt\xC3\xA0", "[fine]"}));
  struct caso {
    std::vector<std::string> opzioni;
    std::string compilazione;
    std::string nella_pagina;
  };
  const caso casi[] = {
      {{"--strict"}, "the scenario has a problem (exit 1)",
       "\"summary\": \"0 errors, 1 warning (--strict: the warnings count as errors)\", \"drawing\": \"none\", "
       "\"errors\": [{\"file\": \"Corta_Breve-.txt\", \"line\": 7, \"column\": 56, \"code\": 0"},
      {{"--strict", "--encoding", "utf-8"}, "compiled (exit 0)",
       "\"summary\": \"0 errors, 0 warnings\", \"drawing\": \"current\", \"errors\": [], \"warnings\": []"},
  };
  for (const caso& k : casi) {
    cartella_temporanea catture;
    processo p;
    const uint16_t porta = avvia_servizio(p, t.percorso, catture.percorso, k.opzioni);
    ASSERT_NE(porta, 0) << leggi_byte(p.errori);
    EXPECT_TRUE(attendi_testo(p.uscita, "scenario: compilation 1: " + k.compilazione + "\n")) << leggi_byte(p.uscita);
    const std::string pagina = scambia(porta, richiesta("/", porta));
    EXPECT_NE(pagina.find(k.nella_pagina), std::string::npos) << pagina.substr(pagina.find("{\"live\""), 800);
    ASSERT_EQ(kill(p.pid, SIGINT), 0);
    EXPECT_EQ(attendi_fine(p, 30), 0);
  }
}
