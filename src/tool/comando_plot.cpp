// `scenario plot`: draws a compiled scenario as one SVG page.
#include <string>
#include <vector>

#include "platform/piattaforma.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "drawing/disegno_su_file.h"
#include "tool/opzioni.h"

namespace {

struct richiesta_plot {
  std::string uscita;  // empty: NAME_TRAIN.svg in the current folder; "-": standard output
  std::vector<std::string> posizionali;
};

constexpr opzione opzioni_plot[] = {
    {"--output", "-o", "a file name", false, uscita_opzione::file},
};

std::optional<int> leggi_argomenti(std::span<const std::string> argomenti, richiesta_plot& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_plot, letti)) return errore_uso("plot", *errore);
  r.posizionali = letti.posizionali;
  r.uscita = valore_opzione(letti, "--output");
  if (r.posizionali.size() < 2) return errore_uso("plot", "give the line's and the train's names");
  if (r.posizionali.size() > 3) return errore_uso("plot", "too many arguments");
  for (size_t i = 0; i < 2; ++i) {
    if (r.posizionali[i].empty()) return errore_uso("plot", "an empty name");
  }
  return std::nullopt;
}

}  // namespace

int comando_plot(std::span<const std::string> argomenti) {
  richiesta_plot r;
  if (auto stato = leggi_argomenti(argomenti, r)) return *stato;
  const std::string& linea = r.posizionali[0];
  const std::string& treno = r.posizionali[1];
  std::filesystem::path cartella = percorso_da_testo(r.posizionali.size() == 3 ? r.posizionali[2] : ".");

  const std::string destinazione = r.uscita.empty() ? linea + "_" + treno + ".svg" : r.uscita;
  return disegna_su_file(cartella, linea, treno, destinazione);
}
