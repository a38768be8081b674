// `scenario compile`: the compiler for scenario authors. It reads the two
// descriptions (never changing or deleting them), reports what it recorded with
// the row it came from, and writes the compiled files only when all is well
// (or, with --force, the workspace as it stands). With --keep-going it goes on
// past the first problem, leaving rows out, to report every one in one run.
#include <filesystem>
#include <string>

#include "diagnostics/compilazione_scritta.h"
#include "diagnostics/sorveglianza.h"
#include "drawing/disegno_su_file.h"
#include "model/maiuscole_ascii.h"
#include "model/nomi_file.h"
#include "model/nomi_scenario.h"
#include "model/testo_uscita.h"
#include "platform/file_della_corsa.h"
#include "platform/piattaforma.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/lettura_richiesta.h"
#include "tool/opzioni.h"
#include "tool/scelta_nomi.h"

namespace {

// compile's request: the compilation, where and how its files are written,
// and whether to watch and draw.
struct richiesta : richiesta_scrittura {
  bool sorveglia = false;
  std::string figura;  // --plot: the picture redrawn after each compilation
};

constexpr opzione opzioni_compile[] = {
    {"--output", "-o", "a folder", false, uscita_opzione::cartella},
    {"--line-name", {}, "a name"},
    {"--train-name", {}, "a name"},
    {"--no-plan"},
    {"--force"},
    {"--json"},
    {"--quiet"},
    {"--verbose"},
    {"--keep-going"},
    {"--watch"},
    {"--plot", {}, "a file name", false, uscita_opzione::file},
    opzione_severa,
    opzione_codifica,
};

// Fills the request; an empty result means the arguments are fine.
std::string leggi_argomenti(std::span<const std::string> argomenti, richiesta& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_compile, letti)) return *errore;
  if (std::string errore = leggi_descrizioni(letti, r); !errore.empty()) return errore;
  r.cartella = valore_opzione(letti, "--output", ".");
  r.forza = ha_opzione(letti, "--force");
  r.sorveglia = ha_opzione(letti, "--watch");
  r.figura = valore_opzione(letti, "--plot");
  if (!r.figura.empty() && r.senza_tracciato) return "--plot draws the plan: it cannot go with --no-plan";
  return "";
}

// Whether the picture's path names one of the compiled files the run writes.
// Compared by name, since they may not exist yet, and as Windows compares
// names (letters in any case), so that no platform lets the one replace the
// other.
bool nomina_un_compilato(const std::filesystem::path& figura, const std::filesystem::path& compilato) {
  std::error_code e;
  const std::filesystem::path a = std::filesystem::weakly_canonical(std::filesystem::absolute(figura, e), e);
  const std::filesystem::path b = std::filesystem::weakly_canonical(std::filesystem::absolute(compilato, e), e);
  return a.parent_path() == b.parent_path() &&
         uguali_senza_maiuscole(testo_da_percorso(a.filename()), testo_da_percorso(b.filename()));
}

// With --plot, the picture redrawn from what a compilation wrote. The run's
// files last as long as the run: a watch redraws the picture it drew.
int compila_e_disegna(const richiesta& r, file_della_corsa& corsa) {
  // The picture never replaces a description or a compiled file, nor without
  // --force a file this run did not write: refused before anything is compiled.
  corsa.ingressi.clear();
  for (const std::string& f : r.file) segna_ingresso(corsa, percorso_da_testo(f));
  area_lavoro nomi;
  nomi.nome_linea = r.nome_linea;
  nomi.nome_treno = r.nome_treno;
  segna_ingressi(corsa, percorso_da_testo(r.cartella), nomi_file_compilati(nomi));
  if (!r.figura.empty() && r.figura != "-") {
    for (const std::string& nome : nomi_file_compilati(nomi)) {
      if (nomina_un_compilato(percorso_da_testo(r.figura), percorso_da_testo(r.cartella) / percorso_da_testo(nome))) {
        stampa_riga(stderr, "scenario compile: " + r.figura + ": is one of the compiled files this command writes; nothing written");
        return 2;
      }
    }
    if (auto rifiuto = uscita_rifiutata(corsa, percorso_da_testo(r.figura))) {
      stampa_riga(stderr, "scenario compile: " + *rifiuto);
      return 2;
    }
  }
  static area_lavoro a;  // the plan of a long line is large: keep it off the stack
  esito_scrittura esito;
  const int stato = compila_e_scrivi(a, r, esito);
  if (stato != 0 || r.figura.empty()) return stato;
  return disegna_su_file(percorso_da_testo(r.cartella), r.nome_linea, r.nome_treno, r.figura, corsa);
}

}  // namespace

int comando_compile(std::span<const std::string> argomenti) {
  richiesta r;
  if (std::string errore = leggi_argomenti(argomenti, r); !errore.empty()) return errore_uso("compile", errore);
  if (std::string errore = scegli_nomi(r.file[0], r.file[1], r.nome_linea, r.nome_treno); !errore.empty()) return errore_uso("compile", errore);
  file_della_corsa corsa;
  corsa.forza = r.forza;
  if (!r.sorveglia) return compila_e_disegna(r, corsa);
  return sorveglia({percorso_da_testo(r.file[0]), percorso_da_testo(r.file[1])},
                   [&r, &corsa] { return compila_e_disegna(r, corsa); }, r.json);
}
