// End-to-end tests of what `scenario compile` tells an author about a mistake:
// messages that point at the cause, warnings for what is accepted but almost
// surely wrong, and --keep-going, which reports every problem in one run.
#include <gtest/gtest.h>

#include "json_di_prova.h"
#include "prova_compilazione.h"

namespace {

namespace fs = std::filesystem;

// A line of 20 km; its rows from line 4 on.
std::string linea_di(std::initializer_list<std::string> righe_linea) {
  // The rows go after righe's output, each on a line of its own, and end in CRLF like the closing
  // [fine].
  std::string testo = righe({"[generale]", "lunghezza percorso,    20000", "[curve]"});
  for (const std::string& r : righe_linea) testo += r + "\r\n";
  return testo + "[fine]\r\n";
}

// A train with its general values; its rows from line 5 on.
std::string treno_di(std::initializer_list<std::string> righe_treno) {
  // The three general rows keep the train clear of the warning a missing numero vetture draws, so
  // treno_di({}) is a quiet, valid train.
  std::string testo = righe({"[generale]", "numero vetture, 8", "sabbia, 3", "orologio, 8, 0, 0"});
  for (const std::string& r : righe_treno) testo += r + "\r\n";
  return testo + "[fine]\r\n";
}

// This signal lands in cell 8000 / 50 + 1 = 161, named 8050 m. A second copy, a signal at 8010 m
// or an abatement at 8050 m meets it there.
const std::string segnale_8000 = "segnale, 8000, 2, 4, 0, 0, 0, 2, 1,0,0, 0";

// The constructor writes both descriptions and runs compile at once, so stato, out and err hold
// the result as soon as the object exists. With no -o, the compiled files land beside the
// descriptions.
struct compilazione {
  cartella_temporanea t;
  int stato = 0;
  std::string out, err;
  compilazione(const std::string& linea, const std::string& treno, std::vector<std::string> opzioni = {}) {
    scrivi_testo(t.percorso / "L_linea.txt", linea);
    scrivi_testo(t.percorso / "L_T-.txt", treno);
    std::vector<std::string> argomenti{"compile", "L_linea.txt", "L_T-.txt"};
    argomenti.insert(argomenti.end(), opzioni.begin(), opzioni.end());
    // The working folder is the temporary one, so the relative names resolve there.
    stato = esegui(SCENARIO_EXE, argomenti, t.percorso, &out, &err);
  }
};

// The lines of stderr that begin a message ("FILE:LINE: error ...", "error ..."
// without a file, or "FILE:LINE: warning: ...").
std::vector<std::string> intestazioni(const std::string& err) {
  std::vector<std::string> trovate;
  size_t inizio = 0;
  while (inizio < err.size()) {
    const size_t fine = err.find('\n', inizio);
    const std::string riga = err.substr(inizio, fine - inizio);
    // A line beginning with "error " is a message that names no file, such as one from the
    // finishing pass.
    const bool errore = riga.starts_with("error ") || riga.find(": error ") != std::string::npos;
    if (errore || riga.find(": warning: ") != std::string::npos) trovate.push_back(riga);
    // fine is npos only on a last line without a newline; stopping here keeps npos + 1 from
    // wrapping to 0 and rereading stderr from its start.
    if (fine == std::string::npos) break;
    inizio = fine + 1;
  }
  return trovate;
}

// One case: perche labels a failure, and intestazione need only open the first message, so a
// trailing "(scenario explain N)" may follow it.
struct caso {
  const char* perche;
  std::string linea;
  std::string treno;
  std::string intestazione;  // the whole first line of the message
};

TEST(ScenarioDiagnostica, EachMessagePointsAtTheCause) {
  // The worked numbers behind these messages. A speed byte holds speed / 5, and 1277 / 5 = 255.4
  // rounds to 255, so 1277 km/h is the top. A gradient byte holds gradient + 100, so 155 + 100 =
  // 255 is the top. 1639 × 20 + 0 / 5 = 32780 passes 32767. 113 / 5 = 22.6 rounds to 23, stored as
  // 115. The slowdown ends at (1000 − 2000) / 50 + 1 = −19. A signal at 2530 m moves on to cell
  // 52, while an abatement at 3010 m falls back to cell 60.
  const caso casi[] = {
      {"a row one value short", linea_di({}),
       treno_di({"segnale, 2500, 2, 4, 0, 0, 0, 2, 1,0,0", "velocita, 0, 150"}),
       "L_T-.txt:5: error 25: the row at line 5, \"segnale\", takes 11 values and found 10 before \"velocita\" at line 6"},
      {"a row one value short at the end of the file", linea_di({}),
       righe({"[generale]", "numero vetture, 8", "abbattimento, 3000"}),
       "L_T-.txt:3: error 25: the row at line 3, \"abbattimento\", takes 2 values and found 1 before the end of the file"},
      {"a row broken after a comma", linea_di({}), treno_di({"segnale, 2500, 2, 4, 0,", "  0, 0, 2, 1,0,0, 0"}),
       "L_T-.txt:5: error 25: field \"s3\" of the \"segnale\" row is empty: its line ends with a comma, and a row goes "
       "on to the next line only when its line ends without one"},
      {"a field that is not a number", linea_di({"pendenza, 1000, 1x0"}), treno_di({}),
       "L_linea.txt:4: error 25: field \"gradient\" of the \"pendenza\" row reads \"1x0\": it is not a number"},
      {"a field on the row's next line", linea_di({"pendenza", "  1000  x"}), treno_di({}),
       "L_linea.txt:5: error 25: field \"gradient\" of the \"pendenza\" row at line 4 reads \"x\": it is not a number"},
      {"a number too large for a 16-bit field", linea_di({}), righe({"[generale]", "orologio, 40000 0 0", "[fine]"}),
       "L_T-.txt:2: error 25: field \"hours\" of the \"orologio\" row reads \"40000\": it does not fit the field's 16 "
       "bits (-32768 to 32767)"},
      {"a negative number in a byte field", linea_di({}),
       treno_di({"stazione, 1000, -1, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, Alfa"}),
       "L_T-.txt:5: error 25: field \"kind\" of the \"stazione\" row reads \"-1\": it does not fit the field's byte (0 "
       "to 255)"},
      // a speed or a gradient is laid at the next row of its kind, or at the end of the file
      {"a negative speed, laid at the next speed row", linea_di({}),
       treno_di({"velocita, 0, 150", "velocita, 5000, -70", segnale_8000, "velocita, 9000, 100"}),
       "L_T-.txt:6: error 25: field \"speed\" of the \"velocita\" row reads \"-70\": a cell holds speeds from 0 to 1277 "
       "km/h, as the speed / 5 (rounded) in one byte"},
      {"a gradient too steep on the last row, laid at the end", linea_di({"pendenza, 0, 10", "pendenza, 5000, 300"}),
       treno_di({}),
       "L_linea.txt:5: error 25: field \"gradient\" of the \"pendenza\" row reads \"300\": a cell holds gradients from "
       "-100 to 155, as the gradient + 100 in one byte"},
      {"board speeds that pack beyond 16 bits", linea_di({"indicatori_v, 5000, 100,1639,0,0, 0,0,0,0"}), treno_di({}),
       "L_linea.txt:4: error 25: field \"vbs\" of the \"indicatori_v\" row reads \"1639\": with vbd 0 it packs as s x "
       "20 + d / 5 = 32780, beyond the 16 bits of the cell's value (-32768 to 32767)"},
      {"a signboard text longer than a counted text", linea_di({"cartello_indicatore, 1000, " + std::string(70000, 'x')}),
       treno_di({}),
       "L_linea.txt:4: error 25: field \"text\" of the \"cartello_indicatore\" row reads \"" + std::string(80, 'x') +
           "...\": the text is 70000 bytes long: a text holds at most 65535 bytes"},
      {"an empty line description", "", treno_di({}),
       "L_linea.txt:1: error 25: the line description is empty: it holds no byte"},
      // a negative position of an object row is code 15, in its own words
      {"a signal before the start of the line", linea_di({}), treno_di({"segnale, -500, 2, 4, 0, 0, 0, 2, 1,0,0, 0"}),
       "L_T-.txt:5: error 15 at -500 m: position before the start of the line (scenario explain 15)"},
      {"an abatement before the start of the line", linea_di({}), treno_di({"abbattimento, -100, 270"}),
       "L_T-.txt:5: error 15 at -100 m: position before the start of the line (scenario explain 15)"},
      {"a board before the start of the line", linea_di({"indicatori_v, -200, 100,0,0,0, 60,0,0,0"}), treno_di({}),
       "L_linea.txt:4: error 15 at -200 m: position before the start of the line (scenario explain 15)"},
      {"a slowdown whose end comes before the start of the line", linea_di({}),
       treno_di({"rallentamento, 1000, 60, -2000, 0, 0, 0"}),
       "L_T-.txt:5: error 15 at 1000 m: the slowdown's end cell, (p + length) / 50 + 1 = -19, stands before the start "
       "of the line (scenario explain 15)"},
      {"a signal beyond the end, with the line's length and where it is written", linea_di({}),
       treno_di({"segnale, 26950, 2, 4, 0, 0, 0, 2, 1,0,0, 0"}),
       "L_T-.txt:5: error 15 at 26950 m: position beyond the end of the line's cells: the line is 20000 m long "
       "(L_linea.txt:2), and this row's position may reach 26900 m at most (scenario explain 15)"},
      {"a signal on a signal", linea_di({}), treno_di({segnale_8000, "velocita, 0, 150", segnale_8000}),
       "L_T-.txt:7: error 16 at 8000 m: signal on a cell already taken: cell 161 (8050 m) already holds the signal of "
       "line 5"},
      {"an abatement on a signal", linea_di({}), treno_di({segnale_8000, "abbattimento, 8050, 270"}),
       "L_T-.txt:6: error 7 at 8050 m: code abatement on a cell already taken: cell 161 (8050 m) already holds the "
       "signal of line 5"},
      {"a signal on a signboard of the line", linea_di({"cartello_indicatore, 8000, Ponte"}), treno_di({segnale_8000}),
       "L_T-.txt:5: error 16 at 8000 m: signal on a cell already taken: cell 161 (8050 m) already holds the signboard "
       "of L_linea.txt:4"},
      {"a signboard on a speed-indicator board", linea_di({"indicatori_v, 3000, 100, 0, 0, 1, 0, 0, 0, 0",
                                                           "cartello_indicatore, 3000, Ponte"}),
       treno_di({}),
       "L_linea.txt:5: error 6 at 3000 m: signboard on a cell already taken: cell 61 (3050 m) already holds the "
       "speed-indicator board of line 4"},
      {"a slowdown start on a signal", linea_di({}), treno_di({segnale_8000, "rallentamento, 8000, 60, 500, 0, 0, 0"}),
       "L_T-.txt:6: error 18 at 8000 m: slowdown start cell already taken: cell 161 (8050 m) already holds the signal "
       "of line 5"},
      {"a curve without its class", linea_di({"curvad7, 1500, 900"}), treno_di({}),
       "L_linea.txt:4: error 103: curve keyword \"curvad7\" has no class digit: the classes are 1 to 6"},
      {"a value left over on the row's own line", linea_di({"pendenza, 0, 0, 20"}), treno_di({}),
       "L_linea.txt:4: warning: value 20 is left over: this row, \"pendenza\", takes 2 values"},
      {"a value left over on a line of its own", linea_di({}), treno_di({segnale_8000, " 20"}),
       "L_T-.txt:6: warning: value 20 is left over: the row at line 5, \"segnale\", takes 11 values"},
      {"a train without its general values", linea_di({}), righe({"[generale]", "sabbia, 3", "orologio, 8, 0, 0", "[fine]"}),
       "L_T-.txt:1: warning: the train description has no \"numero vetture\" row: its value stays 0"},
      {"a station that lacks its name takes the next line's keyword", linea_di({}),
       treno_di({"stazione, 1000, 1, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0",
                 "stazione, 6000, 1, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 5, 0, Beta"}),
       "L_T-.txt:5: warning: row \"stazione\" takes 17 values and line 5 holds 16 of them: its field \"name\" is read "
       "from line 6"},
      {"a signal spread over three lines", linea_di({}), treno_di({"segnale, 2500, 2, 4", "  0, 0, 0", "  2, 1,0,0, 0"}),
       "L_T-.txt:5: warning: row \"segnale\" takes 11 values and line 5 holds 3 of them: its fields \"s2\" to \"tempo\" "
       "are read from lines 6 to 7"},
      {"a misspelt [generale] in the train", linea_di({}),
       righe({"-- the train", "[general]", "numero vetture, 8", "velocita, 0, 100", "[fine]"}),
       "L_T-.txt:2: warning: no row of the train description is read: its rows are read after a \"[generale]\" line, "
       "and it has none; \"[general]\" looks like it"},
      {"no [generale] at all in the train", linea_di({}), righe({"numero vetture, 8", "velocita, 0, 100", "[fine]"}),
       "L_T-.txt:1: warning: no row of the train description is read: its rows are read after a \"[generale]\" line, "
       "and it has none"},
      {"a speed off the 5 km/h step", linea_di({}), treno_di({"velocita, 0, 113"}),
       "L_T-.txt:5: warning: `speed` 113 km/h is stored as 115 km/h: line speeds are kept in steps of 5 km/h; use 110 or 115"},
      {"a position off the 50 m grid", linea_di({}), treno_di({"abbattimento, 3010, 270"}),
       "L_T-.txt:5: warning: position 3010 m is not a multiple of 50: the row lands in cell 60 (3000 m), as at 3000 m"},
      {"a signal off the grid lands one cell on", linea_di({}), treno_di({"segnale, 2530, 2, 4, 0, 0, 0, 2, 1,0,0, 0"}),
       "L_T-.txt:5: warning: position 2530 m is not a multiple of 50: the row lands in cell 52 (2600 m), as at 2550 m"},
      {"a mountain's end off the grid", linea_di({"montagna, 1000, 2020, 1"}), treno_di({}),
       "L_linea.txt:4: warning: position 2020 m is not a multiple of 50: the row lands in cell 39 (1950 m), as at 2000 m"},
      {"two speed rows in one cell", linea_di({}), treno_di({"velocita, 0, 150", "velocita, 1000, 100", "velocita, 1000, 80"}),
       "L_T-.txt:7: warning: speed row lands in cell 20 (1000 m) as the row of line 6 does: that row's value covers at "
       "most one cell"},
      {"a misspelt section header", linea_di({}), treno_di({"[segnalli]"}),
       "L_T-.txt:5: warning: \"[segnalli]\" is not one of the usual section headers"},
  };
  // Each case runs in a fresh folder with no option, and only its first message is checked; later
  // messages are free.
  for (const caso& c : casi) {
    compilazione k(c.linea, c.treno);
    // The openings of every message, warnings included, in printed order.
    const std::vector<std::string> messaggi = intestazioni(k.err);
    // ASSERT ends the whole test here, so front() is never reached on an empty list.
    ASSERT_FALSE(messaggi.empty()) << c.perche << "\n" << k.err;
    // Cutting the first message to the expected length makes this a prefix test; a shorter message
    // compares unequal.
    EXPECT_EQ(messaggi.front().substr(0, c.intestazione.size()), c.intestazione) << c.perche << "\n" << k.err;
  }
}

// A description of one-byte characters as UTF-16: little-endian with the
// byte-order mark FF FE, or big-endian without a mark.
std::string in_utf16(const std::string& testo, bool con_segno) {
  // Each byte c becomes c,NUL with the mark or NUL,c without it. That is the UTF-16 form only for
  // bytes below 0x80, as in the ASCII descriptions these tests build. CR and LF are widened too.
  std::string u = con_segno ? "\xFF\xFE" : "";
  for (char c : testo) {
    // The braced list builds a two-character string holding the NUL; building it from a character
    // pointer would stop at the NUL.
    u += con_segno ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return u;
}

// A line of 20 km with the general rows given; its rows from line 2 on.
std::string generale_di(std::initializer_list<std::string> righe_generali) {
  // The given rows go straight under [generale], so the first of them is the description's second
  // line; [curve] and [fine] close it.
  std::string testo = righe({"[generale]"});
  for (const std::string& r : righe_generali) testo += r + "\r\n";
  return testo + righe({"[curve]", "[fine]"});
}

// Unlike caso, the full list of openings must match exactly. Each case also runs twice, as given
// and with --strict added, each run with its own expected status.
struct caso_causa {
  const char* perche;
  std::string linea;
  std::string treno;
  std::vector<std::string> intestazioni;  // every message's first line, in order
  int stato;                              // the exit status, then with --strict
  int stato_severo;
  std::vector<std::string> opzioni = {};
};

// The mistakes that were passed over in silence, or named far from their
// cause: each is told at its own line, in one message, and a warning fails
// the compilation under --strict as every warning does. What is meant stays
// silent: a name in double quotes, rows that share a line.
TEST(ScenarioDiagnostica, OnceSilentMistakesAreToldAtTheirCause) {
  // The opening shared by the three UTF-16 messages; each goes on with its own evidence and
  // advice.
  const std::string utf16_dice = "the description is saved as UTF-16 (";
  // A station at 0 m; each case appends its name as the row's last field.
  const std::string stazione_0 = "stazione, 0, 8, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, ";
  // Worked numbers: "20.000" reads as 20, so the line is 20 m long and a curve at 9000 m lies past
  // its last cell. 4020 is off the 50 m grid, and the message offers the neighbours 4000 and 4050.
  // A warning gives status 0, then 1 under --strict, while an error gives 1 both times. The last
  // two cases must stay silent at 0 both times.
  const caso_causa casi[] = {
      {"gradient rows out of order", linea_di({"pendenza, 0, 0", "pendenza, 8000, 12", "pendenza, 4000, 0"}), treno_di({}),
       {"L_linea.txt:6: warning: gradient row at 4000 m comes after the one at 8000 m (line 5): rows must ascend; a "
        "stretch is not laid back, so the gradient of line 5 covers at most one cell"},
       0, 1},
      {"a thousands dot in the length, and a row beyond the 20 m it makes",
       righe({"[generale]", "lunghezza percorso,  20.000", "[curve]", "curvad1, 9000, 900", "[fine]"}), treno_di({}),
       {"L_linea.txt:2: warning: \"20.000\" is 20: the point is a decimal point; write 20000 for twenty thousand",
        "L_linea.txt:4: error 15 at 9000 m: position beyond the end of the line's cells: the line is 20 m long "
        "(L_linea.txt:2), and this row's position may reach 6900 m at most (scenario explain 15)"},
       1, 1},
      {"a kilometre reference's position off the grid",
       generale_di({"lunghezza percorso, 20000", "progressiva chilometrica uno, 0, 0, 0",
                    "progressiva chilometrica due, 4020, 4000, 0"}),
       treno_di({}),
       {"L_linea.txt:4: error 2: the kilometre reference's position, 4020 m, is not a multiple of 50: use 4000 or "
        "4050 (scenario explain 2)"},
       1, 1},
      {"a kilometre reference's reading off the grid, with the flag that adds 100",
       generale_di({"lunghezza percorso, 20000", "progressiva chilometrica tre, 8000, 8010, 1"}), treno_di({}),
       {"L_linea.txt:3: error 2: the kilometre reference's reading, 8010 m, is not a multiple of 50: use 8000 or "
        "8050 (scenario explain 2)"},
       1, 1},
      {"two kilometre references at the greatest position",
       generale_di({"lunghezza percorso, 20000", "progressiva chilometrica uno, 0, 0, 0",
                    "progressiva chilometrica due, 8000, 4010, 0", "progressiva chilometrica tre, 8000, 8000, 0"}),
       treno_di({}),
       {"L_linea.txt:5: warning: this kilometre reference and the one at line 4 share the greatest position, 8000 m: "
        "all three references are then kept as 0, so the line has no kilometre readings and theirs go unchecked; "
        "give the greatest position to one reference alone"},
       0, 1},
      {"a misspelt [generale] in the line", righe({"[generle]", "lunghezza percorso, 20000", "[fine]"}), treno_di({}),
       {"L_linea.txt:1: error 102: no \"[generale]\" line in the line description, and its rows are read after one; "
        "\"[generle]\" looks like it (scenario explain 102)"},
       1, 1},
      {"[generale] as the line description's last line", righe({"lunghezza percorso, 20000", "[generale]"}),
       treno_di({}),
       {"L_linea.txt:2: error 102: the only \"[generale]\" line is the file's last field, and the last field of a "
        "description is never read: the rows follow it (scenario explain 102)"},
       1, 1},
      {"a train description saved as UTF-16 with its mark", linea_di({}), in_utf16(treno_di({}), true),
       {"L_T-.txt:1: error 25: " + utf16_dice + "it begins with the byte-order mark FF FE): save it as Windows-1252, "
        "or as UTF-8 and compile with --encoding utf-8 (scenario explain 25)"},
       1, 1},
      {"a line description saved as UTF-16 without a mark", in_utf16(linea_di({}), false), treno_di({}),
       {"L_linea.txt:1: error 25: " + utf16_dice + "its first line has a NUL at every second byte): save it as "
        "Windows-1252, or as UTF-8 and compile with --encoding utf-8 (scenario explain 25)"},
       1, 1},
      {"a UTF-16 train description compiled as UTF-8", linea_di({}), in_utf16(treno_di({}), true),
       {"L_T-.txt:1: error 25: " + utf16_dice + "it begins with the byte-order mark FF FE): save it as UTF-8, or as "
        "Windows-1252 and compile without --encoding (scenario explain 25)"},
       1, 1, {"--encoding", "utf-8"}},
      {"a comma in a station's name", linea_di({}), treno_di({"velocita, 0, 100", stazione_0 + "Borgo, San Dalmazzo"}),
       {"L_T-.txt:6: warning: the station's name ends at the comma: \"Borgo\" is kept and \"San Dalmazzo\" is passed "
        "over; a name in double quotes keeps its commas (\"Borgo, San Dalmazzo\" is stored whole)"},
       0, 1},
      {"commas in a signboard's text", linea_di({"cartello_indicatore, 3000, Ponte, fiume, Brea"}), treno_di({}),
       {"L_linea.txt:4: warning: the signboard's text ends at the comma: \"Ponte\" is kept and \"fiume, Brea\" is "
        "passed over; a text in double quotes keeps its commas (\"Ponte, fiume, Brea\" is stored whole)"},
       0, 1},
      {"a name in double quotes keeps its comma", linea_di({}),
       treno_di({"velocita, 0, 100", stazione_0 + "\"Borgo, San Dalmazzo\""}), {}, 0, 0},
      {"signboards that share a line", linea_di({"cartello_indicatore, 3000, Ponte, cartello_indicatore, 4000, Brea"}),
       treno_di({}), {}, 0, 0},
  };
  for (const caso_causa& c : casi) {
    // c is const, so its options are copied before --strict is appended.
    std::vector<std::string> opzioni = c.opzioni;
    compilazione k(c.linea, c.treno, opzioni);
    EXPECT_EQ(intestazioni(k.err), c.intestazioni) << c.perche << "\n" << k.err;
    EXPECT_EQ(k.stato, c.stato) << c.perche;
    opzioni.push_back("--strict");
    // The strict run gets a folder of its own, apart from the first run's.
    compilazione severa(c.linea, c.treno, opzioni);
    EXPECT_EQ(severa.stato, c.stato_severo) << c.perche;
  }
}

// An error about one field stands with its caret under that field; one about
// the whole row, under its keyword.
TEST(ScenarioDiagnostica, AnErrorAboutOneFieldHasItsCaretUnderIt) {
  // One case per error code. The error must be the only message, and its caret must stand under
  // the first occurrence of campo in the echoed row.
  struct caso_caret {
    int32_t codice;
    std::string linea, treno;
    std::string riga;   // the row shown
    std::string campo;  // what the caret stands under: the first place in the row that reads so
  };
  // Paired with a signal at 1100 m, this station gives code 16; paired with a station at 1300 m,
  // code 22.
  const std::string stazione_1000 = "stazione, 1000, 22, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Alfa";
  // Written twice this board gives code 21; with a signboard at the same place, code 6.
  const std::string tabella_3000 = "indicatori_v, 3000, 100, 0, 0, 1, 0, 0, 0, 0";
  const caso_caret casi[] = {
      {1, righe({"[generale]", "lunghezza percorso,  1000050", "[fine]"}), treno_di({}), "lunghezza percorso,  1000050",
       "1000050"},
      {2, generale_di({"lunghezza percorso, 20000", "progressiva chilometrica due, 4020, 4000, 0"}), treno_di({}),
       "progressiva chilometrica due, 4020, 4000, 0", "4020"},
      {3, generale_di({"lunghezza percorso, 20000", "ripetizione segnali 9 codici, 25, 1000"}), treno_di({}),
       "ripetizione segnali 9 codici, 25, 1000", "25"},
      {4, generale_di({"lunghezza percorso, 20000", "ripetizione segnali 9 codici, 0, 1025"}), treno_di({}),
       "ripetizione segnali 9 codici, 0, 1025", "1025"},
      {5, generale_di({"lunghezza percorso, 20000", "ripetizione segnali, 0, 1000"}), treno_di({}),
       "ripetizione segnali, 0, 1000", "ripetizione"},
      {6, linea_di({tabella_3000, "cartello_indicatore, 3000, Ponte"}), treno_di({}), "cartello_indicatore, 3000, Ponte",
       "3000"},
      {7, linea_di({}), treno_di({segnale_8000, "abbattimento, 8050, 270"}), "abbattimento, 8050, 270", "8050"},
      {8, linea_di({}), treno_di({"stazione, 6020, 22, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Alfa"}),
       "stazione, 6020, 22, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Alfa", "6020"},
      {9, linea_di({}), treno_di({"stazione, 6000, 22, 450, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Alfa"}),
       "stazione, 6000, 22, 450, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Alfa", "450"},
      {15, linea_di({}), treno_di({"stazione, 27000, 22, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Alfa"}),
       "stazione, 27000, 22, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Alfa", "27000"},
      {15, linea_di({"curvad1, 27000, 900"}), treno_di({}), "curvad1, 27000, 900", "27000"},
      {16, linea_di({}), treno_di({stazione_1000, "segnale, 1100, 2, 4, 0, 0, 0, 2, 1,0,0, 0"}),
       "segnale, 1100, 2, 4, 0, 0, 0, 2, 1,0,0, 0", "1100"},
      {18, linea_di({}), treno_di({segnale_8000, "rallentamento, 8000, 60, 500, 0, 0, 0"}),
       "rallentamento, 8000, 60, 500, 0, 0, 0", "8000"},
      {21, linea_di({tabella_3000, tabella_3000}), treno_di({}), tabella_3000, "3000"},
      {22, linea_di({}), treno_di({stazione_1000, "stazione, 1300, 22, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Beta"}),
       "stazione, 1300, 22, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Beta", "1300"},
      // the whole row at fault
      {24, linea_di({}), treno_di({"stazione, 0, 12, 200, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Alfa"}),
       "stazione, 0, 12, 200, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Alfa", "stazione"},
      {102, righe({"[generle]", "lunghezza percorso, 20000", "[fine]"}), treno_di({}), "[generle]", "[generle]"},
      {103, linea_di({"curvad7, 1500, 900"}), treno_di({}), "curvad7, 1500, 900", "curvad7"},
  };
  for (const caso_caret& c : casi) {
    compilazione k(c.linea, c.treno);
    const std::vector<std::string> messaggi = intestazioni(k.err);
    // The leading space keeps the code from matching the end of a longer number.
    const std::string codice = " error " + std::to_string(c.codice);
    ASSERT_EQ(messaggi.size(), 1u) << codice << "\n" << k.err;
    // The code must be followed by " at " or ": ", so code 1 cannot match a message for code 15 or
    // 102.
    EXPECT_TRUE(messaggi[0].find(codice + " at ") != std::string::npos || messaggi[0].find(codice + ": ") != std::string::npos)
        << codice << "\n" << k.err;
    // The row is indented four spaces, and the caret line four plus campo's offset: for "curvad1,
    // 27000, 900" that is 4 + 9 = 13 spaces.
    const std::string sotto = "    " + c.riga + "\n    " + std::string(c.riga.find(c.campo), ' ') + "^\n";
    EXPECT_NE(k.err.find(sotto), std::string::npos) << codice << ": the caret under \"" << c.campo << "\"\n" << k.err;
  }
}

// The rows that took a negative position before still take it: a stretch
// from there, a signal whose cell rounds to 0.
TEST(ScenarioDiagnostica, RowsThatAcceptANegativePositionStillDo) {
  // Negative positions still compile here. Each stretch row starts before the line, and the signal
  // at −50 m lands in cell −50 / 50 + 1 = 0. A signal at −500 m falls in cell −9 and is error 15
  // in the first test.
  compilazione k(linea_di({"pendenza, -500, 5", "montagna, -300, 400, 2", "curvad1, -200, 300"}),
                 treno_di({"velocita, -500, 100", "aderenza, -500, 90", "segnale, -50, 2, 4, 0, 0, 0, 2, 1,0,0, 0"}));
  EXPECT_EQ(k.stato, 0) << k.err;
}

TEST(ScenarioDiagnostica, ARowCutShortIsShownWithTheCaretAtItsEnd) {
  // The row lacks its last value before the next keyword. The caret stands 38 places into the row,
  // just past its last character, where the missing value would go.
  compilazione k(linea_di({}), treno_di({"segnale, 2500, 2, 4, 0, 0, 0, 2, 1,0,0", "velocita, 0, 150"}));
  EXPECT_EQ(k.stato, 1);
  EXPECT_NE(k.err.find("    segnale, 2500, 2, 4, 0, 0, 0, 2, 1,0,0\n"
                       "                                          ^\n"),
            std::string::npos)
      << k.err;
}

// A value refused when its stretch is laid is blamed on its own field, with
// the caret under it, and under --keep-going it is one error: its row is left
// out and no later row is blamed for it.
TEST(ScenarioDiagnostica, AValueLaidLaterIsBlamedOnItsOwnFieldOnce) {
  // The speed −70 is only laid, and refused, at the next speed row. Yet the caret stands 16 places
  // in, under "-70" on its own row.
  const std::string treno = treno_di({"velocita, 0, 150", "velocita, 5000, -70", "velocita, 6000, 100",
                                      "velocita, 7000, 90", "velocita, 8000, 80"});
  compilazione k(linea_di({}), treno);
  EXPECT_EQ(k.stato, 1);
  EXPECT_NE(k.err.find("    velocita, 5000, -70\n"
                       "                    ^\n"),
            std::string::npos)
      << k.err;
  // Under --keep-going that value is one error, flagged as the plain compile's. Leaving its row
  // out blames no later speed row.
  compilazione continua(linea_di({}), treno, {"--keep-going"});
  EXPECT_EQ(continua.stato, 1);
  const std::vector<std::string> messaggi = intestazioni(continua.err);
  ASSERT_EQ(messaggi.size(), 1u) << continua.err;
  EXPECT_EQ(messaggi[0].rfind("L_T-.txt:6: error 25: (the problem a plain compile reports) field \"speed\"", 0), 0u)
      << continua.err;
}

// Under --keep-going an unreadable field leaves out its whole row, the values
// cut off from it on the lines after included: the reading resumes at the next
// keyword, and nothing is said of the rest of that row.
TEST(ScenarioDiagnostica, KeepGoingResumesAtTheNextKeyword) {
  // The first signal's line ends in a comma and holds "x" as s1. --keep-going drops that row
  // together with its values on the next line, then finds the two signals at 8000 m meeting on the
  // train's seventh and eighth lines. The orphaned values draw no message.
  const std::string treno = treno_di({"segnale, 2500, 2, x, 0,", "  0, 2, 1,0,0, 0", segnale_8000, segnale_8000});
  compilazione k(linea_di({}), treno, {"--keep-going"});
  EXPECT_EQ(k.stato, 1);
  EXPECT_EQ(intestazioni(k.err),
            (std::vector<std::string>{
                "L_T-.txt:5: error 25: (the problem a plain compile reports) field \"s1\" of the \"segnale\" row reads "
                "\"x\": it is not a number (scenario explain 25)",
                "L_T-.txt:8: error 16 at 8000 m: (found after leaving out 1 row) signal on a cell already taken: cell 161 "
                "(8050 m) already holds the signal of line 7 (scenario explain 16)"}))
      << k.err;
}

TEST(ScenarioDiagnostica, JsonGivesTheProblemsFileAndLine) {
  // Column 10 is 1-based: the second signal's position starts 9 characters into "segnale, 8000",
  // on the train's sixth line.
  compilazione k(linea_di({}), treno_di({segnale_8000, segnale_8000}), {"--json"});
  EXPECT_EQ(k.stato, 1);
  const valore_json j = prova::json_letto(k.out);
  EXPECT_EQ(prova::chiavi(j),
            (std::vector<std::string>{"code", "position", "file", "line", "column", "message", "written", "warnings"}));
  EXPECT_EQ(j.at("code"), 16);
  EXPECT_EQ(j.at("position"), 8000);
  EXPECT_EQ(j.at("file"), "L_T-.txt");
  EXPECT_EQ(j.at("line"), 6);
  EXPECT_EQ(j.at("column"), 10);
}

TEST(ScenarioDiagnostica, ForceSaysTheFilesWereWrittenAnyway) {
  // --force writes the three files despite the collision, keeps status 1 and names them in a
  // closing note.
  compilazione k(linea_di({}), treno_di({segnale_8000, segnale_8000}), {"--force"});
  EXPECT_EQ(k.stato, 1);
  EXPECT_NE(k.err.find("scenario compile: --force: wrote L_linea.dat, L_T.sim, L_T.dat despite the problem\n"),
            std::string::npos)
      << k.err;
  EXPECT_TRUE(fs::exists(k.t.percorso / "L_T.dat"));
}

// Four problems of different kinds; a plain compile stops at the first.
const std::string treno_con_quattro_problemi = treno_di({
    "velocita, 0, 150",                                                                        // 5
    "stazione, 1000, 1, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, Alfa",                    // 6
    "stazione, 6030, 1, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 5, 0, Beta",                    // 7 off the grid
    "segnale, 2500, 2, 4, 0, 0, 0, 2, 1,0,0, 0",                                               // 8
    "segnale, 2500, 2, 4, 0, 0, 0, 2, 1,0,0, 0",                                               // 9 on a signal
    segnale_8000,                                                                              // 10
    "segnale, 8010, 2, 4, 0, 0, 0, 2, 1,0,0, 0",                                               // 11 on a signal
    "abbattimento, 8050, 270",                                                                 // 12 on a signal
});

// A plain compile reports only the first problem in reading order, the station at 6030 m.
// --keep-going leaves out each failing row and compiles again, so it reaches all four and writes
// nothing. In JSON it keeps the first error at the top level and all four under "errors".
TEST(ScenarioDiagnostica, KeepGoingReportsEveryProblemAndWritesNothing) {
  compilazione semplice(linea_di({}), treno_con_quattro_problemi);
  EXPECT_EQ(intestazioni(semplice.err),
            std::vector<std::string>{"L_T-.txt:7: error 8 at 6030 m: station position not a multiple of 50 (scenario explain 8)"});

  compilazione k(linea_di({}), treno_con_quattro_problemi, {"--keep-going"});
  EXPECT_EQ(k.stato, 1);
  const std::vector<std::string> attese = {
      "L_T-.txt:7: error 8 at 6030 m: (the problem a plain compile reports) station position not a multiple of 50 "
      "(scenario explain 8)",
      "L_T-.txt:9: error 16 at 2500 m: (found after leaving out 1 row) signal on a cell already taken: cell 51 "
      "(2550 m) already holds the signal of line 8 (scenario explain 16)",
      "L_T-.txt:11: error 16 at 8010 m: (found after leaving out 2 rows) signal on a cell already taken: cell 161 "
      "(8050 m) already holds the signal of line 10 (scenario explain 16)",
      "L_T-.txt:12: error 7 at 8050 m: (found after leaving out 3 rows) code abatement on a cell already taken: cell "
      "161 (8050 m) already holds the signal of line 10 (scenario explain 7)",
  };
  std::vector<std::string> errori;
  // Only the error openings are compared; any warnings are left aside.
  for (const std::string& m : intestazioni(k.err)) {
    if (m.find(": error ") != std::string::npos) errori.push_back(m);
  }
  EXPECT_EQ(errori, attese) << k.err;
  EXPECT_NE(k.err.find("\n4 errors, "), std::string::npos) << k.err;
  EXPECT_FALSE(fs::exists(k.t.percorso / "L_T.sim"));
  EXPECT_FALSE(fs::exists(k.t.percorso / "L_T.dat"));

  compilazione j(linea_di({}), treno_con_quattro_problemi, {"--keep-going", "--json"});
  EXPECT_EQ(j.stato, 1);
  const valore_json tutti = prova::json_letto(j.out);
  // The top-level fields are those of the plain compile's error, the station on the train's
  // seventh line.
  EXPECT_EQ(tutti.at("code"), 8);
  EXPECT_EQ(tutti.at("position"), 6030);
  EXPECT_EQ(tutti.at("file"), "L_T-.txt");
  EXPECT_EQ(tutti.at("line"), 7);
  const valore_json& errori_json = tutti.at("errors");
  ASSERT_EQ(errori_json.size(), 4u) << j.out;
  // Column 11: the position in "stazione, 6030" starts at offset 10. plain_compile true and
  // rows_left_out 0 mark the plain compile's own error.
  EXPECT_EQ(errori_json[0], valore_json::parse(R"({"code": 8, "position": 6030, "file": "L_T-.txt", "line": 7,
      "column": 11, "message": "station position not a multiple of 50", "plain_compile": true, "rows_left_out": 0})"));
  EXPECT_EQ(errori_json[3].at("code"), 7);
  EXPECT_EQ(errori_json[3].at("position"), 8050);
  EXPECT_EQ(errori_json[3].at("line"), 12);
  EXPECT_EQ(errori_json[3].at("rows_left_out"), 3);
}

// The reading stops at a taken cell; the finishing pass then records a slowdown
// whose nearest approach triple is full, and that is what a plain compile
// reports. The reading's problems come first.
TEST(ScenarioDiagnostica, KeepGoingListsTheReadingsProblemsThenThePasss) {
  // Abatements at 4800, 4750 and 4700 m take cells 96, 95 and 94, the triple nearest the
  // slowdown's start cell 5000 / 50 + 1 = 101. The finishing pass therefore finds no room, and 101
  // × 50 gives the 5050 m of error 12, a message that names no file.
  const std::string treno = treno_di({
      "rallentamento, 5000, 110, 500, 0, 0, 0",  // start cell 101
      "abbattimento, 4800, 270",                 // cells 96, 95, 94: its nearest triple
      "abbattimento, 4750, 270",
      "abbattimento, 4700, 270",
      segnale_8000,                              // 9
      segnale_8000,                              // 10
  });
  compilazione semplice(linea_di({}), treno);
  EXPECT_EQ(intestazioni(semplice.err),
            std::vector<std::string>{"error 12 at 5050 m: no room in an approach triple before a slowdown start (scenario explain 12)"});
  // --keep-going prints the reading's collision first, unflagged, then the pass's error flagged as
  // the plain compile's.
  compilazione k(linea_di({}), treno, {"--keep-going"});
  EXPECT_EQ(k.stato, 1);
  EXPECT_EQ(intestazioni(k.err),
            (std::vector<std::string>{"L_T-.txt:10: error 16 at 8000 m: signal on a cell already taken: cell 161 (8050 m) "
                                      "already holds the signal of line 9 (scenario explain 16)",
                                      "error 12 at 5050 m: (the problem a plain compile reports) no room in an approach "
                                      "triple before a slowdown start (scenario explain 12)"}))
      << k.err;
}

// Each compilation of the search reads rows that the plain compile never
// reached: their warnings are told too, and a warning every compilation gives
// is told once.
TEST(ScenarioDiagnostica, KeepGoingTellsTheWarningsOfEveryRowItRead) {
  // The plain compile stops at the collision on the seventh line and never reaches the misspelt
  // row, but --keep-going reads it. The off-grid warning, given by every compilation of the
  // search, is printed once.
  const std::string treno = treno_di({
      "abbattimento, 3010, 270",                      // 5 off the grid: read by every compilation
      segnale_8000,                                   // 6
      segnale_8000,                                   // 7 on a signal
      "segnalle, 9000, 2, 4, 0, 0, 0, 2, 1,0,0, 0",   // 8 misspelt: a lost signal
      "abbattimento, 8050, 270",                      // 9 on a signal
  });
  compilazione semplice(linea_di({}), treno);
  EXPECT_EQ(semplice.err.find("segnalle"), std::string::npos) << semplice.err;
  compilazione k(linea_di({}), treno, {"--keep-going"});
  EXPECT_EQ(k.stato, 1);
  std::vector<std::string> avvisi;
  for (const std::string& m : intestazioni(k.err)) {
    if (m.find(": warning: ") != std::string::npos) avvisi.push_back(m);
  }
  EXPECT_EQ(avvisi, (std::vector<std::string>{
                        "L_T-.txt:5: warning: position 3010 m is not a multiple of 50: the row lands in cell 60 (3000 m), as "
                        "at 3000 m",
                        "L_T-.txt:8: warning: \"segnalle\" matches no keyword; the field is passed over"}))
      << k.err;
  // Two errors, the collision and the abatement at 8050 m on the surviving signal's cell, plus the
  // two warnings.
  EXPECT_NE(k.err.find("\n2 errors, 2 warnings\n"), std::string::npos) << k.err;
  compilazione j(linea_di({}), treno, {"--keep-going", "--json"});
  const valore_json avvisi_json = prova::json_letto(j.out).at("warnings");
  ASSERT_EQ(avvisi_json.size(), 2u) << j.out;
  // The misspelt keyword begins its line, hence column 1.
  EXPECT_EQ(avvisi_json[1].at("line"), 8);
  EXPECT_EQ(avvisi_json[1].at("column"), 1);
  EXPECT_EQ(avvisi_json[1].at("kind"), "unknown-keyword");
}

// Error 102 has no row that could be left out. --keep-going therefore stops with that one message,
// and the train's colliding signals are never reported.
TEST(ScenarioDiagnostica, KeepGoingStopsAtAProblemWithoutARow) {
  // no "[generale]" in the line: nothing to leave out
  compilazione k(righe({"lunghezza percorso, 20000"}), treno_di({segnale_8000, segnale_8000}), {"--keep-going"});
  EXPECT_EQ(k.stato, 1);
  EXPECT_EQ(intestazioni(k.err), std::vector<std::string>{"L_linea.txt:1: error 102: (the problem a plain compile reports) "
                                                          "no \"[generale]\" section in the line description (scenario explain 102)"})
      << k.err;
}

// Both runs use --force and write into a folder named semplice, each inside its own temporary
// folder. --keep-going must write exactly the plain compile's bytes.
TEST(ScenarioDiagnostica, KeepGoingWithForceWritesThePlainCompilesFiles) {
  compilazione semplice(linea_di({}), treno_con_quattro_problemi, {"--force", "-o", "semplice"});
  compilazione k(linea_di({}), treno_con_quattro_problemi, {"--force", "--keep-going", "-o", "semplice"});
  for (const char* f : {"L_linea.dat", "L_T.sim", "L_T.dat"}) {
    EXPECT_EQ(leggi_byte(semplice.t.percorso / "semplice" / f), leggi_byte(k.t.percorso / "semplice" / f)) << f;
  }
}

// The embedded scenario, compiled plainly and with --keep-going: no problem,
// no warning, and the same bytes.
TEST(ScenarioDiagnostica, KeepGoingOnACleanScenarioWritesWhatThePlainCompileWrites) {
  // The embedded scenario compiled both ways: both runs are silent at status 0, and the three
  // files match byte for byte.
  cartella_temporanea t;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"sources", "d"}, t.percorso), 0);
  const std::vector<std::string> descr{"d/Valmorana_linea.txt", "d/Valmorana_Corsola-.txt"};
  std::string err_semplice, err_continua;
  // Compiles the two descriptions into uscita, adds --keep-going when asked and fills err.
  auto compila = [&](const char* uscita, bool continua, std::string& err) {
    std::vector<std::string> argomenti{"compile", descr[0], descr[1], "-o", uscita};
    if (continua) argomenti.push_back("--keep-going");
    return esegui(SCENARIO_EXE, argomenti, t.percorso, nullptr, &err);
  };
  ASSERT_EQ(compila("semplice", false, err_semplice), 0);
  ASSERT_EQ(compila("continua", true, err_continua), 0);
  EXPECT_EQ(err_semplice, "");
  EXPECT_EQ(err_continua, "");
  for (const char* f : {"Valmorana_linea.dat", "Valmorana_Corsola.sim", "Valmorana_Corsola.dat"}) {
    EXPECT_EQ(leggi_byte(t.percorso / "semplice" / f), leggi_byte(t.percorso / "continua" / f)) << f;
    // Non-empty, so two missing or empty files cannot pass the comparison as equal.
    EXPECT_GT(leggi_byte(t.percorso / "continua" / f).size(), 0u) << f;
  }
}

}  // namespace
