// Stop requests on POSIX systems: SIGINT, SIGTERM and SIGHUP end the run from
// the signal handler itself, which removes the named temporaries with unlink()
// and ends with _exit(), both safe to call there; a stop during the moves of a
// set is only noted, and the run ends once they are complete.
#include "platform/arresto.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <string>

namespace {

// The names are held in fixed places, since the handler may neither take
// memory nor follow what the run is changing: a place's name is written
// first, and only then is the place marked full.
struct posto_temporaneo {
  std::atomic<bool> pieno{false};
  char nome[PATH_MAX] = {};
};
constexpr int numero_posti = 32;
posto_temporaneo posti[numero_posti];

std::atomic<bool> spostando{false};
volatile sig_atomic_t segnale_atteso = 0;
volatile sig_atomic_t stato_fisso = -1;  // the status a stop ends with, when not 128 + the signal
const char* commiato = nullptr;
size_t lunghezza_commiato = 0;

[[noreturn]] void termina_arresto(int segnale) {
  for (posto_temporaneo& p : posti) {
    if (p.pieno.load()) unlink(p.nome);
  }
  if (commiato != nullptr) {
    const ssize_t scritti = write(STDERR_FILENO, commiato, lunghezza_commiato);
    (void)scritti;  // nothing more can be done about a failed farewell
  }
  _exit(stato_fisso >= 0 ? stato_fisso : 128 + segnale);
}

void su_segnale(int segnale) {
  if (spostando.load()) {
    segnale_atteso = segnale;
    return;
  }
  termina_arresto(segnale);
}

}  // namespace

void ascolta_arresto() {
  struct sigaction azione {};
  azione.sa_handler = su_segnale;
  azione.sa_flags = SA_RESTART;
  sigemptyset(&azione.sa_mask);
  const int segnali[] = {SIGINT, SIGTERM, SIGHUP};
  for (int s : segnali) sigaddset(&azione.sa_mask, s);
  for (int s : segnali) {
    // A signal ignored when the run began (a job started in the background
    // by a shell ignores Ctrl-C) stays ignored.
    struct sigaction prima {};
    if (sigaction(s, nullptr, &prima) == 0 && prima.sa_handler == SIG_IGN) continue;
    sigaction(s, &azione, nullptr);
  }
}

void arresto_come_fine(const char* testo) {
  lunghezza_commiato = std::strlen(testo);
  commiato = testo;
  stato_fisso = 0;
}

int segna_temporaneo(const std::filesystem::path& file) {
  const std::string& nome = file.native();
  if (nome.size() >= PATH_MAX) return -1;
  for (int i = 0; i < numero_posti; ++i) {
    posto_temporaneo& p = posti[i];
    if (p.pieno.load()) continue;
    std::memcpy(p.nome, nome.c_str(), nome.size() + 1);
    p.pieno.store(true);
    return i;
  }
  return -1;
}

void togli_temporaneo(int posto) {
  if (posto >= 0 && posto < numero_posti) posti[posto].pieno.store(false);
}

void inizio_spostamenti() { spostando.store(true); }

void fine_spostamenti() {
  spostando.store(false);
  concludi_se_arrestato();
}

bool arresto_chiesto() { return segnale_atteso != 0; }

void concludi_se_arrestato() {
  if (segnale_atteso != 0) termina_arresto(segnale_atteso);
}
