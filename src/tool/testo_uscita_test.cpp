// Texts as the tool prints them: nothing a name, a row or a file holds reaches
// the terminal as a control byte; printable text stays as it is.
#include "tool/testo_uscita.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tool/diagnostica.h"

namespace {

TEST(TestoStampabile, ControlBytesAndBrokenCharactersAreEscapedOneByOne) {
  struct caso {
    std::string testo;
    std::string mostrato;
  };
  const caso casi[] = {
      {"Valmorana_linea.txt", "Valmorana_linea.txt"},
      {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},                 // a terminal's escape sequence
      {std::string("a\0b", 3), "a\\x00b"},                         // NUL no longer cuts a message short
      {"a\tb\r\nc\x7f", "a\\x09b\\x0D\\x0Ac\\x7F"},               // tab, line ends, DEL
      {"Citt\xc3\xa0 \xe2\x82\xac \xef\xbf\xbd", "Citt\xc3\xa0 \xe2\x82\xac \xef\xbf\xbd"},  // UTF-8 stays
      {"\xc2\x9b" "2J", "\\xC2\\x9B2J"},                           // a C1 control in UTF-8
      {"Citt\xe0", "Citt\\xE0"},                                   // a Windows-1252 byte, no UTF-8
      {"\xe2\x82", "\\xE2\\x82"},                                  // a character cut short
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                         // a surrogate
  };
  for (const caso& c : casi) EXPECT_EQ(testo_stampabile(c.testo), c.mostrato) << c.mostrato;
}

// A message's row is printed escaped, and the caret stays under the field
// however many bytes before it were escaped.
TEST(TestoStampabile, TheCaretStaysUnderTheFieldOfAnEscapedRow) {
  const std::string testo = "[generale]\r\n\x1b[2J\tsegnale,\x01 2500\r\n";
  messaggio m;
  m.file = "T-.txt";
  m.riga = 2;
  m.colonna = static_cast<int32_t>(std::string("\x1b[2J\tsegnale,\x01 ").size()) + 1;
  m.testo = "bad \x1b value";
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const testo_letto letti[] = {{"T-.txt", testo}};
  stampa_messaggio(f, m, false, letti);
  std::rewind(f);
  std::string stampato;
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) stampato.push_back(static_cast<char>(c));
  std::fclose(f);
  const std::string davanti = "\\x1B[2J segnale,\\x01 ";
  EXPECT_EQ(stampato, "T-.txt:2: error: bad \\x1B value\n"
                      "    " + davanti + "2500\n"
                      "    " + std::string(davanti.size(), ' ') + "^\n");
}

}  // namespace
