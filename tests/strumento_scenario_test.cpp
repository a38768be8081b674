// End-to-end tests of `scenario dump` and `scenario plot` on the embedded
// scenario as the installer compiles it.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>

#include "json_di_prova.h"
#include "prova_compilazione.h"
#include "model/lettura_compilati.h"
#include "xml_di_prova.h"

namespace {

// The installer, copied into the folder and run there, writes the scenario.
void installa_in(const cartella_temporanea& c) {
  // The installer is run with no arguments from the folder it was copied into. It writes its
  // compiled files there.
  std::filesystem::copy_file(VALMORANA_EXE, c.percorso / "valmorana");
  std::string errori;
  // stderr is captured only to explain a failure.
  ASSERT_EQ(esegui((c.percorso / "valmorana").string(), {}, c.percorso, nullptr, &errori), 0) << errori;
}

}  // namespace

// Runs the text dump of the installed cells, point table and plan, then the JSON dump with the
// plan sampled.
TEST(StrumentoScenario, DumpShowsTheWorkedExampleCellsAndSlots) {
  cartella_temporanea c;
  installa_in(c);
  std::string uscita, errori;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"dump", "Valmorana_Corsola.dat", "Valmorana_Corsola.sim", "Valmorana_linea.dat"},
                   c.percorso, &uscita, &errori),
            0)
      << errori;
  EXPECT_EQ(errori, "");
  // Each expected line is a substring of stdout. A cell is 50 m: cell 51 is at 2550 m. A cell
  // takes 15 bytes: 4692 × 15 = 70380. In the plan's component 0, the 2 integers take 4 bytes
  // each, the 234547 reals 10 bytes each, and the 2 empties 2 bytes each. That gives 8 + 2345470 +
  // 4 = 2345482 bytes, exactly half of 4690964.
  for (const char* riga : {
           "Valmorana_Corsola.dat: track cells 0 to 4691 (4692 cells, 70380 bytes), ",
           "cell 1 (50 m): tipo=0 valore_1=5121 valore_2=2628 ",                        // the header stamps
           "cell 51 (2550 m): tipo=1 valore_1=41 valore_2=0 valore_3=0 valore_4=8 tempo=0 ",  // signal at 2500
           "cell 49 (2450 m): tipo=0 valore_1=0 valore_2=0 valore_3=0 valore_4=0 tempo=0 marca=81 ",
           "cell 222 (11100 m): tipo=1 valore_1=32 valore_2=11 valore_3=11 valore_4=8 tempo=125 ",  // signal at 11050
           "cell 1914 (95700 m): tipo=12 valore_1=270 ",                                // abatement at 95700
           "cell 4309 (215450 m): tipo=4 valore_1=80 valore_2=80 ",                     // the slowdown's warning,
           "cell 4333 (216650 m): tipo=3 valore_1=80 valore_2=80 valore_3=0 ",          // start
           "cell 4373 (218650 m): tipo=2 valore_1=80 valore_2=80 valore_3=0 ",          // and end
           "cell 4553 (227650 m): tipo=10 valore_1=38 ",                                // the last station
           "Valmorana_Corsola.sim: point table, 87 slots (3448 bytes): 38 stations, 2 signboard texts, ",
           "slot 1 (station 1): tipo=8 inizio=-400 fine=400 posizione=0 ",
           "slot 85 (line header): tipo=0 inizio=",
           "Valmorana_linea.dat: line plan, metres 0 to 234550 in 2 components (469102 elements, 4690964 bytes)",
           "  component 0 (x): 2 integer, 234547 real, 2 empty",
           "  points: 234549 metres, from metre 0 to 234548",
       }) {
    EXPECT_NE(uscita.find(std::string(riga)), std::string::npos) << riga;
  }
  // The same cells in the rows' terms: each object at the position its row gives.
  for (const char* decodificato : {
           " velocita=30 (150 km/h) pendenza=100 (gradient 0) aderenza=90; header: stamp=5121 check_code=2628\n",
           "; signal at 2500 m: s1=4 d1=1 s2=0 d2=0 s3=0 d3=0 rapp=0 sx=2 dx=2 tempo=0\n",
           "; signal at 11050 m: s1=3 d1=2 s2=1 d2=1 s3=1 d3=1 rapp=0 sx=2 dx=2 tempo=125\n",
           "; code abatement at 95700 m: code=270\n",
           "; warning of the slowdown at 216600 m: v=80 km/h d_v=80\n",
           "; slowdown start at 216600 m: v=80 km/h d_v=80 f_tt=0\n",
           "; slowdown end at 218600 m: v=80 km/h d_v=80 f_tt=0\n",
           "; numbered cell before the warning of the slowdown at 216600 m: n=4\n",
           "; end marker of station at 227700 m: station=38\n",
       }) {
    EXPECT_NE(uscita.find(std::string(decodificato)), std::string::npos) << decodificato;
  }
  // A cell with nothing but its stretch is not shown.
  EXPECT_EQ(uscita.find("\ncell 0: "), std::string::npos);
  EXPECT_NE(uscita.find(" nome=\"Valmorana\" valore_a=610 "), std::string::npos);
  // 67335 seconds is 18 × 3600 + 42 × 60 + 15, so it reads as 18:42:15.
  EXPECT_NE(uscita.find(" orario=67335 (18:42:15)\n"), std::string::npos);  // the first station's time

  // --every 50000 samples the plan at metres 0, 50000 and so on, so sample 4 below is at metre
  // 200000.
  ASSERT_EQ(esegui(SCENARIO_EXE, {"dump", "--json", "--every", "50000", "Valmorana_Corsola.dat", "Valmorana_Corsola.sim",
                                  "Valmorana_linea.dat"},
                   c.percorso, &uscita, &errori),
            0)
      << errori;
  const valore_json file = prova::json_letto(uscita).at("files");
  ASSERT_EQ(file.size(), 3u) << uscita.substr(0, 400);
  // The records, one a line: a cell by its stored fields, then in the author's terms.
  const valore_json* cella_4333 = nullptr;
  const valore_json* cella_51 = nullptr;
  // The records are located by cell number, not by position in the array, since records are
  // written only for cells that hold something.
  for (const valore_json& r : file[0].at("records")) {
    if (r.at("cell") == 4333) cella_4333 = &r;
    if (r.at("cell") == 51) cella_51 = &r;
  }
  ASSERT_NE(cella_4333, nullptr);
  ASSERT_NE(cella_51, nullptr);
  // The key order of a record is part of the output and is checked as a list.
  EXPECT_EQ(prova::chiavi(*cella_51),
            (std::vector<std::string>{"cell", "metre", "tipo", "valore_1", "valore_2", "valore_3", "valore_4", "tempo",
                                      "marca", "montagna", "velocita", "speed_kmh", "pendenza", "gradient", "aderenza",
                                      "object"}));
  EXPECT_EQ(cella_4333->at("metre"), 216650);
  EXPECT_EQ(cella_4333->at("tipo"), 3);
  EXPECT_EQ(cella_4333->at("valore_1"), 80);
  EXPECT_EQ(cella_51->at("speed_kmh"), 150);
  EXPECT_EQ(cella_51->at("pendenza"), 100);
  EXPECT_EQ(cella_51->at("gradient"), 0);
  EXPECT_EQ(cella_51->at("aderenza"), 90);
  const valore_json& segnale = cella_51->at("object");
  EXPECT_EQ(prova::chiavi(segnale), (std::vector<std::string>{"kind", "metre", "s1", "d1", "s2", "d2", "s3", "d3", "rapp",
                                                              "sx", "dx", "tempo"}));
  EXPECT_EQ(segnale.at("kind"), "signal");
  EXPECT_EQ(segnale.at("metre"), 2500);
  EXPECT_EQ(segnale.at("s1"), 4);
  // Every record and every sample takes exactly one line, and the JSON has 2 + 3 × 2 other lines
  // besides.
  EXPECT_EQ(std::count(uscita.begin(), uscita.end(), '\n'),
            2 + 3 * 2 + file[0].at("records").size() + file[1].at("records").size() + file[2].at("samples").size());
  const valore_json& campione = file[2].at("samples").at(4);
  EXPECT_EQ(campione.at("metre"), 200000);
  EXPECT_TRUE(campione.at("x").is_number()) << campione;
}

