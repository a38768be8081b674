// The platform layer on POSIX systems: no window system is needed; the waiting
// window and the message box are lines on standard error.
#include "platform/piattaforma.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

std::filesystem::path file_programma() {
  std::error_code errore;
  // Linux keeps the running executable as the link /proc/self/exe; where it cannot be read, the
  // path comes back empty and cartella_programma falls back to the current folder.
  std::filesystem::path eseguibile = std::filesystem::read_symlink("/proc/self/exe", errore);
  if (errore) return {};
  return eseguibile;
}

std::error_code rendi_eseguibile(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code errore;
  const fs::perms permessi = fs::status(file, errore).permissions();
  if (errore) return errore;
  fs::perms esecuzione = fs::perms::none;
  // Execute is added only for the classes that may read: mode 0640 becomes 0750, and 0604 becomes
  // 0705.
  if ((permessi & fs::perms::owner_read) != fs::perms::none) esecuzione |= fs::perms::owner_exec;
  if ((permessi & fs::perms::group_read) != fs::perms::none) esecuzione |= fs::perms::group_exec;
  if ((permessi & fs::perms::others_read) != fs::perms::none) esecuzione |= fs::perms::others_exec;
  fs::permissions(file, esecuzione, fs::perm_options::add, errore);
  return errore;
}

void mostra_attesa() {
  std::fputs("Attendere\n", stderr);
  std::fflush(stderr);
}

void mostra_messaggio(const std::string& testo) {
  std::fprintf(stderr, "%s\n", testo.c_str());
  std::fflush(stderr);
}

void termina(int stato) {
  // _Exit skips the C library's own flushing, so every open output stream is flushed here first.
  std::fflush(nullptr);
  std::_Exit(stato);
}

std::optional<identita_file> identita(const std::filesystem::path& file) {
  struct stat s {};
  if (stat(file.c_str(), &s) != 0) return std::nullopt;
  return identita_file{static_cast<uint64_t>(s.st_dev), static_cast<uint64_t>(s.st_ino)};
}

std::FILE* apri_file(const std::filesystem::path& percorso_file, const char* modo) {
  return std::fopen(percorso_file.c_str(), modo);
}

bool sposta_a(std::FILE* file, uint64_t posizione) {
  // A position above off_t's maximum would turn negative in the cast, so it is refused before
  // fseeko.
  if (posizione > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return false;
  return fseeko(file, static_cast<off_t>(posizione), SEEK_SET) == 0;
}

// POSIX streams never translate line ends, so there is nothing to change.
void flussi_standard_binari() {}

size_t leggi_ingresso_standard(char* dati, size_t quanti) {
  while (true) {
    const ssize_t letti = read(STDIN_FILENO, dati, quanti);
    if (letti >= 0) return static_cast<size_t>(letti);
    // A read cut short by a signal before any byte came is tried again; any other failure reads as
    // the end of input.
    if (errno != EINTR) return 0;
  }
}

std::vector<std::string> argomenti_programma(int argc, char** argv) {
  // With argc 0 the list is empty; otherwise the program's name is skipped and the bytes pass
  // unchanged.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void azzera_guasto() { errno = 0; }
// A failing call that left errno at 0 still gets EIO's text.
std::string motivo_sistema() { return std::strerror(errno != 0 ? errno : EIO); }
std::string motivo_sistema(const std::error_code& e) { return e.message(); }
std::string motivo_errno(int numero) { return std::strerror(numero); }
