// End-to-end tests of stops: the real `scenario compile` of a 1000 km line,
// stopped by a signal while it writes its set over an earlier one, and runs
// held up by an input that never comes (a pipe nobody writes), compiling or
// watching. Each ends at once with the status shells expect, and no temporary
// is left: the folder holds the whole earlier set or the whole new one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "prova_compilazione.h"

namespace {

namespace fs = std::filesystem;

const char* const compilati[] = {"Lunga_linea.dat", "Lunga_T.sim", "Lunga_T.dat"};

struct insieme {
  std::string byte[3];
  bool operator==(const insieme&) const = default;
};

insieme leggi_insieme(const fs::path& cartella) {
  insieme s;
  for (int i = 0; i < 3; ++i) s.byte[i] = leggi_byte(cartella / compilati[i]);
  return s;
}

// The compiled set of a line of `metri` with one long curve, compiled by the tool.
insieme compila_linea(int32_t metri, const fs::path& cartella) {
  scrivi_testo(cartella / "Lunga_linea.txt", linea_con({"curvad1,  400000,  1000", "pendenza,   0,    0"}, metri));
  scrivi_testo(cartella / "Lunga_T-.txt", treno_minimo());
  EXPECT_EQ(esegui(SCENARIO_EXE, {"compile", "Lunga_linea.txt", "Lunga_T-.txt"}, cartella), 0);
  return leggi_insieme(cartella);
}

std::vector<std::string> nomi_in(const fs::path& cartella) {
  std::vector<std::string> nomi;
  for (const auto& voce : fs::directory_iterator(cartella)) nomi.push_back(voce.path().filename().string());
  return nomi;
}

bool temporanei_rimasti(const fs::path& cartella) {
  for (const std::string& n : nomi_in(cartella)) {
    if (n.ends_with("~")) return true;
  }
  return false;
}

// Spins until the file appears while the program runs (at most 10 s); false
// when the program ends first, or the wait does.
bool attendi_file(const fs::path& file, pid_t pid) {
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  struct stat s {};
  while (std::chrono::steady_clock::now() < fine) {
    if (stat(file.c_str(), &s) == 0) return true;
    siginfo_t finito{};
    if (waitid(P_PID, static_cast<id_t>(pid), &finito, WEXITED | WNOHANG | WNOWAIT) == 0 && finito.si_pid == pid) {
      return false;
    }
  }
  return false;
}

// Which of the earlier files have been replaced, file by file: "old", "new",
// or "-" for a file that is not whole.
std::string stato_insieme(const insieme& ora, const insieme& prima, const insieme& dopo) {
  std::string s;
  for (int i = 0; i < 3; ++i) {
    s += std::string(i ? " " : "") + (ora.byte[i] == prima.byte[i] ? "old" : ora.byte[i] == dopo.byte[i] ? "new" : "-");
  }
  return s;
}

// The compile is frozen (SIGSTOP) as soon as the file `segno` appears, so that
// the signal lands where the test says: while the plan is written (tens of
// milliseconds), or once the earlier files are kept aside, right before or
// during the moves (microseconds: the compile may end before it is caught).
// Then the signal, and the compile goes on to meet it. SIGTERM and Ctrl-C end
// it with 128 + the signal, no temporary left, one whole set in place: the
// earlier one when the moves had not begun, the new one when they had (they
// complete). SIGKILL cannot be caught: what it leaves is cleared by the next
// run.
TEST(ScenarioArresto, AStopWhileTheSetIsWrittenLeavesOneWholeSetAndNoTemporary) {
  cartella_temporanea riferimenti;
  fs::create_directories(riferimenti.percorso / "prima");
  fs::create_directories(riferimenti.percorso / "dopo");
  const insieme prima = compila_linea(999000, riferimenti.percorso / "prima");
  const insieme dopo = compila_linea(1000000, riferimenti.percorso / "dopo");
  for (int i = 0; i < 3; ++i) ASSERT_NE(prima.byte[i], dopo.byte[i]) << compilati[i];

  struct caso {
    int segnale;
    const char* segno;  // the file whose appearance freezes the compile
    bool sfuggente;     // whether the compile may end before it is caught
    const char* perche;
  };
  const caso casi[] = {
      {SIGTERM, "Lunga_linea.dat.nuovo~", false, "SIGTERM while the plan is written"},
      {SIGINT, "Lunga_linea.dat.nuovo~", false, "Ctrl-C while the plan is written"},
      {SIGTERM, "Lunga_linea.dat.vecchio~", true, "SIGTERM once the earlier files are kept aside"},
      {SIGKILL, "Lunga_linea.dat.nuovo~", false, "SIGKILL while the plan is written"},
  };
  for (const caso& c : casi) {
    cartella_temporanea t, catture;
    processo p;
    bool preso = false;
    // The test watches for the file from outside: on a busy machine it may not
    // be scheduled while the file stands, and the compile then simply ends.
    // Such a try says nothing; the case starts again from the earlier set.
    for (int prova = 0; prova < 50 && !preso; ++prova) {
      for (const char* nome : {"Lunga_linea.txt", "Lunga_T-.txt", compilati[0], compilati[1], compilati[2]}) {
        fs::copy_file(riferimenti.percorso / "prima" / nome, t.percorso / nome, fs::copy_options::overwrite_existing);
      }
      scrivi_testo(t.percorso / "Lunga_linea.txt", leggi_byte(riferimenti.percorso / "dopo" / "Lunga_linea.txt"));
      avvia(p, {"compile", "Lunga_linea.txt", "Lunga_T-.txt"}, t.percorso, catture.percorso);
      ASSERT_GT(p.pid, 0);
      preso = attendi_file(t.percorso / c.segno, p.pid);
      if (preso || c.sfuggente) break;
      ASSERT_TRUE(attendi_fine(p, 10)) << c.perche << ": a compile not caught did not end";
    }
    if (!c.sfuggente) {
      ASSERT_TRUE(preso) << c.perche << ": not caught in 50 tries";
    }
    bool a_meta = false;
    std::string al_segnale = "the compile had ended";
    if (preso) {
      ASSERT_EQ(kill(p.pid, SIGSTOP), 0);
      int fermo = 0;
      ASSERT_EQ(waitpid(p.pid, &fermo, WUNTRACED), p.pid);
      ASSERT_TRUE(WIFSTOPPED(fermo)) << c.perche;
      a_meta = fs::exists(t.percorso / "Lunga_linea.dat.nuovo~");
      al_segnale = stato_insieme(leggi_insieme(t.percorso), prima, dopo);
    }

    const auto inviato = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(p.pid, c.segnale), 0) << c.perche;
    if (preso) {
      ASSERT_EQ(kill(p.pid, SIGCONT), 0) << c.perche;
    }
    const std::optional<int> stato = attendi_fine(p, 10);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inviato).count();
    ASSERT_TRUE(stato) << c.perche << ": still running 10 s after the signal";
    std::printf("[ stopped  ] %s (files at the signal: %s%s): exit %d, %.1f ms after the signal\n", c.perche,
                al_segnale.c_str(), a_meta ? ", the plan half-written" : "", *stato, ms);

