// Descriptions between UTF-8 and Windows-1252: every character the code page
// has goes there and back unchanged, and what it lacks is found at the line and
// column the field reader would give it.
#include "model/codifica_descrizioni.h"

#include <gtest/gtest.h>

#include <random>

#include "model/utf8.h"
#include "model/windows_1252.h"

namespace {

// The 251 bytes that stand for a character, line ends apart.
std::vector<unsigned char> byte_con_carattere() {
  std::vector<unsigned char> v;
  for (int b = 1; b < 256; ++b) {
    if (b != '\r' && b != '\n' && carattere_1252(static_cast<unsigned char>(b)) != 0) v.push_back(static_cast<unsigned char>(b));
  }
  return v;
}

TEST(CodificaDescrizioni, EveryWindows1252TextGoesToUtf8AndBack) {
  const std::vector<unsigned char> byte = byte_con_carattere();
  const char* fini[] = {"\r\n", "\n", "\r"};
  std::mt19937 caso(20);
  for (int prova = 0; prova < 500; ++prova) {
    std::string testo;
    const int lunghezza = static_cast<int>(caso() % 200);
    for (int k = 0; k < lunghezza; ++k) {
      if (caso() % 12 == 0) {
        testo += fini[caso() % 3];
      } else {
        testo.push_back(static_cast<char>(byte[caso() % byte.size()]));
      }
    }
    std::string utf8, indietro;
    size_t inutilizzato = 0;
    ASSERT_TRUE(da_1252_a_utf8(testo, utf8, inutilizzato));
    EXPECT_EQ(da_utf8_a_1252(utf8, indietro, 100).size(), 0u);
    EXPECT_EQ(indietro, testo);
    // with a byte-order mark before it, the same
    EXPECT_EQ(da_utf8_a_1252("\xEF\xBB\xBF" + utf8, indietro, 100).size(), 0u);
    EXPECT_EQ(indietro, testo);
  }
}

// Lines of characters the code page has, some with one it lacks or a byte
// that is not UTF-8: each is reported at its line, and its column counts the
// characters before it on that line, as the reader counts the converted bytes.
TEST(CodificaDescrizioni, WhatDoesNotConvertIsFoundWhereTheReaderWouldSeeIt) {
  const std::vector<unsigned char> byte = byte_con_carattere();
  const char32_t estranei[] = {0x4E2D, 0x0101, 0x1F682, 0x2603, 0x0081};
  std::mt19937 caso(21);
  for (int prova = 0; prova < 300; ++prova) {
    std::string utf8;
    std::vector<intoppo_codifica> attesi;
    const int righe = 1 + static_cast<int>(caso() % 8);
    for (int riga = 1; riga <= righe; ++riga) {
      const int lunghezza = static_cast<int>(caso() % 40);
      const int dove = caso() % 3 == 0 ? static_cast<int>(caso() % (lunghezza + 1)) : -1;
      for (int k = 0; k <= lunghezza; ++k) {
        if (k == dove) {
          if (caso() % 4 == 0) {
            utf8.push_back('\xE0');  // a lead byte with no sequence after it
          } else {
            codifica_utf8(utf8, estranei[caso() % std::size(estranei)]);
          }
          attesi.push_back({riga, k + 1, ""});
        }
        if (k < lunghezza) codifica_utf8(utf8, carattere_1252(byte[caso() % byte.size()]));
      }
      utf8 += caso() % 2 ? "\r\n" : "\n";
    }
    std::string uscita;
    const std::vector<intoppo_codifica> trovati = da_utf8_a_1252(utf8, uscita, 100);
    ASSERT_EQ(trovati.size(), attesi.size()) << utf8;
    for (size_t i = 0; i < attesi.size(); ++i) {
      EXPECT_EQ(trovati[i].riga, attesi[i].riga) << utf8;
      EXPECT_EQ(trovati[i].colonna, attesi[i].colonna) << utf8;
    }
  }
}

TEST(CodificaDescrizioni, SaysWhatDoesNotConvert) {
  std::string uscita;
  const auto intoppi = da_utf8_a_1252("a, 1\r\nstazione, 5, \xE5\x8C\x97\xE4\xBA\xAC\r\nb, \xE0 2\r\n", uscita, 100);
  ASSERT_EQ(intoppi.size(), 2u);
  EXPECT_EQ(intoppi[0].motivo, "\"\xE5\x8C\x97\" (U+5317) has no Windows-1252 form, the character set the simulator reads");
  EXPECT_EQ(intoppi[1].motivo, "byte 0xE0 is not UTF-8: the file is not in UTF-8 (without --encoding it is read as Windows-1252)");
  EXPECT_EQ(da_utf8_a_1252(std::string(300, '\x80'), uscita, 100).size(), 1u);  // one place per line
  std::string utf8;
  size_t inutilizzato = 0;
  EXPECT_FALSE(da_1252_a_utf8("ab\x81", utf8, inutilizzato));
  EXPECT_EQ(inutilizzato, 2u);
}

}  // namespace

// A description saved as UTF-16 is not UTF-8 either: one place, its line 1,
// saying what it is, and nothing converted.
TEST(CodificaDescrizioni, AUtf16DescriptionIsOnePlaceAtItsFirstLine) {
  using namespace std::string_literals;
  for (const std::string& testo : {"\xFF\xFE[\0g\0\r\0\n\0"s, "[\0g\0e\0\r\0\n\0"s, "\0[\0g\0\r\0\n"s}) {
    std::string uscita = "x";
    const std::vector<intoppo_codifica> intoppi = da_utf8_a_1252(testo, uscita, 100);
    ASSERT_EQ(intoppi.size(), 1u);
    EXPECT_EQ(intoppi[0].riga, 1);
    EXPECT_EQ(intoppi[0].colonna, 1);
    EXPECT_TRUE(intoppi[0].motivo.starts_with("the description is saved as UTF-16 (")) << intoppi[0].motivo;
    EXPECT_TRUE(intoppi[0].motivo.ends_with("save it as UTF-8, or as Windows-1252 and compile without --encoding"));
    EXPECT_EQ(uscita, "");
  }
}
