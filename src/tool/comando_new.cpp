// `scenario new LINE_NAME TRAIN_NAME [DIR]`: writes the starter scenario's two
// descriptions, refusing to replace existing files unless told to.
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "content/emissione.h"
#include "handbook/scenario_iniziale.h"
#include "model/nomi_scenario.h"
#include "platform/file_della_corsa.h"
#include "platform/piattaforma.h"
#include "platform/scrittura_file.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/opzioni.h"
#include "model/testo_uscita.h"

namespace {

constexpr opzione opzioni_new[] = {opzione_forza};

// The rows as a description holds them: Windows-1252, CR LF after each.
std::string testo_descrizione(const std::vector<std::string>& righe) {
  // Each row is encoded and followed by CR LF, so the text also ends in CR LF. No rows give an
  // empty text.
  std::string testo;
  for (const std::string& r : righe) {
    codifica_1252(r, testo);  // the starter's rows are ASCII
    testo += "\r\n";
  }
  return testo;
}

}  // namespace

int comando_new(std::span<const std::string> argomenti) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_new, letti)) return errore_uso("new", *errore);
  const std::vector<std::string>& p = letti.posizionali;
  if (p.size() < 2 || p.size() > 3) return errore_uso("new", "give the line name, the train name and at most one folder");
  // The names are checked before anything on disk is touched.
  if (auto errore = nomi_rifiutati(p[0], p[1])) return errore_uso("new", *errore);
  const std::filesystem::path cartella = percorso_da_testo(p.size() == 3 ? p[2] : ".");
  const std::string testi[] = {testo_descrizione(righe_linea_iniziale()), testo_descrizione(righe_treno_iniziale())};
  // The line description is named after the line alone, and the train description after both
  // names.
  const std::filesystem::path file[] = {cartella / percorso_da_testo(p[0] + "_linea.txt"),
                                        cartella / percorso_da_testo(p[0] + "_" + p[1] + "-.txt")};
  file_della_corsa corsa;
  corsa.forza = ha_opzione(letti, opzione_forza.nome);
  // Both paths are checked before the folder is created, so a refusal of either writes nothing.
  for (const std::filesystem::path& f : file) {
    if (auto rifiuto = uscita_rifiutata(corsa, f)) {
      stampa_riga(stderr, "scenario new: " + descrivi(*rifiuto));
      return 2;
    }
  }
  std::error_code e;
  std::filesystem::create_directories(cartella, e);
  if (e) {
    stampa_riga(stderr, "scenario new: " + testo_da_percorso(cartella) + ": " + e.message());
    return 2;
  }
  std::vector<file_da_scrivere> insieme;
  for (int i = 0; i < 2; ++i) {
    // testi is captured by reference and lives until sostituisci_file returns. i is captured by
    // value, so each writer writes its own text.
    insieme.push_back({file[i], [&, i](scrittore& s) { scrivi_byte(s, testi[i].data(), testi[i].size()); }});
  }
  // Both files go in one call. Any failure is reported with status 2.
  if (auto guasto = sostituisci_file(insieme)) {
    stampa_riga(stderr, "scenario new: " + descrivi(*guasto));
    return 2;
  }
  return 0;
}
