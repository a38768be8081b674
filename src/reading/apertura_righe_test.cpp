// Every row that stands along the line opens alike, in either description:
// the cell its kind's rule gives its position, the position check that ends
// the row loop with code 15, and the warnings about a position off the grid
// or past the line's end.
#include "reading/apertura_righe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/memorizza_percorso.h"
#include "prova_compilazione.h"
#include "reading/osservatore.h"

namespace {

struct lettura_di_prova {
  area_lavoro a;
  osservatore_lettura o;
  std::vector<std::string> avvisi(const char* tipo) const {
    std::vector<std::string> testi;
    for (const avviso_lettura& v : o.avvisi) {
      if (std::string(v.tipo) == tipo) testi.push_back(v.testo);
    }
    return testi;
  }
};

// The row at `posizione`, then the same row at 2530 m, read by both halves of
// the compilation.
void leggi_righe(lettura_di_prova& x, bool del_treno, const std::string& riga, int32_t posizione) {
  auto a = [&](int32_t p) {
    std::string r = riga;
    r.replace(r.find('#'), 1, std::to_string(p));
    return r;
  };
  const std::string linea = del_treno ? linea_con({}) : linea_con({a(posizione), a(2530)});
  const std::string treno = del_treno ? treno_con({"numero vetture, 8", "sabbia, 3", "orologio, 8, 0, 0", a(posizione), a(2530)})
                                      : treno_minimo();
  memorizza_dati(x.a, descrizioni_in_memoria(linea, treno), &x.o);
}

TEST(AperturaRighe, EveryRowAlongTheLineOpensByItsKindsCellRule) {
  struct caso {
    const char* riga;  // '#' stands for the position
    bool del_treno;
    int64_t cella_2530;  // the cell the rule gives 2530 m: 51 for p / 50, 52 for p / 50 + 1
  };
  const caso casi[] = {
      {"pendenza, #, 5", false, 51},
      {"indicatori_v, #, 100, 0, 0, 0, 60, 0, 0, 0", false, 52},
      {"cartello_indicatore, #, (VIA)", false, 52},
      {"velocita, #, 100", true, 51},
      {"aderenza, #, 90", true, 51},
      {"segnale, #, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0", true, 52},
      {"rallentamento, #, 60, 500, 0, 0, 0", true, 52},
      {"abbattimento, #, 270", true, 51},
  };
  // The embedded line's 227550 m give P = 4691: the check takes positions up
  // to 50 x 4691 - 100 = 234450.
  for (const caso& c : casi) {
    SCOPED_TRACE(c.riga);
    const std::string cella = std::to_string(c.cella_2530);
    lettura_di_prova in_linea;
    leggi_righe(in_linea, c.del_treno, c.riga, 230000);
    EXPECT_EQ(in_linea.a.codice_errore, 0);
    EXPECT_EQ(in_linea.avvisi("run-out").size(), 1u);
    EXPECT_EQ(in_linea.avvisi("off-grid"),
              std::vector<std::string>{"position 2530 m is not a multiple of 50: the row lands in cell " + cella + " (" +
                                       std::to_string(c.cella_2530 * 50) + " m), as at 2550 m"});

    // A row past the check is code 15 at its position, and the rows after it
    // are not read: the one at 2530 m is not warned about.
    lettura_di_prova oltre;
    leggi_righe(oltre, c.del_treno, c.riga, 234451);
    EXPECT_EQ(oltre.a.codice_errore, 15);
    EXPECT_EQ(oltre.a.posizione_errore, 234451);
    EXPECT_TRUE(oltre.avvisi("off-grid").empty());
    EXPECT_TRUE(oltre.avvisi("run-out").empty());
  }
}

}  // namespace
