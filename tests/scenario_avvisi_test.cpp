// End-to-end tests of the warnings of `scenario compile`: what the reader
// passes over silently, told to the author with its file and line.
#include <gtest/gtest.h>

#include "json_di_prova.h"
#include "prova_compilazione.h"
#include "reading/osservatore.h"

namespace {

// One expected warning: luogo must open the warning's stderr line, directly followed by ":
// warning: ", while nel_testo may stand anywhere in the message; the JSON check rebuilds luogo
// from an entry's file and line.
struct avviso_atteso {
  std::string luogo;       // FILE:LINE
  std::string nel_testo;   // a piece of the message
};

// Four lines here warn, at L_linea.txt:3, 7, 8 and 9. The surplus 7 and 8 on the eighth line give
// one warning between them, the one naming 7, because the run is held to nine warnings in all. The
// misspelt keyword keeps its raw byte, which the expected message shows escaped as \xE8.
const std::string linea_con_avvisi = righe({
    "[generale]",                                              // 1
    "lunghezza percorso,    10000",                            // 2
    "Progressiva chilometrica uno,    0,    187550,    0",     // 3 a case-sensitive keyword with a capital
    "sfondo uno, 1",                                           // 4
    "[curve]",                                                 // 5 headers say nothing
    "curvad1,  1500,  900",                                    // 6
    "curvad2,  2000,  100",                                    // 7 out of order
    "pendenza, 0, 0, 7, 8",                                    // 8 a value left over, then another
    "pend\xe8nze, 100, 0",                                     // 9 a misspelt keyword, its values silent (è in Windows-1252)
    "[fine]",
});

// Five warnings here, at L_T-.txt:3, 5, 6, 7 and 9; the plain comment and the stray value on the
// tenth line, which completes the cut-short row, stay silent. The closing rows supply numero
// vetture, without which the train would draw a warning of its own.
const std::string treno_con_avvisi = righe({
    "[generale]",                                              // 1
    "velocita, 1000, 100",                                     // 2
    "velocita, 500, 100",                                      // 3 out of order
    "aderenza, 0, 90",                                         // 4
    "aderenza, -50, 85",                                       // 5 out of order
    "segnalle, 2500, 2, 4, 0, 0, 0, 2, 1,0,0, 0",               // 6 misspelt
    "segnale-x, 3500, 2, 4, 0, 0, 0, 2, 1,0,0, 0",              // 7 taken for a comment
    "-- a plain comment says nothing",                         // 8
    "abbattimento, 3000",                                      // 9 cut short
    " 270",                                                    // 10
    "numero vetture, 8",
    "sabbia, 3",
    "orologio, 8, 0, 0",
    "[fine]",
});

// Listed in the order the run prints them: the line description's four, then the train's five,
// each file in line order. Entry 6 is the misspelt "segnalle" row, whose JSON kind and column are
// checked below.
const avviso_atteso attesi[] = {
    {"L_linea.txt:3", "case-sensitive"},
    {"L_linea.txt:7", "begins before the previous curve ends"},
    {"L_linea.txt:8", "value 7 is left over"},
    {"L_linea.txt:9", "\"pend\\xE8nze\" matches no keyword"},
    {"L_T-.txt:3", "speed row at 500 m comes after the one at 1000 m"},
    {"L_T-.txt:5", "adhesion row at -50 m"},
    {"L_T-.txt:6", "\"segnalle\" matches no keyword"},
    {"L_T-.txt:7", "taken for a comment"},
    {"L_T-.txt:9", "takes 2 values and line 9 holds 1 of them: its field \"code\" is read from line 10"},
};

// Compiles the same pair plainly, with --json and with --quiet. It requires the same nine warnings
// in text and in JSON, total silence under --quiet, and the same compiled bytes from all three
// runs.
TEST(ScenarioAvvisi, EachKindIsReportedWithItsFileAndLine) {
  cartella_temporanea t;
  scrivi_testo(t.percorso / "L_linea.txt", linea_con_avvisi);
  scrivi_testo(t.percorso / "L_T-.txt", treno_con_avvisi);
  std::string err;
  // Warnings alone leave the status at 0; only stderr is captured.
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "L_linea.txt", "L_T-.txt"}, t.percorso, nullptr, &err), 0);
  std::vector<std::string> righe_avviso;
  // Each pass finds the next ": warning: " and cuts out the whole stderr line holding it; ++i
  // moves the search one byte on so the same match is not found again. With no newline before the
  // match the line starts at 0, and with none after it npos minus inizio is a huge count, so
  // substr stops at the string's end.
  for (size_t i = 0; (i = err.find(": warning: ", i)) != std::string::npos; ++i) {
    const size_t inizio = err.rfind('\n', i) == std::string::npos ? 0 : err.rfind('\n', i) + 1;
    righe_avviso.push_back(err.substr(inizio, err.find('\n', i) - inizio));
  }
  ASSERT_EQ(righe_avviso.size(), std::size(attesi)) << err;
  for (size_t i = 0; i < std::size(attesi); ++i) {
    // rfind with start 0 can only match at position 0, so this is a starts-with test: the location
    // must open the line, not just appear in it.
    EXPECT_EQ(righe_avviso[i].rfind(attesi[i].luogo + ": warning: ", 0), 0u) << righe_avviso[i];
    EXPECT_NE(righe_avviso[i].find(attesi[i].nel_testo), std::string::npos) << righe_avviso[i];
  }
  // The row is echoed after four spaces, and the caret line has 20 spaces: 4 plus 16, the offset
  // of "7" in "pendenza, 0, 0, 7, 8". The leftover warning thus points at the first surplus value.
  EXPECT_NE(err.find("    pendenza, 0, 0, 7, 8\n                    ^\n"), std::string::npos) << err;
  EXPECT_NE(err.find("0 errors, 9 warnings\n"), std::string::npos) << err;

  std::string out;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "L_linea.txt", "L_T-.txt", "--json", "-o", "j"}, t.percorso, &out), 0);
  // The same warnings, each with its kind; a byte that is no UTF-8 is shown
  // as the message line shows it, and the output stays UTF-8.
  const valore_json avvisi = prova::json_letto(out).at("warnings");
  ASSERT_EQ(avvisi.size(), std::size(attesi)) << out;
  for (size_t i = 0; i < std::size(attesi); ++i) {
    const valore_json& a = avvisi[i];
    // Compared as an ordered vector, so each entry must hold exactly these five keys in this
    // order.
    EXPECT_EQ(prova::chiavi(a), (std::vector<std::string>{"file", "line", "column", "kind", "message"})) << a;
    // Here the rebuilt location must equal luogo exactly, not merely open a line.
    EXPECT_EQ(a.at("file").get<std::string>() + ":" + std::to_string(a.at("line").get<int>()), attesi[i].luogo);
    EXPECT_NE(a.at("message").get<std::string>().find(attesi[i].nel_testo), std::string::npos) << a;
  }
  // Entry 6 is the "segnalle" row: column 1, because the misspelt keyword begins its line.
  EXPECT_EQ(avvisi[6].at("kind"), "unknown-keyword");
  EXPECT_EQ(avvisi[6].at("column"), 1);

  std::string silenzio;
  // Under --quiet nothing reaches stderr, not even the summary, and the status stays 0.
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "L_linea.txt", "L_T-.txt", "--quiet", "-o", "q"}, t.percorso, nullptr, &silenzio), 0);
  EXPECT_EQ(silenzio, "");
  // The first run had no -o, so its files sit in the working folder. L_T-.txt gives the outputs
  // the names L_T.*. Each file must match its copies in q and j byte for byte, so neither option
  // changes what is compiled.
  for (const char* f : {"L_linea.dat", "L_T.sim", "L_T.dat"}) {
    EXPECT_EQ(leggi_byte(t.percorso / f), leggi_byte(t.percorso / "q" / f)) << f;
    EXPECT_EQ(leggi_byte(t.percorso / f), leggi_byte(t.percorso / "j" / f)) << f;
  }
}

