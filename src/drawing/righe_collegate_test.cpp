/*
 * Tests collega_righe against a real compilation. scrivi_e_compila writes both descriptions into a
 * temporary folder for the names Prova and Treno, then compiles the same texts in memory with a
 * plan and keeps the bytes as the ones shown. The first test checks that each kind of object, in
 * cells or in slots, links to the row that placed it, including references that ordering moves and
 * cells the finishing pass adds. The second rewrites the train description after compiling. It
 * checks that changed rows, a different line name and a failing compilation mark the rows stale,
 * and that a missing file is an error.
 */
#include "drawing/righe_collegate.h"

#include <gtest/gtest.h>

#include "app/memorizza_percorso.h"
#include "platform/piattaforma.h"
#include "prova_compilazione.h"
#include "reading/osservatore.h"

namespace {

// The two descriptions written into a folder and compiled there, so that the
// bytes shown are those of a real compilation.
struct scenario_scritto {
  cartella_temporanea cartella;
  byte_mostrati mostrati;
  std::string linea, treno;
};

// The paths are kept as text through testo_da_percorso, the form collega_righe takes them in, as a
// command line would give them.
void scrivi_e_compila(scenario_scritto& s, const std::string& linea, const std::string& treno) {
  s.linea = testo_da_percorso(s.cartella.percorso / "Prova_linea.txt");
  s.treno = testo_da_percorso(s.cartella.percorso / "Prova_Treno-.txt");
  scrivi_testo(s.cartella.percorso / "Prova_linea.txt", linea);
  scrivi_testo(s.cartella.percorso / "Prova_Treno-.txt", treno);
  area_lavoro a;
  a.nome_linea = "Prova";
  a.nome_treno = "Treno";
  // The compilation reads the texts from memory; the files written above are only for
  // collega_righe to read back. A failed assertion here returns only from this helper.
  ASSERT_EQ(compila(a, 1, descrizioni_in_memoria(linea, treno)), 0);
  ASSERT_EQ(a.codice_errore, 0);
  const byte_compilati b = compilati_in_memoria(a);
  // Copies each byte vector into byte_mostrati with the plan marked present, as view would hold
  // the files after reading them.
  s.mostrati = {{b.tracciato.begin(), b.tracciato.end()}, {b.punti.begin(), b.punti.end()},
                {b.celle.begin(), b.celle.end()}, true};
}

}  // namespace

