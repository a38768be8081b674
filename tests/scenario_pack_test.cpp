// End-to-end tests of `scenario pack` and of the installers it writes: a
// scenario of the test's own packed, the packed installer run in a fresh folder
// and what it wrote compared with what `scenario compile` writes.
#include <gtest/gtest.h>

#include <set>

#include "package/pacchetto.h"
#include "prova_compilazione.h"

namespace {

namespace fs = std::filesystem;

const std::string linea_brezza = linea_con({"curvad1,  1500,  900", "curvas3,  2600,  400", "pendenza,   0,    0"}, 4000);
const std::string treno_rondine =
    treno_con({"velocita, 0, 150", "segnale,    2500,   2, 4, 0,  0, 0,    2,  1,0,0, 0", stazione(1000, 0, 200)});
const std::string note = "Brezza: a short line of two curves.\r\n";
const std::string orario = std::string("Rondine parte alle 6.10\r\n\x80\xff", 27);

// The author's folder: the two descriptions and two documents.
struct autore {
  cartella_temporanea cartella;
  explicit autore(const std::string& treno = treno_rondine) {
    scrivi_testo(cartella.percorso / "Brezza_linea.txt", linea_brezza);
    scrivi_testo(cartella.percorso / "Brezza_Rondine-.txt", treno);
    scrivi_testo(cartella.percorso / "note.txt", note);
    fs::create_directory(cartella.percorso / "doc");
    scrivi_testo(cartella.percorso / "doc" / "orario treno.txt", orario);
  }
  int impacchetta(std::vector<std::string> altri, std::string* errori = nullptr) const {
    std::vector<std::string> argomenti = {"pack", "Brezza_linea.txt", "Brezza_Rondine-.txt", "--doc", "note.txt",
                                          "--doc=doc/orario treno.txt"};
    argomenti.insert(argomenti.end(), altri.begin(), altri.end());
    return esegui(SCENARIO_EXE, argomenti, cartella.percorso, nullptr, errori);
  }
};

std::set<std::string> file_in(const fs::path& cartella) {
  std::set<std::string> nomi;
  for (const auto& voce : fs::directory_iterator(cartella)) nomi.insert(voce.path().filename().string());
  return nomi;
}

// Runs a copy of an installer in a folder of its own from another current folder.
int installa(const fs::path& installatore, const cartella_temporanea& cartella, std::string* errori = nullptr) {
  fs::copy_file(installatore, cartella.percorso / "installa", fs::copy_options::overwrite_existing);
  cartella_temporanea altrove;
  return esegui((cartella.percorso / "installa").string(), {}, altrove.percorso, nullptr, errori);
}

// The train has no "numero vetture", "sabbia" or "orologio": three warnings.
// pack --json lists them with their kinds; with --strict they stop the pack.
TEST(ScenarioPack, StrictRefusesAScenarioWithWarningsAndJsonListsThem) {
  autore a;
  std::string errori;
  EXPECT_EQ(a.impacchetta({"-o", "severo", "--strict"}, &errori), 1);
  EXPECT_FALSE(fs::exists(a.cartella.percorso / "severo"));
  EXPECT_NE(errori.find("Brezza_Rondine-.txt:1: warning: the train description has no \"numero vetture\" row"),
            std::string::npos)
      << errori;
  EXPECT_NE(errori.find("0 errors, 3 warnings (--strict: the warnings count as errors)\n"), std::string::npos) << errori;

  const esito_strumento json = lancia({"pack", "Brezza_linea.txt", "Brezza_Rondine-.txt", "-o", "inst", "--json"},
                                      a.cartella.percorso);
  EXPECT_EQ(json.stato, 0) << json.errori;
  EXPECT_TRUE(fs::exists(a.cartella.percorso / "inst"));
  EXPECT_EQ(json.uscita.rfind("{\"code\": 0, ", 0), 0u) << json.uscita;
  EXPECT_NE(json.uscita.find("\"written\": [\"inst\"], \"warnings\": [{\"file\": \"Brezza_Rondine-.txt\", \"line\": 1, "
                             "\"kind\": \"missing-value\""),
            std::string::npos)
      << json.uscita;
  EXPECT_EQ(json.errori, "");
}

TEST(ScenarioPack, PackedInstallerWritesWhatCompileWritesAndTheDocuments) {
  autore a;
  std::string errori;
  ASSERT_EQ(a.impacchetta({"-o", "installa_brezza"}, &errori), 0) << errori;
  const fs::path packed = a.cartella.percorso / "installa_brezza";
  EXPECT_NE(fs::status(packed).permissions() & fs::perms::owner_exec, fs::perms::none);
  // the installer beside the tool, with the package after it
  const std::string byte = leggi_byte(packed);
  const std::string valmorana = leggi_byte(VALMORANA_EXE);
  EXPECT_EQ(byte.substr(0, valmorana.size()), valmorana);
  const esito_pacchetto letto = leggi_pacchetto(byte);
  ASSERT_EQ(letto.stato, stato_pacchetto::presente) << letto.guasto;
  EXPECT_EQ(letto.p.descrizione_linea, linea_brezza);

  cartella_temporanea installato;
  ASSERT_EQ(installa(packed, installato, &errori), 0) << errori;
  EXPECT_EQ(errori, "Attendere\n");
  const std::set<std::string> attesi = {"installa",          "Brezza_linea.dat",        "Brezza_Rondine.sim",
                                        "Brezza_Rondine.dat", "Brezza_Rondine_note.txt", "Brezza_Rondine_orario treno.txt"};
  EXPECT_EQ(file_in(installato.percorso), attesi);
  EXPECT_EQ(leggi_byte(installato.percorso / "Brezza_Rondine_note.txt"), note);
  EXPECT_EQ(leggi_byte(installato.percorso / "Brezza_Rondine_orario treno.txt"), orario);

  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "Brezza_linea.txt", "Brezza_Rondine-.txt", "-o", "compilati"},
                   a.cartella.percorso),
            0);
  for (const char* f : {"Brezza_linea.dat", "Brezza_Rondine.sim", "Brezza_Rondine.dat"}) {
    EXPECT_EQ(leggi_byte(installato.percorso / f), leggi_byte(a.cartella.percorso / "compilati" / f)) << f;
  }

  // Packed again from the packed installer: the earlier package is dropped.
  ASSERT_EQ(a.impacchetta({"-o", "di_nuovo", "--installer", "installa_brezza"}), 0);
  EXPECT_EQ(leggi_byte(a.cartella.percorso / "di_nuovo"), byte);
}

