// `scenario dump`: decodes compiled files and prints their records.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "tool/aiuto.h"
#include "platform/piattaforma.h"
#include "tool/comandi.h"
#include "tool/opzioni.h"
#include "platform/formato.h"
#include "model/lettura_compilati.h"
#include "examine/stampa_compilati.h"
#include "model/testo_uscita.h"
#include "model/valori_json.h"

namespace {

// file holds the positionals in order. scelta holds the print choices (json, all, every) handed to
// each printer.
struct richiesta_dump {
  std::vector<std::string> file;
  scelta_stampa scelta;
};

// True only when the whole string is a decimal integer above zero. "10" gives 10; "10m", "", "0",
// "-3" and values beyond int64_t fail, the last because from_chars reports them out of range.
bool numero_positivo(const std::string& s, int64_t& n) {
  auto [fine, errore] = std::from_chars(s.data(), s.data() + s.size(), n);
  return errore == std::errc{} && fine == s.data() + s.size() && n > 0;
}

constexpr opzione opzione_tutto{"--all"};
constexpr opzione opzione_ogni{"--every", {}, "a number of metres"};

constexpr opzione opzioni_dump[] = {
    opzione_json,
    opzione_tutto,
    opzione_ogni,
};

// Reads the arguments; a usage status when they do not make a request.
std::optional<int> leggi_argomenti(std::span<const std::string> argomenti, richiesta_dump& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_dump, letti)) return errore_uso("dump", *errore);
  r.file = letti.posizionali;
  r.scelta.json = ha_opzione(letti, opzione_json.nome);
  r.scelta.tutto = ha_opzione(letti, opzione_tutto.nome);
  // Without --every, scelta.ogni keeps its default. With it, the value must pass numero_positivo.
  if (ha_opzione(letti, opzione_ogni.nome)) {
    const std::string valore = valore_opzione(letti, opzione_ogni.nome);
    if (!numero_positivo(valore, r.scelta.ogni)) {
      return errore_uso("dump", "--every takes a whole number of metres above 0, not '" + valore + "'");
    }
  }
  // Every name is checked before any file is read, so one unknown kind refuses the whole request
  // and prints nothing.
  if (r.file.empty()) return errore_uso("dump", "no file to decode");
  for (const std::string& f : r.file) {
    if (tipo_dal_nome(f) == tipo_compilato::sconosciuto) {
      return errore_uso("dump", "cannot tell the kind of '" + f +
                                    "' from its name (NAME_linea.dat, NAME_TRAIN.dat or NAME_TRAIN.sim)");
    }
  }
  return std::nullopt;
}

// Decodes one file and appends its description; the exit status it earns.
int descrivi_file(const std::string& nome_file, const scelta_stampa& scelta, std::string& uscita) {
  const std::filesystem::path file = percorso_da_testo(nome_file);
  std::vector<uint8_t> byte;
  const std::optional<errore_compilato> letto = carica_compilato(file, tipo_dal_nome(file), byte);
  // Either the load error or a blank error with no cause. The decode below may fill guasto in the
  // blank one.
  errore_compilato errore = letto.value_or(errore_compilato{file, std::nullopt, std::nullopt});
  if (!letto) {
    switch (tipo_dal_nome(file)) {
      case tipo_compilato::celle: {
        std::vector<cella_percorso> celle;
        errore.guasto = decodifica_celle(byte, celle);
        // Printed only after a clean decode. byte.size() is passed as the file's length.
        if (!errore.guasto) stampa_celle(nome_file, byte.size(), celle, scelta, uscita);
        break;
      }
      case tipo_compilato::punti: {
        std::array<punto, numero_punti> punti;
        errore.guasto = decodifica_punti(byte, punti);
        if (!errore.guasto) stampa_punti(nome_file, byte.size(), punti, scelta, uscita);
        break;
      }
      case tipo_compilato::tracciato: {
        piano_per_metro piano;
        errore.guasto = decodifica_tracciato(byte, piano);
        if (!errore.guasto) stampa_tracciato(nome_file, byte.size(), piano, scelta, uscita);
        break;
      }
      case tipo_compilato::sconosciuto: break;
    }
  }
  // Neither cause is set, so the file decoded and printed.
  if (!errore.errore_sistema && !errore.guasto) return 0;
  stampa_riga(stderr, "scenario: " + descrivi(errore));
  if (scelta.json) {
    // "error" takes the layout reason when there is one, otherwise the system error's reason.
    // "offset" is added only for a layout fault.
    valore_json j = {{"file", json_messaggio(nome_file)},
                     {"error", json_messaggio(errore.guasto ? errore.guasto->motivo : errore.errore_sistema->motivo)}};
    if (errore.guasto) j["offset"] = errore.guasto->offset;
    uscita += json_in_riga(j);
  }
  // A file that cannot be read is file-system trouble; one that does not fit
  // its layout is a problem of the compiled scenario.
  return errore.errore_sistema ? 2 : 1;
}

}  // namespace

int comando_dump(std::span<const std::string> argomenti) {
  richiesta_dump r;
  if (auto stato = leggi_argomenti(argomenti, r)) return *stato;
  int stato = 0;
  // Each file is printed as soon as it is decoded: with --json, one member of
  // the list "files" at a time.
  std::string uscita;
  elenco_json file;
  if (r.scelta.json) file = apri_elenco_json(uscita, valore_json::object(), "files");
  for (size_t i = 0; i < r.file.size(); ++i) {
    std::string descritto;
    // The worst status wins. For example, files earning 0, 1, 2, 0 end the run with 2.
    stato = std::max(stato, descrivi_file(r.file[i], r.scelta, descritto));
    if (r.scelta.json) {
      // With --json each description, or its error object, goes in as one list member.
      voce_scritta_elenco_json(file, descritto);
    } else {
      uscita += descritto;
      // A blank line separates descriptions, but none follows the last file or a file that
      // produced nothing.
      if (i + 1 < r.file.size() && !descritto.empty()) uscita += "\n";
    }
    // Written and cleared every round, so output appears file by file. The first round also
    // carries the list opening that apri_elenco_json put into uscita.
    std::fwrite(uscita.data(), 1, uscita.size(), stdout);
    uscita.clear();
  }
  if (r.scelta.json) {
    chiudi_elenco_json(file);
    uscita += "\n";
    std::fwrite(uscita.data(), 1, uscita.size(), stdout);
  }
  return stato;
}
