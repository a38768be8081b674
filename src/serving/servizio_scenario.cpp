// serve's loop: the --watch engine compiles, and each compilation's outcome is
// handed to the server with the drawing of the last compilation that succeeded.
#include "serving/servizio_scenario.h"

#include <cstdio>

#include "diagnostics/sorveglianza.h"
#include "drawing/dati_vista.h"
#include "drawing/pagina_vista.h"
#include "drawing/righe_collegate.h"
#include "model/lettura_compilati.h"
#include "platform/piattaforma.h"
#include "serving/evento_compilazione.h"
#include "serving/servitore.h"
#include "model/valori_json.h"

namespace {

// What serve keeps from one compilation to the next.
struct stato_servizio {
  int32_t compilazioni = 0;
  valore_json ultimo_disegno;  // SCENARIO of the last good compilation; null before one
};

// The drawing (SCENARIO) of what the compilation just wrote, straight from
// the workspace, its objects linked to the rows of the texts it compiled
// (converted to Windows-1252 with --encoding utf-8, as the rows of the page are).
valore_json disegno_compilato(const area_lavoro& a, const richiesta_servizio& r, const esito_scrittura& esito) {
  const testi_descrizioni& testi = testi_compilati(r, esito.testi, esito.compilazione);
  const righe_collegate righe = righe_della_compilazione(esito.compilazione.osservatore, esito.compilazione.aggiunti,
                                                         {r.file[0], r.file[1]}, {testi.linea, testi.treno});
  return json_scenario(scenario_dell_area(a), r.nome_linea, r.nome_treno, &righe);
}

int compila_e_pubblica(const richiesta_servizio& r, servitore& s, stato_servizio& stato) {
  static area_lavoro a;  // the plan of a long line is large: keep it off the stack
  esito_scrittura esito;
  const int uscita = compila_e_scrivi(a, r, esito);
  if (uscita == 0) stato.ultimo_disegno = disegno_compilato(a, r, esito);
  const disegno_evento disegno = uscita == 0                      ? disegno_evento::attuale
                                 : stato.ultimo_disegno.is_null() ? disegno_evento::nessuno
                                                                : disegno_evento::ultimo_buono;
  const std::string evento = json_in_riga(json_evento(json_compilazione(++stato.compilazioni, uscita, r, esito, disegno),
                                                      json_dati_pagina(stato.ultimo_disegno)));
  pubblica(s, {scrivi_pagina_vista(evento, modo_pagina::dal_vivo), evento});
  return uscita;
}

}  // namespace

int servi_scenario(const richiesta_servizio& r) {
  servizio s;
  if (auto errore = apri_servizio(r.porta, s)) {
    std::fprintf(stderr, "scenario serve: %s\n", descrivi(*errore).c_str());
    return 2;
  }
  const std::string indirizzo = "http://127.0.0.1:" + std::to_string(porta_servita(*s)) + "/";
  if (r.json) {
    std::printf("%s\n", json_in_riga({{"serving", indirizzo}}).c_str());
  } else {
    std::printf("scenario: serving %s\n", indirizzo.c_str());
  }
  std::fflush(stdout);
  stato_servizio stato;
  return sorveglia({percorso_da_testo(r.file[0]), percorso_da_testo(r.file[1])},
                   [&] { return compila_e_pubblica(r, *s, stato); }, r.json);
}
