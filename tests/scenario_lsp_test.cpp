// End-to-end tests of `scenario lsp`: the real program, its standard input a
// file of framed messages as an editor would send them, its exit status, what
// it wrote on standard output and error, and the most memory it held.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "model/valori_json.h"

#include "content/contenuto.h"
#include "content/emissione.h"
#include "editing/cornice_messaggi.h"
#include "model/codifica_descrizioni.h"
#include "prova_compilazione.h"
#include "sotto_sanitizzatore.h"

using json = valore_json;

namespace {

std::string messaggio(const json& j) { return incornicia(j.dump()); }

const std::string inizializza = messaggio({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}});
const std::string inizializzato = messaggio({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
const std::string arresta = messaggio({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
const std::string esci = messaggio({{"jsonrpc", "2.0"}, {"method", "exit"}});

struct esito_lsp {
  int stato = -1;
  std::string uscita, errori;
  long memoria_kb = 0;
};

// Runs `scenario lsp` with `ingresso` on its standard input. The input is
// let go before the program starts: a child counts the memory it was forked
// with among the most it held.
esito_lsp lsp(std::string ingresso, std::vector<std::string> argomenti = {}) {
  cartella_temporanea c;
  scrivi_testo(c.percorso / "in", ingresso);
  std::string().swap(ingresso);
  processo p;
  p.uscita = c.percorso / "out";
  p.errori = c.percorso / "err";
  argomenti.insert(argomenti.begin(), {SCENARIO_EXE, "lsp"});
  p.pid = fork();
  if (p.pid == 0) {
    const int in = open((c.percorso / "in").c_str(), O_RDONLY);
    const int out = open(p.uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(p.errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    for (std::string& a : argomenti) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  esito_lsp e;
  e.stato = attendi_fine(p, 120).value_or(-1);
  e.memoria_kb = p.memoria_massima_kb;
  e.uscita = leggi_byte(p.uscita);
  e.errori = leggi_byte(p.errori);
  return e;
}

// The most memory the program has held since it started (VmHWM), read while
// it runs: a child's own count once it has ended also holds the memory of the
// test it was forked from.
long picco_kb(pid_t pid) {
  std::string stato = leggi_byte("/proc/" + std::to_string(pid) + "/status");
  const size_t i = stato.find("VmHWM:");
  return i == std::string::npos ? 0 : std::atol(stato.c_str() + i + 6);
}

// Runs `scenario lsp` on a pipe: writes `ingresso`, which ends with shutdown,
// waits for shutdown's answer, reads the most memory held, then sends exit.
esito_lsp lsp_misurato(std::string ingresso) {
  cartella_temporanea c;
  int tubo[2];
  if (pipe(tubo) != 0) return {};
  processo p;
  p.uscita = c.percorso / "out";
  p.errori = c.percorso / "err";
  p.pid = fork();
  if (p.pid == 0) {
    const int out = open(p.uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(p.errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(127);
    dup2(tubo[0], 0);
    close(tubo[1]);
    dup2(out, 1);
    dup2(err, 2);
    execl(SCENARIO_EXE, SCENARIO_EXE, "lsp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(tubo[0]);
  for (size_t scritti = 0; scritti < ingresso.size();) {
    const ssize_t n = write(tubo[1], ingresso.data() + scritti, ingresso.size() - scritti);
    if (n <= 0) break;
    scritti += static_cast<size_t>(n);
  }
  esito_lsp e;
  if (attendi_testo(p.uscita, "\"id\":2,\"result\":null")) e.memoria_kb = picco_kb(p.pid);
  const std::string fine = esci;
  if (write(tubo[1], fine.data(), fine.size()) < 0) e.memoria_kb = 0;
  close(tubo[1]);
  e.stato = attendi_fine(p, 120).value_or(-1);
  e.uscita = leggi_byte(p.uscita);
  e.errori = leggi_byte(p.errori);
  return e;
}

}  // namespace

TEST(ScenarioLsp, ArrestoEUscitaComeIlProtocolloDice) {
  struct caso {
    const char* nome;
    std::string ingresso;
    int stato;
    const char* in_uscita;  // a part of standard output
    const char* in_errori;  // a part of standard error; empty: nothing there
  };
  const caso casi[] = {
      {"shutdown then exit", inizializza + inizializzato + arresta + esci, 0, "\"id\":2,\"result\":null", ""},
      {"exit without shutdown", inizializza + esci, 1, "\"capabilities\"", ""},
      {"the input ends without shutdown", inizializza, 1, "\"capabilities\"", "the input ended without shutdown"},
      {"the input ends after shutdown", inizializza + arresta, 0, "\"result\":null", "the input ended after shutdown"},
      {"a header without a length, then the session", "Foo: 1\r\n\r\n" + inizializza + arresta + esci, 0, "\"result\":null",
       "without a Content-Length"},
      {"a message longer than a description may be", "Content-Length: 99999999999\r\n\r\n{}", 1, "", "more than 64 MiB: dropped"},
      {"half a message", inizializza + "Content-Length: 100\r\n\r\n{\"jsonrpc\"", 1, "\"capabilities\"",
       "the input ended inside a message"},
  };
  for (const caso& c : casi) {
    const esito_lsp e = lsp(c.ingresso);
    EXPECT_EQ(e.stato, c.stato) << c.nome << "\n" << e.errori;
    EXPECT_NE(e.uscita.find(c.in_uscita), std::string::npos) << c.nome << "\n" << e.uscita;
    if (*c.in_errori) {
      EXPECT_NE(e.errori.find(c.in_errori), std::string::npos) << c.nome << "\n" << e.errori;
    }
  }
  EXPECT_EQ(lsp("", {"extra"}).stato, 2);
  // Standard output that cannot be written: exit status 2, said once.
  cartella_temporanea c;
  scrivi_testo(c.percorso / "in", inizializza + arresta + esci);
  std::string errori;
  EXPECT_EQ(esegui("/bin/sh", {"-c", "exec '" SCENARIO_EXE "' lsp <in >/dev/full"}, c.percorso, nullptr, &errori), 2);
  EXPECT_EQ(errori, "scenario: standard output: No space left on device\n");
  EXPECT_EQ(lsp("", {"--encoding", "latin-9"}).stato, 2);
}

// The embedded train edited 100 times and 10,000 times, a character typed and
// taken away again, every edit followed by a hover: the most memory held is
// the same. Under the address sanitizer the server runs without the
// sanitizer's quarantine of freed blocks and its stacks kept aside for
// returned calls, which grow with every allocation by design (to 360 MiB over
// these edits) and would hide the server's own growth.
struct sanitizzatore_senza_riserve {
  bool c_erano = false;
  std::string prima;
  sanitizzatore_senza_riserve() {
    if (!sotto_sanitizzatore) return;
    const char* opzioni = std::getenv("ASAN_OPTIONS");
    c_erano = opzioni != nullptr;
    if (c_erano) prima = opzioni;
    const std::string senza = prima + ":quarantine_size_mb=0:detect_stack_use_after_return=0";
    setenv("ASAN_OPTIONS", senza.c_str(), 1);
  }
  ~sanitizzatore_senza_riserve() {
    if (!sotto_sanitizzatore) return;
    if (c_erano) {
      setenv("ASAN_OPTIONS", prima.c_str(), 1);
    } else {
      unsetenv("ASAN_OPTIONS");
    }
  }
  sanitizzatore_senza_riserve(const sanitizzatore_senza_riserve&) = delete;
  sanitizzatore_senza_riserve& operator=(const sanitizzatore_senza_riserve&) = delete;
};

TEST(ScenarioLsp, LaMemoriaNonCresceConLeModifiche) {
  const sanitizzatore_senza_riserve per_la_misura;
  const std::string uri = "file:///prova/Valmorana_Corsola-.txt";
  std::string testo;
  size_t inutilizzato = 0;
  da_1252_a_utf8(*testo_lista(righe_treno()), testo, inutilizzato);
  auto sessione = [&](int modifiche) {
    std::string ingresso = inizializza + inizializzato +
                           messaggio({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
                                      {"params", {{"textDocument", {{"uri", uri}, {"languageId", "scenario"}, {"version", 1}, {"text", testo}}}}}});
    for (int i = 0; i < modifiche; ++i) {
      const json punto = {{"line", 20}, {"character", 3}};
      const json intervallo = i % 2 == 0 ? json{{"start", punto}, {"end", punto}}
                                         : json{{"start", punto}, {"end", {{"line", 20}, {"character", 4}}}};
      ingresso += messaggio({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                             {"params", {{"textDocument", {{"uri", uri}, {"version", i + 2}}},
                                         {"contentChanges", {{{"range", intervallo}, {"text", i % 2 == 0 ? "x" : ""}}}}}}});
      ingresso += messaggio({{"jsonrpc", "2.0"}, {"id", 10 + i}, {"method", "textDocument/hover"},
                             {"params", {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 30}, {"character", 2}}}}}});
    }
    ingresso += arresta;
    return lsp_misurato(std::move(ingresso));
  };
  const esito_lsp poche = sessione(100);
  const esito_lsp molte = sessione(10000);
  ASSERT_EQ(poche.stato, 0) << poche.errori;
  ASSERT_EQ(molte.stato, 0) << molte.errori;
  ASSERT_GT(poche.memoria_kb, 0);
  EXPECT_NE(molte.uscita.find("\"id\":10009,"), std::string::npos);
  std::printf("scenario lsp: most memory held after 100 edits %ld KiB, after 10,000 edits %ld KiB\n", poche.memoria_kb,
              molte.memoria_kb);
  EXPECT_LE(molte.memoria_kb, poche.memoria_kb + 2048);
}
