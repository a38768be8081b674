// Signal rows: the signal's values packed two by two into its cell, and the
// approach marks 100 to 400 m before it.
#include <cstdint>

#include "model/valori_impaccati.h"
#include "reading/apertura_righe.h"
#include "reading/avvisi_campi.h"
#include "train/treno.h"

namespace {

// The row's values as written, and as every reader of the signal's cell,
// once written, shows them.
valori_riga valori_segnale(const cella_percorso& cella, int32_t posizione, int32_t sx, int32_t s1, int32_t s2,
                           int32_t s3, int32_t rapp, int32_t dx, int32_t d1, int32_t d2, int32_t d3, int32_t tempo) {
  // Reads the values back from the written cell, so each shows what unpacking gives: decine and
  // ultima_cifra split each of valore_1 to valore_3 into its s and d value, and separa_valore_4
  // gives sx, rapp and dx.
  valori_riga v = valori_scritti(genere_riga::segnale, {posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo});
  const int16_t coppie[3] = {cella.valore_1, cella.valore_2, cella.valore_3};
  for (size_t k = 0; k < 3; ++k) {
    v.mostrati[2 + k] = decine(coppie[k]);
    v.mostrati[7 + k] = ultima_cifra(coppie[k]);
  }
  const lati_segnale lati = separa_valore_4(cella.valore_4);
  v.mostrati[1] = lati.sx;
  v.mostrati[5] = lati.rapp;
  v.mostrati[6] = lati.dx;
  v.mostrati[10] = cella.tempo;
  // The reasons follow memo_segnale's rules in order: the time dropped unless sx is 2, then 1 to
  // 100 raised to 101, else the cast to a byte.
  if (sx != 2 && tempo != 0) {
    v.perche[10] = "only a signal whose sx is 2 keeps its time";
  } else if (tempo >= 1 && tempo <= 100) {
    v.perche[10] = "1 to 100 are kept as 101";
  } else {
    v.perche[10] = "only its low 8 bits are kept";
  }
  return v;
}

}  // namespace

int32_t memo_segnale(area_lavoro& a, int32_t posizione, int32_t& sx, int32_t& s1, int32_t& s2, int32_t& s3,
                     int32_t& rapp, int32_t& dx, int32_t& d1, int32_t& d2, int32_t& d3, int32_t& tempo) {
  // The signal takes the cell after its position; a taken cell returns the code with nothing
  // written.
  const int64_t c = cella_dopo_la_posizione(posizione);
  cella_percorso& cella = a.percorso[static_cast<size_t>(c)];
  if (!cella_libera(cella)) return codice_errore::segnale_su_cella_presa;
  cella.tipo = tipo_cella::segnale;
  cella.valore_4 = impacca_lati(rapp, sx, dx);
  cella.valore_1 = impacca_dieci(s1, d1);
  cella.valore_2 = impacca_dieci(s2, d2);
  cella.valore_3 = impacca_dieci(s3, d3);
  if (tempo >= 1 && tempo <= 100) tempo = 101;
  // The cast keeps the low 8 bits, so 300 is stored as 44; any sx but 2 stores 0.
  cella.tempo = sx == 2 ? static_cast<uint8_t>(tempo) : 0;
  // Marks go 2, 4, 6 and 8 cells back, b from 1 to 4; cells not on the line are skipped, and a
  // mark already there is overwritten.
  for (int b = 1; b <= 4; ++b) {
    const int64_t segno = c - 2 * b;
    if (cella_esiste(a, segno)) a.percorso[static_cast<size_t>(segno)].marca = marca_segnale(3 * int64_t{sx} + dx, b);
  }
  return 0;
}

esito riga_segnale(lettura& l) {
  int32_t posizione = 0, sx = 0, s1 = 0, s2 = 0, s3 = 0, rapp = 0, dx = 0, d1 = 0, d2 = 0, d3 = 0, tempo = 0;
  if (!leggi_valori(l, posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo)) return esito::termina;
  const int64_t cella = cella_dopo_la_posizione(posizione);
  if (!oggetto_sulla_linea(l, posizione, cella, 1)) return esito::fine_righe;
  const int32_t tempo_scritto = tempo;  // memo_segnale keeps 1 to 100 as 101
  const int32_t codice = memo_segnale(l.a, posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo);
  if (codice != 0) return cella_presa(l, codice, posizione, cella);
  nota_oggetto(l, cella, "the signal");
  if (l.osservatore != nullptr) {
    // The cell is passed after writing, with the time as written, so the reasons compare the row
    // with what was stored.
    avvisa_valori(l, valori_segnale(l.a.percorso[static_cast<size_t>(cella)], posizione, sx, s1, s2, s3, rapp, dx, d1,
                                    d2, d3, tempo_scritto));
  }
  return esito::avanti;
}
