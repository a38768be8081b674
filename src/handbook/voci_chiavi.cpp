// The handbook's entries for the row keywords of both descriptions, in the
// order the readers test them.
#include "handbook/voci.h"

#include "model/numeri_formato.h"
#include "reading/chiavi_righe.h"

namespace {

// Builds the keyword table, called only once, from voci_chiavi. The using-directive lets each
// codici list name the error codes unqualified. Each riconosce member is the reader's own keyword
// test from reading/chiavi_righe.h, so the handbook recognises exactly the keyword fields the
// reader does, and the prova text only describes that test in words. The order of the entries
// matters: voci_per_argomento reports the entries whose test a topic passes in this order.
std::vector<voce_chiave> costruisci() {
  using namespace codice_errore;
  // Each brace list fills voce_chiave by aggregate initialisation in declaration order (nome,
  // dove, prova, riconosce, genere, memorizza, ordine, codici, esempio), so a field added to or
  // moved in the struct must be added or moved in every entry. Each example follows its prova
  // text: "curvad1" holds class digit 1 and no "s", so it is a right-hand curve of class 1;
  // "ripetizione segnali 9 codici" holds no 4, so the 9 names nine codes; the board pair 100 and
  // 60 packs as 100 x 20 + 60 / 5 = 2012 and reads back as 5 x 20 = 100 and 5 x 12 = 60.
  return {
      {"lunghezza percorso", "line description, general section",
       "the keyword field holds \"lunghezza\" and \"percorso\", in any case", chiave_lunghezza, genere_riga::lunghezza,
       "Stores the length in the line figures (point-table slot 84, `fine`) and sizes the scenario: the "
       "line runs on for 7000 m past its end, so the plan has the metres 0 to L = length + 7000 and the "
       "track has the cells 0 to P = L / 50 (rounded, a half to the even number). Every position of every "
       "other row must leave room in these cells.",
       "Must come before every row that carries a position. A second length row sizes the scenario again "
       "and drops everything the rows before it placed.",
       {lunghezza_linea, lettura_fallita},
       "lunghezza percorso,  12000"},
      {"progressiva chilometrica", "line description, general section",
       "the keyword field holds \"progressiva\" and one of \"uno\", \"due\", \"tre\", in lower case "
       "(\"Progressiva\" with a capital is not recognised)",
       chiave_progressive, genere_riga::progressiva,
       "Three rows, \"uno\", \"due\" and \"tre\", give the three kilometre references (point-table slots 83, "
       "82 and 81). Once the general section is read they are put in order: the greatest position goes to "
       "slot 81, the smallest to slot 83. When two references share the greatest position all three are "
       "cleared (a warning says so, at the later of the two rows); when every position is 0 the references "
       "are chosen by their readings. A flag of 1 then adds 100 m to that reference's reading.",
       "Read only inside the general section; the same row further down is passed over. Positions and "
       "readings are checked once both descriptions are read: one off the 50 m grid is error 2 at its row.",
       {progressiva_fuori_griglia, lettura_fallita},
       "progressiva chilometrica uno,  0,  0,  0"},
      {"sfondo", "line description, general section",
       "the keyword field holds \"sfondo\" and one of \"uno\", \"due\", \"tre\", in lower case", chiave_sfondi, genere_riga::sfondo,
       "Three rows select the three backgrounds of the line header (point-table slot 85): \"sfondo uno\" "
       "in `inizio`, \"sfondo due\" in `posizione`, \"sfondo tre\" in `fine` (note the crossed order).",
       "Read only inside the general section.",
       {lettura_fallita},
       "sfondo uno,  1"},
      {"ripetizione segnali", "line description, general section",
       "the keyword field holds \"segnali\" and \"ripetizione\", in lower case; it must also name the number "
       "of codes, with the digit 4 or 9 (\"4\" is looked for first)",
       chiave_ripetizione, genere_riga::ripetizione,
       "Stores the stretch equipped with signal repetition in the train header (point-table slot 86): the "
       "two positions in `inizio` and `fine`, the number of codes (4 or 9) in `posizione`, or 0 when the "
       "second position is 0.",
       "Read only inside the general section.",
       {prima_ripetizione_fuori_griglia, seconda_ripetizione_fuori_griglia, ripetizione_senza_codici, lettura_fallita},
       "ripetizione segnali 9 codici,  0,  12000"},
      {"pendenza", "line description, rows after the general section",
       "the keyword field holds \"pendenza\", in any case", chiave_pendenza, genere_riga::pendenza,
       "Gradients are laid stretch by stretch. A row at position p ends the stretch of the row before it: "
       "that gradient fills every cell not yet given one, up to the cell before p / 50 (rounded), and at "
       "least one cell. The row's own gradient holds from there to the next row; the last one is carried "
       "to cell P - 3. Each cell stores the gradient plus 100 in `pendenza`; cells before the first row get "
       "gradient 0.",
       "Rows must ascend by position (a row that goes back is warned about: the stretch of the row before "
       "it then covers at most one cell); two rows in the same cell push the second stretch one cell on.",
       {oltre_la_linea, lettura_fallita},
       "pendenza,  0,  0"},
      {"curva", "line description, rows after the general section",
       "the keyword field holds \"curva\", in any case; it must hold a class digit from 1 to 6 (the first "
       "of 1, 2, 3, 4, 5, 6 found counts) and turns left when it holds an \"s\" in any case",
       chiave_curva, genere_riga::curva,
       "Draws the plan: the line leaves the origin heading north, runs straight up to the start, then turns "
       "its heading at every metre from start + 1 to start + length by the class's curvature: 1: 0.0001, "
       "2: 0.0002, 3: 0.0004, 4: 0.001, 5: 0.002, 6: 0.003 radians per metre (radii of 10000, 5000, 2500, "
       "1000, 500 and about 333 m). Without an \"s\" it turns right (towards east), with one left. After the "
       "last curve the plan runs straight to metre L - 2. Compiled without a plan (--no-plan) the rows are "
       "passed over.",
       "Curves must ascend by start: a curve that begins before the previous one ends is drawn only from "
       "where that one ended.",
       {oltre_la_linea, curva_rifiutata, lettura_fallita},
       "curvad1,  1500,  900"},
      {"montagna", "line description, rows after the general section",
       "the keyword field holds \"montagna\", in any case", chiave_montagna, genere_riga::montagna,
       "Gives the cells start / 50 to end / 50 - 1 (each rounded) the scenery kind in `montagna`. A kind "
       "above 10 stands for kind - 10 with a scenery marker (cell type 11) in every fourth cell of the "
       "stretch that holds no object. A stretch that begins 150 m or less after the previous mountain row "
       "ends (or before it) gets kind 3. A marker cell is still free for any object.",
       "The 150 m rule looks at the mountain row read just before, wherever it stands.",
       {oltre_la_linea, lettura_fallita},
       "montagna,  3000,  4500,  12"},
      {"indicatori_v", "line description, rows after the general section",
       "the keyword field holds \"indicatori_v\", in any case", chiave_indicatori, genere_riga::indicatori_v,
       "Places a speed-indicator board in cell p / 50 + 1 (rounded): cell type 6, values 1 to 3 the "
       "three speed pairs packed as s x 20 + d / 5 (100 and 60 give 2012), value 4 = strisces x 10 + "
       "strisced. Every reader takes a pair back as s = 5 x (v div 100) and d = 5 x (v mod 100), so a pair "
       "comes back as written only with both speeds multiples of 5 and d at most 495.",
       "The cell must be free: no earlier board, signboard or other object in it.",
       {oltre_la_linea, tabella_su_cella_presa, lettura_fallita},
       "indicatori_v,  5000,  100, 80, 60, 1,  100, 80, 60, 1"},
      {"cartello_indicatore", "line description, rows after the general section",
       "the keyword field holds \"indicat\" and \"cartello\", in any case", chiave_cartello, genere_riga::cartello,
       "Places a signboard in cell p / 50 + 1 (rounded): cell type 14, value 1 = the point-table slot that "
       "holds its text. Signboard texts take the slots 80, 79, 78 ... in the order of the rows. The text ends "
       "at the next comma: a text with more fields after a comma on its line is warned about, and one "
       "written in double quotes keeps its commas.",
       "The cell must be free. Every signboard takes a slot that stations could have used.",
       {oltre_la_linea, cartello_su_cella_presa, punti_esauriti, lettura_fallita},
       "cartello_indicatore,  6000,  (Ponte)(fiume)(Brea )"},
      {"percentuale massa frenata", "train description",
       "the keyword field holds \"frenata\" and \"massa\", in any case", chiave_massa_frenata, genere_riga::massa_frenata,
       "Stored in the train and line figures (point-table slot 84, `inizio`). Not checked.",
       "The last row of its kind counts; without one the value is 0.",
       {lettura_fallita},
       "percentuale massa frenata,  120"},
      {"numero vetture", "train description", "the keyword field holds \"vetture\", in any case",
       chiave_vetture, genere_riga::vetture,
       "Stored in the train and line figures (point-table slot 84, `posizione`). Not checked.",
       "The last row of its kind counts; without one the value is 0.",
       {lettura_fallita},
       "numero vetture,  5"},
      {"velocita", "train description", "the keyword field holds \"velocit\", in any case",
       chiave_velocita, genere_riga::velocita,
       "Line speeds are laid stretch by stretch, as gradients are: a row at position p ends the stretch of "
       "the row before it at the cell before p / 50 (rounded), and its own speed holds from there; the last "
       "is carried to cell P - 3. Each cell stores the speed / 5 (rounded) in `velocita`, so speeds count "
       "in steps of 5 km/h.",
       "Rows must ascend by position; the first should stand at 0.",
       {oltre_la_linea, lettura_fallita},
       "velocita,  0,  100"},
      {"aderenza", "train description", "the keyword field holds \"aderenza\", in any case",
       chiave_aderenza, genere_riga::aderenza,
       "Adhesion is laid stretch by stretch, as line speeds are, into `aderenza` of the cells (its low "
       "8 bits); the last is carried to cell P - 3.",
       "Rows must ascend by position; the first should stand at 0.",
       {oltre_la_linea, lettura_fallita},
       "aderenza,  0,  90"},
      {"orologio", "train description", "the keyword field holds \"orologio\", in any case",
       chiave_orologio, genere_riga::orologio,
       "Stored as written in the train header (point-table slot 86, `valore_c`, `valore_d`, `valore_e`). "
       "The three numbers may be separated by blanks alone.",
       "The last row of its kind counts.",
       {lettura_fallita},
       "orologio,  8  30  0"},
      {"sabbia", "train description", "the keyword field holds \"sabbia\", in any case", chiave_sabbia, genere_riga::sabbia,
       "Stored in the train header (point-table slot 86, `valore_a`). Not checked.",
       "The last row of its kind counts.",
       {lettura_fallita},
       "sabbia,  210"},
      {"segnale", "train description", "the keyword field holds \"segnale\", in any case", chiave_segnale, genere_riga::segnale,
       "Places a signal in cell p / 50 + 1 (rounded), so a signal at 2500 m stands in cell 51: cell type 1, "
       "value 1 = s1 x 10 + d1, value 2 = s2 x 10 + d2, value 3 = s3 x 10 + d3, value 4 = rapp x 10 + "
       "sx x 3 + dx, and its time (only when sx is 2). The approach marks (3 x sx + dx) x 10 + 1 to + 4 go "
       "into the cells 2, 4, 6 and 8 before it, whatever they hold.",
       "The signal's cell must be free: a station end marker, a slowdown cell, a board, an abatement or "
       "another signal placed by an earlier row refuses it. Rows of later kinds (abatements) must avoid "
       "the signal's cell.",
       {oltre_la_linea, segnale_su_cella_presa, lettura_fallita},
       "segnale,  2500,  2, 4, 0, 0, 0, 2, 1, 0, 0, 0"},
      {"rallentamento", "train description", "the keyword field holds \"rallentamento\", in any case",
       chiave_rallentamento, genere_riga::rallentamento,
       "Places the warning cell (p - 1200) / 50 + 1 (type 4, only for p above 1500), the start cell "
       "p / 50 + 1 (type 3) and the end cell (p + l) / 50 + 1 (type 2), all rounded, each with the speed "
       "v; with f_ta, the four cells right before the warning cell are numbered 1 to 4 (type 5). The "
       "finishing pass later adds code abatements around it.",
       "Its cells must be free, so signals, stations and abatements must stay out of them; rows after it "
       "must avoid them in turn.",
       {oltre_la_linea, avviso_su_cella_presa, inizio_su_cella_presa, fine_su_cella_presa, numerate_su_cella_presa,
        posto_prima_del_segnale, posto_nella_terna, posto_nella_spaziatura, lettura_fallita},
       "rallentamento,  7000,  60, 500, 0, 1, 60"},
      {"abbattimento", "train description", "the keyword field holds \"abbattimento\", in any case",
       chiave_abbattimento, genere_riga::abbattimento,
       "Places a code abatement in cell p / 50 (rounded, without the + 1 of signals): at a signal row's "
       "position it takes the cell just before the signal. Cell type 12 with the code in value 1, or "
       "type 13 when the code is 0 or below.",
       "The cell must be free; an abatement 50 m after a signal's position falls on the signal itself.",
       {oltre_la_linea, abbattimento_su_cella_presa, lettura_fallita},
       "abbattimento,  2500,  270"},
      {"stazione", "train description", "the keyword field holds \"stazione\", in any case",
       chiave_stazione, genere_riga::stazione,
       "Fills the next point-table slot (1, 2, 3 ...) with the station. Its area runs from position - "
       "length to position + 150 for kinds 5 and 6, from position - length to position + length for kinds "
       "7 and 8, and from position - length / 2 to position + length / 2 (+ 50 with scelta_c) for the "
       "others. For kinds below 25 the cell (area end) / 50 - 1 becomes the end marker (type 10, value 1 = "
       "the slot), and, except for kinds 5 and 6, the four cells before it get the marks 81 to 84. These "
       "writes set the cell's type and value 1 (and the marks) whatever earlier rows put there, and leave the "
       "rest of the cell as they left it: over a signal, the end marker keeps the signal's values 2 to 4 and "
       "its time. The name ends at the next comma (\"Borgo, San Dalmazzo\" stores \"Borgo\", with a "
       "warning); in double quotes it keeps its commas. The hours, minutes and seconds (0, 0, 0 for none) "
       "are held against the line's limits by the timetable check: a time no train can keep is a warning "
       "(scenario explain timetable).",
       "Stations must come in line order, with at least 350 m between the end of one area and the start "
       "of the next. Write them before signals and abatements, which refuse the end-marker cells; a "
       "station written after a signal takes the signal's cell without a word, keeping the signal's value 4.",
       {oltre_la_linea, stazione_fuori_griglia, lunghezza_stazione, fine_stazione_all_inizio, stazioni_vicine,
        punti_esauriti, lettura_fallita},
       "stazione,  0, 8, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 30, 0, Pratolungo"},
  };
}

}  // namespace

