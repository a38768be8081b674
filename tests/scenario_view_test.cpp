// End-to-end tests of `scenario view`: the real tool writes the page into a
// temporary folder, under the output rule every command keeps; what the page
// does in a browser is tested in a browser (tests/pagina_vista_test.py).
#include <gtest/gtest.h>

#include "compilati_di_prova.h"
#include "json_di_prova.h"
#include "prova_compilazione.h"
#include "scenari_di_prova.h"

namespace {

// Counts the occurrences of cosa in testo. Each new search starts one byte past the last hit, so
// overlapping matches count too: "aaa" holds "aa" twice.
size_t conta(const std::string& testo, const std::string& cosa) {
  size_t n = 0;
  for (size_t i = testo.find(cosa); i != std::string::npos; i = testo.find(cosa, i + 1)) ++n;
  return n;
}

}  // namespace

// Station and signboard names full of markup go into a compiled set. The page must carry them in
// its data block only as escaped text, and they must read back byte for byte.
TEST(ScenarioView, NamesOfMarkupStayTextInTheData) {
  cartella_temporanea t;
  const std::filesystem::path& c = t.percorso;
  scenario_compilato s = prova::linea_corta();
  // Slots 1 and 2 come back below as stations 0 and 1, and slot 80 as signboard 0, so those are
  // the slots the page draws its names from.
  s.punti[1].nome = "</script><img src=x onerror=alert(1)>";
  s.punti[2].nome = "<!-- \x01 Citt\xE0 & </SCRIPT >";  // Windows-1252, a control byte
  s.punti[80].nome = "(</style>)";
  // The plan's bytes come from the in-memory layout, so the test needs no compile step before
  // writing the Corta/Treno set.
  const prova::byte_file piano = prova::byte_tracciato(s.tracciato);
  prova::scrivi_scenario(c, &piano, s.punti, s.percorso, "Corta", "Treno");
  esito_strumento e = lancia({"view", "Corta", "Treno"}, c);
  ASSERT_EQ(e.stato, 0) << e.errori;
  const std::string pagina = leggi_byte(c / "Corta_Treno.html");
  // rfind from position 0 matches only at the start, so this is a prefix check.
  EXPECT_EQ(pagina.rfind("<!DOCTYPE html>\n", 0), 0u);
  const std::string dati = prova::dati_della_pagina(pagina);
  // With no raw '<', '>' or '&' in the data, no name can close the script element or open a
  // comment, whatever its letters.
  EXPECT_EQ(dati.find_first_of("<>&"), std::string::npos);
  // Escaped in the element, the names read back as they are.
  const valore_json scenario = prova::json_letto(dati).at("scenario");
  EXPECT_EQ(scenario.at("stations").at(0).at("nome"), "</script><img src=x onerror=alert(1)>");
  // The Windows-1252 byte E0 comes back as the UTF-8 pair C3 A0, and the control byte is kept as
  // it is.
  EXPECT_EQ(scenario.at("stations").at(1).at("nome"), "<!-- \x01 Citt\xC3\xA0 & </SCRIPT >");
  EXPECT_EQ(scenario.at("signboards").at(0).at("nome"), "(</style>)");
  // The page's own two scripts are the only ones that end.
  EXPECT_EQ(conta(pagina, "</script>"), 2u);
  // Counting the openers as well shows that no name slipped in a script element of its own.
  EXPECT_EQ(conta(pagina, "<script"), 2u);
  // The page's policy allows only scripts whose hashes it lists.
  EXPECT_NE(pagina.find("content=\"default-src 'none'; script-src 'sha256-"), std::string::npos);
}

