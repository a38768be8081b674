/*
 * Checks the readers of the three compiled files (the track cells, the 87-slot point table and the
 * per-metre plan), the plan's step bound, the reading of a file's kind from its name, and
 * `carica_scenario`, which loads all three files of a line and train. Each decoder takes the bytes
 * and an output and returns nothing on success; on failure it returns an offset and a reason, and
 * the tests match the reason by substring. Bytes are either built by the `prova` helpers or
 * written by `compila_testi` and `scrivi_compilati`. They are then read back and compared field by
 * field with the `uguali` overloads.
 */
#include "model/lettura_compilati.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/memorizza_percorso.h"
#include "compilati_di_prova.h"
#include "prova_compilazione.h"

using prova::byte_file;

namespace {

// Every field is non-zero, so a field read from the wrong byte shows. 5121 is 0x1401 and -2 is
// 0xFFFE, which gives the little-endian byte pairs 0x01,0x14 and 0xFE,0xFF of the first test. The
// 255 in `pendenza` fills a whole byte.
cella_percorso cella_segnale() {
  cella_percorso c;
  c.tipo = 1;
  c.valore_1 = 5121;
  c.valore_2 = -2;
  c.valore_3 = 11;
  c.valore_4 = 8;
  c.tempo = 125;
  c.marca = 81;
  c.montagna = 3;
  c.velocita = 30;
  c.pendenza = 255;
  c.aderenza = 7;
  return c;
}

// Compares the eleven fields `cella_segnale` sets; the round trips rely on these being the fields
// a cell is decoded into.
bool uguali(const cella_percorso& a, const cella_percorso& b) {
  return a.tipo == b.tipo && a.valore_1 == b.valore_1 && a.valore_2 == b.valore_2 && a.valore_3 == b.valore_3 &&
         a.valore_4 == b.valore_4 && a.tempo == b.tempo && a.marca == b.marca && a.montagna == b.montagna &&
         a.velocita == b.velocita && a.pendenza == b.pendenza && a.aderenza == b.aderenza;
}

bool uguali(const punto& a, const punto& e) {
  return a.tipo == e.tipo && a.inizio == e.inizio && a.fine == e.fine && a.posizione == e.posizione &&
         a.scelta_a == e.scelta_a && a.nome == e.nome && a.valore_a == e.valore_a && a.valore_b == e.valore_b &&
         a.valore_c == e.valore_c && a.valore_d == e.valore_d && a.valore_e == e.valore_e &&
         a.scelta_d == e.scelta_d && a.valore_f == e.valore_f && a.scelta_c == e.scelta_c &&
         a.scelta_b == e.scelta_b && a.orario == e.orario;
}

// Slot 1 is a full named station and slot 2 a station with only a type and a position. Slots 80
// and 85 carry names only, plus the stamp and negative `orario` of slot 85. The names are 12, 7
// and 9 bytes long, which gives the size checked in `ReadsEightySevenCountedRecords`.
std::array<punto, numero_punti> tabella_di_prova() {
  std::array<punto, numero_punti> punti{};
  punto& s = punti[1];
  s.tipo = 8;
  s.inizio = -400;
  s.fine = 400;
  s.posizione = 0;
  s.scelta_a = 2;
  s.nome = "Borgo \xE8 Lago";  // a Windows-1252 byte in the name
  s.valore_a = -3;
  s.valore_e = 4;
  s.valore_f = 135;
  s.scelta_b = 1;
  s.orario = 67335;
  punti[2].tipo = 12;
  punti[2].posizione = 11900;  // a station without a name
  punti[80].nome = "VIETATO";
  punti[85].nome = "Valmorana";
  punti[85].valore_a = 610;
  punti[85].orario = -123456789;
  return punti;
}

}  // namespace

TEST(DecodificaCelle, ReadsTheFifteenByteLayoutLittleEndian) {
  // One byte of `tipo`, four little-endian 16-bit values and six single bytes: 1 + 8 + 6 = 15.
  byte_file b = {1, 0x01, 0x14, 0xFE, 0xFF, 11, 0, 8, 0, 125, 81, 3, 30, 255, 7};
  std::vector<cella_percorso> celle;
  ASSERT_FALSE(decodifica_celle(b, celle));
  ASSERT_EQ(celle.size(), 1u);
  EXPECT_TRUE(uguali(celle[0], cella_segnale()));

  std::vector<cella_percorso> scritte(40);
  scritte[7] = cella_segnale();
  // The lowest 16-bit value checks that the sign survives the round trip at its edge.
  scritte[39].valore_4 = -32768;
  ASSERT_FALSE(decodifica_celle(prova::byte_celle(scritte), celle));
  ASSERT_EQ(celle.size(), 40u);
  for (size_t i = 0; i < celle.size(); ++i) EXPECT_TRUE(uguali(celle[i], scritte[i])) << "cell " << i;
}

