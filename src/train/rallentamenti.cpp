// Slowdown rows (warning, start and end cells, and the four numbered cells
// before the warning) and code-abatement rows.
#include <cstdint>
#include <string>

#include "reading/apertura_righe.h"
#include "reading/avvisi_campi.h"
#include "train/treno.h"

// Cells are reckoned from the row's position: the start from it, the end from position plus
// length, the warning and numbered run from 1200 m before it; only a position beyond 1500 m gets a
// warning.
celle_rallentamento celle_di(int64_t posizione, int64_t lunghezza) {
  return {posizione > 1500, cella_dopo_la_posizione(posizione - 1200), cella_dopo_la_posizione(posizione),
          cella_dopo_la_posizione(posizione + lunghezza), cella_della_posizione(posizione - 1200)};
}

namespace {

// The numbered run is c.m down to c.m - 3, so testing its two ends covers it; it matters only when
// there is a warning and f_ta is set.
bool celle_esistono(const area_lavoro& a, const celle_rallentamento& c, int32_t f_ta) {
  if (!cella_esiste(a, c.s) || !cella_esiste(a, c.e)) return false;
  if (!c.avviso) return true;
  if (!cella_esiste(a, c.a)) return false;
  return f_ta == 0 || (cella_esiste(a, c.m) && cella_esiste(a, c.m - 3));
}

// Keeps the low 16 bits, signed: 70000 becomes 4464.
int16_t basso_16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// The row's values as every reader of the slowdown's cells shows them.
valori_riga valori_rallentamento(int32_t posizione, int32_t v, int32_t l, int32_t f_tt, int32_t f_ta, int32_t d_v) {
  valori_riga x = valori_scritti(genere_riga::rallentamento, {posizione, v, l, f_tt, f_ta, d_v});
  x.mostrati[1] = basso_16(v);
  x.mostrati[3] = basso_16(f_tt);
  x.mostrati[5] = basso_16(d_v);
  if (x.mostrati[1] != v) {
    x.perche[1] = "only its low 16 bits are kept";
  } else if (v % 5 != 0) {
    x.perche[1] = "kept as written, though line speeds and boards count in steps of 5 km/h";
  } else {
    x.perche[1] = "kept as written";
  }
  return x;
}

}  // namespace

int32_t memo_rallentamento(area_lavoro& a, int32_t posizione, int32_t& v, int32_t& l, int32_t& f_tt, int32_t f_ta,
                           int32_t& d_v) {
  const celle_rallentamento c = celle_di(posizione, l);
  auto cella = [&](int64_t i) -> cella_percorso& { return a.percorso[static_cast<size_t>(i)]; };
  if (!c.avviso) f_ta = 0;
  // Warning, start and end are all checked before any is written, so a taken one leaves the path
  // unchanged.
  if (c.avviso && !cella_libera(cella(c.a))) return codice_errore::avviso_su_cella_presa;
  if (!cella_libera(cella(c.s))) return codice_errore::inizio_su_cella_presa;
  if (!cella_libera(cella(c.e))) return codice_errore::fine_su_cella_presa;
  // If start and end fall in one cell, both checks saw that cell free, and the start's type,
  // written second, is the one that stays.
  cella(c.e).tipo = tipo_cella::fine_rallentamento;
  if (d_v != 0) cella(c.e).valore_2 = basso_16(d_v);
  cella(c.s).tipo = tipo_cella::inizio_rallentamento;
  if (d_v != 0) cella(c.s).valore_2 = basso_16(d_v);
  if (c.avviso) {
    cella(c.a).tipo = tipo_cella::avviso_rallentamento;
    if (d_v != 0) cella(c.a).valore_2 = basso_16(d_v);
    cella(c.a).valore_1 = basso_16(v);
  }
  cella(c.s).valore_1 = basso_16(v);
  cella(c.e).valore_1 = basso_16(v);
  cella(c.s).valore_3 = basso_16(f_tt);
  cella(c.e).valore_3 = basso_16(f_tt);
  // These cells are checked only after the three above are written, so this code leaves those set.
  if (f_ta != 0) {
    for (int i = 0; i < 4; ++i) {
      if (!cella_libera(cella(c.m - i))) return codice_errore::numerate_su_cella_presa;
    }
    for (int i = 0; i < 4; ++i) {
      // c.m gets 1, and each cell further back gets one more, up to 4 at c.m - 3.
      cella_percorso& numerata = cella(c.m - i);
      numerata.tipo = tipo_cella::prima_dell_avviso;
      numerata.valore_1 = static_cast<int16_t>(i + 1);
      if (d_v != 0) numerata.valore_2 = static_cast<int16_t>(i + 1);
    }
  }
  return 0;
}

