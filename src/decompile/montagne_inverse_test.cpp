// Mountain rows read back: small lines whose rows overlap, touch, nest, run
// past the end or carry objects on their marker cells come back as the rows
// that laid them, and compile to the same cells.
#include "decompile/montagne_inverse.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/memorizza_percorso.h"
#include "decompile/decompilazione.h"
#include "prova_compilazione.h"

namespace {

using riga_m = std::array<int64_t, 3>;

// Turns each written row into its first three values so the rows compare with `attese` as plain
// triples; later values of a row are not compared.
std::vector<riga_m> righe_di(const montagne_inverse& m) {
  std::vector<riga_m> r;
  for (const riga_descrizione& x : m.sezione.righe) r.push_back({x.valori[0], x.valori[1], x.valori[2]});
  return r;
}

// Builds a line description from the general section for `lunghezza`, a `[montagne]` section with
// each given row ended by CR LF, and the closing `[fine]`.
std::string linea_di(int32_t lunghezza, const std::vector<std::string>& righe) {
  std::string t = generale(lunghezza) + "[montagne]\r\n";
  for (const std::string& r : righe) t += r + "\r\n";
  return t + "[fine]\r\n";
}

}  // namespace

TEST(MontagneInverse, OverlappingRowsComeBackAsTheRowsThatLaidThem) {
  struct caso {
    const char* perche;
    int32_t lunghezza;
    std::vector<std::string> linea;
    std::vector<std::string> treno;
    std::vector<riga_m> attese;  // the rows written, empty rows included
  };
  // When `attese` is empty the rows are not compared; those cases are checked only by the
  // exactness flags and the full round trip below.
  const caso casi[] = {
      {"the second row starts inside the first and is given kind 3: the first lays markers under it",
       95850,
       {"montagna,63650,66889,14", "montagna,66500,67448,16"},
       {},
       {{63650, 66850, 14}, {66500, 67450, 13}}},
      {"a row inside an earlier one", 20000, {"montagna, 1000, 3000, 14", "montagna, 1500, 2000, 13"}, {},
       {{1000, 3000, 14}, {1500, 2000, 13}}},
      {"a later row over the start of an earlier one: the earlier keeps its count from its own start",
       20000,
       {"montagna, 2000, 4000, 12", "montagna, 1000, 2500, 13"},
       {},
       {{2400, 4000, 12}, {1000, 2500, 13}}},
      {"two rows of one kind touching, each with its own count", 20000,
       {"montagna, 1000, 1550, 14", "montagna, 0, 0, 1", "montagna, 1550, 2500, 14"}, {},
       {{1000, 1550, 14}, {0, 0, 3}, {1550, 2500, 14}}},
      {"a row running past the last cell, then a row within it: one row again, and the stretch past the "
       "line's end is not started in the run-out",
       20000,
       {"montagna, 19000, 40000, 15", "montagna, 19100, 22000, 12"},
       {},
       {{19000, 27050, 15}, {19100, 22000, 13}}},
      {"objects on marker cells: a board before the row, a signal and an abatement after it", 20000,
       {"indicatori_v, 1100, 100, 80, 60, 1, 100, 80, 60, 1", "montagna, 1000, 1600, 14"},
       {"segnale, 1300, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0", "abbattimento, 1550, 270"},
       {{1000, 1600, 14}}},
      {"kind 0 laid again over markers", 20000,
       {"montagna, 1000, 2000, 14", "montagna, 0, -1000, 3", "montagna, 1200, 1600, 0"}, {}, {}},
      {"a kind above 10 whose start a later row of another kind covers", 20000,
       {"montagna, 1000, 3000, 15", "montagna, 0, -1000, 3", "montagna, 900, 1150, 7"}, {}, {}},
      {"a row ending in the last cell and one over all but its last two cells", 20000,
       {"montagna, 20000, 27050, 6", "montagna, 0, -1000, 3", "montagna, 19500, 26950, 2"}, {}, {}},
  };
  for (const caso& k : casi) {
    // The train description always carries `[generale]` and `[segnali]`, with the case's object
    // rows added under `[segnali]`.
    std::string treno = "[generale]\r\n[segnali]\r\n";
    for (const std::string& r : k.treno) treno += r + "\r\n";
    area_lavoro a;
    a.nome_linea = "Valmorana";
    a.nome_treno = "Corsola";
    // Compilation must succeed before the cells it leaves in `a.percorso` can be read back.
    ASSERT_EQ(compila(a, 0, descrizioni_in_memoria(linea_di(k.lunghezza, k.linea), treno + "[fine]\r\n"), {}), 0);
    ASSERT_EQ(a.codice_errore, 0) << k.perche;
    const montagne_inverse m =
        decompila_montagne(std::vector<cella_percorso>(a.percorso.begin(), a.percorso.end()), k.lunghezza);
    EXPECT_TRUE(m.esatte) << k.perche;
    // Every case here must come back through the accurate reading, never through the fallback that
    // gives each marker a row of its own.
    EXPECT_FALSE(m.marcatori_uno_a_uno) << k.perche;
    if (!k.attese.empty()) {
      EXPECT_EQ(righe_di(m), k.attese) << k.perche;
    }
    const decompilazione d = decompila(compilati_in_memoria(a), false);
    EXPECT_TRUE(identica(d)) << k.perche << ": "
                             << (d.confronto.differenze.empty() ? std::string() : d.confronto.differenze.front());
  }
}

// Any kinds and markers at all, even those no line description leads to
// (a marker in a cell of kind 0, markers one cell apart, a stretch in the
// last cell alone), come back from rows that pass the position check.
TEST(MontagneInverse, AnyCellsComeBackFromRows) {
  // A fixed seed makes the 1500 random lines the same on every run.
  std::mt19937 g(23);
  auto tra = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  int uno_a_uno = 0;
  const int casi = 1500;
  for (int n = 0; n < casi; ++n) {
    std::vector<cella_percorso> celle(static_cast<size_t>(tra(8, 300)));
    uint8_t genere = 0;
    for (cella_percorso& c : celle) {
      // A cell changes the running kind with a 15% chance, so kinds come in stretches. The new
      // kind is 0 one time in four; otherwise a second draw picks any value 0 to 255 one time in
      // four, else 1 to 10.
      if (tra(1, 100) <= 15) genere = static_cast<uint8_t>(tra(0, 3) == 0 ? 0 : tra(0, 3) == 0 ? tra(0, 255) : tra(1, 10));
      c.montagna = genere;
      const int t = tra(1, 100);
      // Cell types are drawn as 60% type 0, 25% type 11 and 15% type 6.
      c.tipo = t <= 60 ? 0 : t <= 85 ? 11 : 6;
    }
    const int64_t P = static_cast<int64_t>(celle.size()) - 1;
    // The length is set 7000 m before the last cell's start. With 8 cells, P is 7 and the length
    // is -6650, which `leggi_accurato` turns into -1 rather than a cell count.
    const montagne_inverse m = decompila_montagne(celle, static_cast<int32_t>(50 * P - 7000));
    ASSERT_TRUE(m.esatte) << "case " << n;
    uno_a_uno += m.marcatori_uno_a_uno ? 1 : 0;
    // No row may start past cell P-2, the last start `ultimo_inizio` allows.
    for (const riga_descrizione& r : m.sezione.righe) ASSERT_LE(r.valori[0], 50 * (P - 2)) << "case " << n;
  }
  // The fallback count is only printed, not asserted.
  std::printf("random cells: a row for each marker in %d of %d\n", uno_a_uno, casi);
}
