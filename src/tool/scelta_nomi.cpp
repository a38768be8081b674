// Names taken from NAME_linea.txt and NAME_TRAIN-.txt, or given by
// --line-name and --train-name, and refused as the names check refuses them.
#include "tool/scelta_nomi.h"

#include "model/nomi_scenario.h"
#include "tool/opzioni.h"

std::optional<errore_file> scegli_nomi(const std::string& file_linea, const std::string& file_treno,
                                       std::string& nome_linea, std::string& nome_treno) {
  if (nome_linea.empty()) nome_linea = nome_linea_da_file(file_linea);
  if (nome_linea.empty()) {
    return uso_rifiutato("cannot tell the line name from " + file_linea + " (NAME_linea.txt); use --line-name");
  }
  if (auto motivo = nome_linea_rifiutato(nome_linea)) return motivo;
  if (nome_treno.empty()) nome_treno = nome_treno_da_file(file_treno, nome_linea);
  if (nome_treno.empty()) {
    return uso_rifiutato("cannot tell the train name from " + file_treno + " (" + nome_linea +
                         "_TRAIN-.txt); use --train-name");
  }
  return nomi_rifiutati(nome_linea, nome_treno);
}
