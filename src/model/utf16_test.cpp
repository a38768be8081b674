// A text saved as UTF-16 is told apart by its first bytes, whichever byte
// order and whether it has a byte-order mark; a Windows-1252 or UTF-8 text
// never is.
#include "model/utf16.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace std::string_literals;

// A text of one-byte characters as UTF-16, little-endian or big-endian.
std::string in_utf16(const std::string& testo, bool grande) {
  std::string u;
  for (char c : testo) {
    u += grande ? "\0"s + c : c + "\0"s;
  }
  return u;
}

TEST(Utf16, TellsATextSavedAsUtf16ByItsFirstBytes) {
  const std::string riga = "[generale]\r\nlunghezza percorso,  3000\r\n";
  struct caso {
    const char* perche;
    std::string inizio;
    const char* indizio;  // nullptr: not UTF-16
  };
  const caso casi[] = {
      {"little-endian with its mark", "\xFF\xFE"s + in_utf16(riga, false), "it begins with the byte-order mark FF FE"},
      {"big-endian with its mark", "\xFE\xFF"s + in_utf16(riga, true), "it begins with the byte-order mark FE FF"},
      {"little-endian without a mark", in_utf16(riga, false), "its first line has a NUL at every second byte"},
      {"big-endian without a mark", in_utf16(riga, true), "its first line has a NUL at every second byte"},
      {"a first line of one character", in_utf16("x\r\n", false), "its first line has a NUL at every second byte"},
      {"a first line longer than what was read", in_utf16(std::string(500, 'a'), false),
       "its first line has a NUL at every second byte"},
      {"Windows-1252", riga, nullptr},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + riga, nullptr},
      {"empty", "", nullptr},
      {"one byte", "x", nullptr},
      {"an empty first line", "\r\n"s + in_utf16(riga, false), nullptr},
      {"NUL bytes, but not at every second byte", "[generale]\0lunghezza\0"s, nullptr},
      {"the mark's bytes later in the line", "ab\xFF\xFE", nullptr},
  };
  for (const caso& c : casi) {
    const char* trovato = indizio_utf16(c.inizio);
    if (c.indizio == nullptr) {
      EXPECT_EQ(trovato, nullptr) << c.perche;
    } else {
      EXPECT_STREQ(trovato, c.indizio) << c.perche;
    }
  }
  EXPECT_EQ(motivo_utf16("it begins with the byte-order mark FF FE", false),
            "the description is saved as UTF-16 (it begins with the byte-order mark FF FE): save it as Windows-1252, "
            "or as UTF-8 and compile with --encoding utf-8");
}

// Any first line of characters other than NUL and the line ends, in either
// byte order, with or without a mark, is told as UTF-16; the same text as it
// stands never is.
TEST(Utf16, EveryUtf16FirstLineIsToldAndNoOneByteTextIs) {
  std::mt19937 caso(16);
  for (int prova = 0; prova < 2000; ++prova) {
    std::string testo;
    const int lunghezza = 1 + static_cast<int>(caso() % 60);
    while (static_cast<int>(testo.size()) < lunghezza) {
      const char c = static_cast<char>(1 + caso() % 255);
      if (c != '\r' && c != '\n') testo.push_back(c);
    }
    testo += "\r\nresto, 1\r\n";
    const bool grande = caso() % 2 == 1;
    std::string u = in_utf16(testo, grande);
    if (caso() % 2 == 1) u = (grande ? "\xFE\xFF"s : "\xFF\xFE"s) + u;
    EXPECT_NE(indizio_utf16(u), nullptr) << prova;
    // As it stands it holds no NUL: a line of it has none at every second byte.
    if (!testo.starts_with("\xFF\xFE") && !testo.starts_with("\xFE\xFF")) {
      EXPECT_EQ(indizio_utf16(testo), nullptr) << prova;
    }
  }
}

}  // namespace
