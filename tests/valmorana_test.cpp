// End-to-end tests of the installer: the real program copied into a fresh
// folder, run from elsewhere, and the files it wrote read back.
#include <gtest/gtest.h>

#include <set>

#include "prova_compilazione.h"
#include "model/lettura_compilati.h"

namespace {

// The installer's own copy is listed too, because installa copies the program into the folder it
// fills.
const std::set<std::string> file_attesi = {
    "valmorana",
    "Valmorana_Corsola_note.txt",
    "Valmorana_Corsola_rallentamenti.txt",
    "Valmorana_Corsola_scheda_treno.txt",
    "Valmorana_linea.dat",
    "Valmorana_Corsola.sim",
    "Valmorana_Corsola.dat",
};

// Names only, of the folder's top level; subfolders are not entered.
std::set<std::string> file_in(const std::filesystem::path& cartella) {
  std::set<std::string> nomi;
  for (const auto& voce : std::filesystem::directory_iterator(cartella)) nomi.insert(voce.path().filename().string());
  return nomi;
}

// Runs a copy of the installer in its own folder from another current folder.
int installa(const cartella_temporanea& cartella, std::string* errori = nullptr) {
  // overwrite_existing lets installa run twice on one folder, as the second-run test needs.
  std::filesystem::copy_file(VALMORANA_EXE, cartella.percorso / "valmorana",
                             std::filesystem::copy_options::overwrite_existing);
  // The current folder is a different empty one, so the files are found only if the installer
  // writes beside itself and not where it was started.
  cartella_temporanea altrove;
  return esegui((cartella.percorso / "valmorana").string(), {}, altrove.percorso, nullptr, errori);
}

TEST(Valmorana, WritesTheSixFilesAndNothingElse) {
  cartella_temporanea c;
  std::string errori;
  ASSERT_EQ(installa(c, &errori), 0) << errori;
  // "Attendere" is the only text the installer may print on standard error.
  EXPECT_EQ(errori, "Attendere\n");
  EXPECT_EQ(file_in(c.percorso), file_attesi);
  // 4692 cells of 15 bytes each are 70380 bytes, the cell count checked in the next test.
  EXPECT_EQ(std::filesystem::file_size(c.percorso / "Valmorana_Corsola.dat"), 70380u);
  EXPECT_EQ(std::filesystem::file_size(c.percorso / "Valmorana_linea.dat"), 4690964u);
}

TEST(Valmorana, CompiledFilesHoldTheWorkedExamples) {
  cartella_temporanea c;
  ASSERT_EQ(installa(c), 0);
  scenario_compilato s;
  // A false result means the scenario loaded without an error.
  ASSERT_FALSE(carica_scenario(c.percorso, "Valmorana", "Corsola", s));
  const auto& celle = s.percorso;
  ASSERT_EQ(celle.size(), 4692u);
  struct cella_attesa {
    int indice;
    uint8_t tipo;
    int16_t valore_1, valore_2, valore_3, valore_4;
  };
  const cella_attesa attese[] = {
      {1, 0, 5121, 2628, 0, 0},      // header stamps: 5121 and the plain check code
      {7, 10, 1, 0, 0, 0},           // the first station's end marker
      {51, 1, 41, 0, 0, 8},          // signal at 2500
      {222, 1, 32, 11, 11, 8},       // signal at 11050
      {1914, 12, 270, 0, 0, 0},      // abatement at 95700
      {3593, 14, 80, 0, 0, 0},       // signboards
      {4109, 14, 79, 0, 0, 0},
      {4305, 5, 4, 4, 0, 0},         // the slowdown at 216600
      {4308, 5, 1, 1, 0, 0},
      {4309, 4, 80, 80, 0, 0},
      {4333, 3, 80, 80, 0, 0},
      {4373, 2, 80, 80, 0, 0},
      {4553, 10, 38, 0, 0, 0},       // the last station's end marker
  };
  for (const cella_attesa& a : attese) {
    const cella_percorso& x = celle[a.indice];
    EXPECT_EQ(x.tipo, a.tipo) << a.indice;
    EXPECT_EQ(x.valore_1, a.valore_1) << a.indice;
    EXPECT_EQ(x.valore_2, a.valore_2) << a.indice;
    EXPECT_EQ(x.valore_3, a.valore_3) << a.indice;
    EXPECT_EQ(x.valore_4, a.valore_4) << a.indice;
  }
  EXPECT_EQ(celle[222].tempo, 125);
  // For k from 0 to 3, marks 81 to 84 go on every second cell back from 220 (220, 218, 216, 214)
  // and on each cell back from 6 (6, 5, 4, 3).
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(celle[220 - 2 * k].marca, 81 + k);
    EXPECT_EQ(celle[6 - k].marca, 81 + k);
  }
  // stretches: speeds, adhesion and the level line
  for (int i : {0, 568}) EXPECT_EQ(celle[i].velocita, 30) << i;
  for (int i : {4496, 4688}) EXPECT_EQ(celle[i].velocita, 23) << i;
  for (int i : {0, 677}) EXPECT_EQ(celle[i].aderenza, 90) << i;
  for (int i : {4313, 4688}) EXPECT_EQ(celle[i].aderenza, 75) << i;
  for (int i : {0, 4688}) EXPECT_EQ(celle[i].pendenza, 100) << i;
  // pendenza 100 is the level line; cell 4689, past the last stretch, keeps 0.
  EXPECT_EQ(celle[4689].pendenza, 0);
  // the finishing pass found work around the slowdown
  int aggiunti = 0;
  // A bool adds as 0 or 1, so this counts the cells of kind 12 with value 180.
  for (int i = 4280; i <= 4390; ++i) aggiunti += celle[i].tipo == 12 && celle[i].valore_1 == 180;
  EXPECT_GE(aggiunti, 5);

