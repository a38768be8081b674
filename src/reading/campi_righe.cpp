// The table of every row kind's fields.
#include "reading/campi_righe.h"

#include <array>
#include <cstdint>

#include "model/area_lavoro.h"
#include "reading/chiavi_righe.h"

namespace {

// Short names for the read widths; in libero the width also picks a free field's bounds: u8 gives
// 0 to 255, i16 the 16-bit range, anything else the 32-bit one.
constexpr lettura_campo i32 = lettura_campo::intero_32;
constexpr lettura_campo i16 = lettura_campo::intero_16;
constexpr lettura_campo u8 = lettura_campo::byte;
constexpr lettura_campo txt = lettura_campo::testo;

// avvisi_valori looks only at avviso fields; errore fields carry an error number in their
// out-of-range words, and nessuno fields are kept whatever they hold.
constexpr controllo_campo nessuno = controllo_campo::nessuno;
constexpr controllo_campo errore = controllo_campo::errore;
constexpr controllo_campo avviso = controllo_campo::avviso;

// Bounds of a field whose range is only a step.
constexpr int64_t tutti_min = INT32_MIN;
// With these bounds every 32-bit value is in range, so only the step can fail; a warned field
// whose maximum reaches INT32_MAX, like a slowdown's length, is worded "is below" its minimum
// rather than "is outside" its range.
constexpr int64_t tutti_max = INT32_MAX;

// A value the compiler keeps as read, whatever it is.
constexpr campo_riga libero(const char* nome, const char* unita, lettura_campo letto, const char* conservato,
                            const char* significato) {
  // Check nessuno with step 1 means avvisi_valori never warns about a free field; its bounds only
  // follow the read width.
  const char* intervallo = letto == u8 ? "0 to 255" : letto == i16 ? "-32768 to 32767" : "any whole number";
  const int64_t minimo = letto == u8 ? 0 : letto == i16 ? INT16_MIN : tutti_min;
  const int64_t massimo = letto == u8 ? 255 : letto == i16 ? INT16_MAX : tutti_max;
  return {nome, unita, letto, nessuno, minimo, massimo, 1, false, intervallo, conservato, "cannot be read: error 25",
          significato};
}

// The position of a row that stands in the cell of the rule `cella`.
constexpr campo_riga posizione(const char* nome, const char* cella, const char* significato) {
  // A position gets the whole 32-bit span and check posizione, leaving it to the cell check that
  // ends the row loop with code 15, while `cella` tells which cell the row lands in.
  return {nome,
          "m",
          i32,
          controllo_campo::posizione,
          tutti_min,
          tutti_max,
          1,
          false,
          "0 up to the line's length",
          cella,
          "the row needs (p + 100) / 50 to be at most the last cell P, else error 15; a position beyond the line's "
          "length stands in the 7000 m the line runs on past its end, and is warned about",
          significato};
}

// Rounding ties to even, so 2530 m gives 50.6 + 1, cell 52, and 2525 m gives 51.5, also cell 52.
constexpr campo_riga posizione_oggetto = posizione(
    "position", "turned into the cell p / 50 + 1 (rounded): the cell after the one that holds p",
    "metres from the start of the line");
// A stretch row at 2530 m starts its value in cell 51 (50.6 rounded), where the row before it
// stops.
constexpr campo_riga posizione_tratto = posizione(
    "position", "ends the stretch of the row before at the cell p / 50 (rounded); this row's value holds from there",
    "metres from the start of the line; the rows ascend");

// Speed boards: each pair of speeds is packed as s x 20 + d / 5 and read
// back as s = 5 x (v div 100), d = 5 x (v mod 100).
constexpr const char* impacco_tabella =
    "packed with its d-speed as s x 20 + d / 5 in one 16-bit value of the cell (beyond 16 bits: error 25)";
// Worked pair: s = 100 and d = 60 pack as 100 x 20 + 60 / 5 = 2012, read back as s = 5 x 20 = 100
// and d = 5 x 12 = 60; d / 5 must stay below 100, hence the d-speeds' 495.
constexpr const char* fuori_tabella = "a board's pair is read back as s = 5 x (v div 100) and d = 5 x (v mod 100)";

// Signals: three pairs packed as s x 10 + d, and rapp x 10 + sx x 3 + dx.
constexpr const char* fuori_decine = "the pair is kept as s x 10 + d in 16 bits, and reads otherwise beyond them";
// With s = 4 and d = 12 the pair is kept as 52, which reads back as s = 5, d = 2.
constexpr const char* fuori_unita = "the pair is kept as s x 10 + d, so a d of 10 or more carries into s";

// Shared by the clock's three fields, each of which reports as a time-of-day warning.
constexpr const char* fuori_ora = "kept as written; a time after midnight is written from 0";

// The last cell P follows from the length: the embedded line's 227550 m give (227550 + 7000) / 50
// = 4691.
constexpr std::array campi_lunghezza{
    campo_riga{"length", "m", i32, errore, 0, 1000000, 1, false, "0 to 1000000",
               "kept in the line figures (point-table slot 84, `fine`); sizes the cells 0 to P = (length + 7000) / 50",
               "error 1", "length of the line"},
};

// Only the 50 m step can fail here: 125 is error 2, while -50 passes.
constexpr std::array campi_progressiva{
    campo_riga{"position", "m", i32, errore, tutti_min, tutti_max, 50, false, "a multiple of 50",
               "kept as read (point-table slots 81 to 83, `inizio`), the three references ordered by it",
               "error 2", "where along the line the reference stands"},
    campo_riga{"reading", "m", i32, errore, tutti_min, tutti_max, 50, false, "a multiple of 50",
               "kept as read (`fine`), 100 more with the flag 1", "error 2",
               "the kilometre reading at that position"},
    libero("flag", "", i32, "kept as read (`posizione`)",
           "1 adds 100 m to the reading; any other value adds nothing (the embedded line uses 0 and 1)"),
};

constexpr std::array campi_sfondo{
    libero("background", "", i32, "kept as read in the line header (point-table slot 85)",
           "the background the simulator shows; what each number shows is the simulator's (the embedded line "
           "writes 1, 0 and 0)"),
};

constexpr std::array campi_ripetizione{
    campo_riga{"first position", "m", i32, errore, tutti_min, tutti_max, 50, false, "a multiple of 50",
               "kept as read in the train header (point-table slot 86, `inizio`)", "error 3",
               "where signal repetition begins"},
    campo_riga{"second position", "m", i32, errore, tutti_min, tutti_max, 50, false, "a multiple of 50",
               "kept as read (`fine`); 0 also sets the number of codes to 0", "error 4",
               "where it ends; 0 for no repetition"},
};

// Stored with an offset of 100 so one byte spans the range: -100 becomes 0 and 155 becomes 255.
constexpr std::array campi_pendenza{
    posizione_tratto,
    campo_riga{"gradient", "per mille", i32, errore, -100, 155, 1, false, "-100 to 155",
               "the gradient + 100 in the byte `pendenza` of each cell of the stretch",
               "error 25 when the stretch is laid", "the gradient from this position on"},
};

// The start goes through the row-position check; the length is free, so a negative one is kept and
// turns no metre.
constexpr std::array campi_curva{
    posizione("start", "the plan turns from metre start + 1", "where the curve begins"),
    libero("length", "m", i32, "the plan turns at every metre up to start + length",
           "how long it turns; 0 or less turns no metre"),
};

// For start 1000 and end 2000 the stretch covers cells 20 to 39; a kind of 265 is laid as 255 with
// markers, the largest a byte holds.
constexpr std::array campi_montagna{
    posizione("start", "the first cell of the stretch is start / 50 (rounded)", "where the scenery begins"),
    libero("end", "m", i32, "the last cell of the stretch is end / 50 - 1 (rounded)",
           "where it ends; an end at or before the start gives no cell"),
    campo_riga{"kind", "", i32, avviso, 0, 265, 1, false, "0 to 10, or 11 to 265 (kind - 10 with markers)",
               "the kind (less 10 above 10) in the byte `montagna` of each cell of the stretch; above 10 every "
               "fourth cell without an object also gets a scenery marker",
               "a stretch that begins 150 m or less after the previous mountain row ends (or before it) gets kind "
               "3; beyond 265 or below 0 only the low 8 bits are kept",
               "the scenery kind; what each kind shows is the simulator's (the embedded line has no mountain rows)"},
};

// legato indexes the field a value carries into: vas (1) and vad (5) point at each other, as do
// the other s and d pairs and the two stripe counts, so a vas stored otherwise also names vad when
// vad too is stored otherwise and in range. Speeds step by 5, so an in-range 1633 is a speed-step
// warning offering 1630 or 1635.
constexpr std::array campi_indicatori{
    posizione_oggetto,
    campo_riga{"vas", "km/h", i32, avviso, 0, 1635, 5, false, "0 to 1635, a multiple of 5", impacco_tabella,
               fuori_tabella, "first speed of the s-group", 5},
    campo_riga{"vbs", "km/h", i32, avviso, 0, 1635, 5, false, "0 to 1635, a multiple of 5", impacco_tabella,
               fuori_tabella, "second speed of the s-group", 6},
    campo_riga{"vcs", "km/h", i32, avviso, 0, 1635, 5, false, "0 to 1635, a multiple of 5", impacco_tabella,
               fuori_tabella, "third speed of the s-group", 7},
    campo_riga{"strisces", "", i16, avviso, 0, 3276, 1, false, "0 to 3276",
               "the tens of value 4 of the cell (strisces x 10 + strisced, 16 bits)",
               "value 4 is read back as strisces = v div 10: a negative count reads otherwise",
               "stripes of the s-group", 8},
    campo_riga{"vad", "km/h", i32, avviso, 0, 495, 5, false, "0 to 495, a multiple of 5",
               "packed with its s-speed, in the units and tens of the pair", fuori_tabella, "first speed of the d-group", 1},
    campo_riga{"vbd", "km/h", i32, avviso, 0, 495, 5, false, "0 to 495, a multiple of 5",
               "packed with its s-speed, in the units and tens of the pair", fuori_tabella, "second speed of the d-group", 2},
    campo_riga{"vcd", "km/h", i32, avviso, 0, 495, 5, false, "0 to 495, a multiple of 5",
               "packed with its s-speed, in the units and tens of the pair", fuori_tabella, "third speed of the d-group", 3},
    campo_riga{"strisced", "", i16, avviso, 0, 9, 1, false, "0 to 9", "the units of value 4 of the cell",
               "value 4 is read back as strisced = v mod 10: 10 or more carries into strisces",
               "stripes of the d-group", 4},
};

// Checked as text, not as a number (step 0, bounds 0), so avvisi_valori never warns about it.
constexpr std::array campi_cartello{
    posizione_oggetto,
    campo_riga{"text", "", txt, controllo_campo::testo, 0, 0, 0, false, "up to 65535 bytes",
               "byte for byte in the next free point-table slot from 80 downward; the cell holds the slot",
               "a longer text cannot be read: error 25",
               "the signboard's text, up to the next comma (in double quotes it may hold commas); the embedded "
               "line writes three groups in brackets, \"(Ponte)(fiume)(Brea )\""},
};

// Braked mass and cars are free 32-bit values, never warned about.
constexpr std::array campi_massa_frenata{
    libero("percentage", "%", i32, "kept as read in the line figures (point-table slot 84, `inizio`)",
           "braked-mass percentage of the train (the embedded train: 120)"),
};

constexpr std::array campi_vetture{
    libero("cars", "", i32, "kept as read in the line figures (point-table slot 84, `posizione`)",
           "number of cars of the train (the embedded train: 5)"),
};

// speed / 5 must fit a byte, hence 1275 = 255 x 5; 1273 is in range but off the step, so it is a
// speed-step warning offering 1270 or 1275, while 1280 is outside and is offered 0 to 1275.
constexpr std::array campi_velocita{
    posizione_tratto,
    campo_riga{"speed", "km/h", i32, avviso, 0, 1275, 5, false, "0 to 1275, a multiple of 5",
               "speed / 5 (rounded) in the byte `velocita` of each cell of the stretch",
               "a speed off the 5 km/h step is kept rounded to it; below 0 or above 1277 it is error 25 when the "
               "stretch is laid",
               "line speed from this position on"},
};

constexpr std::array campi_aderenza{
    posizione_tratto,
    campo_riga{"adhesion", "", i32, avviso, 0, 255, 1, false, "0 to 255",
               "the byte `aderenza` of each cell of the stretch", "only its low 8 bits are kept",
               "adhesion from this position on; its scale is the simulator's (the embedded train uses 68 to 95)"},
};

// legato chains the clock: seconds (2) carry into minutes (1), minutes into hours (0), hours into
// none (-1); the last member makes every one of them a time-of-day warning whatever went wrong.
constexpr std::array campi_orologio{
    campo_riga{"hours", "h", i16, avviso, 0, 23, 1, false, "0 to 23", "kept as read in the train header "
               "(point-table slot 86, `valore_c`)", fuori_ora, "the clock at the start of the run", -1, "time-of-day"},
    campo_riga{"minutes", "min", i16, avviso, 0, 59, 1, false, "0 to 59", "kept as read (`valore_d`)", fuori_ora, "", 0,
               "time-of-day"},
    campo_riga{"seconds", "s", i16, avviso, 0, 59, 1, false, "0 to 59", "kept as read (`valore_e`)", fuori_ora, "", 1,
               "time-of-day"},
};

constexpr std::array campi_sabbia{
    libero("sand", "", i16, "kept as read in the train header (point-table slot 86, `valore_a`)",
           "the train's sand; its scale is the simulator's (the embedded train: 210)"),
};

// legato links dx to sx, sx to rapp and rapp back to dx, a ring the warning loop leaves on
// reaching the starting field or one already named; each d links to its s and each s to its d.
// tempo's anche_zero lets 0 pass below its minimum 101, so 0 and 101 to 255 are in range and 50 is
// not.
constexpr std::array campi_segnale{
    posizione_oggetto,
    campo_riga{"sx", "", i32, avviso, 0, 3, 1, false, "0 to 3",
               "value 4 of the cell holds rapp x 10 + sx x 3 + dx; also in the approach marks",
               "value 4 is read back as sx = (v mod 10) div 3: above 3 it carries into rapp",
               "only 2 keeps the signal's time; what the numbers show is the simulator's (embedded: 2 everywhere)", 5},
    campo_riga{"s1", "", i32, avviso, 0, 3276, 1, false, "0 to 3276", "the tens of value 1 (s1 x 10 + d1)",
               fuori_decine, "with d1, value 1 of the cell; what the numbers show is the simulator's (embedded: 2 to 5)",
               7},
    campo_riga{"s2", "", i32, avviso, 0, 3276, 1, false, "0 to 3276", "the tens of value 2 (s2 x 10 + d2)",
               fuori_decine, "with d2, value 2 of the cell (embedded: 0 to 6)", 8},
    campo_riga{"s3", "", i32, avviso, 0, 3276, 1, false, "0 to 3276", "the tens of value 3 (s3 x 10 + d3)",
               fuori_decine, "with d3, value 3 of the cell (embedded: 0 and 1)", 9},
    campo_riga{"rapp", "", i32, avviso, 0, 3276, 1, false, "0 to 3276", "the tens of value 4",
               "value 4 is kept as rapp x 10 + sx x 3 + dx in 16 bits, and reads otherwise beyond them",
               "with sx and dx, value 4 of the cell (embedded: 0 and 1)", 6},
    campo_riga{"dx", "", i32, avviso, 0, 2, 1, false, "0 to 2", "value 4 (sx x 3 + dx); also in the approach marks",
               "value 4 is read back as dx = (v mod 10) mod 3: above 2 it carries into sx",
               "with sx, value 4 and the marks, which read (3 x sx + dx) x 10 + 1 to + 4 (embedded: 0 to 2)", 1},
    campo_riga{"d1", "", i32, avviso, 0, 9, 1, false, "0 to 9", "the units of value 1", fuori_unita,
               "with s1, value 1 of the cell (embedded: 0 to 3)", 2},
    campo_riga{"d2", "", i32, avviso, 0, 9, 1, false, "0 to 9", "the units of value 2", fuori_unita,
               "with s2, value 2 of the cell (embedded: 0 and 1)", 3},
    campo_riga{"d3", "", i32, avviso, 0, 9, 1, false, "0 to 9", "the units of value 3", fuori_unita,
               "with s3, value 3 of the cell (embedded: 0 and 1)", 4},
    campo_riga{"tempo", "", i32, avviso, 101, 255, 1, true, "0 or 101 to 255",
               "the byte `tempo` of the cell, only when sx is 2 (else 0)",
               "1 to 100 are kept as 101; beyond 0 to 255 only the low 8 bits are kept; with sx other than 2 it is "
               "kept as 0",
               "the signal's time (embedded: 0, 110, 125, 140, 160, 225, 240, 245)"},
};

// For p = 2000 and l = 2000: start cell 41, end cell 4000 / 50 + 1 = 81, warning cell 800 / 50 + 1
// = 17. v's 32765 is the largest multiple of 5 within 16 bits; l's maximum is INT32_MAX, so an
// unchanged negative length is worded "is below 0".
constexpr std::array campi_rallentamento{
    posizione("position", "the start cell p / 50 + 1, the end cell (p + l) / 50 + 1 and, above 1500 m, the warning "
              "cell (p - 1200) / 50 + 1 (all rounded)", "where the slowdown begins"),
    campo_riga{"v", "km/h", i32, avviso, 0, 32765, 5, false, "0 to 32765, a multiple of 5",
               "value 1 of the warning, start and end cells (16 bits)",
               "kept as written within 16 bits (only the low 16 bits beyond), though line speeds and boards count in "
               "steps of 5 km/h",
               "speed through the slowdown (embedded: 80)"},
    campo_riga{"l", "m", i32, avviso, 0, 2147483647, 1, false, "0 or more",
               "places the end cell (p + l) / 50 + 1",
               "a negative length puts the end cell before the start cell, and the finishing pass then looks for the "
               "slowdown's end to the end of the line",
               "its length (embedded: 2000)"},
    campo_riga{"f_tt", "", i32, avviso, -32768, 32767, 1, false, "-32768 to 32767", "value 3 of the start and end cells",
               "only its low 16 bits are kept", "(embedded: 0)"},
    libero("f_ta", "", i32, "not kept: non-zero numbers the four cells before the warning (type 5)",
           "0 or not 0 (embedded: 1)"),
    campo_riga{"d_v", "", i32, avviso, -32768, 32767, 1, false, "-32768 to 32767",
               "value 2 of the warning, start and end cells when not 0 (0 leaves what the cells held)",
               "only its low 16 bits are kept", "(embedded: 80, the slowdown's speed)"},
};

// Unlike the slowdown's start, the cell has no + 1: 2530 m lands in cell 51; the code's range
// starts at 0, so a negative one is warned about.
constexpr std::array campi_abbattimento{
    posizione("position", "the cell p / 50 (rounded, without the + 1 of signals)", "metres from the start of the line"),
    campo_riga{"code", "", i32, avviso, 0, 32767, 1, false, "0, or 1 to 32767",
               "value 1 of the cell (type 12); 0 or below makes a cell of type 13 without a code",
               "below 0 it is kept as an abatement without a code; beyond 32767 only the low 16 bits are kept",
               "the code value (embedded: 270 and 180)"},
};

// Shared by scelta_b and scelta_c, the option fields a station's rule may keep as 0.
constexpr const char* fuori_opzione =
    "any value; it is kept as 0 where the station's rule clears it";

// The position steps by 50 and the length by 100, both as errors; the time fields chain through
// legato (seconds 15 into minutes 14, minutes into hours 13) and sum into orario: 7 h 30 min 15 s
// gives (7 x 60 + 30) x 60 + 15 = 27015 s. With 17 fields this is the longest row.
constexpr std::array campi_stazione{
    campo_riga{"position", "m", i32, errore, tutti_min, tutti_max, 50, false, "a multiple of 50, up to the line's length",
               "kept as read (`posizione` of the station's point-table slot)",
               "off the 50 m grid: error 8; (p + 800) / 50 beyond the last cell P: error 15; beyond the line's "
               "length, in the run-out: a warning",
               "where the station stands"},
    libero("kind", "", u8, "kept as read (`tipo`)",
           "sets the area and the cells: 5 or 6, 7 or 8, 25 and up, others (below); what each kind shows is the "
           "simulator's (embedded: 2, 4, 6, 8, 12, 22, 28)"),
    campo_riga{"length", "m", i32, errore, tutti_min, tutti_max, 100, false, "a multiple of 100", "not kept: it sets the area",
               "error 9", "length of the station (embedded: 200 to 600)"},
    libero("scelta_a", "", u8, "kept as read", "option (embedded: 0 to 3)"),
    campo_riga{"scelta_b", "", u8, avviso, 0, 255, 1, false, "0 to 255",
               "kept only for a station of 600 m or more that is not the first; else 0", fuori_opzione,
               "option (embedded: 0 and 1)"},
    campo_riga{"scelta_c", "", u8, avviso, 0, 255, 1, false, "0 to 255",
               "kept except for kinds 5 to 8 and the first station, which keep 0", fuori_opzione,
               "non-zero: the area ends 50 m further, for the kinds other than 5 to 8 (embedded: 0 and 1)"},
    libero("valore_a", "", i16, "kept as read", "(embedded: 0 and 1)"),
    libero("valore_b", "", i16, "kept as read", "(embedded: 0 and 1)"),
    libero("scelta_d", "", u8, "kept as read", "option (embedded: 0)"),
    libero("valore_c", "", i16, "kept as read", "(embedded: 1 to 4)"),
    libero("valore_d", "", i16, "kept as read", "(embedded: 0 and 1)"),
    libero("valore_e", "", i16, "kept as read", "(embedded: 0 and 1)"),
    libero("valore_f", "", u8, "kept as read", "(embedded: 0, 30, 60, 100, 125, 135)"),
    campo_riga{"hours", "h", i32, avviso, 0, 23, 1, false, "0 to 23",
               "`orario` = (hours x 60 + minutes) x 60 + seconds, a 32-bit count of seconds",
               "kept in the count of seconds; a time after midnight is written from 0",
               "timetable time; 0 0 0 for none", -1, "time-of-day"},
    campo_riga{"minutes", "min", i32, avviso, 0, 59, 1, false, "0 to 59", "counted into `orario`",
               "60 or more carries into the hours", "", 13, "time-of-day"},
    campo_riga{"seconds", "s", i32, avviso, 0, 59, 1, false, "0 to 59", "counted into `orario`",
               "60 or more carries into the minutes", "", 14, "time-of-day"},
    campo_riga{"name", "", txt, controllo_campo::testo, 0, 0, 0, false, "up to 65535 bytes",
               "byte for byte in `nome`; the simulator reads it as Windows-1252", "a longer text cannot be read: error 25",
               "the station's name, up to the next comma (in double quotes it may hold commas: \"Borgo, San "
               "Dalmazzo\")"},
};

// One entry per row kind, with a name and its fields, placed at its kind's index so riga_di can
// look it up directly.
constexpr riga_campi righe[] = {
    {genere_riga::lunghezza, "lunghezza percorso", campi_lunghezza},
    {genere_riga::progressiva, "progressiva chilometrica", campi_progressiva},
    {genere_riga::sfondo, "sfondo", campi_sfondo},
    {genere_riga::ripetizione, "ripetizione segnali", campi_ripetizione},
    {genere_riga::pendenza, "pendenza", campi_pendenza},
    {genere_riga::curva, "curva", campi_curva},
    {genere_riga::montagna, "montagna", campi_montagna},
    {genere_riga::indicatori_v, "indicatori_v", campi_indicatori},
    {genere_riga::cartello, "cartello_indicatore", campi_cartello},
    {genere_riga::massa_frenata, "percentuale massa frenata", campi_massa_frenata},
    {genere_riga::vetture, "numero vetture", campi_vetture},
    {genere_riga::velocita, "velocita", campi_velocita},
    {genere_riga::aderenza, "aderenza", campi_aderenza},
    {genere_riga::orologio, "orologio", campi_orologio},
    {genere_riga::sabbia, "sabbia", campi_sabbia},
    {genere_riga::segnale, "segnale", campi_segnale},
    {genere_riga::rallentamento, "rallentamento", campi_rallentamento},
    {genere_riga::abbattimento, "abbattimento", campi_abbattimento},
    {genere_riga::stazione, "stazione", campi_stazione},
};
// A kind added to genere_riga without an entry here fails the build.
static_assert(std::size(righe) == generi_riga);

// Walked at compile time by the assertion below, so an entry moved out of its kind's place stops
// the build.
constexpr bool in_ordine() {
  for (size_t i = 0; i < std::size(righe); ++i) {
    if (static_cast<size_t>(righe[i].genere) != i) return false;
  }
  return true;
}
static_assert(in_ordine(), "riga_di finds a row kind at its own index");

// valori_riga holds valori_massimi values per row; the station's 17 fields need it to be at least
// 17.
constexpr bool entro_il_massimo() {
  for (const riga_campi& r : righe) {
    if (r.campi.size() > valori_massimi) return false;
  }
  return true;
}
static_assert(entro_il_massimo());

// A row kind and the test that recognises its keyword; the first test that matches decides the
// kind.
struct prova_chiave {
  genere_riga genere;
  bool (*riconosce)(std::string_view);
};

// The readers' keyword tests, in their order: the line description's general
// section first, then its other rows.
constexpr prova_chiave prove_linea[] = {
    {genere_riga::lunghezza, chiave_lunghezza},   {genere_riga::progressiva, chiave_progressive},
    {genere_riga::sfondo, chiave_sfondi},         {genere_riga::ripetizione, chiave_ripetizione},
    {genere_riga::pendenza, chiave_pendenza},     {genere_riga::curva, chiave_curva},
    {genere_riga::montagna, chiave_montagna},     {genere_riga::indicatori_v, chiave_indicatori},
    {genere_riga::cartello, chiave_cartello},
};
// lunghezza, progressiva, sfondo and ripetizione: the first four tests, those of the general
// section.
constexpr size_t prove_generale_linea = 4;
// The train description is not split into parts: all its tests are tried whatever parte says.
constexpr prova_chiave prove_treno[] = {
    {genere_riga::massa_frenata, chiave_massa_frenata}, {genere_riga::vetture, chiave_vetture},
    {genere_riga::velocita, chiave_velocita},           {genere_riga::aderenza, chiave_aderenza},
    {genere_riga::orologio, chiave_orologio},           {genere_riga::sabbia, chiave_sabbia},
    {genere_riga::segnale, chiave_segnale},             {genere_riga::rallentamento, chiave_rallentamento},
    {genere_riga::abbattimento, chiave_abbattimento},   {genere_riga::stazione, chiave_stazione},
};

}  // namespace


