// `scenario decompile`: the line and train descriptions that compile back to a
// scenario's compiled files, written as a pair, then compiled in memory and
// compared with the files record by record.
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "decompile/decompilazione.h"
#include "model/codifica_descrizioni.h"
#include "model/nomi_file.h"
#include "model/nomi_scenario.h"
#include "model/tratti_dal_piano.h"
#include "platform/file_della_corsa.h"
#include "platform/formato.h"
#include "platform/piattaforma.h"
#include "platform/scrittura_file.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/opzioni.h"
#include "model/testo_uscita.h"
#include "model/valori_json.h"

namespace {

namespace fs = std::filesystem;

// The parsed request: line and train names from the first two positionals, the folder of compiled
// files from an optional third, and the output folder from the output-folder option. Both folders
// default to ".".
struct richiesta_decompile {
  std::string nome_linea;
  std::string nome_treno;
  std::string cartella = ".";
  std::string uscita = ".";
  bool forza = false;
  bool json = false;
  bool utf8 = false;  // --encoding utf-8: the descriptions are written in UTF-8
};

// leggi_opzioni refuses any option not in this list. Each value is later looked up in
// argomenti_letti by the option's nome.
constexpr opzione opzioni_decompile[] = {
    opzione_cartella_uscita,
    opzione_forza,
    opzione_json,
    opzione_codifica,
};

// Returns the first refusal found: a bad option, a positional count other than two or three, a bad
// encoding, or what nomi_rifiutati says of the two names. An empty result is a usable request. For
// example, "L T dir" sets cartella to "dir", while "L" alone is refused.
std::optional<errore_file> leggi_argomenti(std::span<const std::string> argomenti, richiesta_decompile& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_decompile, letti)) return errore;
  const auto& p = letti.posizionali;
  if (p.size() < 2 || p.size() > 3) return uso_rifiutato("give the line name, the train name and optionally the folder");
  r.nome_linea = p[0];
  r.nome_treno = p[1];
  if (p.size() == 3) r.cartella = p[2];
  r.uscita = valore_opzione(letti, opzione_cartella_uscita.nome, ".");
  r.forza = ha_opzione(letti, opzione_forza.nome);
  r.json = ha_opzione(letti, opzione_json.nome);
  // The encoding is read into r.utf8 before the names are checked, so an encoding error is
  // reported first.
  if (auto errore = leggi_codifica(letti, r.utf8)) return errore;
  return nomi_rifiutati(r.nome_linea, r.nome_treno);
}

// The compiled files of the request: the point table and the cells read
// whole, the plan (when there is one) straight into its stretches, or read
// whole when it is out of the form every compiled plan has.
struct file_letti {
  // The compiled bytes, filled by carica: points and cells always; the plan's bytes only when it
  // cannot be read into stretches.
  byte_compilati f;
  bool con_tracciato = false;
  // Set when the plan was read straight into stretches. If it is empty while con_tracciato is
  // true, the plan's bytes are in f.tracciato instead.
  std::optional<tracciato_piano> tratti;
};

// Loads in order plan, points, cells, and returns at the first failure, so nothing after a failing
// file is read. fs::exists with an error code gives false on error, so a plan whose existence
// cannot be checked is treated as absent and nothing of it is loaded.
std::optional<errore_compilato> carica(const richiesta_decompile& r, const area_lavoro& nomi, file_letti& l) {
  const fs::path cartella = percorso_da_testo(r.cartella);
  const fs::path tracciato = cartella / nome_file_tracciato(nomi);
  std::error_code e;
  l.con_tracciato = fs::exists(tracciato, e);
  if (l.con_tracciato) {
    tratti_dal_file letti = tratti_del_file_piano(tracciato);
    // A read error while taking the plan into stretches ends the load, reported against the plan's
    // path.
    if (letti.errore) return errore_compilato{tracciato, letti.errore, std::nullopt};
    l.tratti = std::move(letti.tratti);
    if (!l.tratti) {
      if (auto guasto = carica_compilato(tracciato, tipo_compilato::tracciato, l.f.tracciato)) return guasto;
    }
  }
  if (auto guasto = carica_compilato(cartella / nome_file_punti(nomi), tipo_compilato::punti, l.f.punti)) {
    return guasto;
  }
  return carica_compilato(cartella / nome_file_celle(nomi), tipo_compilato::celle, l.f.celle);
}

std::string nome_del_file(const area_lavoro& nomi, file_compilato f) {
  switch (f) {
    case file_compilato::tracciato: return nome_file_tracciato(nomi);
    case file_compilato::punti: return nome_file_punti(nomi);
    case file_compilato::celle: return nome_file_celle(nomi);
  }
  return {};
}

