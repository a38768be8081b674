// The fuzzing entry point of the installer's reading of the package it
// carries, in memory. The first byte of an input says how the rest is taken:
// even, as the whole installer file, trailer and all; odd, as an appended part
// behind a short program, followed by a trailer that holds (its lengths and
// checksum computed), so that the records behind the checksum are reached.
// Whatever is read as a package must pass the names check (every file it
// would write stays in the installer's folder) and be written back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/area_lavoro.h"
#include "model/nomi_file.h"
#include "package/pacchetto.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void guasto(const std::string& motivo) {
  std::fprintf(stderr, "%s\n", motivo.c_str());
  std::abort();
}

// A name the installer would write must name a file of its own folder.
void nella_cartella(const std::string& nome) {
  const fs::path cartella = "cartella";
  const fs::path file = (cartella / nome).lexically_normal();
  if (file.parent_path() != cartella || file.filename() != fs::path(nome)) guasto("outside the folder: " + nome);
}

void controlla(const pacchetto& p, std::string_view programma, std::string_view file) {
  area_lavoro a;
  a.nome_linea = p.nome_linea;
  a.nome_treno = p.nome_treno;
  for (const std::string& nome : {nome_descrizione_linea(a), nome_descrizione_treno(a), nome_file_tracciato(a),
                                  nome_file_punti(a), nome_file_celle(a)}) {
    nella_cartella(nome);
  }
  for (const documento_pacchetto& d : p.documenti) nella_cartella(nome_documento(a, d.nome));
  if (std::string(programma) + parte_aggiunta(p, programma.size()) != file) {
    guasto("the package read is not written back to the same bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t quanti) {
  if (quanti == 0) return 0;
  const std::string_view resto(reinterpret_cast<const char*>(dati) + 1, quanti - 1);
  std::string file;
  if ((dati[0] & 1) == 0) {
    file = resto;
  } else {
    const std::string programma = "MZ program";
    file = programma + std::string(resto) + coda_per(resto, programma.size());
  }
  const esito_pacchetto letto = leggi_pacchetto(file);
  const std::optional<std::string_view> programma = programma_senza_pacchetto(file);
  if ((letto.stato == stato_pacchetto::guasto) != !programma) guasto("the two readings disagree");
  if (letto.stato == stato_pacchetto::guasto && letto.guasto.empty()) guasto("damage without its name");
  if (letto.stato == stato_pacchetto::presente) controlla(letto.p, *programma, file);
  return 0;
}
