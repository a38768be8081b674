// The language server in process, spoken to as an editor speaks to it: a
// description with a cursor marker, a request, the answer expected.
#include <gtest/gtest.h>

#include "prova_compilazione.h"
#include "prova_lingua.h"

using json = valore_json;

namespace {

// The train's name, L_T-, begins with the line's L, which is how the two documents pair; the names
// the unpaired train looks for in LineaSenzaTrenoETrenoSenzaLinea follow the same pattern.
const std::string uri_linea = "file:///prova/L_linea.txt";
const std::string uri_treno = "file:///prova/L_T-.txt";

// Lines joined with LF, the least train description's rows around `righe_treno`.
std::string treno(std::initializer_list<std::string> righe_treno) {
  // Five fixed rows (indices 0 to 4), so the first row passed in always lands at index 5 and the
  // tests can address it as posizione(5, …).
  std::string t = "[generale]\nnumero vetture, 8\nsabbia, 3\norologio, 8, 0, 0\nvelocita, 0, 150\n";
  for (const std::string& r : righe_treno) t += r + "\n";
  return t + "[fine]\n";
}

// A server with the line open and the train opened with `testo`.
struct coppia_aperta : servitore_di_prova {
  // Capabilities and options go to initialize before the two documents open, so each test's
  // positions, snippets or hover format are settled before the first diagnostics are computed.
  coppia_aperta(const std::string& testo_treno, json capacita = json::object(), json opzioni = nullptr)
      : servitore_di_prova(capacita, opzioni) {
    apri(uri_linea, linea_con({}, 12000));
    apri(uri_treno, testo_treno);
  }
};

// UTF-8 is offered first, ahead of UTF-16; the cases that pass this expect columns counted in
// bytes, so the server takes the first encoding it supports.
json capacita_utf8() { return {{"general", {{"positionEncodings", {"utf-8", "utf-16"}}}}}; }

// A null result gives an empty string, so a missing hover fails the caller's find checks instead
// of throwing on a lookup inside null.
std::string testo_passaggio(const json& risposta) {
  return risposta["result"].is_null() ? "" : risposta["result"]["contents"]["value"].get<std::string>();
}

}  // namespace

TEST(ServitoreLingua, DiagnosticheAlCampo) {
  struct caso {
    const char* nome;
    // For example, "velocita, 1000, 152" puts the warning under "152", at columns 16 to 19.
    std::string riga;       // the train's row after its first four, line 6 of the train
    bool utf8;              // the editor counts UTF-8 bytes
    json codice;            // the error's code, or the warning's kind
    int64_t inizio, fine;   // its columns on line 6 (index 5)
  };
  // The two "città€" cases check the column units: "15x" starts after à and €, which take one
  // UTF-16 unit each (23 to 26), but à takes 2 bytes and € takes 3 (26 to 29, three more). The
  // emoji sits at column 49 after 48 characters of fields and is a surrogate pair, so it spans 2
  // UTF-16 units (49 to 51) or 4 bytes (49 to 53).
  const caso casi[] = {
      {"a speed off its step, under the value", "velocita, 1000, 152", false, "speed-step", 16, 19},
      {"a fault after à and €, UTF-16", "città€ velocita, 1000, 15x", false, 25, 23, 26},
      {"a fault after à and €, UTF-8", "città€ velocita, 1000, 15x", true, 25, 26, 29},
      {"a character Windows-1252 lacks, UTF-16", "stazione, 0, 8, 400, 0,0,0,0,0,0,1,0,0,0,0,0,0, A😀B", false, 25, 49, 51},
      {"a character Windows-1252 lacks, UTF-8", "stazione, 0, 8, 400, 0,0,0,0,0,0,1,0,0,0,0,0,0, A😀B", true, 25, 49, 53},
      {"a word that matches no keyword", "segnalle, 2500", false, "unknown-keyword", 0, 8},
  };
  for (const caso& c : casi) {
    coppia_aperta s(treno({c.riga}), c.utf8 ? capacita_utf8() : json::object());
    const json d = s.diagnostiche(uri_treno);
    ASSERT_TRUE(d.is_array()) << c.nome;
    bool trovata = false;
    for (const json& x : d) {
      // Other diagnostics may share the row, so only the one with the case's code is checked, and
      // at least one must carry it.
      if (x["code"] != c.codice) continue;
      trovata = true;
      EXPECT_EQ(x["range"]["start"], posizione(5, c.inizio)) << c.nome << ": " << x.dump();
      EXPECT_EQ(x["range"]["end"], posizione(5, c.fine)) << c.nome << ": " << x.dump();
      EXPECT_EQ(x["source"], "scenario");
    }
    EXPECT_TRUE(trovata) << c.nome << ": " << d.dump();
  }
}

