// The meaning of each recorded code, from the handbook's entries.
#include "diagnostics/significati.h"

#include "handbook/voci.h"
#include "model/area_lavoro.h"

// Maps 0 to "no problem", otherwise returns the title of the handbook entry for the code; a code
// with no entry (voce_del_codice gives null) reads "unknown problem".
const char* significato_codice(int32_t codice) {
  if (codice == 0) return "no problem";
  const voce_codice* v = voce_del_codice(codice);
  return v != nullptr ? v->titolo : "unknown problem";
}

// Tells whether a code's message names a place along the line: yes for each listed code, for
// punti_esauriti only in the line's description, no for any other.
bool codice_con_posizione(int32_t codice, uint8_t descrizione) {
  using namespace codice_errore;
  switch (codice) {
    case cartello_su_cella_presa: case abbattimento_su_cella_presa: case stazione_fuori_griglia:
    case lunghezza_stazione: case posto_prima_del_segnale: case posto_nella_terna: case posto_nella_spaziatura:
    case oltre_la_linea: case segnale_su_cella_presa: case avviso_su_cella_presa: case inizio_su_cella_presa:
    case fine_su_cella_presa: case numerate_su_cella_presa: case tabella_su_cella_presa: case stazioni_vicine:
      return true;
    case punti_esauriti:
      return descrizione == in_linea;  // a signboard without a slot carries its position
    default:
      return false;
  }
}
