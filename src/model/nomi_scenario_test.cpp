// The one rule for names: what leads outside the folder, what Windows cannot
// hold as a file (devices, a dot or blank at the end, control characters, a
// name too long for the temporary beside it), and documents that would stand
// in for a scenario's own files.
#include "model/nomi_scenario.h"

#include <gtest/gtest.h>

namespace {

// The longest name the pair composes is LINE_TRAIN_rallentamenti.txt (19
// characters besides the names), and the longest temporary beside it
// ".vecchio~" (9): the two names may hold 227 characters between them.
const std::string cento(100, 'a');

TEST(NomiScenario, TheScenarioNames) {
  struct caso {
    std::string linea, treno;
    const char* motivo;  // in the message; nullptr: accepted
  };
  const caso casi[] = {
      {"Valmorana", "Corsola", nullptr},
      {"CON", "Treno", nullptr},     // CON_linea.txt is a file of its own
      {"con_x", "AUX", nullptr},     // so is con_x_AUX.dat
      {"x.", "Treno ", nullptr},     // x._linea.txt, x._Treno -.txt: no name ends in the dot or blank
      {"CON.x", "Treno", "line name \"CON.x\": Windows reads the file name \"CON.x_linea.txt\" as its device CON"},
      {"nul.x", "Treno", "as its device NUL"},
      {"Com1.x", "Treno", "as its device COM1"},
      {"LPT1.a.b", "Treno", "as its device LPT1"},
      {"lpt0.x", "Treno", "as its device LPT0"},
      {"NUL .x", "Treno", "as its device NUL"},  // Windows passes over the blanks before the dot
      {"CONOUT$.x", "Treno", "as its device CONOUT$"},
      {"COM10.x", "Treno", nullptr},
      {"../fuori", "Treno", "line name \"../fuori\": a name cannot hold '/'"},
      {"a\x1b[31m", "Treno", "line name \"a\\x1B[31m\": a name holds only printable ASCII characters"},
      {"Linea", "linea", "train name \"linea\": a train named \"linea\" would write its cells over the line plan"},
      {"Linea", "T\tx", "train name \"T\\x09x\": a name holds only printable ASCII characters"},
      {cento, std::string(127, 'b'), nullptr},
      {cento, std::string(128, 'b'), "_rallentamenti.txt\" is 247 bytes long; with the 9 of the temporary beside it, "
                                     "more than the 255 a file name may have"},
      {std::string(237, 'a'), "T", "line name \"aaaa"},
  };
  for (const caso& c : casi) {
    const std::optional<errore_file> motivo = nomi_rifiutati(c.linea, c.treno);
    if (c.motivo == nullptr) {
      EXPECT_EQ(motivo, std::nullopt) << c.linea << " " << c.treno;
    } else {
      ASSERT_TRUE(motivo.has_value()) << c.linea << " " << c.treno;
      EXPECT_NE(descrivi(*motivo).find(c.motivo), std::string::npos) << descrivi(*motivo);
    }
  }
  // The line name alone is refused as the pair refuses it.
  EXPECT_EQ(nome_linea_rifiutato("NUL.x"), nomi_rifiutati("NUL.x", "Treno"));
  EXPECT_EQ(nome_linea_rifiutato("Valmorana"), std::nullopt);
}

TEST(NomiScenario, ADocumentNeverStandsInForAScenariosFile) {
  struct caso {
    std::string nome;
    bool rifiutato;
  };
  const caso casi[] = {
      {"note.txt", false},
      {"orario del treno (2).txt", false},
      {"dati.dat.txt", false},
      {"CON.txt", false},        // installed as Brezza_Rondine_CON.txt
      {"x.dat", true},           // the cells of the train Rondine_x
      {"x.DAT", true},
      {"x.sim", true},           // its points
      {"linea.dat", true},       // the plan of the line Brezza_Rondine
      {"y-.txt", true},          // the train description of Rondine_y
      {"Y-.TXT", true},
      {"linea.txt", true},       // the line description of Brezza_Rondine
      {"n.txt.", true},          // the same file as n.txt on Windows
      {"n.txt ", true},
      {"a\x7f.txt", true},
      {"../note.txt", true},
      {"", true},
      {std::string(226, 'd'), false},  // Brezza_Rondine_ and 226: 241, and 9 for the temporary
      {std::string(232, 'd'), true},
  };
  for (const caso& c : casi) {
    const std::optional<errore_file> motivo = documento_rifiutato("Brezza", "Rondine", c.nome);
    EXPECT_EQ(motivo.has_value(), c.rifiutato) << c.nome << ": " << (motivo ? descrivi(*motivo) : "");
    if (motivo) {
      EXPECT_TRUE(descrivi(*motivo).starts_with("document \"")) << descrivi(*motivo);
    }
  }
  const std::optional<errore_file> dat = documento_rifiutato("Brezza", "Rondine", "x.dat");
  ASSERT_TRUE(dat.has_value());
  EXPECT_EQ(descrivi(*dat),
            "document \"x.dat\": installed as \"Brezza_Rondine_x.dat\", it would end in \".dat\" as a scenario's "
            "compiled files or descriptions do, and could stand in for one");
}

// Of an output path only the last component is the command's to check.
TEST(NomiScenario, TheLastComponentOfAnOutput) {
  struct caso {
    std::string percorso;
    bool file;
    bool rifiutato;
  };
  const caso casi[] = {
      {"-", true, false},
      {".", false, false},
      {"..", false, false},
      {"a/b/", false, false},
      {"CON.x/linea.svg", true, false},
      {"dir/linea è Ω.svg", true, false},
      {"out.", false, true},
      {"dir/out.//", false, true},
      {"/", false, false},
      {"out ", true, true},
      {"dir/nul.svg", true, true},
      {"Con", false, true},
      {"a:b", true, true},
      {"a\x1b" "b", true, true},
      {std::string(246, 'f'), true, false},
      {std::string(247, 'f'), true, true},  // with ".vecchio~", 256
      {std::string(255, 'f'), false, false},
      {std::string(256, 'f'), false, true},
  };
  for (const caso& c : casi) {
    EXPECT_EQ(nome_uscita_rifiutato(c.percorso, c.file).has_value(), c.rifiutato) << c.percorso;
  }
}

}  // namespace