TEST(ServitoreLingua, UnaCellaPresaNominaLaRigaCheLaTiene) {
  // Two identical signal rows, at indices 5 and 6: the second one is reported, and its related
  // information points back to the first.
  coppia_aperta s(treno({"segnale, 2500, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0", "segnale, 2500, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0"}));
  const json d = s.diagnostiche(uri_treno);
  ASSERT_EQ(d.size(), 1u) << d.dump();
  EXPECT_EQ(d[0]["code"], 16);
  EXPECT_EQ(d[0]["severity"], 1);
  // Column 9 is just after "segnale, ", so the range 9 to 13 covers "2500".
  EXPECT_EQ(d[0]["range"]["start"], posizione(6, 9));  // under the position that gives the cell
  EXPECT_EQ(d[0]["range"]["end"], posizione(6, 13));
  EXPECT_NE(d[0]["message"].get<std::string>().find("error 16 at 2500 m: "), std::string::npos) << d[0].dump();
  EXPECT_EQ(d[0]["relatedInformation"][0]["location"]["uri"], uri_treno);
  EXPECT_EQ(d[0]["relatedInformation"][0]["location"]["range"]["start"], posizione(5, 0));
  EXPECT_EQ(s.diagnostiche(uri_linea), json::array());
  // The version of the document is given with its diagnostics; an edit that
  // mends the row clears them.
  s.notifica("textDocument/didChange",
             {{"textDocument", {{"uri", uri_treno}, {"version", 2}}},
              {"contentChanges", {{{"range", {{"start", posizione(6, 9)}, {"end", posizione(6, 13)}}}, {"text", "3000"}}}}});
  EXPECT_EQ(s.diagnostiche(uri_treno), json::array());
  // The last message sent is the publication that follows the edit, and it carries the version
  // that came with didChange.
  EXPECT_EQ(s.uscite.back()["params"]["version"], 2) << s.uscite.back().dump();
}

TEST(ServitoreLingua, LineaSenzaTrenoETrenoSenzaLinea) {
  servitore_di_prova s;
  // The line is opened alone, with nothing to pair with, so besides its own problem it gets a
  // severity-4 hint saying it has no train.
  s.apri("file:///sola/Lago_linea.txt", linea_con({"pendenza, 0, 200"}, 12000));
  const json d = s.diagnostiche("file:///sola/Lago_linea.txt");
  ASSERT_EQ(d.size(), 2u) << d.dump();
  EXPECT_EQ(d[0]["code"], 25);  // the line's own problem still shows
  EXPECT_EQ(d[1]["severity"], 4);
  EXPECT_NE(d[1]["message"].get<std::string>().find("no train description pairs with this line"), std::string::npos);
  s.apri("file:///sola/Val_Mor_Cor-.txt", treno({}));
  const json t = s.diagnostiche("file:///sola/Val_Mor_Cor-.txt");
  ASSERT_EQ(t.size(), 1u) << t.dump();
  EXPECT_EQ(t[0]["code"], 101);
  EXPECT_EQ(t[0]["range"]["start"], posizione(0, 0));
  // For the train Val_Mor_Cor- the message names two candidate line files, the longer prefix
  // first; the error sits at the very start of the file, at 0,0.
  EXPECT_NE(t[0]["message"].get<std::string>().find("Val_Mor_linea.txt or Val_linea.txt"), std::string::npos) << t.dump();
}

