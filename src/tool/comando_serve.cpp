// `scenario serve`: compiles as compile --watch does and serves the scenario's
// page at http://127.0.0.1:PORT/, updated in place on every save.
#include <string>

#include "serving/servizio_scenario.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/lettura_richiesta.h"
#include "tool/opzioni.h"
#include "tool/scelta_nomi.h"

namespace {

constexpr opzione opzioni_serve[] = {
    {"--output", "-o", "a folder", false, uscita_opzione::cartella},
    {"--port", {}, "a port number"},
    {"--line-name", {}, "a name"},
    {"--train-name", {}, "a name"},
    {"--no-plan"},
    {"--json"},
    {"--quiet"},
    {"--verbose"},
    {"--keep-going"},
    opzione_severa,
    opzione_codifica,
};

// A port from 0 (one the system chooses) to 65535; false otherwise.
bool leggi_porta(const std::string& testo, uint16_t& porta) {
  if (testo.empty() || testo.size() > 5 || testo.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long valore = std::stoul(testo);
  if (valore > 65535) return false;
  porta = static_cast<uint16_t>(valore);
  return true;
}

// Fills the request; an empty result means the arguments are fine.
std::string leggi_argomenti(std::span<const std::string> argomenti, richiesta_servizio& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_serve, letti)) return *errore;
  if (std::string errore = leggi_descrizioni(letti, r); !errore.empty()) return errore;
  r.comando = "serve";
  r.cartella = valore_opzione(letti, "--output", ".");
  const std::string porta = valore_opzione(letti, "--port");
  if (ha_opzione(letti, "--port") && !leggi_porta(porta, r.porta)) {
    return "--port takes a port number from 0 (one the system chooses) to 65535, not '" + porta + "'";
  }
  return "";
}

}  // namespace

int comando_serve(std::span<const std::string> argomenti) {
  richiesta_servizio r;
  if (std::string errore = leggi_argomenti(argomenti, r); !errore.empty()) return errore_uso("serve", errore);
  if (std::string errore = scegli_nomi(r.file[0], r.file[1], r.nome_linea, r.nome_treno); !errore.empty()) {
    return errore_uso("serve", errore);
  }
  return servi_scenario(r);
}
