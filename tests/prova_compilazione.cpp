// Test support: fixtures on disk, in-process compilation, program runs.
#include "prova_compilazione.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string leggi_tutto(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Wraps the text in single quotes for the shell, writing each quote inside as '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s' and reaches the program as one unchanged argument.
std::string citato(const std::string& testo) {
  std::string uscita = "'";
  for (char c : testo) {
    if (c == '\'') {
      uscita += "'\\''";
    } else {
      uscita += c;
    }
  }
  return uscita + "'";
}

}  // namespace

cartella_temporanea::cartella_temporanea() {
  // The counter is shared by every folder of the process and the pid keeps separate processes
  // apart, so folders made in one run, such as _1234_0 and _1234_1, never share a name.
  static std::atomic<int> contatore{0};
  const char* base = std::getenv("TMPDIR");
  std::filesystem::path radice = base ? base : "/tmp";
  percorso = radice / ("valmorana_prova_" + std::to_string(getpid()) + "_" + std::to_string(contatore++));
  // A leftover folder of the same name, from an earlier process with the same pid, is emptied
  // first.
  std::filesystem::remove_all(percorso);
  std::filesystem::create_directories(percorso);
}

cartella_temporanea::~cartella_temporanea() {
  std::error_code ignorato;
  // Owner permissions are added back before removal, so a folder a test made read-only is still
  // removed; errors are ignored so the destructor cannot throw.
  std::filesystem::permissions(percorso, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignorato);
  std::filesystem::remove_all(percorso, ignorato);
}

std::string righe(std::initializer_list<std::string> testo) {
  std::string uscita;
  for (const std::string& r : testo) uscita += r + "\r\n";
  return uscita;
}

// Lines are appended to what `righe` already holds. Empty input gives true and no lines; "a\r\nb"
// gives false because the last line lacks its CR LF, and "a\rb\r\n" gives false at the lone CR.
bool dividi_righe(const std::string& byte, std::vector<std::string>& righe) {
  size_t inizio = 0;
  while (inizio < byte.size()) {
    const size_t fine = byte.find_first_of("\r\n", inizio);
    // The first CR or LF found must be the start of a CR LF pair; a final lone CR also fails here,
    // since only one byte is left to compare.
    if (fine == std::string::npos || byte.compare(fine, 2, "\r\n") != 0) return false;
    righe.push_back(byte.substr(inizio, fine - inizio));
    inizio = fine + 2;
  }
  return true;
}

void scrivi_testo(const std::filesystem::path& file, const std::string& contenuto) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << contenuto;
}

std::string leggi_byte(const std::filesystem::path& file) { return leggi_tutto(file); }

// Only the length varies; the reference, background and repetition rows are fixed.
std::string generale(int32_t lunghezza) {
  return righe({"[generale]", "lunghezza percorso,    " + std::to_string(lunghezza),
                "progressiva chilometrica uno,    0,    187550,    0",
                "progressiva chilometrica due,    100000,    -100000,    0",
                "progressiva chilometrica tre,    131450,    227550,    1", "sfondo uno,    1", "sfondo due,    0",
                "sfondo tre,    0", "ripetizione segnali 9 codici,    0,    222150", "[curve]"});
}

std::string linea_con(std::initializer_list<std::string> righe_dopo, int32_t lunghezza) {
  std::string testo = generale(lunghezza);
  for (const std::string& r : righe_dopo) testo += r + "\r\n";
  return testo + "[fine]\r\n";
}

std::string treno_minimo() {
  return treno_con({"numero vetture, 8", "sabbia, 3", "orologio, 8, 0, 0", "velocita, 0, 150"});
}

std::string treno_con(std::initializer_list<std::string> righe_treno) {
  std::string testo = "[generale]\r\n";
  for (const std::string& r : righe_treno) testo += r + "\r\n";
  return testo + "[fine]\r\n";
}

namespace {

// Writes the two descriptions under the scenario's names and names the workspace.
descrizioni scrivi_descrizioni(compilato& c, const std::string& linea, const std::string& treno) {
  // The names are fixed, so a second call on the same compilato overwrites the earlier fixture.
  const auto file_linea = c.cartella.percorso / "Valmorana_linea.txt";
  const auto file_treno = c.cartella.percorso / "Valmorana_Corsola-.txt";
  scrivi_testo(file_linea, linea);
  scrivi_testo(file_treno, treno);
  c.a.nome_linea = "Valmorana";
  c.a.nome_treno = "Corsola";
  return descrizioni{file_linea, file_treno, true};
}

}  // namespace

