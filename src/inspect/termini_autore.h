// A track cell in its author's terms: the position a description row gives for
// the object the cell holds, the object's values unpacked as the row wrote them
// (a signal's s1..d3, rapp, sx, dx, tempo; a slowdown's speed; a station end
// marker's station), and the stretch's line speed and gradient in their units.
// `scenario dump` prints these beside the stored fields; `scenario diff`
// compares cells in them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/area_lavoro.h"
#include "model/valori_impaccati.h"

// Signals, slowdown cells, boards and signboards stand one cell past
// position / 50, so cell c stands for the metre (c - 1) * 50; abatements stand
// in cell position / 50 and every other cell is named by its start, c * 50.
int64_t metro_cella_oggetto(int64_t cella);
int64_t metro_cella_abbattimento(int64_t cella);

// One value of an object, by the name of the row's field ("s1", "v", ...).
struct valore_autore {
  const char* nome;
  int64_t valore;
  const char* unita = "";  // "km/h" for speeds, else empty
};

// The object a cell holds, or none (`genere` empty) for plain track.
struct oggetto_autore {
  std::string genere;  // "signal", "slowdown start", ...
  int64_t metro = -1;  // the row's position that puts it in this cell; -1 none
  std::vector<valore_autore> valori;
};

// The cell's object; cell 1 of plain track shows its header values (the stamp
// and the check code), and other plain track with stray values shows them as
// they stand, so that no stored value goes unseen.
oggetto_autore oggetto_in_cella(const cella_percorso& c, int64_t indice);

// The stretch's values in their units.
inline int velocita_kmh(const cella_percorso& c) { return c.velocita * 5; }
inline int pendenza_autore(const cella_percorso& c) { return c.pendenza - 100; }

// "signal at 2500 m: s1=4 d1=1 ..." for people; the JSON object
// {"kind": "signal", "metre": 2500, "s1": 4, ...} for machines.
std::string testo_oggetto(const oggetto_autore& o);
std::string json_oggetto(const oggetto_autore& o);
// "signal at 2500 m" alone.
std::string nome_oggetto(const oggetto_autore& o);
// "s1=4 d1=1 ..." alone, units included ("v=80 km/h").
std::string testo_valori(const oggetto_autore& o);
