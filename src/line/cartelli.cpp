// Lineside boards: speed-indicator boards packed into their cell, and
// signboards whose text goes into the point table from slot 80 downward.
#include <cstdint>

#include "line/linea.h"
#include "model/arrotonda.h"
#include "model/valori_impaccati.h"
#include "reading/avvisi_campi.h"
#include "reading/campi_righe.h"

namespace {

// The cell of a board: the one after the cell that contains its position.
int64_t cella_cartello(int32_t posizione) { return arrotonda(posizione / 50.0 + 1); }

// The row's values as every reader of the board's cell shows them.
valori_riga valori_tabella(const cella_percorso& c, int32_t posizione, int32_t vas, int32_t vbs, int32_t vcs,
                           int16_t strisces, int32_t vad, int32_t vbd, int32_t vcd, int16_t strisced) {
  valori_riga v = valori_scritti(genere_riga::indicatori_v, {posizione, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced});
  const int16_t coppie[3] = {c.valore_1, c.valore_2, c.valore_3};
  for (size_t k = 0; k < 3; ++k) {
    v.mostrati[1 + k] = velocita_s(coppie[k]);
    v.mostrati[5 + k] = velocita_d(coppie[k]);
  }
  v.mostrati[4] = decine(c.valore_4);
  v.mostrati[8] = ultima_cifra(c.valore_4);
  return v;
}

// A pair of board speeds whose packed value does not fit 16 bits is blamed
// on its s-speed, the first of the pair that the row reads.
esito impacco_fuori_campo(lettura& l, const int32_t (&s)[3], const int32_t (&d)[3]) {
  for (int k = 0; k < 3; ++k) {
    int16_t valore = 0;
    if (impacca_tabella(s[k], d[k], valore)) continue;
    const std::string nome_d = campo_di(genere_riga::indicatori_v, static_cast<size_t>(5 + k))->nome;
    return guasto_campo(l, campo_della_riga(l, 1 + k, std::to_string(s[k])),
                        "with " + nome_d + " " + std::to_string(d[k]) + " it packs as s x 20 + d / 5 = " +
                            std::to_string(arrotonda(s[k] * 20.0 + d[k] / 5.0)) +
                            ", beyond the 16 bits of the cell's value (-32768 to 32767)");
  }
  return guasto_lettura(l);
}

}  // namespace

int32_t memo_indicatori_v_max(area_lavoro& a, int32_t posizione, int32_t& vas, int32_t& vbs, int32_t& vcs,
                              int16_t& strisces, int32_t& vad, int32_t& vbd, int32_t& vcd, int16_t& strisced) {
  cella_percorso& c = a.percorso[static_cast<size_t>(cella_cartello(posizione))];
  if (!cella_libera(c)) return 21;
  int16_t v1 = 0, v2 = 0, v3 = 0;
  if (!impacca_tabella(vas, vad, v1) || !impacca_tabella(vbs, vbd, v2) || !impacca_tabella(vcs, vcd, v3)) return 25;
  c.tipo = 6;
  c.valore_1 = v1;
  c.valore_2 = v2;
  c.valore_3 = v3;
  c.valore_4 = impacca_dieci(strisces, strisced);
  return 0;
}

esito riga_indicatori(lettura& l) {
  int32_t posizione = 0, vas = 0, vbs = 0, vcs = 0, vad = 0, vbd = 0, vcd = 0;
  int16_t strisces = 0, strisced = 0;
  if (!leggi_valori(l, posizione, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced)) return esito::termina;
  const int64_t cella = cella_cartello(posizione);
  if (!posizione_accettata(l.a, posizione, 100) || !cella_esiste(l.a, cella)) {
    registra(l, 15, posizione);
    return esito::fine_righe;
  }
  nota_fuori_griglia(l, posizione, cella, 1);
  nota_dopo_la_fine(l, posizione);
  int32_t codice = memo_indicatori_v_max(l.a, posizione, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced);
  if (codice == 25) return impacco_fuori_campo(l, {vas, vbs, vcs}, {vad, vbd, vcd});
  if (codice != 0) {
    finisci(l);
    registra(l, codice, posizione);
    precisa_cella(l, cella);
    return esito::termina;
  }
  nota_oggetto(l, cella, "the speed-indicator board");
  if (l.osservatore != nullptr) {
    avvisa_valori(l, valori_tabella(l.a.percorso[static_cast<size_t>(cella)], posizione, vas, vbs, vcs, strisces, vad,
                                    vbd, vcd, strisced));
  }
  return esito::avanti;
}

esito riga_cartello(lettura& l, stato_linea& s) {
  int32_t q = 0;
  std::string testo;
  if (!leggi_valori(l, q) || !leggi_testo_valore(l, testo)) return esito::termina;
  const int64_t n = cella_cartello(q);
  if (!posizione_accettata(l.a, q, 100) || !cella_esiste(l.a, n)) {
    registra(l, 15, q);
    return esito::fine_righe;
  }
  nota_fuori_griglia(l, q, n, 1);
  nota_dopo_la_fine(l, q);
  int32_t codice = 0;
  if (!cella_libera(l.a.percorso[static_cast<size_t>(n)])) {
    codice = 6;
  } else if (s.prossimo_cartello <= 0) {
    codice = 10;  // no slot left above slot 0
  }
  if (codice != 0) {
    finisci(l);
    if (codice == 6) {
      registra(l, codice, q);
      precisa_cella(l, n);
    } else {
      l.a.posizione_errore = q;  // the whole row wants a slot: the caret under its keyword
      registra(l, codice);
    }
    return esito::termina;
  }
  nota_oggetto(l, n, "the signboard");
  nota_slot(l, s.prossimo_cartello, "the signboard's text");
  cella_percorso& c = l.a.percorso[static_cast<size_t>(n)];
  c.tipo = 14;
  c.valore_1 = static_cast<int16_t>(s.prossimo_cartello);
  l.a.punti[static_cast<size_t>(s.prossimo_cartello)].nome = testo;
  s.prossimo_cartello -= 1;
  return esito::avanti;
}
