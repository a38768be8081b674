// Test support for the language server: one in process, spoken to as an
// editor speaks to it, its answers and notifications gathered; and
// descriptions with a cursor marker.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "model/valori_json.h"

#include "editing/servitore_lingua.h"

struct servitore_di_prova {
  servitore_lingua s;
  std::vector<valore_json> uscite;
  std::vector<std::string> registro;
  int64_t prossimo_id = 100;

  // Initialized with these client capabilities and options.
  explicit servitore_di_prova(valore_json capacita = valore_json::object(),
                              valore_json opzioni = nullptr);
  // One batch of messages, as they would come together.
  void lotto(const std::vector<valore_json>& messaggi);
  // A request alone in its batch: its answer (the whole response object).
  valore_json chiedi(const std::string& metodo, valore_json parametri);
  void notifica(const std::string& metodo, valore_json parametri);
  void apri(const std::string& uri, const std::string& testo, int64_t versione = 1);
  // The diagnostics last published for a URI.
  valore_json diagnostiche(const std::string& uri) const;
};

// A text with a cursor marker "|": the text without it, and the marker's
// position (line and UTF-16 column, from 0).
struct testo_con_cursore {
  std::string testo;
  int64_t riga = 0;
  int64_t carattere = 0;
};
testo_con_cursore con_cursore(const std::string& testo_marcato);

valore_json posizione(int64_t riga, int64_t carattere);
valore_json documento(const std::string& uri, const testo_con_cursore& t);

// The URI of a file in a folder.
std::string uri_di_file(const std::filesystem::path& file);
