// The compilation request read from a command line.
#include "tool/lettura_richiesta.h"

std::string leggi_descrizioni(const argomenti_letti& letti, richiesta_compilazione& r) {
  r.file = letti.posizionali;
  r.nome_linea = valore_opzione(letti, "--line-name");
  r.nome_treno = valore_opzione(letti, "--train-name");
  r.senza_tracciato = ha_opzione(letti, "--no-plan");
  r.json = ha_opzione(letti, "--json");
  r.silenzioso = ha_opzione(letti, "--quiet");
  r.dettagli = ha_opzione(letti, "--verbose");
  r.continua = ha_opzione(letti, "--keep-going");
  r.severo = ha_opzione(letti, opzione_severa.nome);
  if (std::string errore = leggi_codifica(letti, r.utf8); !errore.empty()) return errore;
  if (r.file.size() != 2) return "give the line description and the train description";
  return "";
}
