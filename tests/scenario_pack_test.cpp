// End-to-end tests of `scenario pack` and of the installers it writes: a
// scenario of the test's own packed, the packed installer run in a fresh folder
// and what it wrote compared with what `scenario compile` writes; packages
// damaged or crafted past pack's checks, which the installer refuses leaving
// the folder as it found it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <set>

#include "json_di_prova.h"
#include "package/pacchetto.h"
#include "programmi_di_prova.h"
#include "prova_compilazione.h"
#include "sotto_sanitizzatore.h"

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

// The same with the installer's bytes as given.
int installa_byte(const std::string& byte, const cartella_temporanea& cartella, std::string* errori = nullptr) {
  const fs::path file = cartella.percorso / "installa";
  scrivi_testo(file, byte);
  fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
  cartella_temporanea altrove;
  return esegui(file.string(), {}, altrove.percorso, nullptr, errori);
}

// A package appended to the installer as built, as pack would append it but
// without pack's checks: what a crafted or hand-made installer may carry.
std::string impacchettato(const pacchetto& p) {
  const std::string installatore = leggi_byte(VALMORANA_EXE);
  return installatore + parte_aggiunta(p, installatore.size());
}

pacchetto brezza(std::vector<documento_pacchetto> documenti = {{"note.txt", note}}) {
  return {"Brezza", "Rondine", linea_brezza, treno_rondine, std::move(documenti)};
}

// What a folder holds besides the installer run there: each file's bytes,
// each folder as "<folder>".
std::map<std::string, std::string> contenuto(const fs::path& cartella) {
  std::map<std::string, std::string> c;
  for (const auto& voce : fs::directory_iterator(cartella)) {
    if (voce.path().filename() == "installa") continue;
    c[voce.path().filename().string()] = voce.is_directory() ? "<folder>" : leggi_byte(voce.path());
  }
  return c;
}

bool stampabile(const std::string& testo) {
  for (char c : testo) {
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) return false;
  }
  return true;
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
  const valore_json j = prova::json_letto(json.uscita);
  EXPECT_EQ(prova::chiavi(j), (std::vector<std::string>{"code", "position", "message", "written", "warnings", "size",
                                                        "line", "train"}));
  EXPECT_EQ(j.at("code"), 0);
  EXPECT_EQ(j.at("written"), valore_json::parse(R"(["inst"])"));
  ASSERT_EQ(j.at("warnings").size(), 3u) << json.uscita;
  for (const valore_json& a : j.at("warnings")) {
    EXPECT_EQ(a.at("file"), "Brezza_Rondine-.txt");
    EXPECT_EQ(a.at("line"), 1);
    EXPECT_EQ(a.at("column"), 1);
    EXPECT_EQ(a.at("kind"), "missing-value");
  }
  // What pack wrote: its size, and the scenario's names.
  EXPECT_EQ(j.at("size"), fs::file_size(a.cartella.percorso / "inst"));
  EXPECT_EQ(j.at("line"), "Brezza");
  EXPECT_EQ(j.at("train"), "Rondine");
  EXPECT_EQ(json.errori, "");
}

