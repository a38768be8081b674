// The timetable check through the real programs: compile's warnings at their
// rows (text, --json, --strict), `scenario timetable` on the files compile
// wrote, and the embedded and starter scenarios, which keep every leg.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "examine/controllo_orario.h"
#include "json_di_prova.h"
#include "prova_compilazione.h"

namespace {

// A line of 30 km at 100 km/h with a slowdown at 50 km/h over cells 201 to
// 241 (10 km to 12 km, both end cells counted: 2050 m, 147.6 s).
const std::string linea_orario = righe({
    "[generale]",
    "lunghezza percorso,    30000",
    "[fine]",
});

std::string treno_orario(const std::string& seconda, const std::string& terza) {
  return righe({
      "[generale]",                                                                 // 1
      "numero vetture, 8",                                                          // 2
      "sabbia, 3",                                                                  // 3
      "orologio, 19, 0, 0",                                                         // 4
      "velocita, 0, 100",                                                           // 5
      "stazione,  1000, 28, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 19, 2, 0, Borgo",     // 6
      "stazione, 20300, 28, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, " + seconda + ", Poggio",  // 7
      "stazione, 26000, 28, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, " + terza + ", Colle",     // 8
      "rallentamento, 10000, 50, 2000, 0, 0, 0",                                    // 9
      "[fine]",
  });
}

// 19300 m: 2050 m at 50 km/h (147.6 s) and 17250 m at 100 km/h (621 s): 768.6 s, so 769 s.
// 5700 m at 100 km/h: 205.2 s, so 206 s.

}  // namespace

TEST(ScenarioOrario, ALegThatCannotBeKeptIsWarnedAtTheLaterStationsRowAndStrictFailsOnIt) {
  cartella_temporanea t;
  scrivi_testo(t.percorso / "L_linea.txt", linea_orario);
  scrivi_testo(t.percorso / "L_T-.txt", treno_orario("19, 12, 0", "19, 20, 0"));
  std::string err;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "L_linea.txt", "L_T-.txt"}, t.percorso, nullptr, &err), 0) << err;
  EXPECT_NE(err.find("L_T-.txt:7: warning: Poggio at 19:12:00 is 2 min 49 s too early: from Borgo (19:02:00, 19.3 km "
                     "before) the line's limits allow 19:14:49 at the earliest\n"
                     "    stazione, 20300, 28, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 19, 12, 0, Poggio\n"
                     "                                                            ^\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("L_T-.txt:8"), std::string::npos) << "Colle's leg is kept\n" << err;

  std::string out;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "L_linea.txt", "L_T-.txt", "--json", "-o", "j"}, t.percorso, &out), 0);
  const valore_json avvisi = prova::json_letto(out).at("warnings");
  ASSERT_EQ(avvisi.size(), 1u) << out;
  EXPECT_EQ(avvisi[0].at("file"), "L_T-.txt");
  EXPECT_EQ(avvisi[0].at("line"), 7);
  EXPECT_EQ(avvisi[0].at("kind"), "timetable");
  EXPECT_EQ(avvisi[0].at("message").get<std::string>().rfind("Poggio at 19:12:00 is 2 min 49 s too early", 0), 0u) << out;

  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "L_linea.txt", "L_T-.txt", "--strict", "-o", "s"}, t.percorso, nullptr, &err), 1);
  EXPECT_NE(err.find("0 errors, 1 warning (--strict: the warnings count as errors)"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(t.percorso / "s" / "L_T.dat"));

  ASSERT_EQ(esegui(SCENARIO_EXE, {"timetable", "L", "T"}, t.percorso, &out, &err), 1) << err;
  EXPECT_NE(out.find("3 timed stations: 1 leg cannot be kept.\n"
                     "  Poggio at 19:12:00 is 2 min 49 s too early"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("    20.3  19:12:00     12:49     -2:49    115.8   Poggio   <- cannot be kept\n"), std::string::npos) << out;
}

TEST(ScenarioOrario, TimesThatGoBackAreNamed) {
  struct caso {
    const char* seconda;
    const char* terza;
    const char* avviso;
    const char* riga_tabella;  // the later station's row in the timetable's table
  };
  const caso casi[] = {
      // A time that goes back asks no speed (read past midnight it would ask a crawl).
      {"19, 20, 0", "19, 19, 0",
       "L_T-.txt:8: warning: Colle at 19:19:00 is 1 min before the time of Poggio (19:20:00, 5.7 km before), the timed "
       "station before it",
       "    26.0  19:19:00      3:26    before        -   Colle   <- cannot be kept\n"},
      // Past midnight is one run: 23:59:00 to 00:05:00 is 6 minutes.
      {"23, 59, 0", "0, 2, 0",
       "L_T-.txt:8: warning: Colle at 00:02:00 is 26 s too early: from Poggio (23:59:00, 5.7 km before) the line's "
       "limits allow 00:02:26 at the earliest",
       "    26.0  00:02:00      3:26     -0:26    114.0   Colle   <- cannot be kept\n"},
  };
  for (const caso& c : casi) {
    cartella_temporanea t;
    scrivi_testo(t.percorso / "L_linea.txt", linea_orario);
    scrivi_testo(t.percorso / "L_T-.txt", treno_orario(c.seconda, c.terza));
    std::string err;
    ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "L_linea.txt", "L_T-.txt", "-o", "c"}, t.percorso, nullptr, &err), 0) << err;
    EXPECT_NE(err.find(c.avviso), std::string::npos) << err;
    EXPECT_NE(err.find("0 errors, 1 warning\n"), std::string::npos) << err;
    std::string tabella;
    EXPECT_EQ(esegui(SCENARIO_EXE, {"timetable", "L", "T", "c"}, t.percorso, &tabella), 1);
    EXPECT_NE(tabella.find(c.riga_tabella), std::string::npos) << tabella;
  }
}

