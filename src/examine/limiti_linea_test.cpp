// The line's limits cell by cell and the least running time over parts of cells.
#include "examine/limiti_linea.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TempoMinimo, SumsTheMetresOfEachCellAtItsLimit) {
  // Cells of 50 m: 100 km/h, 50 km/h, no known limit, 72 km/h, 360 km/h.
  const std::vector<int32_t> limiti = {100, 50, 0, 72, 360};
  struct caso {
    const char* nome;
    int64_t da, a;
    int64_t secondi, senza_limite;
  };
  const caso casi[] = {
      {"one whole cell: 1.8 s", 0, 50, 2, 0},
      {"halves of two cells: 0.9 s + 1.8 s", 25, 75, 3, 0},
      {"a cell with no limit is left out", 0, 200, 8, 50},  // 1.8 + 3.6 + 2.5 = 7.9
      {"one metre", 60, 61, 1, 0},                        // 0.072 s
      {"halves that make a whole second: 2.5 s + 0.5 s", 150, 250, 3, 0},
      {"before the first cell", -30, 50, 2, 30},
      {"past the last cell", 175, 300, 2, 50},  // 25 m at 72 (1.25 s), 50 m at 360 (0.5 s)
      {"no metres", 80, 80, 0, 0},
      {"backwards", 80, 20, 0, 0},
  };
  for (const caso& c : casi) {
    const tempo_minimo t = tempo_minimo_tra(limiti, c.da, c.a);
    EXPECT_EQ(t.secondi, c.secondi) << c.nome;
    EXPECT_EQ(t.metri_senza_limite, c.senza_limite) << c.nome;
  }
}

TEST(TempoMinimo, AWholeNumberOfSecondsIsNotRoundedUpAgain) {
  // 10 km at 100 km/h is 360 s exactly, and 200 cells of 1.8 s added one by
  // one in floating point would not give it.
  const std::vector<int32_t> limiti(400, 100);
  EXPECT_EQ(tempo_minimo_tra(limiti, 1000, 11000).secondi, 360);
  EXPECT_EQ(tempo_minimo_tra(limiti, 1000, 11001).secondi, 361);
}

TEST(LimitiCelle, SlowStretchesLowerTheLineSpeedOverTheirCellsBothIncluded) {
  std::vector<cella_percorso> celle(10);
  for (cella_percorso& c : celle) c.velocita = 20;  // 100 km/h
  celle[9].velocita = 0;
  const std::vector<tratto_lento> lenti = {
      {2, 3, 50},    // lower
      {3, 4, 60},    // overlaps: the lower speed holds in cell 3
      {5, 5, 120},   // higher than the line: no change
      {6, 6, 0},     // no speed: left out
      {8, 7, 10},    // its end before its start: left out
      {8, 12, 40},   // runs past the last cell, and onto a cell of no limit
  };
  const std::vector<int32_t> attesi = {100, 100, 50, 50, 60, 100, 100, 100, 40, 0};
  EXPECT_EQ(limiti_celle(celle, lenti), attesi);
}

TEST(CorsaPiuVeloce, ChangesWhereTheLimitChangesAndEndsAtTheLeastTime) {
  const std::vector<int32_t> limiti = {100, 100, 50, 0, 72};
  const std::vector<punto_corsa> corsa = corsa_piu_veloce(limiti, 25, 225);
  const std::vector<int64_t> metri = {25, 100, 150, 200, 225};
  ASSERT_EQ(corsa.size(), metri.size());
  for (size_t i = 0; i < corsa.size(); ++i) EXPECT_EQ(corsa[i].metro, metri[i]) << i;
  EXPECT_DOUBLE_EQ(corsa[1].secondi, 2.7);
  EXPECT_DOUBLE_EQ(corsa[2].secondi, 6.3);
  EXPECT_DOUBLE_EQ(corsa[3].secondi, 6.3);  // no limit: no time
  EXPECT_DOUBLE_EQ(corsa[4].secondi, 7.55);
}
