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
#include <set>
#include <string>
#include <vector>

#include "app/memorizza_percorso.h"
#include "compilati_di_prova.h"
#include "json_di_prova.h"
#include "decompile/decompilazione.h"
#include "decompile/montagne_inverse.h"
#include "line/linea.h"
#include "model/arrotonda.h"
#include "model/cella_decodificata.h"
#include "model/nomi_file.h"
#include "prova_compilazione.h"
#include "reading/osservatore.h"
#include "scenari_casuali.h"
#include "train/treno.h"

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
  const valore_json letto = prova::json_letto(json);
  EXPECT_EQ(letto.at("identical"), true) << json;
  EXPECT_NE(letto.at("notes").at(0).get<std::string>().find("compiled under the names \"Valmorana\" and \"Corsola\""),
            std::string::npos)
      << json;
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

// Two mountain rows of a 95,850 m line, the second starting inside the first
// (and given kind 3): the first row's markers under the second come back, and
// so does a board whose speeds fill their digits.
TEST(DecompilaMontagne, DueRigheSovrappostePassanoPerIProgrammi) {
  cartella_temporanea c;
  const fs::path& d = c.percorso;
  scrivi_testo(d / "Lungo_linea.txt", linea_con({"[montagne]", "montagna,63650,66889,14", "montagna,66500,67448,16",
                                                 "[cartelli]", "indicatori_v, 5000, 100, 80, 60, 1, 100, 80, 60, 1"},
                                                95850));
  scrivi_testo(d / "Lungo_Breve-.txt", righe({"[generale]", "numero vetture, 5", "percentuale massa frenata, 100",
                                              "sabbia, 10", "orologio, 8 0 0", "[aderenze]", "aderenza, 0, 90",
                                              "[vel_limite]", "velocita, 0, 100", "[fine]"}));
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "Lungo_linea.txt", "Lungo_Breve-.txt", "-o", "prima"}, d), 0);
  std::string errori;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"decompile", "Lungo", "Breve", "prima", "-o", "scritte"}, d, nullptr, &errori), 0) << errori;
  EXPECT_NE(errori.find("they compile to identical files"), std::string::npos) << errori;
  const std::string linea = leggi_byte(d / "scritte" / "Lungo_linea.txt");
  EXPECT_NE(linea.find("[montagne]\r\nmontagna,   63650, 66850, 14\r\nmontagna,   66500, 67450, 13\r\n[cartelli]"),
            std::string::npos)
      << linea;
  EXPECT_NE(linea.find("indicatori_v,   5000, 100, 80, 60, 1, 100, 80, 60, 1"), std::string::npos) << linea;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"compile", "scritte/Lungo_linea.txt", "scritte/Lungo_Breve-.txt", "-o", "dopo"}, d), 0);
  for (const char* f : {"Lungo_linea.dat", "Lungo_Breve.sim", "Lungo_Breve.dat"}) {
    EXPECT_EQ(leggi_byte(d / "prima" / f), leggi_byte(d / "dopo" / f)) << f;
  }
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
  EXPECT_NE(prova::json_letto(json).at("notes").at(0).get<std::string>().find(
                "\"Val\\x1B[31mmorana\" and \"Cor\\x00sola\\x07\""),
            std::string::npos)
      << json;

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

// What a generated scenario's mountain rows do, for the figures by class.
struct classi_montagne {
  bool sovrapposte = false;    // a row's cells overlap those of an earlier row
  bool terzo_forzato = false;  // a row turned into kind 3 by the 150 m rule
  bool sotto_oggetti = false;  // a marker a row laid, or would have, where an object stands
  bool oltre_la_fine = false;  // a row ending past the line's length
};