TEST(DecodificaCelle, ALengthOffTheRecordSizeFailsWhereTheLastCellStarts) {
  struct caso { size_t lunghezza; int64_t offset; const char* motivo; };
  // The error stands at the start of the last, incomplete cell: 52 = 3 × 15 + 7 gives offset 45,
  // and 70381 = 4692 × 15 + 1 gives offset 70380. An empty file fails at 0 with no cells.
  const caso casi[] = {
      {0, 0, "no cells"},
      {14, 0, "cell 0 cut short: 14 of 15 bytes"},
      {52, 45, "cell 3 cut short: 7 of 15 bytes"},
      {70381, 70380, "cell 4692 cut short: 1 of 15 bytes"},
  };
  for (const caso& c : casi) {
    // Three cells already inside show that a failed decoding leaves the vector empty rather than
    // partly filled.
    std::vector<cella_percorso> celle(3);
    auto g = decodifica_celle(byte_file(c.lunghezza, 0), celle);
    ASSERT_TRUE(g) << c.lunghezza;
    EXPECT_EQ(g->offset, c.offset) << c.lunghezza;
    EXPECT_NE(g->motivo.find(c.motivo), std::string::npos) << g->motivo;
    EXPECT_TRUE(celle.empty());
  }
}

TEST(DecodificaPunti, ReadsEightySevenCountedRecords) {
  auto scritti = tabella_di_prova();
  byte_file b = prova::byte_punti(scritti);
  // Every slot is 34 bytes plus its name.
  ASSERT_EQ(b.size(), 87u * 34 + 12 + 7 + 9);
  std::array<punto, numero_punti> punti;
  // Slot 3 is empty in the table, so the decoder must overwrite this leftover name for the
  // comparison to pass.
  punti[3].nome = "left over from an earlier decoding";
  ASSERT_FALSE(decodifica_punti(b, punti));
  for (size_t i = 0; i < punti.size(); ++i) {
    EXPECT_TRUE(uguali(punti[i], scritti[i])) << "slot " << i;
  }
  // Slot 85 by hand: the stamp 610 stands right after the 9 name bytes.
  size_t slot_85 = 85 * 34 + 12 + 7;
  // The name's 16-bit count stands 14 bytes into the slot, and `valore_a` follows the name bytes.
  // 610 is 0x262, so its bytes are 98 and then 2.
  EXPECT_EQ(b[slot_85 + 14], 9);
  EXPECT_EQ(b[slot_85 + 16 + 9], 610 & 0xFF);
  EXPECT_EQ(b[slot_85 + 17 + 9], 610 >> 8);
}

