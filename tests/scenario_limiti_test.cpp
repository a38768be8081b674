// End-to-end tests of the readers' bounds: a compiled file longer than any
// compile makes (a sparse file of a few kilobytes on disk) is refused by its
// length by every command that reads it, in little memory; an endless input
// (a device, a pipe) neither hangs a command nor fills its memory; a pipe is
// read once; and the longest line a compile makes is still read by all.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/lettura_compilati.h"
#include "prova_compilazione.h"
#include "sotto_sanitizzatore.h"

namespace {

namespace fs = std::filesystem;


// The most memory a run of these inputs may hold: 64 MiB. Under the address
// sanitizer every byte the program touches costs shadow memory and its
// allocator keeps freed blocks aside, so the same run holds about twice as
// much; the bound is doubled there and still tells a bounded read from one
// that follows the file (hundreds of MiB).
constexpr long memoria_massima_kb = (sotto_sanitizzatore ? 2 : 1) * 64 * 1024;

struct corsa_misurata {
  int stato = -1;
  long memoria_kb = 0;
  std::string errori;
};

// Runs the tool to its end (at most 60 s) and measures the memory it held.
corsa_misurata misura(const std::vector<std::string>& argomenti, const fs::path& cartella) {
  cartella_temporanea catture;
  processo p;
  avvia(p, argomenti, cartella, catture.percorso);
  corsa_misurata m;
  const std::optional<int> stato = attendi_fine(p, 60);
  if (stato) m.stato = *stato;
  m.memoria_kb = p.memoria_massima_kb;
  m.errori = leggi_byte(catture.percorso / "err");
  return m;
}

// Each compiled file grown past the most a compile makes of its kind, sparse:
// the plan by 10^8 empty metres (400 MB). dump, diff, plot and decompile refuse
// it by its length, without reading it: exit 1 (2 for diff, whose 1 means
// "different"), and far less memory than the file's length.
TEST(ScenarioLimiti, AFileLongerThanAnyCompileMakesIsRefusedByItsLength) {
  cartella_temporanea t;
  const fs::path& c = t.percorso;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"sources"}, c), 0);
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "-o", "buono"}, c), 0);
  struct file_lungo {
    const char* nome;
    uintmax_t lunghezza;
  };
  const file_lungo lunghi[] = {
      {"Valmorana_linea.dat", fs::file_size(c / "buono" / "Valmorana_linea.dat") + 400000000},
      {"Valmorana_Corsola.sim", byte_massimi_punti + 1},
      {"Valmorana_Corsola.dat", byte_massimi_celle + byte_per_cella},
  };
  for (const file_lungo& f : lunghi) {
    fs::remove_all(c / "rado");
    fs::copy(c / "buono", c / "rado");
    fs::resize_file(c / "rado" / f.nome, f.lunghezza);
    const std::string rado = std::string("rado/") + f.nome;
    struct caso {
      std::vector<std::string> argomenti;
      int stato;
    };
    const caso casi[] = {
        {{"dump", rado}, 1},
        {{"diff", std::string("buono/") + f.nome, rado}, 2},
        {{"diff", "buono", "rado"}, 2},
        {{"plot", "-o", "rado.svg", "Valmorana", "Corsola", "rado"}, 1},
        {{"decompile", "Valmorana", "Corsola", "rado", "-o", "scritte"}, 1},
    };
    for (const caso& k : casi) {
      const corsa_misurata m = misura(k.argomenti, c);
      EXPECT_EQ(m.stato, k.stato) << k.argomenti[0] << " " << f.nome << "\n" << m.errori;
      EXPECT_NE(m.errori.find(" bytes, more than any compiled "), std::string::npos) << m.errori;
      EXPECT_LT(m.memoria_kb, memoria_massima_kb) << k.argomenti[0] << " " << f.nome;
    }
    EXPECT_FALSE(fs::exists(c / "rado.svg"));
    EXPECT_FALSE(fs::exists(c / "scritte"));
  }
}

