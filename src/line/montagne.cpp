// Mountain rows: a scenery kind over a stretch of cells, with a marker in every
// fourth cell for the kinds written above 10.
#include <algorithm>
#include <cstdint>

#include "line/linea.h"
#include "model/arrotonda.h"
#include "reading/avvisi_campi.h"

namespace {

// The first and last cells of a stretch.
int64_t primo_di(int32_t inizio) { return arrotonda(inizio / 50.0); }
int64_t ultimo_di(int32_t fine) { return arrotonda(fine / 50.0 - 1); }

// The cells a stretch covers within the array: none when `da` > `a_cella`.
// Cells outside the array are left out, but the every-fourth count still
// starts at the stretch's first cell.
struct celle_coperte {
  int64_t da, a_cella;
};
celle_coperte celle_di(const area_lavoro& a, int32_t inizio, int32_t fine) {
  return {std::max<int64_t>(primo_di(inizio), 0), std::min<int64_t>(ultimo_di(fine), ultima_cella(a))};
}

// The kind a row stores in its cells, `precedenti` rows stored before it: the
// kind written, 10 less with markers; and a stretch that begins within 150 m
// after the previous one ends (or before it) is given kind 3 (`vicina`).
int32_t tipo_in_celle(const area_lavoro& a, size_t precedenti, int32_t inizio, int32_t tipo, bool& vicina) {
  vicina = precedenti >= 1 && static_cast<int64_t>(inizio) - a.montagna_fine[precedenti] <= 150;
  if (vicina) return 3;
  return tipo > 10 ? tipo - 10 : tipo;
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
  bool vicina = false;
  const int32_t tipo_celle = tipo_in_celle(a, static_cast<size_t>(a.numero_montagne), inizio, tipo, vicina);
  v.mostrati[2] = static_cast<uint8_t>(tipo_celle) + (tipo > 10 ? 10 : 0);
  if (vicina && tipo >= 0 && tipo <= 265) {
    v.perche[2] = "a stretch that begins 150 m or less after the previous mountain row ends (or before it) gets kind 3";
  }
  return v;
}

}  // namespace

void memo_montagna(area_lavoro& a, int32_t& inizio, int32_t& fine, int32_t& tipo) {
  const bool marcatori = tipo > 10;
  const size_t precedenti = static_cast<size_t>(a.numero_montagne);
  a.numero_montagne += 1;
  a.montagna_inizio.push_back(inizio);
  a.montagna_fine.push_back(fine);
  bool vicina = false;
  tipo = tipo_in_celle(a, precedenti, inizio, tipo, vicina);
  const int64_t primo = primo_di(inizio);
  const celle_coperte celle = celle_di(a, inizio, fine);
  for (int64_t i = celle.da; i <= celle.a_cella; ++i) {
    cella_percorso& c = a.percorso[static_cast<size_t>(i)];
    c.montagna = static_cast<uint8_t>(tipo);
    const int64_t contate = i - primo + 1;
    if (marcatori && contate % 4 == 0 && c.tipo == 0) c.tipo = 11;
  }
}

esito riga_montagna(lettura& l) {
  int32_t inizio = 0, fine = 0, tipo = 0;
  if (!leggi_valori(l, inizio, fine, tipo)) return esito::termina;
  if (!posizione_accettata(l.a, inizio, 100)) {
    registra(l, 15, inizio);
    return esito::fine_righe;
  }
  nota_fuori_griglia(l, inizio, primo_di(inizio), 0);
  nota_fuori_griglia(l, fine, ultimo_di(fine), -1, 1);
  nota_dopo_la_fine(l, inizio);
  if (l.osservatore != nullptr) avvisa_valori(l, valori_montagna(l.a, inizio, fine, tipo));
  memo_montagna(l.a, inizio, fine, tipo);
  return esito::avanti;
}
