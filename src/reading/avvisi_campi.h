// Warnings about a row's values: a value the compiled files keep otherwise
// than written (wrapped, rounded, cleared, packed into a neighbour's digits,
// forced to another kind), or one outside the range the format gives, each
// pointing at the value itself; and a row whose own position lies in the
// run-out past the line's end. The words come from the table of fields. The
// rows' handlers compute what every reader of the compiled files will show
// only when someone listens: the installer's compilations pay nothing.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "reading/campi_righe.h"
#include "reading/lettura.h"

// A row's values as written and as every reader of the compiled files shows
// them, field by field in the row's order.
struct valori_riga {
  genere_riga genere = genere_riga::lunghezza;
  size_t n = 0;
  std::array<int64_t, valori_massimi> scritti{};
  std::array<int64_t, valori_massimi> mostrati{};
  // Why a value reads otherwise, where the table's words cover more cases
  // than the one at hand; nullptr for the table's words.
  std::array<const char*, valori_massimi> perche{};
};

// The values as written, each shown as written until the row's rule says otherwise.
valori_riga valori_scritti(genere_riga g, std::initializer_list<int64_t> valori);

// One warning for each value outside its field's range, naming what it and
// the values it carries into are stored as; one for each other value stored
// otherwise than written.
void avvisa_valori(lettura& l, const valori_riga& v);

// Warns about a row whose own position lies past the line's length, in the
// 7000 m the line runs on for.
void nota_dopo_la_fine(lettura& l, int64_t posizione);

