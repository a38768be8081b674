// Writing the mountain rows, and checking them against the cells.
#include "decompile/montagne_scritte.h"

#include <algorithm>
#include <limits>
#include <string>

#include "line/linea.h"
#include "line/montagne.h"

namespace {

// `montagna` keeps a kind's low 8 bits.
constexpr int64_t giro_genere = 256;

// The kind a row is written with: 10 more with markers; a stored kind above
// 10 without markers only as a negative kind with the same low 8 bits.
int64_t tipo_scritto(const riga_trovata& r) {
  if (r.marcatori) return r.genere + soglia_marcatori;
  return r.genere > soglia_marcatori ? r.genere - giro_genere : r.genere;
}

int64_t giu_a_50(int64_t x) { return x - (((x % 50) + 50) % 50); }

// An empty row for a row starting at `inizio`: kind 3 (the 150 m rule's own),
// covering no cell, and ending more than 150 m before that start.
riga_descrizione riga_vuota(int64_t inizio) {
  const int64_t fine = std::min<int64_t>(0, giu_a_50(inizio - distanza_vicina - 1));
  return riga_con("montagna", {0, fine, genere_vicina},
                  "an empty row: the mountain after it begins within 150 m of the end of the row before it and keeps "
                  "its own kind");
}

std::string celle_da_a(int64_t x, int64_t y) {
  return x == y ? "cell " + std::to_string(x) : "cells " + std::to_string(x) + " to " + std::to_string(y);
}

// Why a stretch's row stands out of line order: the stretch it lies over,
// where there is one.
std::string fuori_ordine(const lettura_montagne& w, const riga_trovata& r) {
  for (numero_riga x : r.precedenti) {
    const riga_trovata& p = w.righe[x];
    if (p.prima > r.prima && p.ruolo == ruolo_riga::tratto) {
      return "out of line order: it lies over part of the mountain at " + std::to_string(inizio_in_metri(p)) +
             " m written before it";
    }
  }
  return "out of line order: the rows before it lie under its cells";
}

// Why a row leaves the usual layout, if it does; `inizio_massimo` is the
// latest start of the stretches' rows written before it.
std::string perche_di(const lettura_montagne& w, const riga_trovata& r, int64_t inizio_massimo) {
  switch (r.ruolo) {
    case ruolo_riga::nascosta:
      return "lays the scenery markers of " + celle_da_a(primo_marcatore(r.prima), r.ultima) +
             " (every fourth cell): the rows after it give those cells their own kinds";
    case ruolo_riga::zero:
      return "kind 0 again over " + celle_da_a(r.prima, r.ultima) +
             (r.prima == r.ultima ? ": a row before it covers it" : ": a row before it covers them");
    case ruolo_riga::tratto:
      break;
  }
  if (r.genere > soglia_marcatori && !r.marcatori) {
    return "kind " + std::to_string(r.genere) + " without markers: only a kind written as " +
           std::to_string(r.genere - giro_genere) + " keeps them off plain track";
  }
  if (inizio_in_metri(r) < inizio_massimo) return fuori_ordine(w, r);
  return "";
}

}  // namespace

sezione_descrizione scrivi_montagne(const lettura_montagne& w, const std::vector<numero_riga>& ordine) {
  sezione_descrizione sezione{"[montagne]", {}};
  int64_t inizio_massimo = std::numeric_limits<int64_t>::min();
  for (size_t k = 0; k < ordine.size(); ++k) {
    const riga_trovata& r = w.righe[ordine[k]];
    const int64_t inizio = inizio_in_metri(r);
    if (k > 0 && chiede_riga_vuota(r, w.righe[ordine[k - 1]])) sezione.righe.push_back(riga_vuota(inizio));
    sezione.righe.push_back(
        riga_con("montagna", {inizio, fine_in_metri(r), tipo_scritto(r)}, perche_di(w, r, inizio_massimo)));
    if (r.ruolo == ruolo_riga::tratto) inizio_massimo = std::max(inizio_massimo, inizio);
  }
  return sezione;
}

bool ridanno_le_celle(const std::vector<cella_percorso>& celle, const sezione_descrizione& sezione) {
  area_lavoro a;
  a.percorso.assign(celle.size(), cella_percorso{});
  for (const riga_descrizione& r : sezione.righe) {
    int32_t inizio = static_cast<int32_t>(r.valori[0]), fine = static_cast<int32_t>(r.valori[1]),
            tipo = static_cast<int32_t>(r.valori[2]);
    if (!posizione_accettata(a, inizio, 100)) return false;
    memo_montagna(a, inizio, fine, tipo);
  }
  for (size_t i = 0; i < celle.size(); ++i) {
    const bool marcata = a.percorso[i].tipo == tipo_cella::marcatore_montagna;
    if (a.percorso[i].montagna != celle[i].montagna) return false;
    if (celle[i].tipo == tipo_cella::marcatore_montagna && !marcata) return false;
    if (celle[i].tipo == tipo_cella::libera && marcata) return false;
  }
  return true;
}
