// Slowdown rows read back: a negative length (the end before the start, on the
// start, on the warning), and a station's end marker over the start or the
// warning, come back as rows that compile to the same cells.
#include "decompile/rallentamenti_inversi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/memorizza_percorso.h"
#include "decompile/decompilazione.h"
#include "prova_compilazione.h"

namespace {

// The values of every slowdown row of a description, in its order.
std::vector<std::vector<int64_t>> righe_rallentamento(const std::string& testo) {
  // Splits the text at CR LF and collects the numbers of every line beginning "rallentamento,".
  std::vector<std::vector<int64_t>> righe;
  // The text must end in CR LF, so that the final find lands on size() and ends the loop.
  for (size_t i = 0; i < testo.size(); i = testo.find("\r\n", i) + 2) {
    const std::string riga = testo.substr(i, testo.find("\r\n", i) - i);
    if (riga.rfind("rallentamento,", 0) != 0) continue;
    std::vector<int64_t> valori;
    // Every comma starts a value, so the keyword before the first comma is skipped. strtoll skips
    // leading blanks, so aligned columns read back as the same numbers.
    for (size_t v = riga.find(','); v != std::string::npos; v = riga.find(',', v + 1)) {
      valori.push_back(std::strtoll(riga.c_str() + v + 1, nullptr, 10));
    }
    righe.push_back(valori);
  }
  return righe;
}

}  // namespace

TEST(RallentamentiInversi, OgniRigaTornaAlleStesseCelle) {
  struct caso {
    const char* perche;
    std::vector<std::string> righe;
    // The written-back rows may differ from the input but compile to the same cells. An off-grid
    // -977 comes back as -1000, and an end on the start comes back as length 0.
    std::vector<std::vector<int64_t>> attese;  // the slowdown rows written back
  };
  // Start cell 101; warning cell 77; numbered cells 76 to 73.
  const caso casi[] = {
      {"end cell 81, before the start", {"rallentamento, 5000, 60, -1000, 0, 1, 60"}, {{5000, 60, -1000, 0, 1, 60}}},
      {"end cell 81 from off the grid", {"rallentamento, 5000, 60, -977, 4, 1, 0"}, {{5000, 60, -1000, 4, 1, 0}}},
      {"end on the start: the start's cell alone", {"rallentamento, 5000, 60, -20, 3, 0, 60"}, {{5000, 60, 0, 3, 0, 60}}},
      {"end on the warning, which keeps its f_tt", {"rallentamento, 5000, 60, -1200, 7, 0, 60"},
       {{5000, 60, -1200, 7, 0, 60}}},
      {"end on the warning without f_tt: as on the start", {"rallentamento, 5000, 60, -1200, 0, 0, 60"},
       {{5000, 60, 0, 0, 0, 60}}},
      {"two of the same values, one back and one on: each finds its own end",
       {"rallentamento, 5000, 60, -1000, 2, 0, 60", "rallentamento, 8000, 60, 500, 2, 0, 60"},
       {{5000, 60, -1000, 2, 0, 60}, {8000, 60, 500, 2, 0, 60}}},
      {"a station's end marker over the start, the end before it",
       {"rallentamento, 5000, 60, -1000, 2, 1, 60", stazione(5000, 2, 200)}, {{5000, 60, -1000, 2, 1, 60}}},
      {"a station's end marker over the start, a start in sight 23 cells after the warning",
       {"rallentamento, 2000, 50, 0, 1, 0, 100", stazione(1950, 5, 700), "rallentamento, 1950, 140, 500, 0, 0, 140"},
       {{2000, 50, 0, 1, 0, 100}, {1950, 140, 500, 0, 0, 140}}},
      {"a station's end marker over the warning", {"rallentamento, 5000, 60, 500, 2, 0, 60", stazione(3800, 2, 200)},
       {{5000, 60, 500, 2, 0, 60}}},
      {"a station's end marker over the warning and the end under it",
       {"rallentamento, 5000, 140, -1200, 5, 0, 60", stazione(3800, 2, 200)}, {{5000, 140, -1200, 5, 0, 60}}},
      {"a station's end marker over the warning, no d_v",
       {"rallentamento, 5000, 30, -300, 0, 0, 0", stazione(3800, 2, 200)}, {{5000, 30, -300, 0, 0, 0}}},
  };
  for (const caso& k : casi) {
    // Fixed general rows and an empty "[stazioni]" header come first. Each case's slowdown and
    // station rows follow inside that section, in the case's order.
    std::vector<std::string> righe = {"numero vetture, 8", "sabbia, 3", "orologio, 8, 0, 0", "velocita, 0, 150",
                                      "[stazioni]"};
    righe.insert(righe.end(), k.righe.begin(), k.righe.end());
    std::string treno = "[generale]\r\n";
    for (const std::string& r : righe) treno += r + "\r\n";
    area_lavoro a;
    a.nome_linea = "Valmorana";
    a.nome_treno = "Corsola";
    // Compilation must return 0 and record no error code. ASSERT stops the test at the first case
    // that does not compile.
    ASSERT_EQ(compila(a, 1, descrizioni_in_memoria(linea_con({}, 20000), treno + "[fine]\r\n"), {}), 0) << k.perche;
    ASSERT_EQ(a.codice_errore, 0) << k.perche;
    const decompilazione d = decompila(compilati_in_memoria(a), true);
    // On failure, the message shows the first listed difference and the first problem, if any.
    EXPECT_TRUE(identica(d)) << k.perche << ": "
                             << (d.confronto.differenze.empty() ? std::string() : d.confronto.differenze.front())
                             << (d.problemi.empty() ? std::string() : "; " + d.problemi.front());
    // Only slowdown rows are compared, so the station and signal rows of the written text do not
    // affect this check.
    EXPECT_EQ(righe_rallentamento(d.testo_treno), k.attese) << k.perche << "\n" << d.testo_treno;
  }
}