TEST(RigheCollegate, EachObjectToTheRowThatPlacedIt) {
  // The kilometre references out of order: "due" at 0, "uno" at 6000, so that
  // ordering moves them; a slowdown whose warning the finishing pass guards.
  const std::string linea = righe({"[generale]", "lunghezza percorso, 12000",
                                   "progressiva chilometrica uno, 6000, 20000, 1",
                                   "progressiva chilometrica due, 0, 5000, 0", "sfondo uno, 1",
                                   "ripetizione segnali 9 codici, 0, 9000", "[cartelli]",
                                   "cartello_indicatore, 6600, (Testo)", "pendenza, 0, 0", "[fine]"});
  const std::string treno = treno_con({"velocita, 0, 120", stazione(500, 8, 400), stazione(5500, 28, 400),
                                       "segnale, 2500, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0",
                                       "rallentamento, 3500, 60, 600, 0, 1, 60"});
  scenario_scritto s;
  scrivi_e_compila(s, linea, treno);
  righe_collegate r;
  ASSERT_FALSE(collega_righe(s.linea, s.treno, "Prova", "Treno", s.mostrati, r));
  ASSERT_EQ(r.stato, stato_righe::collegate) << r.nota;
  struct caso {
    const char* cosa;
    const std::map<int64_t, riga_collegata>* dove;
    int64_t chiave;
    uint8_t descrizione;
    int32_t riga;
  };
  // The slots come keyed by int; copying them into an int64_t map lets one caso table point at
  // either slots or cells.
  std::map<int64_t, riga_collegata> slot(r.slot.begin(), r.slot.end());
  // One row can fill both a slot and a cell. Row 8 gives the signboard's text in slot 80 and the
  // signboard in cell 133. The first station's row 3 gives slot 1 and its end marker in cell 17.
  const caso casi[] = {
      {"the reference read from \"uno\", ordered into slot 81", &slot, 81, in_linea, 3},
      {"the reference read from \"due\", ordered into slot 82", &slot, 82, in_linea, 4},
      {"the signboard's text", &slot, 80, in_linea, 8},
      {"the signboard", &r.celle, 133, in_linea, 8},
      {"the first station", &slot, 1, in_treno, 3},
      {"its end marker", &r.celle, 17, in_treno, 3},
      {"a station that marks no cell", &slot, 2, in_treno, 4},
      {"the signal", &r.celle, 51, in_treno, 5},
      {"the slowdown's warning", &r.celle, 47, in_treno, 6},
  };
  for (const caso& k : casi) {
    const auto trovata = k.dove->find(k.chiave);
    ASSERT_NE(trovata, k.dove->end()) << k.cosa;
    EXPECT_EQ(trovata->second.descrizione, k.descrizione) << k.cosa;
    EXPECT_EQ(trovata->second.riga, k.riga) << k.cosa;
  }
  EXPECT_EQ(r.celle.at(51).testo, "segnale, 2500, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0");
  // The line gives only two kilometre references, so slot 83 must have no link.
  EXPECT_EQ(slot.count(83), 0u) << "no row gave the third reference";
  ASSERT_FALSE(r.aggiunte.empty()) << "the finishing pass guards the signal before the warning";
  // Every cell in aggiunte must be missing from celle, since righe_della_compilazione moves each
  // one there.
  for (const auto& [cella, regola] : r.aggiunte) EXPECT_EQ(r.celle.count(cella), 0u) << cella;
}

TEST(RigheCollegate, RowsOfOtherFilesAreStale) {
  scenario_scritto s;
  const std::string linea = linea_con({"pendenza, 0, 0"}, 12000);
  scrivi_e_compila(s, linea, treno_con({"velocita, 0, 120", "segnale, 2500, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0"}));
  // The signal moves from 2500 to 2600 after compiling, so the train description on disk no longer
  // gives the shown bytes.
  scrivi_testo(s.cartella.percorso / "Prova_Treno-.txt",
               treno_con({"velocita, 0, 120", "segnale, 2600, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0"}));
  righe_collegate r;
  ASSERT_FALSE(collega_righe(s.linea, s.treno, "Prova", "Treno", s.mostrati, r));
  EXPECT_EQ(r.stato, stato_righe::superate);
  EXPECT_TRUE(r.celle.empty());
  EXPECT_NE(r.nota.find("stale"), std::string::npos) << r.nota;

  // Under other names the check codes differ: the same rows, other files.
  scrivi_testo(s.cartella.percorso / "Prova_Treno-.txt",
               treno_con({"velocita, 0, 120", "segnale, 2500, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0"}));
  ASSERT_FALSE(collega_righe(s.linea, s.treno, "Prova", "Treno", s.mostrati, r));
  EXPECT_EQ(r.stato, stato_righe::collegate);
  ASSERT_FALSE(collega_righe(s.linea, s.treno, "Altra", "Treno", s.mostrati, r));
  EXPECT_EQ(r.stato, stato_righe::superate);

  // A description that does not compile links nothing; one that is missing is an error.
  scrivi_testo(s.cartella.percorso / "Prova_Treno-.txt", treno_con({"segnale, 2500, 2"}));
  ASSERT_FALSE(collega_righe(s.linea, s.treno, "Prova", "Treno", s.mostrati, r));
  EXPECT_EQ(r.stato, stato_righe::superate);
  EXPECT_NE(r.nota.find("do not compile (error 25)"), std::string::npos) << r.nota;
  // A missing train description is a returned error, unlike every stale or uncompiled case above.
  EXPECT_TRUE(collega_righe(s.linea, testo_da_percorso(s.cartella.percorso / "nessuno.txt"), "Prova", "Treno",
                            s.mostrati, r));
}
