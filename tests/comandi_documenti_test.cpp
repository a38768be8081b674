// The commands the documents show, run: every ```console block of docs/*.md and
// of the README, in order, in a temporary folder per document, with the real
// build of `scenario`; their output compared with what the document shows.
//
// The convention (docs/README.md says it for authors of the documents):
// - in a ```console block, a line "$ COMMAND" is a command, run by sh in the
//   document's folder in the C locale; the lines up to the next "$ " or the block's end are its
//   output (standard output and standard error as they come), compared after
//   trailing blanks; a line "..." stands for any number of lines;
// - a command must exit 0; one meant to fail shows its status itself
//   (`; echo "exit status $?"`);
// - "<!-- doc-test: skip -->" before a block leaves it out (a command that
//   never ends by itself), "<!-- doc-test: loose -->" runs it without comparing
//   its output (output that varies by build);
// - "<!-- file: NAME -->" before a block writes the block into NAME in the
//   document's folder, CR LF after each line, as descriptions are written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "prova_compilazione.h"

namespace {

struct comando_documento {
  int32_t riga;                     // in the document, from 1
  std::string testo;
  std::vector<std::string> attese;  // the output lines shown
  bool confronta = true;
};

// A step of a document: a file to write, or a command to run.
struct passo {
  std::string file;  // set for a file
  std::string contenuto;
  comando_documento comando;
};

std::vector<std::string> righe_di(const std::string& testo) {
  std::vector<std::string> righe;
  std::istringstream in(testo);
  std::string r;
  while (std::getline(in, r)) {
    if (!r.empty() && r.back() == '\r') r.pop_back();
    righe.push_back(r);
  }
  return righe;
}

std::string senza_bianchi_finali(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// The marker "<!-- NAME: VALUE -->" of a line, if it is one.
bool marcatore(const std::string& riga, const std::string& nome, std::string& valore) {
  const std::string testa = "<!-- " + nome + ":";
  if (riga.rfind(testa, 0) != 0 || riga.size() < testa.size() + 4 || riga.compare(riga.size() - 4, 4, " -->") != 0) {
    return false;
  }
  valore = riga.substr(testa.size(), riga.size() - 4 - testa.size());
  valore.erase(0, valore.find_first_not_of(' '));
  return true;
}

std::vector<passo> passi_del_documento(const std::string& testo) {
  const std::vector<std::string> righe = righe_di(testo);
  std::vector<passo> passi;
  std::string modo, file;  // from the marker before the next block
  for (size_t i = 0; i < righe.size(); ++i) {
    std::string valore;
    if (marcatore(righe[i], "doc-test", valore)) {
      modo = valore;
      continue;
    }
    if (marcatore(righe[i], "file", valore)) {
      file = valore;
      continue;
    }
    if (righe[i].rfind("```", 0) != 0) {
      if (!righe[i].empty()) {  // a marker holds only for the block right after it
        modo.clear();
        file.clear();
      }
      continue;
    }
    const bool console = righe[i] == "```console";
    size_t fine = i + 1;
    while (fine < righe.size() && righe[fine].rfind("```", 0) != 0) ++fine;
    if (!file.empty()) {
      passo p;
      p.file = file;
      for (size_t k = i + 1; k < fine; ++k) p.contenuto += righe[k] + "\r\n";
      passi.push_back(p);
    } else if (console && modo != "skip") {
      for (size_t k = i + 1; k < fine; ++k) {
        if (righe[k].rfind("$ ", 0) == 0) {
          passo p;
          p.comando = {static_cast<int32_t>(k + 1), righe[k].substr(2), {}, modo != "loose"};
          passi.push_back(p);
        } else if (!passi.empty() && passi.back().file.empty()) {
          passi.back().comando.attese.push_back(senza_bianchi_finali(righe[k]));
        }
      }
    }
    modo.clear();
    file.clear();
    i = fine;
  }
  return passi;
}

// Whether the output lines are the ones shown, "..." matching any run of lines.
bool corrisponde(const std::vector<std::string>& attese, size_t a, const std::vector<std::string>& uscite, size_t u) {
  if (a == attese.size()) return u == uscite.size();
  if (attese[a] == "...") {
    for (size_t k = u; k <= uscite.size(); ++k) {
      if (corrisponde(attese, a + 1, uscite, k)) return true;
    }
    return false;
  }
  return u < uscite.size() && attese[a] == uscite[u] && corrisponde(attese, a + 1, uscite, u + 1);
}

std::string leggi_sorgente(const std::string& relativo) {
  std::ifstream in(std::filesystem::path(VALMORANA_SORGENTI) / relativo, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void esegui_documento(const std::string& relativo) {
  const std::vector<passo> passi = passi_del_documento(leggi_sorgente(relativo));
  EXPECT_FALSE(passi.empty()) << relativo << " shows no command";
  cartella_temporanea t;
  // `scenario` in the commands is the build's own; `ls` sorts as in the C locale.
  const std::string prelude = std::string("export LC_ALL=C; scenario() { '") + SCENARIO_EXE + "' \"$@\"; }; ";
  for (const passo& p : passi) {
    if (!p.file.empty()) {
      scrivi_testo(t.percorso / p.file, p.contenuto);
      continue;
    }
    const comando_documento& c = p.comando;
    SCOPED_TRACE(relativo + ":" + std::to_string(c.riga) + ": $ " + c.testo);
    std::string uscita;
    EXPECT_EQ(esegui("/bin/sh", {"-c", prelude + "exec 2>&1; " + c.testo}, t.percorso, &uscita), 0) << uscita;
    std::vector<std::string> uscite = righe_di(uscita);
    for (std::string& r : uscite) r = senza_bianchi_finali(r);
    while (!uscite.empty() && uscite.back().empty()) uscite.pop_back();
    std::vector<std::string> attese = c.attese;
    while (!attese.empty() && attese.back().empty()) attese.pop_back();
    if (c.confronta) {
      EXPECT_TRUE(corrisponde(attese, 0, uscite, 0)) << "the command printed:\n" << uscita;
    }
  }
}

}  // namespace

TEST(ComandiDocumenti, ConventionReadsCommandsOutputsFilesAndMarkers) {
  const std::string documento =
      "Text.\n\n<!-- file: A.txt -->\n```text\nx, 1\n```\n\n```console\n$ cat A.txt\nx, 1\n$ true\n```\n\n"
      "<!-- doc-test: skip -->\n```console\n$ scenario compile --watch\n```\n\n"
      "<!-- doc-test: loose -->\n```console\n$ scenario --version\nscenario 1.0.0\n```\n\n"
      "```text\n$ not a command\n```\n";
  const std::vector<passo> passi = passi_del_documento(documento);
  ASSERT_EQ(passi.size(), 4u);
  EXPECT_EQ(passi[0].file, "A.txt");
  EXPECT_EQ(passi[0].contenuto, "x, 1\r\n");
  EXPECT_EQ(passi[1].comando.testo, "cat A.txt");
  EXPECT_EQ(passi[1].comando.attese, std::vector<std::string>{"x, 1"});
  EXPECT_EQ(passi[2].comando.testo, "true");
  EXPECT_TRUE(passi[2].comando.attese.empty());
  EXPECT_EQ(passi[3].comando.testo, "scenario --version");
  EXPECT_FALSE(passi[3].comando.confronta);
  EXPECT_TRUE(corrisponde({"a", "...", "d"}, 0, {"a", "b", "c", "d"}, 0));
  EXPECT_TRUE(corrisponde({"a", "...", "d"}, 0, {"a", "d"}, 0));
  EXPECT_FALSE(corrisponde({"a", "...", "d"}, 0, {"a", "b"}, 0));
  EXPECT_FALSE(corrisponde({"a"}, 0, {"a", "b"}, 0));
}

TEST(ComandiDocumenti, TutorialRunsAsShown) { esegui_documento("docs/tutorial.md"); }
TEST(ComandiDocumenti, DescriptionsRunAsShown) { esegui_documento("docs/descriptions.md"); }
TEST(ComandiDocumenti, CompiledFilesRunAsShown) { esegui_documento("docs/compiled-files.md"); }
TEST(ComandiDocumenti, EditorsRunsAsShown) { esegui_documento("docs/editors.md"); }
TEST(ComandiDocumenti, ReadmeRunsAsShown) { esegui_documento("README.md"); }
