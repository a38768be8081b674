// The one cell decoder: a track cell read in its author's terms, the object's
// stored values unpacked into the fields of the row that wrote them, with the
// names `scenario dump` prints. Dump, diff, decompile and the viewer all read a
// cell through it, so that each shows the same reading of the same bytes, even
// where those bytes cannot be what the author wrote (a board speed not in steps
// of 5, a signal's d1 of 10 or more spilling into s1).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/area_lavoro.h"

// Signals, slowdown cells, boards and signboards stand one cell past
// position / 50, so cell c stands for the metre (c - 1) * 50; abatements stand
// in cell position / 50 and every other cell is named by its start, c * 50.
inline int64_t metro_cella_oggetto(int64_t cella) { return (cella - 1) * 50; }
inline int64_t metro_cella_abbattimento(int64_t cella) { return cella * 50; }

// The stretch's values in their units.
inline int velocita_kmh(const cella_percorso& c) { return c.velocita * 5; }
inline int pendenza_autore(const cella_percorso& c) { return c.pendenza - 100; }

// One value of an object, by the name of the row's field ("s1", "v", ...).
struct valore_decodificato {
  const char* nome = "";
  int32_t valore = 0;
  const char* unita = "";  // "km/h" for speeds, else empty
};

// Enough for the widest object (a signal's ten values) and cell 1's two
// header values after it.
inline constexpr size_t valori_decodificati_massimi = 12;

struct cella_decodificata {
  int64_t cella = 0;
  int64_t metro_cella = 0;  // where the cell starts: cella × 50
  uint8_t tipo = tipo_cella::libera;
  // The object, in the words dump prints ("signal", "slowdown start", ...);
  // empty for plain track with nothing stored in its values.
  std::string genere;
  int64_t metro = -1;  // the row's position that puts the object in this cell; -1 none
  uint8_t numero_valori = 0;
  std::array<valore_decodificato, valori_decodificati_massimi> valori{};
  // The stretch, in its units.
  int32_t velocita_kmh = 0;
  int32_t pendenza = 0;
  uint8_t aderenza = 0;
  uint8_t montagna = 0;
  uint8_t marca = 0;
};

// Reads cell `indice`. Cell 1's first two values hold the header stamps (the
// stamp 5121 and the check code): its object is read as if they were 0, as
// they stood when the object was written, and the stamps follow the object's
// values as "stamp" and "check_code" (alone, the object "header"); a cell 1
// not stamped yet is read as any other cell.
// A board pair v reads as s = 5 × (v div 100) and d = 5 × (v mod 100); a
// signal's pairs as s = v div 10 and d = v mod 10, its fourth value as
// rapp = v4 div 10, sx = (v4 mod 10) div 3, dx = (v4 mod 10) mod 3; div and mod
// truncate toward zero, so that each reading packs back to the stored value.
cella_decodificata decodifica_cella(const cella_percorso& c, int64_t indice);

// The value called `nome`, or `altrimenti` when the object has none.
int32_t valore_di(const cella_decodificata& d, std::string_view nome, int32_t altrimenti = 0);
