#include "drawing/piano_sfoltito.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "examine/geometria_tracciato.h"

namespace {

// A plan as the line compiler draws one: stretches of any length and any
// curvature a compiled plan can hold, either hand, straight between them.
piano_per_metro piano_a_tratti(std::mt19937& caso) {
  tracciato_piano t;
  t.ultimo_metro = std::uniform_int_distribution<int32_t>(3, 60000)(caso);
  inizia_piano(t);
  std::uniform_int_distribution<int32_t> lunghezza(1, 3000);
  std::uniform_real_distribution<double> curvatura(-0.003, 0.003);
  while (prossimo_metro(t) < t.ultimo_metro - 2) {
    const bool dritto = caso() % 3 == 0;
    aggiungi_tratto(t, std::min(prossimo_metro(t) + lunghezza(caso), t.ultimo_metro - 2), dritto ? 0 : curvatura(caso));
  }
  return metri_del_piano(t);
}

// What else the plan file may hold: points anywhere within a step of 100 m of
// the one before, and empty metres between runs of points.
piano_per_metro piano_qualsiasi(std::mt19937& caso) {
  piano_per_metro p;
  p.ultimo_metro = std::uniform_int_distribution<int32_t>(0, 5000)(caso);
  const auto n = static_cast<size_t>(p.ultimo_metro) + 1;
  std::uniform_real_distribution<double> passo(-70, 70);
  double x = 0, y = 0;
  for (int k = 0; k < 2; ++k) {
    p.tag[k].assign(n, tag_vuoto);
    p.valore[k].assign(n, 0);
  }
  for (size_t m = 0; m < n; ++m) {
    if (caso() % 50 == 0) continue;  // an empty metre
    x += caso() % 4 == 0 ? passo(caso) : 0.5;
    y += caso() % 4 == 0 ? passo(caso) : 0.5;
    p.tag[0][m] = p.tag[1][m] = tag_reale;
    p.valore[0][m] = x;
    p.valore[1][m] = y;
  }
  return p;
}

// Every metre with a point lies in one run, within the allowed distance of the
// segment of kept points around it; the kept points are the plan's own,
// rounded to the centimetre; runs start and end where the points do.
void controlla(const piano_per_metro& piano, const std::vector<std::vector<punto_sfoltito>>& tratti, int prova) {
  std::vector<int> coperto(static_cast<size_t>(piano.ultimo_metro + 1), 0);
  for (const std::vector<punto_sfoltito>& t : tratti) {
    ASSERT_FALSE(t.empty());
    for (size_t i = 0; i < t.size(); ++i) {
      punto_piano q;
      ASSERT_TRUE(punto_al_metro(piano, t[i].metro, q));
      EXPECT_LE(std::hypot(q.x - t[i].x, q.y - t[i].y), 0.0071) << prova;
      if (i == 0) coperto[static_cast<size_t>(t[i].metro)] += 1;
      if (i + 1 == t.size()) break;
      ASSERT_LT(t[i].metro, t[i + 1].metro);
      for (int32_t m = t[i].metro + 1; m <= t[i + 1].metro; ++m) {
        ASSERT_TRUE(punto_al_metro(piano, m, q)) << prova << " metre " << m << " has no point";
        coperto[static_cast<size_t>(m)] += 1;
        ASSERT_LE(distanza_dal_segmento(q.x, q.y, t[i], t[i + 1]), scarto_massimo_pagina)
            << prova << " metre " << m;
      }
    }
  }
  for (int32_t m = 0; m <= piano.ultimo_metro; ++m) {
    punto_piano q;
    ASSERT_EQ(coperto[static_cast<size_t>(m)], punto_al_metro(piano, m, q) ? 1 : 0) << prova << " metre " << m;
  }
}

}  // namespace

TEST(PianoSfoltito, EveryMetreWithinHalfAMetreOfTheDrawnLine) {
  std::mt19937 caso(20240523);
  for (int prova = 0; prova < 60; ++prova) {
    const piano_per_metro piano = prova % 2 == 0 ? piano_a_tratti(caso) : piano_qualsiasi(caso);
    controlla(piano, sfoltisci_piano(piano), prova);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(PianoSfoltito, FewPointsForALongLine) {
  tracciato_piano t;
  t.ultimo_metro = 1007000;
  inizia_piano(t);
  // Straight, then a curve of each of the six classes and hands every 6 km.
  for (int32_t m = 1000; m + 1000 < t.ultimo_metro - 2; m += 6000) {
    aggiungi_tratto(t, m, 0);
    aggiungi_tratto(t, m + 600, curvature_classi[(m / 6000) % 6] * ((m / 6000) % 2 == 0 ? 1 : -1));
  }
  aggiungi_tratto(t, t.ultimo_metro - 2, 0);
  const auto tratti = sfoltisci_piano(metri_del_piano(t));
  ASSERT_EQ(tratti.size(), 1u);
  EXPECT_EQ(tratti[0].front().metro, 0);
  EXPECT_EQ(tratti[0].back().metro, t.ultimo_metro - 2);
  EXPECT_LT(tratti[0].size(), 6000u) << "a point per 170 m at most on this line";
}
