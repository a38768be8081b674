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

#include "json_di_prova.h"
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

// The value of the stream's event `numero` once it has come whole; null,
// after a test failure, when it never does. Its value is one line of JSON,
// sent on one data line.
valore_json evento(connessione_prova& c, int numero) {
  const std::string id = "id: " + std::to_string(numero) + "\n";
  if (!attendi(c, id)) {
    ADD_FAILURE() << "event " << numero << " never came: " << c.letto;
    return nullptr;
  }
  const size_t inizio = c.letto.find(id) + id.size();
  if (!attendi(c, "\n\n", inizio)) {
    ADD_FAILURE() << "event " << numero << " never ended: " << c.letto.substr(inizio, 300);
    return nullptr;
  }
  const std::string righe = c.letto.substr(inizio, c.letto.find("\n\n", inizio) - inizio);
  EXPECT_TRUE(righe.starts_with("data: ")) << righe.substr(0, 300);
  EXPECT_EQ(righe.find('\n'), std::string::npos) << "more than one data line";
  return prova::json_letto(std::string_view(righe).substr(std::min<size_t>(6, righe.size())));
}

// The first element of a list, or an empty object.
valore_json primo(const valore_json& elenco) {
  return elenco.is_array() && !elenco.empty() ? elenco[0] : valore_json::object();
}

// The "live" member of a page's data.
valore_json vivo_della_pagina(const std::string& risposta) {
  return prova::json_letto(prova::dati_della_pagina(risposta)).value("live", valore_json());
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
  const valore_json servita = vivo_della_pagina(pagina);
  EXPECT_EQ(servita.value("compilation", 0), 1);
  EXPECT_EQ(servita.value("exit", -1), 0);
  EXPECT_EQ(servita.value("drawing", ""), "current");

  connessione_prova eventi;
  ASSERT_TRUE(connetti(eventi, porta));
  ASSERT_TRUE(invia(eventi, richiesta("/events", porta)));
  ASSERT_TRUE(attendi(eventi, "\r\nContent-Type: text/event-stream; charset=utf-8\r\n"));
  // Each event is one line of JSON: the page's data with "live" first.
  const valore_json uno = evento(eventi, 1);
  ASSERT_TRUE(uno.is_object()) << eventi.letto;
  EXPECT_EQ(prova::chiavi(uno), (std::vector<std::string>{"live", "format", "scenario"}));
  EXPECT_EQ(uno.at("live").at("compilation"), 1);
  EXPECT_EQ(uno.at("live").at("exit"), 0);

  // Saved by a rename, as editors do: two signals on one cell. The open page
  // hears the problem, with its place, its row and the command that explains
  // it, over the drawing of the first compilation.
  scrivi_testo(c / "nuovo.tmp", treno_con(segnale_650 + altro_segnale_650));
  std::filesystem::rename(c / "nuovo.tmp", c / "Corta_Breve-.txt");
  const valore_json problema = evento(eventi, 2).value("live", valore_json::object());
  EXPECT_EQ(problema.value("exit", -1), 1);
  EXPECT_EQ(problema.value("outcome", ""), "the scenario has a problem");
  EXPECT_EQ(problema.value("drawing", ""), "last good");
  const valore_json errore = primo(problema.value("errors", valore_json()));
  EXPECT_EQ(prova::chiavi(errore), (std::vector<std::string>{"file", "line", "column", "code", "where", "explain", "note",
                                                             "message", "row"}));
  EXPECT_EQ(errore.value("file", ""), "Corta_Breve-.txt");
  EXPECT_EQ(errore.value("line", 0), 6);
  EXPECT_EQ(errore.value("column", 0), 1);
  EXPECT_EQ(errore.value("code", 0), 16);
  EXPECT_EQ(errore.value("where", ""), "at 650 m");
  EXPECT_EQ(errore.value("explain", ""), "scenario explain 16");
  EXPECT_EQ(errore.value("row", ""), "segnale,    650,   2, 3, 0,  0, 0,    2,  1,0,0, 0");
  // A page opened now shows the same.
  const valore_json dopo = vivo_della_pagina(scambia(porta, richiesta("/", porta)));
  EXPECT_EQ(dopo.value("drawing", ""), "last good");
  EXPECT_EQ(dopo.value("errors", valore_json::array()), problema.value("errors", valore_json()));

  // Saved in place, fixed.
  scrivi_testo(c / "Corta_Breve-.txt", treno_con(segnale_650 + segnale_1250));
  const valore_json corretto = evento(eventi, 3).value("live", valore_json::object());
  EXPECT_EQ(corretto.value("exit", -1), 0);
  EXPECT_EQ(corretto.value("outcome", ""), "compiled");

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
  const valore_json vivo = vivo_della_pagina(pagina);
  EXPECT_EQ(vivo.value("drawing", ""), "none") << pagina;
  const valore_json errore = primo(vivo.value("errors", valore_json()));
  EXPECT_EQ(errore.value("file", ""), "Corta_Breve-.txt");
  EXPECT_EQ(errore.value("line", 0), 6);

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
    std::string riassunto, disegno;
    int errori;  // the page's "errors": none, or the warning counted as one
  };
  const caso casi[] = {
      {{"--strict"}, "the scenario has a problem (exit 1)",
       "0 errors, 1 warning (--strict: the warnings count as errors)", "none", 1},
      {{"--strict", "--encoding", "utf-8"}, "compiled (exit 0)", "0 errors, 0 warnings", "current", 0},
  };
  for (const caso& k : casi) {
    cartella_temporanea catture;
    processo p;
    const uint16_t porta = avvia_servizio(p, t.percorso, catture.percorso, k.opzioni);
    ASSERT_NE(porta, 0) << leggi_byte(p.errori);
    EXPECT_TRUE(attendi_testo(p.uscita, "scenario: compilation 1: " + k.compilazione + "\n")) << leggi_byte(p.uscita);
    const std::string pagina = scambia(porta, richiesta("/", porta));
    const valore_json vivo = vivo_della_pagina(pagina);
    EXPECT_EQ(vivo.value("summary", ""), k.riassunto);
    EXPECT_EQ(vivo.value("drawing", ""), k.disegno);
    EXPECT_EQ(vivo.value("warnings", valore_json()), valore_json::array());
    const valore_json errori = vivo.value("errors", valore_json::array());
    EXPECT_EQ(errori.size(), static_cast<size_t>(k.errori)) << vivo;
    if (k.errori == 1) {
      const valore_json errore = primo(errori);
      EXPECT_EQ(errore.value("file", ""), "Corta_Breve-.txt");
      EXPECT_EQ(errore.value("line", 0), 7);
      EXPECT_EQ(errore.value("column", 0), 56);
      EXPECT_EQ(errore.value("code", -1), 0);
      EXPECT_EQ(errore.value("kind", ""), "utf-8-text");
      EXPECT_EQ(errore.value("row", ""), "stazione, 2000, 6, 300, 0,0,0, 0,0,0, 0,0,0, 0, 8,6,0, Citt\xC3\xA0");
    }
    ASSERT_EQ(kill(p.pid, SIGINT), 0);
    EXPECT_EQ(attendi_fine(p, 30), 0);
  }
}
