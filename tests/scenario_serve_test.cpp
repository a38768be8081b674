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

#include <atomic>
#include <cerrno>
#include <chrono>
#include <regex>
#include <thread>

#include "json_di_prova.h"
#include "prova_compilazione.h"
#include "serving/servitore.h"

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
  EXPECT_EQ(errore.value("column", 0), 13);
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
    bool solo_testa;  // nothing after the head
  };
  const caso casi[] = {
      {"GET / HTTP/1.1\r\nHost: rebound.example:" + std::to_string(porta) + "\r\n\r\n", "421 Misdirected Request",
       false},
      {"GET /Corta_linea.txt HTTP/1.1\r\n" + host + "\r\n", "404 Not Found", false},
      {"DELETE / HTTP/1.1\r\n" + host + "\r\n", "405 Method Not Allowed", false},
      {"POST / HTTP/1.1\r\n" + host + "Content-Length: 4\r\n\r\nabcd", "413 Content Too Large", false},
      {"GET / HTTP/1.1\r\n" + host + "X-Long: " + std::string(9000, 'x') + "\r\n\r\n",
       "431 Request Header Fields Too Large", false},
      {"\x16\x03\x01\x02\x05\x01\xfc\x03\x03", "400 Bad Request", false},  // a TLS hello, answered at once
      {"GET / HTTP/1.1\r\n\r\n", "400 Bad Request", false},                 // HTTP/1.1 without a Host
      {"GET / HTTP/1.1\r" + host.substr(0, host.size() - 2) + "\r\r", "400 Bad Request", false},  // bare CRs
      {"GET /events HTTP/1.1\r\n" + host + "Origin: http://rebound.example\r\n\r\n", "403 Forbidden", false},
      {"GET /events HTTP/1.1\r\n" + host + "Sec-Fetch-Site: cross-site\r\n\r\n", "403 Forbidden", false},
      {"HEAD / HTTP/1.1\r\n" + host + "\r\n", "200 OK", true},
      {"HEAD /events HTTP/1.1\r\n" + host + "\r\n", "200 OK", true},
      {"HEAD /x HTTP/1.1\r\n" + host + "\r\n", "404 Not Found", true},
      {"HEAD / HTTP/1.1\r\n\r\n", "400 Bad Request", true},
  };
  for (const caso& k : casi) {
    const std::string risposta = scambia(porta, k.richiesta);
    EXPECT_TRUE(risposta.starts_with("HTTP/1.1 " + k.stato + "\r\n")) << k.richiesta.substr(0, 60) << " → " << risposta;
    EXPECT_NE(risposta.find("\r\nContent-Security-Policy: frame-ancestors 'none'\r\n"), std::string::npos) << risposta;
    EXPECT_EQ(risposta.find("<html"), std::string::npos) << k.richiesta.substr(0, 60);
    if (k.solo_testa) {
      EXPECT_TRUE(risposta.ends_with("\r\n\r\n")) << k.richiesta.substr(0, 60) << " → " << risposta;
    }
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
               righe({"[generale]", "numero vetture,    5", "sabbia,    210", "orologio,    8   0   0",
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

namespace {

// Open descriptors of a running process, as /proc lists them.
size_t descrittori_aperti(pid_t pid) {
  std::error_code e;
  size_t n = 0;
  for (std::filesystem::directory_iterator i("/proc/" + std::to_string(pid) + "/fd", e), fine; !e && i != fine;
       i.increment(e)) {
    ++n;
  }
  return n;
}

// A client that holds a connection as an attacker would, sending a byte of
// its request at a time, and connects again whenever the server closes it.
struct cliente_molesto {
  connessione_prova c;
  std::string richiesta;  // what it sends
  size_t inviati = 0;
  bool a_goccia = false;  // a byte a second, else all at once
  std::chrono::steady_clock::time_point prossimo;
  int32_t riconnessioni = 0;

  // One turn: connects when closed, sends what is due, drops what comes.
  void turno(uint16_t porta, std::chrono::steady_clock::time_point ora) {
    if (c.fd < 0) {
      if (!connetti(c, porta)) return;
      inviati = 0;
      prossimo = ora;
    }
    if (ora >= prossimo && inviati < richiesta.size()) {
      const size_t quanti = a_goccia ? 1 : richiesta.size();
      if (send(c.fd, richiesta.data() + inviati, quanti, MSG_NOSIGNAL | MSG_DONTWAIT) > 0) inviati += quanti;
      prossimo = ora + 1s;
    }
    char blocco[65536];
    while (true) {
      const ssize_t n = recv(c.fd, blocco, sizeof blocco, MSG_DONTWAIT);
      if (n > 0) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      close(c.fd);  // closed by the server: another connection at the next turn
      c.fd = -1;
      ++riconnessioni;
      return;
    }
  }
};

// A whole answer read until the server closes: its head, and a body as long
// as the head says.
bool risposta_intera(const std::string& r, const std::string& stato) {
  const size_t fine = r.find("\r\n\r\n");
  std::smatch m;
  const std::string testa = r.substr(0, fine);
  if (!r.starts_with("HTTP/1.1 " + stato + "\r\n") || fine == std::string::npos ||
      !std::regex_search(testa, m, std::regex("\r\nContent-Length: ([0-9]+)"))) {
    return false;
  }
  return r.size() - fine - 4 == std::stoul(m[1]);
}

}  // namespace

TEST(ScenarioServe, ThePageStaysReachableWhateverOtherClientsDo) {
  // More slow clients (a byte of a head a second, connecting again whenever
  // dropped) than the whole cap, and more clients holding event streams than
  // the streams' cap: a reader loading the page every second gets it every
  // time, with its stream, and the server's open files stay within its caps.
  constexpr int32_t clienti_lenti = 60;
  constexpr int32_t flussi_tenuti = 20;
  constexpr int32_t caricamenti = 15;
  cartella_temporanea t, catture;
  scrivi_scenario(t.percorso, segnale_650);
  processo p;
  const uint16_t porta = avvia_servizio(p, t.percorso, catture.percorso);
  ASSERT_NE(porta, 0) << leggi_byte(p.errori);
  const size_t descrittori_prima = descrittori_aperti(p.pid);

  std::vector<cliente_molesto> molesti(clienti_lenti + flussi_tenuti);
  for (int32_t i = 0; i < clienti_lenti + flussi_tenuti; ++i) {
    molesti[i].a_goccia = i < clienti_lenti;
    // A slow client's head never ends: a header line that goes on and on.
    const std::string testa = richiesta("/", porta);
    molesti[i].richiesta = molesti[i].a_goccia ? testa.substr(0, testa.size() - 2) + "X: " + std::string(100000, 'x')
                                               : richiesta("/events", porta);
  }
  std::atomic<bool> fermo = false;
  std::thread molestie([&] {
    while (!fermo) {
      const auto ora = std::chrono::steady_clock::now();
      for (cliente_molesto& m : molesti) m.turno(porta, ora);
      std::this_thread::sleep_for(100ms);
    }
  });

  int32_t riusciti = 0;
  size_t descrittori_massimi = 0;
  std::this_thread::sleep_for(2s);  // every client on the server, the cap reached
  for (int32_t k = 0; k < caricamenti; ++k) {
    const auto prossimo = std::chrono::steady_clock::now() + 1s;
    const bool pagina = risposta_intera(scambia(porta, richiesta("/", porta)), "200 OK");
    connessione_prova eventi;
    const bool flusso = connetti(eventi, porta) && invia(eventi, richiesta("/events", porta)) &&
                        attendi(eventi, "\r\n\r\nretry: 1000\n\nid: 1\ndata: {") &&
                        eventi.letto.starts_with("HTTP/1.1 200 OK\r\n");
    riusciti += pagina && flusso ? 1 : 0;
    descrittori_massimi = std::max(descrittori_massimi, descrittori_aperti(p.pid));
    std::this_thread::sleep_until(prossimo);
  }
  fermo = true;
  molestie.join();
  int32_t riconnessioni = 0;
  for (const cliente_molesto& m : molesti) riconnessioni += m.riconnessioni;
  molesti.clear();

  ASSERT_EQ(kill(p.pid, SIGINT), 0);
  EXPECT_EQ(attendi_fine(p, 30), 0);
  std::printf("page loads with their stream: %d tried, %d succeeded; the clients were dropped %d times; "
              "the server's open files: %zu before, at most %zu during; its peak memory: %ld KiB\n",
              caricamenti, riusciti, riconnessioni, descrittori_prima, descrittori_massimi, p.memoria_massima_kb);
  EXPECT_EQ(riusciti, caricamenti);
  EXPECT_LE(descrittori_massimi, descrittori_prima + connessioni_massime + rifiuti_massimi);
}

TEST(ScenarioServe, OverTheCapAConnectionIsAnswered503) {
  // Every connection taken by what may not be let go: the streams' cap of
  // event streams, the rest answers just begun that their clients do not
  // read (a page larger than what the sockets hold). One more is told so.
  // A signal every 250 m of 190 km: a page of some hundred kilobytes, more
  // than the server's sockets hold of an answer unread.
  cartella_temporanea t, catture;
  std::string segnali;
  for (int32_t m = 3000; m < 190000; m += 250) {
    segnali += "segnale,    " + std::to_string(m) + ",   2, 4, 0,  0, 0,    2,  1,0,0, 0\r\n";
  }
  scrivi_testo(t.percorso / "Corta_linea.txt", linea_con({"curvad4,  300,  400", "pendenza,   0,    0"}, 200000));
  scrivi_testo(t.percorso / "Corta_Breve-.txt", treno_con(segnali));
  processo p;
  const uint16_t porta = avvia_servizio(p, t.percorso, catture.percorso);
  ASSERT_NE(porta, 0) << leggi_byte(p.errori);

  const auto inizio = std::chrono::steady_clock::now();
  std::vector<connessione_prova> prese(connessioni_massime);
  for (size_t i = 0; i < connessioni_massime; ++i) {
    connessione_prova& c = prese[i];
    const bool flusso = i < flussi_massimi;
    c.fd = socket(AF_INET, SOCK_STREAM, 0);
    const int piccolo = 4096;  // so that the page's answer stops, unread
    if (!flusso) setsockopt(c.fd, SOL_SOCKET, SO_RCVBUF, &piccolo, sizeof piccolo);
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_port = htons(porta);
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(c.fd, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo), 0);
    ASSERT_TRUE(invia(c, richiesta(flusso ? "/events" : "/", porta)));
  }
  for (connessione_prova& c : prese) {
    ASSERT_TRUE(attendi(c, "\r\n\r\n"));
    ASSERT_TRUE(c.letto.starts_with("HTTP/1.1 200 OK\r\n")) << c.letto.substr(0, 100);
  }
  // An answer stopped for over a second is let go for a newcomer: only a
  // machine too slow to open these connections within half of that leaves
  // nothing to see here.
  if (std::chrono::steady_clock::now() - inizio > 500ms) GTEST_SKIP() << "the connections took over 500 ms to open";

  const std::string occupato = scambia(porta, richiesta("/", porta));
  EXPECT_TRUE(risposta_intera(occupato, "503 Service Unavailable")) << occupato;
  EXPECT_NE(occupato.find("\r\nRetry-After: 1\r\n"), std::string::npos) << occupato;
  EXPECT_TRUE(occupato.ends_with("\r\n\r\nscenario serve has too many connections open; try again in a moment\n"));
  const std::string a_testa = scambia(porta, "HEAD / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(porta) + "\r\n\r\n");
  EXPECT_TRUE(a_testa.starts_with("HTTP/1.1 503 Service Unavailable\r\n") && a_testa.ends_with("\r\n\r\n")) << a_testa;

  // Once their clients go, the page is served again (as soon as the server
  // has seen them go; the tries are bounded only so that a broken server
  // cannot hang the suite).
  prese.clear();
  bool servita = false;
  for (int prova = 0; prova < 100 && !servita; ++prova) {
    servita = risposta_intera(scambia(porta, richiesta("/", porta)), "200 OK");
    if (!servita) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(servita);
  ASSERT_EQ(kill(p.pid, SIGINT), 0);
  EXPECT_EQ(attendi_fine(p, 30), 0);
}
