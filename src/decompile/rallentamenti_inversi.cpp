// Reading the slowdown rows back: the slowdowns the cells hold, each written
// as its row, in its section or before the station whose end marker covers it,
// and the cells left over.
#include "decompile/rallentamenti_inversi.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "examine/rallentamenti_celle.h"
#include "model/numeri_formato.h"

namespace {

int64_t ultima(const scenario_compilato& s) { return static_cast<int64_t>(s.percorso.size()) - 1; }

const cella_percorso& cella(const scenario_compilato& s, int64_t i) { return s.percorso[static_cast<size_t>(i)]; }

riga_descrizione riga_rallentamento(const rallentamento_letto& r) {
  std::string perche;
  if (lunghezza(r) < 0) perche = "a negative length: only so does its end cell stand before its start cell";
  if (r.posizione % 50 != 0) {
    perche = "off the grid: only from this position do its warning and numbered cells round to the stored ones";
  }
  if (r.stazione_sull_avviso) {
    perche = "before a station out of the usual order: the station's end marker covers its warning";
  }
  if (r.partenza_coperta) {
    perche = "before a station out of the usual order: the station's end marker covers its start";
  }
  const valori_rallentamento& x = r.valori;
  return riga_con("rallentamento", {r.posizione, x.v, lunghezza(r), x.f_tt, r.f_ta, x.d_v}, perche);
}

}  // namespace

rallentamenti_letti decompila_rallentamenti(const scenario_compilato& s, std::vector<std::string>& problemi) {
  rallentamenti_letti letti;
  celle_prese prese(s.percorso.size(), false);
  for (const rallentamento_letto& r : rallentamenti_dalle_celle(s, prese, problemi)) {
    // A row under an end marker goes before that station, before the first
    // of them where two cover it.
    std::optional<int16_t> stazione = r.stazione_sull_avviso;
    if (r.partenza_coperta) {
      const int16_t propria = cella(s, r.inizio).valore_1;
      stazione = std::min(propria, stazione.value_or(propria));
    }
    if (stazione) {
      letti.prima_della_stazione[*stazione].push_back(riga_rallentamento(r));
    } else {
      letti.sezione.righe.push_back(riga_rallentamento(r));
    }
  }
  for (int64_t i = 0; i <= ultima(s); ++i) {
    const uint8_t t = cella(s, i).tipo;
    const bool del_rallentamento = t == tipo_cella::fine_rallentamento || t == tipo_cella::avviso_rallentamento ||
                                   t == tipo_cella::prima_dell_avviso;
    if (del_rallentamento && !prese[static_cast<size_t>(i)]) {
      problemi.push_back("cell " + std::to_string(i) + " of kind " + std::to_string(t) + " belongs to no slowdown");
    }
  }
  return letti;
}
