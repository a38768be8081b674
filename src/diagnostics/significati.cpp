// The meaning of each recorded code, from the handbook's entries.
#include "diagnostics/significati.h"

#include "handbook/voci.h"
#include "model/area_lavoro.h"

const char* significato_codice(int32_t codice) {
  if (codice == 0) return "no problem";
  const voce_codice* v = voce_del_codice(codice);
  return v != nullptr ? v->titolo : "unknown problem";
}

bool codice_con_posizione(int32_t codice, uint8_t descrizione) {
  switch (codice) {
    case 6: case 7: case 8: case 9: case 11: case 12: case 13: case 15: case 16: case 17: case 18:
    case 19: case 20: case 21: case 22:
      return true;
    case 10:
      return descrizione == in_linea;  // a signboard without a slot carries its position
    default:
      return false;
  }
}
