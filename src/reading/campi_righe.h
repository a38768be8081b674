// The fields of every row kind of both descriptions, in the order the row
// reads them: each one's name, unit, range, how the compiled files keep it and
// what becomes of a value outside the range. The readers' warnings, the
// handbook (`scenario explain`, the keyword reference of docs/descriptions.md)
// and the reports of a field that cannot be read all take their words from
// this one table, so that they cannot disagree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Every row kind, in the order the readers test their keywords: the general
// section of the line description, its rows, then the train description's.
enum class genere_riga : uint8_t {
  lunghezza,
  progressiva,
  sfondo,
  ripetizione,
  pendenza,
  curva,
  montagna,
  indicatori_v,
  cartello,
  massa_frenata,
  vetture,
  velocita,
  aderenza,
  orologio,
  sabbia,
  segnale,
  rallentamento,
  abbattimento,
  stazione,
};
inline constexpr size_t generi_riga = 19;

// The most value fields a row takes (a station's 17).
inline constexpr size_t valori_massimi = 17;

// How a value field is read: what does not fit is a reading failure (code 25).
enum class lettura_campo : uint8_t {
  intero_32,  // -2147483648 to 2147483647
  intero_16,  // -32768 to 32767
  byte,       // 0 to 255
  testo,      // up to the next comma, or in double quotes; at most 65535 bytes
};

// What the compiler does with a value outside the field's range.
enum class controllo_campo : uint8_t {
  nessuno,    // any value is kept as read: its meaning is the simulator's
  errore,     // refused with a code (`codici` of the entry)
  avviso,     // kept otherwise than written, or outside the format's range: a warning at the row
  posizione,  // a position: the row's cell rule and the line's cells decide (codes 15 and the grid)
  testo,      // a text, kept byte for byte
};

struct campo_riga {
  const char* nome;         // the field's name, as warnings and the handbook give it: "tempo"
  const char* unita;        // "m", "km/h", "" for a plain number
  lettura_campo letto;
  controllo_campo controllo;
  // The range the format gives, for `avviso` and `errore` fields: minimo to
  // massimo in steps of `passo` (counted from 0); `anche_zero` admits 0 too
  // when the range starts above it.
  int64_t minimo;
  int64_t massimo;
  int64_t passo;
  bool anche_zero;
  const char* intervallo;   // the range in words: "0, or 101 to 255"
  const char* conservato;   // where and how the compiled files keep it
  const char* fuori;        // what becomes of a value outside the range
  const char* significato;  // what it means; where the format leaves it to the simulator, what the embedded scenario uses
  // The field whose stored value this one's carries into or shares (the
  // tens beside a units digit), as an index into the row's fields; -1 none.
  int8_t legato = -1;
  // The stable kind of this field's warnings, when it has one of its own.
  const char* tipo_avviso = nullptr;
};

struct riga_campi {
  genere_riga genere;
  const char* chiave;  // the keyword as the descriptions write it: "segnale"
  std::span<const campo_riga> campi;
};

// A row kind with its fields.
const riga_campi& riga_di(genere_riga g);

// The fields of a row kind in the order the row reads them; `indice` counts
// from 0 (the "tempo" of a "segnale" row is its field 10). nullptr beyond the
// row's last field.
const campo_riga* campo_di(genere_riga g, size_t indice);

// The row kind the reader of a description takes a keyword field for: the
// first whose keyword test the field passes, in the reader's order (for the
// line description, the general section's keywords first). False when the
// field is no row's keyword there. `descrizione` is in_linea or in_treno; for
// the line description, `parte` may keep to the keywords of its general
// section or to those of the rows after it.
enum class parte_linea : uint8_t { tutta, generale, righe };
bool genere_di_chiave(std::string_view campo, uint8_t descrizione, genere_riga& g,
                      parte_linea parte = parte_linea::tutta);

// Whether a value is within the field's range.
bool nell_intervallo(const campo_riga& c, int64_t valore);
