// The warnings about values, held to the compiled bytes: every field with a
// range is compiled with a value just inside and just outside it, the stored
// field is read back from the compiled files through their one reader, and
// exactly one warning, at the value, must come when what is read back differs
// from what was written or the value breaks the range the format gives; none
// otherwise. The ranges and the values read back are written here as the
// format gives them, not taken from the table the warnings come from.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "app/memorizza_percorso.h"
#include "content/contenuto.h"
#include "model/arrotonda.h"
#include "model/cella_decodificata.h"
#include "model/lettura_compilati.h"
#include "prova_compilazione.h"
#include "reading/osservatore.h"
#include "scenari_casuali.h"

namespace {

struct compilazione_ascoltata {
  area_lavoro a;
  osservatore_lettura o;
  scenario_compilato s;
};

// Compiles two descriptions in memory with a listener and reads the compiled
// bytes back through the compiled-file reader.
void compila_e_rileggi(const std::string& linea, const std::string& treno, compilazione_ascoltata& c, int32_t j = 0) {
  c.a.nome_linea = "Valmorana";
  c.a.nome_treno = "Corsola";
  opzioni_compilazione opzioni;
  opzioni.osservatore = &c.o;
  ASSERT_EQ(compila(c.a, j, descrizioni_in_memoria(linea, treno), opzioni), 0);
  ASSERT_EQ(c.a.codice_errore, 0) << "line " << c.a.riga_errore;
  const byte_compilati b = compilati_in_memoria(c.a);
  ASSERT_FALSE(decodifica_celle(b.celle, c.s.percorso).has_value());
  ASSERT_FALSE(decodifica_punti(b.punti, c.s.punti).has_value());
}

constexpr int32_t lunghezza_linea = 20000;

std::string linea_con_riga(const std::string& riga) {
  const std::string generale = righe({"[generale]", "lunghezza percorso,  " + std::to_string(lunghezza_linea), "[curve]"});
  return generale + (riga.empty() ? "" : riga + "\r\n") + "[fine]\r\n";
}

// The train's general values; a row of the same kind as the one under test is left out.
std::string treno_con_riga(const std::string& riga) {
  std::string t = "[generale]\r\nnumero vetture,  4\r\nsabbia,  200\r\n";
  if (riga.rfind("orologio", 0) != 0) t += "orologio,  8,  30,  0\r\n";
  return t + (riga.empty() ? "" : riga + "\r\n") + "[fine]\r\n";
}

// A row from its keyword and values.
std::string riga_di(const std::string& chiave, const std::vector<int64_t>& valori, const std::string& coda = "") {
  std::string r = chiave;
  for (int64_t v : valori) r += ",  " + std::to_string(v);
  return r + coda;
}

// The column (from 1) where value k (from 0) of a row begins: after k + 1
// commas and the blanks that follow them.
int32_t colonna_valore(const std::string& riga, size_t k) {
  size_t i = 0;
  for (size_t virgole = 0; virgole <= k; ++i) {
    if (riga[i] == ',') ++virgole;
  }
  while (riga[i] == ' ') ++i;
  return static_cast<int32_t>(i) + 1;
}

// One value of the object a cell holds, as the cell decoder reads it.
int64_t valore_oggetto(const scenario_compilato& s, int64_t cella, const char* nome) {
  const cella_decodificata o = decodifica_cella(s.percorso[static_cast<size_t>(cella)], cella);
  for (size_t i = 0; i < o.numero_valori; ++i) {
    if (std::string(o.valori[i].nome) == nome) return o.valori[i].valore;
  }
  ADD_FAILURE() << "cell " << cella << " (" << o.genere << ") has no value " << nome;
  return 0;
}

// A station's time read back from its count of seconds.
int64_t ore(const punto& p) { return p.orario / 3600; }
int64_t minuti(const punto& p) { return p.orario % 3600 / 60; }
int64_t secondi(const punto& p) { return p.orario % 60; }

using lettore_campo = std::function<int64_t(const scenario_compilato&)>;

struct caso {
  uint8_t descrizione;     // in_linea or in_treno
  std::string riga;
  size_t indice;           // the field's place in the row, from 0
  const char* campo;       // its name, as warnings give it
  int64_t scritto;
  bool nel_formato;        // within the range the format gives
  int64_t riletto;         // what the compiled bytes read back as
  lettore_campo leggi;
};

// Cells of the rows under test: a signal or board at 5000 m stands in cell
// 101, a slowdown at 10000 m starts in cell 201, an abatement at 12000 m in
// cell 240, a mountain from 3000 m begins in cell 60.
const std::vector<int64_t> segnale_base = {5000, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0};
const std::vector<int64_t> tabella_base = {5000, 100, 80, 60, 1, 100, 80, 60, 1};
const std::vector<int64_t> rallentamento_base = {10000, 60, 500, 0, 1, 60};

std::vector<int64_t> con(std::vector<int64_t> valori, std::initializer_list<std::pair<size_t, int64_t>> cambi) {
  for (const auto& [i, v] : cambi) valori[i] = v;
  return valori;
}

caso segnale(size_t i, const char* campo, std::initializer_list<std::pair<size_t, int64_t>> cambi, bool nel_formato,
             int64_t riletto) {
  const std::vector<int64_t> v = con(segnale_base, cambi);
  return {in_treno, riga_di("segnale", v), i, campo, v[i], nel_formato, riletto,
          [campo](const scenario_compilato& s) { return valore_oggetto(s, 101, campo); }};
}

caso tabella(size_t i, const char* campo, std::initializer_list<std::pair<size_t, int64_t>> cambi, bool nel_formato,
             int64_t riletto) {
  const std::vector<int64_t> v = con(tabella_base, cambi);
  return {in_linea, riga_di("indicatori_v", v), i, campo, v[i], nel_formato, riletto,
          [campo](const scenario_compilato& s) { return valore_oggetto(s, 101, campo); }};
}

caso rallentamento(size_t i, const char* campo, int64_t valore, bool nel_formato, int64_t riletto) {
  const std::vector<int64_t> v = con(rallentamento_base, {{i, valore}});
  return {in_treno, riga_di("rallentamento", v), i, campo, valore, nel_formato, riletto,
          [campo](const scenario_compilato& s) { return valore_oggetto(s, 201, campo); }};
}

// The length a slowdown's end cell stands for; without an end cell the start
// cell is its own end.
int64_t lunghezza_rallentamento(const scenario_compilato& s) {
  for (size_t e = 0; e < s.percorso.size(); ++e) {
    if (s.percorso[e].tipo == 2) return 50 * (static_cast<int64_t>(e) - 1) - 10000;
  }
  EXPECT_EQ(s.percorso[201].tipo, 3);
  return 0;
}

caso abbattimento(int64_t codice, bool nel_formato, int64_t riletto) {
  return {in_treno, riga_di("abbattimento", {12000, codice}), 1, "code", codice, nel_formato, riletto,
          [](const scenario_compilato& s) {
            const cella_percorso& c = s.percorso[240];
            EXPECT_TRUE(c.tipo == 12 || c.tipo == 13);
            return c.tipo == 12 ? c.valore_1 : 0;
          }};
}

// A mountain's kind as a row would write it: the cells' kind, 10 more when
// every fourth cell carries a scenery marker.
caso montagna(int64_t tipo, bool nel_formato, int64_t riletto, const std::string& prima = "") {
  return {in_linea, prima + riga_di("montagna", {3000, 4000, tipo}), 2, "kind", tipo, nel_formato, riletto,
          [](const scenario_compilato& s) { return s.percorso[60].montagna + (s.percorso[63].tipo == 11 ? 10 : 0); }};
}

caso aderenza(int64_t valore, bool nel_formato, int64_t riletto) {
  return {in_treno, riga_di("aderenza", {0, valore}), 1, "adhesion", valore, nel_formato, riletto,
          [](const scenario_compilato& s) { return s.percorso[10].aderenza; }};
}

caso velocita(int64_t valore, bool nel_formato, int64_t riletto) {
  return {in_treno, riga_di("velocita", {0, valore}), 1, "speed", valore, nel_formato, riletto,
          [](const scenario_compilato& s) { return velocita_kmh(s.percorso[10]); }};
}

caso orologio(size_t i, const char* campo, std::vector<int64_t> hms, bool nel_formato) {
  const int64_t scritto = hms[i];
  return {in_treno, riga_di("orologio", hms), i, campo, scritto, nel_formato, scritto,
          [i](const scenario_compilato& s) {
            const punto& p = s.punti[86];
            return i == 0 ? p.valore_c : i == 1 ? p.valore_d : p.valore_e;
          }};
}

// A station of kind `tipo` and length `lunghezza` at 6000 m after a first one
// at 0 (or alone, as the first), fields 4 to 16 as given.
caso stazione(size_t i, const char* campo, int tipo, int lunghezza, std::vector<int64_t> campi_4_16, bool prima,
              bool nel_formato, int64_t riletto, std::function<int64_t(const punto&)> leggi) {
  std::vector<int64_t> v = {prima ? 0 : 6000, tipo, lunghezza};
  v.insert(v.end(), campi_4_16.begin(), campi_4_16.end());
  const std::string prima_stazione = prima ? "" : riga_di("stazione", {0, 8, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 30, 0}, ",  Alfa") + "\r\n";
  const size_t slot = prima ? 1 : 2;
  return {in_treno, prima_stazione + riga_di("stazione", v, ",  Beta"), i, campo, v[i], nel_formato, riletto,
          [slot, leggi](const scenario_compilato& s) { return leggi(s.punti[slot]); }};
}

const std::vector<int64_t> opzioni_zero = {0, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 30, 0};

std::vector<int64_t> con_campi(std::initializer_list<std::pair<size_t, int64_t>> cambi) {
  std::vector<int64_t> v = opzioni_zero;
  for (const auto& [i, x] : cambi) v[i - 3] = x;
  return v;
}

std::vector<caso> casi_campi() {
  return {
      // Signals: s x 10 + d in 16 bits, read back as v div 10 and v mod 10.
      segnale(2, "s1", {{2, 0}}, true, 0),
      segnale(2, "s1", {{2, 3276}, {7, 0}}, true, 3276),
      segnale(2, "s1", {{2, 3277}, {7, 0}}, false, -3276),  // 32770 wraps to -32766
      segnale(2, "s1", {{2, -1}, {7, 0}}, false, -1),
      segnale(7, "d1", {{7, 9}}, true, 9),
      segnale(7, "d1", {{7, 10}}, false, 0),
      segnale(7, "d1", {{7, -1}}, false, 9),  // 4 x 10 - 1 = 39
      segnale(3, "s2", {{3, 6}}, true, 6),
      segnale(8, "d2", {{8, 12}}, false, 2),
      segnale(4, "s3", {{4, 1}}, true, 1),
      segnale(9, "d3", {{9, 10}}, false, 0),
      // rapp x 10 + sx x 3 + dx, read back as v div 10, (v mod 10) div 3, (v mod 10) mod 3.
      segnale(5, "rapp", {{5, 3276}, {6, 0}}, true, 3276),
      segnale(5, "rapp", {{5, 3277}, {6, 0}}, false, -3276),
      segnale(5, "rapp", {{5, -1}}, false, 0),  // -10 + 8 = -2
      segnale(1, "sx", {{1, 3}, {6, 0}}, true, 3),
      segnale(1, "sx", {{1, 4}, {6, 0}}, false, 0),  // 12: rapp 1, sx 0, dx 2
      segnale(1, "sx", {{1, 0}}, true, 0),
      segnale(6, "dx", {{6, 2}}, true, 2),
      segnale(6, "dx", {{6, 3}}, false, 0),  // 9: sx 3, dx 0
      // The time: 0 or 101 to 255; 1 to 100 count as 101; a byte; only with sx 2.
      segnale(10, "tempo", {{10, 0}}, true, 0),
      segnale(10, "tempo", {{10, 101}}, true, 101),
      segnale(10, "tempo", {{10, 255}}, true, 255),
      segnale(10, "tempo", {{10, 100}}, false, 101),
      segnale(10, "tempo", {{10, 1}}, false, 101),
      segnale(10, "tempo", {{10, 256}}, false, 0),
      segnale(10, "tempo", {{10, 300}}, false, 44),
      segnale(10, "tempo", {{10, -1}}, false, 255),
      segnale(10, "tempo", {{1, 1}, {10, 125}}, true, 0),  // cleared with sx 1
      // Boards: s x 20 + d / 5, read back as 5 x (v div 100) and 5 x (v mod 100).
      tabella(1, "vas", {{1, 0}, {5, 0}}, true, 0),
      tabella(1, "vas", {{1, 1635}, {5, 0}}, true, 1635),
      tabella(1, "vas", {{1, 1636}, {5, 0}}, false, 1635),  // 32720: d reads 100
      tabella(1, "vas", {{1, -5}, {5, 0}}, false, -5),
      tabella(1, "vas", {{1, 7}, {5, 0}}, false, 5),  // 140: d reads 200
      tabella(2, "vbs", {{2, 83}, {6, 80}}, false, 80),
      tabella(3, "vcs", {{3, 60}}, true, 60),
      tabella(5, "vad", {{1, 0}, {5, 495}}, true, 495),
      tabella(5, "vad", {{1, 0}, {5, 500}}, false, 0),  // 100: s reads 5
      tabella(5, "vad", {{1, 0}, {5, -5}}, false, -5),
      tabella(6, "vbd", {{6, 83}}, false, 85),  // 1600 + 16.6 rounds to 1617
      tabella(7, "vcd", {{7, 0}}, true, 0),
      tabella(4, "strisces", {{4, 0}, {8, 0}}, true, 0),
      tabella(4, "strisces", {{4, 3276}, {8, 0}}, true, 3276),
      tabella(4, "strisces", {{4, 3277}, {8, 0}}, false, -3276),
      tabella(4, "strisces", {{4, -1}, {8, 0}}, false, -1),
      tabella(8, "strisced", {{4, 0}, {8, 9}}, true, 9),
      tabella(8, "strisced", {{4, 0}, {8, 10}}, false, 0),
      // Slowdowns: 16-bit values; a speed in steps of 5; a length of 0 or more.
      rallentamento(1, "v", 0, true, 0),
      rallentamento(1, "v", 32765, true, 32765),
      rallentamento(1, "v", 52, false, 52),
      rallentamento(1, "v", -5, false, -5),
      rallentamento(1, "v", 32770, false, -32766),
      rallentamento(3, "f_tt", -32768, true, -32768),
      rallentamento(3, "f_tt", 32768, false, -32768),
      rallentamento(5, "d_v", 32767, true, 32767),
      rallentamento(5, "d_v", 32768, false, -32768),
      {in_treno, riga_di("rallentamento", con(rallentamento_base, {{2, 0}})), 2, "l", 0, true, 0,
       lunghezza_rallentamento},
      {in_treno, riga_di("rallentamento", con(rallentamento_base, {{2, -50}})), 2, "l", -50, false, -50,
       lunghezza_rallentamento},
      // Abatements: 1 to 32767 in value 1, 0 or below a cell without a code.
      abbattimento(0, true, 0),
      abbattimento(32767, true, 32767),
      abbattimento(32768, false, -32768),
      abbattimento(-1, false, 0),
      // Scenery: a byte, the kind less 10 with markers above 10; kind 3 within 150 m of the mountain before.
      montagna(0, true, 0),
      montagna(11, true, 11),
      montagna(265, true, 265),
      montagna(266, false, 10),
      montagna(-1, false, 255),
      montagna(5, true, 3, riga_di("montagna", {1000, 2900, 1}) + "\r\n"),
      montagna(3, true, 3, riga_di("montagna", {1000, 2900, 1}) + "\r\n"),
      // Line speeds in steps of 5 km/h in a byte; adhesion in a byte.
      velocita(0, true, 0),
      velocita(1275, true, 1275),
      velocita(1276, false, 1275),
      velocita(113, false, 115),
      aderenza(0, true, 0),
      aderenza(255, true, 255),
      aderenza(256, false, 0),
      aderenza(300, false, 44),
      aderenza(-1, false, 255),
      // The clock: a time of day, kept as written.
      orologio(0, "hours", {23, 59, 59}, true),
      orologio(0, "hours", {24, 0, 0}, false),
      orologio(0, "hours", {-1, 0, 0}, false),
      orologio(1, "minutes", {8, 60, 0}, false),
      orologio(2, "seconds", {8, 0, 60}, false),
      // Stations: options cleared by rule, the time counted in seconds.
      stazione(4, "scelta_b", 22, 600, con_campi({{4, 1}}), false, true, 1, [](const punto& p) { return p.scelta_b; }),
      stazione(4, "scelta_b", 22, 400, con_campi({{4, 1}}), false, true, 0, [](const punto& p) { return p.scelta_b; }),
      stazione(4, "scelta_b", 22, 600, con_campi({{4, 1}}), true, true, 0, [](const punto& p) { return p.scelta_b; }),
      stazione(5, "scelta_c", 22, 400, con_campi({{5, 1}}), false, true, 1, [](const punto& p) { return p.scelta_c; }),
      stazione(5, "scelta_c", 6, 400, con_campi({{5, 1}}), false, true, 0, [](const punto& p) { return p.scelta_c; }),
      stazione(5, "scelta_c", 22, 400, con_campi({{5, 1}}), true, true, 0, [](const punto& p) { return p.scelta_c; }),
      stazione(13, "hours", 22, 400, con_campi({{13, 23}, {14, 59}, {15, 59}}), false, true, 23, ore),
      stazione(13, "hours", 22, 400, con_campi({{13, 24}, {14, 0}}), false, false, 24, ore),
      stazione(14, "minutes", 22, 400, con_campi({{13, 8}, {14, 60}}), false, false, 0, minuti),
      stazione(15, "seconds", 22, 400, con_campi({{13, 8}, {14, 0}, {15, 60}}), false, false, 0, secondi),
      stazione(15, "seconds", 22, 400, con_campi({{13, 0}, {14, 0}, {15, -1}}), false, false, -1, secondi),
      // Values any number of which is kept as read: never a warning.
      stazione(1, "kind", 255, 400, opzioni_zero, false, true, 255, [](const punto& p) { return p.tipo; }),
      stazione(3, "scelta_a", 22, 400, con_campi({{3, 255}}), false, true, 255, [](const punto& p) { return p.scelta_a; }),
      stazione(6, "valore_a", 22, 400, con_campi({{6, -32768}}), false, true, -32768,
               [](const punto& p) { return p.valore_a; }),
      stazione(12, "valore_f", 22, 400, con_campi({{12, 255}}), false, true, 255, [](const punto& p) { return p.valore_f; }),
      {in_treno, riga_di("sabbia", {-32768}), 0, "sand", -32768, true, -32768,
       [](const scenario_compilato& s) { return s.punti[86].valore_a; }},
      {in_linea, riga_di("sfondo uno", {-7}), 0, "background", -7, true, -7,
       [](const scenario_compilato& s) { return s.punti[85].inizio; }},
  };
}

TEST(ValoriCampi, EachFieldJustInsideAndJustOutsideItsRange) {
  for (const caso& c : casi_campi()) {
    SCOPED_TRACE(c.riga);
    compilazione_ascoltata k;
    // A "sfondo" row goes in the general section; every other line row after it.
    std::string linea = linea_con_riga("");
    std::string treno = treno_con_riga("");
    if (c.descrizione == in_linea) {
      linea = c.riga.rfind("sfondo", 0) == 0
                  ? righe({"[generale]", "lunghezza percorso,  " + std::to_string(lunghezza_linea), c.riga, "[fine]"})
                  : linea_con_riga(c.riga);
    } else {
      treno = treno_con_riga(c.riga);
    }
    compila_e_rileggi(linea, treno, k);
    if (HasFatalFailure()) return;
    EXPECT_EQ(c.leggi(k.s), c.riletto) << c.campo << " " << c.scritto << " reads back otherwise than the format says";

    const bool atteso = !c.nel_formato || c.riletto != c.scritto;
    // The row under test is the last line of its text before "[fine]".
    const std::string testo = c.descrizione == in_linea ? linea : treno;
    std::vector<std::string> linee;
    ASSERT_TRUE(dividi_righe(testo, linee));
    const int32_t riga = static_cast<int32_t>(linee.size()) - 1;
    if (!atteso) {
      for (const avviso_lettura& a : k.o.avvisi) ADD_FAILURE() << "unexpected: " << a.riga << ": " << a.testo;
      continue;
    }
    ASSERT_EQ(k.o.avvisi.size(), 1u) << c.campo << " " << c.scritto << ": " << k.o.avvisi.front().testo << " | "
                                     << k.o.avvisi.back().testo;
    const avviso_lettura& a = k.o.avvisi.front();
    EXPECT_EQ(a.descrizione, c.descrizione);
    EXPECT_EQ(a.riga, riga);
    EXPECT_EQ(a.colonna, colonna_valore(linee[static_cast<size_t>(riga - 1)], c.indice)) << a.testo;
    const std::string inizio = "`" + std::string(c.campo) + "` " + std::to_string(c.scritto);
    EXPECT_EQ(a.testo.substr(0, inizio.size()), inizio) << a.testo;
    if (c.riletto != c.scritto) {
      EXPECT_NE(a.testo.find(" is stored as " + std::to_string(c.riletto)), std::string::npos) << a.testo;
    }
  }
}

// Every row that carries a position, at the line's end and one step past it.
TEST(ValoriCampi, ARowWhosePositionLiesInTheRunOutIsWarnedAboutOnce) {
  struct riga_posizione {
    uint8_t descrizione;
    std::string prima;   // the row up to its position
    std::string dopo;    // the rest of the row
  };
  const riga_posizione righe_posizione[] = {
      {in_linea, "pendenza,  ", ",  0"},
      {in_linea, "curvad1,  ", ",  100"},
      {in_linea, "montagna,  ", ",  30000,  1"},
      {in_linea, "indicatori_v,  ", ",  100, 80, 60, 1, 100, 80, 60, 1"},
      {in_linea, "cartello_indicatore,  ", ",  (Ponte)"},
      {in_treno, "velocita,  ", ",  100"},
      {in_treno, "aderenza,  ", ",  90"},
      {in_treno, "segnale,  ", ",  2, 4, 0, 0, 0, 2, 1, 0, 0, 0"},
      {in_treno, "rallentamento,  ", ",  60, 500, 0, 1, 60"},
      {in_treno, "abbattimento,  ", ",  270"},
      {in_treno, "stazione,  ", ",  22, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1, 0, 0, 0, 0, Fine"},
  };
  for (const riga_posizione& r : righe_posizione) {
    for (int32_t posizione : {lunghezza_linea, lunghezza_linea + 50}) {
      const std::string riga = r.prima + std::to_string(posizione) + r.dopo;
      SCOPED_TRACE(riga);
      compilazione_ascoltata k;
      compila_e_rileggi(r.descrizione == in_linea ? linea_con_riga(riga) : linea_con_riga(""),
                        r.descrizione == in_treno ? treno_con_riga(riga) : treno_con_riga(""), k, 1);
      if (HasFatalFailure()) return;
      if (posizione == lunghezza_linea) {
        for (const avviso_lettura& a : k.o.avvisi) ADD_FAILURE() << "unexpected: " << a.testo;
        continue;
      }
      ASSERT_EQ(k.o.avvisi.size(), 1u);
      EXPECT_STREQ(k.o.avvisi[0].tipo, "run-out");
      EXPECT_EQ(k.o.avvisi[0].colonna, static_cast<int32_t>(r.prima.size()) + 1);
    }
  }
}

TEST(ValoriCampi, TheEmbeddedScenarioCompilesWithoutAWarning) {
  std::string linea, treno;
  for (const char* r : righe_linea()) {
    if (std::string(r) != marcatore_fine) linea += std::string(r) + "\r\n";
  }
  for (const char* r : righe_treno()) {
    if (std::string(r) != marcatore_fine) treno += std::string(r) + "\r\n";
  }
  compilazione_ascoltata k;
  compila_e_rileggi(linea, treno, k, 1);
  for (const avviso_lettura& a : k.o.avvisi) ADD_FAILURE() << a.riga << ": " << a.testo;
}

// --- The generator's scenarios -------------------------------------------

std::vector<std::string> campi_di(const std::string& riga) {
  std::vector<std::string> campi;
  std::stringstream s(riga);
  std::string campo;
  while (std::getline(s, campo, ',')) {
    const size_t a = campo.find_first_not_of(' ');
    campi.push_back(a == std::string::npos ? "" : campo.substr(a));
  }
  return campi;
}

int64_t numero(const std::string& campo) { return std::stoll(campo); }

struct righe_attese {
  std::set<int32_t> valori;     // lines whose values the format keeps otherwise, or that break its range
  std::set<int32_t> fine_linea;  // lines whose own position lies beyond the line's length
};

// The generator's rows judged on the format's rules, for the kinds of value
// the generator writes: a signal's time and its pairs, a station's cleared
// options and time, a mountain's kind, an abatement's code.
righe_attese giudica(const std::string& linea, const std::string& treno, bool con_piano) {
  righe_attese r;
  int64_t lunghezza = 0;
  int64_t fine_montagna = 0;
  int montagne = 0;
  bool prima_stazione = true;
  const char* con_posizione[] = {"pendenza", "curva", "montagna", "indicatori_v", "cartello_indicatore", "velocita",
                                 "aderenza", "segnale", "rallentamento", "abbattimento", "stazione"};
  for (const std::string* testo : {&linea, &treno}) {
    std::vector<std::string> linee;
    dividi_righe(*testo, linee);
    for (size_t n = 0; n < linee.size(); ++n) {
      const std::vector<std::string> c = campi_di(linee[n]);
      const std::string& chiave = c[0];
      const int32_t riga = static_cast<int32_t>(n) + 1;
      const auto valore = [&](size_t i) { return numero(c[i + 1]); };
      if (chiave == "lunghezza percorso") lunghezza = valore(0);
      for (const char* k : con_posizione) {
        // Without a plan the curve rows are passed over unread.
        if (!con_piano && std::string(k) == "curva") continue;
        if (chiave.rfind(k, 0) == 0 && valore(0) > lunghezza) r.fine_linea.insert(riga + (testo == &treno ? 100000 : 0));
      }
      bool fuori = false;
      if (chiave == "segnale") {
        const int64_t sx = valore(1), dx = valore(6), tempo = valore(10);
        fuori = (sx != 2 && tempo != 0) || (tempo >= 1 && tempo <= 100) || tempo < 0 || tempo > 255 ||
                sx * 3 + dx > 9 || valore(7) > 9 || valore(8) > 9 || valore(9) > 9;
      } else if (chiave == "stazione") {
        const int64_t tipo = valore(1), l = valore(2), b = valore(4), cc = valore(5);
        fuori = (b != 0 && (prima_stazione || l < 600)) || (cc != 0 && (prima_stazione || (tipo >= 5 && tipo <= 8))) ||
                valore(13) > 23 || valore(14) > 59 || valore(15) > 59;
        prima_stazione = false;
      } else if (chiave == "montagna") {
        // A row that writes no cell stores no kind; one that does keeps its
        // kind unless the 150 m rule forces kind 3 or it lies outside 0 to 265.
        const int64_t inizio = valore(0), fine = valore(1), tipo = valore(2);
        const int64_t ultima = arrotonda(static_cast<double>(lunghezza + 7000) / 50.0);
        const bool celle = std::max<int64_t>(arrotonda(static_cast<double>(inizio) / 50.0), 0) <=
                           std::min<int64_t>(arrotonda(static_cast<double>(fine) / 50.0 - 1), ultima);
        const int64_t tipo_celle = tipo > 10 ? tipo - 10 : tipo;
        fuori = celle && ((montagne > 0 && inizio - fine_montagna <= 150 && tipo_celle != 3) || tipo < 0 || tipo > 265);
        fine_montagna = fine;
        montagne += 1;
      } else if (chiave == "abbattimento") {
        fuori = valore(1) < 0 || valore(1) > 32767;
      }
      if (fuori) r.valori.insert(riga + (testo == &treno ? 100000 : 0));
    }
  }
  return r;
}

// The generator writes what the format allows, values the bytes change
// among them: the rows the compiler warns about are exactly those the
// format's rules single out, so that no row in range is warned about.
TEST(ValoriCampi, TheGeneratorsCleanScenariosAreWarnedAboutExactlyWhereTheFormatChangesAValue) {
  int pulite = 0, troppi_avvisi = 0;
  size_t righe_valori = 0, righe_fine_linea = 0;
  for (uint32_t seme = 1; seme <= 300; ++seme) {
    const scenario_casuale g = genera_scenario(seme);
    area_lavoro a;
    a.nome_linea = "Valmorana";
    a.nome_treno = "Corsola";
    osservatore_lettura o;
    opzioni_compilazione opzioni;
    opzioni.osservatore = &o;
    if (compila(a, seme % 10 == 0 ? 0 : 1, descrizioni_in_memoria(g.linea, g.treno), opzioni) != 0 ||
        a.codice_errore != 0) {
      continue;
    }
    // Warnings beyond those kept cannot be held to the rows: such a
    // scenario is left out, and counted.
    if (o.avvisi_tralasciati > 0) {
      troppi_avvisi += 1;
      continue;
    }
    pulite += 1;
    righe_attese trovate;
    for (const avviso_lettura& x : o.avvisi) {
      const std::string tipo = x.tipo;
      const int32_t riga = x.riga + (x.descrizione == in_treno ? 100000 : 0);
      if (tipo == "run-out") trovate.fine_linea.insert(riga);
      if (tipo == "value-changed" || tipo == "value-out-of-range" || tipo == "speed-step" || tipo == "time-of-day") {
        trovate.valori.insert(riga);
      }
    }
    const righe_attese attese = giudica(g.linea, g.treno, seme % 10 != 0);
    EXPECT_EQ(trovate.valori, attese.valori) << "seed " << seme;
    EXPECT_EQ(trovate.fine_linea, attese.fine_linea) << "seed " << seme;
    righe_valori += attese.valori.size();
    righe_fine_linea += attese.fine_linea.size();
  }
  std::printf("generated scenarios: %d clean; %zu rows with a value the format changes, %zu in the run-out; %d left "
              "out with more warnings than are kept\n",
              pulite, righe_valori, righe_fine_linea, troppi_avvisi);
  EXPECT_GT(pulite, 0);
  EXPECT_GT(righe_valori, 0u);
}

}  // namespace

