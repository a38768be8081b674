// `scenario sources [DIR]`: writes the embedded descriptions and the crew
// documents, as the installer writes them, without compiling or deleting.
#include <cstdio>
#include <system_error>

#include "content/emissione.h"
#include "platform/piattaforma.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/opzioni.h"

int comando_sources(std::span<const std::string> argomenti) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, {}, letti)) return errore_uso("sources", *errore);
  if (letti.posizionali.size() > 1) return errore_uso("sources", "give at most one folder");
  const std::filesystem::path cartella = percorso_da_testo(letti.posizionali.empty() ? "." : letti.posizionali[0]);
  std::error_code e;
  std::filesystem::create_directories(cartella, e);
  if (e) {
    std::fprintf(stderr, "scenario sources: %s: %s\n", testo_da_percorso(cartella).c_str(), e.message().c_str());
    return 2;
  }
  area_lavoro a;
  a.nome_linea = "Valmorana";
  a.nome_treno = "Corsola";
  for (auto scrittore : {dati_linea, dati_treno, dati_note, dati_rallentamenti, dati_scheda}) {
    if (auto guasto = scrittore(a, cartella)) {
      std::fprintf(stderr, "scenario sources: %s\n", descrivi(*guasto).c_str());
      return 2;
    }
  }
  return 0;
}
