// `scenario diff`: what changed between two compilations (two folders of
// compiled files, or two compiled files of one kind), in the author's terms.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "model/lettura_compilati.h"
#include "platform/piattaforma.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "examine/confronto_compilati.h"
#include "tool/opzioni.h"
#include "model/testo_uscita.h"
#include "model/valori_json.h"

namespace {

namespace fs = std::filesystem;

// Besides the two positionals, only --json is taken.
constexpr opzione opzioni_diff[] = {
    opzione_json,
};

// prima and dopo are the old and new arguments as given. cartelle is set only after both are known
// to be folders, or both files.
struct richiesta_diff {
  std::string prima, dopo;
  bool json = false;
  bool cartelle = false;
};

// One compiled file decoded by the kind its name gives.
struct compilato_letto {
  // Taken from the file name alone. For an unknown kind, no decoded member is filled.
  tipo_compilato tipo = tipo_compilato::sconosciuto;
  std::vector<cella_percorso> celle;
  std::array<punto, numero_punti> punti;
  piano_per_metro piano;
};

// Loads the bytes, then decodes them into the member for the kind. A load error is returned as it
// is. A decode fault is wrapped with the file's path. For an unknown kind no decoder runs.
std::optional<errore_compilato> leggi_compilato(const fs::path& file, compilato_letto& c) {
  std::vector<uint8_t> byte;
  c.tipo = tipo_dal_nome(file);
  if (auto e = carica_compilato(file, c.tipo, byte)) return e;
  std::optional<guasto_formato> guasto;
  switch (c.tipo) {
    case tipo_compilato::celle: guasto = decodifica_celle(byte, c.celle); break;
    case tipo_compilato::punti: guasto = decodifica_punti(byte, c.punti); break;
    case tipo_compilato::tracciato: guasto = decodifica_tracciato(byte, c.piano); break;
    case tipo_compilato::sconosciuto: break;
  }
  if (guasto) return errore_compilato{file, std::nullopt, guasto};
  return std::nullopt;
}

// Reads the old side first and stops at the first failure, then compares by the old side's kind.
// Callers give two sides of one kind: same names in folders, or kinds checked for two files. nome
// labels every finding.
std::optional<errore_compilato> confronta_file(const fs::path& prima, const fs::path& dopo, const std::string& nome,
                                               std::vector<differenza>& d) {
  compilato_letto x, y;
  if (auto e = leggi_compilato(prima, x)) return e;
  if (auto e = leggi_compilato(dopo, y)) return e;
  switch (x.tipo) {
    case tipo_compilato::celle: confronta_celle(nome, x.celle, y.celle, d); break;
    case tipo_compilato::punti: confronta_punti(nome, x.punti, y.punti, d); break;
    case tipo_compilato::tracciato: confronta_tracciati(nome, x.piano, y.piano, d); break;
    case tipo_compilato::sconosciuto: break;
  }
  return std::nullopt;
}

// The names of the compiled files a folder holds.
std::optional<errore_file> compilati_in(const fs::path& cartella, std::set<std::string>& nomi) {
  std::error_code e;
  // The loop ends at the first iterator or status error, which is then returned. is_regular_file
  // also writes e. Entries that are not regular files, or whose names give no compiled kind, are
  // skipped.
  for (fs::directory_iterator i(cartella, e), fine; !e && i != fine; i.increment(e)) {
    if (i->is_regular_file(e) && tipo_dal_nome(i->path()) != tipo_compilato::sconosciuto) {
      nomi.insert(testo_da_percorso(i->path().filename()));
    }
  }
  if (e) return errore_file{cartella, e.message()};
  return std::nullopt;
}

// Files with the same name are compared; a file on one side only is a finding.
std::optional<errore_compilato> confronta_cartelle(const richiesta_diff& r, std::vector<differenza>& d) {
  const fs::path a = percorso_da_testo(r.prima), b = percorso_da_testo(r.dopo);
  std::set<std::string> nomi_a, nomi_b;
  if (auto e = compilati_in(a, nomi_a)) return errore_compilato{a, e, std::nullopt};
  if (auto e = compilati_in(b, nomi_b)) return errore_compilato{b, e, std::nullopt};
  // The union of both sides, walked in std::set's sorted order, so findings come in name order.
  std::set<std::string> tutti = nomi_a;
  tutti.insert(nomi_b.begin(), nomi_b.end());
  for (const std::string& nome : tutti) {
    const bool in_a = nomi_a.count(nome) != 0, in_b = nomi_b.count(nome) != 0;
    if (in_a && in_b) {
      if (auto e = confronta_file(a / percorso_da_testo(nome), b / percorso_da_testo(nome), nome, d)) return e;
      continue;
    }
    const std::string& dove = in_a ? r.prima : r.dopo;
    // A file on one side only is not compared. It becomes one finding naming the folder it is in,
    // with only_in set to "old" or "new".
    d.push_back({nome, "file", "only in " + dove, {{"only_in", in_a ? "old" : "new"}}});
  }
  return std::nullopt;
}

// Returns an exit status when there is no request, otherwise empty. Each positional must exist
// (status 2 otherwise). A file must show its kind in its name. The two must be both folders or
// both files, and two files must be of one kind.
std::optional<int> leggi_argomenti(std::span<const std::string> argomenti, richiesta_diff& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_diff, letti)) return errore_uso("diff", *errore);
  if (letti.posizionali.size() != 2) return errore_uso("diff", "give two folders or two compiled files");
  r.prima = letti.posizionali[0];
  r.dopo = letti.posizionali[1];
  r.json = ha_opzione(letti, opzione_json.nome);
  bool cartella[2];
  for (size_t i = 0; i < 2; ++i) {
    const std::string& nome = letti.posizionali[i];
    std::error_code e;
    const fs::file_status stato = fs::status(percorso_da_testo(nome), e);
    // An error from fs::status is treated as absence, so an unreadable path is reported as
    // missing.
    if (e || !fs::exists(stato)) {
      stampa_riga(stderr, "scenario: " + nome + ": No such file or directory");
      return 2;
    }
    cartella[i] = fs::is_directory(stato);
    if (!cartella[i] && tipo_dal_nome(percorso_da_testo(nome)) == tipo_compilato::sconosciuto) {
      return errore_uso("diff", "cannot tell the kind of '" + nome +
                                    "' from its name (NAME_linea.dat, NAME_TRAIN.dat or NAME_TRAIN.sim)");
    }
  }
  if (cartella[0] != cartella[1]) return errore_uso("diff", "give two folders or two compiled files, not one of each");
  r.cartelle = cartella[0];
  if (!r.cartelle && tipo_dal_nome(percorso_da_testo(r.prima)) != tipo_dal_nome(percorso_da_testo(r.dopo))) {
    return errore_uso("diff", "'" + r.prima + "' and '" + r.dopo + "' are not compiled files of the same kind");
  }
  return std::nullopt;
}

