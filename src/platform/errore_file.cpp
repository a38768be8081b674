// Failures with their place, said in one line.
#include "platform/errore_file.h"

#include "platform/piattaforma.h"

std::string descrivi(const errore_file& e) {
  if (e.file.empty()) return e.motivo;
  const std::string riga = e.riga > 0 ? ":" + std::to_string(e.riga) : "";
  return testo_da_percorso(e.file) + riga + ": " + e.motivo;
}
