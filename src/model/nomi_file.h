// The names of every file the run touches, built from the scenario's two names.
#pragma once

#include <array>
#include <string>

#include "model/area_lavoro.h"

inline std::string nome_descrizione_linea(const area_lavoro& a) { return a.nome_linea + "_linea.txt"; }
inline std::string nome_descrizione_treno(const area_lavoro& a) {
  return a.nome_linea + "_" + a.nome_treno + "-.txt";
}
inline std::string nome_note(const area_lavoro& a) { return a.nome_linea + "_" + a.nome_treno + "_note.txt"; }
inline std::string nome_rallentamenti(const area_lavoro& a) {
  return a.nome_linea + "_" + a.nome_treno + "_rallentamenti.txt";
}
inline std::string nome_scheda(const area_lavoro& a) {
  return a.nome_linea + "_" + a.nome_treno + "_scheda_treno.txt";
}
// A document an author packed with the scenario, under the file name it had.
inline std::string nome_documento(const area_lavoro& a, const std::string& nome) {
  return a.nome_linea + "_" + a.nome_treno + "_" + nome;
}
inline std::string nome_file_tracciato(const area_lavoro& a) { return a.nome_linea + "_linea.dat"; }
inline std::string nome_file_punti(const area_lavoro& a) { return a.nome_linea + "_" + a.nome_treno + ".sim"; }
inline std::string nome_file_celle(const area_lavoro& a) { return a.nome_linea + "_" + a.nome_treno + ".dat"; }
// The three compiled files: the plan, the point table, the track cells.
inline std::array<std::string, 3> nomi_file_compilati(const area_lavoro& a) {
  return {nome_file_tracciato(a), nome_file_punti(a), nome_file_celle(a)};
}
