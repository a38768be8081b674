// The train half of `memorizza_dati`: general values, line speeds and adhesion,
// stations, signals, slowdowns and code abatements.
#pragma once

#include <cstdint>
#include <vector>

#include "reading/lettura.h"

// What the row loop keeps from one row to the next.
struct stato_treno {
  int64_t gv = 0;   // first cell not yet given a speed
  int32_t sv = 0;   // current speed
  int64_t ga = 0;   // first cell not yet given an adhesion
  int32_t sa = 0;   // current adhesion
  int32_t n = slot_punti::prima_stazione;  // the slot the next station fills
  int32_t limite_cartelli = slot_punti::primo_cartello;  // next free signboard slot left by the line half
  posizione_di_riga ultima_velocita;  // the positions of the last rows, for authors' warnings
  posizione_di_riga ultima_aderenza;
  cella_di_riga cella_velocita;  // the cells of the last rows, for authors' warnings
  cella_di_riga cella_aderenza;
  campo_letto campo_velocita;    // the field that gave the current speed, blamed when it cannot be laid
  int32_t riga_generale = 0;     // the line of "[generale]"
  bool senza_generale = false;   // the file has no "[generale]": none of its rows is read
  // The general values a train description is expected to give.
  bool vetture = false;
  bool sabbia = false;
  bool orologio = false;
};

// Reads the train description; `limite_cartelli` is the line half's next free
// signboard slot.
void leggi_treno(lettura& l, int32_t limite_cartelli);

esito riga_velocita(lettura& l, stato_treno& s);
esito riga_aderenza(lettura& l, stato_treno& s);
esito riga_stazione(lettura& l, stato_treno& s);
esito riga_segnale(lettura& l);
esito riga_rallentamento(lettura& l);
esito riga_abbattimento(lettura& l);

// Places a signal; returns 0 or `segnale_su_cella_presa`. Only `tempo` may change.
int32_t memo_segnale(area_lavoro& a, int32_t posizione, int32_t& sx, int32_t& s1, int32_t& s2, int32_t& s3,
                     int32_t& rapp, int32_t& dx, int32_t& d1, int32_t& d2, int32_t& d3, int32_t& tempo);

// The cells a slowdown row takes, by its position and length.
struct celle_rallentamento {
  bool avviso;      // a warning cell only beyond 1500 m
  int64_t a;        // warning cell
  int64_t s;        // start cell
  int64_t e;        // end cell
  int64_t m;        // first of the four numbered cells, counting down
};
celle_rallentamento celle_di(int64_t posizione, int64_t lunghezza);

// A station's area by its kind: kinds 5 and 6 run from `lunghezza` before the
// position to 150 m after it, kinds 7 and 8 `lunghezza` either side, the others
// half of it either side, 50 m longer with `estesa` (which the first two forms
// clear).
enum class forma_area { fino_a_150_dopo, lunghezza_ai_lati, meta_ai_lati };
constexpr forma_area forma_di(int64_t tipo) {
  if (tipo == 5 || tipo == 6) return forma_area::fino_a_150_dopo;
  if (tipo == 7 || tipo == 8) return forma_area::lunghezza_ai_lati;
  return forma_area::meta_ai_lati;
}
struct area_stazione {
  int64_t inizio;
  int64_t fine;
};
area_stazione area_di(int64_t tipo, int64_t posizione, int64_t lunghezza, bool estesa);
// Whether a station of this kind marks the end of its area in a cell, and that cell.
constexpr bool segna_la_fine(int64_t tipo) { return tipo < 25; }
int64_t cella_fine_area(int64_t fine);
// Whether a station of this kind also lays the approach marks, 81 (nearest) to
// 84, in the four cells before its end-marker cell; and those cells with their
// marks, cells 0 and 1 left out (the line's end is not minded here).
constexpr bool segna_l_avvicinamento(int64_t tipo) {
  return segna_la_fine(tipo) && forma_di(tipo) != forma_area::fino_a_150_dopo;
}
constexpr uint8_t segno_avvicinamento_piu_vicino = 81;
struct segno_avvicinamento {
  int64_t cella;
  uint8_t marca;
};
std::vector<segno_avvicinamento> segni_avvicinamento(int64_t fine);

// Places a slowdown; returns 0 or the code of the cell it found taken
// (`avviso_su_cella_presa` to `numerate_su_cella_presa`).
int32_t memo_rallentamento(area_lavoro& a, int32_t posizione, int32_t& v, int32_t& l, int32_t& f_tt, int32_t f_ta,
                           int32_t& d_v);
