// serve's loop: the --watch engine compiles, and each compilation's outcome is
// handed to the server with the drawing of the last compilation that succeeded.
#include "serving/servizio_scenario.h"

#include <cstdio>

#include "diagnostics/sorveglianza.h"
#include "platform/piattaforma.h"
#include "serving/evento_compilazione.h"
#include "serving/servitore.h"
#include "tool/json.h"

namespace {

// What serve keeps from one compilation to the next.
struct stato_servizio {
  int32_t compilazioni = 0;
  std::string ultimo_disegno;  // the page's data of the last good compilation; empty before one
};

// The page's data for the compiled scenario in the output folder.
// (Provisional: the drawing's data comes from the page writer.)
std::string dati_disegno(const richiesta_servizio& r) {
  return "{\"line\": " + json_testo(r.nome_linea) + ", \"train\": " + json_testo(r.nome_treno) + "}";
}

// The live page around the event's value.
// (Provisional: the page comes from the page writer, in its live mode.)
std::string pagina_dal_vivo(const std::string& evento) {
  std::string dati;
  for (char c : evento) {
    if (c == '<') dati += "\\u003c";
    else dati += c;
  }
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>scenario serve</title></head><body>\n"
         "<script type=\"application/json\" id=\"dati\">" + dati + "</script>\n</body></html>\n";
}

int compila_e_pubblica(const richiesta_servizio& r, servitore& s, stato_servizio& stato) {
  static area_lavoro a;  // the plan of a long line is large: keep it off the stack
  esito_scrittura esito;
  const int uscita = compila_e_scrivi(a, r, esito);
  if (uscita == 0) stato.ultimo_disegno = dati_disegno(r);
  const disegno_evento disegno = uscita == 0                      ? disegno_evento::attuale
                                 : stato.ultimo_disegno.empty() ? disegno_evento::nessuno
                                                                : disegno_evento::ultimo_buono;
  const std::string evento =
      json_evento(json_compilazione(++stato.compilazioni, uscita, esito, disegno), stato.ultimo_disegno);
  pubblica(s, {pagina_dal_vivo(evento), evento});
  return uscita;
}

}  // namespace

int servi_scenario(const richiesta_servizio& r) {
  std::string errore;
  servizio s = apri_servizio(r.porta, errore);
  if (!s) {
    std::fprintf(stderr, "scenario serve: %s\n", errore.c_str());
    return 2;
  }
  const std::string indirizzo = "http://127.0.0.1:" + std::to_string(porta_servita(*s)) + "/";
  if (r.json) {
    std::printf("{\"serving\": %s}\n", json_testo(indirizzo).c_str());
  } else {
    std::printf("scenario: serving %s\n", indirizzo.c_str());
  }
  std::fflush(stdout);
  stato_servizio stato;
  return sorveglia({percorso_da_testo(r.file[0]), percorso_da_testo(r.file[1])},
                   [&] { return compila_e_pubblica(r, *s, stato); }, r.json);
}
