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

constexpr opzione opzione_sorveglia{"--watch"};
constexpr opzione opzione_figura{"--plot", {}, "a file name", false, uscita_opzione::file};

constexpr opzione opzioni_compile[] = {
    opzione_cartella_uscita,
    opzione_nome_linea,
    opzione_nome_treno,
    opzione_senza_piano,
    opzione_forza,
    opzione_json,
    opzione_silenziosa,
    opzione_dettagli,
    opzione_continua,
    opzione_sorveglia,
    opzione_figura,
    opzione_severa,
    opzione_codifica,
};

// Fills the request; nullopt when the arguments are fine, else the usage message.
std::optional<errore_file> leggi_argomenti(std::span<const std::string> argomenti, richiesta& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_compile, letti)) return errore;
  if (auto errore = leggi_descrizioni(letti, r)) return errore;
  r.cartella = valore_opzione(letti, opzione_cartella_uscita.nome, ".");
  r.forza = ha_opzione(letti, opzione_forza.nome);
  r.sorveglia = ha_opzione(letti, opzione_sorveglia.nome);
  r.figura = valore_opzione(letti, opzione_figura.nome);
  if (!r.figura.empty() && r.senza_tracciato) return uso_rifiutato("--plot draws the plan: it cannot go with --no-plan");
  return std::nullopt;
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
      stampa_riga(stderr, "scenario compile: " + descrivi(*rifiuto));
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
  if (auto errore = leggi_argomenti(argomenti, r)) return errore_uso("compile", *errore);
  if (auto errore = scegli_nomi(r.file[0], r.file[1], r.nome_linea, r.nome_treno)) return errore_uso("compile", *errore);
  file_della_corsa corsa;
  corsa.forza = r.forza;
  if (!r.sorveglia) return compila_e_disegna(r, corsa);
  return sorveglia({percorso_da_testo(r.file[0]), percorso_da_testo(r.file[1])},
                   [&r, &corsa] { return compila_e_disegna(r, corsa); }, r.json);
}
