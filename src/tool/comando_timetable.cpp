// `scenario timetable`: every station time of a compiled scenario held
// against the least running time the line's limits allow.
#include <string>
#include <vector>

#include "examine/orario_su_file.h"
#include "model/nomi_scenario.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/opzioni.h"

namespace {

// The only option is a flag with no value.
constexpr opzione opzioni_timetable[] = {{"--json"}};

// Returns nullopt with r filled, otherwise errore_uso's exit status; the two names pass
// nomi_rifiutati before they reach r.
std::optional<int> leggi_argomenti(std::span<const std::string> argomenti, richiesta_orario& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_timetable, letti)) return errore_uso("timetable", *errore);
  const std::vector<std::string>& p = letti.posizionali;
  if (p.size() < 2) return errore_uso("timetable", "give the line's and the train's names");
  if (p.size() > 3) return errore_uso("timetable", "too many arguments");
  if (auto motivo = nomi_rifiutati(p[0], p[1])) return errore_uso("timetable", *motivo);
  r.linea = p[0];
  r.treno = p[1];
  // Without a third argument the folder is the current one, ".".
  r.cartella = p.size() == 3 ? p[2] : ".";
  r.json = ha_opzione(letti, "--json");
  return std::nullopt;
}

}  // namespace

int comando_timetable(std::span<const std::string> argomenti) {
  richiesta_orario r;
  if (auto stato = leggi_argomenti(argomenti, r)) return *stato;
  // The command's exit status is the one orario_su_file returns.
  return orario_su_file(r);
}
