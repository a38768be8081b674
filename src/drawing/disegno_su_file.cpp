// Loading, drawing and writing one SVG page of a compiled scenario.
#include "drawing/disegno_su_file.h"

#include <cstdio>

#include "drawing/disegno_linea.h"
#include "model/lettura_compilati.h"
#include "model/nomi_file.h"
#include "platform/piattaforma.h"
#include "platform/scrittura_file.h"
#include "tool/testo_uscita.h"

int disegna_su_file(const std::filesystem::path& cartella, const std::string& linea, const std::string& treno,
                    const std::string& destinazione, file_della_corsa& corsa) {
  area_lavoro nomi;
  nomi.nome_linea = linea;
  nomi.nome_treno = treno;
  for (const std::string& nome : {nome_file_tracciato(nomi), nome_file_punti(nomi), nome_file_celle(nomi)}) {
    segna_ingresso(corsa, cartella / percorso_da_testo(nome));
  }
  const std::filesystem::path file_svg = percorso_da_testo(destinazione);
  if (destinazione != "-") {
    if (auto rifiuto = uscita_rifiutata(corsa, file_svg)) {
      stampa_riga(stderr, "scenario: " + *rifiuto);
      return 2;
    }
  }
  scenario_compilato s;
  if (auto e = carica_scenario(cartella, linea, treno, s)) {
    stampa_riga(stderr, "scenario: " + descrivi(*e));
    return e->errore_sistema ? 2 : 1;
  }
  std::string svg = disegna_scenario(s, linea, treno);
  if (destinazione == "-") {
    std::fwrite(svg.data(), 1, svg.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
  }
  if (auto e = sostituisci_file(file_svg, svg)) {
    stampa_riga(stderr, "scenario: " + descrivi(*e));
    return 2;
  }
  segna_scritto(corsa, file_svg);
  stampa_riga(stderr, "scenario: wrote " + testo_da_percorso(file_svg));
  return 0;
}
