// Leaving a row out of a description in memory: its lines blanked, with the
// lines of values cut off from it, the line ends kept, so that every later
// line keeps its number.
#include "diagnostics/ricerca_problemi.h"

#include <gtest/gtest.h>

namespace {

TEST(TralasciaRiga, BlanksTheRowsLinesWhateverTheirLineEnds) {
  struct caso {
    const char* testo;
    int32_t prima, ultima;
    const char* atteso;
  };
  const caso casi[] = {
      {"a, 1\r\nb, 2\r\nc, 3\r\n", 2, 2, "a, 1\r\n\r\nc, 3\r\n"},
      {"a, 1\r\nb, 2\r\nc, 3\r\n", 1, 1, "\r\nb, 2\r\nc, 3\r\n"},
      {"a, 1\nb, 2\nc, 3", 3, 3, "a, 1\nb, 2\n"},           // the last line without its end
      {"a, 1\rb, 2\rc, 3\r", 2, 2, "a, 1\r\rc, 3\r"},       // lone CRs
      {"a, 1\r\n\r\nc, 3\r\n", 3, 3, "a, 1\r\n\r\n\r\n"},   // an empty line counts
      {"a, 1\n\nc, 3\n", 2, 2, "a, 1\n\nc, 3\n"},           // an empty line after LF
      {"a, 1\r\n", 5, 5, "a, 1\r\n"},                       // no such line
      // a row over two lines
      {"a, 1,\r\n 2\r\nc, 3\r\n", 1, 2, "\r\n\r\nc, 3\r\n"},
      // the values cut off after the row's last field read go with it, up to the next keyword
      {"a, x, 1\r\n 2, 3\r\n-4\r\nc, 3\r\n", 1, 1, "\r\n\r\n\r\nc, 3\r\n"},
      {"a, x\n7\n\n8\nc\n", 1, 1, "\n\n\n8\nc\n"},           // an empty line ends them
  };
  for (const caso& c : casi) {
    std::string testo = c.testo;
    tralascia_riga(testo, c.prima, c.ultima);
    EXPECT_EQ(testo, c.atteso) << c.testo << " lines " << c.prima << " to " << c.ultima;
  }
}

}  // namespace
