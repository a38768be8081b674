#include "drawing/lettura_chilometrica.h"

#include <gtest/gtest.h>

#include "prova_compilazione.h"

namespace {

std::array<punto, numero_punti> riferimenti(std::array<int32_t, 3> s83, std::array<int32_t, 3> s82,
                                            std::array<int32_t, 3> s81) {
  std::array<punto, numero_punti> punti{};
  const std::array<int32_t, 3>* terne[] = {&s81, &s82, &s83};
  for (int i = 0; i < 3; ++i) {
    punti[static_cast<size_t>(81 + i)].inizio = (*terne[i])[0];
    punti[static_cast<size_t>(81 + i)].fine = (*terne[i])[1];
    punti[static_cast<size_t>(81 + i)].posizione = (*terne[i])[2];
  }
  return punti;
}

}  // namespace

// The embedded line's references, compiled: the readings the train sheet
// prints at the places where the count changes.
TEST(LetturaChilometrica, TheEmbeddedLineReadsAsItsTrainSheet) {
  compilato c;
  compila_testi(c, linea_con({"pendenza,   0,    0"}), treno_con({"velocita, 0, 150"}));
  ASSERT_EQ(c.a.codice_errore, 0);
  const auto r = riferimenti_chilometrici(c.a.punti);
  struct caso {
    int64_t metro;
    const char* lettura;
  };
  const caso casi[] = {
      {-400, "187.150"},    // before the first reference: it holds all the same
      {0, "187.550"},       // the first station
      {99950, "287.500"},   // rising up to the second reference
      {100000, "0.000"},    // which counts from 0 at its place
      {131400, "31.400"},
      {131450, "96.100"},   // the third counts down from 96.100 ...
      {227550, "0.000"},    // ... to 0 at the terminus
      {234550, "-7.000"},   // and on below 0 along the run-out
  };
  for (const caso& k : casi) EXPECT_EQ(testo_chilometrico(lettura_chilometrica(r, k.metro)), k.lettura) << k.metro;
}

TEST(LetturaChilometrica, ReferencesThatShareAPositionOrAreCleared) {
  struct caso {
    const char* come;
    std::array<punto, numero_punti> punti;
    int64_t metro;
    int64_t lettura;
  };
  const caso casi[] = {
      {"all cleared: the metre itself", riferimenti({0, 0, 0}, {0, 0, 0}, {0, 0, 0}), 1234, 1234},
      // Chosen by their readings, every reference at metre 0: slot 81 holds.
      {"all at 0, slot 81 holds", riferimenti({0, 0, 0}, {0, 0, 0}, {0, 5000, 0}), 100, 5100},
      {"all at 0, falling in 81", riferimenti({0, 7000, 0}, {0, 0, 0}, {0, 9100, 1}), 1000, 8000},
      {"two at one place: the higher slot", riferimenti({0, 0, 0}, {500, 100, 0}, {500, 900, 0}), 600, 1500},
  };
  for (const caso& k : casi) {
    EXPECT_EQ(lettura_chilometrica(riferimenti_chilometrici(k.punti), k.metro), k.lettura) << k.come;
  }
}