// Two files: the findings carry their name, or both names when they differ.
std::string nome_coppia(const richiesta_diff& r) {
  const std::string a = testo_da_percorso(percorso_da_testo(r.prima).filename());
  const std::string b = testo_da_percorso(percorso_da_testo(r.dopo).filename());
  // For example, "a/X_linea.dat" and "b/X_linea.dat" give "X_linea.dat", while "X_linea.dat" and
  // "Y_linea.dat" give "X_linea.dat -> Y_linea.dat".
  return a == b ? a : a + " -> " + b;
}

// Text mode prints one line per difference on stdout. JSON mode builds an object with old, new and
// identical plus a "differences" list, then writes it in one go.
void stampa(const richiesta_diff& r, const std::vector<differenza>& d) {
  if (!r.json) {
    for (const differenza& x : d) std::printf("%s\n", riga_differenza(x).c_str());
    return;
  }
  // One finding a line.
  std::string uscita;
  elenco_json differenze = apri_elenco_json(
      uscita, {{"old", json_messaggio(r.prima)}, {"new", json_messaggio(r.dopo)}, {"identical", d.empty()}},
      "differences");
  for (const differenza& x : d) voce_elenco_json(differenze, json_differenza(x));
  chiudi_elenco_json(differenze);
  uscita += "\n";
  std::fwrite(uscita.data(), 1, uscita.size(), stdout);
}

}  // namespace

int comando_diff(std::span<const std::string> argomenti) {
  richiesta_diff r;
  if (auto stato = leggi_argomenti(argomenti, r)) return *stato;
  std::vector<differenza> d;
  // Folders are compared file by file. Two files are compared once, under the label from
  // nome_coppia.
  const std::optional<errore_compilato> errore =
      r.cartelle ? confronta_cartelle(r, d)
                 : confronta_file(percorso_da_testo(r.prima), percorso_da_testo(r.dopo), nome_coppia(r), d);
  if (errore) {
    stampa_riga(stderr, "scenario: " + descrivi(*errore));
    return 2;
  }
  // A different number of cells or metres changes how everything else reads.
  std::stable_partition(d.begin(), d.end(), [](const differenza& x) { return x.genere == "size"; });
  stampa(r, d);
  // Returns 0 with no differences and 1 with some; the errors above return 2.
  return d.empty() ? 0 : 1;
}