TEST(ScenarioOrario, TheEmbeddedAndStarterScenariosKeepEveryLeg) {
  cartella_temporanea t;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"sources", "."}, t.percorso), 0);
  std::string out, err;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "-o", "c"}, t.percorso,
                   nullptr, &err),
            0);
  EXPECT_EQ(err, "");
  ASSERT_EQ(esegui(SCENARIO_EXE, {"timetable", "Valmorana", "Corsola", "c"}, t.percorso, &out, &err), 0) << err;
  EXPECT_NE(out.find("17 timed stations: every leg can be kept at the line's limits, with 78 s to 408 s in hand.\n"),
            std::string::npos)
      << out;

  ASSERT_EQ(esegui(SCENARIO_EXE, {"new", "Pratolungo", "Merlo"}, t.percorso), 0);
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "Pratolungo_linea.txt", "Pratolungo_Merlo-.txt", "--strict"}, t.percorso,
                   nullptr, &err),
            0)
      << err;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"timetable", "Pratolungo", "Merlo"}, t.percorso, &out, &err), 0) << out << err;
}

TEST(ScenarioOrario, UsageAndFiles) {
  cartella_temporanea t;
  std::string out, err;
  EXPECT_EQ(esegui(SCENARIO_EXE, {"timetable", "L"}, t.percorso, &out, &err), 2);
  EXPECT_NE(err.find("give the line's and the train's names"), std::string::npos) << err;
  EXPECT_EQ(esegui(SCENARIO_EXE, {"timetable", "L", "T"}, t.percorso, &out, &err), 2);
  EXPECT_NE(err.find("L_T.sim"), std::string::npos) << err;
  scrivi_testo(t.percorso / "L_T.sim", "short");
  EXPECT_EQ(esegui(SCENARIO_EXE, {"timetable", "L", "T"}, t.percorso, &out, &err), 1);
  EXPECT_NE(err.find("L_T.sim: error at byte offset"), std::string::npos) << err;
}

namespace {

}  // namespace