TEST(DecodificaPunti, HostileBytesFailAtTheFieldThatRunsPastTheEnd) {
  byte_file buono = prova::byte_punti(tabella_di_prova());
  size_t slot_2 = 2 * 34 + 12;  // slot 0 is empty, slot 1 holds a 12-byte name
  struct caso { const char* nome; byte_file byte; int64_t offset; const char* motivo; };
  // A copy of the good file cut to its first n bytes.
  auto tagliato = [&](size_t n) { return byte_file(buono.begin(), buono.begin() + static_cast<long>(n)); };
  // Rewrites slot 2's name count, bytes 14 and 15 of the slot, little-endian.
  auto con_conteggio = [&](uint16_t n) {
    byte_file b = buono;
    b[slot_2 + 14] = static_cast<uint8_t>(n);
    b[slot_2 + 15] = static_cast<uint8_t>(n >> 8);
    return b;
  };
  byte_file lungo = buono;
  lungo.push_back(0);
  lungo.push_back(0);
  // Cutting at 3 bytes leaves one byte of `tipo` and two of `inizio`, so the failure is at offset
  // 1. `orario` is the last four bytes, so a file one byte short fails at size − 4.
  const caso casi[] = {
      {"empty file", {}, 0, "slot 0 cut short at `tipo`"},
      {"inside inizio", tagliato(3), 1, "slot 0 cut short at `inizio`: needs 4 bytes, 2 left"},
      {"inside the name count", tagliato(slot_2 + 15), static_cast<int64_t>(slot_2 + 14),
       "slot 2 cut short at the count of `nome`"},
      {"name count past the end", con_conteggio(60000), static_cast<int64_t>(slot_2 + 14),
       "slot 2: `nome` counts 60000 bytes"},
      {"last orario cut", tagliato(buono.size() - 1), static_cast<int64_t>(buono.size() - 4),
       "slot 86 cut short at `orario`"},
      {"bytes after slot 86", lungo, static_cast<int64_t>(buono.size()), "2 bytes after slot 86"},
  };
  for (const caso& c : casi) {
    std::array<punto, numero_punti> punti;
    auto g = decodifica_punti(c.byte, punti);
    ASSERT_TRUE(g) << c.nome;
    EXPECT_EQ(g->offset, c.offset) << c.nome;
    EXPECT_NE(g->motivo.find(c.motivo), std::string::npos) << c.nome << ": " << g->motivo;
  }
  // A count that swallows the rest of the file exactly still leaves the later
  // slots without their bytes.
  std::array<punto, numero_punti> punti;
  // The count equals every byte after it, so the name is read whole and `valore_a` is the first
  // field left with nothing to read.
  auto g = decodifica_punti(con_conteggio(static_cast<uint16_t>(buono.size() - slot_2 - 16)), punti);
  ASSERT_TRUE(g);
  EXPECT_NE(g->motivo.find("slot 2 cut short at `valore_a`"), std::string::npos) << g->motivo;
}

TEST(DecodificaTracciato, SplitsTheElementsIntoTwoComponentsByTag) {
  piano_per_metro scritto = prova::disegna_piano(20, {{5, 10, 0.003}});
  byte_file b = prova::byte_tracciato(scritto);
  // Two components of 2 integers, 17 reals and 2 empty elements.
  ASSERT_EQ(b.size(), 2u * (2 * 4 + 17 * 10 + 2 * 2));
  // The first real's tag, 5, comes after the two 4-byte integers.
  EXPECT_EQ((byte_file{b.begin() + 8, b.begin() + 10}), (byte_file{5, 0}));
  piano_per_metro piano;
  ASSERT_FALSE(decodifica_tracciato(b, piano));
  EXPECT_EQ(piano.ultimo_metro, 20);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(piano.tag[k], scritto.tag[k]);
    EXPECT_EQ(piano.valore[k], scritto.valore[k]);
  }
  EXPECT_EQ(piano.valore[1][1], 1.0);
  EXPECT_EQ(piano.tag[0][19], tag_vuoto);

  // Integers keep their sign.
  byte_file negativo = {2, 0, 0xFF, 0xFF, 0, 0};
  // Tag 2 with 0xFFFF reads as −1, and the following empty tag 0 becomes metre 0 of component 1,
  // so the plan ends at metre 0.
  ASSERT_FALSE(decodifica_tracciato(negativo, piano));
  EXPECT_EQ(piano.ultimo_metro, 0);
  EXPECT_EQ(piano.valore[0][0], -1.0);
  EXPECT_EQ(piano.tag[1][0], tag_vuoto);
}

TEST(DecodificaTracciato, HostileBytesFailAtTheElementThatDoesNotFit) {
  byte_file nan;
  prova::metti_le(nan, 5, 2);
  prova::metti_f64(nan, std::numeric_limits<double>::quiet_NaN());
  prova::metti_le(nan, 0, 2);
  struct caso { const char* nome; byte_file byte; int64_t offset; const char* motivo; };
  const caso casi[] = {
      {"empty file", {}, 0, "no elements"},
      {"half a tag", {0, 0, 5}, 2, "element 1 cut short: its 2-byte tag"},
      {"unknown tag", {2, 0, 0, 0, 3, 0, 1, 0, 0, 0}, 4, "element 1: unknown tag 3"},
      {"tag with a high byte", {0, 0, 5, 1}, 2, "unknown tag 261"},
      {"real cut short", {0, 0, 5, 0, 1, 2, 3}, 2, "element 1 cut short: tag 5 needs 8 bytes, 3 left"},
      {"integer cut short", {2, 0, 7}, 0, "element 0 cut short: tag 2 needs 2 bytes, 1 left"},
      {"odd number of elements", {0, 0, 2, 0, 1, 0, 0, 0}, 8, "3 elements"},
      {"not a number", nan, 2, "component 0, metre 0: x = nan is not a finite number"},
  };
  for (const caso& c : casi) {
    piano_per_metro piano;
    auto g = decodifica_tracciato(c.byte, piano);
    ASSERT_TRUE(g) << c.nome;
    EXPECT_EQ(g->offset, c.offset) << c.nome;
    EXPECT_NE(g->motivo.find(c.motivo), std::string::npos) << c.nome << ": " << g->motivo;
  }
}

