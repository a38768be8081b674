// End-to-end tests of `scenario explain` and `scenario new`: the real tool, run
// in a folder of its own.
#include <gtest/gtest.h>

#include "handbook/voci.h"
#include "json_di_prova.h"
#include "prova_compilazione.h"

namespace {

// rfind with a start of 0 can only match at position 0, so this is a prefix test that never scans
// the rest of the text.
bool inizia_con(const std::string& testo, const std::string& testa) { return testo.rfind(testa, 0) == 0; }

}  // namespace

// The loops walk the handbook's own tables, so any code or keyword added there is checked here
// with no change to the test. Each code must open with "error N: title", and each keyword with its
// name and "(". Each keyword must also quote its example.
TEST(StrumentoManuale, ExplainHasAnEntryForEveryCodeAndKeyword) {
  cartella_temporanea t;
  for (const voce_codice& v : voci_codici()) {
    const esito_strumento e = lancia({"explain", std::to_string(v.codice)}, t.percorso);
    EXPECT_EQ(e.stato, 0) << v.codice;
    EXPECT_TRUE(inizia_con(e.uscita, "error " + std::to_string(v.codice) + ": " + v.titolo + "\n")) << e.uscita;
  }
  for (const voce_chiave& v : voci_chiavi()) {
    const esito_strumento e = lancia({"explain", v.nome}, t.percorso);
    EXPECT_EQ(e.stato, 0) << v.nome;
    EXPECT_TRUE(inizia_con(e.uscita, std::string(v.nome) + " (")) << e.uscita;
    EXPECT_NE(e.uscita.find(v.esempio), std::string::npos) << e.uscita;
  }
}

TEST(StrumentoManuale, ExplainTakesKeywordFieldsAsTheReaderDoesAndRefusesTheRest) {
  cartella_temporanea t;
  struct caso {
    std::vector<std::string> argomenti;
    int stato;
    const char* inizio;  // of stdout, or of stderr when the status is not 0
  };
  // The cases pair status 0 with a prefix of stdout and status 2 with a prefix of stderr.
  // "STAZIONE" finds its entry, yet "Progressiva chilometrica tre" does not. "14" is refused as an
  // unknown code, and extra words such as "uno" are joined to the keyword.
  const caso casi[] = {
      {{"explain", "curvad1"}, 0, "curva (line description"},
      {{"explain", "sfondo", "uno"}, 0, "sfondo (line description"},  // words joined
      {{"explain", "progressiva chilometrica tre"}, 0, "progressiva chilometrica (line"},
      {{"explain", "STAZIONE"}, 0, "stazione (train description)"},
      {{"explain", "frobnicate"}, 2, "scenario explain: no entry for \"frobnicate\"; the topics are:\ncodes: 1 2 3"},
      {{"explain", "14"}, 2, "scenario explain: no entry for \"14\""},
      {{"explain", "Progressiva chilometrica tre"}, 2, "scenario explain: no entry"},
      {{"explain"}, 2, "scenario: explain: give a code number, a row keyword or a topic\nusage: scenario explain"},
      {{"explain", "16", "--jsn"}, 2, "scenario: explain: unknown option '--jsn'"},
  };
  // A mismatch prints both streams, since either one may hold the reason.
  for (const caso& c : casi) {
    const esito_strumento e = lancia(c.argomenti, t.percorso);
    EXPECT_EQ(e.stato, c.stato) << c.argomenti.back();
    EXPECT_TRUE(inizia_con(c.stato == 0 ? e.uscita : e.errori, c.inizio)) << e.uscita << e.errori;
  }
}

