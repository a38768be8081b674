// End-to-end tests of `scenario diff`: the embedded scenario compiled by the
// tool, once as written and once with three edits of its train description.
#include <gtest/gtest.h>

#include "compilati_di_prova.h"
#include "json_di_prova.h"
#include "prova_compilazione.h"

namespace {

const std::string strumento = SCENARIO_EXE;

// Replaces only the first occurrence of `prima`. If it is absent, the ASSERT fails and ends this
// helper, not the calling test, and the failure names the text that was sought.
void sostituisci(std::string& testo, const std::string& prima, const std::string& dopo) {
  const size_t i = testo.find(prima);
  ASSERT_NE(i, std::string::npos) << prima;
  testo.replace(i, prima.size(), dopo);
}

// The embedded descriptions written by `scenario sources` into `sorgenti`,
// compiled into `vecchio`; then edited and compiled into `nuovo`.
void compila_in(const std::filesystem::path& c, const std::string& treno, const std::string& cartella) {
  std::string errori;
  // Compiles the shared line description with the given train description into `cartella`, always
  // under the train name Corsola. Any non-zero exit fails with what the tool wrote on standard
  // error.
  ASSERT_EQ(esegui(strumento, {"compile", "Valmorana_linea.txt", treno, "--train-name", "Corsola", "-o", cartella}, c,
                   nullptr, &errori),
            0)
      << errori;
}

}  // namespace

// The unedited descriptions are compiled twice, into `vecchio` and `ancora`, and the edited ones
// once, into `nuovo`. Three edits against `nuovo` must give three findings, and the two unedited
// compilations must give none.
TEST(ScenarioDiff, ThreeEditsGiveExactlyThreeFindingsAndIdenticalCompilationsNone) {
  cartella_temporanea t;
  const std::filesystem::path& c = t.percorso;
  ASSERT_EQ(esegui(strumento, {"sources"}, c), 0);
  std::string treno = leggi_byte(c / "Valmorana_Corsola-.txt");
  // Each pattern must match the embedded text exactly, spaces and the \r\n line ends included, or
  // sostituisci fails.
  sostituisci(treno, "segnale,    2500,   2, 4,", "segnale,    2500,   2, 5,");  // the signal's aspect
  sostituisci(treno, ", Montebrizio\r\n", ", Montebrizio Alta\r\n");            // a station renamed
  sostituisci(treno, "velocita,   28450,   160", "velocita,   28450,   150");    // one line speed
  scrivi_testo(c / "Valmorana_Modificato-.txt", treno);
  compila_in(c, "Valmorana_Corsola-.txt", "vecchio");
  compila_in(c, "Valmorana_Corsola-.txt", "ancora");
  compila_in(c, "Valmorana_Modificato-.txt", "nuovo");

  std::string uscita, errori;
  // Exit 1 means the two sides differ. Identical sides give 0, and the damaged and usage cases in
  // the next test give 2.
  EXPECT_EQ(esegui(strumento, {"diff", "vecchio", "nuovo"}, c, &uscita, &errori), 1) << errori;
  // The expected text lists the .dat findings before the .sim one. The signal is reported for a
  // single cell, while the speed change is reported as a range of cells with its metres.
  EXPECT_EQ(uscita,
            "Valmorana_Corsola.dat: cell 51: signal at 2500 m: s1 4 -> 5\n"
            "Valmorana_Corsola.dat: cells 569-809 (28450 to 40500 m): speed 160 -> 150 km/h\n"
            "Valmorana_Corsola.sim: station \"Montebrizio\" (slot 5, at 29750 m) changed: name \"Montebrizio\" -> "
            "\"Montebrizio Alta\"\n");
  EXPECT_EQ(errori, "");

  EXPECT_EQ(esegui(strumento, {"diff", "--json", "vecchio", "nuovo"}, c, &uscita, &errori), 1) << errori;
  // The same findings, one a line.
  const valore_json j = prova::json_letto(uscita);
  // The keys are compared as a sequence, so their order in the output is checked as well as their
  // presence.
  EXPECT_EQ(prova::chiavi(j), (std::vector<std::string>{"old", "new", "identical", "differences"}));
  EXPECT_EQ(j.at("identical"), false);
  const valore_json& d = j.at("differences");
  ASSERT_EQ(d.size(), 3u) << uscita;
  // Three findings, one a line, leave two line ends for the rest of the object.
  EXPECT_EQ(std::count(uscita.begin(), uscita.end(), '\n'), 5) << uscita;
  // The signal finding carries its cell and the whole old and new records. The speed finding below
  // names one `field`, and the station finding holds a `fields` list.
  EXPECT_EQ(prova::chiavi(d[0]), (std::vector<std::string>{"file", "kind", "text", "change", "cell", "old", "new"}));
  EXPECT_EQ(d[0].at("text"), "cell 51: signal at 2500 m: s1 4 -> 5");
  EXPECT_EQ(d[0].at("change"), "changed");
  EXPECT_EQ(d[0].at("cell"), 51);
  EXPECT_EQ(d[0].at("old").at("kind"), "signal");
  EXPECT_EQ(d[0].at("old").at("metre"), 2500);
  EXPECT_EQ(d[0].at("old").at("s1"), 4);
  EXPECT_EQ(d[0].at("new").at("s1"), 5);
  EXPECT_EQ(d[1].at("field"), "speed_kmh");
  EXPECT_EQ(d[1].at("old"), 160);
  EXPECT_EQ(d[1].at("new"), 150);
  // Compared as parsed JSON values, so spacing in the literal does not matter.
  EXPECT_EQ(d[2].at("fields"), valore_json::parse(R"([{"field": "name", "old": "Montebrizio", "new": "Montebrizio Alta"}])"));

  // Two compilations of the same descriptions, as folders and file by file.
  EXPECT_EQ(esegui(strumento, {"diff", "vecchio", "ancora"}, c, &uscita, &errori), 0) << errori;
  EXPECT_EQ(uscita, "");
  // Each kind of compiled file is also compared on its own, as a file pair and not as a folder.
  for (const char* file : {"Valmorana_linea.dat", "Valmorana_Corsola.sim", "Valmorana_Corsola.dat"}) {
    EXPECT_EQ(esegui(strumento, {"diff", std::string("vecchio/") + file, std::string("ancora/") + file}, c), 0)
        << file;
  }
  EXPECT_EQ(esegui(strumento, {"diff", "--json", "vecchio", "ancora"}, c, &uscita, &errori), 0) << errori;
  // Identical sides give a single line of JSON: its only line end is the last character.
  EXPECT_EQ(uscita.find('\n'), uscita.size() - 1) << uscita;
  EXPECT_EQ(prova::json_letto(uscita),
            valore_json::parse(R"({"old": "vecchio", "new": "ancora", "identical": true, "differences": []})"));
}

