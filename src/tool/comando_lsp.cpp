// `scenario lsp`: the language server an editor starts, on standard input and
// output.
#include <string>

#include "editing/canale_lingua.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/opzioni.h"

namespace {

constexpr opzione opzioni_lsp[] = {opzione_severa, opzione_codifica};

}  // namespace

// Accepts only the strict and encoding options and refuses any positional. servi_lingua's result
// becomes the exit status.
int comando_lsp(std::span<const std::string> argomenti) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_lsp, letti)) return errore_uso("lsp", *errore);
  if (!letti.posizionali.empty()) return errore_uso("lsp", "takes no arguments: the editor names the files");
  opzioni_lingua o;
  o.severo = ha_opzione(letti, opzione_severa.nome);
  if (auto errore = leggi_codifica(letti, o.utf8)) return errore_uso("lsp", *errore);
  return servi_lingua(o);
}
