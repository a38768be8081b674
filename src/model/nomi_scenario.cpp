// Names are printable ASCII without the characters that paths or the file
// systems of the simulator's users give a meaning to, and the file names they
// compose are names Windows can hold as files of their own.
#include "model/nomi_scenario.h"

#include <array>
#include <filesystem>

#include "model/area_lavoro.h"
#include "model/maiuscole_ascii.h"
#include "model/nomi_file.h"
#include "model/testo_uscita.h"
#include "platform/piattaforma.h"
#include "platform/scrittura_file.h"

namespace {

constexpr std::string_view riservati_percorsi = "/\\:*?\"<>|";

// The names Windows gives its devices: a file name whose part before the first
// dot (blanks at its end aside) is one of them names the device.
constexpr std::array<std::string_view, 26> dispositivi = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM0", "COM1", "COM2", "COM3", "COM4",   "COM5",   "COM6", "COM7", "COM8",
    "COM9", "LPT0", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9", "CONIN$", "CONOUT$"};

std::string_view dispositivo(std::string_view nome) {
  std::string_view base = nome.substr(0, nome.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (std::string_view d : dispositivi) {
    if (uguali_senza_maiuscole(base, d)) return d;
  }
  return {};
}

// A name refused: a failure of no file, whose reason names the name.
errore_file rifiuto(std::string motivo) { return errore_file{{}, std::move(motivo)}; }

// The same refusal, said of what holds the name ("line name \"X\": ").
errore_file rifiuto_di(const std::string& chi, const errore_file& e) { return rifiuto(chi + e.motivo); }

// What a name of the scenario's own may hold: the scenario's names, a
// document's name.
std::optional<errore_file> caratteri_rifiutati(const std::string& nome) {
  if (nome.empty()) return rifiuto("a name cannot be empty");
  if (nome == "." || nome == "..") return rifiuto("a name cannot be \".\" or \"..\"");
  for (char c : nome) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) return rifiuto("a name holds only printable ASCII characters");
    if (riservati_percorsi.find(c) != std::string_view::npos) return rifiuto(std::string("a name cannot hold '") + c + "'");
  }
  return std::nullopt;
}

std::optional<errore_file> nomi_composti_rifiutati(const area_lavoro& nomi) {
  for (const std::string& file :
       {nome_descrizione_linea(nomi), nome_descrizione_treno(nomi), nome_file_tracciato(nomi), nome_file_punti(nomi),
        nome_file_celle(nomi), nome_note(nomi), nome_rallentamenti(nomi), nome_scheda(nomi)}) {
    if (auto motivo = nome_file_rifiutato(file, suffisso_piu_lungo)) return motivo;
  }
  return std::nullopt;
}

}  // namespace

std::optional<errore_file> nome_file_rifiutato(std::string_view nome, size_t suffisso) {
  for (char c : nome) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return rifiuto("the file name " + citazione_utf8(nome) + " holds a control character");
    if (riservati_percorsi.find(c) != std::string_view::npos) {
      return rifiuto("the file name " + citazione_utf8(nome) + " holds '" + c + "', which Windows keeps for paths");
    }
  }
  if (!nome.empty() && (nome.back() == '.' || nome.back() == ' ')) {
    return rifiuto("the file name " + citazione_utf8(nome) + " ends in a " + (nome.back() == '.' ? "dot" : "blank") +
                   ", which Windows drops (it would be another file's name)");
  }
  if (std::string_view d = dispositivo(nome); !d.empty()) {
    return rifiuto("Windows reads the file name " + citazione_utf8(nome) + " as its device " + std::string(d));
  }
  if (nome.size() + suffisso > lunghezza_massima_file) {
    return rifiuto("the file name " + citazione_utf8(nome) + " is " + std::to_string(nome.size()) +
                   " bytes long; with the " + std::to_string(suffisso) + " of the temporary beside it, more than the " +
                   std::to_string(lunghezza_massima_file) + " a file name may have");
  }
  return std::nullopt;
}