// --strict: a warning fails the compilation as an error does, whether it is
// printed or not; a scenario without one compiles as ever.
TEST(ScenarioAvvisi, StrictCountsEveryWarningAsAnError) {
  cartella_temporanea t;
  scrivi_testo(t.percorso / "L_linea.txt", linea_con_avvisi);
  scrivi_testo(t.percorso / "L_T-.txt", treno_con_avvisi);
  const std::vector<std::string> compila{"compile", "L_linea.txt", "L_T-.txt", "--strict", "-o", "out"};
  // Copies the base command, appends this run's options and runs the tool in the temporary folder;
  // the result carries status, stdout and stderr.
  auto con = [&](std::vector<std::string> altri) {
    std::vector<std::string> argomenti = compila;
    argomenti.insert(argomenti.end(), altri.begin(), altri.end());
    return lancia(argomenti, t.percorso);
  };
  const esito_strumento semplice = con({});
  // Nine warnings and no error still give status 1, the status of a failed compilation.
  EXPECT_EQ(semplice.stato, 1);
  // ends_with, because the nine messages come first; the summary gains a note naming --strict.
  EXPECT_TRUE(semplice.errori.ends_with("\n0 errors, 9 warnings (--strict: the warnings count as errors)\n")) << semplice.errori;
  const esito_strumento zitto = con({"--quiet"});
  EXPECT_EQ(zitto.stato, 1);
  // Under --quiet the messages go but this summary stays, so a strict failure is never silent; the
  // non-strict quiet run printed nothing.
  EXPECT_EQ(zitto.errori, "0 errors, 9 warnings (--strict: the warnings count as errors)\n");
  const esito_strumento json = con({"--json"});
  EXPECT_EQ(json.stato, 1);
  const valore_json severo = prova::json_letto(json.uscita);
  // An empty written list: the strict failure writes no file.
  EXPECT_EQ(severo.at("written"), valore_json::array());
  EXPECT_EQ(severo.at("warnings").size(), 9u);
  EXPECT_EQ(severo.at("strict"), true);
  EXPECT_EQ(severo.at("warnings_as_errors"), 9);
  // --keep-going fails the same way. No "out" folder exists after these four runs, so none of them
  // created it.
  const esito_strumento continua = con({"--keep-going"});
  EXPECT_EQ(continua.stato, 1);
  EXPECT_FALSE(std::filesystem::exists(t.percorso / "out"));

  // sources d writes the embedded scenario's descriptions into d. They hold no warning, so
  // --strict compiles them with status 0, prints nothing and writes the train's .dat.
  ASSERT_EQ(esegui(SCENARIO_EXE, {"sources", "d"}, t.percorso), 0);
  const esito_strumento pulito =
      lancia({"compile", "d/Valmorana_linea.txt", "d/Valmorana_Corsola-.txt", "--strict", "-o", "out"}, t.percorso);
  EXPECT_EQ(pulito.stato, 0) << pulito.errori;
  EXPECT_EQ(pulito.errori, "");
  EXPECT_TRUE(std::filesystem::exists(t.percorso / "out" / "Valmorana_Corsola.dat"));
}

