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
#include "platform/piattaforma.h"
#include "platform/scrittura_file.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/json.h"
#include "tool/opzioni.h"

namespace {

namespace fs = std::filesystem;

struct richiesta_decompile {
  std::string nome_linea;
  std::string nome_treno;
  std::string cartella = ".";
  std::string uscita = ".";
  bool forza = false;
  bool json = false;
  bool utf8 = false;  // --encoding utf-8: the descriptions are written in UTF-8
};

constexpr opzione opzioni_decompile[] = {
    {"--output", "-o", "a folder"},
    {"--force"},
    {"--json"},
    opzione_codifica,
};

std::string leggi_argomenti(std::span<const std::string> argomenti, richiesta_decompile& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_decompile, letti)) return *errore;
  const auto& p = letti.posizionali;
  if (p.size() < 2 || p.size() > 3) return "give the line name, the train name and optionally the folder";
  r.nome_linea = p[0];
  r.nome_treno = p[1];
  if (p.size() == 3) r.cartella = p[2];
  r.uscita = valore_opzione(letti, "--output", ".");
  r.forza = ha_opzione(letti, "--force");
  r.json = ha_opzione(letti, "--json");
  if (std::string errore = leggi_codifica(letti, r.utf8); !errore.empty()) return errore;
  if (auto motivo = nome_rifiutato(r.nome_linea, false)) return "line name \"" + r.nome_linea + "\": " + *motivo;
  if (auto motivo = nome_rifiutato(r.nome_treno, true)) return "train name \"" + r.nome_treno + "\": " + *motivo;
  return "";
}

// The compiled files of the request: the point table and the cells read
// whole, the plan (when there is one) straight into its stretches, or read
// whole when it is out of the form every compiled plan has.
struct file_letti {
  byte_compilati f;
  bool con_tracciato = false;
  std::optional<tracciato_piano> tratti;
};

std::optional<errore_file> carica(const richiesta_decompile& r, const area_lavoro& nomi, file_letti& l) {
  const fs::path cartella = percorso_da_testo(r.cartella);
  const fs::path tracciato = cartella / nome_file_tracciato(nomi);
  std::error_code e;
  l.con_tracciato = fs::exists(tracciato, e);
  if (l.con_tracciato) {
    tratti_dal_file letti = tratti_del_file_piano(tracciato);
    if (letti.errore) return letti.errore;
    l.tratti = std::move(letti.tratti);
    if (!l.tratti) {
      if (auto guasto = carica_file(tracciato, l.f.tracciato)) return guasto;
    }
  }
  if (auto guasto = carica_file(cartella / nome_file_punti(nomi), l.f.punti)) return guasto;
  return carica_file(cartella / nome_file_celle(nomi), l.f.celle);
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
  if (d.rfind("slot", 0) == 0) return nome_file_punti(nomi);
  if (d.rfind("plan", 0) == 0) return nome_file_tracciato(nomi);
  return nome_file_celle(nomi);
}

// A description's text for its file: as compiled, in Windows-1252, or with
// --encoding utf-8 in UTF-8; false, said on stderr (and in --json), when a byte
// stands for no character and so has no UTF-8 form.
bool testo_da_scrivere(const richiesta_decompile& r, const std::string& nome, const std::string& compilato,
                       std::string& testo) {
  size_t inutilizzato = 0;
  if (!r.utf8) {
    testo = compilato;
  } else if (!da_1252_a_utf8(compilato, testo, inutilizzato)) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(compilato[inutilizzato])));
    const std::string motivo = std::string("byte ") + byte +
                               " stands for no character in Windows-1252 and has no UTF-8 form: decompile without "
                               "--encoding";
    std::fprintf(stderr, "scenario decompile: %s: error at byte offset %zu: %s\n", nome.c_str(), inutilizzato,
                 motivo.c_str());
    if (r.json) {
      std::printf("{\"file\": %s, \"offset\": %zu, \"error\": %s}\n", json_testo(nome).c_str(), inutilizzato,
                  json_testo(motivo).c_str());
    }
    return false;
  }
  return true;
}

// Both descriptions or neither, never over an existing one without --force.
std::optional<std::string> scrivi_descrizioni(const richiesta_decompile& r, const area_lavoro& nomi,
                                              const std::string (&testi)[2], std::vector<std::string>& scritti) {
  const fs::path cartella = percorso_da_testo(r.uscita);
  std::error_code e;
  fs::create_directories(cartella, e);
  if (e) return r.uscita + ": " + e.message();
  const std::string nomi_file[2] = {nome_descrizione_linea(nomi), nome_descrizione_treno(nomi)};
  std::vector<file_da_scrivere> insieme;
  for (int i = 0; i < 2; ++i) {
    const fs::path file = cartella / nomi_file[i];
    if (!r.forza && fs::exists(fs::symlink_status(file, e))) {
      return testo_da_percorso(file) + ": already exists (--force writes over it)";
    }
    const std::string* testo = &testi[i];
    insieme.push_back({file, [testo](scrittore& s) { scrivi_byte(s, testo->data(), testo->size()); }});
  }
  if (auto guasto = sostituisci_file(insieme)) return descrivi(*guasto);
  scritti.assign(nomi_file, nomi_file + 2);
  return std::nullopt;
}

