// End-to-end tests of `scenario compile`, run as a real program in a temporary folder.
#include <gtest/gtest.h>

#include "prova_compilazione.h"

namespace {

const std::string linea_valida = linea_con({"curvad1,  1500,  900", "pendenza,   0,    0"}, 3000);
// A valid train: the general values, a speed from 0 m and a single signal at 2500 m.
const std::string treno_valido = treno_con({"numero vetture, 8", "sabbia, 3", "orologio, 8, 0, 0", "velocita, 0, 150",
                                             "segnale,    2500,   2, 4, 0,  0, 0,    2,  1,0,0, 0"});

// Writes the two descriptions into a fresh folder. The default file names give line Prova and
// train Rapido, and the outputs are named from these.
struct sorgenti_prova {
  cartella_temporanea cartella;
  sorgenti_prova(const std::string& linea = linea_valida, const std::string& treno = treno_valido,
                 const std::string& nome_linea = "Prova_linea.txt", const std::string& nome_treno = "Prova_Rapido-.txt") {
    scrivi_testo(cartella.percorso / nome_linea, linea);
    scrivi_testo(cartella.percorso / nome_treno, treno);
  }
};

// The JSON on stdout is checked whole: code 0 with position 0, the three written files in this
// order and an empty warnings list.
TEST(ScenarioCompile, WritesTheThreeFilesNamedFromTheDescriptions) {
  sorgenti_prova s;
  std::string out;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "Prova_linea.txt", "Prova_Rapido-.txt", "-o", "out", "--json"},
                   s.cartella.percorso, &out),
            0);
  EXPECT_EQ(out, "{\"code\": 0, \"position\": 0, \"message\": \"no problem\", \"written\": [\"Prova_linea.dat\", "
                 "\"Prova_Rapido.sim\", \"Prova_Rapido.dat\"], \"warnings\": []}\n");
  const auto out_dir = s.cartella.percorso / "out";
  // 15 × 201 = 3015 bytes.
  EXPECT_EQ(std::filesystem::file_size(out_dir / "Prova_Rapido.dat"), 15u * 201);  // L = 10000, P = 200
  // 2 × (8 + 9997 × 10 + 4) = 2 × 99982 = 199964 bytes.
  EXPECT_EQ(std::filesystem::file_size(out_dir / "Prova_linea.dat"), 2u * (8 + (10000 - 3) * 10 + 4));
  // the inputs are never changed or deleted
  EXPECT_EQ(leggi_byte(s.cartella.percorso / "Prova_linea.txt"), linea_valida);
  EXPECT_EQ(leggi_byte(s.cartella.percorso / "Prova_Rapido-.txt"), treno_valido);
}

// --no-plan skips the line plan. The stale Prova_linea.dat keeps its text, while the train's files
// are still written, here into the working folder since no -o is given.
TEST(ScenarioCompile, NoPlanLeavesThePlanFileAlone) {
  sorgenti_prova s;
  scrivi_testo(s.cartella.percorso / "Prova_linea.dat", "older plan");
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "Prova_linea.txt", "Prova_Rapido-.txt", "--no-plan"}, s.cartella.percorso), 0);
  EXPECT_EQ(leggi_byte(s.cartella.percorso / "Prova_linea.dat"), "older plan");
  EXPECT_TRUE(std::filesystem::exists(s.cartella.percorso / "Prova_Rapido.sim"));
}