namespace {

// The cell a slowdown found taken, for the code it recorded.
int64_t cella_occupata(const area_lavoro& a, const celle_rallentamento& c, int32_t codice) {
  if (codice == codice_errore::avviso_su_cella_presa) return c.a;
  if (codice == codice_errore::inizio_su_cella_presa) return c.s;
  if (codice == codice_errore::fine_su_cella_presa) return c.e;
  // For the numbered code it walks back from c.m past free cells, at most three steps; if c.m to
  // c.m - 2 are all free, the taken one must be c.m - 3.
  int i = 0;
  while (i < 3 && cella_libera(a.percorso[static_cast<size_t>(c.m - i)])) ++i;
  return c.m - i;
}

// Tells the listener of the cells a slowdown took.
void nota_rallentamento(lettura& l, const celle_rallentamento& c, int32_t f_ta) {
  // Same order as memo_rallentamento's writes: end, start, warning, then the numbered cells.
  nota_oggetto(l, c.e, "the slowdown end");
  nota_oggetto(l, c.s, "the slowdown start");
  if (!c.avviso) return;
  nota_oggetto(l, c.a, "the slowdown warning");
  if (f_ta == 0) return;
  for (int i = 0; i < 4; ++i) nota_oggetto(l, c.m - i, "a numbered cell before the slowdown warning");
}

}  // namespace

esito riga_rallentamento(lettura& l) {
  int32_t posizione = 0, v = 0, lunghezza = 0, f_tt = 0, f_ta = 0, d_v = 0;
  if (!leggi_valori(l, posizione, v, lunghezza, f_tt, f_ta, d_v)) return esito::termina;
  const celle_rallentamento celle = celle_di(posizione, lunghezza);
  // Every cell the row needs is checked against the line before anything is written.
  if (!oggetto_sulla_linea(l, posizione, celle.s, 1, celle_esistono(l.a, celle, f_ta))) {
    // A position of 0 or more with an end cell below 0 needs a negative length, so that case is
    // explained apart.
    if (posizione >= 0 && celle.e < 0) {
      precisa(l, "the slowdown's end cell, (p + length) / 50 + 1 = " + std::to_string(celle.e) +
                     ", stands before the start of the line");
    }
    return esito::fine_righe;
  }
  const int32_t codice = memo_rallentamento(l.a, posizione, v, lunghezza, f_tt, f_ta, d_v);
  // The cell reported is the one found taken, which need not be the start.
  if (codice != 0) return cella_presa(l, codice, posizione, cella_occupata(l.a, celle, codice));
  nota_rallentamento(l, celle, f_ta);
  if (l.osservatore != nullptr) avvisa_valori(l, valori_rallentamento(posizione, v, lunghezza, f_tt, f_ta, d_v));
  return esito::avanti;
}

esito riga_abbattimento(lettura& l) {
  int32_t p = 0, k = 0;
  if (!leggi_valori(l, p, k)) return esito::termina;
  // An abatement takes the cell of its position, not the one after it as signals and slowdowns do.
  const int64_t c = cella_della_posizione(p);
  if (!oggetto_sulla_linea(l, p, c, 0)) return esito::fine_righe;
  cella_percorso& cella = l.a.percorso[static_cast<size_t>(c)];
  if (!cella_libera(cella)) return cella_presa(l, codice_errore::abbattimento_su_cella_presa, p, c);
  nota_oggetto(l, c, "the code abatement");
  if (l.osservatore != nullptr) {
    valori_riga x = valori_scritti(genere_riga::abbattimento, {p, k});
    x.mostrati[1] = k > 0 ? basso_16(k) : 0;
    x.perche[1] = k > 0 ? "only its low 16 bits are kept" : "0 or below places an abatement without a code";
    avvisa_valori(l, x);
  }
  // Any positive code gives the coded kind even when its low 16 bits are 0, as 65536 does; 0 or
  // below leaves valore_1 untouched.
  if (k > 0) {
    cella.tipo = tipo_cella::abbattimento;
    cella.valore_1 = basso_16(k);
  } else {
    cella.tipo = tipo_cella::abbattimento_senza_codice;
  }
  return esito::avanti;
}
