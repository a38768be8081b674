// End-to-end test of `scenario compile --watch`: the real program, started in
// a folder of its own, sees the descriptions saved again (by a rename and in
// place), compiles each save and stops cleanly on SIGINT.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include "model/lettura_compilati.h"
#include "prova_compilazione.h"

namespace {

std::string treno_con_segnali(std::initializer_list<std::string> segnali) {
  std::string testo = "[generale]\r\nvelocita, 0, 100\r\n"
                      "stazione, 0, 8, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Monte Alto\r\n"
                      "stazione, 2000, 6, 300, 0,0,0, 0,0,0, 0,0,0, 0, 8,6,0, Valle\r\n";
  for (const std::string& s : segnali) testo += s + "\r\n";
  return testo + "[fine]\r\n";
}

}  // namespace

TEST(ScenarioSorveglianza, CompilesEachSaveAndStopsCleanlyOnSigint) {
  cartella_temporanea t, catture;
  const std::filesystem::path& c = t.percorso;
  scrivi_testo(c / "Corta_linea.txt", linea_con({"curvad4,  300,  400", "pendenza,   0,    0"}, 2000));
  scrivi_testo(c / "Corta_Breve-.txt", treno_con_segnali({"segnale,    650,   2, 4, 0,  0, 0,    2,  1,0,0, 0"}));

  processo p;
  avvia(p, {"compile", "Corta_linea.txt", "Corta_Breve-.txt", "--watch", "--plot", "pagina.svg"}, c, catture.percorso);
  ASSERT_GT(p.pid, 0);
  ASSERT_TRUE(attendi_testo(p.uscita, "scenario: compilation 1: compiled (exit 0)\n")) << leggi_byte(p.errori);
  EXPECT_TRUE(std::filesystem::exists(c / "pagina.svg"));

  // Saved by a rename, as editors do: two signals on one cell.
  scrivi_testo(c / "nuovo.tmp", treno_con_segnali({"segnale,    650,   2, 4, 0,  0, 0,    2,  1,0,0, 0",
                                                   "segnale,    650,   2, 3, 0,  0, 0,    2,  1,0,0, 0"}));
  std::filesystem::rename(c / "nuovo.tmp", c / "Corta_Breve-.txt");
  EXPECT_TRUE(attendi_testo(p.uscita, "scenario: compilation 2: the scenario has a problem (exit 1)\n"));
  EXPECT_TRUE(attendi_testo(p.errori, "Corta_Breve-.txt:6: error 16 at 650 m: "))
      << leggi_byte(p.errori);

  // Saved in place, fixed: the second signal moves to 1250 m. A look that
  // catches the file half-written compiles it too, so the fixed compilation
  // may be the third or a later one.
  const size_t letto = leggi_byte(p.uscita).size();
  scrivi_testo(c / "Corta_Breve-.txt", treno_con_segnali({"segnale,    650,   2, 4, 0,  0, 0,    2,  1,0,0, 0",
                                                          "segnale,    1250,   2, 3, 0,  0, 0,    2,  1,0,0, 0"}));
  EXPECT_TRUE(attendi_testo(p.uscita, ": compiled (exit 0)\n", letto)) << leggi_byte(p.errori);

  ASSERT_EQ(kill(p.pid, SIGINT), 0);
  int stato = 0;
  ASSERT_EQ(waitpid(p.pid, &stato, 0), p.pid);
  p.pid = -1;
  ASSERT_TRUE(WIFEXITED(stato));
  EXPECT_EQ(WEXITSTATUS(stato), 0);
  EXPECT_TRUE(leggi_byte(p.errori).ends_with("scenario: stopped watching\n")) << leggi_byte(p.errori);

  // The set on disk is the fixed description's, and nothing temporary is left.
  scenario_compilato s;
  ASSERT_FALSE(carica_scenario(c, "Corta", "Breve", s));
  EXPECT_EQ(s.percorso[14].tipo, 1);  // the signal at 650 m
  EXPECT_EQ(s.percorso[26].tipo, 1);  // the signal at 1250 m
  EXPECT_EQ(s.percorso[26].valore_1, 31);
  for (const auto& f : std::filesystem::directory_iterator(c)) {
    EXPECT_FALSE(f.path().filename().string().ends_with("~")) << f.path();
  }
}

// --strict holds in every compilation of --watch: the train's missing
// general values fail the first one, and the save that gives them passes;
// --encoding converts each compilation's descriptions (unconverted, the
// signboard's UTF-8 text would be warned about).
TEST(ScenarioSorveglianza, StrictHoldsInEveryCompilation) {
  cartella_temporanea t, catture;
  const std::filesystem::path& c = t.percorso;
  scrivi_testo(c / "Corta_linea.txt", linea_con({"pendenza,   0,    0", "cartello_indicatore, 500, (Citt\xC3\xA0)"}, 2000));
  scrivi_testo(c / "Corta_Breve-.txt", treno_con_segnali({}));
  processo p;
  avvia(p, {"compile", "Corta_linea.txt", "Corta_Breve-.txt", "--watch", "--strict", "--encoding", "utf-8"}, c,
        catture.percorso);
  ASSERT_GT(p.pid, 0);
  ASSERT_TRUE(attendi_testo(p.uscita, "scenario: compilation 1: the scenario has a problem (exit 1)\n"))
      << leggi_byte(p.errori);
  EXPECT_FALSE(std::filesystem::exists(c / "Corta_Breve.dat"));
  const size_t letto = leggi_byte(p.uscita).size();
  scrivi_testo(c / "Corta_Breve-.txt",
               treno_con_segnali({"numero vetture, 4", "sabbia, 200", "orologio, 8, 0, 0"}));
  EXPECT_TRUE(attendi_testo(p.uscita, ": compiled (exit 0)\n", letto)) << leggi_byte(p.errori);
  ASSERT_EQ(kill(p.pid, SIGINT), 0);
  int stato = 0;
  ASSERT_EQ(waitpid(p.pid, &stato, 0), p.pid);
  p.pid = -1;
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
  EXPECT_TRUE(std::filesystem::exists(c / "Corta_Breve.dat"));
}
