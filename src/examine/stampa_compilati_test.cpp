/*
 * Runs the three dump printers on small hand-built cells, slots and a drawn plan, and checks each
 * text line exactly and the JSON by parsing it. `celle_di_prova` and `punti_di_prova` give each
 * test the same input. Each printer is called in its default mode, then with `tutto`, then with
 * `json`, so the tests also check which records each mode leaves out. `righe` turns the output
 * into lines so the tests can compare them.
 */
#include "examine/stampa_compilati.h"

#include <gtest/gtest.h>

#include <sstream>

#include "compilati_di_prova.h"
#include "json_di_prova.h"

namespace {

// `getline` drops the break at the end, so output ending in a line break gives no empty last line.
std::vector<std::string> righe(const std::string& testo) {
  std::vector<std::string> r;
  std::istringstream in(testo);
  for (std::string riga; std::getline(in, riga);) r.push_back(riga);
  return r;
}

// Every cell has the same speed and gradient. Cells 1, 3 and 4 each set a field that
// `cella_notevole` checks, while cells 0, 2 and 5 do not, so 3 are shown by default.
std::vector<cella_percorso> celle_di_prova() {
  std::vector<cella_percorso> c(6);
  for (cella_percorso& k : c) {
    k.velocita = 30;
    k.pendenza = 100;
  }
  c[1].valore_1 = 5121;  // header stamp on plain track
  c[3].tipo = 1;
  c[3].valore_1 = 41;
  c[3].valore_4 = 8;
  c[4].marca = 84;
  c[5].montagna = 2;  // scenery of the stretch only
  return c;
}

// Slots 1 and 2 become the two stations, 80 the one signboard text, and 85 the line header, so 4
// slots are not empty. The name mixes a byte 0xE8 and quotes to test conversion and escaping.
std::array<punto, numero_punti> punti_di_prova() {
  std::array<punto, numero_punti> p{};
  p[1].tipo = 8;
  p[1].inizio = -400;
  p[1].fine = 400;
  p[1].nome = "Borgo \xE8 \"Lago\"";
  p[1].orario = 67335;
  p[2].tipo = 12;
  p[2].posizione = 11900;
  p[80].nome = "VIETATO";
  p[85].nome = "Valmorana";
  p[85].orario = 7200;  // a check code, not a time
  return p;
}

}  // namespace

TEST(StampaCelle, ShowsCellsWithAnObjectAMarkOrHeaderValuesUnlessAll) {
  std::string uscita;
  // The empty option set means text and no `tutto`.
  stampa_celle("L_T.dat", 90, celle_di_prova(), {}, uscita);
  std::vector<std::string> attese = {
      "L_T.dat: track cells 0 to 5 (6 cells, 90 bytes), 3 shown",
      "cell 1 (50 m): tipo=0 valore_1=5121 valore_2=0 valore_3=0 valore_4=0 tempo=0 marca=0 montagna=0 "
      "velocita=30 (150 km/h) pendenza=100 (gradient 0) aderenza=0; header: stamp=5121 check_code=0",
      "cell 3 (150 m): tipo=1 valore_1=41 valore_2=0 valore_3=0 valore_4=8 tempo=0 marca=0 montagna=0 "
      "velocita=30 (150 km/h) pendenza=100 (gradient 0) aderenza=0; signal at 100 m: s1=4 d1=1 s2=0 d2=0 s3=0 "
      "d3=0 rapp=0 sx=2 dx=2 tempo=0",
      "cell 4 (200 m): tipo=0 valore_1=0 valore_2=0 valore_3=0 valore_4=0 tempo=0 marca=84 montagna=0 "
      "velocita=30 (150 km/h) pendenza=100 (gradient 0) aderenza=0",
  };
  EXPECT_EQ(righe(uscita), attese);

  uscita.clear();
  // With `tutto`, all 6 cells plus the header line give 7 lines, and cell 5 is the last.
  stampa_celle("L_T.dat", 90, celle_di_prova(), {.tutto = true}, uscita);
  std::vector<std::string> tutte = righe(uscita);
  ASSERT_EQ(tutte.size(), 7u);
  EXPECT_EQ(tutte[0], "L_T.dat: track cells 0 to 5 (6 cells, 90 bytes), 6 shown");
  EXPECT_EQ(tutte[6],
            "cell 5 (250 m): tipo=0 valore_1=0 valore_2=0 valore_3=0 valore_4=0 tempo=0 marca=0 montagna=2 "
            "velocita=30 (150 km/h) pendenza=100 (gradient 0) aderenza=0");

  uscita.clear();
  stampa_celle("L_T.dat", 90, celle_di_prova(), {.json = true}, uscita);
  // The same cells, one a line: the header, each record, the end.
  const valore_json celle = prova::json_letto(uscita);
  EXPECT_EQ(prova::chiavi(celle), (std::vector<std::string>{"file", "kind", "bytes", "cells", "shown", "records"}));
  const valore_json& record = celle.at("records");
  // The JSON header opens on the first line and the close takes the last, so there is one record
  // per line in between. There are 3 records, one fewer than `attese`, which also holds the header
  // line.
  ASSERT_EQ(record.size(), righe(uscita).size() - 2) << uscita;
  ASSERT_EQ(record.size(), attese.size() - 1);
  EXPECT_EQ(record[1].at("cell"), 3);
  EXPECT_EQ(record[1].at("metre"), 150);
  EXPECT_EQ(record[1].at("tipo"), 1);
  EXPECT_EQ(record[1].at("valore_1"), 41);
  EXPECT_EQ(record[1].at("valore_4"), 8);
  EXPECT_EQ(record[1].at("object").at("kind"), "signal");
  for (const valore_json& r : record) EXPECT_NE(r.at("cell"), 5);
}

