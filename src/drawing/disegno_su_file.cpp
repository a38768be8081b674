// Loading, drawing and writing one SVG page of a compiled scenario.
#include "drawing/disegno_su_file.h"

#include <cstdio>

#include "model/lettura_compilati.h"
#include "platform/piattaforma.h"
#include "platform/scrittura_file.h"
#include "drawing/disegno_linea.h"

int disegna_su_file(const std::filesystem::path& cartella, const std::string& linea, const std::string& treno,
                    const std::string& destinazione) {
  scenario_compilato s;
  if (auto e = carica_scenario(cartella, linea, treno, s)) {
    std::fprintf(stderr, "scenario: %s\n", descrivi(*e).c_str());
    return e->errore_sistema ? 2 : 1;
  }
  std::string svg = disegna_scenario(s, linea, treno);
  if (destinazione == "-") {
    std::fwrite(svg.data(), 1, svg.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
  }
  const std::filesystem::path file_svg = percorso_da_testo(destinazione);
  if (auto e = sostituisci_file(file_svg, svg)) {
    std::fprintf(stderr, "scenario: %s\n", descrivi(*e).c_str());
    return 2;
  }
  std::fprintf(stderr, "scenario: wrote %s\n", testo_da_percorso(file_svg).c_str());
  return 0;
}
