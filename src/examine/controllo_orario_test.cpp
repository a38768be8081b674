// The timetable check on small scenarios compiled in process: least times
// worked by hand, and what each leg comes to.
#include "examine/controllo_orario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prova_compilazione.h"

namespace {

// A station of kind 28 (it marks no cell) with its time, "H, M, S".
std::string fermata(int32_t posizione, const std::string& ora, const std::string& nome) {
  // The time is spliced into its place in an otherwise zeroed station row, so each stop differs
  // only by position, time and name.
  return stazione(posizione, 28, 200, "0, 0, 0,  0, 0,  0,  0, 0, 0,  0,  " + ora + ",  " + nome);
}

// The rows go into a [generale] section after fixed train values and are compiled against a 20000
// m line. A compile error fails the test before the check runs.
controllo_orario controlla(const std::vector<std::string>& righe) {
  std::string treno = "[generale]\r\nnumero vetture, 8\r\nsabbia, 3\r\n";
  for (const std::string& r : righe) treno += r + "\r\n";
  treno += "[fine]\r\n";
  compilato c;
  compila_testi(c, linea_con({}, 20000), treno);
  EXPECT_EQ(c.a.codice_errore, 0);
  return controlla_orario(c.a.percorso, c.a.punti);
}

}  // namespace

// The leg under test runs 10 km, from 1000 m to 11000 m. At 100 km/h that is 10000 / (100 / 3.6) =
// 360 s.
TEST(ControlloOrario, LeastTimesWorkedByHand) {
  struct caso {
    const char* nome;
    std::vector<std::string> righe;  // after the clock at 9:00:00 and the station at 1000 m at 10:00:00
    std::string ora;                 // of the station at 11000 m
    int64_t previsto, minimo, senza_limite;
    esito_tratta esito;
    size_t note;
  };
  const std::string velocita = "velocita, 0, 100";
  // The expected minimums show the least time rounded up to a whole second: 433.8 s gives 434 and
  // 358.2 s gives 359.
  const caso casi[] = {
      {"a uniform 10 km at 100 km/h", {velocita}, "10, 6, 0", 360, 360, 0, esito_tratta::tenuta, 0},
      {"one second short", {velocita}, "10, 5, 59", 359, 360, 0, esito_tratta::troppo_presto, 0},
      // Cells 101 to 141, its start and end cells included: 2050 m at 50 km/h
      // (147.6 s) and 7950 m at 100 km/h (286.2 s).
      {"a 2 km slowdown at 50 km/h", {velocita, "rallentamento, 5000, 50, 2000, 0, 0, 0"}, "10, 7, 14", 434, 434, 0,
       esito_tratta::tenuta, 0},
      {"the slowdown, a second short", {velocita, "rallentamento, 5000, 50, 2000, 0, 0, 0"}, "10, 7, 13", 433, 434, 0,
       esito_tratta::troppo_presto, 0},
      // Cell 100 has line speed 0: its 50 m are left out (9950 m: 358.2 s).
      {"a cell of speed 0", {velocita, "velocita, 5000, 0", "velocita, 5050, 100"}, "10, 5, 59", 359, 359, 50,
       esito_tratta::tenuta, 0},
      {"a slowdown of speed 0 is left out", {velocita, "rallentamento, 5000, 0, 2000, 0, 0, 0"}, "10, 6, 0", 360, 360, 0,
       esito_tratta::tenuta, 1},
      {"a slowdown whose end comes before its start is left out",
       {velocita, "rallentamento, 5000, 50, -2000, 0, 0, 0"}, "10, 6, 0", 360, 360, 0, esito_tratta::tenuta, 1},
      {"an earlier time", {velocita}, "9, 59, 0", 86340, 360, 0, esito_tratta::prima_della_precedente, 0},
      {"twelve hours on is still a leg", {velocita}, "22, 0, 0", 43200, 360, 0, esito_tratta::tenuta, 0},
  };
  for (const caso& c : casi) {
    // The clock comes first and the case's rows next, with both stations last, so Borgo is slot 1
    // and Poggio slot 2.
    std::vector<std::string> righe = {"orologio, 9, 0, 0"};
    righe.insert(righe.end(), c.righe.begin(), c.righe.end());
    righe.push_back(fermata(1000, "10, 0, 0", "Borgo"));
    righe.push_back(fermata(11000, c.ora, "Poggio"));
    const controllo_orario r = controlla(righe);
    ASSERT_EQ(r.tratte.size(), 2u) << c.nome;
    const tratta& t = r.tratte[1];
    // The second leg starts at Borgo, not at the clock.
    EXPECT_EQ(t.slot_da, 1) << c.nome;
    EXPECT_EQ(t.previsto, c.previsto) << c.nome;
    EXPECT_EQ(t.minimo.secondi, c.minimo) << c.nome;
    EXPECT_EQ(t.minimo.metri_senza_limite, c.senza_limite) << c.nome;
    EXPECT_EQ(t.esito, c.esito) << c.nome;
    EXPECT_EQ(r.note.size(), c.note) << c.nome;
    // The clock's leg runs from the first station to itself, 0 m with a minimum of 0, so any
    // forward time keeps it.
    EXPECT_EQ(r.tratte[0].esito, esito_tratta::tenuta) << c.nome;
  }
}