TEST(StampaPunti, NamesEachSlotByItsRoleAndQuotesTheName) {
  std::string uscita;
  stampa_punti("L_T.sim", 3000, punti_di_prova(), {}, uscita);
  std::vector<std::string> r = righe(uscita);
  // One header line plus the 4 slots that are not empty.
  ASSERT_EQ(r.size(), 5u) << uscita;
  EXPECT_EQ(r[0], "L_T.sim: point table, 87 slots (3000 bytes): 2 stations, 1 signboard texts, 4 shown");
  EXPECT_EQ(r[1],
            "slot 1 (station 1): tipo=8 inizio=-400 fine=400 posizione=0 scelta_a=0 nome=\"Borgo \xC3\xA8 \\\"Lago\\\"\" "
            "valore_a=0 valore_b=0 valore_c=0 valore_d=0 valore_e=0 scelta_d=0 valore_f=0 scelta_c=0 scelta_b=0 "
            "orario=67335 (18:42:15)");
  EXPECT_EQ(r[2].substr(0, 64), "slot 2 (station 2): tipo=12 inizio=0 fine=0 posizione=11900 scel");
  EXPECT_NE(r[2].find("nome=\"\" "), std::string::npos);
  EXPECT_EQ(r[3].substr(0, 29), "slot 80 (signboard text): tip");
  EXPECT_EQ(r[4].substr(0, 22), "slot 85 (line header):");
  // Slot 85 is outside the station and signboard range, so 7200 gets no clock time after it.
  EXPECT_TRUE(r[4].ends_with(" orario=7200")) << r[4];  // a check code, shown without a time of day
}

TEST(StampaPunti, JsonKeepsEveryByteOfTheName) {
  std::array<punto, numero_punti> p = punti_di_prova();
  // A 4-byte string so the 0x01 control byte is kept and not cut short.
  p[3].nome = std::string("a\x01\x81\xE8", 4);
  std::string uscita;
  // `tutto` makes all 87 slots records, including empty ones such as 86.
  stampa_punti("L_T.sim", 3000, p, {.json = true, .tutto = true}, uscita);
  const valore_json record = prova::json_letto(uscita).at("records");
  ASSERT_EQ(record.size(), static_cast<size_t>(numero_punti));
  EXPECT_EQ(record[3].at("nome"), "a\x01\xC2\x81\xC3\xA8");  // the unused byte 0x81 as U+0081
  EXPECT_EQ(record[1].at("nome"), "Borgo \xC3\xA8 \"Lago\"");
  EXPECT_EQ(record[86].at("slot"), 86);
  EXPECT_EQ(record[86].at("role"), "train header");
}

TEST(StampaTracciato, SummarisesThePlanAndSamplesItEveryNMetres) {
  piano_per_metro piano = prova::disegna_piano(4000, {{1500, 1000, 0.001}});
  std::string uscita;
  stampa_tracciato("L_linea.dat", 80012, piano, {.ogni = 1000}, uscita);
  std::vector<std::string> r = righe(uscita);
  // 7 summary lines plus samples at 0, 1000, 2000, 3000 and 4000.
  ASSERT_EQ(r.size(), 12u) << uscita;
  EXPECT_EQ(r[0], "L_linea.dat: line plan, metres 0 to 4000 in 2 components (8002 elements, 80012 bytes)");
  EXPECT_EQ(r[1], "  component 0 (x): 2 integer, 3997 real, 2 empty");
  // Metres 3999 and 4000 hold no point, and 4000 prints as "empty" below.
  EXPECT_EQ(r[3], "  points: 3999 metres, from metre 0 to 3998");
  EXPECT_EQ(r[6], "  turn of the heading: net +1.000000 rad (+57.296 deg), total 1.000000 rad (57.296 deg)");
  EXPECT_EQ(r[7], "metre 0: x=0.000 y=0.000");
  EXPECT_EQ(r[8], "metre 1000: x=0.000 y=1000.000 heading=0.000000 rad (0.000 deg)");
  EXPECT_EQ(r[10].substr(0, 11), "metre 3000:");
  EXPECT_EQ(r[11], "metre 4000: empty");

  uscita.clear();
  stampa_tracciato("L_linea.dat", 80012, piano, {.json = true, .ogni = 1000}, uscita);
  const valore_json j = prova::json_letto(uscita);
  EXPECT_EQ(j.at("samples").size(), 5u);
  EXPECT_EQ(j.at("samples")[4], valore_json::parse(R"({"metre": 4000, "x": null, "y": null, "heading_rad": null})"));
  EXPECT_EQ(j.at("samples")[1].at("y"), 1000.0);
  EXPECT_EQ(j.at("tags")[0], valore_json::parse(R"({"component": 0, "empty": 2, "integer": 2, "real": 3997})"));
  EXPECT_NEAR(j.at("turn_net_rad").get<double>(), 1.0, 1e-6);

  uscita.clear();
  stampa_tracciato("L_linea.dat", 80012, piano, {.tutto = true}, uscita);
  // One sample for every metre from 0 to 4000, after the 7 summary lines.
  EXPECT_EQ(righe(uscita).size(), 7u + 4001u);
}
