// End-to-end tests of the authoring tool's help, dump and plot: the real
// program, run in a folder of its own on compiled files written there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <map>

#include "compilati_di_prova.h"
#include "json_di_prova.h"
#include "prova_compilazione.h"
#include "scenari_di_prova.h"
#include "xml_di_prova.h"

namespace {

// The tool's executable, fixed at build time; in this file it is used directly only to build the
// shell command of the /dev/full test, while every other run goes through lancia.
const std::string strumento = SCENARIO_EXE;

// Writes the three compiled files of a scenario as the compiler names them.
void scrivi_scenario(const std::filesystem::path& c, const scenario_compilato& s, const std::string& linea,
                     const std::string& treno) {
  // The plan goes to the writer as bytes made here and passed by address, the points and cells as
  // decoded values. With linea "Corta" and treno "Treno" the files are Corta_linea.dat,
  // Corta_Treno.dat and Corta_Treno.sim, the names the dump test below asks for.
  const prova::byte_file piano = prova::byte_tracciato(s.tracciato);
  prova::scrivi_scenario(c, &piano, s.punti, s.percorso, linea, treno);
}

}  // namespace

TEST(Strumento, HelpGoesToStandardOutputAndUsageErrorsExitTwo) {
  // A fresh folder per test, so a compiled file left by another test can never change what a
  // command finds.
  cartella_temporanea t;
  const std::filesystem::path& c = t.percorso;
  struct caso {
    std::vector<std::string> argomenti;
    int stato;
    const char* uscita;  // start of stdout, or of stderr when the status is not 0
  };
  // Only a prefix of the output is compared, so the rest of each help text may change without
  // touching this table. Status 0 marks each help or version request, 2 each usage error; options
  // must be read alike by every command: --opt=VALUE, repeats and -- included.
  const caso casi[] = {
      {{"--help"}, 0, "usage: scenario COMMAND [ARGS...]\n\nThe scenario compiler"},
      {{"help"}, 0, "usage: scenario COMMAND [ARGS...]\n\nThe scenario compiler"},
      {{"help", "dump"}, 0, "usage: scenario dump FILE... [--json] [--all] [--every N]\n"},
      {{"help", "plot"}, 0, "usage: scenario plot [-o FILE.svg] LINE_NAME TRAIN_NAME [DIR] [--force]\n"},
      {{"help", "compile"}, 0, "usage: scenario compile LINE_FILE TRAIN_FILE [-o DIR] [--line-name N]"},
      {{"help", "sources"}, 0, "usage: scenario sources [DIR] [--force]\n"},
      {{"help", "diff"}, 0, "usage: scenario diff OLD NEW [--json]\n"},
      {{"dump", "--help"}, 0, "usage: scenario dump FILE..."},
      {{"plot", "x", "-h"}, 0, "usage: scenario plot"},
      {{}, 2, "scenario: no command given\nusage: scenario COMMAND"},
      {{"frobnicate"}, 2, "scenario: unknown command 'frobnicate'\nusage: scenario COMMAND"},
      {{"--verison"}, 2, "scenario: unknown option '--verison'\nusage: scenario COMMAND"},
      {{"help", "frobnicate"}, 2, "scenario: unknown command 'frobnicate'\n"},
      {{"dump"}, 2, "scenario: dump: no file to decode\nusage: scenario dump FILE..."},
      {{"dump", "--every", "ten", "a_linea.dat"}, 2, "scenario: dump: --every takes a whole number"},
      {{"dump", "--every"}, 2, "scenario: dump: --every needs a number"},
      {{"dump", "--colour", "a.dat"}, 2, "scenario: dump: unknown option '--colour'\nusage: scenario dump"},
      {{"dump", "notes.txt"}, 2, "scenario: dump: cannot tell the kind of 'notes.txt'"},
      {{"plot", "L"}, 2, "scenario: plot: give the line's and the train's names\nusage: scenario plot"},
      {{"plot", "L", "T", ".", "extra"}, 2, "scenario: plot: too many arguments\n"},
      {{"plot", "-o"}, 2, "scenario: plot: -o needs a file name\n"},
      {{"plot", "--scale", "L", "T"}, 2, "scenario: plot: unknown option '--scale'\n"},
      // One reading of options for every command: --opt=VALUE, flags, repeats, --.
      {{"dump", "--every=ten", "a_linea.dat"}, 2, "scenario: dump: --every takes a whole number"},
      {{"dump", "--every="}, 2, "scenario: dump: --every cannot be empty"},
      {{"dump", "--json=yes", "a.dat"}, 2, "scenario: dump: --json takes no value\n"},
      {{"plot", "-o", "a.svg", "--output=b.svg", "L", "T"}, 2, "scenario: plot: --output is given more than once"},
      {{"plot", "--", "-o"}, 2, "scenario: plot: give the line's and the train's names\n"},
      {{"sources", "--json"}, 2, "scenario: sources: unknown option '--json'\n"},
      {{"compile", "a_linea.txt", "a_T-.txt", "--no-plan", "--plot", "a.svg"}, 2,
       "scenario: compile: --plot draws the plan: it cannot go with --no-plan\n"},
      {{"compile", "a_linea.txt", "a_T-.txt", "--watch=yes"}, 2, "scenario: compile: --watch takes no value\n"},
      {{"--version"}, 0, "scenario 1."},
      {{"--version", "x"}, 2, "scenario: --version takes no arguments\n"},
  };
  for (const caso& k : casi) {
    esito_strumento e = lancia(k.argomenti, c);
    // Labels a failure by its first argument, or "(none)" for the empty argument list.
    std::string chi = k.argomenti.empty() ? "(none)" : k.argomenti.front() + " ...";
    EXPECT_EQ(e.stato, k.stato) << chi << "\n" << e.errori;
    // A success is judged on standard output and a failure on standard error.
    const std::string& testo = k.stato == 0 ? e.uscita : e.errori;
    // When the output is shorter than the expected prefix, substr returns all of it and the
    // comparison fails rather than throwing.
    EXPECT_EQ(testo.substr(0, std::string_view(k.uscita).size()), k.uscita) << chi;
    // Help and version requests must print nothing on standard error.
    if (k.stato == 0) {
      EXPECT_EQ(e.errori, "") << chi;
    }
  }
}

