// The decompiler's round trip: the embedded scenario through the real programs
// (sources, compile, decompile, compile again: the same bytes), many random
// scenarios in process (descriptions, compile, decompile, compile: the first
// compile's records), and files that are not compiled files.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/memorizza_percorso.h"
#include "compilati_di_prova.h"
#include "json_di_prova.h"
#include "decompile/decompilazione.h"
#include "model/nomi_file.h"
#include "prova_compilazione.h"
#include "reading/osservatore.h"
#include "scenari_casuali.h"

namespace {

namespace fs = std::filesystem;

const char* const compilati[] = {"Valmorana_linea.dat", "Valmorana_Corsola.sim", "Valmorana_Corsola.dat"};

// The embedded scenario's sources in `d`, compiled into `d`/c.
void compila_incorporato(const fs::path& d) {
  ASSERT_EQ(esegui(SCENARIO_EXE, {"sources", "."}, d), 0);
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "-o", "c"}, d), 0);
}

TEST(DecompilaIncorporato, RitornaAgliStessiByte) {
  cartella_temporanea c;
  const fs::path& d = c.percorso;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"sources", "."}, d), 0);
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "Valmorana_linea.txt", "Valmorana_Corsola-.txt", "-o", "prima"}, d), 0);
  std::string errori;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"decompile", "Valmorana", "Corsola", "prima", "-o", "scritte"}, d, nullptr, &errori), 0)
      << errori;
  const std::string linea = leggi_byte(d / "scritte" / "Valmorana_linea.txt");
  const std::string treno = leggi_byte(d / "scritte" / "Valmorana_Corsola-.txt");
  // The embedded scenario needs no row off the usual layout.
  EXPECT_EQ(linea.find("\r\n-"), std::string::npos);
  EXPECT_EQ(treno.find("\r\n-"), std::string::npos);
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "scritte/Valmorana_linea.txt", "scritte/Valmorana_Corsola-.txt", "-o", "dopo"},
                   d, nullptr, &errori),
            0);
  EXPECT_EQ(errori, "") << "the written descriptions compile without a warning";
  for (const char* f : compilati) EXPECT_EQ(leggi_byte(d / "prima" / f), leggi_byte(d / "dopo" / f)) << f;

  // Without --force nothing is written over the descriptions.
  EXPECT_EQ(esegui(SCENARIO_EXE, {"decompile", "Valmorana", "Corsola", "prima", "-o", "scritte"}, d, nullptr, &errori), 2);
  EXPECT_NE(errori.find("already exists"), std::string::npos) << errori;
  EXPECT_EQ(esegui(SCENARIO_EXE, {"decompile", "Valmorana", "Corsola", "prima", "-o", "scritte", "--force"}, d), 0);

  // Files renamed after compiling: found under the new names, compared under
  // the names their check codes come from.
  fs::create_directories(d / "rinominati");
  fs::copy_file(d / "prima" / "Valmorana_linea.dat", d / "rinominati" / "Alto_linea.dat");
  fs::copy_file(d / "prima" / "Valmorana_Corsola.sim", d / "rinominati" / "Alto_Basso.sim");
  fs::copy_file(d / "prima" / "Valmorana_Corsola.dat", d / "rinominati" / "Alto_Basso.dat");
  std::string json;
  EXPECT_EQ(esegui(SCENARIO_EXE, {"decompile", "Alto", "Basso", "rinominati", "--json"}, d, &json), 0);
  EXPECT_NE(json.find("\"identical\": true"), std::string::npos) << json;
  EXPECT_NE(json.find("compiled under the names \\\"Valmorana\\\" and \\\"Corsola\\\""), std::string::npos) << json;
  EXPECT_TRUE(fs::exists(d / "Alto_Basso-.txt"));

  // Without a plan: no curve rows, and back with --no-plan.
  fs::remove(d / "prima" / "Valmorana_linea.dat");
  ASSERT_EQ(esegui(SCENARIO_EXE, {"decompile", "Valmorana", "Corsola", "prima", "-o", "senza"}, d), 0);
  EXPECT_EQ(leggi_byte(d / "senza" / "Valmorana_linea.txt").find("curva"), std::string::npos);
}