classi_montagne classi(const scenario_casuale& s, const area_lavoro& compilata) {
  classi_montagne k;
  area_lavoro sole;  // the mountain rows alone, on empty cells
  sole.percorso.assign(compilata.percorso.size(), cella_percorso{});
  const int64_t P = ultima_cella(compilata);
  std::vector<std::pair<int64_t, int64_t>> stese;
  for (size_t i = 0; i < s.montagne.size(); ++i) {
    const montagna_scritta& m = s.montagne[i];
    const int64_t genere = m.tipo > 10 ? m.tipo - 10 : m.tipo;
    if (i > 0 && m.inizio - s.montagne[i - 1].fine <= 150 && genere != 3) k.terzo_forzato = true;
    const int64_t da = std::max<int64_t>(arrotonda(static_cast<double>(m.inizio) / 50.0), 0);
    const int64_t a = std::min<int64_t>(arrotonda(static_cast<double>(m.fine) / 50.0 - 1), P);
    if (da <= a) {
      for (const auto& [x, y] : stese) k.sovrapposte = k.sovrapposte || (da <= y && a >= x);
      stese.push_back({da, a});
    }
    k.oltre_la_fine = k.oltre_la_fine || m.fine > s.lunghezza;
    int32_t inizio = static_cast<int32_t>(m.inizio), fine = static_cast<int32_t>(m.fine), tipo = static_cast<int32_t>(m.tipo);
    memo_montagna(sole, inizio, fine, tipo);
  }
  for (size_t i = 0; i < sole.percorso.size(); ++i) {
    k.sotto_oggetti = k.sotto_oggetti || (sole.percorso[i].tipo == 11 && !cella_libera(compilata.percorso[i]));
  }
  return k;
}

// The rows of the [montagne] section of a description, and those of them
// after a comment line.
void conta_montagne(const std::string& testo, int& righe, int& commentate) {
  const size_t inizio = testo.find("[montagne]\r\n");
  const size_t fine = testo.find("\r\n[", inizio + 1);
  bool commento = false;
  for (size_t i = inizio; i < fine; i = testo.find("\r\n", i) + 2) {
    if (testo.compare(i, 9, "montagna,") == 0) {
      righe += 1;
      commentate += commento ? 1 : 0;
    }
    commento = testo.compare(i, 2, "- ") == 0;
  }
}

// A row in the cell of the row before and a row that goes back both leave the
// earlier row's value one cell: a stretch that reaches cell P - 1 needs one of
// the two, and the written descriptions may use the other.
std::string genere_confrontato(const std::string& tipo) {
  return tipo == "same-cell" || tipo == "out-of-order" ? "one cell only" : tipo;
}

std::set<std::string> generi_avvisi(const osservatore_lettura& o) {
  std::set<std::string> g;
  for (const avviso_lettura& a : o.avvisi) g.insert(a.tipo);
  return g;
}

std::set<std::string> generi_confrontati(const std::set<std::string>& generi) {
  std::set<std::string> g;
  for (const std::string& x : generi) g.insert(genere_confrontato(x));
  return g;
}

// The kinds of warning the generated descriptions raise. The observer keeps
// the first 100 warnings only: when it had to drop some, the generated train
// description is read again after the line, with a listener of its own, so
// that the kinds of its warnings are known too.
std::set<std::string> generi_generati(const scenario_casuale& s, int32_t j, const osservatore_lettura& originali) {
  std::set<std::string> g = generi_confrontati(generi_avvisi(originali));
  if (originali.avvisi_tralasciati == 0) return g;
  area_lavoro a;
  a.nome_linea = "Valmorana";
  a.nome_treno = "Corsola";
  a.scrivi_tracciato = j;
  a.punti[85].nome = a.nome_linea;
  a.punti[86].nome = a.nome_treno;
  const descrizioni sorgenti = descrizioni_in_memoria(s.linea, s.treno);
  lettura l{a, sorgenti, nullptr, lettore{}, in_nessuna, 0, 0};
  stato_linea linea;
  if (leggi_linea(l, linea) == esito::termina) return g;
  osservatore_lettura treno;
  l.osservatore = &treno;
  leggi_treno(l, linea.prossimo_cartello);
  for (const avviso_lettura& x : treno.avvisi) g.insert(genere_confrontato(x.tipo));
  return g;
}