// The compiled file a difference is about, for the FILE: prefix.
std::string file_della_differenza(const area_lavoro& nomi, const std::string& d) {
  // rfind(prefix, 0) == 0 tests for a prefix. Text starting "slot" goes to the points file, text
  // starting "plan" to the plan file, and any other text to the cells file.
  if (d.rfind("slot", 0) == 0) return nome_file_punti(nomi);
  if (d.rfind("plan", 0) == 0) return nome_file_tracciato(nomi);
  return nome_file_celle(nomi);
}

// A description's text for its file: as compiled, in Windows-1252, or with
// --encoding utf-8 in UTF-8; where it cannot be, a byte that stands for no
// character and so has no UTF-8 form.
std::optional<guasto_formato> testo_da_scrivere(const richiesta_decompile& r, const std::string& compilato,
                                                std::string& testo) {
  // Filled by da_1252_a_utf8. When conversion fails, it is used both as the reported offset and as
  // the index of the byte quoted in the reason.
  size_t inutilizzato = 0;
  // Without --encoding utf-8 the compiled bytes are written unchanged, so nothing can fail here.
  if (!r.utf8) {
    testo = compilato;
    return std::nullopt;
  }
  if (da_1252_a_utf8(compilato, testo, inutilizzato)) return std::nullopt;
  // The offending byte is cast through unsigned char before widening, so a byte such as 0xF0
  // prints as F0 rather than as a sign-extended negative value.
  return guasto_formato{static_cast<int64_t>(inutilizzato),
                        formato("byte 0x%02X stands for no character in Windows-1252 and has no UTF-8 form: decompile "
                                "without --encoding",
                                static_cast<unsigned>(static_cast<unsigned char>(compilato[inutilizzato])))};
}

// Both descriptions or neither, never over an existing one without --force,
// never over the compiled files read.
std::optional<errore_file> scrivi_descrizioni(const richiesta_decompile& r, const area_lavoro& nomi,
                                              const std::string (&testi)[2], const file_della_corsa& corsa,
                                              std::vector<std::string>& scritti) {
  // Both names are checked before the folder is created. A refusal from uscita_rifiutata, which
  // judges each path against the run's marked inputs and its forza flag, therefore leaves the disk
  // untouched.
  const fs::path cartella = percorso_da_testo(r.uscita);
  const std::string nomi_file[2] = {nome_descrizione_linea(nomi), nome_descrizione_treno(nomi)};
  for (const std::string& nome : nomi_file) {
    if (auto rifiuto = uscita_rifiutata(corsa, cartella / percorso_da_testo(nome))) return rifiuto;
  }
  std::error_code e;
  // Runs only after both names pass. An existing folder is no error for create_directories.
  fs::create_directories(cartella, e);
  if (e) return errore_file{cartella, e.message()};
  std::vector<file_da_scrivere> insieme;
  for (int i = 0; i < 2; ++i) {
    const fs::path file = cartella / percorso_da_testo(nomi_file[i]);
    // Each writer keeps a pointer into the caller's testi. It is valid because sostituisci_file
    // runs the writers before this function returns.
    const std::string* testo = &testi[i];
    insieme.push_back({file, [testo](scrittore& s) { scrivi_byte(s, testo->data(), testo->size()); }});
  }
  // Both files go in one call. On failure the error is returned and scritti stays empty.
  if (auto guasto = sostituisci_file(insieme)) return guasto;
  // scritti receives the two bare file names, line first; the caller prints scritti[0] and
  // scritti[1].
  scritti.assign(nomi_file, nomi_file + 2);
  return std::nullopt;
}

// Prints one JSON line on stdout with: whether the result is identical, the files written, the
// comparison code, the listed differences, how many went unlisted, the inexpressible problems, and
// the notes.
void stampa_json(const area_lavoro& nomi, const decompilazione& d, const std::vector<std::string>& scritti,
                 const std::vector<std::string>& note) {
  auto lista = [](const std::vector<std::string>& v) {
    valore_json elenco = valore_json::array();
    for (const std::string& s : v) elenco.push_back(json_messaggio(s));
    return elenco;
  };
  std::vector<std::string> differenze;
  // Each difference is prefixed with its compiled file's name, as in the text output.
  for (const std::string& x : d.confronto.differenze) differenze.push_back(file_della_differenza(nomi, x) + ": " + x);
  const valore_json j = {
      {"identical", identica(d)},
      {"written", lista(scritti)},
      {"code", d.confronto.codice},
      {"differences", lista(differenze)},
      {"differences_not_listed", d.confronto.numero_differenze - static_cast<int64_t>(d.confronto.differenze.size())},
      {"problems", lista(d.problemi)},
      {"notes", lista(note)}};
  std::printf("%s\n", json_in_riga(j).c_str());
}

