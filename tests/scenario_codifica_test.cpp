// End-to-end tests of the descriptions' encodings: a UTF-8 description warned
// about as the simulator would show it, converted by --encoding utf-8 into the
// very bytes its Windows-1252 version compiles to (in compile, --keep-going,
// pack, view and back out of decompile), and what Windows-1252 lacks refused
// at its row.
#include <gtest/gtest.h>

#include "json_di_prova.h"
#include "package/pacchetto.h"
#include "prova_compilazione.h"

namespace {

namespace fs = std::filesystem;

// Windows-1252 bytes above 0x7F in a signboard text. The row is the description's eleventh line,
// where the messages below place it.
const std::string linea_1252 = linea_con({"cartello_indicatore, 3000, (Citt\xE0)(\x80 5)"}, 20000);
// The station name on the train's sixth line also holds a Windows-1252 byte.
const std::string treno_1252 = treno_con({"numero vetture, 8", "sabbia, 3", "orologio, 8, 0, 0", "velocita, 0, 100",
                                          stazione(2000, 22, 400, "0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, Citt\xE0 Alta")});
// The same in UTF-8, the train with a byte-order mark.
const std::string linea_utf8 = linea_con({"cartello_indicatore, 3000, (Citt\xC3\xA0)(\xE2\x82\xAC 5)"}, 20000);
// The mark shifts no line: the station row is still reported at L_T-.txt:6. Pack shows that the
// converted text no longer holds the mark.
const std::string treno_utf8 =
    "\xEF\xBB\xBF" + treno_con({"numero vetture, 8", "sabbia, 3", "orologio, 8, 0, 0", "velocita, 0, 100",
                                stazione(2000, 22, 400, "0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, Citt\xC3\xA0 Alta")});

// The output names for line L and train T, compared byte for byte between runs.
const char* const compilati[] = {"L_linea.dat", "L_T.sim", "L_T.dat"};

// A temporary folder holding the two descriptions under fixed names. compila runs compile on them
// from inside that folder, with the given options appended.
struct cartella_autore {
  cartella_temporanea t;
  cartella_autore(const std::string& linea, const std::string& treno) {
    scrivi_testo(t.percorso / "L_linea.txt", linea);
    scrivi_testo(t.percorso / "L_T-.txt", treno);
  }
  esito_strumento compila(std::vector<std::string> altri) const {
    std::vector<std::string> argomenti{"compile", "L_linea.txt", "L_T-.txt"};
    argomenti.insert(argomenti.end(), altri.begin(), altri.end());
    return lancia(argomenti, t.percorso);
  }
};

// The Windows-1252 pair is compiled plainly and the UTF-8 pair with --encoding utf-8. The two runs
// must write identical bytes into their c folders.
TEST(ScenarioCodifica, Utf8IsConvertedToTheBytesOfItsWindows1252Version) {
  cartella_autore w(linea_1252, treno_1252), u(linea_utf8, treno_utf8);
  const esito_strumento da_1252 = w.compila({"-o", "c"});
  ASSERT_EQ(da_1252.stato, 0) << da_1252.errori;
  EXPECT_EQ(da_1252.errori, "");  // Windows-1252 is read as ever, without a word
  // --strict would fail on any warning, so status 0 and an empty stderr show that the converted
  // texts draw none.
  const esito_strumento da_utf8 = u.compila({"--encoding", "utf-8", "--strict", "-o", "c"});
  ASSERT_EQ(da_utf8.stato, 0) << da_utf8.errori;
  EXPECT_EQ(da_utf8.errori, "");
  for (const char* f : compilati) EXPECT_EQ(leggi_byte(w.t.percorso / "c" / f), leggi_byte(u.t.percorso / "c" / f)) << f;
}

// Without the option the UTF-8 bytes are read as Windows-1252. The compile succeeds, but each
// UTF-8 text draws a warning quoting it as written and as the simulator will show it; under
// --strict those warnings fail the run.
TEST(ScenarioCodifica, Utf8WithoutTheOptionIsToldWhatTheSimulatorWillShow) {
  cartella_autore u(linea_utf8, treno_utf8);
  const esito_strumento e = u.compila({"-o", "c"});
  EXPECT_EQ(e.stato, 0);
  EXPECT_NE(e.errori.find("L_T-.txt:6: warning: \"Citt\xC3\xA0 Alta\" is written in UTF-8, and the simulator reads "
                          "Windows-1252: it will show \"Citt\xC3\x83\xC2\xA0 Alta\" (--encoding utf-8 converts the "
                          "description)\n"),
            std::string::npos)
      << e.errori;
  // Only the opening of the signboard's message is checked; its row is the line description's
  // eleventh line.
  EXPECT_NE(e.errori.find("L_linea.txt:11: warning: \"(Citt\xC3\xA0)(\xE2\x82\xAC 5)\" is written in UTF-8"),
            std::string::npos)
      << e.errori;
  // --strict turns these warnings into status 1, and the JSON still lists them, one of kind
  // "utf-8-text".
  const esito_strumento json = u.compila({"-o", "c", "--json", "--strict"});
  EXPECT_EQ(json.stato, 1);
  const valore_json avvisi = prova::json_letto(json.uscita).at("warnings");
  EXPECT_TRUE(std::any_of(avvisi.begin(), avvisi.end(), [](const valore_json& a) { return a.at("kind") == "utf-8-text"; }))
      << json.uscita;
}

// A three-byte UTF-8 character with no Windows-1252 form is error 25 at its row, and it stops the
// compile before anything is written. The test also checks the JSON form and a Windows-1252 file
// handed over as UTF-8.
TEST(ScenarioCodifica, ACharacterWindows1252LacksIsAnErrorAtItsRow) {
  const std::string riga = stazione(2000, 22, 400, "0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, Citt\xC3\xA0 \xE5\x8C\x97");
  cartella_autore u(linea_utf8, treno_con({"numero vetture, 8", "velocita, 0, 100", riga}));
  const esito_strumento e = u.compila({"--encoding", "utf-8", "--force", "-o", "c"});
  EXPECT_EQ(e.stato, 1);
  // the caret under the character: one place for each character before it, the two bytes of \xC3\xA0 one
  const size_t prima = riga.find("\xE5\x8C\x97") - 1;
  // The exact stderr: the message with the code point, the row indented four spaces, the caret
  // line and the summary, and nothing else.
  EXPECT_EQ(e.errori,
            "L_T-.txt:4: error 25: \"\xE5\x8C\x97\" (U+5317) has no Windows-1252 form, the character set the simulator "
            "reads (scenario explain 25)\n    " + riga + "\n    " + std::string(prima, ' ') + "^\n1 error, 0 warnings\n");
  EXPECT_FALSE(fs::exists(u.t.percorso / "c"));  // nothing compiled, nothing written, even with --force
  // The same error as JSON, with no -o.
  const esito_strumento json = u.compila({"--encoding", "utf-8", "--json"});
  const valore_json j = prova::json_letto(json.uscita);
  // The error report's keys in order: the error's own fields first, then written and warnings.
  EXPECT_EQ(prova::chiavi(j),
            (std::vector<std::string>{"code", "position", "file", "line", "column", "message", "written", "warnings"}));
  EXPECT_EQ(j.at("code"), 25);
  EXPECT_EQ(j.at("position"), 0);
  EXPECT_EQ(j.at("file"), "L_T-.txt");
  EXPECT_EQ(j.at("line"), 4);
  EXPECT_EQ(j.at("column"), prima + 1);  // counted in characters, as the caret stands
  // a Windows-1252 file given as UTF-8
  cartella_autore w(linea_1252, treno_1252);
  // The Windows-1252 line description fails as UTF-8 at a byte that is not UTF-8, on the signboard
  // row of L_linea.txt:11, with the byte given in hex.
  const esito_strumento sbagliata = w.compila({"--encoding", "utf-8"});
  EXPECT_EQ(sbagliata.stato, 1);
  EXPECT_NE(sbagliata.errori.find("L_linea.txt:11: error 25: byte 0xE0 is not UTF-8"), std::string::npos) << sbagliata.errori;
}

// --keep-going compiles again the converted texts, with rows left out, and
// its messages point into the author's UTF-8 lines.
TEST(ScenarioCodifica, KeepGoingReadsTheConvertedTexts) {
  const std::string segnale = "segnale, 8000, 2, 4, 0, 0, 0, 2, 1,0,0, 0";
  // The three signals fall on the train's seventh to ninth lines and the abatement on the tenth.
  // The station name holds a two-byte UTF-8 character, so the compiled text differs from what the
  // author wrote.
  cartella_autore u(linea_utf8, treno_con({"numero vetture, 8", "sabbia, 3", "orologio, 8, 0, 0", "velocita, 0, 100",
                                           stazione(2000, 22, 400, "0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, D\xC3\xB6rf"),
                                           segnale, segnale, segnale, "abbattimento, 8050, 270"}));
  // The signal on the eighth line meets the seventh's in its cell; that is the plain compile's
  // error. With it left out, the ninth meets the same signal. With both left out, the abatement at
  // 8050 m hits the cell that signal still holds. Each message names the author's file and line.
  const esito_strumento e = u.compila({"--encoding", "utf-8", "--keep-going"});
  EXPECT_EQ(e.stato, 1);
  EXPECT_NE(e.errori.find("L_T-.txt:8: error 16 at 8000 m: (the problem a plain compile reports)"), std::string::npos)
      << e.errori;
  EXPECT_NE(e.errori.find("L_T-.txt:9: error 16 at 8000 m: (found after leaving out 1 row)"), std::string::npos)
      << e.errori;
  EXPECT_NE(e.errori.find("L_T-.txt:10: error 7 at 8050 m: (found after leaving out 2 rows)"), std::string::npos)
      << e.errori;
  // Three errors and no warning: with the option the UTF-8 name draws none.
  EXPECT_NE(e.errori.find("\n3 errors, 0 warnings\n"), std::string::npos) << e.errori;
}

// pack --encoding utf-8 stores descriptions equal to the Windows-1252 texts byte for byte, so the
// byte-order mark is gone and every character has been converted.
TEST(ScenarioCodifica, PackStoresTheConvertedBytes) {
  cartella_autore u(linea_utf8, treno_utf8);
  const esito_strumento e =
      lancia({"pack", "L_linea.txt", "L_T-.txt", "-o", "inst", "--encoding", "utf-8"}, u.t.percorso);
  ASSERT_EQ(e.stato, 0) << e.errori;
  // The package must parse as present before its fields are read; guasto is shown on failure.
  const esito_pacchetto letto = leggi_pacchetto(leggi_byte(u.t.percorso / "inst"));
  ASSERT_EQ(letto.stato, stato_pacchetto::presente) << letto.guasto;
  EXPECT_EQ(letto.p.descrizione_linea, linea_1252);
  EXPECT_EQ(letto.p.descrizione_treno, treno_1252);
}

// decompile --encoding utf-8 writes UTF-8 descriptions that compile back, with
// the option, to the same files; without it, the bytes as compiled.
TEST(ScenarioCodifica, DecompileWritesUtf8BackWhenAsked) {
  cartella_autore w(linea_1252, treno_1252);
  ASSERT_EQ(w.compila({"-o", "c"}).stato, 0);
  const esito_strumento utf8 = lancia({"decompile", "L", "T", "c", "-o", "u", "--encoding", "utf-8"}, w.t.percorso);
  ASSERT_EQ(utf8.stato, 0) << utf8.errori;
  EXPECT_NE(leggi_byte(w.t.percorso / "u" / "L_T-.txt").find("Citt\xC3\xA0 Alta"), std::string::npos);
  EXPECT_NE(leggi_byte(w.t.percorso / "u" / "L_linea.txt").find("(Citt\xC3\xA0)(\xE2\x82\xAC 5)"), std::string::npos);
  const esito_strumento di_nuovo =
      lancia({"compile", "u/L_linea.txt", "u/L_T-.txt", "--encoding", "utf-8", "--strict", "-o", "d"}, w.t.percorso);
  ASSERT_EQ(di_nuovo.stato, 0) << di_nuovo.errori;
  for (const char* f : compilati) EXPECT_EQ(leggi_byte(w.t.percorso / "c" / f), leggi_byte(w.t.percorso / "d" / f)) << f;
  ASSERT_EQ(lancia({"decompile", "L", "T", "c", "-o", "w"}, w.t.percorso).stato, 0);
  EXPECT_NE(leggi_byte(w.t.percorso / "w" / "L_T-.txt").find("Citt\xE0 Alta"), std::string::npos);
}

// view compiles the descriptions again to link their rows: UTF-8 ones give
// the compiled files only once converted as compile converted them.
TEST(ScenarioCodifica, ViewLinksTheRowsOfUtf8DescriptionsWithTheOption) {
  // view compiles the descriptions again and links their rows only when the result matches c.
  // Without the option the UTF-8 texts compile differently, and view, still at status 0, calls
  // them stale. With the option it prints only the line naming the page.
  cartella_autore u(linea_utf8, treno_utf8);
  ASSERT_EQ(u.compila({"--encoding", "utf-8", "-o", "c"}).stato, 0);
  const std::vector<std::string> vista{"view", "L", "T", "c", "--descriptions", "L_linea.txt", "L_T-.txt"};
  auto con = [&](std::vector<std::string> altri) {
    std::vector<std::string> argomenti = vista;
    argomenti.insert(argomenti.end(), altri.begin(), altri.end());
    return lancia(argomenti, u.t.percorso);
  };
  const esito_strumento senza = con({"-o", "senza.html"});
  EXPECT_EQ(senza.stato, 0) << senza.errori;
  EXPECT_NE(senza.errori.find("the descriptions are stale"), std::string::npos) << senza.errori;
  const esito_strumento con_opzione = con({"-o", "collegata.html", "--encoding", "utf-8"});
  EXPECT_EQ(con_opzione.stato, 0) << con_opzione.errori;
  EXPECT_EQ(con_opzione.errori, "scenario: wrote collegata.html\n");
}

// Any other encoding name is a usage error with status 2. The "=" form is accepted, with different
// capitals.
TEST(ScenarioCodifica, OnlyTheTwoEncodingsAreTaken) {
  cartella_autore w(linea_1252, treno_1252);
  const esito_strumento e = w.compila({"--encoding", "latin-9"});
  EXPECT_EQ(e.stato, 2);
  // rfind from 0 makes this a starts-with test on stderr.
  EXPECT_EQ(e.errori.rfind("scenario: compile: --encoding takes utf-8 or windows-1252, not 'latin-9'\n", 0), 0u) << e.errori;
  EXPECT_EQ(w.compila({"--encoding=Windows-1252", "-o", "c"}).stato, 0);
}

}  // namespace
