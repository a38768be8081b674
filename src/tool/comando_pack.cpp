// `scenario pack`: an installer for the author's own scenario. The scenario is
// compiled first, as compile does; only a scenario without a problem is packed:
// a copy of the installer program with the names, the two descriptions and the
// documents appended (package/pacchetto.h), which installs that scenario as
// the plain installer installs the embedded one.

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "app/memorizza_percorso.h"
#include "diagnostics/compilazione_autore.h"
#include "model/maiuscole_ascii.h"
#include "model/testo_uscita.h"
#include "package/pacchetto.h"
#include "platform/file_della_corsa.h"
#include "platform/lettura_file.h"
#include "platform/piattaforma.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/lettura_richiesta.h"
#include "tool/opzioni.h"
#include "tool/scelta_nomi.h"

namespace {

// pack's request: the compilation, the documents, and the installer to copy.
struct richiesta : richiesta_compilazione {
  std::vector<std::string> documenti;
  std::string uscita;
  std::string installatore;
  bool forza = false;
};

constexpr opzione opzioni_pack[] = {
    {"--output", "-o", "a file", false, uscita_opzione::file},
    {"--doc", {}, "a file", true},
    {"--installer", {}, "a program"},
    {"--line-name", {}, "a name"},
    {"--train-name", {}, "a name"},
    {"--force"},
    {"--json"},
    opzione_severa,
    opzione_codifica,
};

// Fills the request; an empty result means the arguments are fine.
std::string leggi_argomenti(std::span<const std::string> argomenti, richiesta& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_pack, letti)) return *errore;
  if (std::string errore = leggi_descrizioni(letti, r); !errore.empty()) return errore;
  r.documenti = valori_opzione(letti, "--doc");
  r.uscita = valore_opzione(letti, "--output");
  r.installatore = valore_opzione(letti, "--installer");
  r.forza = ha_opzione(letti, "--force");
  r.json = ha_opzione(letti, "--json");
  if (r.uscita.empty()) return "give the installer to write with -o OUTPUT";
  return "";
}

std::string nome_del_file(const std::string& file) {
  return testo_da_percorso(percorso_da_testo(file).filename());
}

// The longest installer program that pack copies, and the longest document
// it packs: far beyond any real one, so that a device or an endless pipe given
// as either is refused rather than read for ever.
constexpr uint64_t lunghezza_massima_programma = uint64_t{256} << 20;
constexpr uint64_t lunghezza_massima_documento = uint64_t{64} << 20;

// A whole input file, one of the run's inputs; false (said on stderr) when it
// cannot be read or is longer than `limite`.
bool leggi(const std::string& file, std::string& byte, uint64_t limite, file_della_corsa& corsa) {
  const lettura_intera letta = carica_file(percorso_da_testo(file), byte, limite);
  if (letta.errore) {
    stampa_riga(stderr, "scenario pack: " + file + ": " + letta.errore->motivo);
    return false;
  }
  if (letta.oltre_limite) {
    stampa_riga(stderr, "scenario pack: " + file + ": longer than " + std::to_string(limite >> 20) + " MiB");
    return false;
  }
  segna_ingresso(corsa, percorso_da_testo(file));
  return true;
}

// The installer beside this program, named as this program is (.exe or not).
std::string installatore_accanto() {
  const std::filesystem::path proprio = file_programma();
  if (proprio.empty()) return "";
  return testo_da_percorso(proprio.parent_path() / ("valmorana" + testo_da_percorso(proprio.extension())));
}

// A Windows program starts with the "MZ" of its DOS header; its copy must end
// in .exe to run there.
std::string nome_uscita(const std::string& uscita, const std::string& programma) {
  if (!programma.starts_with("MZ")) return uscita;
  if (finisce_senza_maiuscole(uscita, ".exe")) return uscita;
  return uscita + ".exe";
}

// Compiles as the installer will, and prints what compile prints. True when
// the scenario may be packed.
bool compila_per_pacchetto(const richiesta& r, const testi_descrizioni& testi, area_lavoro& a,
                           esito_compilazione& esito) {
  compila_e_riferisci(a, r, testi, esito);
  return compilazione_riuscita(r, esito) && dimensionato(a);
}

