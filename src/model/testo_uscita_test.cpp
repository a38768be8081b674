// Names and paths in UTF-8 made printable for messages: nothing that would
// reach a terminal raw, every other character as it is.
#include "model/testo_uscita.h"

#include <gtest/gtest.h>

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

}  // namespace