  const auto& p = s.punti;
  EXPECT_EQ(p[85].valore_a, 610);
  EXPECT_EQ(p[85].orario, 33667);
  EXPECT_EQ(p[85].nome, "Valmorana");
  EXPECT_EQ(p[86].nome, "Corsola");
  EXPECT_EQ(p[86].valore_a, 210);
  EXPECT_EQ(p[86].valore_c, 18);
  EXPECT_EQ(p[86].valore_d, 42);
  EXPECT_EQ(p[86].valore_e, 15);
  EXPECT_EQ(p[86].posizione, 9);
  EXPECT_EQ(p[84].inizio, 120);
  EXPECT_EQ(p[84].fine, 227550);
  EXPECT_EQ(p[84].posizione, 5);
  EXPECT_EQ(p[81].fine, 227650);
  EXPECT_EQ(p[1].inizio, -400);
  EXPECT_EQ(p[1].fine, 400);
  // 18 h 42 min 15 s is (18 × 60 + 42) × 60 + 15 = 67335 seconds, the clock kept in slot 86.
  EXPECT_EQ(p[1].orario, (18 * 60 + 42) * 60 + 15);
  EXPECT_EQ(p[38].inizio, 227050);
  EXPECT_EQ(p[38].fine, 227700);
  EXPECT_EQ(p[39].nome, "");
}

TEST(Valmorana, SecondRunOverEarlierAndLongerFilesGivesTheSameBytes) {
  cartella_temporanea prima, seconda;
  ASSERT_EQ(installa(prima), 0);
  for (const std::string& f : file_attesi) {
    // 5,000,000 bytes is longer than any file the installer writes, so bytes left past a shorter
    // write would show in the comparison; the installer copy is skipped because installa
    // overwrites it.
    if (f != "valmorana") scrivi_testo(seconda.percorso / f, std::string(5000000, 'x'));
  }
  ASSERT_EQ(installa(seconda), 0);
  // A second run over the installer's own output must also leave the same bytes.
  ASSERT_EQ(installa(seconda), 0);
  EXPECT_EQ(file_in(seconda.percorso), file_attesi);
  for (const std::string& f : file_attesi) EXPECT_EQ(leggi_byte(prima.percorso / f), leggi_byte(seconda.percorso / f)) << f;
}

TEST(Valmorana, ToolCompilesTheSourcesItWritesIntoTheInstallersFiles) {
  cartella_temporanea installatore, strumento;
  ASSERT_EQ(installa(installatore), 0);
  // The tool's sources command, run in a folder of its own, writes the text sources; the three
  // documents must match the installer's.
  ASSERT_EQ(esegui(SCENARIO_EXE, {"sources", "."}, strumento.percorso), 0);
  for (const char* documento : {"Valmorana_Corsola_note.txt", "Valmorana_Corsola_rallentamenti.txt",
                                "Valmorana_Corsola_scheda_treno.txt"}) {
    EXPECT_EQ(leggi_byte(strumento.percorso / documento), leggi_byte(installatore.percorso / documento)) << documento;
  }
  std::string errori;
  // Compiling those sources into "out" must give byte for byte the installer's compiled files.
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "-o", "out"},
                   strumento.percorso, nullptr, &errori),
            0)
      << errori;
  EXPECT_EQ(errori, "");  // the embedded scenario gives no warning
  for (const char* f : {"Valmorana_linea.dat", "Valmorana_Corsola.sim", "Valmorana_Corsola.dat"}) {
    EXPECT_EQ(leggi_byte(strumento.percorso / "out" / f), leggi_byte(installatore.percorso / f)) << f;
  }
}

TEST(Valmorana, FileSystemFailureStopsTheRunBeforeCompiling) {
  // A planted directory where the line description must go stops the run
  // before any compiled file is written.
  cartella_temporanea c;
  // A directory where the line description must be written makes that write fail.
  std::filesystem::create_directory(c.percorso / "Valmorana_linea.txt");
  std::string errori;
  EXPECT_NE(installa(c, &errori), 0);
  EXPECT_NE(errori.find("Valmorana_linea.txt"), std::string::npos) << errori;
  // The run stops before compiling, so not even the cell file exists.
  EXPECT_FALSE(std::filesystem::exists(c.percorso / "Valmorana_Corsola.dat"));
}

}  // namespace
