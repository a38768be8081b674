// The cell decoder against the compiler's own writers: every object the row
// procedures place reads back as the row's position and values.
#include "inspect/termini_autore.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "line/linea.h"
#include "train/treno.h"

namespace {

// The map drops the field order, so comparisons check only names and values.
std::map<std::string, int64_t> valori(const oggetto_autore& o) {
  std::map<std::string, int64_t> m;
  for (const valore_autore& v : o.valori) m[v.nome] = v.valore;
  return m;
}

area_lavoro area_di(int32_t lunghezza) {
  area_lavoro a;
  dimensiona(a, lunghezza);
  return a;
}

}  // namespace

// The fixed seed makes each of the 2000 random rows the same on every run.
TEST(TerminiAutore, ASignalReadsBackAsItsRow) {
  std::mt19937 caso(7);
  auto tra = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(caso); };
  area_lavoro a = area_di(20000);
  for (int n = 0; n < 2000; ++n) {
    // Positions run over multiples of 50 from 500 to 15000 m.
    int32_t posizione = 50 * tra(10, 300), sx = tra(0, 3), dx = tra(0, 2);
    // For example, sx = 3 with dx = 1 gives 10, so dx becomes 0.
    if (3 * sx + dx > 9) dx = 9 - 3 * sx;  // the range on which valore_4 reads back
    // Half the rows have tempo 0, and the rest take a value from 101 to 255.
    int32_t s1 = tra(0, 9), s2 = tra(0, 9), s3 = tra(0, 9), rapp = tra(0, 9), d1 = tra(0, 9), d2 = tra(0, 9),
            d3 = tra(0, 9), tempo = tra(0, 1) ? 0 : tra(101, 255);
    // This inverts the object rule: a row at 3000 m lands in cell 61, which reads back as (61 - 1)
    // * 50 = 3000.
    const int32_t c = posizione / 50 + 1;
    // The area is reused and positions can repeat, so the cell is cleared before each write.
    // Otherwise an earlier row's bits would remain.
    a.percorso[static_cast<size_t>(c)] = cella_percorso{};
    ASSERT_EQ(memo_segnale(a, posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo), 0);
    const oggetto_autore o = oggetto_in_cella(a.percorso[static_cast<size_t>(c)], c);
    EXPECT_EQ(o.genere, "signal");
    EXPECT_EQ(o.metro, posizione);
    const std::map<std::string, int64_t> attesi = {{"s1", s1},     {"d1", d1}, {"s2", s2}, {"d2", d2},
                                                   {"s3", s3},     {"d3", d3}, {"rapp", rapp}, {"sx", sx},
                                                   {"dx", dx},     {"tempo", sx == 2 ? tempo : 0}};
    ASSERT_EQ(valori(o), attesi) << "row at " << posizione;
  }
}

TEST(TerminiAutore, EveryCellOfASlowdownNamesTheSlowdownsPositionAndSpeed) {
  std::mt19937 caso(11);
  auto tra = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(caso); };
  for (int n = 0; n < 200; ++n) {
    // Each slowdown fills many cells, so every round starts from a fresh area.
    area_lavoro a = area_di(20000);
    int32_t posizione = 50 * tra(31, 300), v = 5 * tra(1, 40), l = 50 * tra(1, 60), f_tt = tra(0, 3),
            d_v = tra(1, 200);
    ASSERT_EQ(memo_rallentamento(a, posizione, v, l, f_tt, 1, d_v), 0);
    int numerate = 0;
    // Every cell is decoded, and only cells holding an object are checked.
    for (size_t i = 0; i < a.percorso.size(); ++i) {
      const oggetto_autore o = oggetto_in_cella(a.percorso[i], static_cast<int64_t>(i));
      if (o.genere.empty()) continue;
      std::map<std::string, int64_t> m = valori(o);
      if (o.genere == "slowdown end") {
        // The end marker stands past the start by the slowdown's length.
        EXPECT_EQ(o.metro, posizione + l);
      } else if (o.genere == "numbered cell before the warning of the slowdown") {
        // Every numbered cell names the slowdown's own position, not its own cell. The values
        // check is skipped because these cells carry only n.
        EXPECT_EQ(o.metro, posizione);
        ++numerate;
        continue;
      } else {
        EXPECT_EQ(o.metro, posizione) << o.genere;
      }
      EXPECT_EQ(m["v"], v) << o.genere;
      EXPECT_EQ(m["d_v"], d_v) << o.genere;
    }
    // One slowdown row writes exactly four numbered cells.
    EXPECT_EQ(numerate, 4);
  }
}

TEST(TerminiAutore, ASpeedBoardReadsBackItsSpeedsAndStripes) {
  std::mt19937 caso(13);
  auto tra = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(caso); };
  area_lavoro a = area_di(20000);
  for (int n = 0; n < 1000; ++n) {
    int32_t posizione = 50 * tra(1, 300);
    // Left speeds reach 1500 km/h, right speeds 495 km/h, and stripe counts 0 to 9.
    int32_t vas = 5 * tra(0, 300), vbs = 5 * tra(0, 300), vcs = 5 * tra(0, 300);
    int32_t vad = 5 * tra(0, 99), vbd = 5 * tra(0, 99), vcd = 5 * tra(0, 99);
    auto strisces = static_cast<int16_t>(tra(0, 9)), strisced = static_cast<int16_t>(tra(0, 9));
    const int32_t c = posizione / 50 + 1;
    a.percorso[static_cast<size_t>(c)] = cella_percorso{};
    ASSERT_EQ(memo_indicatori_v_max(a, posizione, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced), 0);
    const oggetto_autore o = oggetto_in_cella(a.percorso[static_cast<size_t>(c)], c);
    EXPECT_EQ(o.metro, posizione);
    const std::map<std::string, int64_t> attesi = {{"vas", vas}, {"vbs", vbs}, {"vcs", vcs}, {"strisces", strisces},
                                                   {"vad", vad}, {"vbd", vbd}, {"vcd", vcd}, {"strisced", strisced}};
    ASSERT_EQ(valori(o), attesi);
  }
}

TEST(TerminiAutore, PlainTrackShowsOnlyWhatItHolds) {
  cella_percorso c;
  c.velocita = 32;
  c.pendenza = 88;
  // 32 * 5 = 160 km/h, and 88 - 100 = -12.
  EXPECT_EQ(velocita_kmh(c), 160);
  EXPECT_EQ(pendenza_autore(c), -12);
  // Stretch values alone do not make an object.
  EXPECT_TRUE(oggetto_in_cella(c, 5).genere.empty());
  c.valore_1 = 5121;
  c.valore_2 = 2628;
  // The same two values read as the header in cell 1 but as stray values in cell 9.
  EXPECT_EQ(testo_oggetto(oggetto_in_cella(c, 1)), "header: stamp=5121 check_code=2628");
  EXPECT_EQ(testo_oggetto(oggetto_in_cella(c, 9)),
            "values on plain track: valore_1=5121 valore_2=2628 valore_3=0 valore_4=0 tempo=0");
}