// The point of one metre of a drawn plan moved to a value no plan holds: the
// reader refuses it at that metre, naming the value, with the offset of the
// value in the file.
TEST(DecodificaTracciato, APointNoPlanCanHoldIsRefusedAtItsMetre) {
  const double inf = std::numeric_limits<double>::infinity();
  struct caso { int componente; int32_t metro; double valore; const char* motivo; };
  const caso casi[] = {
      {1, 600, 1e10, "component 1, metre 600: y = 10000000000 is 99999995"},
      {1, 600, 1e12, "component 1, metre 600: y = 1000000000000 is 99999999"},
      {0, 600, -1e6, "component 0, metre 600: x = -1000000 is 100"},
      {1, 600, std::numeric_limits<double>::quiet_NaN(), "component 1, metre 600: y = nan is not a finite number"},
      {0, 2, inf, "component 0, metre 2: x = inf is not a finite number"},
      {1, 997, -inf, "component 1, metre 997: y = -inf is not a finite number"},
  };
  const piano_per_metro buono = prova::disegna_piano(1000, {{100, 400, 0.003}, {500, 300, -0.002}});
  for (const caso& c : casi) {
    piano_per_metro danneggiato = buono;
    // Only one value changes in each case, so the failure must fall at that element.
    danneggiato.valore[static_cast<size_t>(c.componente)][static_cast<size_t>(c.metro)] = c.valore;
    byte_file b = prova::byte_tracciato(danneggiato);
    // Metres 0 and 1 are 4 bytes, the others 10, in each component of 1001 metres.
    const int64_t elemento = 8 + 10 * (c.metro - 2) + c.componente * (8 + 997 * 10 + 4);
    piano_per_metro piano;
    auto g = decodifica_tracciato(b, piano);
    ASSERT_TRUE(g) << c.motivo;
    // Adding 2 steps past the element's tag to the value that is blamed.
    EXPECT_EQ(g->offset, elemento + 2) << c.motivo;
    EXPECT_NE(g->motivo.find(c.motivo), std::string::npos) << g->motivo;
    EXPECT_NE(g->motivo.find(std::isfinite(c.valore) ? "farther than the 100 m" : "not a finite"),
              std::string::npos) << g->motivo;
  }
  piano_per_metro piano;
  // The undamaged plan reads cleanly, so each failure above comes from the changed value alone.
  EXPECT_FALSE(decodifica_tracciato(prova::byte_tracciato(buono), piano));
}

TEST(ControllaPiano, AStepOfTheBoundPassesAndOneJustLongerDoesNot) {
  piano_per_metro piano = prova::disegna_piano(50, {});
  // With metre 31 empty, metre 30 is measured only against metre 29.
  piano.tag[0][31] = piano.tag[1][31] = tag_vuoto;  // no step from metre 30 to measure
  // A step of exactly the bound passes; `nextafter` makes it one representable double longer, and
  // then it fails. The message puts the bound at 100 m.
  piano.valore[1][30] = piano.valore[1][29] + passo_massimo_piano;
  EXPECT_FALSE(controlla_piano(piano));
  piano.valore[1][30] = std::nextafter(piano.valore[1][30], 1e300);
  auto g = controlla_piano(piano);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->componente, 1);
  EXPECT_EQ(g->metro, 30);
  EXPECT_NE(g->motivo.find("is 100.0 m from the point of metre 29, farther than the 100 m a step of a plan can reach"),
            std::string::npos)
      << g->motivo;
}

