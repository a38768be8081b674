// `scenario compile`: the compiler for scenario authors. It reads the two
// descriptions (never changing or deleting them), reports what it recorded with
// the row it came from, and writes the compiled files only when all is well
// (or, with --force, the workspace as it stands). With --keep-going it goes on
// past the first problem, leaving rows out, to report every one in one run.
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "app/memorizza_percorso.h"
#include "model/nomi_file.h"
#include "platform/piattaforma.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "diagnostics/compilazione_autore.h"
#include "tool/diagnostica.h"
#include "drawing/disegno_su_file.h"
#include "tool/opzioni.h"
#include "tool/scelta_nomi.h"
#include "diagnostics/sorveglianza.h"

namespace {

// compile's request: the compilation, and where and how its files are written.
struct richiesta : richiesta_compilazione {
  std::string cartella = ".";
  bool forza = false;
  bool sorveglia = false;
  std::string figura;  // --plot: the picture redrawn after each compilation
};

constexpr opzione opzioni_compile[] = {
    {"--output", "-o", "a folder"},
    {"--line-name", {}, "a name"},
    {"--train-name", {}, "a name"},
    {"--no-plan"},
    {"--force"},
    {"--json"},
    {"--quiet"},
    {"--verbose"},
    {"--keep-going"},
    {"--watch"},
    {"--plot", {}, "a file name"},
    opzione_severa,
    opzione_codifica,
};

// Fills the request; an empty result means the arguments are fine.
std::string leggi_argomenti(std::span<const std::string> argomenti, richiesta& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_compile, letti)) return *errore;
  if (std::string errore = leggi_descrizioni(letti, r); !errore.empty()) return errore;
  r.cartella = valore_opzione(letti, "--output", ".");
  r.senza_tracciato = ha_opzione(letti, "--no-plan");
  r.forza = ha_opzione(letti, "--force");
  r.json = ha_opzione(letti, "--json");
  r.silenzioso = ha_opzione(letti, "--quiet");
  r.dettagli = ha_opzione(letti, "--verbose");
  r.continua = ha_opzione(letti, "--keep-going");
  r.sorveglia = ha_opzione(letti, "--watch");
  r.figura = valore_opzione(letti, "--plot");
  if (!r.figura.empty() && r.senza_tracciato) return "--plot draws the plan: it cannot go with --no-plan";
  return "";
}

std::string controlla_ingresso(const std::string& file) {
  std::error_code e;
  const auto stato = std::filesystem::status(percorso_da_testo(file), e);
  if (e || !std::filesystem::exists(stato)) return file + ": No such file or directory";
  if (std::filesystem::is_directory(stato)) return file + ": Is a directory";
  return "";
}

// Writes the compiled files of the workspace; false after reporting a failure.
bool scrivi_uscita(const area_lavoro& a, const richiesta& r, std::vector<std::string>& scritti) {
  std::error_code e;
  std::filesystem::create_directories(percorso_da_testo(r.cartella), e);
  if (e) {
    std::fprintf(stderr, "scenario compile: %s: %s\n", r.cartella.c_str(), e.message().c_str());
    return false;
  }
  if (auto guasto = scrivi_compilati(a, percorso_da_testo(r.cartella))) {
    std::fprintf(stderr, "scenario compile: %s\n", descrivi(*guasto).c_str());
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

// Compiles the scenario once and prints what it found; writes the compiled
// files when all is well (or with --force). A watch loop may call it again.
int compila_e_stampa(const richiesta& r) {
  for (const std::string& f : r.file) {
    if (std::string errore = controlla_ingresso(f); !errore.empty()) {
      std::fprintf(stderr, "scenario compile: %s\n", errore.c_str());
      return 2;
    }
  }
  static area_lavoro a;  // the plan of a long line is large: keep it off the stack
  esito_compilazione esito;
  compila_e_riferisci(a, r, esito);

  std::vector<std::string> scritti;
  const bool riuscita = compilazione_riuscita(r, esito);
  const bool scrivi = dimensionato(a) && esito.intestazione == 0 && (riuscita || r.forza);
  if (scrivi && !scrivi_uscita(a, r, scritti)) return 2;
  if (scrivi && !riuscita && !r.json) {
    std::fprintf(stderr, "scenario compile: --force: wrote %s despite the problem\n", elenco(scritti).c_str());
  }
  if (r.json) std::printf("%s\n", json_esito(a, r, esito, scritti).c_str());
  return riuscita ? 0 : 1;
}

// With --plot, the picture redrawn from what a compilation wrote.
int compila_e_disegna(const richiesta& r) {
  const int stato = compila_e_stampa(r);
  if (stato != 0 || r.figura.empty()) return stato;
  return disegna_su_file(percorso_da_testo(r.cartella), r.nome_linea, r.nome_treno, r.figura);
}

}  // namespace

int comando_compile(std::span<const std::string> argomenti) {
  richiesta r;
  if (std::string errore = leggi_argomenti(argomenti, r); !errore.empty()) return errore_uso("compile", errore);
  if (std::string errore = scegli_nomi(r.file[0], r.file[1], r.nome_linea, r.nome_treno); !errore.empty()) return errore_uso("compile", errore);
  if (!r.sorveglia) return compila_e_disegna(r);
  return sorveglia({percorso_da_testo(r.file[0]), percorso_da_testo(r.file[1])}, [&r] { return compila_e_disegna(r); },
                   r.json);
}