// The rows of one keyword with no comment line before them, as numbers.
std::vector<std::vector<int64_t>> righe_senza_commento(const std::string& testo, const std::string& chiave) {
  std::vector<std::vector<int64_t>> righe;
  bool commento = false;
  for (size_t i = 0; i < testo.size(); i = testo.find("\r\n", i) + 2) {
    const std::string riga = testo.substr(i, testo.find("\r\n", i) - i);
    if (!commento && riga.compare(0, chiave.size() + 1, chiave + ",") == 0) {
      std::vector<int64_t> valori;
      for (size_t v = riga.find(','); v != std::string::npos; v = riga.find(',', v + 1)) {
        valori.push_back(std::strtoll(riga.c_str() + v + 1, nullptr, 10));
      }
      righe.push_back(valori);
    }
    commento = riga.compare(0, 2, "- ") == 0;
  }
  return righe;
}

// Decompile writes a board or a signal as dump reads its cell, wherever the
// row has no comment saying why it cannot.
void come_il_decodificatore(const area_lavoro& a, const decompilazione& d, int seme) {
  for (const std::vector<int64_t>& r : righe_senza_commento(d.testo_linea, "indicatori_v")) {
    const int64_t c = arrotonda(static_cast<double>(r[0]) / 50.0 + 1);
    const cella_decodificata o = decodifica_cella(a.percorso[static_cast<size_t>(c)], c);
    const std::vector<int64_t> letti = {r[0],
                                        valore_di(o, "vas"), valore_di(o, "vbs"), valore_di(o, "vcs"), valore_di(o, "strisces"),
                                        valore_di(o, "vad"), valore_di(o, "vbd"), valore_di(o, "vcd"), valore_di(o, "strisced")};
    EXPECT_EQ(r, letti) << "seed " << seme;
  }
  for (const std::vector<int64_t>& r : righe_senza_commento(d.testo_treno, "segnale")) {
    const int64_t c = arrotonda(static_cast<double>(r[0]) / 50.0 + 1);
    const cella_decodificata o = decodifica_cella(a.percorso[static_cast<size_t>(c)], c);
    if (o.genere != "signal") continue;  // a signal under a station's end marker is written with a comment
    const std::vector<int64_t> letti = {r[0], valore_di(o, "sx"), valore_di(o, "s1"), valore_di(o, "s2"),
                                        valore_di(o, "s3"), valore_di(o, "rapp"), valore_di(o, "dx"), valore_di(o, "d1"),
                                        valore_di(o, "d2"), valore_di(o, "d3"), valore_di(o, "tempo")};
    EXPECT_EQ(r, letti) << "seed " << seme;
  }
}

struct conteggio {
  int provate = 0, identiche = 0;
  void conta(bool vale, bool identica) {
    provate += vale ? 1 : 0;
    identiche += vale && identica ? 1 : 0;
  }
};

// The last two cells' gradients, reached by a row out of order as the reader
// allows (with a word about its order), come back as a row in the cell of the
// row before, whose word says as much (that value covers one cell), and with
// no other kind of warning the rows did not raise (the rows stand in the
// run-out, which is warned).
TEST(DecompilaPendenze, LUltimaCellaSenzaAvvisiNuovi) {
  const std::string linea = linea_con({"[pendenze]", "pendenza, 0, 5", "pendenza, 25300, 3", "pendenza, 24400, -30"}, 18400);
  const std::string treno = "[generale]\r\nnumero vetture, 1\r\nsabbia, 1\r\norologio, 1 0 0\r\n[fine]\r\n";
  area_lavoro a;
  osservatore_lettura prima;
  ASSERT_EQ(compila_in_memoria(a, linea, treno, 1, &prima), 0);
  ASSERT_EQ(a.codice_errore, 0);
  ASSERT_EQ(ultima_cella(a), 508);
  EXPECT_EQ(a.percorso[507].pendenza, 70) << "cell P - 1 holds -30";
  EXPECT_EQ(generi_avvisi(prima), (std::set<std::string>{"out-of-order", "run-out"}));
  const decompilazione d = decompila(compilati_in_memoria(a), true);
  EXPECT_TRUE(identica(d));
  area_lavoro b;
  osservatore_lettura dopo;
  compila_in_memoria(b, d.testo_linea, d.testo_treno, 1, &dopo);
  EXPECT_EQ(generi_avvisi(dopo), (std::set<std::string>{"same-cell", "run-out"}));
  EXPECT_EQ(generi_confrontati(generi_avvisi(dopo)), generi_confrontati(generi_avvisi(prima)));
}

