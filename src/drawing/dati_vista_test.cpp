#include "drawing/dati_vista.h"

#include <gtest/gtest.h>

#include "app/memorizza_percorso.h"
#include "content/contenuto.h"
#include "content/emissione.h"
#include "prova_compilazione.h"

// The page of what serve has just compiled and the page of the same files
// read back must draw the same: the data agree byte for byte, for the
// embedded scenario with its plan and without.
TEST(DatiVista, AWorkspaceAndItsFilesReadBackGiveTheSameData) {
  for (int32_t j : {1, 0}) {
    compilato c;
    compila_testi(c, *testo_lista(righe_linea()), *testo_lista(righe_treno()), j);
    ASSERT_EQ(c.a.codice_errore, 0);
    const byte_compilati b = compilati_in_memoria(c.a);
    scenario_compilato letto;
    if (j != 0) {
      ASSERT_FALSE(decodifica_tracciato(b.tracciato, letto.tracciato));
    }
    ASSERT_FALSE(decodifica_punti(b.punti, letto.punti));
    ASSERT_FALSE(decodifica_celle(b.celle, letto.percorso));
    EXPECT_EQ(json_in_riga(json_scenario(scenario_dell_area(c.a), "L", "T", nullptr)),
              json_in_riga(json_scenario(letto, "L", "T", nullptr)))
        << j;
  }
}