TEST(StrumentoManuale, ExplainJsonIsOneObjectWithItsEntries) {
  cartella_temporanea t;
  // Exactly one object comes out for a single code.
  const esito_strumento codice = lancia({"explain", "16", "--json"}, t.percorso);
  EXPECT_EQ(codice.stato, 0);
  const valore_json j = prova::json_letto(codice.uscita);
  // chiavi keeps the order in which the keys appear, so this also fixes the output's key order,
  // not just the key set.
  EXPECT_EQ(prova::chiavi(j), (std::vector<std::string>{"topic", "entries"}));
  EXPECT_EQ(j.at("topic"), "16");
  ASSERT_EQ(j.at("entries").size(), 1u);
  const valore_json& voce = j.at("entries")[0];
  EXPECT_EQ(prova::chiavi(voce),
            (std::vector<std::string>{"kind", "code", "meaning", "trigger", "points_at", "change", "example"}));
  EXPECT_EQ(voce.at("kind"), "code");
  EXPECT_EQ(voce.at("code"), 16);
  // The example's place names a file, a line and a metre.
  EXPECT_EQ(voce.at("example").at("place"), "Esempio_Prova-.txt line 3, at 2520 m");
  // A field that passes two keyword tests leads to both rows, as in the reader.
  const esito_strumento due = lancia({"explain", "segnale rallentamento", "--json"}, t.percorso);
  EXPECT_EQ(due.stato, 0);
  const valore_json voci = prova::json_letto(due.uscita).at("entries");
  ASSERT_EQ(voci.size(), 2u) << due.uscita;
  EXPECT_EQ(voci[0].at("keyword"), "segnale");
  EXPECT_EQ(voci[1].at("keyword"), "rallentamento");
  EXPECT_EQ(voci[0].at("fields").at(0).at("name"), "position");
}

// new creates the missing nested folders. It writes a line and a train description there that
// compile with no output at all, not even a warning.
TEST(StrumentoManuale, NewWritesAStarterThatCompilesCleanAndNeverOverwritesUnasked) {
  cartella_temporanea t;
  const std::filesystem::path& c = t.percorso;
  ASSERT_EQ(lancia({"new", "Pratolungo", "Merlo", "nuova/cartella"}, c).stato, 0);
  const auto linea = c / "nuova/cartella/Pratolungo_linea.txt";
  const auto treno = c / "nuova/cartella/Pratolungo_Merlo-.txt";
  std::vector<std::string> righe_linea, righe_treno;
  EXPECT_TRUE(dividi_righe(leggi_byte(linea), righe_linea));  // CR LF after every line
  EXPECT_TRUE(dividi_righe(leggi_byte(treno), righe_treno));
  EXPECT_EQ(righe_treno.back(), "[fine]");

  // The descriptions are given by their full paths. -o puts the compiled files into c/uscita.
  const esito_strumento compilato = lancia({"compile", linea.string(), treno.string(), "-o", "uscita"}, c);
  EXPECT_EQ(compilato.stato, 0);
  EXPECT_EQ(compilato.uscita + compilato.errori, "");  // no warning
  EXPECT_TRUE(std::filesystem::exists(c / "uscita/Pratolungo_Merlo.dat"));

  // With one of the two files present nothing is written, not even the other.
  std::filesystem::remove(linea);
  scrivi_testo(treno, "mine");
  const esito_strumento rifiutato = lancia({"new", "Pratolungo", "Merlo", "nuova/cartella"}, c);
  EXPECT_EQ(rifiutato.stato, 2);
  EXPECT_NE(rifiutato.errori.find("Pratolungo_Merlo-.txt: already exists"), std::string::npos) << rifiutato.errori;
  EXPECT_FALSE(std::filesystem::exists(linea));
  EXPECT_EQ(leggi_byte(treno), "mine");

  // With --force, both files are written and the user's file is replaced.
  EXPECT_EQ(lancia({"new", "Pratolungo", "Merlo", "nuova/cartella", "--force"}, c).stato, 0);
  EXPECT_TRUE(std::filesystem::exists(linea));
  EXPECT_NE(leggi_byte(treno), "mine");
}

TEST(StrumentoManuale, NewRefusesNamesThatCouldLeadOutsideTheFolder) {
  cartella_temporanea t;
  // The refused cases are a parent step in the line name, a slash in the train name, an empty line
  // name, and the train name "linea". That last one would give cells named Pratolungo_linea.dat,
  // the same name as the line plan.
  const std::vector<std::string> nomi[] = {{"../fuori", "Merlo"}, {"Pratolungo", "a/b"}, {"Pratolungo", "linea"},
                                           {"", "Merlo"}};
  for (const auto& n : nomi) {
    const esito_strumento e = lancia({"new", n[0], n[1]}, t.percorso);
    EXPECT_EQ(e.stato, 2) << n[0] << " " << n[1];
    EXPECT_TRUE(inizia_con(e.errori, "scenario: new: ")) << e.errori;
  }
  // The folder is still empty, so no refused name created anything, not even a subfolder.
  EXPECT_TRUE(std::filesystem::is_empty(t.percorso));
  // A missing train name is a usage error.
  EXPECT_EQ(lancia({"new", "Pratolungo"}, t.percorso).stato, 2);
}
