// Watching files on POSIX systems: the stop signals set a flag; a file's print
// is its device, inode, size and modification and change times from stat().
#include "platform/sorveglianza.h"

#include <signal.h>
#include <sys/stat.h>

namespace {

volatile sig_atomic_t arresto = 0;

void su_segnale(int) { arresto = 1; }

int64_t nanosecondi(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

}  // namespace

void ascolta_arresto() {
  struct sigaction azione {};
  azione.sa_handler = su_segnale;
  // What the compilation reads and writes goes on after the signal, as if it
  // had not come; the loop looks at the flag between compilations.
  azione.sa_flags = SA_RESTART;
  sigemptyset(&azione.sa_mask);
  sigaction(SIGINT, &azione, nullptr);
  sigaction(SIGTERM, &azione, nullptr);
}

bool arresto_chiesto() { return arresto != 0; }

impronta_file impronta(const std::filesystem::path& file) {
  struct stat s {};
  if (stat(file.c_str(), &s) != 0) return {};
  return {true,
          static_cast<uint64_t>(s.st_dev),
          static_cast<uint64_t>(s.st_ino),
          static_cast<uint64_t>(s.st_size),
          nanosecondi(s.st_mtim),
          nanosecondi(s.st_ctim)};
}
