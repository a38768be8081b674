// The rules a mountain row follows when it lays its stretch: the cells it
// covers, the kind it stores in them (the 150 m rule among them) and the cells
// that get a scenery marker. The compiler lays rows by them; the decompiler
// reads rows back through them.
#pragma once

#include <cstdint>

#include "model/numeri_formato.h"

// A row's first cell, `inizio` / 50, and its last, `fine` / 50 - 1, both
// rounded (ties to even): none are covered when the last comes before the first.
int64_t prima_cella_montagna(int64_t inizio);
int64_t ultima_cella_montagna(int64_t fine);

// A kind written above 10 lays markers and stores 10 less.
constexpr int32_t soglia_marcatori = 10;
constexpr bool con_marcatori(int32_t tipo_scritto) { return tipo_scritto > soglia_marcatori; }

// The 150 m rule: a stretch that begins at most 150 m after the end of the
// row read just before it (or before that end) is given kind 3, markers or not.
constexpr int64_t distanza_vicina = 150;
constexpr int32_t genere_vicina = 3;
constexpr bool vicina_alla_precedente(int64_t inizio, int64_t fine_precedente) {
  return inizio - fine_precedente <= distanza_vicina;
}

// The kind a row stores in its cells (their `montagna` keeps its low 8 bits).
constexpr int32_t genere_in_celle(int32_t tipo_scritto, bool vicina) {
  if (vicina) return genere_vicina;
  return con_marcatori(tipo_scritto) ? tipo_scritto - soglia_marcatori : tipo_scritto;
}

// Markers: the cells of a stretch are counted from its first, and every
// fourth one gets a marker where it is still plain track.
constexpr int64_t passo_marcatori = 4;
constexpr int64_t primo_marcatore(int64_t prima_cella) { return prima_cella + passo_marcatori - 1; }
constexpr bool cella_marcata(int64_t prima_cella, int64_t cella) {
  return cella >= prima_cella && (cella - prima_cella + 1) % passo_marcatori == 0;
}
