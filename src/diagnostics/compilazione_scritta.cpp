// One compilation of the author's descriptions written as a set into the
// output folder, printed as compile prints it.
#include "diagnostics/compilazione_scritta.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/memorizza_percorso.h"
#include "model/nomi_file.h"
#include "platform/piattaforma.h"
#include "tool/json.h"
#include "model/testo_uscita.h"

namespace {

// "file" and "line" of a message: null when it has none.
std::string json_luogo(const messaggio& m) {
  return "\"file\": " + (m.file.empty() ? std::string("null") : json_testo(m.file)) +
         ", \"line\": " + (m.riga > 0 ? std::to_string(m.riga) : std::string("null"));
}

std::string json_problemi(const std::vector<problema_trovato>& problemi) {
  std::string json = ", \"errors\": [";
  for (size_t i = 0; i < problemi.size(); ++i) {
    const problema_trovato& p = problemi[i];
    json += std::string(i ? ", " : "") + "{\"code\": " + std::to_string(p.m.codice) + ", \"position\": " +
            std::to_string(p.posizione) + ", " + json_luogo(p.m) + ", \"message\": " + json_testo(p.m.testo) +
            ", \"plain_compile\": " + (p.della_compilazione ? "true" : "false") +
            ", \"rows_left_out\": " + std::to_string(p.righe_tralasciate) + "}";
  }
  return json + "]";
}

void stampa_json(const area_lavoro& a, const esito_compilazione& esito, const std::vector<std::string>& scritti,
                 const richiesta_scrittura& r) {
  const std::vector<messaggio>& avvisi = esito.avvisi;
  const std::vector<problema_trovato>& problemi = esito.problemi;
  const std::vector<abbattimento_aggiunto>& aggiunti = esito.aggiunti;
  std::string json = "{\"code\": " + std::to_string(esito.codice) + ", \"position\": " + std::to_string(a.posizione_errore);
  for (const problema_trovato& p : problemi) {
    if (p.della_compilazione) json += ", " + json_luogo(p.m);
  }
  json += ", \"message\": " + json_testo(esito.testo) + ", \"written\": [";
  for (size_t i = 0; i < scritti.size(); ++i) json += (i ? ", " : "") + json_testo(scritti[i]);
  json += "], \"warnings\": [";
  for (size_t i = 0; i < avvisi.size(); ++i) {
    json += std::string(i ? ", " : "") + "{\"file\": " + json_testo(avvisi[i].file) +
            ", \"line\": " + std::to_string(avvisi[i].riga) + ", \"kind\": " + json_testo(avvisi[i].tipo) +
            ", \"message\": " + json_testo(avvisi[i].testo) + "}";
  }
  json += "]";
  if (esito.avvisi_tralasciati > 0) json += ", \"warnings_not_listed\": " + std::to_string(esito.avvisi_tralasciati);
  if (r.continua) json += json_problemi(problemi);
  if (r.dettagli) {
    json += ", \"added\": [";
    for (size_t i = 0; i < aggiunti.size(); ++i) {
      json += std::string(i ? ", " : "") + "{\"cell\": " + std::to_string(aggiunti[i].cella) +
              ", \"rule\": " + json_testo(aggiunti[i].regola) + "}";
    }
    json += "]";
  }
  std::printf("%s}\n", json.c_str());
}

// Said on stderr as compile says it, and kept for the caller.
void guasto(esito_scrittura& esito, const richiesta_scrittura& r, std::string testo) {
  stampa_riga(stderr, "scenario " + std::string(r.comando) + ": " + testo);
  esito.guasto = std::move(testo);
}

// Writes the compiled files of the workspace; false after reporting a failure.
bool scrivi_uscita(const area_lavoro& a, const richiesta_scrittura& r, std::vector<std::string>& scritti,
                   esito_scrittura& esito) {
  std::error_code e;
  std::filesystem::create_directories(percorso_da_testo(r.cartella), e);
  if (e) {
    guasto(esito, r, r.cartella + ": " + e.message());
    return false;
  }
  if (auto g = scrivi_compilati(a, percorso_da_testo(r.cartella))) {
    guasto(esito, r, descrivi(*g));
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
  esito_compilazione& compilazione = esito.compilazione;
  compila_e_riferisci(a, r, esito.testi, compilazione);
  const int32_t codice = compilazione.codice;

  std::vector<std::string> scritti;
  const bool scrivi = dimensionato(a) && compilazione.intestazione == 0 && (codice == 0 || r.forza);
  if (scrivi && !scrivi_uscita(a, r, scritti, esito)) return 2;
  esito.scritto = scrivi;
  if (scrivi && codice != 0 && !r.json) {
    stampa_riga(stderr, "scenario " + std::string(r.comando) + ": --force: wrote " + elenco(scritti) +
                            " despite the problem");
  }
  if (r.json) stampa_json(a, compilazione, scritti, r);
  return codice == 0 ? 0 : 1;
}