void stampa_json(const area_lavoro& nomi, const decompilazione& d, const std::vector<std::string>& scritti,
                 const std::vector<std::string>& note) {
  auto lista = [](const std::vector<std::string>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + json_testo(v[i]);
    return s + "]";
  };
  std::vector<std::string> differenze;
  for (const std::string& x : d.confronto.differenze) differenze.push_back(file_della_differenza(nomi, x) + ": " + x);
  std::string json = "{\"identical\": " + std::string(identica(d) ? "true" : "false") + ", \"written\": " + lista(scritti) +
                     ", \"code\": " + std::to_string(d.confronto.codice) + ", \"differences\": " + lista(differenze) +
                     ", \"differences_not_listed\": " +
                     std::to_string(d.confronto.numero_differenze - static_cast<int64_t>(d.confronto.differenze.size())) +
                     ", \"problems\": " + lista(d.problemi) + ", \"notes\": " + lista(note) + "}";
  std::printf("%s\n", json.c_str());
}

}  // namespace

int comando_decompile(std::span<const std::string> argomenti) {
  richiesta_decompile r;
  if (std::string errore = leggi_argomenti(argomenti, r); !errore.empty()) return errore_uso("decompile", errore);
  area_lavoro nomi;
  nomi.nome_linea = r.nome_linea;
  nomi.nome_treno = r.nome_treno;
  file_letti letti;
  if (auto guasto = carica(r, nomi, letti)) {
    std::fprintf(stderr, "scenario decompile: %s\n", descrivi(*guasto).c_str());
    return 2;
  }
  const decompilazione d =
      letti.tratti ? decompila(letti.f, std::move(*letti.tratti)) : decompila(letti.f, letti.con_tracciato);
  if (d.guasto) {
    const std::string file = nome_del_file(nomi, d.guasto->file);
    std::fprintf(stderr, "scenario decompile: %s: error at byte offset %lld: %s\n", file.c_str(),
                 static_cast<long long>(d.guasto->guasto.offset), d.guasto->guasto.motivo.c_str());
    if (r.json) {
      std::printf("{\"file\": %s, \"offset\": %lld, \"error\": %s}\n", json_testo(file).c_str(),
                  static_cast<long long>(d.guasto->guasto.offset), json_testo(d.guasto->guasto.motivo).c_str());
    }
    return 1;
  }
  std::vector<std::string> note;
  if (d.nome_linea != r.nome_linea || d.nome_treno != r.nome_treno) {
    note.push_back("the files were compiled under the names \"" + d.nome_linea + "\" and \"" + d.nome_treno +
                   "\" (their check codes come from those): the comparison compiles under them");
  }
  std::string testi[2];
  if (!testo_da_scrivere(r, nome_descrizione_linea(nomi), d.testo_linea, testi[0]) ||
      !testo_da_scrivere(r, nome_descrizione_treno(nomi), d.testo_treno, testi[1])) {
    return 1;
  }
  std::vector<std::string> scritti;
  if (auto errore = scrivi_descrizioni(r, nomi, testi, scritti)) {
    std::fprintf(stderr, "scenario decompile: %s\n", errore->c_str());
    return 2;
  }
  if (r.json) {
    stampa_json(nomi, d, scritti, note);
  } else {
    for (const std::string& n : note) std::fprintf(stderr, "note: %s\n", n.c_str());
    for (const std::string& p : d.problemi) std::fprintf(stderr, "scenario decompile: cannot be expressed: %s\n", p.c_str());
    for (const std::string& x : d.confronto.differenze) {
      std::fprintf(stderr, "%s: differs: %s\n", file_della_differenza(nomi, x).c_str(), x.c_str());
    }
    const int64_t altre = d.confronto.numero_differenze - static_cast<int64_t>(d.confronto.differenze.size());
    if (altre > 0) std::fprintf(stderr, "note: %lld more differences not shown\n", static_cast<long long>(altre));
    if (identica(d)) {
      std::fprintf(stderr, "wrote %s and %s: they compile to identical files\n", scritti[0].c_str(), scritti[1].c_str());
    } else {
      std::fprintf(stderr, "wrote %s and %s: they compile to files that differ in %lld places\n", scritti[0].c_str(),
                   scritti[1].c_str(), static_cast<long long>(d.confronto.numero_differenze));
    }
  }
  return identica(d) ? 0 : 1;
}