// Builds the table on the first call and keeps it for the rest of the program. A function-local
// static is initialised once, even when several threads make the first call at the same time, so
// every caller sees the same entries and the pointers handed out by voci_per_argomento stay valid.
std::span<const voce_chiave> voci_chiavi() {
  // Being const, the vector is never changed after costruisci returns, so no reallocation can move
  // the entries that spans and pointers refer to.
  static const std::vector<voce_chiave> voci = costruisci();
  // The vector converts implicitly to a span of const entries; the span only refers to the static
  // vector and owns none of the entries.
  return voci;
}

// Resolves a topic in two passes. The first is an exact, case-sensitive match against each entry's
// nome, and a match there is returned alone. Only when no name matches does the second pass ask
// every entry's keyword test. So "segnale" gives just the signal entry, "lunghezza percorso"
// matches by name only when spelt with its single space, and a topic that is no entry's name comes
// back with every entry whose test accepts it, in table order, or with none.
std::vector<const voce_chiave*> voci_per_argomento(std::string_view argomento) {
  // Filled only by the second pass; the exact-name pass returns a fresh one-element vector of its
  // own.
  std::vector<const voce_chiave*> trovate;
  // A name match ends the search at once, so an exact name never also lists other entries whose
  // tests it happens to pass.
  for (const voce_chiave& v : voci_chiavi()) {
    // The braced list builds a vector that holds just this entry's address; the address points
    // into the static table and stays valid.
    if (argomento == v.nome) return {&v};
  }
  // The topic is handed to each test as if it were a row's keyword field. Each entry must supply a
  // test, as every entry in costruisci does, because the pointer is called without a check.
  for (const voce_chiave& v : voci_chiavi()) {
    // Several entries may accept the same topic; all of them are kept, in the order of the table.
    if (v.riconosce(argomento)) trovate.push_back(&v);
  }
  // The vector is empty when neither pass matched, and the caller decides what to report then.
  return trovate;
}