// --- Numbers written with a point ----------------------------------------

// A number with a point in a field of whole numbers is the whole number it
// rounds to, said at its field: a point is a decimal point, and three digits
// after one to three before it are most likely a thousands separator.
TEST(ValoriCampi, ANumberWithAPointIsWarnedAtItsFieldWithTheValueStored) {
  struct caso {
    const char* scritto;
    int32_t valore;
    std::string detto;
  };
  const std::string decimale = ": the point is a decimal point, and the field keeps whole numbers (rounded, half to even)";
  const caso casi[] = {
      {"60.000", 60, "\"60.000\" is 60: the point is a decimal point; write 60000 for sixty thousand"},
      {"1.250", 1, "\"1.250\" is 1: the point is a decimal point; write 1250 for one thousand two hundred and fifty"},
      {"100.001", 100, "\"100.001\" is 100: the point is a decimal point; write 100001 for one hundred thousand and one"},
      {"999.999", 1000,
       "\"999.999\" is 1000: the point is a decimal point; write 999999 for nine hundred and ninety-nine thousand nine "
       "hundred and ninety-nine"},
      {"-5.000", -5, "\"-5.000\" is -5: the point is a decimal point; write -5000 for minus five thousand"},
      {"+12.013", 12, "\"+12.013\" is 12: the point is a decimal point; write +12013 for twelve thousand and thirteen"},
      {"12.5", 12, "\"12.5\" is 12" + decimale},
      {"13.5", 14, "\"13.5\" is 14" + decimale},
      {"0.500", 0, "\"0.500\" is 0" + decimale},
      {"1234.000", 1234, "\"1234.000\" is 1234" + decimale},
      {"7.", 7, "\"7.\" is 7" + decimale},
      {".6", 1, "\".6\" is 1" + decimale},
  };
  for (const caso& c : casi) {
    compilazione_ascoltata k;
    const std::string linea =
        righe({"[generale]", "lunghezza percorso,  20000", std::string("sfondo uno,  ") + c.scritto, "[curve]", "[fine]"});
    compila_e_rileggi(linea, treno_con_riga(""), k);
    EXPECT_EQ(k.s.punti[85].inizio, c.valore) << c.scritto;
    ASSERT_EQ(k.o.avvisi.size(), 1u) << c.scritto;
    const avviso_lettura& a = k.o.avvisi[0];
    EXPECT_EQ(std::string(a.tipo), "decimal-point");
    EXPECT_EQ(a.riga, 3);
    EXPECT_EQ(a.colonna, 14);
    EXPECT_EQ(a.testo, c.detto);
  }
}

