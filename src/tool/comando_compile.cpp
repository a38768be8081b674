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
#include "platform/file_della_corsa.h"
#include "platform/piattaforma.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "diagnostics/compilazione_autore.h"
#include "tool/diagnostica.h"
#include "drawing/disegno_su_file.h"
#include "tool/opzioni.h"
#include "tool/scelta_nomi.h"
#include "model/testo_uscita.h"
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

// Writes the compiled files of the workspace; false after reporting a failure.
bool scrivi_uscita(const area_lavoro& a, const richiesta& r, std::vector<std::string>& scritti) {
  std::error_code e;
  std::filesystem::create_directories(percorso_da_testo(r.cartella), e);
  if (e) {
    stampa_riga(stderr, "scenario compile: " + r.cartella + ": " + e.message());
    return false;
  }
  if (auto guasto = scrivi_compilati(a, percorso_da_testo(r.cartella))) {
    stampa_riga(stderr, "scenario compile: " + descrivi(*guasto));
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
  // The descriptions are read once, whole (a pipe is read once), and
  // compiled and quoted from memory.
  testi_descrizioni testi;
  if (int stato = carica_descrizioni(r, "compile", testi)) return stato;
  static area_lavoro a;  // the plan of a long line is large: keep it off the stack
  esito_compilazione esito;
  compila_e_riferisci(a, r, testi, esito);

  std::vector<std::string> scritti;
  const bool riuscita = compilazione_riuscita(r, esito);
  const bool scrivi = dimensionato(a) && esito.intestazione == 0 && (riuscita || r.forza);
  if (scrivi && !scrivi_uscita(a, r, scritti)) return 2;
  if (scrivi && !riuscita && !r.json) {
    stampa_riga(stderr, "scenario compile: --force: wrote " + elenco(scritti) + " despite the problem");
  }
  if (r.json) std::printf("%s\n", json_esito(a, r, esito, scritti).c_str());
  return riuscita ? 0 : 1;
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
  for (const std::string& nome : {nome_file_tracciato(nomi), nome_file_punti(nomi), nome_file_celle(nomi)}) {
    segna_ingresso(corsa, percorso_da_testo(r.cartella) / percorso_da_testo(nome));
  }
  if (!r.figura.empty() && r.figura != "-") {
    if (auto rifiuto = uscita_rifiutata(corsa, percorso_da_testo(r.figura))) {
      stampa_riga(stderr, "scenario compile: " + *rifiuto);
      return 2;
    }
  }
  const int stato = compila_e_stampa(r);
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