TEST(DecompilaIncorporato, FileGuastiNonScrivonoNulla) {
  cartella_temporanea c;
  const fs::path& d = c.percorso;
  ASSERT_NO_FATAL_FAILURE(compila_incorporato(d));
  const std::string celle = leggi_byte(d / "c" / "Valmorana_Corsola.dat");
  struct caso {
    const char* perche;
    std::string contenuto;
    const char* messaggio;
  };
  std::string senza_timbro = celle;
  senza_timbro[16] = 0;  // valore_1 of cell 1: 5121 no longer
  const caso casi[] = {
      {"a cell cut short", celle.substr(0, celle.size() - 7), "byte offset 70365"},
      {"no header stamp", senza_timbro, "byte offset 16: no header stamp 5121"},
      {"a foreign file", std::string("GIF89a") + std::string(100, 'x'), "byte offset 105"},
  };
  for (const caso& k : casi) {
    scrivi_testo(d / "c" / "Valmorana_Corsola.dat", k.contenuto);
    scrivi_testo(d / "Valmorana_linea.txt", "earlier");
    std::string errori;
    EXPECT_EQ(esegui(SCENARIO_EXE, {"decompile", "Valmorana", "Corsola", "c", "--force"}, d, nullptr, &errori), 1) << k.perche;
    EXPECT_NE(errori.find(std::string("Valmorana_Corsola.dat: error at ") + k.messaggio), std::string::npos)
        << k.perche << ": " << errori;
    EXPECT_EQ(leggi_byte(d / "Valmorana_linea.txt"), "earlier") << k.perche;
  }
  std::string errori;
  EXPECT_EQ(esegui(SCENARIO_EXE, {"decompile", "Valmorana", "Assente", "c"}, d, nullptr, &errori), 2);
  EXPECT_EQ(esegui(SCENARIO_EXE, {"decompile", "../fuori", "Corsola", "c"}, d, nullptr, &errori), 2);
}

// The names a compiled file holds are the file's bytes: a control byte among
// them is shown escaped in decompile's note, and a NUL does not cut it short.
// The descriptions written keep every byte.
TEST(DecompilaIncorporato, NomiConByteDiControlloSiMostranoEscapati) {
  cartella_temporanea c;
  const fs::path& d = c.percorso;
  ASSERT_NO_FATAL_FAILURE(compila_incorporato(d));
  const std::string sim = leggi_byte(d / "c" / "Valmorana_Corsola.sim");
  std::array<punto, numero_punti> punti;
  ASSERT_FALSE(decodifica_punti({reinterpret_cast<const uint8_t*>(sim.data()), sim.size()}, punti));
  punti[85].nome = "Val\x1b[31mmorana";
  punti[86].nome = std::string("Cor\0sola\x07", 9);
  prova::scrivi(d / "c" / "Valmorana_Corsola.sim", prova::byte_punti(punti));

  std::string errori, json;
  esegui(SCENARIO_EXE, {"decompile", "Valmorana", "Corsola", "c", "-o", "testo"}, d, nullptr, &errori);
  EXPECT_NE(errori.find("note: the files were compiled under the names \"Val\\x1B[31mmorana\" and "
                        "\"Cor\\x00sola\\x07\" (their check codes come from those)"),
            std::string::npos)
      << errori;
  EXPECT_EQ(errori.find('\x1b'), std::string::npos);
  EXPECT_EQ(errori.find('\0'), std::string::npos);
  EXPECT_EQ(errori.find('\x07'), std::string::npos);
  esegui(SCENARIO_EXE, {"decompile", "Valmorana", "Corsola", "c", "-o", "json", "--json"}, d, &json);
  EXPECT_TRUE(prova::json_valido(json)) << json;
  EXPECT_NE(json.find("\"Val\\\\x1B[31mmorana\\\" and \\\"Cor\\\\x00sola"), std::string::npos) << json;

  // A station's name is written into the description as it is, and compiles
  // back to the same bytes.
  punti[85].nome = "Valmorana";
  punti[86].nome = "Corsola";
  punti[1].nome += "\x1b[31m\x01";
  prova::scrivi(d / "c" / "Valmorana_Corsola.sim", prova::byte_punti(punti));
  EXPECT_EQ(esegui(SCENARIO_EXE, {"decompile", "Valmorana", "Corsola", "c", "-o", "stazione"}, d, nullptr, &errori), 0)
      << errori;
  EXPECT_NE(leggi_byte(d / "stazione" / "Valmorana_Corsola-.txt").find(punti[1].nome), std::string::npos);
}