// A point with no neighbour has no step to measure, but still no further to go
// from the start than its metre allows.
TEST(ControllaPiano, APointAloneIsHeldToItsReachFromTheStart) {
  piano_per_metro piano = prova::disegna_piano(50, {});
  // Emptying metres 20 and 22 leaves metre 21 with no neighbour, so only its distance from the
  // start, 21 bounds or 2100 m, is checked.
  piano.tag[0][20] = piano.tag[1][20] = tag_vuoto;
  piano.tag[0][22] = piano.tag[1][22] = tag_vuoto;
  piano.valore[0][21] = 21 * passo_massimo_piano;
  EXPECT_FALSE(controlla_piano(piano));
  piano.valore[0][21] = std::nextafter(21 * passo_massimo_piano, 1e300);
  auto g = controlla_piano(piano);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->metro, 21);
  EXPECT_NE(g->motivo.find("lies farther from the start than 2100 m"), std::string::npos) << g->motivo;
}

// The sharpest curve over every metre a curve may draw lengthens the steps the
// most any plan can: written by the compiler and read back, it passes, and
// its longest step stands close under the bound.
TEST(ControllaPiano, TheLongestSharpestCurveTheCompilerDrawsIsAccepted) {
  compilato c;
  // One curve over metres 1 to 999999 gives the sharpest, longest curve a plan may hold.
  compila_testi(c, linea_con({"curvad6,  1,  999999"}, 1000000), treno_con({}));
  ASSERT_EQ(c.a.codice_errore, 103);  // its last metre, 1000000, ends the row
  ASSERT_EQ(ultimo_disegnato(c.a.tracciato), 1000000);
  cartella_temporanea cartella;
  ASSERT_FALSE(scrivi_compilati(c.a, cartella.percorso));
  scenario_compilato s;
  auto e = carica_scenario(cartella.percorso, "Valmorana", "Corsola", s);
  ASSERT_FALSE(e) << descrivi(*e);
  double piu_lungo = 0;
  // Measures the last ten steps, where the curve's steps are longest.
  for (size_t m = 1000000; m > 999990; --m) {
    piu_lungo = std::max(piu_lungo, std::hypot(s.tracciato.valore[0][m] - s.tracciato.valore[0][m - 1],
                                               s.tracciato.valore[1][m] - s.tracciato.valore[1][m - 1]));
  }
  EXPECT_GT(piu_lungo, 89);
  EXPECT_LT(piu_lungo, passo_massimo_piano);
}

TEST(TipoDalNome, TellsTheKindAsTheWritersNameTheFiles) {
  struct caso { const char* nome; tipo_compilato tipo; };
  const caso casi[] = {
      {"Valmorana_linea.dat", tipo_compilato::tracciato},
      {"out/VALMORANA_LINEA.DAT", tipo_compilato::tracciato},
      {"Valmorana_Corsola.dat", tipo_compilato::celle},
      {"linea.dat", tipo_compilato::celle},  // a plan's name has the line's name before "_linea"
      {"Valmorana_Corsola.sim", tipo_compilato::punti},
      {"Valmorana_linea.txt", tipo_compilato::sconosciuto},
      {"dat", tipo_compilato::sconosciuto},
  };
  // The suffix is tested without regard to case and to the folders in the path. `_linea.dat` means
  // a plan, any other `.dat` means cells, and `.sim` means points. A name without a dot before
  // `dat` is unknown.
  for (const caso& c : casi) EXPECT_EQ(tipo_dal_nome(c.nome), c.tipo) << c.nome;
}

TEST(MappaPunti, StationsRunUpFromSlotOneAndSignboardsDownFromEighty) {
  auto punti = tabella_di_prova();
  // Stations are counted upward from slot 1 and stop at the first empty slot; signboards are
  // counted downward from slot 80.
  EXPECT_EQ(numero_stazioni(punti), 2);  // the nameless station at slot 2 counts
  EXPECT_EQ(numero_cartelli(punti), 1);
  punti[4].nome = "past a gap";  // not a station: slot 3 is empty
  EXPECT_EQ(numero_stazioni(punti), 2);
  std::array<punto, numero_punti> vuota{};
  EXPECT_EQ(numero_stazioni(vuota), 0);
  EXPECT_EQ(numero_cartelli(vuota), 0);
}

