// Reading the compiled files the timetable check needs, and printing it.
#include "examine/orario_su_file.h"

#include <cstdio>

#include "examine/stampa_orario.h"
#include "model/lettura_compilati.h"
#include "model/nomi_file.h"
#include "model/testo_uscita.h"
#include "model/valori_json.h"
#include "platform/piattaforma.h"

namespace {

// The point table and the cells; the plan is not needed.
std::optional<errore_compilato> carica(const richiesta_orario& r, scenario_compilato& s) {
  const std::filesystem::path cartella = percorso_da_testo(r.cartella.empty() ? "." : r.cartella);
  area_lavoro nomi;
  // Only the line and train names are set, since they are all the two file names need.
  nomi.nome_linea = r.linea;
  nomi.nome_treno = r.treno;
  std::vector<uint8_t> byte;
  // The point table is read first; if it fails, its error is returned and the cells are never
  // read.
  if (auto e = carica_decodificato(cartella / percorso_da_testo(nome_file_punti(nomi)), tipo_compilato::punti,
                                   decodifica_punti, s.punti, byte)) {
    return e;
  }
  return carica_decodificato(cartella / percorso_da_testo(nome_file_celle(nomi)), tipo_compilato::celle,
                             decodifica_celle, s.percorso, byte);
}

}  // namespace

int orario_su_file(const richiesta_orario& r) {
  scenario_compilato s;
  if (auto e = carica(r, s)) {
    // A load failure always goes to standard error; with JSON, a one-line object with the file and
    // the error also goes to standard output.
    stampa_riga(stderr, "scenario: " + descrivi(*e));
    if (r.json) {
      const valore_json j = {{"file", json_messaggio(testo_da_percorso(e->file))}, {"error", json_messaggio(descrivi(*e))}};
      std::printf("%s\n", json_in_riga(j).c_str());
    }
    // A system error exits 2, for a file that cannot be read; a layout mismatch exits 1.
    return e->errore_sistema ? 2 : 1;
  }
  const controllo_orario c = controlla_orario(s.percorso, s.punti);
  // For example, line "A" and train "7" give the title "A_7".
  const std::string titolo = r.linea + "_" + r.treno;
  const std::string uscita = r.json ? json_in_riga(json_orario(c, titolo)) + "\n" : tabella_orario(c, titolo);
  std::fwrite(uscita.data(), 1, uscita.size(), stdout);
  return ha_rilievi(c) ? 1 : 0;
}
