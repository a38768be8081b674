// The handbook's entries for the codes the compiler records, each with a
// small description pair that records it (compiled by the handbook's tests).
#include <algorithm>

#include "handbook/voci.h"
#include "model/area_lavoro.h"

namespace {

// A line of 3 km: cells 0 to 200, room for positions up to 9900 m.
const std::string linea_breve = "[generale]\nlunghezza percorso,  3000\n[fine]\n";
// A train description with nothing between its two section markers, paired with the line-side
// examples. It is not zero bytes long, so it is not the empty description that error 25 covers.
const std::string treno_vuoto = "[generale]\n[fine]\n";

std::string treno(const std::string& righe) { return "[generale]\n" + righe + "[fine]\n"; }
std::string linea(const std::string& generale, const std::string& righe = "") {
  return "[generale]\nlunghezza percorso,  3000\n" + generale + "[curve]\n" + righe + "[fine]\n";
}

// 78 signboards leave the stations the slots 1 and 2 only. Three rows stand on
// each line: the reader reads fields, not lines.
std::string molti_cartelli() {
  // Builds 78 signboard rows at 100, 200, ... 7800 m with the texts (1) to (78). The positions are
  // 100 m apart, so no two rows fall in the same 50 m cell, and all of them lie below 9900 m.
  std::string righe;
  for (int i = 1; i <= 78; ++i) {
    // Each row is the keyword, the position and a parenthesised text, joined by commas; i = 4
    // gives "cartello_indicatore, 400, (4)".
    righe += "cartello_indicatore, " + std::to_string(i * 100) + ", (" + std::to_string(i) + ")";
    // A line end follows every third row and a comma and space follow the others, so rows 1 to 3
    // share the first line and the 78 rows make 26 lines. Because 78 is a multiple of 3, the
    // string ends with "\n"; with another count it would end in ", ", and linea would then put
    // "[fine]" on the same line after that comma.
    righe += i % 3 == 0 ? "\n" : ", ";
  }
  return righe;
}

// One signal row shared by codes 7 and 16, ending in "\n" so that other rows can follow it.
// Because it is a const char*, those entries wrap it in std::string before applying +, since two
// character pointers cannot be added.
const char* const segnale_2500 = "segnale,  2500,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\n";

// Builds the code table once. Each brace list fills voce_codice in declaration order: code, title,
// cause, position, remedy, the two example descriptions, the file the message names, its line and
// its metres. The entries stand in ascending code order, but voce_del_codice scans linearly and
// does not rely on that order; a code with no entry here, such as 14 or 23, gets nullptr from it.
std::vector<voce_codice> costruisci() {
  // riga counts the example's lines from 1, following the layout of the wrappers above, and metri
  // is the row's position wherever the message points at metres. Entries marked in_nessuna have
  // riga 0 and a position derived from a cell. In code 11 the signal at 3000 m stands in cell 3000
  // / 50 + 1 = 61, so metri is 61 x 50 = 3050; in code 12 the slowdown at 4000 m starts in cell
  // 81, giving 4050. In code 15 the signal at 9950 m needs (9950 + 100) / 50 = 201, one past the
  // short line's last cell, (3000 + 7000) / 50 = 200.
  return {
      {1, "line length missing or outside 0 to 1000000 metres",
       "The general section of the line description gives no \"lunghezza percorso\" row, or gives a length "
       "below 0 or above 1000000 m.",
       "The length row's value (or, without a length row, the end of the general section).",
       "Give one length row in the general section, with a length from 0 to 1000000 m.",
       "[generale]\nlunghezza percorso,  1000050\n[fine]\n", treno_vuoto, in_linea, 2, senza_metri},
      {2, "a kilometre reference whose position or reading is not a multiple of 50",
       "One of the three \"progressiva chilometrica\" rows has a position or a reading that is not a "
       "multiple of 50. The check is made once both descriptions have been read, after every other row. "
       "Two references that share the greatest position clear all three (a warning says so), and a value "
       "off the grid among them then goes unchecked.",
       "The reference's row in the line description, and its value off the grid; the message names it and "
       "the multiples of 50 on either side.",
       "Round the reference's position and reading to multiples of 50 m.",
       linea("progressiva chilometrica uno,  0,  125,  0\n"), treno_vuoto, in_linea, 3, senza_metri},
      {3, "first signal-repetition position not a multiple of 50",
       "The first position of the \"ripetizione segnali\" row is not a multiple of 50.",
       "The \"ripetizione segnali\" row, and its first position.", "Round the first position to a multiple of 50 m.",
       linea("ripetizione segnali 9 codici,  25,  1000\n"), treno_vuoto, in_linea, 3, senza_metri},
      {4, "second signal-repetition position not a multiple of 50",
       "The second position of the \"ripetizione segnali\" row is not a multiple of 50.",
       "The \"ripetizione segnali\" row, and its second position.", "Round the second position to a multiple of 50 m.",
       linea("ripetizione segnali 9 codici,  0,  1025\n"), treno_vuoto, in_linea, 3, senza_metri},
      {5, "signal-repetition keyword names neither 4 nor 9 codes",
       "The keyword field of the \"ripetizione segnali\" row holds neither the digit 4 nor the digit 9.",
       "The \"ripetizione segnali\" row.",
       "Name the number of codes in the keyword field: \"ripetizione segnali 4 codici\" or \"ripetizione "
       "segnali 9 codici\".",
       linea("ripetizione segnali,  0,  1000\n"), treno_vuoto, in_linea, 3, senza_metri},
      {6, "signboard on a cell already taken",
       "A \"cartello_indicatore\" row lands on a cell that already holds an object: another signboard or "
       "a speed-indicator board. Signboards stand in cell p / 50 + 1, so two positions less than 50 m "
       "apart may share a cell.",
       "The signboard row, and its position; the message names the taken cell as dump does, "
       "cell i (50 x i m), and what holds it.", "Move the signboard to a free cell, at least 50 m away.",
       linea("", "cartello_indicatore,  1000,  (Ponte)\ncartello_indicatore,  1010,  (Fiume)\n"), treno_vuoto,
       in_linea, 5, 1010},
      {7, "code abatement on a cell already taken",
       "An \"abbattimento\" row lands on a cell that already holds an object. Abatements stand in cell "
       "p / 50, one cell before a signal at the same position: an abatement 50 m after a signal's position "
       "falls on the signal.",
       "The abatement row, and its position; the message names the taken cell as dump does, "
       "cell i (50 x i m), and what holds it.",
       "Put the abatement at the signal's own position (it then takes the cell before the signal), or "
       "move it to a free cell.",
       linea_breve, treno(std::string(segnale_2500) + "abbattimento,  2550,  270\n"), in_treno, 3, 2550},
      {8, "station position not a multiple of 50",
       "A \"stazione\" row's position is not a multiple of 50.", "The station row, and its position.",
       "Round the station's position to a multiple of 50 m.", linea_breve,
       treno("stazione,  1025, 22, 400, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, Ronco\n"), in_treno, 2, 1025},
      {9, "station length not a multiple of 100",
       "A \"stazione\" row's length (its third value) is not a multiple of 100.",
       "The station row, and its length (the message gives its position).", "Round the station's length to a multiple of 100 m.", linea_breve,
       treno("stazione,  1000, 22, 450, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, Ronco\n"), in_treno, 2, 1000},
      {10, "no slot left in the point table for the station or signboard",
       "Stations and signboard texts share the 80 slots of the point table: stations from slot 1 up, "
       "signboards from slot 80 down, and two slots must stay free between them. With no signboards at "
       "most 78 stations fit; every signboard takes one more. (The example writes three signboard rows on "
       "each line: rows are read field by field, wherever the lines end.)",
       "The station row (no position), or the signboard row and its position.",
       "Leave out stations of kind 25 and above that you can do without, or signboards.",
       linea("", molti_cartelli()),
       treno("stazione,  1000, 28, 200, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, Ronco\n"), in_treno, 2, senza_metri},
      {11, "no room for the abatement before a signal near a slowdown warning",
       "The finishing pass puts a code abatement (180) in one of the two cells before every signal that "
       "stands within 20 cells (1000 m) before a slowdown's warning cell. Both cells hold other objects, "
       "and neither is an abatement it could lower to 180.",
       "No line; the position is the signal's cell x 50.",
       "Leave one of the two cells before the signal free (no signal, station end, slowdown cell or board "
       "50 or 100 m before it), or move the signal.",
       linea_breve,
       treno("segnale,  2900,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\nsegnale,  2950,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\n"
             "segnale,  3000,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\nrallentamento,  4300,  120, 500, 0, 0, 120\n"),
       in_nessuna, 0, 3050},
      {12, "no room in an approach triple before a slowdown start",
       "The finishing pass puts a code abatement in the first free cell of each of three groups before a "
       "slowdown's start cell: 5, 6 or 7 cells before it, 11, 12 or 13, and 18, 19 or 20. All three cells "
       "of one group are taken.",
       "No line; the position is the start cell x 50.",
       "Leave one cell free in each group: nothing 250 to 350 m, 550 to 650 m and 900 to 1000 m before "
       "the slowdown's start.",
       linea_breve,
       treno("segnale,  3650,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\nsegnale,  3700,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\n"
             "segnale,  3750,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\nrallentamento,  4000,  120, 500, 0, 0, 120\n"),
       in_nessuna, 0, 4050},
      {13, "no room for a spacing abatement inside a slowdown, or before the signal after it",
       "Inside a slowdown slower than 110 km/h the finishing pass puts a code abatement every 8 cells "
       "(400 m), each moved by one cell at most; and one in the two cells before the first signal within "
       "12 cells after the slowdown's end. There was no free cell for one of them.",
       "No line; the position is the cell x 50 where the abatement was due (for the signal after the "
       "slowdown: the end cell x 50).",
       "Keep objects inside a slow slowdown apart, so that one of three neighbouring cells stays free "
       "every 400 m, and leave a free cell before the signal that follows it.",
       linea_breve,
       treno("segnale,  4350,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\nsegnale,  4400,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\n"
             "segnale,  4450,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\nrallentamento,  4000,  80, 1000, 0, 0, 80\n"),
       in_nessuna, 0, 4450},
      {15, "position beyond the end of the line's cells",
       "A row's position leaves no room in the cells: the line's cells end at P = (length + 7000) / 50, "
       "and a row at position q needs (q + 100) / 50 to be at most P ((q + 800) / 50 for a station). A "
       "signal, slowdown, abatement, board or signboard whose cell would come before cell 0 (a negative "
       "position, or a slowdown's end before the start) records the same code, and its message says "
       "\"position before the start of the line\". The reading of that description stops there, as at "
       "its end; what was read before still counts. A line length mistyped (\"60.000\" is 60 m: the point "
       "is a decimal point, and a warning says so at the length) puts most rows beyond the cells.",
       "The row, and its position; the message says how long the line is, with the file and line of its "
       "length row, and how far the row's position may go.",
       "Move the row within the line, or lengthen the line (\"lunghezza percorso\").",
       linea_breve, treno("segnale,  9950,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\n"), in_treno, 2, 9950},
      {16, "signal on a cell already taken",
       "A \"segnale\" row lands on a cell that an earlier row has taken: another signal, a station's end "
       "marker, a slowdown cell, an abatement. Signals stand in cell p / 50 + 1.",
       "The signal row, and its position; the message names the taken cell as dump does, "
       "cell i (50 x i m), and what holds it.",
       "Move the signal to a free cell, or move the object that stands there.", linea_breve,
       treno(std::string(segnale_2500) + "segnale,  2520,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\n"), in_treno, 3, 2520},
      {17, "slowdown warning cell already taken",
       "The warning cell of a \"rallentamento\" row, (p - 1200) / 50 + 1, already holds an object.",
       "The slowdown row, and its position; the message names the taken cell as dump does, "
       "cell i (50 x i m), and what holds it.",
       "Move the object that stands 1200 m before the slowdown, or the slowdown.", linea_breve,
       treno("segnale,  1800,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\nrallentamento,  3000,  80, 500, 0, 0, 80\n"),
       in_treno, 3, 3000},
      {18, "slowdown start cell already taken",
       "The start cell of a \"rallentamento\" row, p / 50 + 1, already holds an object.",
       "The slowdown row, and its position; the message names the taken cell as dump does, "
       "cell i (50 x i m), and what holds it.", "Move the object at the slowdown's start, or the slowdown.",
       linea_breve,
       treno("segnale,  3000,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\nrallentamento,  3000,  80, 500, 0, 0, 80\n"),
       in_treno, 3, 3000},
      {19, "slowdown end cell already taken",
       "The end cell of a \"rallentamento\" row, (p + l) / 50 + 1, already holds an object.",
       "The slowdown row, and its position; the message names the taken cell as dump does, "
       "cell i (50 x i m), and what holds it.", "Move the object at the slowdown's end, or change its length.",
       linea_breve,
       treno("segnale,  3500,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\nrallentamento,  3000,  80, 500, 0, 0, 80\n"),
       in_treno, 3, 3000},
      {20, "one of the four cells before a slowdown warning already taken",
       "A \"rallentamento\" row with f_ta set numbers the four cells right before its warning cell; one of "
       "them already holds an object. The warning, start and end cells are written by then.",
       "The slowdown row, and its position; the message names the taken cell as dump does, "
       "cell i (50 x i m), and what holds it.",
       "Keep 1250 to 1400 m before the slowdown free, or set f_ta to 0.", linea_breve,
       treno("segnale,  1750,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0\nrallentamento,  3000,  80, 500, 0, 1, 80\n"),
       in_treno, 3, 3000},
      {21, "speed-indicator board on a cell already taken",
       "An \"indicatori_v\" row lands on a cell that already holds a board. Boards stand in cell p / 50 + 1.",
       "The board row, and its position; the message names the taken cell as dump does, "
       "cell i (50 x i m), and what holds it.", "Move the board to a free cell.",
       linea("", "indicatori_v,  1000,  100, 80, 60, 1,  100, 80, 60, 1\n"
                 "indicatori_v,  1000,  90, 70, 50, 1,  90, 70, 50, 1\n"),
       treno_vuoto, in_linea, 5, 1000},
      {22, "station area begins less than 350 metres after the previous one ends",
       "Stations must follow each other in line order, with at least 350 m between the end of one "
       "station's area and the start of the next.",
       "The later station's row, and its position.",
       "Move the station further on, shorten one of the two, or put the rows in line order.", linea_breve,
       treno("stazione,  500, 22, 400, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, Ronco\n"
             "stazione,  1000, 22, 400, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, Prati\n"),
       in_treno, 3, 1000},
      {24, "station end-marker cell would fall at cell 1 or below",
       "A station of a kind below 25 has its end marker in the cell (area end) / 50 - 1; its area ends too "
       "near the start of the line (at 100 m or before) for that cell to exist.",
       "The station row (no position).",
       "Move the station further from the start, lengthen it, or use kind 7 or 8 for a first station.",
       linea_breve, treno("stazione,  0, 12, 200, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, Ronco\n"), in_treno, 2,
       senza_metri},
      {25, "the description cannot be read: a field that is not a number, a value too large for its field, "
           "or the file ends inside a row",
       "Reading itself failed: a value field that is not a number or is empty (a line that ends with a "
       "comma leaves an empty field), a number too large for its field, a gradient or a line speed that "
       "its cells cannot hold (found when its stretch is laid, at the next row of its kind or at the end of "
       "the file), the end of the file inside a row (a row short of values takes them from the following "
       "lines, and meets the end or the next row's keyword), an empty description (0 bytes), or, with "
       "--encoding utf-8, a character that Windows-1252 lacks or a byte that is not UTF-8. A description "
       "saved as UTF-16 (it begins with the byte-order mark FF FE or FE FF, or its first line has a NUL at "
       "every second byte) is refused before any field is read, with or without --encoding: read as the "
       "format reads a description, its bytes would be taken for fields one by one (a line description "
       "would then lack \"[generale]\", error 102, and a train description would compile with no row).",
       "The field that could not be read, named by the row's keyword and the field's name, with its text "
       "and the caret under it; a gradient or a speed refused later is blamed on its own row. A row cut "
       "short: the end of its last line, saying how many values it found. An empty description, or one "
       "saved as UTF-16: its line 1, saying what to do. A character that does not convert: that character.",
       "Give every row all its values, as numbers in their range.", linea_breve,
       treno("segnale,  2500,  2, 4\n"), in_treno, 2, senza_metri},
      {101, "line description missing", "The line description file does not exist.",
       "The line description as a whole (no line, no position).",
       "Give the right file name: NAME_linea.txt.", "", treno_vuoto, in_linea, 0, senza_metri},
      {102, "no \"[generale]\" section in the line description",
       "No field of the line description holds \"[generale]\" before its last one. An empty line "
       "description (0 bytes) has no field at all: that is error 25.",
       "The field most like \"[generale]\" (a misspelt header, named in the message), else the last field of "
       "the line description.",
       "Begin the line description with a \"[generale]\" line, and end it with \"[fine]\".",
       "lunghezza percorso,  3000\n[fine]\n", treno_vuoto, in_linea, 2, senza_metri},
      {103, "curve keyword without a class digit, or a plan longer than 1000000 metres",
       "A \"curva\" row's keyword field holds none of the digits 1 to 6, or the curves draw the plan past "
       "metre 1000000.",
       "The curve row.", "Write the class into the keyword: \"curvad1\" to \"curvad6\", \"curvas1\" to "
       "\"curvas6\".",
       linea("", "curva,  500,  300\n"), treno_vuoto, in_linea, 4, senza_metri},
      {1250, "header place taken: cell 1 value 1 or the line header's stamp already set",
       "The compiled scenario keeps a stamp in cell 1 (value 1) and in the line header; a row placed an "
       "object with a value in cell 1 (an abatement at 50 m, a signal at 0 m), or the finishing pass did.",
       "Nothing: no row, no position.",
       "Keep the first 100 m of the line free of abatements and signals.", linea_breve,
       treno("abbattimento,  50,  270\n"), in_nessuna, 0, senza_metri},
      {1251, "header place taken: cell 1 value 2 or the line header's check code already set",
       "The compiled scenario keeps a check code in cell 1 (value 2) and in the line header; a row placed "
       "an object with a second value in cell 1 (a signal at 0 m, a slowdown at 0 m).",
       "Nothing: no row, no position.",
       "Keep the first 100 m of the line free of signals and slowdowns.", linea_breve,
       treno("segnale,  0,  2, 0, 1, 0, 0, 2, 0, 0, 0, 0\n"), in_nessuna, 0, senza_metri},
  };
}

}  // namespace

// Builds the code table on first use and keeps it for the rest of the program. The static is
// initialised once, even when the first calls are concurrent, and the const vector is never
// resized, so entries, spans and pointers into it stay valid.
std::span<const voce_codice> voci_codici() {
  static const std::vector<voce_codice> voci = costruisci();
  // Converts to a span of const entries that refers to the static vector.
  return voci;
}

// Finds the first entry whose code equals codice by a linear scan of the table, and returns
// nullptr when no entry has that code; callers must test for null before reading the entry.
const voce_codice* voce_del_codice(int32_t codice) {
  // The span is only a pointer and a length over the static vector, so taking it on each call
  // costs nothing, and the first call also triggers the one-time build.
  const auto voci = voci_codici();
  auto v = std::find_if(voci.begin(), voci.end(), [&](const voce_codice& x) { return x.codice == codice; });
  // A span iterator need not be a raw pointer, so &*v turns the element that was found into the
  // pointer returned; it points into the static vector and stays valid.
  return v == voci.end() ? nullptr : &*v;
}