TEST(ScenarioPack, PackedInstallerWritesWhatCompileWritesAndTheDocuments) {
  autore a;
  std::string errori;
  ASSERT_EQ(a.impacchetta({"-o", "installa_brezza"}, &errori), 0) << errori;
  const fs::path packed = a.cartella.percorso / "installa_brezza";
  // It says what it wrote, as view does, after the compilation's warnings.
  EXPECT_TRUE(errori.ends_with("0 errors, 3 warnings\nscenario: wrote installa_brezza (" +
                               std::to_string(fs::file_size(packed)) +
                               " bytes), the installer of line Brezza and train Rondine\n"))
      << errori;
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
// A package damaged wherever it may be: one byte changed (in the mark, a name,
// a description, a document, the trailer's magic, version, checksum, start or
// length), the file cut short (a broken download) or bytes added after the
// trailer. The run says so and writes nothing: damage is never taken for the
// absence of a package, which would install the embedded scenario.
TEST(ScenarioPack, DamagedPackageIsRefusedAndNothingIsWritten) {
  autore a;
  ASSERT_EQ(a.impacchetta({"-o", "installa_brezza"}), 0);
  const std::string sano = leggi_byte(a.cartella.percorso / "installa_brezza");
  const size_t inizio = leggi_byte(VALMORANA_EXE).size();
  const size_t fine = sano.size();
  std::vector<std::pair<std::string, std::string>> guasti;
  // from the end: the part's last byte, the trailer's magic, version, checksum, start and length
  for (size_t dove : {inizio, inizio + 13, inizio + 200, fine - 33, fine - 32, fine - 29, fine - 25, fine - 24,
                      fine - 20, fine - 12, fine - 8}) {
    std::string guasto = sano;
    guasto[dove] = static_cast<char>(guasto[dove] ^ 0x20);
    guasti.emplace_back("byte " + std::to_string(dove) + " changed", guasto);
  }
  for (size_t tolti : {size_t{1}, size_t{31}, size_t{32}, size_t{100}, fine - inizio - 1}) {
    guasti.emplace_back(std::to_string(tolti) + " bytes cut off", sano.substr(0, fine - tolti));
  }
  for (const std::string& dopo : {std::string("x"), std::string(32, '\0'), sano.substr(fine - 32)}) {
    guasti.emplace_back(std::to_string(dopo.size()) + " bytes after the trailer", sano + dopo);
  }
  for (const auto& [cosa, byte] : guasti) {
    cartella_temporanea installato;
    std::string errori;
    EXPECT_EQ(installa_byte(byte, installato, &errori), 1) << cosa;
    EXPECT_NE(errori.find(": the packed scenario is damaged: "), std::string::npos) << cosa << ": " << errori;
    EXPECT_NE(errori.find("; nothing was installed"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("Attendere"), std::string::npos) << errori;
    EXPECT_EQ(file_in(installato.percorso), std::set<std::string>{"installa"}) << cosa;
  }
}

// A trailer that holds, behind a gigabyte of appended bytes (a sparse file):
// the installer reads the part it points at, and when the system refuses that
// much memory the user is told in one message, with no abort and nothing
// written. The sanitizers reserve more address space than the limit allows,
// so the test runs in the plain builds only.
TEST(ScenarioPack, AnInstallerRefusedMemoryTellsTheUserAndWritesNothing) {
  if (sotto_sanitizzatore) GTEST_SKIP() << "the address sanitizer cannot run under a limit on address space";
  cartella_temporanea installato;
  const fs::path file = installato.percorso / "installa";
  fs::copy_file(VALMORANA_EXE, file);
  const uint64_t inizio = fs::file_size(file);
  const uint64_t totale = inizio + (uint64_t{1} << 30);
  fs::resize_file(file, totale - 32);
  std::string coda = "VMCODA\r\n";
  for (uint64_t v : {uint64_t{1} | (uint64_t{0} << 32), inizio, totale - 32 - inizio}) {
    for (int k = 0; k < 8; ++k) coda.push_back(static_cast<char>(v >> (8 * k)));
  }
  {
    std::FILE* f = std::fopen(file.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(coda.data(), 1, coda.size(), f), coda.size());
    std::fclose(f);
  }
  ASSERT_EQ(fs::file_size(file), totale);
  const std::string comando = "cd / && ulimit -v 400000 && '" + file.string() + "' 2>'" +
                              (installato.percorso / "errori").string() + "'";
  const int stato = std::system(comando.c_str());
  ASSERT_TRUE(WIFEXITED(stato));
  EXPECT_EQ(WEXITSTATUS(stato), 2);
  EXPECT_EQ(leggi_byte(installato.percorso / "errori"),
            "The installer ran out of memory: the scenario was not installed\n");
  EXPECT_EQ(file_in(installato.percorso), (std::set<std::string>{"errori", "installa"}));
}

// An installer that cannot read its own file cannot tell whether it carries a
// package: it installs nothing rather than the embedded scenario. The file may
// be run but not read (as a user other than root, where the test runs as root).
TEST(ScenarioPack, AnInstallerThatCannotReadItselfInstallsNothing) {
  std::string prefisso;
  if (geteuid() == 0) {
    prefisso = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
    cartella_temporanea prova;
    fs::permissions(prova.percorso, fs::perms::all);
    if (std::system((prefisso + "test -x '" + prova.percorso.string() + "'").c_str()) != 0) {
      GTEST_SKIP() << "running as root, and no other user can reach the test's folders (or no setpriv)";
    }
  }
  autore a;
  ASSERT_EQ(a.impacchetta({"-o", "installa_brezza"}), 0);
  for (const fs::path& installatore : {fs::path(VALMORANA_EXE), a.cartella.percorso / "installa_brezza"}) {
    cartella_temporanea installato;
    const fs::path file = installato.percorso / "installa";
    fs::copy_file(installatore, file);
    fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(installato.percorso, fs::perms::all);
    const std::string comando = "cd / && " + prefisso + "'" + file.string() + "' 2>'" +
                                (installato.percorso / "errori").string() + "'";
    const int stato = std::system(comando.c_str());
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 1) << installatore;
    const std::string errori = leggi_byte(installato.percorso / "errori");
    EXPECT_NE(errori.find(": its own file cannot be read ("), std::string::npos) << errori;
    EXPECT_NE(errori.find("so whether it carries a packed scenario cannot be told; nothing was installed"),
              std::string::npos)
        << errori;
    EXPECT_EQ(file_in(installato.percorso), (std::set<std::string>{"errori", "installa"})) << installatore;
  }
}

// Names that pack refuses, in a package crafted past its checks: the installer
// refuses them again, before writing anything, and prints them escaped.
TEST(ScenarioPack, RefusedNamesInACraftedPackageWriteNothing) {
  auto con_documento = [](const std::string& nome) { return brezza({{"note.txt", note}, {nome, "x"}}); };
  pacchetto dispositivo = brezza();
  dispositivo.nome_linea = "NUL.x";
  struct caso {
    pacchetto p;
    std::string nel_messaggio;
  };
  const caso casi[] = {
      {con_documento("x.dat"), "document \"x.dat\": installed as \"Brezza_Rondine_x.dat\""},
      {con_documento("x.SIM"), "document \"x.SIM\": installed as \"Brezza_Rondine_x.SIM\""},
      {con_documento("linea.dat"), "document \"linea.dat\": installed as \"Brezza_Rondine_linea.dat\""},
      {con_documento("y-.txt"), "document \"y-.txt\": installed as \"Brezza_Rondine_y-.txt\""},
      {con_documento("n.txt."), "document \"n.txt.\": the file name \"Brezza_Rondine_n.txt.\" ends in a dot"},
      {con_documento("n.txt "), "document \"n.txt \": the file name \"Brezza_Rondine_n.txt \" ends in a blank"},
      {con_documento("NOTE.TXT"), "two documents named \"note.txt\""},
      {con_documento(std::string(245, 'd') + ".txt"),
       "document \"" + std::string(245, 'd') + ".txt\": the file name \"Brezza_Rondine_" + std::string(245, 'd') +
           ".txt\" is 264 bytes long; with the 9 of the temporary beside it, more than the 255"},
      {con_documento("\x1b[31mrosso.txt"), "document \"\\x1B[31mrosso.txt\": a name holds only printable ASCII"},
      {con_documento(std::string("a\0b.txt", 7)), "document \"a\\x00b.txt\": a name holds only printable ASCII"},
      {dispositivo, "line name \"NUL.x\": Windows reads the file name \"NUL.x_linea.txt\" as its device NUL"},
  };
  for (const caso& c : casi) {
    cartella_temporanea installato;
    std::string errori;
    EXPECT_EQ(installa_byte(impacchettato(c.p), installato, &errori), 1) << c.nel_messaggio;
    EXPECT_NE(errori.find(": the packed scenario is damaged: " + c.nel_messaggio), std::string::npos) << errori;
    EXPECT_TRUE(errori.ends_with("; nothing was installed\n")) << errori;
    EXPECT_TRUE(stampabile(errori)) << errori;
    EXPECT_EQ(file_in(installato.percorso), std::set<std::string>{"installa"}) << c.nel_messaggio;
  }
}

// The packed installer compiles its descriptions from memory: the author's own
// descriptions of the same names, and every other file of the folder, stay as
// they were; a second run replaces its compiled files and documents.
TEST(ScenarioPack, APackedInstallerTouchesNothingButItsOwnFiles) {
  cartella_temporanea installato;
  scrivi_testo(installato.percorso / "Brezza_linea.txt", "the author's line, being edited\r\n");
  scrivi_testo(installato.percorso / "Brezza_Rondine-.txt", "the author's train, being edited\r\n");
  scrivi_testo(installato.percorso / "Brezza_Rondine_orario.txt", "another document\r\n");
  std::map<std::string, std::string> prima = contenuto(installato.percorso);
  std::string errori;
  ASSERT_EQ(installa_byte(impacchettato(brezza()), installato, &errori), 0) << errori;
  std::map<std::string, std::string> dopo = contenuto(installato.percorso);
  for (const auto& [nome, byte] : prima) {
    EXPECT_EQ(dopo[nome], byte) << nome;
  }
  std::set<std::string> nuovi;
  for (const auto& voce : dopo) {
    if (!prima.contains(voce.first)) nuovi.insert(voce.first);
  }
  EXPECT_EQ(nuovi, (std::set<std::string>{"Brezza_linea.dat", "Brezza_Rondine.sim", "Brezza_Rondine.dat",
                                           "Brezza_Rondine_note.txt"}));
  EXPECT_EQ(dopo["Brezza_Rondine_note.txt"], note);

  scrivi_testo(installato.percorso / "Brezza_Rondine_note.txt", "an older copy, longer than the new one\r\n\r\n");
  ASSERT_EQ(installa_byte(impacchettato(brezza()), installato, &errori), 0) << errori;
  EXPECT_EQ(contenuto(installato.percorso), dopo);
}

// An installer renamed as a file its package writes is never replaced by it.
TEST(ScenarioPack, APackedInstallerNeverWritesOverItself) {
  cartella_temporanea installato;
  const fs::path file = installato.percorso / "Brezza_Rondine_setup.bin";
  const std::string byte = impacchettato(brezza({{"note.txt", note}, {"setup.bin", "a document"}}));
  scrivi_testo(file, byte);
  fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
  cartella_temporanea altrove;
  std::string errori;
  EXPECT_EQ(esegui(file.string(), {}, altrove.percorso, nullptr, &errori), 1);
  EXPECT_NE(errori.find("Brezza_Rondine_setup.bin: the packed scenario would write Brezza_Rondine_setup.bin over "
                        "this installer; nothing was installed"),
            std::string::npos)
      << errori;
  EXPECT_EQ(leggi_byte(file), byte);
  EXPECT_EQ(file_in(installato.percorso), std::set<std::string>{"Brezza_Rondine_setup.bin"});
}

// A run that fails leaves the folder as it found it: a description that does
// not compile is found before anything is written, and a write that fails
// part-way (a folder where the last document goes) puts back what the run
// replaced and removes what it created.
TEST(ScenarioPack, AFailingPackedInstallLeavesTheFolderAsItFoundIt) {
  cartella_temporanea installato;
  ASSERT_EQ(installa_byte(impacchettato(brezza()), installato), 0);
  const std::map<std::string, std::string> prima = contenuto(installato.percorso);

  pacchetto non_compila = brezza({{"note.txt", "new notes\r\n"}});
  non_compila.descrizione_treno = treno_con({"segnale,    2500,   2, 4, 0,  0, 0,    2,  1,0,0, 0",
                                             "segnale,    2510,   2, 4, 0,  0, 0,    2,  1,0,0, 0"});
  std::string errori;
  EXPECT_EQ(installa_byte(impacchettato(non_compila), installato, &errori), 1);
  EXPECT_EQ(errori, "Attendere\n Errore n. 16\n");
  EXPECT_EQ(contenuto(installato.percorso), prima);

  fs::create_directory(installato.percorso / "Brezza_Rondine_zeta.txt");
  const std::map<std::string, std::string> con_cartella = contenuto(installato.percorso);
  pacchetto senza_posto = brezza({{"note.txt", "new notes\r\n"}, {"orario.txt", "6.10\r\n"}, {"zeta.txt", "z"}});
  senza_posto.descrizione_linea = linea_con({"curvad1,  1500,  900", "pendenza,   0,    0"}, 5000);
  EXPECT_EQ(installa_byte(impacchettato(senza_posto), installato, &errori), 2);
  EXPECT_NE(errori.find("Brezza_Rondine_zeta.txt: "), std::string::npos) << errori;
  EXPECT_EQ(contenuto(installato.percorso), con_cartella);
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
  scrivi_testo(a.cartella.percorso / "x.dat", "a document named as compiled cells");
  scrivi_testo(a.cartella.percorso / "testo", "a text, not a program");
  scrivi_testo(a.cartella.percorso / "n.txt.", "a name Windows cannot hold");
  scrivi_testo(a.cartella.percorso / "\x1b[31mrosso.txt", "a name with an escape sequence");
  const caso casi[] = {
      {{"-o", "esistente"}, "esistente: already exists; nothing written (--force replaces it)"},
      {{"-o", "x", "--doc", "x.dat"}, "document \"x.dat\": installed as \"Brezza_Rondine_x.dat\", it would end in"},
      {{"-o", "x", "--doc", "n.txt."}, "document \"n.txt.\": the file name \"Brezza_Rondine_n.txt.\" ends in a dot"},
      {{"-o", "x", "--doc", "\x1b[31mrosso.txt"}, "document \"\\x1B[31mrosso.txt\": a name holds only printable"},
      {{"-o", "x", "--line-name", "COM1.x"}, "line name \"COM1.x\": Windows reads the file name"},
      {{"-o", "x."}, "-o: the file name \"x.\" ends in a dot"},
      {{}, "give the installer to write with -o OUTPUT"},
      {{"-o", "x", "--line-name", "../Brezza"}, "line name \"../Brezza\": a name cannot hold '/'"},
      {{"-o", "x", "--train-name", "linea"}, "train name \"linea\""},
      {{"-o", "x", "--doc", "NOTE.TXT"}, "two documents named \"note.txt\""},
      {{"-o", "x", "--doc", "manca.txt"}, "manca.txt: No such file or directory"},
      {{"-o", "x", "--installer", "manca"}, "manca: No such file or directory"},
      {{"-o", "x", "--installer", "testo"}, "testo: it cannot be read as a program (neither an ELF nor a PE program)"},
      {{"-o", "x", "--output", "y"}, "--output is given more than once"},
  };
  for (const caso& c : casi) {
    std::string errori;
    EXPECT_EQ(a.impacchetta(c.argomenti, &errori), 2) << c.nel_messaggio;
    EXPECT_NE(errori.find(c.nel_messaggio), std::string::npos) << errori;
    EXPECT_TRUE(stampabile(errori)) << errori;
  }
  EXPECT_EQ(leggi_byte(a.cartella.percorso / "esistente"), "an older file");
  EXPECT_FALSE(fs::exists(a.cartella.percorso / "x"));
  EXPECT_FALSE(fs::exists(a.cartella.percorso / "x."));

  EXPECT_EQ(a.impacchetta({"-o", "esistente", "--force"}), 0);
  EXPECT_EQ(leggi_pacchetto(leggi_byte(a.cartella.percorso / "esistente")).stato, stato_pacchetto::presente);
}

// A Windows installer, told by its "MZ", gives OUTPUT.exe.
TEST(ScenarioPack, WindowsInstallerGivesAnExeName) {
  autore a;
  const std::string finto = programma_pe();
  scrivi_testo(a.cartella.percorso / "finto.exe", finto);
  for (const char* uscita : {"per_windows", "PER_WINDOWS2.EXE"}) {
    ASSERT_EQ(a.impacchetta({"-o", uscita, "--installer", "finto.exe"}), 0);
  }
  EXPECT_EQ(file_in(a.cartella.percorso).count("per_windows.exe"), 1u);
  EXPECT_EQ(file_in(a.cartella.percorso).count("PER_WINDOWS2.EXE"), 1u);
  EXPECT_FALSE(fs::exists(a.cartella.percorso / "per_windows"));
  const std::string byte = leggi_byte(a.cartella.percorso / "per_windows.exe");
  EXPECT_EQ(programma_senza_pacchetto(byte), std::optional<std::string>(finto));
}

}  // namespace