TEST(Strumento, DumpDecodesEachKindAndReportsTheOffsetOfATruncatedFile) {
  cartella_temporanea t;
  const std::filesystem::path& c = t.percorso;
  scenario_compilato s = prova::linea_corta();
  scrivi_scenario(c, s, "Corta", "Treno");

  // The header line checks the sizes: 181 cells of 15 bytes are 2715 bytes. In the cell line, 15
  // cells of 50 m give 750 m, velocita 30 reads as 30 × 5 = 150 km/h, and pendenza 112 as gradient
  // 12.
  esito_strumento e = lancia({"dump", "Corta_Treno.dat", "Corta_Treno.sim", "Corta_linea.dat", "--every", "1000"}, c);
  ASSERT_EQ(e.stato, 0) << e.errori;
  EXPECT_NE(e.uscita.find("Corta_Treno.dat: track cells 0 to 180 (181 cells, 2715 bytes), 2 shown\n"
                          "cell 15 (750 m): tipo=1 valore_1=41 valore_2=0 valore_3=0 valore_4=8 tempo=0 marca=0 montagna=0 "
                          "velocita=30 (150 km/h) pendenza=112 (gradient 12) aderenza=0; signal at 700 m: s1=4 d1=1 "
                          "s2=0 d2=0 s3=0 d3=0 rapp=0 sx=2 dx=2 tempo=0\n"),
            std::string::npos)
      << e.uscita;
  // The station name with &, < and > must come out of the text dump exactly as stored.
  EXPECT_NE(e.uscita.find("slot 4 (station 4): tipo=22 inizio=1850 fine=2150 posizione=2000 scelta_a=0 "
                          "nome=\"Gamma & Delta <Porto>\""),
            std::string::npos);
  // Two components over metres 0 to 9000 are 2 × 9001 = 18002 elements.
  EXPECT_NE(e.uscita.find("Corta_linea.dat: line plan, metres 0 to 9000 in 2 components (18002 elements, 179964 bytes)\n"),
            std::string::npos);
  EXPECT_NE(e.uscita.find("\nmetre 9000: empty\n"), std::string::npos);

  // Without --every; the "files" array holds one entry per argument, in the order given.
  e = lancia({"dump", "--json", "Corta_Treno.dat", "Corta_Treno.sim", "Corta_linea.dat"}, c);
  ASSERT_EQ(e.stato, 0) << e.errori;
  const valore_json file = prova::json_letto(e.uscita).at("files");
  ASSERT_EQ(file.size(), 3u) << e.uscita;
  EXPECT_EQ(file[0].at("kind"), "track cells");
  EXPECT_EQ(file[1].at("kind"), "point table");
  // The same name must survive the JSON escaping and parsing unchanged.
  EXPECT_EQ(file[1].at("records").at(3).at("nome"), "Gamma & Delta <Porto>");
  EXPECT_EQ(file[2].at("kind"), "plan");
  EXPECT_EQ(file[2].at("last_metre"), 9000);

  // The cell file cut 8 bytes into its last record.
  prova::byte_file celle = prova::byte_celle(s.percorso);
  // The full file has 2715 bytes; cutting 7 leaves 2708. Cell 180 starts at 180 × 15 = 2700, so 8
  // of its 15 bytes remain, which is what the message must say.
  celle.resize(celle.size() - 7);
  prova::scrivi(c / "Corta_Treno.dat", celle);
  e = lancia({"dump", "Corta_Treno.dat", "Corta_Treno.sim"}, c);
  // A damaged file exits 1, a problem of the scenario, unlike a missing file below, which exits 2.
  EXPECT_EQ(e.stato, 1);
  EXPECT_EQ(e.errori,
            "scenario: Corta_Treno.dat: error at byte offset 2700: cell 180 cut short: 8 of 15 bytes "
            "(the file holds 2708 bytes)\n");
  EXPECT_NE(e.uscita.find("Corta_Treno.sim: point table"), std::string::npos);  // the other file is still shown

  // In JSON the same failure is an entry with "error" and "offset" fields instead of a message on
  // standard error.
  e = lancia({"dump", "--json", "Corta_Treno.dat"}, c);
  EXPECT_EQ(e.stato, 1);
  EXPECT_EQ(prova::json_letto(e.uscita).at("files").at(0),
            valore_json::parse(R"j({"file": "Corta_Treno.dat",
                "error": "cell 180 cut short: 8 of 15 bytes (the file holds 2708 bytes)", "offset": 2700})j"));

  e = lancia({"dump", "Missing_Treno.sim"}, c);
  EXPECT_EQ(e.stato, 2);
  // "scenario: Missing_Treno.sim: " is 29 characters; only that is compared, since the system's
  // own message follows it.
  EXPECT_EQ(e.errori.substr(0, 29), "scenario: Missing_Treno.sim: ");

  // A path as typed is UTF-8, in the JSON as in the messages.
  std::filesystem::create_directory(c / "Citt\xC3\xA0");
  // Only the .sim is copied into the non-ASCII folder, so the second path is missing: the run
  // exits 2 while the first file is still decoded.
  std::filesystem::copy_file(c / "Corta_Treno.sim", c / "Citt\xC3\xA0" / "Corta_Treno.sim");
  e = lancia({"dump", "--json", "Citt\xC3\xA0/Corta_Treno.sim", "Citt\xC3\xA0/Corta_Treno.dat"}, c);
  EXPECT_EQ(e.stato, 2);
  const valore_json in_citta = prova::json_letto(e.uscita).at("files");
  EXPECT_EQ(in_citta.at(0).at("file"), "Citt\xC3\xA0/Corta_Treno.sim");
  EXPECT_EQ(in_citta.at(1).at("file"), "Citt\xC3\xA0/Corta_Treno.dat");
  // The missing file's entry carries the system's message as its error.
  EXPECT_EQ(in_citta.at(1).at("error"), "No such file or directory");
}

