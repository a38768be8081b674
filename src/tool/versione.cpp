// The version the tool reports (see versione.h).
#include "tool/versione.h"

#include "versione_commit.h"
#include "versione_progetto.h"

std::string versione_progetto() { return VALMORANA_VERSIONE; }

std::string testo_versione() {
  std::string testo = "scenario " + versione_progetto();
  const std::string commit = VALMORANA_COMMIT;
  // VALMORANA_COMMIT comes from versione_commit.h; when it is empty the text stops after the
  // version, with no commit part.
  if (!commit.empty()) testo += " (commit " + commit + ")";
  return testo;
}
