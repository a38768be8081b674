// The documents the editor holds open, with their text as it types, and the
// partner files read from disk when they change there; file URIs and paths.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "editing/diagnosi_coppia.h"
#include "editing/vista_documento.h"

struct documento_aperto {
  std::string uri;
  std::filesystem::path file;
  std::string testo;  // the editor's text, UTF-8
  int64_t versione = 0;
  uint64_t generazione = 0;  // a new one for every change, for the compilations kept
  bool troppo_lungo = false;  // grown past a description's limit: not compiled
  // The view of the text, made when a feature asks for it.
  std::optional<vista_documento> vista;
  uint64_t generazione_vista = 0;
};

// A partner file as last read from disk.
struct file_su_disco {
  std::filesystem::file_time_type quando{};
  uintmax_t lunghezza = 0;
  bool presente = false;
  std::string byte;
  std::string guasto;  // why it could not be read
  uint64_t generazione = 0;
};

// A file: URI's path (percent escapes decoded, a Windows drive's leading
// slash dropped); empty for any other URI.
std::filesystem::path percorso_da_uri(const std::string& uri);
// The file: URI of a path.
std::string uri_da_percorso(const std::filesystem::path& file);

// Applies one change of the editor's incremental sync; false when its range
// does not exist in the text (the text is then left as it was).
bool applica_modifica(std::string& testo, const json_lsp& cambiamento, unita_colonne u);

// A partner file, read again when its time or length changed; a file that is
// not a regular one counts as missing.
const file_su_disco& leggi_su_disco(std::map<std::filesystem::path, file_su_disco>& cache, const std::filesystem::path& file,
                                    uint64_t& contatore);

// The view of an open document, made again after each change.
const vista_documento& vista_di(documento_aperto& d, const opzioni_lingua& o, unita_colonne u);

// The view of a file's bytes as the editor would show them: Windows-1252
// decoded, or UTF-8 without its byte-order mark.
vista_documento vista_di_file(const std::string& uri, const std::filesystem::path& file, const std::string& byte,
                              const opzioni_lingua& o, unita_colonne u);