// What is read stays as it was: every number of the embedded scenario's rows
// that is given a point and zeros at random compiles to the same bytes, and is
// warned about once, at its own field, and nothing else is.
TEST(ValoriCampi, ANumberWithAPointCompilesAsItsValueWhereverItStands) {
  std::string testi[2];
  for (const char* r : righe_linea()) {
    if (std::string(r) != marcatore_fine) testi[0] += std::string(r) + "\r\n";
  }
  for (const char* r : righe_treno()) {
    if (std::string(r) != marcatore_fine) testi[1] += std::string(r) + "\r\n";
  }
  auto compila_byte = [](const std::string& linea, const std::string& treno, osservatore_lettura& o) {
    area_lavoro a;
    a.nome_linea = "Valmorana";
    a.nome_treno = "Corsola";
    opzioni_compilazione opzioni;
    opzioni.osservatore = &o;
    EXPECT_EQ(compila(a, 1, descrizioni_in_memoria(linea, treno), opzioni), 0);
    EXPECT_EQ(a.codice_errore, 0);
    return compilati_in_memoria(a);
  };
  osservatore_lettura nessuno;
  const byte_compilati attesi = compila_byte(testi[0], testi[1], nessuno);
  ASSERT_TRUE(nessuno.avvisi.empty());
  const char* code[] = {".0", ".00", ".000"};
  std::mt19937 caso(60);
  for (int prova = 0; prova < 8; ++prova) {
    std::string cambiati[2];
    std::set<std::tuple<uint8_t, int32_t, int32_t>> dove;  // description, line, column
    for (uint8_t d = 0; d < 2; ++d) {
      std::stringstream righe_testo(testi[d]);
      std::string riga;
      for (int32_t n = 1; std::getline(righe_testo, riga); ++n) {
        riga.pop_back();  // the CR
        std::string nuova;
        size_t inizio = 0;
        // Each field after the first that is a whole number, maybe given a point.
        for (size_t virgola = riga.find(','); !riga.starts_with("-") && virgola != std::string::npos;
             virgola = riga.find(',', inizio)) {
          nuova += riga.substr(inizio, virgola + 1 - inizio);
          inizio = virgola + 1;
          const size_t fine = std::min(riga.find(',', inizio), riga.size());
          const std::string campo = riga.substr(inizio, fine - inizio);
          const size_t a = campo.find_first_not_of(' ');
          const bool intero = a != std::string::npos && campo.find_first_not_of("-0123456789", a) == std::string::npos;
          if (intero && caso() % 60 == 0) {
            dove.insert({d == 0 ? in_linea : in_treno, n, static_cast<int32_t>(nuova.size() + a + 1)});
            nuova += campo + code[caso() % 3];
            inizio = fine;
          }
        }
        cambiati[d] += nuova + riga.substr(inizio) + "\r\n";
      }
    }
    osservatore_lettura o;
    const byte_compilati b = compila_byte(cambiati[0], cambiati[1], o);
    EXPECT_TRUE(b.tracciato == attesi.tracciato && b.punti == attesi.punti && b.celle == attesi.celle) << prova;
    std::set<std::tuple<uint8_t, int32_t, int32_t>> avvisati;
    for (const avviso_lettura& a : o.avvisi) {
      EXPECT_EQ(std::string(a.tipo), "decimal-point") << a.riga << ": " << a.testo;
      avvisati.insert({a.descrizione, a.riga, a.colonna});
    }
    EXPECT_GT(dove.size(), 20u);
    ASSERT_LT(dove.size(), avvisi_conservati) << "every warning kept, to be held to its place";
    EXPECT_EQ(avvisati, dove) << prova;
  }
}