// A plan out of the form every compiled plan has is read metre by metre: a
// point no plan holds is refused at its metre, with nothing written; a point
// one bit off its step is written as the closest descriptions and listed.
TEST(DecompilaIncorporato, UnPianoFuoriFormaSiLeggeMetroPerMetro) {
  cartella_temporanea c;
  const fs::path& d = c.percorso;
  ASSERT_NO_FATAL_FAILURE(compila_incorporato(d));
  const fs::path file = d / "c" / "Valmorana_linea.dat";
  const std::string byte = leggi_byte(file);
  piano_per_metro piano;
  ASSERT_FALSE(decodifica_tracciato(std::span(reinterpret_cast<const uint8_t*>(byte.data()), byte.size()), piano));
  auto con_metro = [&](int componente, size_t metro, double valore) {
    piano_per_metro p = piano;
    p.valore[static_cast<size_t>(componente)][metro] = valore;
    prova::scrivi(file, prova::byte_tracciato(p));
  };

  con_metro(1, 63024, 1e10);
  scrivi_testo(d / "Valmorana_linea.txt", "earlier");
  std::string errori;
  EXPECT_EQ(esegui(SCENARIO_EXE, {"decompile", "Valmorana", "Corsola", "c", "--force"}, d, nullptr, &errori), 1);
  EXPECT_NE(errori.find("Valmorana_linea.dat: error at byte offset "), std::string::npos) << errori;
  EXPECT_NE(errori.find("component 1, metre 63024: y = 10000000000 is "), std::string::npos) << errori;
  EXPECT_EQ(leggi_byte(d / "Valmorana_linea.txt"), "earlier");

  con_metro(0, 5000, std::nextafter(piano.valore[0][5000], 1e9));
  EXPECT_EQ(esegui(SCENARIO_EXE, {"decompile", "Valmorana", "Corsola", "c", "--force"}, d, nullptr, &errori), 1);
  EXPECT_NE(errori.find("cannot be expressed: plan metre 5000 follows from no curvature of the six classes"),
            std::string::npos) << errori;
  EXPECT_NE(errori.find("Valmorana_linea.dat: differs: plan metre 5000 component 0"), std::string::npos) << errori;
  EXPECT_NE(leggi_byte(d / "Valmorana_linea.txt"), "earlier");
}


int32_t compila_in_memoria(area_lavoro& a, const std::string& linea, const std::string& treno, int32_t j,
                           osservatore_lettura* osservatore = nullptr) {
  a.nome_linea = "Valmorana";
  a.nome_treno = "Corsola";
  const descrizioni sorgenti = descrizioni_in_memoria(linea, treno);
  opzioni_compilazione opzioni;
  opzioni.osservatore = osservatore;
  return compila(a, j, sorgenti, opzioni);
}

int numero_di_prove() {
  const char* n = std::getenv("VALMORANA_ROUND_TRIPS");
  return n != nullptr ? std::atoi(n) : 300;
}

// descriptions -> compile -> decompile -> compile gives the first compile's
// records, for every scenario that compiled with no problem; those written
// with --force after a problem are counted apart.
TEST(DecompilaCasuali, IlGiroTornaAgliStessiFile) {
  const int prove = numero_di_prove();
  int pulite = 0, pulite_identiche = 0, forzate = 0, forzate_identiche = 0;
  for (int seme = 1; seme <= prove; ++seme) {
    const scenario_casuale s = genera_scenario(static_cast<uint32_t>(seme));
    area_lavoro a;
    const int32_t j = seme % 10 == 0 ? 0 : 1;
    if (compila_in_memoria(a, s.linea, s.treno, j) != 0 || !dimensionato(a)) continue;
    const bool pulita = a.codice_errore == 0;
    const decompilazione d = decompila(compilati_in_memoria(a), a.scrivi_tracciato != 0);
    ASSERT_FALSE(d.guasto.has_value()) << "seed " << seme;
    (pulita ? pulite : forzate) += 1;
    (pulita ? pulite_identiche : forzate_identiche) += identica(d) ? 1 : 0;
    if (!pulita) continue;
    EXPECT_TRUE(identica(d)) << "seed " << seme << ": " << d.confronto.numero_differenze << " differences, first "
                             << (d.confronto.differenze.empty() ? std::string() : d.confronto.differenze.front())
                             << (d.problemi.empty() ? std::string() : "; " + d.problemi.front());
    // Descriptions without a row off the usual layout compile without a
    // warning about their layout. The warnings about values are left out:
    // where the cells keep a value otherwise than any in-range value would
    // write it (a tempo of 44, a first station's scelta_c), the row that
    // writes those bytes again holds the same value out of range, and rows
    // stand in the run-out where the scenario's own rows did.
    if (d.testo_linea.find("\r\n-") == std::string::npos && d.testo_treno.find("\r\n-") == std::string::npos) {
      area_lavoro b;
      osservatore_lettura o;
      compila_in_memoria(b, d.testo_linea, d.testo_treno, j, &o);
      for (const avviso_lettura& x : o.avvisi) {
        const std::string tipo = x.tipo;
        const bool di_valore = tipo == "value-changed" || tipo == "value-out-of-range" || tipo == "run-out" ||
                               tipo == "time-of-day" || tipo == "speed-step";
        if (!di_valore) ADD_FAILURE() << "seed " << seme << ": " << x.testo;
      }
    }
  }
  std::printf("round trips: %d clean scenarios tried, %d identical; %d forced after a problem, %d identical\n", pulite,
              pulite_identiche, forzate, forzate_identiche);
  EXPECT_GE(pulite, prove / 5) << "the generator gives too few scenarios without a problem";
  EXPECT_EQ(pulite_identiche, pulite);
}

}  // namespace