TEST(ServitoreLingua, Passaggio) {
  struct caso {
    const char* nome;
    std::string treno_marcato;
    std::vector<std::string> attesi;  // each must appear in the hover
  };
  const caso casi[] = {
      {"a keyword: the handbook's entry", treno({"seg|nale, 2500, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0"}),
       {"segnale (train description)", "Fields, in order:"}},
      {"a position: its cell and the kilometre reading", treno({"segnale, 25|00, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0"}),
       {"**position**", "lands in cell 51 (2550 m)", "kilometre reading there: km 190.050"}},
      {"a value stored otherwise: the compiler's word", treno({"segnale, 2500, 2, 4, 0, 0, 0, 2, 1, 0, 0, 5|0"}),
       {"**tempo**", "`tempo` 50 is stored as 101"}},
      {"a station's time", treno({"stazione, 0, 8, 400, 0,0,0,0,0,0,1,0,0,0, 18, 4|2, 15, Bivio"}),
       {"**minutes**", "the station's time: 18:42:15"}},
      {"a problem: its code's entry", treno({"velocita, 0, 1|5x"}), {"**speed**", "error 25: the description cannot be read"}},
  };
  for (const caso& c : casi) {
    const testo_con_cursore t = con_cursore(c.treno_marcato);
    // The client states Markdown as its hover format, so the test can look for bold markers such
    // as "**position**" in the contents.
    coppia_aperta s(t.testo, {{"textDocument", {{"hover", {{"contentFormat", {"markdown"}}}}}}});
    const std::string testo = testo_passaggio(s.chiedi("textDocument/hover", documento(uri_treno, t)));
    for (const std::string& atteso : c.attesi) EXPECT_NE(testo.find(atteso), std::string::npos) << c.nome << ":\n" << testo;
  }
}

TEST(ServitoreLingua, CompletamentoEFirma) {
  const json snippet = {{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}};
  // The two leading spaces mean the completion's edit replaces only "seg", at columns 2 to 5, not
  // the indentation.
  const testo_con_cursore inizio = con_cursore(treno({"  seg|"}));
  coppia_aperta s(inizio.testo, snippet);
  const json elementi = s.chiedi("textDocument/completion", documento(uri_treno, inizio))["result"];
  bool segnale = false;
  for (const json& e : elementi) {
    if (e["label"] != "segnale") continue;
    segnale = true;
    // insertTextFormat 2 is a snippet in the protocol; it is used because snippetSupport was
    // declared, and each field becomes a numbered placeholder.
    EXPECT_EQ(e["insertTextFormat"], 2);
    EXPECT_EQ(e["textEdit"]["newText"], "segnale,   ${1:position}, ${2:sx}, ${3:s1}, ${4:s2}, ${5:s3}, ${6:rapp}, ${7:dx}, "
                                        "${8:d1}, ${9:d2}, ${10:d3}, ${11:tempo}");
    EXPECT_EQ(e["textEdit"]["range"]["start"], posizione(5, 2));
    EXPECT_EQ(e["textEdit"]["range"]["end"], posizione(5, 5));
  }
  EXPECT_TRUE(segnale) << elementi.dump();
  // Ten items, all train keywords: the server offers only what belongs to the kind of file being
  // edited.
  EXPECT_EQ(elementi.size(), 10u);  // the train's keywords, none of the line's

  const testo_con_cursore dentro = con_cursore(treno({"segnale, 2500, |2"}));
  coppia_aperta r(dentro.testo);
  // With the cursor among a row's values rather than at its keyword, no completion is offered.
  EXPECT_EQ(r.chiedi("textDocument/completion", documento(uri_treno, dentro))["result"], json::array());

  struct caso_firma {
    std::string marcato;
    int attivo;
  };
  // The active field counts the separators before the cursor, not counting the keyword's own
  // comma. A cursor on or just after "2500" is field 0, and after "4," it is field 3. In the
  // orologio row the spaces between 18 and 42 also separate fields, so 42 is field 1.
  const caso_firma firme[] = {
      {"segnale, 25|00, 2", 0}, {"segnale, 2500|, 2", 0}, {"segnale, 2500, |", 1}, {"segnale, 2500, 2, 4,| 0", 3},
      {"orologio,    18   |42", 1},
  };
  for (const caso_firma& f : firme) {
    const testo_con_cursore t = con_cursore(treno({f.marcato}));
    coppia_aperta q(t.testo);
    const json firma = q.chiedi("textDocument/signatureHelp", documento(uri_treno, t))["result"];
    ASSERT_TRUE(firma.is_object()) << f.marcato;
    EXPECT_EQ(firma["activeParameter"], f.attivo) << f.marcato;
  }
}