// Writes `testo` into the pipe once a reader has opened it; gives up after 10 s.
void scrivi_nel_tubo(const fs::path& tubo, std::string testo) {
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int f = -1;
  while (f < 0 && std::chrono::steady_clock::now() < fine) {
    f = open(tubo.c_str(), O_WRONLY | O_NONBLOCK);
    if (f < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (f < 0) return;
  fcntl(f, F_SETFL, 0);
  for (size_t scritti = 0; scritti < testo.size();) {
    const ssize_t n = write(f, testo.data() + scritti, testo.size() - scritti);
    if (n <= 0) break;
    scritti += static_cast<size_t>(n);
  }
  close(f);
}

// Inputs that are not plain files. A device never ends: as a description it is
// refused, as a compiled file read no further than the most a compile makes.
// A description longer than 64 MiB is refused by its length. A pipe is read
// once: compiled as its bytes compile, its rows quoted from what was read.
TEST(ScenarioLimiti, EndlessInputsNeitherHangNorFillTheMemory) {
  if (!fs::is_character_file("/dev/zero")) GTEST_SKIP() << "no /dev/zero here";
  cartella_temporanea t;
  const fs::path& c = t.percorso;
  const std::string linea = linea_con({"curvad1,  500,  300", "pendenza,   0,    0", "pendenza,   x"}, 2000);
  scrivi_testo(c / "Piana_T-.txt", treno_minimo());
  scrivi_testo(c / "Piana_linea.txt", linea);
  fs::create_symlink("/dev/zero", c / "Zero_linea.txt");
  fs::create_symlink("/dev/zero", c / "Zero_linea.dat");
  fs::copy_file(c / "Piana_linea.txt", c / "Grande_linea.txt");
  fs::resize_file(c / "Grande_linea.txt", (uintmax_t{64} << 20) + 1);
  ASSERT_EQ(mkfifo((c / "Tubo_linea.txt").c_str(), 0644), 0);

  struct caso {
    std::vector<std::string> argomenti;
    bool tubo;  // the line description comes through the pipe
    int stato;
    const char* nel_messaggio;
  };
  const caso casi[] = {
      {{"compile", "Zero_linea.txt", "Piana_T-.txt", "--train-name", "T"}, false, 2,
       "Zero_linea.txt: is a device, not a description"},
      {{"dump", "Zero_linea.dat"}, false, 1, "Zero_linea.dat: error at byte offset 20140020: the file goes on past"},
      {{"compile", "Grande_linea.txt", "Piana_T-.txt", "--train-name", "T"}, false, 1,
       "Grande_linea.txt: longer than 64 MiB"},
      {{"compile", "Tubo_linea.txt", "Piana_T-.txt", "--train-name", "T", "-o", "tubo"}, true, 1,
       "Tubo_linea.txt:13: error 25: "},
      {{"compile", "Tubo_linea.txt", "Piana_T-.txt", "--train-name", "T", "-o", "tubo", "--keep-going"}, true, 1,
       "\n    pendenza,   x\n"},
  };
  for (const caso& k : casi) {
    std::thread scrittore;
    if (k.tubo) scrittore = std::thread(scrivi_nel_tubo, c / "Tubo_linea.txt", linea);
    const corsa_misurata m = misura(k.argomenti, c);
    if (scrittore.joinable()) scrittore.join();
    EXPECT_EQ(m.stato, k.stato) << k.argomenti[1] << "\n" << m.errori;
    EXPECT_NE(m.errori.find(k.nel_messaggio), std::string::npos) << m.errori;
    EXPECT_LT(m.memoria_kb, memoria_massima_kb) << k.argomenti[1];
  }
  // The same bytes through a pipe and from a file give the same messages.
  const corsa_misurata da_file = misura({"compile", "Piana_linea.txt", "Piana_T-.txt", "--train-name", "T"}, c);
  std::thread scrittore(scrivi_nel_tubo, c / "Tubo_linea.txt", linea);
  corsa_misurata da_tubo = misura({"compile", "Tubo_linea.txt", "Piana_T-.txt", "--train-name", "T"}, c);
  scrittore.join();
  EXPECT_EQ(da_tubo.stato, da_file.stato);
  std::string atteso = da_file.errori;
  for (size_t at = atteso.find("Piana_linea.txt"); at != std::string::npos; at = atteso.find("Piana_linea.txt", at)) {
    atteso.replace(at, 5, "Tubo");
  }
  EXPECT_EQ(da_tubo.errori, atteso);
}

// The longest line a compile makes, 1,000,000 m (a plan of 1,007,001 metres),
// is read by every reader.
TEST(ScenarioLimiti, TheLongestLineIsReadByEveryReader) {
  cartella_temporanea t;
  const fs::path& c = t.percorso;
  scrivi_testo(c / "Lunga_linea.txt", linea_con({"curvad1,  400000,  1000", "pendenza,   0,    0"}, 1000000));
  scrivi_testo(c / "Lunga_T-.txt", treno_minimo());
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "Lunga_linea.txt", "Lunga_T-.txt", "-o", "c"}, c), 0);
  EXPECT_EQ(fs::file_size(c / "c" / "Lunga_T.dat"), static_cast<uintmax_t>(byte_massimi_celle));
  const std::vector<std::string> casi[] = {
      {"dump", "c/Lunga_linea.dat", "c/Lunga_T.dat", "c/Lunga_T.sim"},
      {"diff", "c", "c"},
      {"plot", "Lunga", "T", "c"},
      {"decompile", "Lunga", "T", "c", "-o", "scritte"},
  };
  for (const auto& argomenti : casi) {
    const corsa_misurata m = misura(argomenti, c);
    EXPECT_EQ(m.stato, 0) << argomenti[0] << "\n" << m.errori;
  }
}

}  // namespace