// A compiled file that does not fit its layout: said as FILE: error at byte
// offset N: REASON (and as JSON with --json); exit status 1.
int riferisci_guasto(const std::string& file, const guasto_formato& g, bool json) {
  // The message always goes to stderr. With --json the same fault is also printed on stdout as an
  // object with file, offset and error.
  stampa_riga(stderr, "scenario decompile: " + file + ": error at byte offset " + std::to_string(g.offset) + ": " +
                          g.motivo);
  if (json) {
    const valore_json j = {{"file", json_messaggio(file)}, {"offset", g.offset}, {"error", json_messaggio(g.motivo)}};
    std::printf("%s\n", json_in_riga(j).c_str());
  }
  return 1;
}

}  // namespace

// Returns 0 when the descriptions compile to identical files. It returns 1 for a layout fault, an
// unconvertible text, or any difference, and 2 when a file cannot be read or written. Usage errors
// return errore_uso's status.
int comando_decompile(std::span<const std::string> argomenti) {
  richiesta_decompile r;
  if (auto errore = leggi_argomenti(argomenti, r)) return errore_uso("decompile", *errore);
  area_lavoro nomi;
  nomi.nome_linea = r.nome_linea;
  nomi.nome_treno = r.nome_treno;
  file_della_corsa corsa;
  corsa.forza = r.forza;
  const fs::path cartella = percorso_da_testo(r.cartella);
  // The compiled files are marked as the run's inputs before anything is written, so
  // scrivi_descrizioni refuses an output path that is one of them.
  segna_ingressi(corsa, cartella, nomi_file_compilati(nomi));
  file_letti letti;
  if (auto guasto = carica(r, nomi, letti)) {
    // A fault with a layout cause is reported by file name and byte offset, with status 1. Any
    // other load failure, such as a missing file, is described and gives 2.
    if (guasto->guasto) return riferisci_guasto(testo_da_percorso(guasto->file.filename()), *guasto->guasto, r.json);
    stampa_riga(stderr, "scenario decompile: " + descrivi(*guasto));
    return 2;
  }
  const decompilazione d =
      letti.tratti ? decompila(letti.f, std::move(*letti.tratti)) : decompila(letti.f, letti.con_tracciato);
  if (d.guasto) return riferisci_guasto(nome_del_file(nomi, d.guasto->file), d.guasto->guasto, r.json);
  std::vector<std::string> note;
  // A name mismatch does not stop the run; it only adds a note printed with the report.
  if (d.nome_linea != r.nome_linea || d.nome_treno != r.nome_treno) {
    // The names come from the files as they are: shown escaped, quotes and all.
    note.push_back("the files were compiled under the names " + citazione_testo(d.nome_linea) + " and " +
                   citazione_testo(d.nome_treno) + " (their check codes come from those): the comparison compiles "
                   "under them");
  }
  std::string testi[2];
  const std::string* compilati[2] = {&d.testo_linea, &d.testo_treno};
  const std::string nomi_descrizioni[2] = {nome_descrizione_linea(nomi), nome_descrizione_treno(nomi)};
  // Both texts are converted before either file is written, so if one fails nothing is written.
  // The fault names the description file, and its offset is into that compiled text.
  for (int i = 0; i < 2; ++i) {
    if (auto guasto = testo_da_scrivere(r, *compilati[i], testi[i])) return riferisci_guasto(nomi_descrizioni[i], *guasto, r.json);
  }
  std::vector<std::string> scritti;
  // A write failure gives status 2, and no comparison report follows.
  if (auto errore = scrivi_descrizioni(r, nomi, testi, corsa, scritti)) {
    stampa_riga(stderr, "scenario decompile: " + descrivi(*errore));
    return 2;
  }
  if (r.json) {
    stampa_json(nomi, d, scritti, note);
  } else {
    // Without --json all reporting goes to stderr in this order: notes, inexpressible parts,
    // listed differences, the count not shown, then the summary line.
    for (const std::string& n : note) stampa_riga(stderr, "note: " + n);
    for (const std::string& p : d.problemi) stampa_riga(stderr, "scenario decompile: cannot be expressed: " + p);
    for (const std::string& x : d.confronto.differenze) {
      stampa_riga(stderr, file_della_differenza(nomi, x) + ": differs: " + x);
    }
    const int64_t altre = d.confronto.numero_differenze - static_cast<int64_t>(d.confronto.differenze.size());
    // Only the unlisted remainder is counted here. For example, 250 found with 100 listed prints
    // "150 more".
    if (altre > 0) std::fprintf(stderr, "note: %lld more differences not shown\n", static_cast<long long>(altre));
    if (identica(d)) {
      stampa_riga(stderr, "wrote " + scritti[0] + " and " + scritti[1] + ": they compile to identical files");
    } else {
      stampa_riga(stderr, "wrote " + scritti[0] + " and " + scritti[1] + ": they compile to files that differ in " +
                              std::to_string(d.confronto.numero_differenze) + " places");
    }
  }
  // The descriptions are written even when the comparison differs; the status is then 1.
  return identica(d) ? 0 : 1;
}