TEST(Strumento, PlotWritesOneWellFormedPage) {
  cartella_temporanea t;
  const std::filesystem::path& c = t.percorso;
  scrivi_scenario(c, prova::linea_lunga(), "Lunga", "Treno");

  // Without -o or DIR the page goes to LINE_TRAIN.svg in the current folder, and the only standard
  // error text is the note of the file written.
  esito_strumento e = lancia({"plot", "Lunga", "Treno"}, c);
  ASSERT_EQ(e.stato, 0) << e.errori;
  EXPECT_EQ(e.errori, "scenario: wrote Lunga_Treno.svg\n");
  // The page must parse as well-formed XML; d.errore says why when it does not.
  prova::documento_xml d = prova::analizza_xml(leggi_byte(c / "Lunga_Treno.svg"));
  ASSERT_TRUE(d.valido) << d.errore;

  // From another folder, into a named file; and to standard output.
  std::filesystem::create_directories(c / "altrove");
  // DIR ".." reads the compiled files from the parent folder while -o is taken from the current
  // one; the page must be byte for byte the first one.
  e = lancia({"plot", "-o", "pagina.svg", "Lunga", "Treno", ".."}, c / "altrove");
  ASSERT_EQ(e.stato, 0) << e.errori;
  EXPECT_EQ(leggi_byte(c / "altrove" / "pagina.svg"), leggi_byte(c / "Lunga_Treno.svg"));
  // "-" sends the page to standard output, which must hold the same bytes as the file.
  e = lancia({"plot", "-o", "-", "Lunga", "Treno"}, c);
  ASSERT_EQ(e.stato, 0) << e.errori;
  EXPECT_EQ(e.uscita, leggi_byte(c / "Lunga_Treno.svg"));

  // A missing file is file-system trouble; a damaged one a problem of the scenario.
  e = lancia({"plot", "Lunga", "Altro"}, c);
  // No compiled files for train "Altro" is file-system trouble, exit 2, and the message names the
  // .sim it looked for.
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.errori.find("Lunga_Altro.sim: "), std::string::npos) << e.errori;
  prova::byte_file piano = prova::byte_tracciato(prova::linea_lunga().tracciato);
  // Byte 2 × 4 + 10 × 3 = 38, the offset the error below must report.
  piano[2 * 4 + 10 * 3] = 9;  // the tag of element 5
  prova::scrivi(c / "Lunga_linea.dat", piano);
  e = lancia({"plot", "--force", "Lunga", "Treno"}, c);
  EXPECT_EQ(e.stato, 1);
  // The damaged plan gives exit 1 with the path as ./Lunga_linea.dat and offset 38.
  EXPECT_EQ(e.errori, "scenario: ./Lunga_linea.dat: error at byte offset 38: element 5: unknown tag 9 (a plan holds "
                      "only 0, 2 and 5)\n");
}