TEST(ScenarioView, KeepsTheOutputRule) {
  cartella_temporanea t;
  const std::filesystem::path& c = t.percorso;
  const scenario_compilato s = prova::linea_corta();
  const prova::byte_file piano = prova::byte_tracciato(s.tracciato);
  prova::scrivi_scenario(c, &piano, s.punti, s.percorso, "Corta", "Treno");
  // Two descriptions that do not parse sit beside the compiled files. view reads only the compiled
  // set, yet these files must survive every refused run below unchanged.
  scrivi_testo(c / "Corta_linea.txt", "not a description");
  scrivi_testo(c / "Corta_Treno-.txt", "not one either");
  // The cells are kept so the test can show afterwards that no refused run wrote over them.
  const std::string celle = leggi_byte(c / "Corta_Treno.dat");

  esito_strumento e = lancia({"view", "Corta", "Treno", "-o", "pagina.html"}, c);
  ASSERT_EQ(e.stato, 0) << e.errori;
  EXPECT_NE(e.errori.find("scenario: wrote pagina.html\n"), std::string::npos) << e.errori;
  const std::string pagina = leggi_byte(c / "pagina.html");
  EXPECT_EQ(prova::json_letto(prova::dati_della_pagina(pagina)).at("scenario").at("rows").at("state"), "stale");
  // With "-o -" the page goes to stdout, byte for byte the same as the file written before.
  e = lancia({"view", "Corta", "Treno", "-o", "-"}, c);
  ASSERT_EQ(e.stato, 0) << e.errori;
  EXPECT_EQ(e.uscita, pagina);

  struct caso {
    std::vector<std::string> argomenti;
    int stato;
    const char* messaggio;
  };
  // Each case must exit with 2 and print its message. Earlier runs' files stay as they were.
  const caso casi[] = {
      {{"view", "Corta", "Treno", "-o", "pagina.html"}, 2, "pagina.html: already exists; nothing written (--force"},
      {{"view", "Corta", "Treno", "-o", "Corta_Treno.dat", "--force"}, 2, "is one of this command's inputs; nothing written"},
      {{"view", "Corta", "Treno", "-o", "./sub/../Corta_linea.txt", "--force"}, 2, "is one of this command's inputs; nothing written"},
      // plot writes through the same step: its own inputs are safe too.
      {{"plot", "Corta", "Treno", "-o", "Corta_Treno.dat"}, 2, "is one of this command's inputs; nothing written"},
      {{"view", "Corta", "Treno", "--descriptions", "Corta_linea.txt"}, 2, "--descriptions needs the line and"},
      {{"view", "Corta", "Treno", "--descriptions", "a_linea.txt", "b-.txt"}, 2, "a_linea.txt: "},
      {{"view", "../Corta", "Treno"}, 2, "line name \"../Corta\": a name cannot hold '/'"},
      {{"view", "Corta", "Altro"}, 2, "Corta_Altro.sim: "},
  };
  // The folder has to exist so that "./sub/../Corta_linea.txt" resolves to the line description
  // and is refused as an input, not as a missing path.
  std::filesystem::create_directories(c / "sub");
  for (const caso& k : casi) {
    e = lancia(k.argomenti, c);
    EXPECT_EQ(e.stato, k.stato) << k.messaggio;
    EXPECT_NE(e.errori.find(k.messaggio), std::string::npos) << e.errori;
  }
  // After all the refusals, the earlier page, the cells and the junk description are unchanged.
  EXPECT_EQ(leggi_byte(c / "pagina.html"), pagina);
  EXPECT_EQ(leggi_byte(c / "Corta_Treno.dat"), celle);
  EXPECT_EQ(leggi_byte(c / "Corta_linea.txt"), "not a description");
  // pagina.html is no input, so --force may replace it.
  e = lancia({"view", "Corta", "Treno", "-o", "pagina.html", "--force"}, c);
  EXPECT_EQ(e.stato, 0) << e.errori;

  // A damaged file is a problem of the scenario.
  prova::scrivi(c / "Corta_Treno.dat", prova::byte_file(16, 0));
  e = lancia({"view", "Corta", "Treno", "-o", "-"}, c);
  EXPECT_EQ(e.stato, 1) << e.errori;
  EXPECT_EQ(e.uscita, "");
}
