// The comparison of two compilations, on a short line built in memory: each
// case changes one thing and must find exactly that, in the author's terms.
#include "examine/confronto_compilati.h"

#include <gtest/gtest.h>

#include <functional>

#include "scenari_di_prova.h"

namespace {

// Runs the three comparisons in a fixed order: cells, then point table, then plan. The returned
// lines follow that order, which every expected list in these tests relies on. The file names are
// only labels written into each finding.
std::vector<std::string> confronta(const scenario_compilato& a, const scenario_compilato& b) {
  std::vector<differenza> d;
  confronta_celle("L_T.dat", a.percorso, b.percorso, d);
  confronta_punti("L_T.sim", a.punti, b.punti, d);
  confronta_tracciati("L_linea.dat", a.tracciato, b.tracciato, d);
  std::vector<std::string> righe;
  for (const differenza& x : d) righe.push_back(riga_differenza(x));
  return righe;
}

// Two stations share the word "Beta" but have different names and positions, so a case can rename
// one and move the other and still expect each to be matched on its own.
std::vector<prova::stazione_di_prova> stazioni_corte() {
  return {{0, 400, "Alfa"}, {950, 200, "Beta Nord"}, {1350, 200, "Beta Sud"}, {2000, 300, "Gamma"}};
}

// Every call passes the same other arguments, so two scenarios built here differ only in their
// stations.
scenario_compilato con_stazioni(const std::vector<prova::stazione_di_prova>& stazioni) {
  return prova::scenario_di_prova(2000, stazioni, {{300, 400, 0.002}});
}

}  // namespace

// Each case starts from a copy of one baseline and changes one thing. Its expected list must equal
// the findings exactly, so a missing, extra or reordered line fails the case.
TEST(ConfrontoCompilati, FindsEachChangeOnceInTheAuthorsTerms) {
  struct caso {
    const char* cosa;
    std::function<void(scenario_compilato&)> cambia;
    std::vector<std::string> attese;
  };
  const caso casi[] = {
      {"nothing", [](scenario_compilato&) {}, {}},
      {"a signal removed", [](scenario_compilato& s) { s.percorso[15] = s.percorso[16]; },
       {"L_T.dat: cell 15: removed signal at 700 m: s1=4 d1=1 s2=0 d2=0 s3=0 d3=0 rapp=0 sx=2 dx=2 tempo=0"}},
      {"a signal replaced by an abatement",
       [](scenario_compilato& s) {
         // A signal's cell turned into another kind of object is expected as one "replaced by"
         // finding, not as one removal and one addition.
         s.percorso[15].tipo = 12;
         s.percorso[15].valore_1 = 180;
         s.percorso[15].valore_4 = 0;
       },
       {"L_T.dat: cell 15: signal at 700 m: s1=4 d1=1 s2=0 d2=0 s3=0 d3=0 rapp=0 sx=2 dx=2 tempo=0 replaced by "
        "code abatement at 750 m: code=180"}},
      {"a slowdown added",
       [](scenario_compilato& s) { prova::metti_rallentamento(s, 1600, 100, 60); },
       {"L_T.dat: cell 9: added warning of the slowdown at 1600 m: v=60 km/h d_v=0",
        "L_T.dat: cell 33: added slowdown start at 1600 m: v=60 km/h d_v=0 f_tt=0",
        "L_T.dat: cell 35: signal at 1700 m: s1=4 d1=1 s2=0 d2=0 s3=0 d3=0 rapp=0 sx=2 dx=2 tempo=0 replaced by "
        "slowdown end at 1700 m: v=60 km/h d_v=0 f_tt=0"}},
      {"speed and gradient stretches, merged into ranges of equal change",
       [](scenario_compilato& s) {
         // The speed stretch covers cells 10 to 19 and the gradient stretch covers 18 to 25. The
         // gradient splits at cell 20 because the old value changes there (12, then -6). Ranges
         // merge only where the whole before-and-after pair is the same.
         for (size_t c = 10; c < 20; ++c) s.percorso[c].velocita = 32;
         for (size_t c = 18; c < 26; ++c) s.percorso[c].pendenza = 90;
       },
       {"L_T.dat: cells 10-19 (500 to 1000 m): speed 150 -> 160 km/h",
        "L_T.dat: cells 18-19 (900 to 1000 m): gradient 12 -> -10",
        "L_T.dat: cells 20-25 (1000 to 1300 m): gradient -6 -> -10"}},
      {"marks near each other make one finding",
       [](scenario_compilato& s) {
         // For b = 1 to 4 this sets cells 13, 11, 9 and 7 to 81 to 84. These marks, two cells
         // apart, come out as one finding; the mark at cell 100, far away, comes out as another.
         for (int b = 1; b <= 4; ++b) s.percorso[static_cast<size_t>(15 - 2 * b)].marca = static_cast<uint8_t>(80 + b);
         // The scenery change in the same cell is its own finding, a stretch, and is separate from
         // the marks finding.
         s.percorso[100].montagna = 2;
         s.percorso[100].marca = 5;
       },
       {"L_T.dat: marks: cell 7 0 -> 84, cell 9 0 -> 83, cell 11 0 -> 82, cell 13 0 -> 81",
        "L_T.dat: marks: cell 100 0 -> 5", "L_T.dat: cell 100 (5000 to 5050 m): scenery 0 -> 2"}},
      {"header values and signboard texts",
       [](scenario_compilato& s) {
         // One change in each of three point-table slots gives one finding each, and they are
         // listed in slot order (80, 84, 86), not in the order they were made.
         s.punti[84].fine = 2500;
         s.punti[86].valore_c = 7;
         s.punti[80].nome = "VIETATO";
       },
       {"L_T.sim: signboard text 1 (slot 80): added \"VIETATO\"",
        "L_T.sim: train and line figures (slot 84): lunghezza percorso 2000 -> 2500",
        "L_T.sim: train header (slot 86): orologio (hours) 0 -> 7"}},
      {"a curve sharper", [](scenario_compilato& s) { s.tracciato = prova::disegna_piano(9000, {{300, 400, 0.0025},
                                                                                               {1200, 300, -0.003}}); },
       {"L_linea.dat: the plans part at metre 301"}},
  };
  // The baseline is built once; each case works on its own copy, so no change leaks into the next
  // case.
  const scenario_compilato prima = prova::linea_corta();
  for (const caso& k : casi) {
    SCOPED_TRACE(k.cosa);
    scenario_compilato dopo = prima;
    k.cambia(dopo);
    // Only the plan comparison writes the measured distance, so only the last line can carry it.
    std::vector<std::string> trovate = confronta(prima, dopo);
    // The plan's finding ends with the distance of the two ends, measured.
    if (!trovate.empty() && trovate.back().starts_with("L_linea.dat: the plans part at metre 301; ")) {
      // The distance depends on floating-point geometry. The test checks only that both end metres
      // are 8998 and that the ends are not 0.000 m apart. It then trims the suffix so the rest
      // compares exactly.
      EXPECT_NE(trovate.back().find("; their last points (metre 8998 and metre 8998) stand "), std::string::npos);
      EXPECT_EQ(trovate.back().find(" stand 0.000 m apart"), std::string::npos);
      trovate.back() = "L_linea.dat: the plans part at metre 301";
    }
    EXPECT_EQ(trovate, k.attese);
  }
}

