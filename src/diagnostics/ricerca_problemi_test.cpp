// Leaving a row out of a description in memory: its line blanked, the line
// ends kept, so that every later line keeps its number.
#include "diagnostics/ricerca_problemi.h"

#include <gtest/gtest.h>

namespace {

TEST(SvuotaRiga, BlanksOneLineWhateverItsLineEnds) {
  struct caso {
    const char* testo;
    int32_t riga;
    const char* atteso;
  };
  const caso casi[] = {
      {"a, 1\r\nb, 2\r\nc, 3\r\n", 2, "a, 1\r\n\r\nc, 3\r\n"},
      {"a, 1\r\nb, 2\r\nc, 3\r\n", 1, "\r\nb, 2\r\nc, 3\r\n"},
      {"a, 1\nb, 2\nc, 3", 3, "a, 1\nb, 2\n"},           // the last line without its end
      {"a, 1\rb, 2\rc, 3\r", 2, "a, 1\r\rc, 3\r"},       // lone CRs
      {"a, 1\r\n\r\nc, 3\r\n", 3, "a, 1\r\n\r\n\r\n"},   // an empty line counts
      {"a, 1\r\n", 5, "a, 1\r\n"},                       // no such line
  };
  for (const caso& c : casi) {
    std::string testo = c.testo;
    svuota_riga(testo, c.riga);
    EXPECT_EQ(testo, c.atteso) << c.testo << " line " << c.riga;
  }
}

}  // namespace
