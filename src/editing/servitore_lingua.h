// `scenario lsp`: the language server. It answers the editor's messages one
// batch at a time: a batch is every message that has come in, its edits
// applied before the requests it holds are answered (so that a request an
// edit has overtaken is answered against the newest text), then the
// descriptions that changed are compiled and their diagnostics published. It
// writes no file and compiles in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editing/coppie.h"
#include "editing/diagnosi_coppia.h"
#include "editing/documenti_aperti.h"

// A compilation kept while neither of its two files has changed.
struct compilazione_tenuta {
  uint64_t generazione_linea = 0;
  uint64_t generazione_treno = 0;
  esito_coppia esito;
};

struct servitore_lingua {
  opzioni_lingua opzioni;
  unita_colonne unita = unita_colonne::utf16;
  // What the editor takes: Markdown, snippets, an outline of nested symbols,
  // registered file watching.
  bool markdown = false;
  bool snippet = false;
  bool gerarchia = false;
  bool sorveglianza = false;
  bool inizializzato = false;
  bool arrestato = false;    // "shutdown" came
  int uscita = -1;           // the exit status, once "exit" came
  std::map<std::string, documento_aperto> aperti;  // by URI
  std::map<std::filesystem::path, file_su_disco> su_disco;
  std::map<coppia, compilazione_tenuta> compilazioni;
  // What was last published for each file, by URI: the diagnostics, and the
  // JSON the editor got, sent again only when it changes.
  std::map<std::string, std::vector<diagnosi>> mostrate;
  std::map<std::string, std::string> pubblicate;
  std::string documentazione_codici;  // the URI of docs/codes.md, when it is there
  uint64_t contatore = 0;
  int64_t prossima_richiesta = 1;
  // Where the messages go, framed by the caller, and the lines of the log.
  std::function<void(const std::string&)> invia;
  std::function<void(const std::string&)> registra;
};

// Options from the command line, before "initialize" may add its own.
void prepara_servitore(servitore_lingua& s, const opzioni_lingua& o);

// Handles a batch of messages as they came, each a JSON text.
void tratta_lotto(servitore_lingua& s, const std::vector<std::string>& messaggi);

// Compiles what the open documents need and publishes what changed
// (tratta_lotto does it after each batch of edits).
void aggiorna_diagnostiche(servitore_lingua& s);

// The publishDiagnostics notification of a file's diagnostics, in the
// editor's positions (an open document's text, else the file's as saved).
std::string json_diagnostiche(servitore_lingua& s, const std::string& uri, const std::filesystem::path& file,
                              const std::vector<diagnosi>& elenco);

// Whether a new text of an open document compiles as its text does, each with
// the document's partner (or a stand-in that reads every row).
bool stesso_significato(servitore_lingua& s, const documento_aperto& d, const std::string& nuovo);