TEST(Strumento, CompiledByTheToolAShortLineDumpsAndPlots) {
  cartella_temporanea t;
  const std::filesystem::path& c = t.percorso;
  scrivi_testo(c / "Corta_linea.txt",
               linea_con({"curvad4,  300,  400", "curvas5,  1200,  300", "pendenza,   0,    0", "pendenza,   900,    8"},
                         2000));
  // The train file's name ends in "-", yet the compiled files below are Corta_Breve.dat and
  // Corta_Breve.sim, and plot finds them under the names Corta and Breve.
  scrivi_testo(c / "Corta_Breve-.txt",
               treno_con({"velocita, 0, 100", "velocita, 1000, 60",
                          "stazione, 0, 8, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Monte Alto",
                          "stazione, 1200, 22, 300, 0,0,0, 0,0,0, 0,0,0, 0, 8,3,0, Pian del Lago",
                          "stazione, 2000, 6, 300, 0,0,0, 0,0,0, 0,0,0, 0, 8,6,0, Valle",
                          "rallentamento, 1800, 30, 150, 0, 1, 30",
                          "segnale,    650,   2, 4, 0,  0, 0,    2,  1,0,0, 0",
                          "segnale,    1750,   2, 3, 1,  1, 0,    2,  2,1,1, 125"}));
  // Without -o the compiled files go into the current folder, where dump and plot then find them.
  esito_strumento e = lancia({"compile", "Corta_linea.txt", "Corta_Breve-.txt"}, c);
  ASSERT_EQ(e.stato, 0) << e.errori;

  e = lancia({"dump", "Corta_Breve.dat", "Corta_Breve.sim"}, c);
  ASSERT_EQ(e.stato, 0) << e.errori;
  // Cell numbers are metres over 50: cell 13 is 650 m and cell 36 is 1800 m. The station at 1200
  // m, 300 m long, spans 1200 ± 150, that is 1050 to 1350.
  for (const char* riga : {
           "cell 13 (650 m): tipo=4 valore_1=30 valore_2=30 ",         // the warning, 1200 m before
           "cell 14 (700 m): tipo=1 valore_1=41 valore_2=0 valore_3=0 valore_4=8 tempo=0 ",
           "cell 36 (1800 m): tipo=1 valore_1=32 valore_2=11 valore_3=11 valore_4=8 tempo=125 ",
           "cell 37 (1850 m): tipo=3 valore_1=30 valore_2=30 valore_3=0 ",
           "cell 42 (2100 m): tipo=10 valore_1=3 ",                     // the last station's end marker
           "slot 2 (station 2): tipo=22 inizio=1050 fine=1350 posizione=1200 ",
           "slot 85 (line header): ",
       }) {
    // The leading newline makes each text match only at the start of a dump line.
    EXPECT_NE(e.uscita.find(std::string("\n") + riga), std::string::npos) << riga;
  }

  e = lancia({"plot", "Corta", "Breve"}, c);
  ASSERT_EQ(e.stato, 0) << e.errori;
  prova::documento_xml d = prova::analizza_xml(leggi_byte(c / "Corta_Breve.svg"));
  ASSERT_TRUE(d.valido) << d.errore;
  // Each of the three station names must be drawn exactly once, in the plan and in the profile
  // alike.
  const std::map<std::string, int> attese = {{"Monte Alto", 1}, {"Pian del Lago", 1}, {"Valle", 1}};
  EXPECT_EQ(prova::testi_di_classe(d, "plan-station"), attese);
  EXPECT_EQ(prova::testi_di_classe(d, "profile-station"), attese);
}

// Whatever a command prints must reach standard output: a full device there is
// reported as file-system trouble (exit 2), never passed over.
TEST(Strumento, AFailedWriteToStandardOutputExitsTwo) {
  // /dev/full refuses every write with "No space left on device"; without it the test cannot be
  // run.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  cartella_temporanea t;
  const std::string comandi[] = {"--help", "--version", "help dump"};
  for (const std::string& argomenti : comandi) {
    // The shell is needed to point standard output at /dev/full; standard error goes to a file so
    // the message can be read back.
    const std::string riga = strumento + " " + argomenti + " > /dev/full 2> " + (t.percorso / "err").string();
    const int stato = std::system(riga.c_str());
    // std::system returns a wait status; WIFEXITED must hold before WEXITSTATUS means anything, so
    // a run killed by a signal fails here.
    ASSERT_TRUE(WIFEXITED(stato)) << argomenti;
    EXPECT_EQ(WEXITSTATUS(stato), 2) << argomenti;
    EXPECT_NE(leggi_byte(t.percorso / "err").find("standard output: No space left on device"),
              std::string::npos)
        << argomenti;
  }
}
