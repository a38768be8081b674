// Tests of the JSON that serve sends for one compilation.
#include "serving/evento_compilazione.h"

#include <gtest/gtest.h>

#include "json_di_prova.h"

TEST(EventoCompilazione, RowsAndTextsComeAsUtf8WhateverTheirCodePage) {
  const std::string lunga = std::string(1000, 'x') + "Y" + std::string(1000, 'z');
  const std::string file = "Città_Treno-.txt";  // a UTF-8 name, as typed
  richiesta_compilazione r;
  r.file = {"Linea_linea.txt", file};
  esito_scrittura e;
  // Line 1 in Windows-1252 (à is one byte, E0), line 2 in UTF-8, line 3 long.
  e.testi.treno = "stazione, 0, Citt\xE0 Alta\r\nstazione, 0, Citt\xC3\xA0 Bassa\r\n" + lunga + "\r\n";
  messaggio errore;
  errore.file = file;
  errore.riga = 1;
  errore.colonna = 14;
  errore.codice = 16;
  errore.dove = "at 0 m";
  errore.testo = "held by Citt\xE0 Alta";
  // Not strict, so both warnings below stay under "warnings" and the summary counts one error and
  // two warnings.
  e.compilazione.problemi.push_back({errore, 0, 0, true, ""});
  messaggio avviso;
  avviso.file = file;
  avviso.errore = false;
  avviso.tipo = "utf-8-text";
  avviso.riga = 2;
  avviso.colonna = 14;
  e.compilazione.avvisi.push_back(avviso);
  avviso.riga = 3;
  avviso.colonna = 1001;  // the Y
  e.compilazione.avvisi.push_back(avviso);

  const valore_json json = json_compilazione(4, 1, r, e, disegno_evento::ultimo_buono);
  const valore_json inizio = valore_json::parse(R"({"compilation": 4, "exit": 1, "outcome": "the scenario has a problem",
      "summary": "1 error, 2 warnings", "drawing": "last good"})");
  for (const auto& [nome, valore] : inizio.items()) EXPECT_EQ(json.at(nome), valore) << nome;
  ASSERT_EQ(json.at("errors").size(), 1u);
  ASSERT_EQ(json.at("warnings").size(), 2u);
  const valore_json& problema = json.at("errors")[0];
  // No "kind" member on an error, and the keys keep the order in which `json_messaggio_evento`
  // sets them.
  EXPECT_EQ(prova::chiavi(problema), (std::vector<std::string>{"file", "line", "column", "code", "where", "explain",
                                                               "note", "message", "row"}));
  // The file name is UTF-8 beyond ASCII, so it passes through as typed.
  EXPECT_EQ(problema.at("file"), file);
  EXPECT_EQ(problema.at("line"), 1);
  EXPECT_EQ(problema.at("column"), 14);
  EXPECT_EQ(problema.at("code"), 16);
  // Byte E0 alone is not UTF-8, so the message is read as Windows-1252 and à becomes C3 A0.
  EXPECT_EQ(problema.at("message"), "held by Citt\xC3\xA0 Alta");
  EXPECT_EQ(problema.at("row"), "stazione, 0, Citt\xC3\xA0 Alta");
  EXPECT_EQ(json.at("warnings")[0].at("row"), "stazione, 0, Citt\xC3\xA0 Bassa");
  // The long row cut around its column, the column moved with it.
  const std::string cortata = std::string(larghezza_riga_evento / 2, 'x') + "Y" +
                              std::string(larghezza_riga_evento / 2 - 1, 'z');
  const valore_json& lungo = json.at("warnings")[1];
  EXPECT_EQ(prova::chiavi(lungo), (std::vector<std::string>{"file", "line", "column", "kind", "message", "row"}));
  // Column 1001 is index 1000; the cut starts at 1000 - 200 = 800, so Y lands at index 200, column
  // 201.
  EXPECT_EQ(lungo.at("column"), larghezza_riga_evento / 2 + 1);
  EXPECT_EQ(lungo.at("kind"), "utf-8-text");
  // The warning was given no text, so its message is empty.
  EXPECT_EQ(lungo.at("message"), "");
  EXPECT_EQ(lungo.at("row"), cortata);
}

TEST(EventoCompilazione, TheLiveMemberHeadsThePageData) {
  struct caso {
    const char* dati;
    const char* evento;
  };
  const caso casi[] = {
      {R"({"format": 1, "scenario": null})", R"({"live": {"n": 1}, "format": 1, "scenario": null})"},
      {"{}", R"({"live": {"n": 1}})"},
      {"null", R"({"live": {"n": 1}})"},
  };
  for (const caso& c : casi) {
    EXPECT_EQ(json_evento(valore_json::parse(R"({"n": 1})"), valore_json::parse(c.dati)), valore_json::parse(c.evento))
        << c.dati;
  }
}