// A station is matched when its name or its position is unchanged; when both change, it counts as
// a different station.
TEST(ConfrontoCompilati, StationsAreMatchedByNameOrPosition) {
  const scenario_compilato prima = con_stazioni(stazioni_corte());
  struct caso {
    const char* cosa;
    std::vector<prova::stazione_di_prova> stazioni;
    std::vector<std::string> attese;
  };
  const caso casi[] = {
      {"one added before the others: the later ones keep their identity",
       {{0, 400, "Alfa"}, {500, 200, "Nuova"}, {950, 200, "Beta Nord"}, {1350, 200, "Beta Sud"}, {2000, 300, "Gamma"}},
       {"L_T.sim: added station \"Nuova\" (slot 2, at 500 m)"}},
      {"one removed", {{0, 400, "Alfa"}, {950, 200, "Beta Nord"}, {2000, 300, "Gamma"}},
       {"L_T.sim: removed station \"Beta Sud\" (slot 3, at 1350 m)"}},
      {"one moved and one renamed", {{0, 400, "Alfa"}, {950, 200, "Beta"}, {1400, 200, "Beta Sud"}, {2000, 300, "Gamma"}},
       {"L_T.sim: station \"Beta Nord\" (slot 2, at 950 m) changed: name \"Beta Nord\" -> \"Beta\"",
        "L_T.sim: station \"Beta Sud\" (slot 3, at 1350 m) moved: area from 1250 m -> 1300 m, area to 1450 m -> "
        "1500 m, position 1350 m -> 1400 m"}},
      {"one both moved and renamed is another station",
       {{0, 400, "Alfa"}, {950, 200, "Beta Nord"}, {1400, 200, "Delta"}, {2000, 300, "Gamma"}},
       {"L_T.sim: removed station \"Beta Sud\" (slot 3, at 1350 m)", "L_T.sim: added station \"Delta\" (slot 3, at 1400 m)"}},
  };
  for (const caso& k : casi) {
    SCOPED_TRACE(k.cosa);
    // Each case rebuilds the whole station list, so the slots of later stations shift when one is
    // added or removed.
    EXPECT_EQ(confronta(prima, con_stazioni(k.stazioni)), k.attese);
  }

  scenario_compilato dopo = prima;
  // 67335 s is 18 h (64800) plus 2535 s, that is 42 min 15 s: 18:42:15.
  dopo.punti[1].orario = 67335;
  dopo.punti[1].tipo = 8;
  EXPECT_EQ(confronta(prima, dopo), std::vector<std::string>{"L_T.sim: station \"Alfa\" (slot 1, at 0 m) changed: "
                                                              "kind 22 -> 8, time 00:00:00 -> 18:42:15"});
}

// The extra cells are copies of the last one, so only the abatement at cell 185 (185 × 50 = 9250
// m) differs. The size finding comes before it, and its P count is one less than the cell count.
TEST(ConfrontoCompilati, ADifferentSizeIsSaidFirst) {
  const scenario_compilato prima = prova::linea_corta();
  scenario_compilato dopo = prova::linea_corta();
  dopo.percorso.resize(dopo.percorso.size() + 10, dopo.percorso.back());
  dopo.percorso[185].tipo = 12;
  dopo.percorso[185].valore_1 = 270;
  std::vector<differenza> d;
  confronta_celle("L_T.dat", prima.percorso, dopo.percorso, d);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].genere, "size");
  EXPECT_EQ(d[0].testo, "181 -> 191 cells (P 180 -> 190); cells past 180 are compared as plain track");
  EXPECT_EQ(d[1].testo, "cell 185: added code abatement at 9250 m: code=270");
}
