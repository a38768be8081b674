// End-to-end test of `scenario compile --watch`: the real program, started in
// a folder of its own, sees the descriptions saved again (by a rename and in
// place), compiles each save and stops cleanly on SIGINT.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "model/lettura_compilati.h"
#include "prova_compilazione.h"

namespace {

// The program running in the background, its output going to two files; a
// test that fails before it has stopped the program ends it here.
struct processo {
  pid_t pid = -1;
  std::filesystem::path uscita, errori;
  ~processo() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

void avvia(processo& p, const std::vector<std::string>& argomenti, const std::filesystem::path& cartella,
           const std::filesystem::path& catture) {
  p.uscita = catture / "out";
  p.errori = catture / "err";
  std::vector<std::string> testi = {SCENARIO_EXE};
  testi.insert(testi.end(), argomenti.begin(), argomenti.end());
  p.pid = fork();
  if (p.pid == 0) {
    const int out = open(p.uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(p.errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(cartella.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    for (std::string& t : testi) argv.push_back(t.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
}

// Waits for a text in a file the program writes, past the offset `dopo`; false
// when it never comes (the wait is bounded only so that a broken program
// cannot hang the suite).
bool attendi_testo(const std::filesystem::path& file, const std::string& testo, size_t dopo = 0) {
  for (int i = 0; i < 600; ++i) {
    const std::string scritto = leggi_byte(file);
    if (scritto.size() > dopo && scritto.find(testo, dopo) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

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
               treno_con_segnali({"numero vetture, 4", "sabbia, 200", "orologio, 8, 30, 0"}));
  EXPECT_TRUE(attendi_testo(p.uscita, ": compiled (exit 0)\n", letto)) << leggi_byte(p.errori);
  ASSERT_EQ(kill(p.pid, SIGINT), 0);
  int stato = 0;
  ASSERT_EQ(waitpid(p.pid, &stato, 0), p.pid);
  p.pid = -1;
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
  EXPECT_TRUE(std::filesystem::exists(c / "Corta_Breve.dat"));
}
