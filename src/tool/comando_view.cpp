// `scenario view`: writes a compiled scenario's page, one self-contained HTML
// file to open in a browser.
#include <string>
#include <vector>

#include "drawing/vista_su_file.h"
#include "model/nomi_scenario.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/opzioni.h"

namespace {

// Takes exactly two following arguments (quanti is 2), read as two entries under one name; it
// cannot be written with '=', and a second use is rejected.
constexpr opzione opzione_descrizioni{"--descriptions", {}, "the line and the train description (LINE_FILE TRAIN_FILE)",
                                      false, uscita_opzione::nessuna, 2};

constexpr opzione opzioni_view[] = {
    opzione_file_uscita,
    opzione_forza,
    opzione_descrizioni,
    opzione_codifica,
};

// Returns nullopt with r filled, otherwise errore_uso's exit status; fields are set in order, so r
// may be partly filled on failure.
std::optional<int> leggi_argomenti(std::span<const std::string> argomenti, richiesta_vista& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_view, letti)) return errore_uso("view", *errore);
  const std::vector<std::string>& p = letti.posizionali;
  if (p.size() < 2) return errore_uso("view", "give the line's and the train's names");
  if (p.size() > 3) return errore_uso("view", "too many arguments");
  if (auto motivo = nomi_rifiutati(p[0], p[1])) return errore_uso("view", *motivo);
  r.linea = p[0];
  r.treno = p[1];
  r.cartella = p.size() == 3 ? p[2] : ".";
  // Without --output, line "A" and train "B" give "A_B.html" in the current folder.
  r.destinazione = valore_opzione(letti, opzione_file_uscita.nome, r.linea + "_" + r.treno + ".html");
  r.forza = ha_opzione(letti, opzione_forza.nome);
  // An unknown --encoding stops the command here, before the descriptions are read.
  if (auto errore = leggi_codifica(letti, r.utf8)) return errore_uso("view", *errore);
  const std::vector<std::string> descrizioni = valori_opzione(letti, opzione_descrizioni.nome);
  // r.descrizioni is set only when the option was given, which always yields exactly two values;
  // otherwise it is left as it was.
  if (descrizioni.size() == 2) r.descrizioni = std::array<std::string, 2>{descrizioni[0], descrizioni[1]};
  return std::nullopt;
}

}  // namespace

int comando_view(std::span<const std::string> argomenti) {
  richiesta_vista r;
  if (auto stato = leggi_argomenti(argomenti, r)) return *stato;
  // The command's exit status is vista_su_file's.
  return vista_su_file(r);
}
