// The cell decoder against the compiler's own writers: every object the row
// procedures place reads back as the row's position and values, and every
// reading of any stored value, written again by the same procedure, gives the
// same stored value.
#include "model/cella_decodificata.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <string>

#include "line/linea.h"
#include "train/treno.h"

namespace {

std::map<std::string, int64_t> valori(const cella_decodificata& o) {
  std::map<std::string, int64_t> m;
  for (size_t i = 0; i < o.numero_valori; ++i) m[o.valori[i].nome] = o.valori[i].valore;
  return m;
}

area_lavoro area_di(int32_t lunghezza) {
  area_lavoro a;
  dimensiona(a, lunghezza);
  return a;
}

struct dado {
  std::mt19937 g;
  int tra(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
};

// The board row of a decoded board cell, placed again by the compiler's writer.
cella_percorso tabella_riscritta(const cella_decodificata& o, int32_t posizione) {
  area_lavoro b = area_di(20000);
  int32_t vas = valore_di(o, "vas"), vbs = valore_di(o, "vbs"), vcs = valore_di(o, "vcs");
  int32_t vad = valore_di(o, "vad"), vbd = valore_di(o, "vbd"), vcd = valore_di(o, "vcd");
  auto strisces = static_cast<int16_t>(valore_di(o, "strisces")), strisced = static_cast<int16_t>(valore_di(o, "strisced"));
  EXPECT_EQ(memo_indicatori_v_max(b, posizione, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced), 0);
  return b.percorso[static_cast<size_t>(posizione / 50 + 1)];
}

}  // namespace

TEST(CellaDecodificata, ASignalReadsBackAsItsRow) {
  dado d{std::mt19937(7)};
  area_lavoro a = area_di(20000);
  for (int n = 0; n < 2000; ++n) {
    int32_t posizione = 50 * d.tra(10, 300), sx = d.tra(0, 3), dx = d.tra(0, 2);
    if (3 * sx + dx > 9) dx = 9 - 3 * sx;  // the range on which valore_4 reads back
    int32_t s1 = d.tra(0, 9), s2 = d.tra(0, 9), s3 = d.tra(0, 9), rapp = d.tra(0, 9), d1 = d.tra(0, 9), d2 = d.tra(0, 9),
            d3 = d.tra(0, 9), tempo = d.tra(0, 1) ? 0 : d.tra(101, 255);
    const int32_t c = posizione / 50 + 1;
    a.percorso[static_cast<size_t>(c)] = cella_percorso{};
    ASSERT_EQ(memo_segnale(a, posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo), 0);
    const cella_decodificata o = decodifica_cella(a.percorso[static_cast<size_t>(c)], c);
    EXPECT_EQ(o.genere, "signal");
    EXPECT_EQ(o.metro, posizione);
    const std::map<std::string, int64_t> attesi = {{"s1", s1},     {"d1", d1}, {"s2", s2}, {"d2", d2},
                                                   {"s3", s3},     {"d3", d3}, {"rapp", rapp}, {"sx", sx},
                                                   {"dx", dx},     {"tempo", sx == 2 ? tempo : 0}};
    ASSERT_EQ(valori(o), attesi) << "row at " << posizione;
  }
}

// Whatever the four values hold (a d1 of 10 or more spills into s1; a
// negative value), the reading packs back into the same four values.
TEST(CellaDecodificata, AnySignalReadingPacksBackToTheStoredValues) {
  dado d{std::mt19937(17)};
  const int16_t minimo = std::numeric_limits<int16_t>::min(), massimo = std::numeric_limits<int16_t>::max();
  for (int n = 0; n < 5000; ++n) {
    cella_percorso c;
    c.tipo = 1;
    const bool piccoli = n % 2 == 0;
    c.valore_1 = static_cast<int16_t>(piccoli ? d.tra(-200, 200) : d.tra(minimo, massimo));
    c.valore_2 = static_cast<int16_t>(piccoli ? d.tra(-200, 200) : d.tra(minimo, massimo));
    c.valore_3 = static_cast<int16_t>(piccoli ? d.tra(-200, 200) : d.tra(minimo, massimo));
    c.valore_4 = static_cast<int16_t>(piccoli ? d.tra(-200, 200) : d.tra(minimo, massimo));
    const cella_decodificata o = decodifica_cella(c, 40);
    area_lavoro b = area_di(20000);
    int32_t sx = valore_di(o, "sx"), s1 = valore_di(o, "s1"), s2 = valore_di(o, "s2"), s3 = valore_di(o, "s3"),
            rapp = valore_di(o, "rapp"), dx = valore_di(o, "dx"), d1 = valore_di(o, "d1"), d2 = valore_di(o, "d2"),
            d3 = valore_di(o, "d3"), tempo = 0;
    ASSERT_EQ(memo_segnale(b, static_cast<int32_t>(o.metro), sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo), 0);
    const cella_percorso& r = b.percorso[40];
    ASSERT_EQ(r.valore_1, c.valore_1);
    ASSERT_EQ(r.valore_2, c.valore_2);
    ASSERT_EQ(r.valore_3, c.valore_3);
    ASSERT_EQ(r.valore_4, c.valore_4);
  }
}

TEST(CellaDecodificata, EveryCellOfASlowdownNamesTheSlowdownsPositionAndSpeed) {
  dado d{std::mt19937(11)};
  for (int n = 0; n < 200; ++n) {
    area_lavoro a = area_di(20000);
    int32_t posizione = 50 * d.tra(31, 300), v = 5 * d.tra(1, 40), l = 50 * d.tra(1, 60), f_tt = d.tra(0, 3),
            d_v = d.tra(1, 200);
    ASSERT_EQ(memo_rallentamento(a, posizione, v, l, f_tt, 1, d_v), 0);
    int numerate = 0;
    for (size_t i = 0; i < a.percorso.size(); ++i) {
      const cella_decodificata o = decodifica_cella(a.percorso[i], static_cast<int64_t>(i));
      if (o.genere.empty()) continue;
      std::map<std::string, int64_t> m = valori(o);
      if (o.genere == "slowdown end") {
        EXPECT_EQ(o.metro, posizione + l);
      } else if (o.genere == "numbered cell before the warning of the slowdown") {
        EXPECT_EQ(o.metro, posizione);
        ++numerate;
        continue;
      } else {
        EXPECT_EQ(o.metro, posizione) << o.genere;
      }
      EXPECT_EQ(m["v"], v) << o.genere;
      EXPECT_EQ(m["d_v"], d_v) << o.genere;
      if (o.genere != "warning of the slowdown") {
        EXPECT_EQ(m["f_tt"], f_tt) << o.genere;
      }
    }
    EXPECT_EQ(numerate, 4);
  }
}

TEST(CellaDecodificata, ASpeedBoardReadsBackItsSpeedsAndStripes) {
  dado d{std::mt19937(13)};
  area_lavoro a = area_di(20000);
  for (int n = 0; n < 1000; ++n) {
    int32_t posizione = 50 * d.tra(1, 300);
    int32_t vas = 5 * d.tra(0, 300), vbs = 5 * d.tra(0, 300), vcs = 5 * d.tra(0, 300);
    int32_t vad = 5 * d.tra(0, 99), vbd = 5 * d.tra(0, 99), vcd = 5 * d.tra(0, 99);
    auto strisces = static_cast<int16_t>(d.tra(0, 9)), strisced = static_cast<int16_t>(d.tra(0, 9));
    const int32_t c = posizione / 50 + 1;
    a.percorso[static_cast<size_t>(c)] = cella_percorso{};
    ASSERT_EQ(memo_indicatori_v_max(a, posizione, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced), 0);
    const cella_decodificata o = decodifica_cella(a.percorso[static_cast<size_t>(c)], c);
    EXPECT_EQ(o.metro, posizione);
    const std::map<std::string, int64_t> attesi = {{"vas", vas}, {"vbs", vbs}, {"vcs", vcs}, {"strisces", strisces},
                                                   {"vad", vad}, {"vbd", vbd}, {"vcd", vcd}, {"strisced", strisced}};
    ASSERT_EQ(valori(o), attesi);
  }
}

// Speeds that the packing cannot keep as written read as the stored value
// allows, and that reading packs back to the same value; any stored value does.
TEST(CellaDecodificata, ABoardReadingPacksBackWhateverWasWritten) {
  struct caso {
    int32_t s, d;        // as written
    int16_t impaccato;   // as stored
    int32_t letto_s, letto_d;
  };
  const caso casi[] = {
      {100, 100, 2020, 100, 100},  // exact: d in the units and tens
      {7, 0, 140, 5, 200},         // s off the 5 km/h step spills into d
      {83, 80, 1676, 80, 380},
      {5, 500, 200, 10, 0},        // d above 495 carries into s
      {-5, 0, -100, -5, 0},
      {0, -5, -1, 0, -5},
  };
  for (const caso& k : casi) {
    area_lavoro a = area_di(20000);
    int32_t s = k.s, d = k.d, zero = 0;
    int16_t strisce = 0;
    ASSERT_EQ(memo_indicatori_v_max(a, 1000, s, zero, zero, strisce, d, zero, zero, strisce), 0);
    const cella_percorso& c = a.percorso[21];
    EXPECT_EQ(c.valore_1, k.impaccato) << k.s << "/" << k.d;
    const cella_decodificata o = decodifica_cella(c, 21);
    EXPECT_EQ(valore_di(o, "vas"), k.letto_s) << k.s << "/" << k.d;
    EXPECT_EQ(valore_di(o, "vad"), k.letto_d) << k.s << "/" << k.d;
  }
  dado g{std::mt19937(19)};
  for (int n = 0; n < 5000; ++n) {
    cella_percorso c;
    c.tipo = 6;
    c.valore_1 = static_cast<int16_t>(g.tra(-32768, 32767));
    c.valore_2 = static_cast<int16_t>(g.tra(-2000, 2000));
    c.valore_3 = static_cast<int16_t>(g.tra(0, 2100));
    c.valore_4 = static_cast<int16_t>(g.tra(-32768, 32767));
    const cella_percorso r = tabella_riscritta(decodifica_cella(c, 41), 2000);
    ASSERT_EQ(r.valore_1, c.valore_1);
    ASSERT_EQ(r.valore_2, c.valore_2);
    ASSERT_EQ(r.valore_3, c.valore_3);
    ASSERT_EQ(r.valore_4, c.valore_4);
  }
}

TEST(CellaDecodificata, CellOneCarriesTheHeaderAfterItsObject) {
  cella_percorso c;
  c.velocita = 32;
  c.pendenza = 88;
  const cella_decodificata binario = decodifica_cella(c, 5);
  EXPECT_EQ(binario.velocita_kmh, 160);
  EXPECT_EQ(binario.pendenza, -12);
  EXPECT_TRUE(binario.genere.empty());
  c.valore_1 = 5121;
  c.valore_2 = 2628;
  const cella_decodificata testa = decodifica_cella(c, 1);
  EXPECT_EQ(testa.genere, "header");
  EXPECT_EQ(valori(testa), (std::map<std::string, int64_t>{{"stamp", 5121}, {"check_code", 2628}}));
  EXPECT_EQ(valori(decodifica_cella(c, 9)).at("valore_1"), 5121) << "elsewhere a stray value is shown as it stands";

  // A signal at 0 m stands in cell 1 with s1, d1, s2 and d2 at 0, as the
  // stamps require; they read as 0, and the stamps follow.
  c.tipo = 1;
  c.valore_3 = 31;
  c.valore_4 = 8;
  const cella_decodificata segnale = decodifica_cella(c, 1);
  EXPECT_EQ(segnale.genere, "signal");
  EXPECT_EQ(segnale.metro, 0);
  EXPECT_EQ(valore_di(segnale, "s1", -1), 0);
  EXPECT_EQ(valore_di(segnale, "d2", -1), 0);
  EXPECT_EQ(valore_di(segnale, "s3"), 3);
  EXPECT_EQ(valore_di(segnale, "stamp"), 5121);
  EXPECT_EQ(valore_di(segnale, "check_code"), 2628);
}

// An end marker keeps what an object under it left in the values it does not
// write, and shows it.
TEST(CellaDecodificata, AnEndMarkerShowsWhatStoodUnderIt) {
  cella_percorso c;
  c.tipo = 10;
  c.valore_1 = 3;
  EXPECT_EQ(valori(decodifica_cella(c, 30)), (std::map<std::string, int64_t>{{"station", 3}}));
  c.valore_4 = 8;
  c.tempo = 125;
  const cella_decodificata o = decodifica_cella(c, 30);
  EXPECT_EQ(o.metro, 1550);
  EXPECT_EQ(valore_di(o, "valore_4"), 8);
  EXPECT_EQ(valore_di(o, "tempo"), 125);
}
