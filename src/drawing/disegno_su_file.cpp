// Loading, drawing and writing one SVG page of a compiled scenario; the
// writing of a drawn page to its output.
#include "drawing/disegno_su_file.h"

#include <cstdio>

#include "drawing/disegno_linea.h"
#include "model/lettura_compilati.h"
#include "model/nomi_file.h"
#include "platform/piattaforma.h"
#include "platform/scrittura_file.h"
#include "model/testo_uscita.h"

bool disegno_permesso(const file_della_corsa& corsa, const std::string& destinazione) {
  // The dash means standard output, which cannot clash with an input or an existing file, so it is
  // never checked against the run.
  if (destinazione == "-") return true;
  // When uscita_rifiutata gives a reason, that reason is printed with the command's prefix and
  // nothing is written.
  if (auto rifiuto = uscita_rifiutata(corsa, percorso_da_testo(destinazione))) {
    stampa_riga(stderr, "scenario: " + descrivi(*rifiuto));
    return false;
  }
  return true;
}

int scrivi_disegno(file_della_corsa& corsa, const std::string& destinazione, std::string_view pagina) {
  if (destinazione == "-") {
    std::fwrite(pagina.data(), 1, pagina.size(), stdout);
    // A failed flush of standard output gives status 2, so a write that did not reach the output
    // still shows in the exit status.
    return std::fflush(stdout) == 0 ? 0 : 2;
  }
  // This check runs again here so that a caller passing a page it drew itself gets the same
  // refusal; disegna_su_file has already asked before reading.
  if (!disegno_permesso(corsa, destinazione)) return 2;
  const std::filesystem::path file = percorso_da_testo(destinazione);
  if (auto e = sostituisci_file(file, pagina)) {
    stampa_riga(stderr, "scenario: " + descrivi(*e));
    return 2;
  }
  // The file is noted as the run's output only after the replacement succeeds, so a failed write
  // is never recorded.
  segna_scritto(corsa, file);
  stampa_riga(stderr, "scenario: wrote " + testo_da_percorso(file));
  return 0;
}

int disegna_su_file(const std::filesystem::path& cartella, const std::string& linea, const std::string& treno,
                    const std::string& destinazione, file_della_corsa& corsa) {
  area_lavoro nomi;
  nomi.nome_linea = linea;
  nomi.nome_treno = treno;
  // The three compiled files are registered as inputs before the permission check, so a
  // destination naming one of them is refused.
  segna_ingressi(corsa, cartella, nomi_file_compilati(nomi));
  if (!disegno_permesso(corsa, destinazione)) return 2;
  scenario_compilato s;
  if (auto e = carica_scenario(cartella, linea, treno, s)) {
    stampa_riga(stderr, "scenario: " + descrivi(*e));
    // errore_sistema separates file-system trouble (2) from content that does not fit its layout
    // (1).
    return e->errore_sistema ? 2 : 1;
  }
  return scrivi_disegno(corsa, destinazione, disegna_scenario(s, linea, treno));
}
