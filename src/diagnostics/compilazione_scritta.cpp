// One compilation of the author's descriptions written as a set into the
// output folder, printed as compile prints it.
#include "diagnostics/compilazione_scritta.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/memorizza_percorso.h"
#include "model/nomi_file.h"
#include "model/testo_uscita.h"
#include "model/valori_json.h"
#include "platform/file_della_corsa.h"
#include "platform/piattaforma.h"

namespace {

// Said on stderr as compile says it, and kept for the caller.
void guasto(esito_scrittura& esito, const richiesta_scrittura& r, errore_file errore) {
  stampa_riga(stderr, "scenario " + std::string(r.comando) + ": " + descrivi(errore));
  esito.guasto = std::move(errore);
}

// Why the compiled set may not be written where it goes: one of its files is
// one of the descriptions it is compiled from (a train description named as
// the cells would be), which no --force replaces. Asked once the descriptions are read, so that a
// description that cannot be read is told first. Nullopt when it may.
std::optional<errore_file> insieme_su_ingresso(const richiesta_scrittura& r) {
  file_della_corsa corsa;
  corsa.forza = true;  // the compiled set replaces itself: only the inputs are out of bounds
  for (const std::string& f : r.file) segna_ingresso(corsa, percorso_da_testo(f));
  area_lavoro nomi;
  nomi.nome_linea = r.nome_linea;
  nomi.nome_treno = r.nome_treno;
  for (const std::string& nome : nomi_file_compilati(nomi)) {
    if (auto rifiuto = uscita_rifiutata(corsa, percorso_da_testo(r.cartella) / percorso_da_testo(nome))) return rifiuto;
  }
  return std::nullopt;
}

// Writes the compiled files of the workspace; false after reporting a failure.
bool scrivi_uscita(const area_lavoro& a, const richiesta_scrittura& r, std::vector<std::string>& scritti,
                   esito_scrittura& esito) {
  std::error_code e;
  std::filesystem::create_directories(percorso_da_testo(r.cartella), e);
  if (e) {
    guasto(esito, r, errore_file{percorso_da_testo(r.cartella), e.message()});
    return false;
  }
  if (auto g = scrivi_compilati(a, percorso_da_testo(r.cartella))) {
    guasto(esito, r, *g);
    return false;
  }
  scritti = nomi_compilati(a);
  return true;
}

std::string elenco(const std::vector<std::string>& nomi) {
  std::string testo;
  for (const std::string& n : nomi) testo += (testo.empty() ? "" : ", ") + n;
  return testo;
}

}  // namespace

int compila_e_scrivi(area_lavoro& a, const richiesta_scrittura& r, esito_scrittura& esito) {
  esito = esito_scrittura{};
  // The descriptions are read once, whole (a pipe is read once), and
  // compiled and quoted from memory.
  if (int stato = carica_descrizioni(r, r.comando, esito.testi, &esito.guasto)) return stato;
  if (auto rifiuto = insieme_su_ingresso(r)) {
    guasto(esito, r, *rifiuto);
    return 2;
  }
  esito_compilazione& compilazione = esito.compilazione;
  compila_e_riferisci(a, r, esito.testi, compilazione);

  std::vector<std::string> scritti;
  const bool riuscita = compilazione_riuscita(r, compilazione);
  const bool scrivi = dimensionato(a) && compilazione.intestazione == 0 && (riuscita || r.forza);
  if (scrivi && !scrivi_uscita(a, r, scritti, esito)) return 2;
  esito.scritto = scrivi;
  if (scrivi && !riuscita && !r.json) {
    stampa_riga(stderr, "scenario " + std::string(r.comando) + ": --force: wrote " + elenco(scritti) +
                            " despite the problem");
  }
  if (r.json) std::printf("%s\n", json_in_riga(json_esito(a, r, compilazione, scritti)).c_str());
  return riuscita ? 0 : 1;
}
