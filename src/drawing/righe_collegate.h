// The description rows behind a compiled scenario's objects, for the page:
// the two descriptions are compiled again in memory, and their rows are linked
// to the cells and slots they filled only when they give the very bytes of
// the compiled files shown; otherwise the page says they are stale.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/errore_file.h"

// The compiled files as read, byte for byte; no plan file, no plan bytes.
struct byte_mostrati {
  std::vector<uint8_t> tracciato, punti, celle;
  bool con_piano = true;
};

enum class stato_righe : uint8_t { assenti, collegate, superate };

struct riga_collegata {
  uint8_t descrizione = 0;  // in_linea or in_treno
  int32_t riga = 0;         // from 1
  std::string testo;        // the row as its file holds it (Windows-1252)
};

struct righe_collegate {
  stato_righe stato = stato_righe::assenti;
  std::string nota;                  // UTF-8, for people: why they are absent or stale
  std::array<std::string, 2> file;   // the two descriptions' names as given
  std::map<int64_t, riga_collegata> celle;
  std::map<int, riga_collegata> slot;
  std::map<int64_t, std::string> aggiunte;  // abatements the finishing pass added: the rule that did
};

// Compiles the two descriptions under the scenario's names, as `compile` would
// with or without a plan (converted from UTF-8 first with `utf8`, as compile
// --encoding utf-8 does), and links their rows when the result is `mostrati`.
// A description that cannot be read is file-system trouble: the error.
std::optional<errore_file> collega_righe(const std::string& file_linea, const std::string& file_treno,
                                         const std::string& nome_linea, const std::string& nome_treno,
                                         const byte_mostrati& mostrati, righe_collegate& righe, bool utf8 = false);

// The links a compilation's listener heard, for the page of the very files it
// wrote (serve): `testi` are the two descriptions as they were compiled.
struct osservatore_lettura;
struct abbattimento_aggiunto;
righe_collegate righe_della_compilazione(const osservatore_lettura& o, const std::vector<abbattimento_aggiunto>& aggiunti,
                                         const std::array<std::string, 2>& file, const std::array<std::string, 2>& testi);

// The lines of a text as the description reader counts them: CR LF, a lone
// CR and a lone LF each end one. Line 1 is element 0.
std::vector<std::string> righe_del_testo(const std::string& testo);