TEST(CaricaScenario, NamesTheFileThatFailsAndItsOffset) {
  cartella_temporanea prova_cartella;
  const std::filesystem::path& cartella = prova_cartella.percorso;
  prova::scrivi(cartella / "L_linea.dat", prova::byte_tracciato(prova::disegna_piano(30, {})));
  prova::scrivi(cartella / "L_T.sim", prova::byte_punti(tabella_di_prova()));
  // 60 zero bytes make four cells.
  prova::scrivi(cartella / "L_T.dat", byte_file(15 * 4, 0));

  scenario_compilato s;
  ASSERT_FALSE(carica_scenario(cartella, "L", "T", s));
  EXPECT_EQ(s.percorso.size(), 4u);
  EXPECT_EQ(s.punti[85].nome, "Valmorana");
  EXPECT_EQ(s.tracciato.ultimo_metro, 30);

  // Two bytes past four cells fail at offset 60. The message carries the path and the file's full
  // size, 62 bytes.
  prova::scrivi(cartella / "L_T.dat", byte_file(15 * 4 + 2, 0));
  auto e = carica_scenario(cartella, "L", "T", s);
  ASSERT_TRUE(e);
  EXPECT_EQ(descrivi(*e), (cartella / "L_T.dat").string() +
                              ": error at byte offset 60: cell 4 cut short: 2 of 15 bytes (the file holds 62 bytes)");

  // Line M has no files, so the failure is a system error, not a decoding error. It names the plan
  // file `M_linea.dat`.
  e = carica_scenario(cartella, "M", "T", s);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->errore_sistema);
  EXPECT_NE(descrivi(*e).find("M_linea.dat: "), std::string::npos);
}

TEST(CaricaScenario, ReadsBackEveryFieldTheCompilerWrote) {
  compilato c;
  // The texts set curves, slopes, speeds, two stations (one named with a Windows-1252 byte), a
  // slowdown, two signals and an `abbattimento`. The test checks that every field they produce
  // survives writing and reading.
  compila_testi(c, linea_con({"curvad1,  1500,  900", "curvas3,  4000,  500", "pendenza,   0,    0", "pendenza, 3000, -12"}, 9000),
                treno_con({"velocita, 0, 150", "velocita, 5000, 90", "aderenza, 0, 3",
                           "stazione, 0, 8, 400, 1,0,0, 2,3,0, 1,1,4, 60, 18,42,15, Valmorana Centrale",
                           "stazione, 5000, 22, 300, 0,0,1, 0,0,0, 0,0,0, 0, 0,0,0, Citt\xE0 Alta",
                           "rallentamento,  6600,    80, 1000, 0,  1,  80",
                           "segnale,    2500,   2, 4, 0,  0, 0,    2,  1,0,0, 0",
                           "segnale,   4050,   2, 3, 1,  1, 0,    2,  2,1,1, 125", "abbattimento, 2500, 270"}));
  ASSERT_EQ(c.a.codice_errore, 0);
  ASSERT_EQ(c.intestazione, 0);
  cartella_temporanea cartella;
  ASSERT_FALSE(scrivi_compilati(c.a, cartella.percorso));

  scenario_compilato s;
  ASSERT_FALSE(carica_scenario(cartella.percorso, "Valmorana", "Corsola", s));
  ASSERT_EQ(s.percorso.size(), c.a.percorso.size());
  for (size_t i = 0; i < s.percorso.size(); ++i) EXPECT_TRUE(uguali(s.percorso[i], c.a.percorso[i])) << "cell " << i;
  for (size_t i = 0; i < s.punti.size(); ++i) {
    EXPECT_TRUE(uguali(s.punti[i], c.a.punti[i])) << "slot " << i;
  }
  EXPECT_EQ(s.punti[2].nome, "Citt\xE0 Alta");
  // Turns the compiled plan into the per-metre form the reader gives, so that the two plans can be
  // compared element by element.
  const piano_per_metro compilato = metri_del_piano(c.a.tracciato);
  EXPECT_EQ(s.tracciato.ultimo_metro, compilato.ultimo_metro);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(s.tracciato.tag[k], compilato.tag[k]);
    EXPECT_EQ(s.tracciato.valore[k], compilato.valore[k]);
  }
  // What the fixture put where the worked examples say.
  EXPECT_EQ(s.percorso[51].tipo, 1);
  EXPECT_EQ(s.percorso[82].tempo, 125);
  EXPECT_EQ(s.percorso[50].tipo, 12);
  EXPECT_EQ(s.percorso[50].valore_1, 270);
}