TEST(StrumentoScenario, PlotNamesEveryNamedStationOnceInThePlanAndTheProfile) {
  cartella_temporanea c;
  installa_in(c);
  std::string errori;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"plot", "-o", "pagina.svg", "Valmorana", "Corsola"}, c.percorso, nullptr, &errori), 0)
      << errori;
  prova::documento_xml d = prova::analizza_xml(leggi_byte(c.percorso / "pagina.svg"));
  ASSERT_TRUE(d.valido) << d.errore;

  scenario_compilato s;
  ASSERT_FALSE(carica_scenario(c.percorso, "Valmorana", "Corsola", s));
  std::map<std::string, int> attese;
  int senza_nome = 0;
  // The point table's station slots are 1 to numero_stazioni; slot 0 is not a station.
  for (int slot = 1; slot <= numero_stazioni(s.punti); ++slot) {
    const std::string& nome = s.punti[static_cast<size_t>(slot)].nome;
    if (nome.empty()) {
      ++senza_nome;
    } else {
      ++attese[nome];  // the embedded names are ASCII: the same bytes in UTF-8
    }
  }
  // 37 distinct names plus one unnamed station make the 38 stations the dump reports. The map
  // counts repeats, so each name must appear as often as its stations in both drawings.
  EXPECT_EQ(attese.size(), 37u);
  EXPECT_EQ(senza_nome, 1);  // the station at 11900

  EXPECT_EQ(prova::testi_di_classe(d, "plan-station"), attese);
  EXPECT_EQ(prova::testi_di_classe(d, "profile-station"), attese);
}

