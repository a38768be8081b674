// `scenario sources [DIR]`: writes the embedded descriptions and the crew
// documents, as the installer writes them, without compiling or deleting; as
// one set, and over existing files only when told to.
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "content/contenuto.h"
#include "content/emissione.h"
#include "model/nomi_file.h"
#include "platform/file_della_corsa.h"
#include "platform/piattaforma.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/opzioni.h"
#include "model/testo_uscita.h"

namespace {

// --force is the only option, and it takes no value.
constexpr opzione opzioni_sources[] = {opzione_forza};

}  // namespace

int comando_sources(std::span<const std::string> argomenti) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_sources, letti)) return errore_uso("sources", *errore);
  if (letti.posizionali.size() > 1) return errore_uso("sources", "give at most one folder");
  const std::filesystem::path cartella = percorso_da_testo(letti.posizionali.empty() ? "." : letti.posizionali[0]);
  area_lavoro a;
  // Fixed line and train names, so that the nome_* functions below can derive each written file's
  // name.
  a.nome_linea = "Valmorana";
  a.nome_treno = "Corsola";
  // Five outputs, each a file name paired with the embedded rows it receives.
  const struct {
    std::string nome;
    lista_righe righe;
  } uscite[] = {
      {nome_descrizione_linea(a), righe_linea()}, {nome_descrizione_treno(a), righe_treno()},
      {nome_note(a), righe_note()},               {nome_rallentamenti(a), righe_rallentamenti()},
      {nome_scheda(a), righe_scheda()},
  };
  file_della_corsa corsa;
  // uscita_rifiutata reads corsa, whose forza comes from --force, when it judges each target.
  corsa.forza = ha_opzione(letti, opzione_forza.nome);
  // Reserving the full size keeps push_back from reallocating, so the pointer each lambda captures
  // through &testi.back() stays valid until the files are written.
  std::vector<std::string> testi;
  std::vector<file_da_scrivere> insieme;
  testi.reserve(std::size(uscite));
  // Every target is checked and every text converted before any folder is made or file written;
  // one failure returns 2 with nothing written.
  for (const auto& u : uscite) {
    const std::filesystem::path file = cartella / percorso_da_testo(u.nome);
    if (auto rifiuto = uscita_rifiutata(corsa, file)) {
      stampa_riga(stderr, "scenario sources: " + descrivi(*rifiuto));
      return 2;
    }
    // nullopt when a character of the rows has no Windows-1252 byte.
    std::optional<std::string> testo_file = testo_lista(u.righe);
    if (!testo_file) {
      stampa_riga(stderr, "scenario sources: " + u.nome + ": content list holds a character without a Windows-1252 byte");
      return 2;
    }
    testi.push_back(std::move(*testo_file));
    const std::string* testo = &testi.back();
    insieme.push_back({file, [testo](scrittore& s) { scrivi_byte(s, testo->data(), testo->size()); }});
  }
  std::error_code e;
  // The error_code form reports failure instead of throwing, and a folder that already exists is
  // not an error.
  std::filesystem::create_directories(cartella, e);
  if (e) {
    stampa_riga(stderr, "scenario sources: " + testo_da_percorso(cartella) + ": " + e.message());
    return 2;
  }
  // The whole set goes to sostituisci_file in one call, never one file at a time.
  if (auto guasto = sostituisci_file(insieme)) {
    stampa_riga(stderr, "scenario sources: " + descrivi(*guasto));
    return 2;
  }
  // 0 only after all five files were written.
  return 0;
}
