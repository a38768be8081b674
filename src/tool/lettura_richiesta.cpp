// The compilation request read from a command line.
#include "tool/lettura_richiesta.h"

// Every field is set before the count check, so an encoding error is reported before a wrong count
// of descriptions; options missing from the command's table simply read as absent.
std::optional<errore_file> leggi_descrizioni(const argomenti_letti& letti, richiesta_compilazione& r) {
  r.file = letti.posizionali;
  r.nome_linea = valore_opzione(letti, opzione_nome_linea.nome);
  r.nome_treno = valore_opzione(letti, opzione_nome_treno.nome);
  r.senza_tracciato = ha_opzione(letti, opzione_senza_piano.nome);
  r.json = ha_opzione(letti, opzione_json.nome);
  r.silenzioso = ha_opzione(letti, opzione_silenziosa.nome);
  r.dettagli = ha_opzione(letti, opzione_dettagli.nome);
  r.continua = ha_opzione(letti, opzione_continua.nome);
  r.severo = ha_opzione(letti, opzione_severa.nome);
  if (auto errore = leggi_codifica(letti, r.utf8)) return errore;
  // Exactly two positional texts: the line description first, the train description second.
  if (r.file.size() != 2) return uso_rifiutato("give the line description and the train description");
  return std::nullopt;
}
