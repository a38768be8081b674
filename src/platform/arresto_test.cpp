// How a stop ends a run, each case in a child process of its own: at once,
// with 128 + the signal's number and its named temporaries removed; held back
// during the moves of a set until they are complete; with 0 and the farewell
// line for a run whose normal end is a stop.
#include "platform/arresto.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "prova_compilazione.h"

namespace {

namespace fs = std::filesystem;

struct caso {
  int segnale;
  bool nelle_mosse;  // the signal comes between inizio_spostamenti and fine_spostamenti
  bool come_fine;    // arresto_come_fine was called
  int stato;
  const char* perche;
};

// The child's run: a temporary named, then the signal, then a move of the
// temporary over its target and a mark that the run went on.
[[noreturn]] void corsa_figlia(const caso& c, const fs::path& cartella) {
  const int err = open((cartella / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(err, 2);
  ascolta_arresto();
  if (c.come_fine) arresto_come_fine("stopped\n");
  const fs::path temporaneo = cartella / "f.nuovo~";
  const int posto = segna_temporaneo(temporaneo);
  scrivi_testo(temporaneo, "new");
  if (c.nelle_mosse) inizio_spostamenti();
  raise(c.segnale);
  fs::rename(temporaneo, cartella / "f");
  togli_temporaneo(posto);
  if (c.nelle_mosse) fine_spostamenti();
  scrivi_testo(cartella / "went on", "");
  _exit(99);
}

TEST(Arresto, AStopEndsTheRunRemovingItsTemporariesButNeverCutsTheMoves) {
  const caso casi[] = {
      {SIGTERM, false, false, 143, "SIGTERM: the temporary removed, nothing after the signal runs"},
      {SIGINT, false, false, 130, "Ctrl-C, likewise"},
      {SIGHUP, false, false, 129, "the terminal hanging up, likewise"},
      {SIGTERM, true, false, 143, "during the moves: they complete, then the run ends"},
      {SIGINT, false, true, 0, "a watch: status 0 and its farewell"},
  };
  for (const caso& c : casi) {
    cartella_temporanea t;
    std::fflush(nullptr);
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) corsa_figlia(c, t.percorso);
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio) << c.perche;
    ASSERT_TRUE(WIFEXITED(stato)) << c.perche;
    EXPECT_EQ(WEXITSTATUS(stato), c.stato) << c.perche;
    EXPECT_FALSE(fs::exists(t.percorso / "f.nuovo~")) << c.perche;
    EXPECT_FALSE(fs::exists(t.percorso / "went on")) << c.perche;
    EXPECT_EQ(fs::exists(t.percorso / "f"), c.nelle_mosse) << c.perche;
    EXPECT_EQ(leggi_byte(t.percorso / "err"), c.come_fine ? "stopped\n" : "") << c.perche;
  }
}

}  // namespace
