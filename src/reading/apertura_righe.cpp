// The openings of the object rows and of the stretch rows.
#include "reading/apertura_righe.h"

#include "reading/avvisi_campi.h"

bool oggetto_sulla_linea(lettura& l, int32_t posizione, int64_t cella, int32_t scarto, bool altre_celle) {
  // Every failure ends alike, with code 15 recorded at the row's own position and false returned
  // before any warning is given; a slowdown whose other cells are missing fails the same way as a
  // bad position.
  if (!posizione_accettata(l.a, posizione, 100) || !cella_esiste(l.a, cella) || !altre_celle) {
    registra(l, codice_errore::oltre_la_linea, posizione);
    return false;
  }
  nota_fuori_griglia(l, posizione, cella, scarto);
  nota_dopo_la_fine(l, posizione);
  return true;
}

esito cella_presa(lettura& l, int32_t codice, int32_t posizione, int64_t cella) {
  finisci(l);
  registra(l, codice, posizione);
  precisa_cella(l, cella);
  return esito::termina;
}

std::optional<int64_t> cella_del_tratto(lettura& l, int32_t posizione, cella_di_riga& ultima, const char* cosa) {
  if (!posizione_accettata(l.a, posizione, 100)) {
    registra(l, codice_errore::oltre_la_linea, posizione);
    return std::nullopt;
  }
  // A stretch begins in the cell its position rounds to, so the off-grid note gets an offset of 0:
  // 2530 m lands in cell 51.
  const int64_t cella = cella_della_posizione(posizione);
  nota_fuori_griglia(l, posizione, cella, 0);
  nota_stessa_cella(l, ultima, cella, cosa);
  nota_dopo_la_fine(l, posizione);
  return cella;
}
