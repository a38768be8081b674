// Names and paths in UTF-8 made printable for messages: nothing that would
// reach a terminal raw, every other character as it is.
#include "model/testo_uscita.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TestoUscita, ControlBytesAndMalformedSequencesAreEscaped) {
  struct caso {
    std::string testo, stampabile, citato;
  };
  const caso casi[] = {
      {"note.txt", "note.txt", "\"note.txt\""},
      {"\x1b[31mrosso", "\\x1B[31mrosso", "\"\\x1B[31mrosso\""},
      {std::string("a\0b", 3), "a\\x00b", "\"a\\x00b\""},  // a NUL cuts nothing short
      {"riga\r\n\t\x7f", "riga\\x0D\\x0A\\x09\\x7F", "\"riga\\x0D\\x0A\\x09\\x7F\""},
      {"linea \xc3\xa8 \xce\xa9", "linea \xc3\xa8 \xce\xa9", "\"linea \xc3\xa8 \xce\xa9\""},  // è and Ω stay
      {"\xc2\x85", "\\xC2\\x85", "\"\\xC2\\x85\""},  // a control character beyond ASCII
      {"a\xff" "b\xc3", "a\\xFFb\\xC3", "\"a\\xFFb\\xC3\""},  // not UTF-8
      {"C:\\dir\\\"x\"", "C:\\dir\\\"x\"", "\"C:\\\\dir\\\\\\\"x\\\"\""},
  };
  for (const caso& c : casi) {
    EXPECT_EQ(testo_stampabile(c.testo), c.stampabile);
    EXPECT_EQ(citazione_utf8(c.testo), c.citato);
  }
}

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

// The JSON outputs say what the message lines say: a byte that is no UTF-8
// as \xNN, so that the text stays UTF-8; every character as it is, control
// ones too, for the JSON writer to escape.
TEST(TestoUscita, JsonTextsStayUtf8AndShowWhatTheLinesShow) {
  struct caso {
    std::string testo, mostrato;
  };
  const caso casi[] = {
      {"note.txt", "note.txt"},
      {"\"segn\xe0le\" matches no keyword", "\"segn\\xE0le\" matches no keyword"},  // Windows-1252 à
      {"Citt\xc3\xa0 \xe2\x82\xac \xef\xbf\xbd", "Citt\xc3\xa0 \xe2\x82\xac \xef\xbf\xbd"},        // UTF-8 stays
      {std::string("riga\n\t\x1b\0\xc2\x85", 10), std::string("riga\n\t\x1b\0\xc2\x85", 10)},     // controls stay
      {"\xe2\x82 \xed\xa0\x80", "\\xE2\\x82 \\xED\\xA0\\x80"},                              // cut short, a surrogate
  };
  for (const caso& c : casi) EXPECT_EQ(utf8_con_byte_mostrati(c.testo), c.mostrato) << c.mostrato;
}

}  // namespace
