// Reads the program's headers, then the trailer and the appended part they
// lead to, from the program's own file; the rest of the program is never read.
#include "app/pacchetto_programma.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/piattaforma.h"

namespace {

esito_pacchetto illeggibile(const std::string& motivo) {
  return {stato_pacchetto::guasto,
          "its own file cannot be read (" + motivo + "), so whether it carries a packed scenario cannot be told",
          {},
          {}};
}

}  // namespace

esito_pacchetto pacchetto_del_programma() {
  const std::filesystem::path file = file_programma();
  if (file.empty()) return illeggibile("the system does not tell where it is");
  std::error_code e;
  const uintmax_t dimensione = std::filesystem::file_size(file, e);
  if (e) return illeggibile(motivo_sistema(e));
  azzera_guasto();
  std::FILE* f = apri_file(file, "rb");
  if (f == nullptr) return illeggibile(motivo_sistema());
  esito_pacchetto letto = leggi_pacchetto_programma(
      [f](uint64_t da, uint64_t quanti, std::string& byte) {
        byte.assign(static_cast<size_t>(quanti), '\0');
        return sposta_a(f, da) && std::fread(byte.data(), 1, byte.size(), f) == byte.size();
      },
      dimensione);
  std::fclose(f);
  return letto;
}
