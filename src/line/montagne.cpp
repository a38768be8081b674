// Mountain rows: a scenery kind over a stretch of cells, with a marker in every
// fourth cell for the kinds written above 10.
#include <algorithm>
#include <cstdint>

#include "line/linea.h"
#include "line/montagne.h"
#include "model/arrotonda.h"
#include "reading/avvisi_campi.h"

int64_t prima_cella_montagna(int64_t inizio) { return arrotonda(static_cast<double>(inizio) / 50.0); }
int64_t ultima_cella_montagna(int64_t fine) { return arrotonda(static_cast<double>(fine) / 50.0 - 1); }

namespace {

// The cells a stretch covers within the array: none when `da` > `a_cella`.
// Cells outside the array are left out, but the every-fourth count still
// starts at the stretch's first cell.
struct celle_coperte {
  int64_t da, a_cella;
};
celle_coperte celle_di(const area_lavoro& a, int32_t inizio, int32_t fine) {
  return {std::max<int64_t>(prima_cella_montagna(inizio), 0),
          std::min<int64_t>(ultima_cella_montagna(fine), ultima_cella(a))};
}

// Whether a row starting at `inizio` falls under the 150 m rule, read after
// the `precedenti` rows already stored.
bool vicina(const area_lavoro& a, size_t precedenti, int32_t inizio) {
  return precedenti >= 1 && vicina_alla_precedente(inizio, a.montagna_fine[precedenti]);
}

// The row's values as its cells show them, read before the row is stored:
// the kind as a row would write it (10 more with markers). A row that marks
// no cell stores no kind.
valori_riga valori_montagna(const area_lavoro& a, int32_t inizio, int32_t fine, int32_t tipo) {
  valori_riga v = valori_scritti(genere_riga::montagna, {inizio, fine, tipo});
  const celle_coperte celle = celle_di(a, inizio, fine);
  if (celle.da > celle.a_cella) {
    v.n = 0;
    return v;
  }
  const bool vicina_ora = vicina(a, static_cast<size_t>(a.numero_montagne), inizio);
  const uint8_t genere = static_cast<uint8_t>(genere_in_celle(tipo, vicina_ora));
  v.mostrati[2] = genere + (con_marcatori(tipo) ? soglia_marcatori : 0);
  if (vicina_ora && tipo >= 0 && tipo <= 265) {
    v.perche[2] = "a stretch that begins 150 m or less after the previous mountain row ends (or before it) gets kind 3";
  }
  return v;
}

}  // namespace

void memo_montagna(area_lavoro& a, int32_t& inizio, int32_t& fine, int32_t& tipo) {
  const bool marcatori = con_marcatori(tipo);
  const size_t precedenti = static_cast<size_t>(a.numero_montagne);
  a.numero_montagne += 1;
  a.montagna_inizio.push_back(inizio);
  a.montagna_fine.push_back(fine);
  tipo = genere_in_celle(tipo, vicina(a, precedenti, inizio));
  const int64_t prima = prima_cella_montagna(inizio);
  const celle_coperte celle = celle_di(a, inizio, fine);
  for (int64_t i = celle.da; i <= celle.a_cella; ++i) {
    cella_percorso& c = a.percorso[static_cast<size_t>(i)];
    c.montagna = static_cast<uint8_t>(tipo);
    if (marcatori && cella_marcata(prima, i) && c.tipo == tipo_cella::libera) c.tipo = tipo_cella::marcatore_montagna;
  }
}

esito riga_montagna(lettura& l) {
  int32_t inizio = 0, fine = 0, tipo = 0;
  if (!leggi_valori(l, inizio, fine, tipo)) return esito::termina;
  if (!posizione_accettata(l.a, inizio, 100)) {
    registra(l, codice_errore::oltre_la_linea, inizio);
    return esito::fine_righe;
  }
  nota_fuori_griglia(l, inizio, prima_cella_montagna(inizio), 0);
  nota_fuori_griglia(l, fine, ultima_cella_montagna(fine), -1, 1);
  nota_dopo_la_fine(l, inizio);
  if (l.osservatore != nullptr) avvisa_valori(l, valori_montagna(l.a, inizio, fine, tipo));
  memo_montagna(l.a, inizio, fine, tipo);
  return esito::avanti;
}
