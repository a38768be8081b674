// Messages as the tool prints them: a row holding control bytes is printed
// escaped, the caret still under its field.
#include "diagnostics/messaggi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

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
