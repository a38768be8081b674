// A problem as a compiler stage meets it, told to whoever listens: the
// workspace's error record keeps only the last one, a listener hears them all.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/area_lavoro.h"

struct problema_incontrato {
  int32_t codice = 0;
  int32_t posizione = 0;       // metres, as `posizione_errore` gets it
  uint8_t descrizione = 0;     // in_linea, in_treno, or in_nessuna for the finishing pass
  int32_t riga = 0;            // where the message points (line and column from 1)
  int32_t colonna = 0;
  int32_t riga_chiave = 0;     // the line of the row's keyword field; 0 when there is no row
  std::string chiave;          // the row's keyword field
  int32_t valori_letti = 0;    // values the row had read when a reading failure stopped it
                               // (the place among them of the field blamed)
  bool a_fine_file = false;    // the failure came at the end of the file
  // A field that could not be read (code 25): its text as written, the line of
  // the row's field before it (or of its keyword), and whether it was an
  // empty field ended by its line end (a row broken after a comma).
  std::string testo_campo;
  int32_t riga_campo_prima = 0;
  bool vuoto_a_fine_riga = false;
  int32_t riga_fine = 0;       // the line of the last field the row read, for leaving it out whole
  int64_t cella = -1;          // the cell found taken, for the codes that have one
  int32_t metro_cella = 0;     // where that cell starts: 50 x cell, as dump names it
  std::string motivo;          // what the stage knows of the cause, when it knows more than the code
};

// The problem the workspace's error record holds, without what only its stage knows.
inline problema_incontrato problema_registrato(const area_lavoro& a) {
  problema_incontrato p;
  p.codice = a.codice_errore;
  p.posizione = a.posizione_errore;
  p.descrizione = a.descrizione_errore;
  p.riga = a.riga_errore;
  p.colonna = a.colonna_errore;
  return p;
}

// Problems kept for a listener; beyond them the last one met replaces the last
// one kept, so that the list always ends with the one the workspace records.
inline constexpr size_t problemi_conservati = 100;

inline void ascolta_problema(std::vector<problema_incontrato>& problemi, problema_incontrato p) {
  if (problemi.size() < problemi_conservati) {
    problemi.push_back(std::move(p));
  } else {
    problemi.back() = std::move(p);
  }
}