// `scenario timetable` reads the slowdowns back from the files compile wrote;
// compile checks the workspace it compiled: the two give each leg the same
// least time, and each finding the same words.
TEST(ScenarioOrario, TheTableFromTheFilesAgreesWithCompile) {
  cartella_temporanea t;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"sources", "."}, t.percorso), 0);
  scrivi_testo(t.percorso / "L_linea.txt", linea_orario);
  // A cell of line speed 0 (10.5 km to 10.55 km) inside the slowdown, and a
  // second slowdown, of speed 0, left out.
  std::string treno = treno_orario("19, 12, 0", "19, 14, 0");
  treno.insert(treno.find("stazione"), "velocita, 10500, 0\r\nvelocita, 10550, 100\r\nrallentamento, 22000, 0, 1000, 0, 0, 0\r\n");
  scrivi_testo(t.percorso / "L_T-.txt", treno);
  struct caso {
    std::string linea, treno, file_linea, file_treno;
    size_t tratte;
  };
  const caso casi[] = {
      {"Valmorana", "Corsola", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", 17},
      {"L", "T", "L_linea.txt", "L_T-.txt", 3},
  };
  for (const caso& c : casi) {
    std::string di_compile, tabella;
    ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", c.file_linea, c.file_treno, "--json"}, t.percorso, &di_compile), 0);
    const int stato = esegui(SCENARIO_EXE, {"timetable", c.linea, c.treno, "--json"}, t.percorso, &tabella);
    const valore_json lette = prova::json_letto(tabella).at("legs");  // a copy of the member
    ASSERT_EQ(lette.size(), c.tratte) << tabella;

    {
      compilato m;
      compila_testi(m, leggi_byte(t.percorso / c.file_linea), leggi_byte(t.percorso / c.file_treno));
      const controllo_orario k = controlla_orario(m.a.percorso, m.a.punti);
      ASSERT_EQ(k.tratte.size(), lette.size());
      for (size_t i = 0; i < lette.size(); ++i) {
        EXPECT_EQ(lette[i].at("slot"), k.tratte[i].slot);
        EXPECT_EQ(lette[i].at("least"), k.tratte[i].minimo.secondi) << c.linea << " " << lette[i];
        EXPECT_EQ(lette[i].at("no_limit_metres"), k.tratte[i].minimo.metri_senza_limite) << c.linea << " " << lette[i];
      }
    }
    // Each finding of the table is a warning of compile's, in the same words.
    std::vector<std::string> rilievi, avvisi;
    for (const valore_json& x : lette) {
      if (x.at("outcome") != "kept") rilievi.push_back(x.at("message"));
    }
    const valore_json compilazione = prova::json_letto(di_compile);
    for (const valore_json& a : compilazione.at("warnings")) {
      if (a.at("kind") == "timetable") avvisi.push_back(a.at("message"));
    }
    EXPECT_EQ(rilievi, avvisi) << di_compile;
    EXPECT_EQ(stato, rilievi.empty() ? 0 : 1);
  }
}

// A station out of line order is error 22; with --force or --keep-going the
// check goes on without it, and says so. The reading ends at that row, before
// the speeds are laid to the end: the leg before it has no known limit.
TEST(ScenarioOrario, AStationOutOfOrderIsSkippedWithANote) {
  cartella_temporanea t;
  scrivi_testo(t.percorso / "L_linea.txt", linea_orario);
  std::string treno = treno_orario("19, 22, 0", "19, 30, 0");
  treno.insert(treno.find("stazione, 26000"), "stazione,  9000, 28, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 19, 25, 0, Ripa\r\n");
  scrivi_testo(t.percorso / "L_T-.txt", treno);
  const std::string nota =
      "note: timetable: Ripa (9000 m) is skipped: it does not stand beyond Poggio (20300 m), the timed station before it\n";
  for (const char* opzione : {"--force", "--keep-going"}) {
    std::string err;
    EXPECT_EQ(esegui(SCENARIO_EXE, {"compile", "L_linea.txt", "L_T-.txt", opzione}, t.percorso, nullptr, &err), 1);
    EXPECT_NE(err.find("error 22 at 9000 m"), std::string::npos) << err;
    EXPECT_NE(err.find(nota), std::string::npos) << opzione << "\n" << err;
  }
  std::string out;
  EXPECT_EQ(esegui(SCENARIO_EXE, {"compile", "L_linea.txt", "L_T-.txt", "--json", "-o", "j"}, t.percorso, &out), 1);
  EXPECT_EQ(prova::json_letto(out).at("notes"), valore_json::array({nota.substr(6, nota.size() - 7)})) << out;
  EXPECT_EQ(esegui(SCENARIO_EXE, {"timetable", "L", "T"}, t.percorso, &out), 0);
  EXPECT_NE(out.find("Poggio   (19300 m with no known limit, not counted)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n" + nota.substr(0, 6) + nota.substr(17)), std::string::npos) << out;
}
