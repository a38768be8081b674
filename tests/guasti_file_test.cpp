// End-to-end tests of file-system faults: `scenario compile` and the installer
// run as real programs against a folder that refuses to be written, a
// directory standing where a compiled file goes, and a disk that fills up
// part-way. Each run must end with one line naming the file and the system's
// reason, a non-zero exit, nothing of its own left behind, and the compiled
// files of an earlier run exactly as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/scrittura_file.h"
#include "prova_compilazione.h"

namespace {

namespace fs = std::filesystem;

const char* const compilati[] = {"Valmorana_linea.dat", "Valmorana_Corsola.sim", "Valmorana_Corsola.dat"};

// The earlier scenario and the new one differ, so that a file the new run
// replaced would show. The new plan (L = 107000) is 2140064 bytes: more than
// one block of the writer, and more than the size limit below.
const std::string linea_precedente = linea_con({"curvad1,  1500,  900", "pendenza,   0,    0"}, 90000);
const std::string linea_nuova = linea_con({"curvas2,  2500,  700", "pendenza,   0,    3"}, 100000);
const std::string treno_semplice = treno_minimo();

// Files may grow to 1500 KiB: the first block of a plan goes out, the second
// fails part-way. The signal a full file raises is ignored, so the write
// itself fails with the system's reason, as on a full disk.
const std::vector<std::string> limite_dimensione = {"bash", "-c", "trap '' XFSZ; ulimit -f 1500; exec \"$@\"", "bash"};

enum class programma { compile, installatore };
enum class guasto { senza_permesso, cartella_al_posto, disco_pieno };

struct caso {
  programma chi;
  guasto cosa;
  const char* file_colpito;  // the file the message must name
  int motivo;                // and the system's reason
  const char* perche;
};

bool radice() { return geteuid() == 0; }

// Whether the programs can be run as nobody: setpriv is there, and nobody may
// reach and run both programs.
bool nobody_puo_eseguire() {
  for (const char* programma : {SCENARIO_EXE, VALMORANA_EXE}) {
    const std::string prova = "setpriv --reuid=65534 --regid=65534 --clear-groups test -x '" + std::string(programma) +
                              "' >/dev/null 2>&1";
    if (std::system(prova.c_str()) != 0) return false;
  }
  return true;
}

std::map<std::string, std::string> leggi_compilati(const fs::path& cartella) {
  std::map<std::string, std::string> file;
  for (const char* nome : compilati) {
    if (fs::is_regular_file(cartella / nome)) file[nome] = leggi_byte(cartella / nome);
  }
  return file;
}

std::vector<std::string> resti(const fs::path& cartella) {
  std::vector<std::string> trovati;
  for (const auto& voce : fs::directory_iterator(cartella)) {
    const std::string nome = voce.path().filename().string();
    if (nome.ends_with(suffisso_temporaneo) || nome.ends_with(suffisso_custode)) trovati.push_back(nome);
  }
  return trovati;
}

void scrivi_descrizioni(const fs::path& cartella, const std::string& linea) {
  fs::create_directories(cartella);
  scrivi_testo(cartella / "Valmorana_linea.txt", linea);
  scrivi_testo(cartella / "Valmorana_Corsola-.txt", treno_semplice);
}

TEST(GuastiFile, EachFaultEndsWithOneLineAndLeavesTheEarlierScenarioWhole) {
  const caso casi[] = {
      {programma::compile, guasto::senza_permesso, "Valmorana_linea.dat", EACCES, "the first compiled file"},
      {programma::compile, guasto::cartella_al_posto, "Valmorana_Corsola.dat", EISDIR, "the last of the set"},
      {programma::compile, guasto::disco_pieno, "Valmorana_linea.dat", EFBIG, "the plan, in its second block"},
      {programma::installatore, guasto::senza_permesso, "Valmorana_linea.txt", EACCES, "the first file of the run"},
      {programma::installatore, guasto::cartella_al_posto, "Valmorana_Corsola.dat", EISDIR, "after the compilation"},
      {programma::installatore, guasto::disco_pieno, "Valmorana_linea.dat", EFBIG, "the embedded plan, 4.7 MB"},
  };
  const bool come_altro_utente = radice();
  const bool permessi_provabili = !come_altro_utente || nobody_puo_eseguire();
  for (const caso& c : casi) {
    if (c.cosa == guasto::senza_permesso && !permessi_provabili) continue;
    cartella_temporanea t;
    const fs::path radice_prova = fs::canonical(t.percorso);
    scrivi_descrizioni(radice_prova / "prima", linea_precedente);
    scrivi_descrizioni(radice_prova / "dopo", linea_nuova);
    // The tool writes into a folder of its own; the installer into the folder
    // that holds it.
    const fs::path uscita = c.chi == programma::compile ? radice_prova / "scenario" : radice_prova;
    ASSERT_EQ(esegui(SCENARIO_EXE,
                     {"compile", "prima/Valmorana_linea.txt", "prima/Valmorana_Corsola-.txt", "-o", uscita.string()},
                     radice_prova),
              0)
        << c.perche;
    if (c.chi == programma::installatore) fs::copy_file(VALMORANA_EXE, uscita / "valmorana");

    std::vector<std::string> comando;
    switch (c.cosa) {
      case guasto::senza_permesso:
        fs::permissions(uscita, fs::perms::owner_all, fs::perm_options::remove);
        fs::permissions(uscita, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::add);
        // Permission bits do not stop root: the program runs as nobody.
        if (come_altro_utente) comando = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        break;
      case guasto::cartella_al_posto:
        fs::remove(uscita / c.file_colpito);
        fs::create_directories(uscita / c.file_colpito / "dentro");
        break;
      case guasto::disco_pieno:
        comando = limite_dimensione;
        break;
    }
    const std::map<std::string, std::string> precedenti = leggi_compilati(uscita);

    if (c.chi == programma::compile) {
      comando.insert(comando.end(), {SCENARIO_EXE, "compile", "dopo/Valmorana_linea.txt", "dopo/Valmorana_Corsola-.txt",
                                     "-o", uscita.string()});
    } else {
      comando.push_back((uscita / "valmorana").string());
    }
    const std::string eseguibile = comando.front();
    const std::vector<std::string> argomenti(comando.begin() + 1, comando.end());
    std::string errori;
    const int stato = esegui(eseguibile, argomenti, radice_prova, nullptr, &errori);
    fs::permissions(uscita, fs::perms::owner_all, fs::perm_options::add);

    EXPECT_NE(stato, 0) << c.perche;
    EXPECT_LT(stato, 128) << c.perche << ": the program must end by itself, not by a signal";
    // The installer shows its waiting line first; then comes the one message.
    if (c.chi == programma::installatore && errori.starts_with("Attendere\n")) errori.erase(0, 10);
    const std::string atteso = (uscita / c.file_colpito).string() + ": " + std::strerror(c.motivo) + "\n";
    EXPECT_TRUE(errori.ends_with(atteso)) << c.perche << "\n got: " << errori << " wanted: " << atteso;
    EXPECT_EQ(errori.find('\n'), errori.size() - 1) << c.perche << ": one line, got: " << errori;
    EXPECT_EQ(leggi_compilati(uscita), precedenti) << c.perche;
    EXPECT_EQ(precedenti.size(), c.cosa == guasto::cartella_al_posto ? 2u : 3u) << c.perche;
    EXPECT_EQ(resti(uscita), std::vector<std::string>{}) << c.perche;
  }
  if (!permessi_provabili) {
    GTEST_SKIP() << "the unwritable folder was not tried: running as root, and the programs cannot be run as nobody "
                    "(no setpriv, or a folder on their path closed to others), while permission bits do not stop root";
  }
}

}  // namespace