// One damaged double of the embedded plan (component 1, metre 63024), as
// flipping bytes of the file finds: every reader refuses the plan at that
// metre, naming the value, before drawing or printing any of it.
TEST(StrumentoScenario, ADamagedPointOfThePlanIsRefusedByDumpAndPlot) {
  cartella_temporanea c;
  installa_in(c);
  const std::filesystem::path file = c.percorso / "Valmorana_linea.dat";
  const std::string buono = leggi_byte(file);
  ASSERT_EQ(buono.size(), 4690964u);
  // Each component: metres 0 and 1 of 4 bytes, then 10 bytes a metre.
  const size_t valore = buono.size() / 2 + 8 + (63024 - 2) * 10 + 2;
  // Checking the bytes just before the offset makes a change in the file's layout fail here rather
  // than in the readers.
  ASSERT_EQ(buono.substr(valore - 2, 2), std::string("\x05\x00", 2));
  struct caso { double y; const char* scritto; };
  // Each case is one bad double with the text the readers must print for it. Very large values are
  // refused like NaN and infinity.
  const caso casi[] = {
      {1e10, "y = 10000000000 is "}, {1e11, "y = 100000000000 is "}, {1e12, "y = 1000000000000 is "},
      {std::numeric_limits<double>::quiet_NaN(), "y = nan is not a finite number"},
      {std::numeric_limits<double>::infinity(), "y = inf is not a finite number"},
  };
  for (const caso& k : casi) {
    std::string danneggiato = buono;
    // The double is written in the machine's byte order over the 8 bytes of the value.
    std::memcpy(danneggiato.data() + valore, &k.y, sizeof k.y);
    scrivi_testo(file, danneggiato);
    const std::string atteso = "Valmorana_linea.dat: error at byte offset " + std::to_string(valore) +
                               ": component 1, metre 63024: " + k.scritto;
    // dump and plot must both exit with 1 and give the same message, naming the file's byte
    // offset, the component and the metre.
    for (const std::vector<std::string>& comando :
         {std::vector<std::string>{"dump", "Valmorana_linea.dat"},
          std::vector<std::string>{"plot", "-o", "pagina.svg", "Valmorana", "Corsola"}}) {
      std::string errori;
      EXPECT_EQ(esegui(SCENARIO_EXE, comando, c.percorso, nullptr, &errori), 1) << comando[0] << " " << k.scritto;
      EXPECT_NE(errori.find(atteso), std::string::npos) << comando[0] << ": " << errori;
    }
    // No picture is left behind, since plot refuses the plan before it writes any of it.
    EXPECT_FALSE(std::filesystem::exists(c.percorso / "pagina.svg"));
  }
}