// Direct indexing, kept right by in_ordine; g must be one of the generi_riga kinds.
const riga_campi& riga_di(genere_riga g) { return righe[static_cast<size_t>(g)]; }

// nullptr for an index past the kind's last field, such as index 2 of a gradient row.
const campo_riga* campo_di(genere_riga g, size_t indice) {
  const std::span<const campo_riga> campi = riga_di(g).campi;
  return indice < campi.size() ? &campi[indice] : nullptr;
}

// With parte generale only the first four line tests run, with righe only the other five, and with
// any other parte all nine; the first match sets g, and on no match g is left as it was.
bool genere_di_chiave(std::string_view campo, uint8_t descrizione, genere_riga& g, parte_linea parte) {
  std::span<const prova_chiave> prove(prove_treno);
  if (descrizione == in_linea) {
    prove = prove_linea;
    if (parte == parte_linea::generale) prove = prove.first(prove_generale_linea);
    if (parte == parte_linea::righe) prove = prove.subspan(prove_generale_linea);
  }
  for (const prova_chiave& p : prove) {
    if (p.riconosce(campo)) {
      g = p.genere;
      return true;
    }
  }
  return false;
}

// anche_zero is checked first, so tempo's 0 passes though below 101. The step uses %, so negatives
// work too: -150 passes a 50 step, -120 does not (remainder -20); a step of 0 or 1 means no step.
bool nell_intervallo(const campo_riga& c, int64_t valore) {
  if (c.anche_zero && valore == 0) return true;
  if (valore < c.minimo || valore > c.massimo) return false;
  return c.passo <= 1 || valore % c.passo == 0;
}