// Signals at 2500 and 2510 m. 2510 is off the 50 m grid and lands in cell 51 (2550 m), as 2500
// does, so the row first warns and then fails with error 16. The caret stands 16 places in, 4 of
// indent plus 12 for "segnale,    ", under 2510.
TEST(ScenarioCompile, ReportsARecordedProblemWithItsRowAndWritesNothing) {
  const std::string treno = treno_con({"segnale,    2500,   2, 4, 0,  0, 0,    2,  1,0,0, 0",
                                       "segnale,    2510,   2, 4, 0,  0, 0,    2,  1,0,0, 0"});
  sorgenti_prova s(linea_valida, treno);
  std::string err;
  EXPECT_EQ(esegui(SCENARIO_EXE, {"compile", "Prova_linea.txt", "Prova_Rapido-.txt"}, s.cartella.percorso, nullptr, &err), 1);
  EXPECT_EQ(err,
            "Prova_Rapido-.txt:3: warning: position 2510 m is not a multiple of 50: the row lands in cell 51 (2550 m), as at 2500 m\n"
            "    segnale,    2510,   2, 4, 0,  0, 0,    2,  1,0,0, 0\n"
            "                ^\n"
            "Prova_Rapido-.txt:3: error 16 at 2510 m: signal on a cell already taken: cell 51 (2550 m) already holds the "
            "signal of line 2 (scenario explain 16)\n"
            "    segnale,    2510,   2, 4, 0,  0, 0,    2,  1,0,0, 0\n"
            "                ^\n"
            "1 error, 1 warning\n");
  EXPECT_FALSE(std::filesystem::exists(s.cartella.percorso / "Prova_Rapido.dat"));

  std::string out;
  // --force writes despite the error but keeps status 1; the JSON names the code and position and
  // lists the written files.
  EXPECT_EQ(esegui(SCENARIO_EXE, {"compile", "Prova_linea.txt", "Prova_Rapido-.txt", "--force", "--json"},
                   s.cartella.percorso, &out),
            1);
  EXPECT_NE(out.find("\"code\": 16, \"position\": 2510"), std::string::npos) << out;
  EXPECT_NE(out.find("\"written\": [\"Prova_linea.dat\""), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(s.cartella.percorso / "Prova_Rapido.dat"));
}

// An abatement at 50 m gives code 1250, and even with --force no .sim is written.
TEST(ScenarioCompile, TakenHeaderPlaceWritesNothingEvenWithForce) {
  sorgenti_prova s(linea_valida, treno_con({"abbattimento, 50, 270"}));
  std::string out;
  EXPECT_EQ(esegui(SCENARIO_EXE, {"compile", "Prova_linea.txt", "Prova_Rapido-.txt", "--force", "--json"},
                   s.cartella.percorso, &out),
            1);
  EXPECT_NE(out.find("\"code\": 1250"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(s.cartella.percorso / "Prova_Rapido.sim"));
}

// Each bad command line must give status 2, a message holding the fragment and no .sim, each in a
// fresh folder. A train file whose prefix differs from the line's (Other against Prova) cannot
// name the train. A name holding a path separator, "*", "..", or nothing is refused.
TEST(ScenarioCompile, RefusesNamesAndArgumentsItCannotUse) {
  struct caso {
    std::vector<std::string> argomenti;
    const char* nel_messaggio;
  };
  const caso casi[] = {
      {{"compile", "Prova_linea.txt"}, "give the line description and the train description"},
      {{"compile", "Prova_linea.txt", "Prova_Rapido-.txt", "--line-name", "../x"}, "cannot hold '/'"},
      {{"compile", "Prova_linea.txt", "Prova_Rapido-.txt", "--line-name", ".."}, "\"..\""},
      {{"compile", "Prova_linea.txt", "Prova_Rapido-.txt", "--train-name", "a\\b"}, "cannot hold '\\'"},
      {{"compile", "Prova_linea.txt", "Prova_Rapido-.txt", "--train-name", "LINEA"}, "line plan"},
      {{"compile", "Prova_linea.txt", "Prova_Rapido-.txt", "--train-name", "t*"}, "cannot hold '*'"},
      {{"compile", "Prova_linea.txt", "Prova_Rapido-.txt", "--train-name", ""}, "cannot be empty"},
      {{"compile", "Prova_linea.txt", "Prova_Rapido-.txt", "--bogus"}, "unknown option '--bogus'"},
      {{"compile", "x.txt", "Prova_Rapido-.txt"}, "cannot tell the line name"},
      {{"compile", "Prova_linea.txt", "Other_Rapido-.txt"}, "cannot tell the train name"},
      {{"compile", "Missing_linea.txt", "Missing_T-.txt"}, "No such file"},
      {{"compile", "Prova_linea.txt", "Prova_Rapido-.txt", "-o"}, "-o needs a folder"},
  };
  for (const caso& c : casi) {
    sorgenti_prova s;
    std::string err;
    EXPECT_EQ(esegui(SCENARIO_EXE, c.argomenti, s.cartella.percorso, nullptr, &err), 2) << c.nel_messaggio;
    EXPECT_NE(err.find(c.nel_messaggio), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(s.cartella.percorso / "Prova_Rapido.sim"));
  }
}

}  // namespace
