// The authoring tool in the background, for the tests of its long runs.
#include "processo_di_prova.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "prova_compilazione.h"

processo::~processo() {
  // A pid of zero or less means nothing was started or ferma has already reaped the child.
  // Otherwise the child is killed and then waited for, so a failing test leaves neither a running
  // program nor a zombie behind.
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
  // Only the child takes this branch. It opens the capture files before changing folder, so
  // relative capture paths resolve from the test's folder, and it ends with status 127 when any of
  // the three steps fails.
  if (p.pid == 0) {
    const int out = open(p.uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(p.errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(cartella.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    for (std::string& t : testi) argv.push_back(t.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
}

bool attendi_testo(const std::filesystem::path& file, const std::string& testo, size_t dopo) {
  // At most 600 reads 50 ms apart, about 30 seconds, rereading the whole file each time.
  for (int i = 0; i < 600; ++i) {
    const std::string scritto = leggi_byte(file);
    if (scritto.size() > dopo && scritto.find(testo, dopo) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int ferma(processo& p, int segnale) {
  if (kill(p.pid, segnale) != 0) return -1;
  int stato = 0;
  if (waitpid(p.pid, &stato, 0) != p.pid) return -1;
  p.pid = -1;
  // A program ended by the signal itself gives -1; only one that caught it and exited yields its
  // status.
  return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}
