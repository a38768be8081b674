// Reads the trailer, then the appended part it points at, from the program's
// own file; the rest of the program is never read.
#include "app/pacchetto_programma.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/piattaforma.h"

namespace {

// `quanti` bytes from byte `inizio`; false when the file gives fewer.
bool leggi_da(std::FILE* f, uint64_t inizio, uint64_t quanti, std::string& byte) {
  byte.assign(static_cast<size_t>(quanti), '\0');
  return sposta_a(f, inizio) && std::fread(byte.data(), 1, byte.size(), f) == byte.size();
}

esito_pacchetto leggi_dal_file(std::FILE* f, uint64_t dimensione) {
  std::string byte;
  if (dimensione < lunghezza_coda || !leggi_da(f, dimensione - lunghezza_coda, lunghezza_coda, byte)) return {};
  const esito_coda c = leggi_coda(byte, dimensione);
  if (c.stato != stato_pacchetto::presente) return {c.stato, c.guasto, {}};
  if (!leggi_da(f, c.coda.inizio, c.coda.lunghezza, byte)) {
    return {stato_pacchetto::guasto, "the appended part cannot be read", {}};
  }
  return leggi_parte(byte, c.coda);
}

}  // namespace

esito_pacchetto pacchetto_del_programma() {
  const std::filesystem::path file = file_programma();
  if (file.empty()) return {};
  std::error_code e;
  const uintmax_t dimensione = std::filesystem::file_size(file, e);
  if (e) return {};
  std::FILE* f = apri_file(file, "rb");
  if (f == nullptr) return {};
  esito_pacchetto letto = leggi_dal_file(f, dimensione);
  std::fclose(f);
  return letto;
}