TEST(ScenarioDiff, AFileOnOneSideIsAFindingADamagedOneIsTrouble) {
  cartella_temporanea t;
  const std::filesystem::path& c = t.percorso;
  scrivi_testo(c / "Corta_linea.txt", linea_con({"curvad4,  300,  400"}, 2000));
  scrivi_testo(c / "Corta_Breve-.txt", treno_con({"velocita, 0, 100", "segnale,    650,   2, 4, 0,  0, 0,    2,  1,0,0, 0"}));
  ASSERT_EQ(esegui(strumento, {"compile", "Corta_linea.txt", "Corta_Breve-.txt", "-o", "a"}, c), 0);
  // `--no-plan` leaves `Corta_linea.dat` out of `b`. A file present on one side only is a finding
  // (exit 1), not an error.
  ASSERT_EQ(esegui(strumento, {"compile", "Corta_linea.txt", "Corta_Breve-.txt", "-o", "b", "--no-plan"}, c), 0);

  std::string uscita, errori;
  EXPECT_EQ(esegui(strumento, {"diff", "a", "b"}, c, &uscita, &errori), 1) << errori;
  EXPECT_EQ(uscita, "Corta_linea.dat: only in a\n");

  // The cell file cut 8 bytes into its last record: the offset, as dump says it.
  std::string celle = leggi_byte(c / "b" / "Corta_Breve.dat");
  // Cutting 7 bytes leaves 2708 bytes. The last record starts at 2700 and keeps 8 of its 15 bytes,
  // so diff reports trouble with exit 2.
  celle.resize(celle.size() - 7);
  scrivi_testo(c / "b" / "Corta_Breve.dat", celle);
  EXPECT_EQ(esegui(strumento, {"diff", "a", "b"}, c, &uscita, &errori), 2);
  EXPECT_EQ(errori, "scenario: b/Corta_Breve.dat: error at byte offset 2700: cell 180 cut short: 8 of 15 bytes "
                    "(the file holds 2708 bytes)\n");

  struct caso {
    std::vector<std::string> argomenti;
    const char* errore;
  };
  // Each usage mistake must give exit 2 and nothing on standard output.
  const caso casi[] = {
      {{"diff", "a"}, "scenario: diff: give two folders or two compiled files\nusage: scenario diff OLD NEW [--json]\n"},
      {{"diff", "a", "a/Corta_Breve.sim"}, "scenario: diff: give two folders or two compiled files, not one of each\n"},
      {{"diff", "a/Corta_Breve.sim", "a/Corta_Breve.dat"}, "scenario: diff: 'a/Corta_Breve.sim' and 'a/Corta_Breve.dat' "
                                                           "are not compiled files of the same kind\n"},
      {{"diff", "a/Corta_Breve.sim", "Corta_linea.txt"}, "scenario: diff: cannot tell the kind of 'Corta_linea.txt'"},
      {{"diff", "a", "nessuna"}, "scenario: nessuna: No such file or directory\n"},
      {{"diff", "--all", "a", "b"}, "scenario: diff: unknown option '--all'\n"},
  };
  for (const caso& k : casi) {
    EXPECT_EQ(esegui(strumento, k.argomenti, c, &uscita, &errori), 2) << k.argomenti[1];
    // Only the start of standard error is compared, so a case such as the one for
    // `Corta_linea.txt` may have more text after its expected message.
    EXPECT_EQ(errori.substr(0, std::string_view(k.errore).size()), k.errore);
    EXPECT_EQ(uscita, "");
  }
}
