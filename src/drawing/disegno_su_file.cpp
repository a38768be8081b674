// Loading, drawing and writing one SVG page of a compiled scenario; the
// writing of a drawn page to its output.
#include "drawing/disegno_su_file.h"

#include <cstdio>
#include <system_error>

#include "model/lettura_compilati.h"
#include "model/nomi_file.h"
#include "platform/piattaforma.h"
#include "platform/scrittura_file.h"
#include "drawing/disegno_linea.h"

namespace {

// The input that the output would replace, when it is one of them: the same
// file, whatever the name that reaches it.
const std::filesystem::path* ingresso_sostituito(const std::filesystem::path& file,
                                                 const std::vector<std::filesystem::path>& ingressi) {
  std::error_code e;
  if (!std::filesystem::exists(file, e)) return nullptr;
  for (const std::filesystem::path& ingresso : ingressi) {
    if (std::filesystem::equivalent(file, ingresso, e)) return &ingresso;
  }
  return nullptr;
}

}  // namespace

int scrivi_disegno(const uscita_disegno& uscita, std::string_view pagina) {
  if (uscita.destinazione == "-") {
    std::fwrite(pagina.data(), 1, pagina.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
  }
  const std::filesystem::path file = percorso_da_testo(uscita.destinazione);
  if (const std::filesystem::path* ingresso = ingresso_sostituito(file, uscita.ingressi)) {
    std::fprintf(stderr, "scenario: %s: is %s, one of the command's own inputs; nothing written\n",
                 testo_da_percorso(file).c_str(), testo_da_percorso(*ingresso).c_str());
    return 2;
  }
  std::error_code e;
  if (!uscita.forza && std::filesystem::exists(std::filesystem::symlink_status(file, e)) &&
      !destinazione_speciale(file)) {
    std::fprintf(stderr, "scenario: %s: already exists; nothing written (--force replaces it)\n",
                 testo_da_percorso(file).c_str());
    return 2;
  }
  if (auto guasto = sostituisci_file(file, pagina)) {
    std::fprintf(stderr, "scenario: %s\n", descrivi(*guasto).c_str());
    return 2;
  }
  std::fprintf(stderr, "scenario: wrote %s\n", testo_da_percorso(file).c_str());
  return 0;
}

int disegna_su_file(const std::filesystem::path& cartella, const std::string& linea, const std::string& treno,
                    const std::string& destinazione) {
  scenario_compilato s;
  if (auto e = carica_scenario(cartella, linea, treno, s)) {
    std::fprintf(stderr, "scenario: %s\n", descrivi(*e).c_str());
    return e->errore_sistema ? 2 : 1;
  }
  area_lavoro nomi;
  nomi.nome_linea = linea;
  nomi.nome_treno = treno;
  std::vector<std::filesystem::path> ingressi;
  for (const std::string& nome : {nome_file_tracciato(nomi), nome_file_punti(nomi), nome_file_celle(nomi)}) {
    ingressi.push_back(cartella / percorso_da_testo(nome));
  }
  return scrivi_disegno({destinazione, true, ingressi}, disegna_scenario(s, linea, treno));
}
