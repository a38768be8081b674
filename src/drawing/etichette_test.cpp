#include "drawing/etichette.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Distribuisci, KeepsOrderAndSpacingAndStaysNearTheWishes) {
  struct caso {
    std::vector<double> desiderate;
    double passo, minimo, massimo;
    std::vector<double> attese;
  };
  const caso casi[] = {
      {{10, 50, 90}, 10, 0, 100, {10, 50, 90}},            // room for all: unmoved
      {{50, 52, 54}, 10, 0, 100, {42, 52, 62}},            // a cluster spreads about its mean
      {{0, 1, 2}, 10, 0, 100, {0, 10, 20}},                // pushed in from the lower limit
      {{99, 99.5, 100}, 10, 0, 100, {80, 90, 100}},        // and from the upper one
      {{10, 12, 80, 81}, 10, 0, 100, {6, 16, 75.5, 85.5}},  // two clusters apart
      {{50, 50, 50, 50, 50}, 40, 0, 100, {0, 25, 50, 75, 100}},  // too many: the step shrinks
  };
  for (const caso& c : casi) {
    std::vector<double> p = distribuisci(c.desiderate, c.passo, c.minimo, c.massimo);
    ASSERT_EQ(p.size(), c.attese.size());
    for (size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i], c.attese[i], 1e-9) << i;
  }
  EXPECT_TRUE(distribuisci({}, 10, 0, 100).empty());
}

TEST(PiazzaEtichetta, LabelsAlongACrowdedLineNeitherOverlapNorCoverIt) {
  piazzatore p;
  p.limiti = {0, 0, 800, 400};
  for (double x = 0; x <= 800; x += 2) aggiungi_punto(p, x, 200);
  std::vector<rettangolo> scatole;
  bool sopra = true;
  // Twenty labels 90 wide on anchors 30 apart: they must stagger (their
  // leaders may then cross the nearer rows).
  for (int i = 0; i < 20; ++i) {
    double x = 100 + 30 * i;
    etichetta_piazzata e = piazza_etichetta(p, x, 200, 90, 14, 0, sopra ? -1 : 1);
    sopra = !sopra;
    EXPECT_TRUE(contiene(p.limiti, e.scatola)) << i;
    EXPECT_TRUE(e.scatola.y1 < 200 || e.scatola.y0 > 200) << i;  // off the line
    for (const rettangolo& r : scatole) EXPECT_EQ(area_comune(r, e.scatola), 0) << i;
    scatole.push_back(e.scatola);
  }
  // A label with room beside its anchor stands right there, without a leader.
  piazzatore vuoto;
  vuoto.limiti = {0, 0, 800, 400};
  etichetta_piazzata e = piazza_etichetta(vuoto, 400, 200, 60, 14, 0, -1);
  EXPECT_FALSE(e.guida);
  EXPECT_NEAR(e.scatola.y1, 192, 1e-9);
  EXPECT_NEAR((e.scatola.x0 + e.scatola.x1) / 2, 400, 1e-9);
}

// A drawn segment lays its points only where it crosses the limits, 3 page
// units apart at most, whatever its length: a segment from far off the page
// costs no more than one across it, and one that is not a number lays none.
TEST(AggiungiSegmento, PointsOnlyInsideTheLimitsAndCloseTogether) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct caso { const char* nome; double x0, y0, x1, y1; size_t minimo, massimo; };
  const caso casi[] = {
      {"inside", 100, 100, 400, 100, 100, 100},
      {"from far off, across", -1e15, 200, 1e15, 200, 267, 268},
      {"out of range of any integer", -1e300, 1e300, 1e300, -1e300, 0, 400},
      {"a length past the largest double", -1.7e308, 200, 1.7e308, 200, 0, 400},
      {"wholly outside", 900, 0, 5000, 0, 0, 0},
      {"not a number", nan, 0, 100, 100, 0, 0},
  };
  for (const caso& c : casi) {
    piazzatore p;
    p.limiti = {0, 0, 800, 400};
    aggiungi_segmento(p, c.x0, c.y0, c.x1, c.y1);
    std::vector<std::pair<double, double>> punti;
    for (const auto& [cella, dentro] : p.punti) punti.insert(punti.end(), dentro.begin(), dentro.end());
    EXPECT_GE(punti.size(), c.minimo) << c.nome;
    EXPECT_LE(punti.size(), c.massimo) << c.nome;
    for (auto [x, y] : punti) {
      EXPECT_TRUE(x >= -1e-6 && x <= 800 + 1e-6 && y >= -1e-6 && y <= 400 + 1e-6) << c.nome << ": " << x << ", " << y;
    }
  }
}