// descriptions -> compile -> decompile -> compile gives the first compile's
// records, for every scenario that compiled with no problem (slowdowns of
// negative length among them); those written with --force after a problem
// are counted apart. The written descriptions raise no kind of warning that
// the generated ones did not, and write boards and signals as dump reads them.
TEST(DecompilaCasuali, IlGiroTornaAgliStessiFile) {
  const int prove = numero_di_prove();
  conteggio pulite, forzate, sovrapposte, terzo, sotto_oggetti, oltre, negativi;
  int generate = 0, decompilate = 0, commentate = 0, uno_a_uno = 0, senza_file = 0;
  for (int seme = 1; seme <= prove; ++seme) {
    const scenario_casuale s = genera_scenario(static_cast<uint32_t>(seme));
    area_lavoro a;
    osservatore_lettura avvisi_originali;
    const int32_t j = seme % 10 == 0 ? 0 : 1;
    if (compila_in_memoria(a, s.linea, s.treno, j, &avvisi_originali) != 0 || !dimensionato(a)) {
      senza_file += 1;
      continue;
    }
    const bool pulita = a.codice_errore == 0;
    const decompilazione d = decompila(compilati_in_memoria(a), a.scrivi_tracciato != 0);
    ASSERT_FALSE(d.guasto.has_value()) << "seed " << seme;
    (pulita ? pulite : forzate).conta(true, identica(d));
    if (!pulita) continue;
    EXPECT_TRUE(identica(d)) << "seed " << seme << ": " << d.confronto.numero_differenze << " differences, first "
                             << (d.confronto.differenze.empty() ? std::string() : d.confronto.differenze.front())
                             << (d.problemi.empty() ? std::string() : "; " + d.problemi.front());
    come_il_decodificatore(a, d, seme);
    const classi_montagne k = classi(s, a);
    sovrapposte.conta(k.sovrapposte, identica(d));
    terzo.conta(k.terzo_forzato, identica(d));
    sotto_oggetti.conta(k.sotto_oggetti, identica(d));
    oltre.conta(k.oltre_la_fine, identica(d));
    negativi.conta(s.rallentamenti_negativi > 0, identica(d));
    generate += static_cast<int>(s.montagne.size());
    conta_montagne(d.testo_linea, decompilate, commentate);
    uno_a_uno += decompila_montagne(std::vector<cella_percorso>(a.percorso.begin(), a.percorso.end()), a.punti[84].fine)
                         .marcatori_uno_a_uno
                     ? 1
                     : 0;

    area_lavoro b;
    osservatore_lettura avvisi_scritti;
    compila_in_memoria(b, d.testo_linea, d.testo_treno, j, &avvisi_scritti);
    const std::set<std::string> prima = generi_generati(s, j, avvisi_originali);
    for (const avviso_lettura& x : avvisi_scritti.avvisi) {
      EXPECT_TRUE(prima.count(genere_confrontato(x.tipo)) == 1) << "seed " << seme << ": a " << x.tipo << " warning the generated descriptions did not raise: "
                                            << x.testo;
    }
  }
  std::printf("round trips: %d clean scenarios tried, %d identical; %d forced after a problem, %d identical; "
              "%d with no files to decompile\n",
              pulite.provate, pulite.identiche, forzate.provate, forzate.identiche, senza_file);
  std::printf("clean scenarios by their mountain rows (tried/identical): overlapping %d/%d, kind 3 forced %d/%d, "
              "markers under objects %d/%d, rows past the end %d/%d\n",
              sovrapposte.provate, sovrapposte.identiche, terzo.provate, terzo.identiche, sotto_oggetti.provate,
              sotto_oggetti.identiche, oltre.provate, oltre.identiche);
  std::printf("mountain rows of the clean scenarios: %d generated, %d decompiled (%d after a comment); "
              "a row for each marker in %d scenarios\n",
              generate, decompilate, commentate, uno_a_uno);
  std::printf("clean scenarios with a slowdown of negative length (tried/identical): %d/%d\n", negativi.provate,
              negativi.identiche);
  EXPECT_GE(pulite.provate, prove / 5) << "the generator gives too few scenarios without a problem";
  EXPECT_EQ(pulite.identiche, pulite.provate);
}

}  // namespace