TEST(ServitoreLingua, SimboliDelDocumento) {
  // Rows: [stazioni] at index 5, the station at 6, [segnali] at 7, the signal at 8 and the
  // slowdown at 9, which is the row the last selectionRange check expects.
  coppia_aperta s(treno({"[stazioni]", "stazione, 0, 8, 400, 0,0,0,0,0,0,1,0,0,0, 18, 42, 15, Bivio Sud",
                         "[segnali]", "segnale, 2500, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0",
                         "rallentamento, 6000, 80, 2000, 0, 1, 80"}),
                  {{"textDocument", {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}}});
  const json simboli = s.chiedi("textDocument/documentSymbol", {{"textDocument", {{"uri", uri_treno}}}})["result"];
  // A section with no rows of its own, such as [generale], still counts as a symbol.
  ASSERT_EQ(simboli.size(), 4u) << simboli.dump();  // [generale], [stazioni], [segnali], [fine]
  EXPECT_EQ(simboli[1]["name"], "[stazioni]");
  EXPECT_EQ(simboli[1]["children"][0]["name"], "Bivio Sud");
  EXPECT_EQ(simboli[1]["children"][0]["detail"], "km 187.550");
  EXPECT_EQ(simboli[2]["children"][0]["name"], "signal at 2500 m");
  EXPECT_EQ(simboli[2]["children"][1]["name"], "slowdown at 6000 m, 80 km/h over 2000 m");
  EXPECT_EQ(simboli[2]["children"][1]["selectionRange"]["start"], posizione(9, 0));
}

TEST(ServitoreLingua, CorrezioniRapide) {
  struct caso {
    const char* nome;
    std::string testo;
    int64_t riga;
    std::vector<std::string> titoli;
  };
  // Each action is asked for at column 0 of the faulty row; for the text with no [generale] that
  // is row 0, since that text bypasses treno().
  const caso casi[] = {
      {"a speed off its step", treno({"velocita, 1000, 152"}), 5, {"Write 150", "Write 155"}},
      {"a position off the grid", treno({"segnale, 2510, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0"}), 5, {"Write 2500"}},
      {"a misspelt keyword", treno({"segnalle, 2500"}), 5, {"Write \"segnale\""}},
      {"no [generale]", "numero vetture, 8\n[fine]\n", 0, {"Add the line \"[generale]\" at the top"}},
  };
  for (const caso& c : casi) {
    coppia_aperta s(c.testo);
    const json azioni = s.chiedi("textDocument/codeAction",
                                 {{"textDocument", {{"uri", uri_treno}}},
                                  {"range", {{"start", posizione(c.riga, 0)}, {"end", posizione(c.riga, 0)}}},
                                  {"context", {{"diagnostics", json::array()}}}})["result"];
    std::vector<std::string> titoli;
    for (const json& a : azioni) titoli.push_back(a["title"]);
    for (const std::string& t : c.titoli) {
      EXPECT_NE(std::find(titoli.begin(), titoli.end(), t), titoli.end()) << c.nome << ": " << azioni.dump();
    }
  }
  // The edit the speed's fix makes, applied, leaves no warning.
  coppia_aperta s(treno({"velocita, 1000, 152"}));
  const json azioni = s.chiedi("textDocument/codeAction", {{"textDocument", {{"uri", uri_treno}}},
                                                          {"range", {{"start", posizione(5, 0)}, {"end", posizione(5, 0)}}},
                                                          {"context", {{"diagnostics", json::array()}}}})["result"];
  ASSERT_FALSE(azioni.empty());
  // The first action is taken to be the speed fix, and its edit is sent back as an incremental
  // didChange.
  const json modifica = azioni[0]["edit"]["changes"][uri_treno][0];
  s.notifica("textDocument/didChange", {{"textDocument", {{"uri", uri_treno}, {"version", 2}}},
                                         {"contentChanges", {{{"range", modifica["range"]}, {"text", modifica["newText"]}}}}});
  EXPECT_EQ(s.diagnostiche(uri_treno), json::array());
}