// One byte changed in the appended part, wherever it falls (the mark, a name,
// a description, a document, the trailer's lengths or checksum): the run says
// so and writes nothing.
TEST(ScenarioPack, DamagedPackageIsRefusedAndNothingIsWritten) {
  autore a;
  ASSERT_EQ(a.impacchetta({"-o", "installa_brezza"}), 0);
  const std::string sano = leggi_byte(a.cartella.percorso / "installa_brezza");
  const esito_coda coda = leggi_coda(sano, sano.size());
  ASSERT_EQ(coda.stato, stato_pacchetto::presente);
  const size_t inizio = coda.coda.inizio;
  // from the end: the part's last byte, the trailer's version, checksum, start and length
  const size_t fine = sano.size();
  for (size_t dove : {inizio, inizio + 13, inizio + 200, fine - 33, fine - 24, fine - 20, fine - 12, fine - 8}) {
    std::string guasto = sano;
    guasto[dove] = static_cast<char>(guasto[dove] ^ 0x20);
    const fs::path file = a.cartella.percorso / "guasto";
    scrivi_testo(file, guasto);
    fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
    cartella_temporanea installato;
    std::string errori;
    EXPECT_EQ(installa(file, installato, &errori), 1) << dove;
    EXPECT_NE(errori.find(": the packed scenario is damaged: "), std::string::npos) << errori;
    EXPECT_NE(errori.find("; nothing was installed"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("Attendere"), std::string::npos) << errori;
    EXPECT_EQ(file_in(installato.percorso), std::set<std::string>{"installa"}) << dove;
  }
}

TEST(ScenarioPack, ScenarioWithARecordedProblemIsNotPacked) {
  autore a(treno_con({"segnale,    2500,   2, 4, 0,  0, 0,    2,  1,0,0, 0",
                      "segnale,    2510,   2, 4, 0,  0, 0,    2,  1,0,0, 0"}));
  std::string errori;
  EXPECT_EQ(a.impacchetta({"-o", "installa_brezza"}, &errori), 1);
  // Printed as compile prints it: the same warnings, the same problem.
  std::string errori_compile;
  EXPECT_EQ(esegui(SCENARIO_EXE, {"compile", "Brezza_linea.txt", "Brezza_Rondine-.txt"}, a.cartella.percorso, nullptr,
                   &errori_compile),
            1);
  EXPECT_EQ(errori, errori_compile);
  EXPECT_NE(errori.find("Brezza_Rondine-.txt:3: error 16 at 2510 m: signal on a cell already taken"), std::string::npos)
      << errori;
  EXPECT_FALSE(fs::exists(a.cartella.percorso / "installa_brezza"));
  EXPECT_FALSE(fs::exists(a.cartella.percorso / "installa_brezza.nuovo~"));
}

TEST(ScenarioPack, RefusesWhatItCannotPackAndNeverReplacesWithoutForce) {
  autore a;
  scrivi_testo(a.cartella.percorso / "esistente", "an older file");
  scrivi_testo(a.cartella.percorso / "NOTE.TXT", "same name as note.txt where case does not count");
  struct caso {
    std::vector<std::string> argomenti;
    const char* nel_messaggio;
  };
  const caso casi[] = {
      {{"-o", "esistente"}, "esistente exists; --force replaces it"},
      {{}, "give the installer to write with -o OUTPUT"},
      {{"-o", "x", "--line-name", "../Brezza"}, "line name \"../Brezza\": a name cannot hold '/'"},
      {{"-o", "x", "--train-name", "linea"}, "train name \"linea\""},
      {{"-o", "x", "--doc", "NOTE.TXT"}, "two documents named \"note.txt\""},
      {{"-o", "x", "--doc", "manca.txt"}, "manca.txt: No such file or directory"},
      {{"-o", "x", "--installer", "manca"}, "manca: No such file or directory"},
      {{"-o", "x", "--output", "y"}, "--output is given more than once"},
  };
  for (const caso& c : casi) {
    std::string errori;
    EXPECT_EQ(a.impacchetta(c.argomenti, &errori), 2) << c.nel_messaggio;
    EXPECT_NE(errori.find(c.nel_messaggio), std::string::npos) << errori;
  }
  EXPECT_EQ(leggi_byte(a.cartella.percorso / "esistente"), "an older file");
  EXPECT_FALSE(fs::exists(a.cartella.percorso / "x"));

  EXPECT_EQ(a.impacchetta({"-o", "esistente", "--force"}), 0);
  EXPECT_EQ(leggi_pacchetto(leggi_byte(a.cartella.percorso / "esistente")).stato, stato_pacchetto::presente);
}

// A Windows installer, told by its "MZ", gives OUTPUT.exe.
TEST(ScenarioPack, WindowsInstallerGivesAnExeName) {
  autore a;
  const std::string finto = "MZ\x90 a Windows program";
  scrivi_testo(a.cartella.percorso / "finto.exe", finto);
  for (const char* uscita : {"per_windows", "PER_WINDOWS2.EXE"}) {
    ASSERT_EQ(a.impacchetta({"-o", uscita, "--installer", "finto.exe"}), 0);
  }
  EXPECT_EQ(file_in(a.cartella.percorso).count("per_windows.exe"), 1u);
  EXPECT_EQ(file_in(a.cartella.percorso).count("PER_WINDOWS2.EXE"), 1u);
  EXPECT_FALSE(fs::exists(a.cartella.percorso / "per_windows"));
  const std::string byte = leggi_byte(a.cartella.percorso / "per_windows.exe");
  EXPECT_EQ(programma_senza_pacchetto(byte), std::optional<std::string_view>(finto));
}

}  // namespace