// The clock at 23:00 and Borgo at 23:58 give a kept first leg. Poggio at 00:04 is then 360 s after
// Borgo, exactly the least time.
TEST(ControlloOrario, TheClockAndMidnight) {
  struct caso {
    const char* nome;
    std::string orologio, prima, seconda;
    esito_tratta esito_prima, esito_seconda;
  };
  const caso casi[] = {
      {"a run past midnight is one run", "23, 0, 0", "23, 58, 0", "0, 4, 0", esito_tratta::tenuta, esito_tratta::tenuta},
      {"past midnight, a second short", "23, 0, 0", "23, 58, 0", "0, 3, 59", esito_tratta::tenuta,
       esito_tratta::troppo_presto},
      {"the first time before the clock's start", "10, 0, 1", "10, 0, 0", "10, 6, 0", esito_tratta::prima_della_partenza,
       esito_tratta::tenuta},
      {"the first time at the clock's start", "10, 0, 0", "10, 0, 0", "10, 6, 0", esito_tratta::tenuta,
       esito_tratta::tenuta},
  };
  for (const caso& c : casi) {
    const controllo_orario r = controlla({"orologio, " + c.orologio, "velocita, 0, 100", fermata(1000, c.prima, "Borgo"),
                                          fermata(11000, c.seconda, "Poggio")});
    ASSERT_EQ(r.tratte.size(), 2u) << c.nome;
    EXPECT_EQ(r.tratte[0].slot_da, 0) << c.nome;
    // With the clock at 10:00:01 and Borgo at 10:00:00, the first leg is -1 s, which wraps to
    // 86399 and is above half a day. Poggio's leg is still measured from Borgo and kept.
    EXPECT_EQ(r.tratte[0].esito, c.esito_prima) << c.nome;
    EXPECT_EQ(r.tratte[1].esito, c.esito_seconda) << c.nome;
  }
}

TEST(ControlloOrario, StationsWithoutATimeAreLeftOutAndTheClockLegStartsAtTheFirstStation) {
  // The first station has no time: the clock's leg runs from it, 10 km, to
  // the first timed station.
  const controllo_orario r = controlla({"orologio, 9, 0, 0", "velocita, 0, 100", fermata(1000, "0, 0, 0", "Borgo"),
                                        fermata(6000, "0, 0, 0", "Piana"), fermata(11000, "9, 5, 0", "Poggio")});
  ASSERT_EQ(r.tratte.size(), 1u);
  const tratta& t = r.tratte[0];
  EXPECT_EQ(t.slot, 3);
  EXPECT_EQ(t.slot_da, 0);
  EXPECT_EQ(t.da_posizione, 1000);
  EXPECT_EQ(t.minimo.secondi, 360);
  EXPECT_EQ(t.esito, esito_tratta::troppo_presto);
  EXPECT_EQ(testo_rilievo(r, t),
            "Poggio at 09:05:00 is 1 min too early: from the clock's start (09:00:00, at Borgo, 10.0 km before) the "
            "line's limits allow 09:06:00 at the earliest");
}

TEST(ControlloOrario, FindingsInWords) {
  // Cells from 10000 m to 10300 m have speed 0, so 300 m of Poggio's 19300 m leg have no limit.
  // The other 19000 m at 100 km/h take 684 s, against 600 s scheduled, which is 84 s short.
  const controllo_orario r =
      controlla({"orologio, 18, 50, 0", "velocita, 0, 100", "velocita, 10000, 0", "velocita, 10300, 100",
                 fermata(1000, "19, 2, 0", "Borgo"), fermata(20300, "19, 12, 0", "Poggio"), fermata(22000, "19, 11, 0", "")});
  ASSERT_EQ(r.tratte.size(), 3u);
  EXPECT_EQ(testo_rilievo(r, r.tratte[0]), "");
  // 19000 m at 100 km/h: 684 s; 300 m without a limit.
  EXPECT_EQ(testo_rilievo(r, r.tratte[1]),
            "Poggio at 19:12:00 is 1 min 24 s too early: from Borgo (19:02:00, 19.3 km before) the line's limits allow "
            "19:13:24 at the earliest (300 m of the leg have no known limit and are not counted)");
  // The unnamed third station is 60 s before Poggio and 1700 m beyond it, and it is named by its
  // slot.
  EXPECT_EQ(testo_rilievo(r, r.tratte[2]),
            "station 3 at 19:11:00 is 1 min before the time of Poggio (19:12:00, 1.7 km before), the timed station "
            "before it");
}

TEST(ControlloOrario, AStationNotBeyondThePreviousTimedOneIsSkippedWithANote) {
  // Stations out of line order are error 22; with --force the workspace as it
  // stands is what the check is given. Slots written by hand here.
  std::vector<cella_percorso> celle(400);
  for (cella_percorso& c : celle) c.velocita = 20;
  std::array<punto, numero_punti> punti{};
  const int32_t posizioni[] = {1000, 11000, 9000, 15000};
  const int32_t orari[] = {36000, 36360, 36400, 36600};
  for (int i = 0; i < 4; ++i) {
    punti[static_cast<size_t>(i + 1)].posizione = posizioni[i];
    punti[static_cast<size_t>(i + 1)].orario = orari[i];
    punti[static_cast<size_t>(i + 1)].nome = "F" + std::to_string(i + 1);
  }
  // Slot 86's valore_c is the clock's hours, so the clock starts at 9:00. F1's 36000 s is 10:00.
  punti[86].valore_c = 9;
  const controllo_orario r = controlla_orario(celle, punti);
  ASSERT_EQ(r.tratte.size(), 3u);
  EXPECT_EQ(r.tratte[2].slot, 4);
  EXPECT_EQ(r.tratte[2].slot_da, 2);
  ASSERT_EQ(r.note.size(), 1u);
  EXPECT_EQ(r.note[0].slot, 3);
  // F3 at 9000 m is not beyond F2 at 11000 m, so it is noted and skipped, and F4's leg starts at
  // F2.
  EXPECT_EQ(r.note[0].testo, "F3 (9000 m) is skipped: it does not stand beyond F2 (11000 m), the timed station before it");
}
