// Reading whole files under a limit: every byte comes back at lengths about the
// block and the limit; a longer file is refused before it is read, and an
// endless device is read no further than one byte past the limit.
#include "platform/lettura_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "prova_compilazione.h"

namespace {

std::string byte_di_prova(size_t lunghezza) {
  std::string b(lunghezza, '\0');
  for (size_t i = 0; i < lunghezza; ++i) b[i] = static_cast<char>(i * 7 + i / 251);
  return b;
}

TEST(CaricaFile, ReadsEveryByteUpToTheLimitAndRefusesAnyMore) {
  struct caso {
    size_t lunghezza;
    uint64_t limite;
  };
  const caso casi[] = {
      {0, 0},          {1, 0},          {1, 1},           {65535, 1u << 20}, {65536, 65536},
      {65537, 65536},  {65537, 65537},  {300001, 300000}, {300001, 1u << 20},
  };
  cartella_temporanea cartella;
  for (const caso& c : casi) {
    const std::string scritti = byte_di_prova(c.lunghezza);
    const std::filesystem::path file = cartella.percorso / ("f" + std::to_string(c.lunghezza));
    scrivi_testo(file, scritti);
    std::vector<uint8_t> letti{1, 2, 3};
    const lettura_intera r = carica_file(file, letti, c.limite);
    ASSERT_FALSE(r.errore) << c.lunghezza;
    EXPECT_EQ(r.lunghezza, c.lunghezza);
    if (c.lunghezza <= c.limite) {
      EXPECT_FALSE(r.oltre_limite) << c.lunghezza << " " << c.limite;
      EXPECT_EQ(std::string(letti.begin(), letti.end()), scritti) << c.lunghezza << " " << c.limite;
    } else {
      EXPECT_TRUE(r.oltre_limite) << c.lunghezza << " " << c.limite;
      EXPECT_TRUE(letti.empty()) << c.lunghezza << " " << c.limite;
    }
  }
}

TEST(CaricaFile, AFolderIsRefusedWithTheSystemsReason) {
  cartella_temporanea cartella;
  std::string letti = "x";
  const lettura_intera r = carica_file(cartella.percorso, letti, 1000);
  ASSERT_TRUE(r.errore);
  EXPECT_FALSE(r.errore->motivo.empty());
  EXPECT_TRUE(letti.empty());
}

// /dev/zero never ends: it is read up to one byte past the limit, then given up.
TEST(CaricaFile, AnEndlessDeviceStopsOneBytePastTheLimit) {
  if (!std::filesystem::is_character_file("/dev/zero")) GTEST_SKIP() << "no /dev/zero here";
  for (uint64_t limite : {uint64_t{0}, uint64_t{100}, uint64_t{1} << 20}) {
    std::string letti;
    const lettura_intera r = carica_file("/dev/zero", letti, limite);
    EXPECT_FALSE(r.errore);
    EXPECT_TRUE(r.oltre_limite);
    EXPECT_EQ(r.lunghezza, limite + 1);
    EXPECT_TRUE(letti.empty());
  }
}

}  // namespace