TEST(ServitoreLingua, Protocollo) {
  const testo_con_cursore t = con_cursore(treno({"segnale, 25|00, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0"}));
  // A change with no range replaces the whole text; "[generale]\n" has no row 5, so the hover's
  // position no longer exists.
  const json cambio_via = {{"jsonrpc", "2.0"},
                           {"method", "textDocument/didChange"},
                           {"params", {{"textDocument", {{"uri", uri_treno}, {"version", 2}}},
                                       {"contentChanges", {{{"text", "[generale]\n"}}}}}}};
  const json chiesta = {{"jsonrpc", "2.0"}, {"id", 7}, {"method", "textDocument/hover"}, {"params", documento(uri_treno, t)}};
  struct caso {
    const char* nome;
    std::vector<json> lotto;
    int codice;  // the error code of request 7's answer; 0 for a result
  };
  // The error codes are the protocol's own: -32800 request cancelled, -32801 content modified,
  // -32601 method not found, -32602 invalid params.
  const caso casi[] = {
      {"answered", {chiesta}, 0},
      {"cancelled", {chiesta, {{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", {{"id", 7}}}}}, -32800},
      {"overtaken by an edit that took its place away", {chiesta, cambio_via}, -32801},
      {"an unknown method", {{{"jsonrpc", "2.0"}, {"id", 7}, {"method", "textDocument/nothing"}}}, -32601},
      {"parameters that do not fit", {{{"jsonrpc", "2.0"}, {"id", 7}, {"method", "textDocument/hover"}, {"params", 5}}}, -32602},
  };
  for (const caso& c : casi) {
    coppia_aperta s(t.testo);
    s.lotto(c.lotto);
    json risposta;
    // The last output with id 7 is kept, since other messages such as published diagnostics are
    // sent in the same batch.
    for (const json& u : s.uscite) {
      if (u.contains("id") && u["id"] == 7) risposta = u;
    }
    ASSERT_TRUE(risposta.is_object()) << c.nome;
    if (c.codice == 0) {
      EXPECT_TRUE(risposta.contains("result")) << c.nome << ": " << risposta.dump();
    } else {
      EXPECT_EQ(risposta["error"]["code"], c.codice) << c.nome << ": " << risposta.dump();
    }
  }
  // An edit that keeps the place: answered against the newest text.
  coppia_aperta s(t.testo);
  json cambio = cambio_via;
  // Replacing "segnale" with "SEGNALE" in place keeps the hovered position valid, so the request
  // is answered against the changed text.
  cambio["params"]["contentChanges"] = {{{"range", {{"start", posizione(5, 0)}, {"end", posizione(5, 7)}}}, {"text", "SEGNALE"}}};
  s.lotto({{{"jsonrpc", "2.0"}, {"id", 8}, {"method", "textDocument/hover"},
            {"params", documento(uri_treno, con_cursore(treno({"segn|ale"})))}},
           cambio});
  // The hover answer is expected second to last, just before the diagnostics published after the
  // batch; even on "SEGNALE" it still gives segnale's entry.
  EXPECT_NE(s.uscite[s.uscite.size() - 2].dump().find("segnale (train description)"), std::string::npos);
}

TEST(ServitoreLingua, MessaggiMalformatiECicloDiVita) {
  // One server goes through every case in order, so each message meets the state the previous ones
  // left: not yet initialized, initialized, then shut down.
  servitore_lingua s;
  std::vector<std::string> uscite, registro;
  s.invia = [&](const std::string& m) { uscite.push_back(m); };
  s.registra = [&](const std::string& r) { registro.push_back(r); };
  struct caso {
    std::string messaggio;
    std::string risposta;  // a part of the answer; empty: dropped with a line in the log
  };
  // -32002: not initialized yet. -32700: the JSON cannot be parsed. -32600: not a valid request,
  // whether it is an array, has an id of the wrong type, or is a request sent after shutdown. A
  // notification that cannot be used gets no answer, only a line in the log.
  const caso casi[] = {
      {"{\"jsonrpc\": \"2.0\", \"id\": 1, \"method\": \"textDocument/hover\"}", "\"code\":-32002"},
      {"{\"jsonrpc\": \"2.0\", \"method\": \"textDocument/didOpen\"}", ""},
      {"{\"jsonrpc\": \"2.0\", \"id\": 1, \"meth", "\"code\":-32700"},
      {"[1, 2]", "\"code\":-32600"},
      {"{\"jsonrpc\": \"2.0\", \"id\": [1], \"method\": \"shutdown\"}", "\"code\":-32600"},
      {"{\"jsonrpc\": \"2.0\", \"id\": 2, \"method\": \"initialize\", \"params\": {}}", "\"capabilities\""},
      {"{\"jsonrpc\": \"2.0\", \"method\": \"textDocument/didChange\", \"params\": {\"textDocument\": 3}}", ""},
      {"{\"jsonrpc\": \"2.0\", \"id\": 3, \"method\": \"shutdown\"}", "\"result\":null"},
      {"{\"jsonrpc\": \"2.0\", \"id\": 4, \"method\": \"textDocument/hover\", \"params\": {}}", "\"code\":-32600"},
  };
  for (const caso& c : casi) {
    const size_t prima = uscite.size(), righe = registro.size();
    tratta_lotto(s, {c.messaggio});
    if (c.risposta.empty()) {
      EXPECT_EQ(uscite.size(), prima) << c.messaggio;
      EXPECT_GT(registro.size(), righe) << c.messaggio;
    } else {
      ASSERT_EQ(uscite.size(), prima + 1) << c.messaggio;
      EXPECT_NE(uscite.back().find(c.risposta), std::string::npos) << c.messaggio << " -> " << uscite.back();
    }
  }
  EXPECT_EQ(s.uscita, -1);
  // exit sets the status instead of ending the process: 0 when shutdown came first, 1 otherwise,
  // as the fresh server below shows.
  tratta_lotto(s, {"{\"jsonrpc\": \"2.0\", \"method\": \"exit\"}"});
  EXPECT_EQ(s.uscita, 0);  // after shutdown
  servitore_lingua senza;
  senza.invia = [](const std::string&) {};
  senza.registra = [](const std::string&) {};
  tratta_lotto(senza, {"{\"jsonrpc\": \"2.0\", \"method\": \"exit\"}"});
  EXPECT_EQ(senza.uscita, 1);  // without it
}

// The partner on disk is read again when it changes there: at the next edit
// of the open train, or at once when the editor says so through the file
// watching the server registers where the editor allows it.
TEST(ServitoreLingua, IlCompagnoSuDiscoVieneRilettoQuandoCambia) {
  cartella_temporanea c;
  const std::filesystem::path linea = c.percorso / "Lago_linea.txt";
  scrivi_testo(linea, linea_con({}, 12000));
  const std::string uri_t = uri_di_file(c.percorso / "Lago_Merlo-.txt");
  // The client allows dynamic registration of file watching, so the server registers it during the
  // handshake, which the loop below looks for.
  servitore_di_prova s(json{{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", true}}}}}});
  bool registrata = false;
  for (const json& u : s.uscite) registrata = registrata || u.value("method", "") == "client/registerCapability";
  EXPECT_TRUE(registrata);
  s.apri(uri_t, treno({}));
  // The line on disk is clean at first; this also makes the server read the partner before it
  // changes.
  EXPECT_EQ(s.diagnostiche(uri_di_file(linea)), json::array());
  scrivi_testo(linea, linea_con({"pendenza, 0, 15x"}, 12000) + std::string(64, ' '));  // another length: seen as changed
  // Type 2 is "changed" in the protocol; the notification makes the server read the line again
  // from disk without any edit to the train.
  s.notifica("workspace/didChangeWatchedFiles", {{"changes", {{{"uri", uri_di_file(linea)}, {"type", 2}}}}});
  const json d = s.diagnostiche(uri_di_file(linea));
  ASSERT_EQ(d.size(), 1u) << d.dump();
  // The line's new "15x" gives the same code as the other unreadable fields in these tests.
  EXPECT_EQ(d[0]["code"], 25);
}