    EXPECT_EQ(*stato, preso ? 128 + c.segnale : 0) << c.perche;
    const insieme ora = leggi_insieme(t.percorso);
    if (a_meta) {
      EXPECT_TRUE(ora == prima) << c.perche << ": " << stato_insieme(ora, prima, dopo);
    } else {
      EXPECT_TRUE(ora == prima || ora == dopo) << c.perche << ": " << stato_insieme(ora, prima, dopo);
      // Once a file had its new bytes, the moves were under way: they complete.
      if (al_segnale.find("new") != std::string::npos) {
        EXPECT_TRUE(ora == dopo) << c.perche;
      }
    }
    if (c.segnale != SIGKILL) {
      EXPECT_FALSE(temporanei_rimasti(t.percorso)) << c.perche;
    }

    // The next run clears whatever was left and puts the new set in place.
    std::string errori;
    EXPECT_EQ(esegui(SCENARIO_EXE, {"compile", "Lunga_linea.txt", "Lunga_T-.txt"}, t.percorso, nullptr, &errori), 0)
        << c.perche << ": " << errori;
    EXPECT_TRUE(leggi_insieme(t.percorso) == dopo) << c.perche;
    EXPECT_FALSE(temporanei_rimasti(t.percorso)) << c.perche;
  }
}

// An input that never comes holds a run up: a pipe that nobody writes as a
// description. A stop ends it at once all the same: compile with the signal's
// status, a watch with 0 and its farewell.
TEST(ScenarioArresto, ARunWaitingForAPipeEndsAtOnceOnAStop) {
  struct caso {
    std::vector<std::string> opzioni;
    int segnale;
    int stato;
    const char* fine_errori;  // how standard error ends
    const char* perche;
  };
  const caso casi[] = {
      {{}, SIGINT, 130, "", "compile, Ctrl-C"},
      {{}, SIGTERM, 143, "", "compile, SIGTERM"},
      {{"--watch"}, SIGINT, 0, "scenario: stopped watching\n", "a watch, Ctrl-C"},
      {{"--watch"}, SIGTERM, 0, "scenario: stopped watching\n", "a watch, SIGTERM"},
  };
  for (const caso& c : casi) {
    cartella_temporanea t, catture;
    ASSERT_EQ(mkfifo((t.percorso / "Tubo_linea.txt").c_str(), 0644), 0);
    scrivi_testo(t.percorso / "Tubo_T-.txt", treno_minimo());
    std::vector<std::string> argomenti = {"compile", "Tubo_linea.txt", "Tubo_T-.txt"};
    argomenti.insert(argomenti.end(), c.opzioni.begin(), c.opzioni.end());
    processo p;
    avvia(p, argomenti, t.percorso, catture.percorso);
    ASSERT_GT(p.pid, 0);
    if (c.opzioni.empty()) {
      // Nothing to wait for: compile is held at the pipe from its start.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } else {
      ASSERT_TRUE(attendi_testo(p.errori, "(Ctrl-C stops)\n")) << c.perche;
    }
    const auto inviato = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(p.pid, c.segnale), 0);
    const std::optional<int> stato = attendi_fine(p, 10);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inviato).count();
    ASSERT_TRUE(stato) << c.perche << ": still running 10 s after the signal";
    std::printf("[ stopped  ] %s: exit %d, %.1f ms after the signal\n", c.perche, *stato, ms);
    EXPECT_EQ(*stato, c.stato) << c.perche;
    EXPECT_TRUE(leggi_byte(p.errori).ends_with(c.fine_errori)) << c.perche << ": " << leggi_byte(p.errori);
    EXPECT_EQ(nomi_in(t.percorso).size(), 2u) << c.perche << ": nothing written";
  }
}

}  // namespace
