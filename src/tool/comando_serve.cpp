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

constexpr opzione opzione_porta{"--port", {}, "a port number"};

constexpr opzione opzioni_serve[] = {
    opzione_cartella_uscita,
    opzione_porta,
    opzione_nome_linea,
    opzione_nome_treno,
    opzione_senza_piano,
    opzione_json,
    opzione_silenziosa,
    opzione_dettagli,
    opzione_continua,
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

// Fills the request; nullopt when the arguments are fine, else the usage message.
std::optional<errore_file> leggi_argomenti(std::span<const std::string> argomenti, richiesta_servizio& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_serve, letti)) return errore;
  if (auto errore = leggi_descrizioni(letti, r)) return errore;
  r.comando = "serve";
  r.cartella = valore_opzione(letti, opzione_cartella_uscita.nome, ".");
  const std::string porta = valore_opzione(letti, opzione_porta.nome);
  if (ha_opzione(letti, opzione_porta.nome) && !leggi_porta(porta, r.porta)) {
    return uso_rifiutato("--port takes a port number from 0 (one the system chooses) to 65535, not '" + porta + "'");
  }
  return std::nullopt;
}

}  // namespace

int comando_serve(std::span<const std::string> argomenti) {
  richiesta_servizio r;
  if (auto errore = leggi_argomenti(argomenti, r)) return errore_uso("serve", *errore);
  if (auto errore = scegli_nomi(r.file[0], r.file[1], r.nome_linea, r.nome_treno)) return errore_uso("serve", *errore);
  return servi_scenario(r);
}
