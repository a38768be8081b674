// `scenario plot`: draws a compiled scenario as one SVG page.
#include <string>
#include <vector>

#include "drawing/disegno_su_file.h"
#include "model/nomi_scenario.h"
#include "platform/piattaforma.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/opzioni.h"

namespace {

// Holds what `scenario plot` was asked for: the positional texts and the --output and --force
// options, filled by leggi_argomenti.
struct richiesta_plot {
  std::string uscita;  // empty: NAME_TRAIN.svg in the current folder; "-": standard output
  // In command-line order: the line's name, the train's name and, optionally, the folder;
  // leggi_argomenti lets only two or three through.
  std::vector<std::string> posizionali;
  bool forza = false;
};

constexpr opzione opzioni_plot[] = {
    opzione_file_uscita,
    opzione_forza,
};

// Returns nullopt once r is filled and checked, otherwise the exit status errore_uso gives; the
// fields are set before the count check, so r may be partly filled on failure.
std::optional<int> leggi_argomenti(std::span<const std::string> argomenti, richiesta_plot& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_plot, letti)) return errore_uso("plot", *errore);
  r.posizionali = letti.posizionali;
  r.uscita = valore_opzione(letti, opzione_file_uscita.nome);
  r.forza = ha_opzione(letti, opzione_forza.nome);
  if (r.posizionali.size() < 2) return errore_uso("plot", "give the line's and the train's names");
  if (r.posizionali.size() > 3) return errore_uso("plot", "too many arguments");
  // The names make the files' names: the same check as every command's.
  if (auto motivo = nomi_rifiutati(r.posizionali[0], r.posizionali[1])) return errore_uso("plot", *motivo);
  return std::nullopt;
}

}  // namespace

int comando_plot(std::span<const std::string> argomenti) {
  richiesta_plot r;
  if (auto stato = leggi_argomenti(argomenti, r)) return *stato;
  const std::string& linea = r.posizionali[0];
  const std::string& treno = r.posizionali[1];
  // With only two names the folder is the current one, ".".
  std::filesystem::path cartella = percorso_da_testo(r.posizionali.size() == 3 ? r.posizionali[2] : ".");

  // With no --output, line "A" and train "B" give "A_B.svg"; any given value, "-" included, passes
  // unchanged to disegna_su_file.
  const std::string destinazione = r.uscita.empty() ? linea + "_" + treno + ".svg" : r.uscita;
  file_della_corsa corsa;
  corsa.forza = r.forza;
  // The drawing's outcome is the command's exit status.
  return disegna_su_file(cartella, linea, treno, destinazione, corsa);
}
