// The handbook's entries for the row keywords of both descriptions, in the
// order the readers test them.
#include "handbook/voci.h"

#include "reading/chiavi_righe.h"

namespace {

bool progressiva(std::string_view c) {
  return chiave_progressiva(c, "uno") || chiave_progressiva(c, "due") || chiave_progressiva(c, "tre");
}
bool sfondo(std::string_view c) {
  return chiave_sfondo(c, "uno") || chiave_sfondo(c, "due") || chiave_sfondo(c, "tre");
}

const campo_voce posizione_riga{"position", "m", "0 up to 50 x P - 100", "32-bit",
                                "metres from the start of the line"};

std::vector<voce_chiave> costruisci() {
  return {
      {"lunghezza percorso", "line description, general section",
       "the keyword field holds \"lunghezza\" and \"percorso\", in any case", chiave_lunghezza,
       {{"length", "m", "0 to 1000000", "32-bit", "length of the line"}},
       "Stores the length in the line figures (point-table slot 84, `fine`) and sizes the scenario: the "
       "line runs on for 7000 m past its end, so the plan has the metres 0 to L = length + 7000 and the "
       "track has the cells 0 to P = L / 50 (rounded, a half to the even number). Every position of every "
       "other row must leave room in these cells.",
       "Must come before every row that carries a position. A second length row sizes the scenario again "
       "and drops everything the rows before it placed.",
       {1, 25},
       "lunghezza percorso,  12000"},
      {"progressiva chilometrica", "line description, general section",
       "the keyword field holds \"progressiva\" and one of \"uno\", \"due\", \"tre\", in lower case "
       "(\"Progressiva\" with a capital is not recognised)",
       progressiva,
       {{"position", "m", "a multiple of 50", "32-bit", "where along the line the reference stands"},
        {"reading", "m", "a multiple of 50", "32-bit", "the kilometre reading at that position"},
        {"flag", "", "0 or 1", "32-bit", "1 adds 100 m to the reading"}},
       "Three rows, \"uno\", \"due\" and \"tre\", give the three kilometre references (point-table slots 83, "
       "82 and 81). Once the general section is read they are put in order: the greatest position goes to "
       "slot 81, the smallest to slot 83. When two references share the greatest position all three are "
       "cleared; when every position is 0 the references are chosen by their readings. A flag of 1 then "
       "adds 100 m to that reference's reading.",
       "Read only inside the general section; the same row further down is passed over.",
       {2, 25},
       "progressiva chilometrica uno,  0,  0,  0"},
      {"sfondo", "line description, general section",
       "the keyword field holds \"sfondo\" and one of \"uno\", \"due\", \"tre\", in lower case", sfondo,
       {{"background", "", "a whole number", "32-bit", "the background the simulator shows"}},
       "Three rows select the three backgrounds of the line header (point-table slot 85): \"sfondo uno\" "
       "in `inizio`, \"sfondo due\" in `posizione`, \"sfondo tre\" in `fine` (note the crossed order).",
       "Read only inside the general section.",
       {25},
       "sfondo uno,  1"},
      {"ripetizione segnali", "line description, general section",
       "the keyword field holds \"segnali\" and \"ripetizione\", in lower case; it must also name the number "
       "of codes, with the digit 4 or 9 (\"4\" is looked for first)",
       chiave_ripetizione,
       {{"first position", "m", "a multiple of 50", "32-bit", "where signal repetition begins"},
        {"second position", "m", "a multiple of 50", "32-bit", "where it ends; 0 for no repetition"}},
       "Stores the stretch equipped with signal repetition in the train header (point-table slot 86): the "
       "two positions in `inizio` and `fine`, the number of codes (4 or 9) in `posizione`, or 0 when the "
       "second position is 0.",
       "Read only inside the general section.",
       {3, 4, 5, 25},
       "ripetizione segnali 9 codici,  0,  12000"},
      {"pendenza", "line description, rows after the general section",
       "the keyword field holds \"pendenza\", in any case", chiave_pendenza,
       {posizione_riga, {"gradient", "per mille", "-100 to 155", "32-bit", "the gradient from this position on"}},
       "Gradients are laid stretch by stretch. A row at position p ends the stretch of the row before it: "
       "that gradient fills every cell not yet given one, up to the cell before p / 50 (rounded), and at "
       "least one cell. The row's own gradient holds from there to the next row; the last one is carried "
       "to cell P - 3. Each cell stores the gradient plus 100 in `pendenza`; cells before the first row get "
       "gradient 0.",
       "Rows must ascend by position; two rows in the same cell push the second stretch one cell on.",
       {15, 25},
       "pendenza,  0,  0"},
      {"curva", "line description, rows after the general section",
       "the keyword field holds \"curva\", in any case; it must hold a class digit from 1 to 6 (the first "
       "of 1, 2, 3, 4, 5, 6 found counts) and turns left when it holds an \"s\" in any case",
       chiave_curva,
       {{"start", "m", "0 up to 50 x P - 100", "32-bit", "where the curve begins"},
        {"length", "m", "1 or more", "32-bit", "how long it turns"}},
       "Draws the plan: the line leaves the origin heading north, runs straight up to the start, then turns "
       "its heading at every metre from start + 1 to start + length by the class's curvature: 1: 0.0001, "
       "2: 0.0002, 3: 0.0004, 4: 0.001, 5: 0.002, 6: 0.003 radians per metre (radii of 10000, 5000, 2500, "
       "1000, 500 and about 333 m). Without an \"s\" it turns right (towards east), with one left. After the "
       "last curve the plan runs straight to metre L - 2. Compiled without a plan (--no-plan) the rows are "
       "passed over.",
       "Curves must ascend by start: a curve that begins before the previous one ends is drawn only from "
       "where that one ended.",
       {15, 103, 25},
       "curvad1,  1500,  900"},
      {"montagna", "line description, rows after the general section",
       "the keyword field holds \"montagna\", in any case", chiave_montagna,
       {{"start", "m", "0 up to 50 x P - 100", "32-bit", "where the scenery begins"},
        {"end", "m", "after the start", "32-bit", "where it ends"},
        {"kind", "", "1 to 10, or 11 to 20 with markers", "32-bit", "the scenery kind"}},
       "Gives the cells start / 50 to end / 50 - 1 (each rounded) the scenery kind in `montagna`. A kind "
       "above 10 stands for kind - 10 with a scenery marker (cell type 11) in every fourth cell of the "
       "stretch that holds no object. A stretch that begins 150 m or less after the previous mountain row "
       "ends (or before it) gets kind 3. A marker cell is still free for any object.",
       "The 150 m rule looks at the mountain row read just before, wherever it stands.",
       {15, 25},
       "montagna,  3000,  4500,  12"},
      {"indicatori_v", "line description, rows after the general section",
       "the keyword field holds \"indicatori_v\", in any case", chiave_indicatori,
       {posizione_riga,
        {"vas", "km/h", "0 to 1638", "32-bit", "first speed of the s-group"},
        {"vbs", "km/h", "0 to 1638", "32-bit", "second speed of the s-group"},
        {"vcs", "km/h", "0 to 1638", "32-bit", "third speed of the s-group"},
        {"strisces", "", "0 to 9", "16-bit", "stripes of the s-group"},
        {"vad", "km/h", "multiples of 5", "32-bit", "first speed of the d-group"},
        {"vbd", "km/h", "multiples of 5", "32-bit", "second speed of the d-group"},
        {"vcd", "km/h", "multiples of 5", "32-bit", "third speed of the d-group"},
        {"strisced", "", "0 to 9", "16-bit", "stripes of the d-group"}},
       "Places a speed-indicator board in cell p / 50 + 1 (rounded): cell type 6, values 1 to 3 the "
       "three speed pairs packed as s x 20 + d / 5 (100 and 60 give 2012), value 4 = strisces x 10 + "
       "strisced.",
       "The cell must be free: no earlier board, signboard or other object in it.",
       {15, 21, 25},
       "indicatori_v,  5000,  100, 80, 60, 1,  100, 80, 60, 1"},
      {"cartello_indicatore", "line description, rows after the general section",
       "the keyword field holds \"indicat\" and \"cartello\", in any case", chiave_cartello,
       {posizione_riga,
        {"text", "", "up to 65535 bytes", "text",
         "the signboard's text, up to the next comma (in double quotes it may hold commas)"}},
       "Places a signboard in cell p / 50 + 1 (rounded): cell type 14, value 1 = the point-table slot that "
       "holds its text. Signboard texts take the slots 80, 79, 78 ... in the order of the rows.",
       "The cell must be free. Every signboard takes a slot that stations could have used.",
       {15, 6, 10, 25},
       "cartello_indicatore,  6000,  (Ponte)(fiume)(Brea )"},
      {"percentuale massa frenata", "train description",
       "the keyword field holds \"frenata\" and \"massa\", in any case", chiave_massa_frenata,
       {{"percentage", "%", "a whole number", "32-bit", "braked-mass percentage of the train"}},
       "Stored in the train and line figures (point-table slot 84, `inizio`). Not checked.",
       "The last row of its kind counts; without one the value is 0.",
       {25},
       "percentuale massa frenata,  120"},
      {"numero vetture", "train description", "the keyword field holds \"vetture\", in any case",
       chiave_vetture,
       {{"cars", "", "a whole number", "32-bit", "number of cars of the train"}},
       "Stored in the train and line figures (point-table slot 84, `posizione`). Not checked.",
       "The last row of its kind counts; without one the value is 0.",
       {25},
       "numero vetture,  5"},
      {"velocita", "train description", "the keyword field holds \"velocit\", in any case",
       chiave_velocita,
       {posizione_riga, {"speed", "km/h", "0 to 1277", "32-bit", "line speed from this position on"}},
       "Line speeds are laid stretch by stretch, as gradients are: a row at position p ends the stretch of "
       "the row before it at the cell before p / 50 (rounded), and its own speed holds from there; the last "
       "is carried to cell P - 3. Each cell stores the speed / 5 (rounded) in `velocita`, so speeds count "
       "in steps of 5 km/h.",
       "Rows must ascend by position; the first should stand at 0.",
       {15, 25},
       "velocita,  0,  100"},
      {"aderenza", "train description", "the keyword field holds \"aderenza\", in any case",
       chiave_aderenza,
       {posizione_riga, {"adhesion", "", "0 to 255 (usually 68 to 95)", "32-bit", "adhesion from this position on"}},
       "Adhesion is laid stretch by stretch, as line speeds are, into `aderenza` of the cells (its low "
       "8 bits); the last is carried to cell P - 3.",
       "Rows must ascend by position; the first should stand at 0.",
       {15, 25},
       "aderenza,  0,  90"},
      {"orologio", "train description", "the keyword field holds \"orologio\", in any case",
       chiave_orologio,
       {{"hours", "h", "0 to 23", "16-bit", "the clock at the start of the run"},
        {"minutes", "min", "0 to 59", "16-bit", ""},
        {"seconds", "s", "0 to 59", "16-bit", ""}},
       "Stored in the train header (point-table slot 86, `valore_c`, `valore_d`, `valore_e`). The three "
       "numbers may be separated by blanks alone.",
       "The last row of its kind counts.",
       {25},
       "orologio,  8  30  0"},
      {"sabbia", "train description", "the keyword field holds \"sabbia\", in any case", chiave_sabbia,
       {{"sand", "", "-32768 to 32767", "16-bit", "the train's sand"}},
       "Stored in the train header (point-table slot 86, `valore_a`). Not checked.",
       "The last row of its kind counts.",
       {25},
       "sabbia,  210"},
      {"segnale", "train description", "the keyword field holds \"segnale\", in any case", chiave_segnale,
       {posizione_riga,
        {"sx", "", "usually 2", "32-bit", "into value 4 and the marks; only 2 keeps the signal's time"},
        {"s1", "", "0 to 9", "32-bit", "tens of value 1"},
        {"s2", "", "0 to 9", "32-bit", "tens of value 2"},
        {"s3", "", "0 to 9", "32-bit", "tens of value 3"},
        {"rapp", "", "0 or 1", "32-bit", "tens of value 4"},
        {"dx", "", "0 to 2", "32-bit", "into value 4 and the marks"},
        {"d1", "", "0 to 9", "32-bit", "units of value 1"},
        {"d2", "", "0 to 9", "32-bit", "units of value 2"},
        {"d3", "", "0 to 9", "32-bit", "units of value 3"},
        {"tempo", "", "0, or 101 to 255", "32-bit", "the signal's time; 1 to 100 count as 101"}},
       "Places a signal in cell p / 50 + 1 (rounded), so a signal at 2500 m stands in cell 51: cell type 1, "
       "value 1 = s1 x 10 + d1, value 2 = s2 x 10 + d2, value 3 = s3 x 10 + d3, value 4 = rapp x 10 + "
       "sx x 3 + dx, and its time (only when sx is 2). The approach marks (3 x sx + dx) x 10 + 1 to + 4 go "
       "into the cells 2, 4, 6 and 8 before it, whatever they hold.",
       "The signal's cell must be free: a station end marker, a slowdown cell, a board, an abatement or "
       "another signal placed by an earlier row refuses it. Rows of later kinds (abatements) must avoid "
       "the signal's cell.",
       {15, 16, 25},
       "segnale,  2500,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0"},
      {"rallentamento", "train description", "the keyword field holds \"rallentamento\", in any case",
       chiave_rallentamento,
       {{"position", "m", "0 up to 50 x P - 100", "32-bit", "where the slowdown begins"},
        {"v", "km/h", "a multiple of 5", "32-bit", "speed through the slowdown"},
        {"l", "m", "0 or more", "32-bit", "its length"},
        {"f_tt", "", "a whole number", "32-bit", "value kept in the start and end cells"},
        {"f_ta", "", "0 or 1", "32-bit", "1: also number the four cells before the warning"},
        {"d_v", "", "0, or the speed", "32-bit", "value kept in every cell of the slowdown; 0 leaves it out"}},
       "Places the warning cell (p - 1200) / 50 + 1 (type 4, only for p above 1500), the start cell "
       "p / 50 + 1 (type 3) and the end cell (p + l) / 50 + 1 (type 2), all rounded, each with the speed "
       "v; with f_ta, the four cells right before the warning cell are numbered 1 to 4 (type 5). The "
       "finishing pass later adds code abatements around it.",
       "Its cells must be free, so signals, stations and abatements must stay out of them; rows after it "
       "must avoid them in turn.",
       {15, 17, 18, 19, 20, 11, 12, 13, 25},
       "rallentamento,  7000,  60, 500, 0, 1, 60"},
      {"abbattimento", "train description", "the keyword field holds \"abbattimento\", in any case",
       chiave_abbattimento,
       {posizione_riga, {"code", "", "1 to 32767, or 0", "32-bit", "the code value; 0 or below for none"}},
       "Places a code abatement in cell p / 50 (rounded, without the + 1 of signals): at a signal row's "
       "position it takes the cell just before the signal. Cell type 12 with the code in value 1, or "
       "type 13 when the code is 0 or below.",
       "The cell must be free; an abatement 50 m after a signal's position falls on the signal itself.",
       {15, 7, 25},
       "abbattimento,  2500,  270"},
      {"stazione", "train description", "the keyword field holds \"stazione\", in any case",
       chiave_stazione,
       {{"position", "m", "a multiple of 50, up to 50 x P - 800", "32-bit", "where the station stands"},
        {"kind", "", "0 to 255", "8-bit", "sets the area and the cells (below): 5 or 6, 7 or 8, 25 and up, others"},
        {"length", "m", "a multiple of 100", "32-bit", "length of the station"},
        {"scelta_a", "", "0 to 255", "8-bit", "option"},
        {"scelta_b", "", "0 to 255", "8-bit", "option; kept only from 600 m up, never for the first station"},
        {"scelta_c", "", "0 to 255", "8-bit", "non-zero: the area ends 50 m further (not kinds 5 to 8)"},
        {"valore_a", "", "-32768 to 32767", "16-bit", ""},
        {"valore_b", "", "-32768 to 32767", "16-bit", ""},
        {"scelta_d", "", "0 to 255", "8-bit", ""},
        {"valore_c", "", "-32768 to 32767", "16-bit", ""},
        {"valore_d", "", "-32768 to 32767", "16-bit", ""},
        {"valore_e", "", "-32768 to 32767", "16-bit", ""},
        {"valore_f", "", "0 to 255", "8-bit", ""},
        {"hours", "h", "0 to 23", "32-bit", "timetable time; 0 0 0 for none"},
        {"minutes", "min", "0 to 59", "32-bit", ""},
        {"seconds", "s", "0 to 59", "32-bit", ""},
        {"name", "", "up to 65535 bytes", "text", "the station's name"}},
       "Fills the next point-table slot (1, 2, 3 ...) with the station. Its area runs from position - "
       "length to position + 150 for kinds 5 and 6, from position - length to position + length for kinds "
       "7 and 8, and from position - length / 2 to position + length / 2 (+ 50 with scelta_c) for the "
       "others. For kinds below 25 the cell (area end) / 50 - 1 becomes the end marker (type 10, value 1 = "
       "the slot), and, except for kinds 5 and 6, the four cells before it get the marks 81 to 84. These "
       "cell writes replace whatever earlier rows put there.",
       "Stations must come in line order, with at least 350 m between the end of one area and the start "
       "of the next. Write them before signals and abatements, which refuse the end-marker cells; a "
       "station written after a signal silently replaces it.",
       {15, 8, 9, 24, 22, 10, 25},
       "stazione,  0, 8, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 30, 0, Pratolungo"},
  };
}

}  // namespace

std::span<const voce_chiave> voci_chiavi() {
  static const std::vector<voce_chiave> voci = costruisci();
  return voci;
}

std::vector<const voce_chiave*> voci_per_argomento(std::string_view argomento) {
  std::vector<const voce_chiave*> trovate;
  for (const voce_chiave& v : voci_chiavi()) {
    if (argomento == v.nome) return {&v};
  }
  for (const voce_chiave& v : voci_chiavi()) {
    if (v.riconosce(argomento)) trovate.push_back(&v);
  }
  return trovate;
}
