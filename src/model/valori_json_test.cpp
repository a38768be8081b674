// The tool's JSON: every text reaches the library as UTF-8 and comes back as
// it went in; numbers written to so many decimals read back as the decimal
// text does; an object written a piece at a time is the value written whole;
// the reader takes one well-formed value and nothing else.
#include "model/valori_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "model/utf8.h"
#include "model/windows_1252.h"

namespace {

std::string byte_a_caso(std::mt19937& caso) {
  std::uniform_int_distribution<int> lunghezza(0, 24), byte(0, 255), ascii(0, 3);
  std::string s(static_cast<size_t>(lunghezza(caso)), '\0');
  // Plain ASCII half the time, so that UTF-8 sequences come whole as well as broken.
  for (char& b : s) b = static_cast<char>(ascii(caso) == 0 ? 'a' + byte(caso) % 26 : byte(caso));
  if (ascii(caso) == 0) s += "\xC3\xA0\xE2\x82\xAC\xF0\x9F\x9A\x82";
  return s;
}

// The text a value written and read back holds.
std::string riletto(const valore_json& v) {
  const std::optional<valore_json> letto = leggi_json(json_in_riga(v));
  EXPECT_TRUE(letto.has_value()) << json_in_riga(v);
  return letto && letto->is_string() ? letto->get<std::string>() : "(not a string)";
}

TEST(ValoriJson, EachKindOfTextBecomesUtf8ItsOwnWay) {
  struct caso {
    std::string testo;
    std::string messaggio, da_1252, sostituito;
  };
  const caso casi[] = {
      {"Valmorana", "Valmorana", "Valmorana", "Valmorana"},
      {"Citt\xE0", "Citt\\xE0", "Citt\xC3\xA0", "Citt\xEF\xBF\xBD"},              // à in Windows-1252
      {"Citt\xC3\xA0", "Citt\xC3\xA0", "Citt\xC3\x83\xC2\xA0", "Citt\xC3\xA0"},  // à in UTF-8
      {"\x80\x81", "\\x80\\x81", "\xE2\x82\xAC\xC2\x81", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // €, and a byte the code page leaves unused
      {std::string("a\0\x1B\"\\", 5), std::string("a\0\x1B\"\\", 5), std::string("a\0\x1B\"\\", 5),
       std::string("a\0\x1B\"\\", 5)},  // controls, quotes and backslashes are the writer's to escape
  };
  for (const caso& c : casi) {
    EXPECT_EQ(json_messaggio(c.testo), c.messaggio);
    EXPECT_EQ(json_1252(c.testo), c.da_1252);
    EXPECT_EQ(json_utf8(c.testo), c.sostituito);
  }
}

// Whatever the bytes, each kind of text is written as valid JSON and read back
// as it went in: UTF-8 kept as it is, and Windows-1252 without a byte lost.
TEST(ValoriJson, AnyBytesAreWrittenAndReadBack) {
  std::mt19937 caso(20240611);
  for (int prova = 0; prova < 3000; ++prova) {
    const std::string s = byte_a_caso(caso);
    const std::string messaggio = riletto(json_messaggio(s));
    const std::string sostituito = riletto(json_utf8(s));
    EXPECT_EQ(messaggio, json_messaggio(s).get<std::string>());
    EXPECT_EQ(sostituito, json_utf8(s).get<std::string>());
    size_t i = 0;
    char32_t c = 0;
    while (i < s.size() && decodifica_utf8(s, i, c)) {
    }
    if (i == s.size()) {  // already UTF-8: nothing changes
      EXPECT_EQ(messaggio, s);
      EXPECT_EQ(sostituito, s);
    }
    std::string indietro;
    const std::string da_1252 = riletto(json_1252(s));
    for (size_t k = 0; k < da_1252.size() && decodifica_utf8(da_1252, k, c);) {
      unsigned char b = 0;
      indietro.push_back(static_cast<char>(byte_1252(c, b) ? b : c));
    }
    EXPECT_EQ(indietro, s);
  }
}

// A coordinate the page shows to the centimetre reads back as the decimal text
// with two decimals does, which is what the page's data always held.
TEST(ValoriJson, DecimalsReadBackAsTheirDecimalText) {
  std::mt19937_64 caso(7);
  std::uniform_real_distribution<double> frazione(-1, 1);
  std::uniform_int_distribution<int> scala(-3, 7);
  for (int prova = 0; prova < 20000; ++prova) {
    const double x = frazione(caso) * std::pow(10.0, scala(caso));
    const valore_json v = json_decimali(x, 2);
    char testo[64];
    std::snprintf(testo, sizeof testo, "%.2f", x);
    const std::optional<valore_json> letto = leggi_json(json_in_riga(v));
    ASSERT_TRUE(letto.has_value());
    EXPECT_EQ(letto->get<double>(), std::strtod(testo, nullptr)) << testo << " as " << json_in_riga(v);
  }
  for (const double x : {0.125, 0.375, 2.675, -0.004, 1e300, 123456789.005}) {
    char testo[400];
    std::snprintf(testo, sizeof testo, "%.2f", x);
    EXPECT_EQ(json_decimali(x, 2).get<double>(), std::strtod(testo, nullptr)) << testo;
  }
}

// Written a piece at a time, one element a line, an object is the value it
// would be written whole, lists within lists included.
TEST(ValoriJson, AnObjectWrittenInPiecesIsTheWholeValue) {
  const valore_json testa = {{"file", "a.dat"}, {"kind", "track cells"}, {"bytes", 90}};
  struct caso {
    valore_json testa;
    int elementi;
  };
  const caso casi[] = {{testa, 3}, {testa, 1}, {testa, 0}, {valore_json::object(), 2}, {valore_json::object(), 0}};
  for (const caso& c : casi) {
    valore_json atteso = c.testa;
    valore_json& elenco = atteso["records"] = valore_json::array();
    std::string uscita;
    elenco_json e = apri_elenco_json(uscita, c.testa, "records", 4);
    for (int i = 0; i < c.elementi; ++i) {
      const valore_json voce = {{"cell", i}, {"text", "line\nbreak"}, {"object", {{"kind", "signal"}}}};
      elenco.push_back(voce);
      voce_elenco_json(e, voce);
    }
    chiudi_elenco_json(e);
    EXPECT_EQ(leggi_json(uscita), atteso) << uscita;
    EXPECT_EQ(std::count(uscita.begin(), uscita.end(), '\n'), c.elementi == 0 ? 0 : c.elementi + 1) << uscita;

    // The same object as an element of an outer list.
    std::string fuori;
    elenco_json f = apri_elenco_json(fuori, valore_json::object(), "files");
    voce_scritta_elenco_json(f, uscita);
    voce_scritta_elenco_json(f, uscita);
    chiudi_elenco_json(f);
    EXPECT_EQ(leggi_json(fuori), (valore_json{{"files", {atteso, atteso}}})) << fuori;
  }
}

TEST(ValoriJson, ReadsOneWellFormedValueAndNothingElse) {
  struct caso {
    std::string testo;
    bool letto;
  };
  const std::string profondo = std::string(profondita_massima_json, '[') + std::string(profondita_massima_json, ']');
  const caso casi[] = {
      {R"({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"rootUri": null}})", true},
      {" [1, -2.5e3, true, false, null, \"\\u00e0\\ud83d\\ude82\"] \r\n", true},
      {profondo, true},
      {"[" + profondo + "]", false},                          // one level too deep
      {std::string(1000000, '['), false},                     // far too deep, and never closed
      {"", false},
      {"{\"a\": 1} {\"b\": 2}", false},                      // two values
      {"{\"a\": 1,}", false},
      {"{'a': 1}", false},
      {"[1] // a comment", false},
      {"\"Citt\xE0\"", false},                                // not UTF-8
      {std::string("\"a\0b\"", 5), false},                    // a raw control character
      {"[NaN]", false},
  };
  for (const caso& c : casi) EXPECT_EQ(leggi_json(c.testo).has_value(), c.letto) << c.testo.substr(0, 80);
  // Members keep the order they are read in.
  EXPECT_EQ(json_in_riga(leggi_json(R"({"b": 1, "a": [2]})").value()), R"({"b":1,"a":[2]})");
}

}  // namespace
