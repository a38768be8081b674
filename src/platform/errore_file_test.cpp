// A failure said in one line, with as much of its place as it has.
#include "platform/errore_file.h"

#include <gtest/gtest.h>

namespace {

// The one line a failure is said in, by what it has: a file, a line of it.
TEST(ErroreFile, SaysTheFileAndTheLineWhenItHasThem) {
  struct caso {
    errore_file e;
    const char* detto;
  };
  const caso casi[] = {
      {{"L_T-.txt", "no such row", 12}, "L_T-.txt:12: no such row"},
      {{"out/L_T.dat", "No space left on device"}, "out/L_T.dat: No space left on device"},
      {{{}, "--port needs a port number"}, "--port needs a port number"},
  };
  for (const caso& c : casi) EXPECT_EQ(descrivi(c.e), c.detto);
}

}  // namespace
