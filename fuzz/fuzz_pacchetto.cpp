// The fuzzing entry point of the installer's reading of the package it
// carries, in memory. The first byte of an input says how the rest is taken:
// even, as the whole installer file, headers, trailer and all; odd, as an
// appended part behind a small ELF program, followed by a trailer that holds
// (its lengths and checksum computed), so that the records behind the
// checksum are reached. Whatever is read as a package must pass the names
// check (every file it would write stays in the installer's folder, is one
// Windows can hold and stands in for no scenario's own file) and be written
// back to the same bytes; the two readings of a file must agree on whether a
// package there is damaged.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/area_lavoro.h"
#include "model/nomi_file.h"
#include "model/nomi_scenario.h"
#include "package/pacchetto.h"
#include "programmi_di_prova.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void guasto(const std::string& motivo) {
  std::fprintf(stderr, "%s\n", motivo.c_str());
  std::abort();
}

std::string minuscolo(std::string nome) {
  for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return nome;
}

// A name the installer would write must name a file of its own folder, one
// that Windows holds as written: no dot or blank at its end, room for the
// temporary beside it.
void nella_cartella(const std::string& nome) {
  const fs::path cartella = "cartella";
  const fs::path file = (cartella / nome).lexically_normal();
  if (file.parent_path() != cartella || file.filename() != fs::path(nome)) guasto("outside the folder: " + nome);
  if (nome.back() == '.' || nome.back() == ' ') guasto("a dot or blank at the end: " + nome);
  if (nome.size() + 9 > lunghezza_massima_file) guasto("no room for the temporary: " + nome);
}

void controlla(const esito_pacchetto& letto, std::string_view programma, std::string_view file) {
  const pacchetto& p = letto.p;
  area_lavoro a;
  a.nome_linea = p.nome_linea;
  a.nome_treno = p.nome_treno;
  for (const std::string& nome : {nome_descrizione_linea(a), nome_descrizione_treno(a), nome_file_tracciato(a),
                                  nome_file_punti(a), nome_file_celle(a)}) {
    nella_cartella(nome);
  }
  const std::string base = minuscolo(p.nome_linea.substr(0, p.nome_linea.find('.')));
  for (const char* dispositivo : {"con", "prn", "aux", "nul", "com1", "lpt1"}) {
    if (base == dispositivo) guasto("a device's name: " + p.nome_linea);
  }
  for (const documento_pacchetto& d : p.documenti) {
    const std::string installato = nome_documento(a, d.nome);
    nella_cartella(installato);
    const std::string basso = minuscolo(installato);
    for (std::string_view coda : {".dat", ".sim", "-.txt", "_linea.txt"}) {
      if (basso.ends_with(coda)) guasto("a document that stands in for a scenario's file: " + installato);
    }
  }
  // A signature added to a Windows program after packing follows the package,
  // and the headers that point at it are cleared in the program without it.
  std::string scritto = std::string(programma) + parte_aggiunta(p, programma.size());
  if (letto.immagine.prima_della_firma) {
    scritto.replace(letto.immagine.voce_firma, 8, file.substr(letto.immagine.voce_firma, 8));
  }
  if (!file.starts_with(scritto) || (file.size() != scritto.size() && !letto.immagine.prima_della_firma)) {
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
    const std::string programma = programma_elf(120);
    file = programma + std::string(resto) + coda_per(resto, programma.size());
  }
  const esito_pacchetto letto = leggi_pacchetto(file);
  const std::optional<std::string> programma = programma_senza_pacchetto(file);
  if ((letto.stato == stato_pacchetto::guasto) != !programma) guasto("the two readings disagree");
  if (letto.stato == stato_pacchetto::guasto && letto.guasto.empty()) guasto("damage without its name");
  if (letto.stato == stato_pacchetto::presente) controlla(letto, *programma, file);
  return 0;
}