std::optional<errore_file> nome_linea_rifiutato(const std::string& nome_linea) {
  if (auto motivo = caratteri_rifiutati(nome_linea)) {
    return rifiuto_di("line name " + citazione_utf8(nome_linea) + ": ", *motivo);
  }
  // The files of the line alone, so that a name Windows cannot hold is
  // blamed on the line name whatever the train.
  area_lavoro nomi;
  nomi.nome_linea = nome_linea;
  for (const std::string& file : {nome_descrizione_linea(nomi), nome_file_tracciato(nomi)}) {
    if (auto motivo = nome_file_rifiutato(file, suffisso_piu_lungo)) {
      return rifiuto_di("line name \"" + nome_linea + "\": ", *motivo);
    }
  }
  return std::nullopt;
}

std::optional<errore_file> nomi_rifiutati(const std::string& nome_linea, const std::string& nome_treno) {
  if (auto motivo = nome_linea_rifiutato(nome_linea)) return motivo;
  if (auto motivo = caratteri_rifiutati(nome_treno)) {
    return rifiuto_di("train name " + citazione_utf8(nome_treno) + ": ", *motivo);
  }
  if (nome_treno.size() == 5 && contiene_maiuscole_minuscole(nome_treno, "linea")) {
    return rifiuto("train name \"" + nome_treno + "\": a train named \"linea\" would write its cells over the line plan");
  }
  area_lavoro nomi;
  nomi.nome_linea = nome_linea;
  nomi.nome_treno = nome_treno;
  if (auto motivo = nomi_composti_rifiutati(nomi)) {
    return rifiuto_di("line name \"" + nome_linea + "\" and train name \"" + nome_treno + "\": ", *motivo);
  }
  return std::nullopt;
}

std::optional<errore_file> documento_rifiutato(const std::string& nome_linea, const std::string& nome_treno,
                                               const std::string& nome) {
  const std::string citato = "document " + citazione_utf8(nome) + ": ";
  if (auto motivo = caratteri_rifiutati(nome)) return rifiuto_di(citato, *motivo);
  area_lavoro nomi;
  nomi.nome_linea = nome_linea;
  nomi.nome_treno = nome_treno;
  const std::string installato = nome_documento(nomi, nome);
  if (auto motivo = nome_file_rifiutato(installato, suffisso_piu_lungo)) return rifiuto_di(citato, *motivo);
  for (std::string_view coda : {".dat", ".sim", "-.txt", "_linea.txt"}) {
    if (finisce_senza_maiuscole(installato, coda)) {
      return rifiuto(citato + "installed as \"" + installato + "\", it would end in \"" + std::string(coda) +
                     "\" as a scenario's compiled files or descriptions do, and could stand in for one");
    }
  }
  return std::nullopt;
}

std::optional<errore_file> nome_uscita_rifiutato(const std::string& percorso, bool file) {
  if (percorso == "-") return std::nullopt;
  // A folder's path may end in separators: its last component comes before them.
  std::filesystem::path p = percorso_da_testo(percorso);
  while (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
  const std::string nome = testo_da_percorso(p.filename());
  if (nome.empty() || nome == "." || nome == "..") return std::nullopt;
  return nome_file_rifiutato(nome, file ? suffisso_piu_lungo : 0);
}

std::string nome_linea_da_file(const std::string& file) {
  const std::string nome = testo_da_percorso(percorso_da_testo(file).filename());
  const std::string coda = "_linea.txt";
  if (nome.size() <= coda.size() || nome.compare(nome.size() - coda.size(), coda.size(), coda) != 0) return "";
  return nome.substr(0, nome.size() - coda.size());
}

std::string nome_treno_da_file(const std::string& file, const std::string& nome_linea) {
  const std::string nome = testo_da_percorso(percorso_da_testo(file).filename());
  const std::string testa = nome_linea + "_";
  const std::string coda = "-.txt";
  if (nome.size() <= testa.size() + coda.size()) return "";
  if (nome.compare(0, testa.size(), testa) != 0) return "";
  if (nome.compare(nome.size() - coda.size(), coda.size(), coda) != 0) return "";
  return nome.substr(testa.size(), nome.size() - testa.size() - coda.size());
}