void compila_testi(compilato& c, const std::string& linea, const std::string& treno, int32_t j) {
  c.intestazione = compila(c.a, j, scrivi_descrizioni(c, linea, treno));
}

void leggi_testi(compilato& c, const std::string& linea, const std::string& treno) {
  memorizza_dati(c.a, scrivi_descrizioni(c, linea, treno));
}

std::string stazione(int32_t posizione, int tipo, int32_t lunghezza, const std::string& resto) {
  // Values are separated by a comma and two spaces; `resto` is appended as it stands and must
  // carry its own separators.
  return "stazione,  " + std::to_string(posizione) + ",  " + std::to_string(tipo) + ",  " + std::to_string(lunghezza) +
         ",  " + resto;
}

int esegui(const std::string& programma, const std::vector<std::string>& argomenti,
           const std::filesystem::path& cartella, std::string* uscita, std::string* errori) {
  cartella_temporanea catture;
  // Each piece is quoted for the shell, and standard input comes from /dev/null, so a program that
  // reads it ends at once instead of waiting. Output goes to files in a folder of its own, removed
  // on return after they are read.
  std::string comando = "cd " + citato(cartella.string()) + " && " + citato(programma);
  for (const std::string& a : argomenti) comando += " " + citato(a);
  comando += " >" + citato((catture.percorso / "out").string()) + " 2>" + citato((catture.percorso / "err").string()) +
             " </dev/null";
  const int stato = std::system(comando.c_str());
  if (uscita) *uscita = leggi_tutto(catture.percorso / "out");
  if (errori) *errori = leggi_tutto(catture.percorso / "err");
  // A status that shows an end by a signal maps to 128 plus its number, for example 137 for
  // SIGKILL (9).
  return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
}

esito_strumento lancia(const std::vector<std::string>& argomenti, const std::filesystem::path& cartella) {
  esito_strumento e;
  e.stato = esegui(SCENARIO_EXE, argomenti, cartella, &e.uscita, &e.errori);
  return e;
}

processo::~processo() {
  // Nothing is killed when no child runs or it was already reaped; otherwise it is killed and
  // reaped.
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

void avvia(processo& p, const std::vector<std::string>& argomenti, const std::filesystem::path& cartella,
           const std::filesystem::path& catture) {
  p.uscita = catture / "out";
  p.errori = catture / "err";
  std::vector<std::string> testi = {SCENARIO_EXE};
  testi.insert(testi.end(), argomenti.begin(), argomenti.end());
  p.pid = fork();
  // Only the child runs this; it exits 127 when a capture file cannot be opened, the folder cannot
  // be entered, or execv returns.
  if (p.pid == 0) {
    const int out = open(p.uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(p.errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(cartella.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    // The argv entries point into `testi`, which stays alive until execv replaces the image.
    for (std::string& t : testi) argv.push_back(t.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
}

bool attendi_testo(const std::filesystem::path& file, const std::string& testo, size_t dopo) {
  // At most 600 polls 50 ms apart, about 30 seconds in all.
  for (int i = 0; i < 600; ++i) {
    const std::string scritto = leggi_byte(file);
    if (scritto.size() > dopo && scritto.find(testo, dopo) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::optional<int> attendi_fine(processo& p, double secondi) {
  const auto fine = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondi);
  // Polls every millisecond without blocking; wait4 also returns the child's resource usage, whose
  // peak resident size is kept once the child has ended.
  while (std::chrono::steady_clock::now() < fine) {
    int stato = 0;
    struct rusage uso {};
    if (wait4(p.pid, &stato, WNOHANG, &uso) == p.pid) {
      p.pid = -1;
      p.memoria_massima_kb = uso.ru_maxrss;
      return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // On timeout the child is killed and reaped, and pid is reset so the destructor does not signal
  // it again.
  kill(p.pid, SIGKILL);
  waitpid(p.pid, nullptr, 0);
  p.pid = -1;
  return std::nullopt;
}
