// Telling what stood under a station's end marker from the values it left.
#include "decompile/sotto_stazione.h"

bool resti_sotto_stazione(const cella_percorso& c) {
  return c.tipo == tipo_cella::fine_stazione && (c.valore_2 != 0 || c.valore_3 != 0 || c.valore_4 != 0 || c.tempo != 0);
}

namespace {

// Whether a mark can come from a row still in sight: a signal two to eight
// cells on (other than `escluso`) or the end marker, one to four cells on, of a
// station whose kind lays marks (never in cells 0 and 1).
bool marca_spiegata(const scenario_compilato& s, size_t x, size_t escluso) {
  const std::vector<cella_percorso>& celle = s.percorso;
  for (size_t d = 1; d <= 8 && x + d < celle.size(); ++d) {
    const cella_percorso& c = celle[x + d];
    if (d % 2 == 0 && c.tipo == tipo_cella::segnale && x + d != escluso) return true;
    if (d <= 4 && x >= 2 && c.tipo == tipo_cella::fine_stazione && c.valore_1 >= 1 && c.valore_1 < numero_punti) {
      const uint8_t tipo = s.punti[static_cast<size_t>(c.valore_1)].tipo;
      if (tipo < 25 && tipo != 5 && tipo != 6) return true;
    }
  }
  return false;
}

}  // namespace

bool segnale_sotto_stazione(const scenario_compilato& s, size_t i) {
  const cella_percorso& c = s.percorso[i];
  if (c.tipo != tipo_cella::fine_stazione || !resti_sotto_stazione(c)) return false;
  if (c.tempo != 0) return true;
  for (size_t b = 1; b <= 4; ++b) {
    if (i >= 2 * b && s.percorso[i - 2 * b].marca != 0 && !marca_spiegata(s, i - 2 * b, i)) return true;
  }
  return false;
}

bool tabella_sotto_stazione(const scenario_compilato& s, size_t i, const std::vector<bool>& partenze) {
  return resti_sotto_stazione(s.percorso[i]) && !segnale_sotto_stazione(s, i) && !partenze[i];
}
