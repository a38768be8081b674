// Tests of the JSON that serve sends for one compilation.
#include "serving/evento_compilazione.h"

#include <gtest/gtest.h>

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

  const std::string json = json_compilazione(4, 1, r, e, disegno_evento::ultimo_buono);
  EXPECT_NE(json.find("\"file\": \"" + file + "\", \"line\": 1, \"column\": 14, \"code\": 16"), std::string::npos) << json;
  EXPECT_NE(json.find("\"message\": \"held by Citt\xC3\xA0 Alta\", \"row\": \"stazione, 0, Citt\xC3\xA0 Alta\""),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"row\": \"stazione, 0, Citt\xC3\xA0 Bassa\""), std::string::npos) << json;
  // The long row cut around its column, the column moved with it.
  const std::string cortata = std::string(larghezza_riga_evento / 2, 'x') + "Y" +
                              std::string(larghezza_riga_evento / 2 - 1, 'z');
  EXPECT_NE(json.find("\"column\": " + std::to_string(larghezza_riga_evento / 2 + 1) +
                      ", \"kind\": \"utf-8-text\", \"message\": \"\", \"row\": \"" + cortata + "\""),
            std::string::npos)
      << json.substr(json.size() - 600);
  EXPECT_TRUE(json.starts_with("{\"compilation\": 4, \"exit\": 1, \"outcome\": \"the scenario has a problem\", "
                               "\"summary\": \"1 error, 2 warnings\", \"drawing\": \"last good\""))
      << json.substr(0, 200);
}

TEST(EventoCompilazione, TheLiveMemberHeadsThePageData) {
  struct caso {
    const char* dati;
    const char* evento;
  };
  const caso casi[] = {
      {"{\"format\": 1, \"scenario\": null}", "{\"live\": {\"n\": 1}, \"format\": 1, \"scenario\": null}"},
      {"{}", "{\"live\": {\"n\": 1}}"},
      {"", "{\"live\": {\"n\": 1}}"},
  };
  for (const caso& c : casi) EXPECT_EQ(json_evento("{\"n\": 1}", c.dati), c.evento) << c.dati;
}