// The package's documents, read from the author's files; false when one cannot be.
bool leggi_documenti(const richiesta& r, pacchetto& p, file_della_corsa& corsa) {
  for (size_t i = 0; i < r.documenti.size(); ++i) {
    if (!leggi(r.documenti[i], p.documenti[i].contenuto, lunghezza_massima_documento, corsa)) return false;
  }
  return true;
}

}  // namespace

int comando_pack(std::span<const std::string> argomenti) {
  richiesta r;
  if (std::string errore = leggi_argomenti(argomenti, r); !errore.empty()) return errore_uso("pack", errore);
  if (std::string errore = scegli_nomi(r.file[0], r.file[1], r.nome_linea, r.nome_treno); !errore.empty()) {
    return errore_uso("pack", errore);
  }
  pacchetto p;
  p.nome_linea = r.nome_linea;
  p.nome_treno = r.nome_treno;
  for (const std::string& d : r.documenti) p.documenti.push_back({nome_del_file(d), ""});
  if (auto motivo = pacchetto_rifiutato(p)) return errore_uso("pack", *motivo);

  if (r.installatore.empty()) r.installatore = installatore_accanto();
  if (r.installatore.empty()) return errore_uso("pack", "cannot tell where this program is; give --installer");
  file_della_corsa corsa;
  corsa.forza = r.forza;
  std::string installatore;
  if (!leggi(r.installatore, installatore, lunghezza_massima_programma, corsa)) return 2;
  // An installer that carries a package already is packed anew from its
  // program alone; one that is no program, or whose package is damaged, is
  // not packed at all.
  const esito_pacchetto letto = leggi_pacchetto(installatore);
  if (letto.stato == stato_pacchetto::guasto) {
    stampa_riga(stderr, "scenario pack: " + r.installatore + ": " + letto.guasto);
    return 2;
  }
  const std::string programma = programma_senza_pacchetto(installatore, letto);
  const std::string uscita = nome_uscita(r.uscita, installatore);
  testi_descrizioni testi;
  if (int stato = carica_descrizioni(r, "pack", testi)) return stato;
  for (const std::string& f : r.file) segna_ingresso(corsa, percorso_da_testo(f));
  if (!leggi_documenti(r, p, corsa)) return 2;
  if (auto rifiuto = uscita_rifiutata(corsa, percorso_da_testo(uscita))) {
    stampa_riga(stderr, "scenario pack: " + *rifiuto);
    return 2;
  }

  static area_lavoro a;  // the plan of a long line is large: keep it off the stack
  esito_compilazione esito;
  if (!compila_per_pacchetto(r, testi, a, esito)) {
    if (r.json) std::printf("%s\n", json_esito(a, r, esito, {}).c_str());
    return 1;
  }
  // The installer compiles the package's bytes: they are the ones compiled here.
  testi_descrizioni& compilati = r.utf8 ? esito.convertiti : testi;
  p.descrizione_linea = std::move(compilati.linea);
  p.descrizione_treno = std::move(compilati.treno);

  const std::string parte = parte_aggiunta(p, programma.size());
  const file_da_scrivere f{percorso_da_testo(uscita),
                           [&](scrittore& s) {
                             scrivi_byte(s, programma.data(), programma.size());
                             scrivi_byte(s, parte.data(), parte.size());
                           },
                           true};
  if (auto guasto = sostituisci_file(std::span<const file_da_scrivere>(&f, 1))) {
    stampa_riga(stderr, "scenario pack: " + descrivi(*guasto));
    return 2;
  }
  const uint64_t dimensione = programma.size() + parte.size();
  if (r.json) {
    std::string json = json_esito(a, r, esito, {uscita});
    json.pop_back();  // the object's closing brace: what pack wrote follows
    json += ", \"size\": " + std::to_string(dimensione) + ", \"line\": " + stringa_json_messaggio(r.nome_linea) +
            ", \"train\": " + stringa_json_messaggio(r.nome_treno) + "}";
    std::printf("%s\n", json.c_str());
  } else {
    stampa_riga(stderr, "scenario: wrote " + uscita + " (" + std::to_string(dimensione) + " bytes), the installer of line " +
                            r.nome_linea + " and train " + r.nome_treno);
  }
  return 0;
}