// Compiles the same texts without and then with a reading observer. The observer must collect all
// nine warnings, and the written files must stay byte-identical.
TEST(ScenarioAvvisi, ListeningChangesNothingThatIsCompiled) {
  compilato senza, con;
  compila_testi(senza, linea_con_avvisi, treno_con_avvisi);
  // The loop below reads Valmorana_* files from both output folders, so this compilation is given
  // the names the other one's outputs carry.
  con.a.nome_linea = "Valmorana";
  con.a.nome_treno = "Corsola";
  scrivi_testo(con.cartella.percorso / "l.txt", linea_con_avvisi);
  scrivi_testo(con.cartella.percorso / "t.txt", treno_con_avvisi);
  osservatore_lettura o;
  opzioni_compilazione opzioni;
  // The observer goes in through the options, and its avvisi vector receives the warnings.
  opzioni.osservatore = &o;
  compila(con.a, 1, descrizioni{con.cartella.percorso / "l.txt", con.cartella.percorso / "t.txt", false}, opzioni);
  EXPECT_EQ(o.avvisi.size(), std::size(attesi));
  cartella_temporanea a, b;
  // Each write must report false for the comparison to go on.
  ASSERT_FALSE(scrivi_compilati(senza.a, a.percorso));
  ASSERT_FALSE(scrivi_compilati(con.a, b.percorso));
  for (const char* f : {"Valmorana_linea.dat", "Valmorana_Corsola.sim", "Valmorana_Corsola.dat"}) {
    EXPECT_EQ(leggi_byte(a.percorso / f), leggi_byte(b.percorso / f)) << f;
  }
}

// A row is judged by where its fields came from, never by what a name holds:
// names with hyphens, capitals and the words of keywords are silent, and so
// are blank lines.
TEST(ScenarioAvvisi, RealNamesAndBlankLinesAreSilent) {
  // The signboard text holds a hyphenated word and keyword words. The station names hold a hyphen,
  // a quoted comma and "[generale]", and two train lines are empty or only spaces. None of it may
  // put a single byte on stderr.
  cartella_temporanea t;
  scrivi_testo(t.percorso / "L_linea.txt", linea_con({"cartello_indicatore, 1000, (Segnale-Velocita)(pendenza)"}, 20000));
  scrivi_testo(t.percorso / "L_T-.txt",
               treno_con({"numero vetture, 8", "", "sabbia, 3", "orologio, 8, 0, 0", "   ", "velocita, 0, 100",
                          stazione(2000, 22, 400, "0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, Bolzano-Bozen Stazione"),
                          stazione(5000, 22, 400, "0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8, 5, 0, \"Velocita, Segnale\""),
                          stazione(9000, 22, 400, "0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8, 9, 0, [generale] rallentamento")}));
  std::string err;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "L_linea.txt", "L_T-.txt"}, t.percorso, nullptr, &err), 0);
  EXPECT_EQ(err, "");
}

// --verbose lists each cell the finishing pass filled for the slowdown at 5000 m. A cell n is
// named at n × 50 m: 96 × 50 = 4800, 83 × 50 = 4150 and 109 × 50 = 5450. The last lies inside the
// 5000–5500 m stretch set by the row's length of 500.
TEST(ScenarioAvvisi, VerboseListsWhatTheFinishingPassAdded) {
  cartella_temporanea t;
  scrivi_testo(t.percorso / "L_linea.txt", linea_con({}, 10000));
  scrivi_testo(t.percorso / "L_T-.txt", treno_con({"rallentamento,  5000,    80, 500, 0,  1,  80"}));
  std::string err;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "L_linea.txt", "L_T-.txt", "--verbose"}, t.percorso, nullptr, &err), 0);
  // start cell 101: the approach triples take 96, 90 and 83; the walk 109
  for (const char* nota : {"cell 96 (4800 m): approach triple", "cell 90 (4500 m): approach triple",
                           "cell 83 (4150 m): approach triple", "cell 109 (5450 m): spacing inside a slowdown"}) {
    EXPECT_NE(err.find(nota), std::string::npos) << err;
  }
}

}  // namespace
