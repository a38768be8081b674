// End-to-end tests of what the commands may write: never over one of their
// inputs (told by identity, so a link is no way round it), not even with
// --force; over an existing file only with --force, or when the same run
// wrote it; and only under names the names check accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "prova_compilazione.h"

namespace {

namespace fs = std::filesystem;

// Every file of a folder and its bytes, its subfolders' included.
std::map<std::string, std::string> contenuto(const fs::path& cartella) {
  std::map<std::string, std::string> file;
  for (const auto& voce : fs::recursive_directory_iterator(cartella)) {
    if (!voce.is_directory()) file[fs::relative(voce.path(), cartella).string()] = leggi_byte(voce.path());
  }
  return file;
}

// A folder with the embedded scenario's sources and compiled files, a picture
// drawn from them, one link of each kind to a compiled file, and descriptions
// named as compiled files.
void prepara(const fs::path& c) {
  ASSERT_EQ(esegui(SCENARIO_EXE, {"sources"}, c), 0);
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt"}, c), 0);
  ASSERT_EQ(esegui(SCENARIO_EXE, {"plot", "Valmorana", "Corsola"}, c), 0);
  fs::create_hard_link(c / "Valmorana_Corsola.dat", c / "legame.svg");
  fs::create_symlink("Valmorana_linea.dat", c / "simbolo.svg");
  fs::create_directories(c / "altra");
  fs::create_symlink("../Valmorana_linea.dat", c / "altra" / "Valmorana_linea.txt");
  fs::copy_file(VALMORANA_EXE, c / "installatore");
  // Descriptions named as compiled files would be.
  fs::copy_file(c / "Valmorana_Corsola-.txt", c / "Valmorana_T.dat");
  fs::copy_file(c / "Valmorana_linea.txt", c / "Altra_linea.dat");
}

// Each refused command changes nothing in the folder, and says why.
TEST(ScenarioUscite, NoOutputOverAnInputNorWithoutForceOverAnExistingFile) {
  struct caso {
    std::vector<std::string> argomenti;
    const char* nel_messaggio;
    const char* perche;
  };
  const caso casi[] = {
      {{"plot", "-o", "Valmorana_linea.txt", "Valmorana", "Corsola"}, "Valmorana_linea.txt: already exists",
       "plot over the line description"},
      {{"plot", "Valmorana", "Corsola"}, "Valmorana_Corsola.svg: already exists", "plot over its earlier picture"},
      {{"plot", "-o", "Valmorana_linea.dat", "--force", "Valmorana", "Corsola"}, "is one of this command's inputs",
       "plot over the plan it draws"},
      {{"plot", "-o", "legame.svg", "--force", "Valmorana", "Corsola"}, "is one of this command's inputs",
       "plot over a hard link to the cells it draws"},
      {{"plot", "-o", "simbolo.svg", "--force", "Valmorana", "Corsola"}, "is one of this command's inputs",
       "plot over a symbolic link to the plan it draws"},
      {{"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "--plot", "Valmorana_Corsola-.txt"},
       "is one of this command's inputs", "compile --plot over the train description"},
      {{"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "--plot", "Valmorana_Corsola-.txt", "--force"},
       "is one of this command's inputs", "compile --plot --force over the train description"},
      {{"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "--plot", "Valmorana_Corsola.sim", "--force"},
       "is one of the compiled files this command writes", "compile --plot over the point table it draws"},
      {{"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "-o", "nuova", "--plot", "nuova/Valmorana_linea.dat"},
       "is one of the compiled files this command writes", "compile --plot over a plan not yet written"},
      {{"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "-o", "nuova", "--plot", "./nuova/valmorana_CORSOLA.dat",
        "--force"},
       "is one of the compiled files this command writes", "compile --plot over cells not yet written, named in other letters"},
      {{"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "--plot", "Valmorana_Corsola.svg"},
       "Valmorana_Corsola.svg: already exists", "compile --plot over an earlier picture"},
      {{"compile", "Valmorana_linea.txt", "Valmorana_T.dat", "--line-name", "Valmorana", "--train-name", "T", "--force"},
       "is one of this command's inputs", "compile --force of a train description named as its cells"},
      {{"compile", "Altra_linea.dat", "Valmorana_Corsola-.txt", "--line-name", "Altra", "--train-name", "Corsola"},
       "is one of this command's inputs", "compile of a line description named as its plan"},
      {{"sources"}, "Valmorana_linea.txt: already exists", "sources over the descriptions"},
      {{"new", "Valmorana", "Corsola"}, "Valmorana_linea.txt: already exists", "new over the descriptions"},
      {{"decompile", "Valmorana", "Corsola"}, "Valmorana_linea.txt: already exists", "decompile over the descriptions"},
      {{"decompile", "Valmorana", "Corsola", ".", "-o", "altra", "--force"}, "is one of this command's inputs",
       "decompile --force over a link to the plan it reads"},
      {{"pack", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "-o", "Valmorana_linea.txt", "--force"},
       "is one of this command's inputs", "pack --force over the line description"},
      {{"pack", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "--installer", "installatore", "-o", "installatore",
        "--force"},
       "is one of this command's inputs", "pack --force over the installer it copies"},
  };
  cartella_temporanea t;
  prepara(t.percorso);
  const auto prima = contenuto(t.percorso);
  for (const caso& c : casi) {
    esito_strumento e = lancia(c.argomenti, t.percorso);
    EXPECT_EQ(e.stato, 2) << c.perche << "\n" << e.errori;
    EXPECT_NE(e.errori.find(c.nel_messaggio), std::string::npos) << c.perche << "\n" << e.errori;
    EXPECT_NE(e.errori.find("nothing written"), std::string::npos) << c.perche << "\n" << e.errori;
    EXPECT_TRUE(contenuto(t.percorso) == prima) << c.perche;
  }
}

// --force replaces an existing file that is not an input; a run replaces what
// it wrote itself; sources run again with --force restores the descriptions.
TEST(ScenarioUscite, ForceOrTheSameRunReplacesAFileThatIsNoInput) {
  cartella_temporanea t;
  prepara(t.percorso);
  const fs::path& c = t.percorso;
  const std::string linea = leggi_byte(c / "Valmorana_linea.txt");
  scrivi_testo(c / "Valmorana_linea.txt", linea + "\r\n- edited\r\n");
  EXPECT_EQ(lancia({"sources", "--force"}, c).stato, 0);
  EXPECT_EQ(leggi_byte(c / "Valmorana_linea.txt"), linea);

  scrivi_testo(c / "vecchia.svg", "an older picture");
  EXPECT_EQ(lancia({"plot", "-o", "vecchia.svg", "--force", "Valmorana", "Corsola"}, c).stato, 0);
  EXPECT_EQ(leggi_byte(c / "vecchia.svg"), leggi_byte(c / "Valmorana_Corsola.svg"));
  EXPECT_EQ(lancia({"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "--plot", "vecchia.svg", "--force"}, c)
                .stato,
            0);
  // A device is written in place: nothing is replaced.
  EXPECT_EQ(lancia({"plot", "-o", "/dev/null", "Valmorana", "Corsola"}, c).stato, 0);
}

// plot takes its names as every command does: none that leads out of the
// folder. Nothing is read or written anywhere.
TEST(ScenarioUscite, PlotRefusesNamesThatLeadOutOfTheFolder) {
  cartella_temporanea t;
  const fs::path c = t.percorso / "a" / "b";
  fs::create_directories(c);
  prepara(c);
  // What the first name would read, two folders up.
  fs::copy_file(c / "Valmorana_linea.dat", t.percorso / "x_linea.dat");
  fs::copy_file(c / "Valmorana_Corsola.sim", t.percorso / "x_T.sim");
  fs::copy_file(c / "Valmorana_Corsola.dat", t.percorso / "x_T.dat");
  const std::vector<std::string> casi[] = {
      {"plot", "../../x", "T"},
      {"plot", "Valmorana", "../Corsola"},
      {"plot", "..", "T"},
      {"plot", "Valmorana", "linea"},
  };
  const auto prima = contenuto(t.percorso);
  for (const auto& argomenti : casi) {
    esito_strumento e = lancia(argomenti, c);
    EXPECT_EQ(e.stato, 2) << argomenti[1] << " " << argomenti[2];
    EXPECT_NE(e.errori.find("name \""), std::string::npos) << e.errori;
    EXPECT_TRUE(contenuto(t.percorso) == prima) << argomenti[1] << " " << argomenti[2];
  }
}

}  // namespace
