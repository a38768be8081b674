// The package format: what is written is read back whole, and every damage to
// the appended part or its trailer is found, never read as a package nor as
// the absence of one.
#include "package/pacchetto.h"

#include <gtest/gtest.h>

#include <random>

#include "programmi_di_prova.h"

namespace {

bool uguali(const pacchetto& a, const pacchetto& b) {
  if (a.nome_linea != b.nome_linea || a.nome_treno != b.nome_treno || a.descrizione_linea != b.descrizione_linea ||
      a.descrizione_treno != b.descrizione_treno || a.documenti.size() != b.documenti.size()) {
    return false;
  }
  for (size_t i = 0; i < a.documenti.size(); ++i) {
    if (a.documenti[i].nome != b.documenti[i].nome || a.documenti[i].contenuto != b.documenti[i].contenuto) return false;
  }
  return true;
}

std::string byte_a_caso(std::mt19937& g, size_t massimo) {
  std::string s(std::uniform_int_distribution<size_t>(0, massimo)(g), '\0');
  for (char& c : s) c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(g));
  return s;
}

std::string nome_a_caso(std::mt19937& g, size_t indice) {
  const std::string lettere = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-.()";
  std::string s = std::to_string(indice);
  const size_t n = std::uniform_int_distribution<size_t>(1, 20)(g);
  for (size_t i = 0; i < n; ++i) s += lettere[std::uniform_int_distribution<size_t>(0, lettere.size() - 1)(g)];
  return s;
}

pacchetto pacchetto_a_caso(std::mt19937& g) {
  pacchetto p{nome_a_caso(g, 0), nome_a_caso(g, 1), byte_a_caso(g, 3000), byte_a_caso(g, 3000), {}};
  const size_t documenti = std::uniform_int_distribution<size_t>(0, 4)(g);
  for (size_t i = 0; i < documenti; ++i) p.documenti.push_back({nome_a_caso(g, i) + "x.txt", byte_a_caso(g, 500)});
  return p;
}

pacchetto di_prova() {
  return {"Brezza", "Rondine", "[generale]\r\n[fine]\r\n", "[generale]\r\n[fine]\r\n",
          {{"notes.txt", "hello\r\n"}, {"orario.txt", ""}}};
}

const std::string programma = programma_elf();

// The installers a package is appended to: Linux and Windows programs, and
// signed Windows ones; an unsigned Windows one may be signed after packing.
struct installatore_di_prova {
  std::string byte;
  bool firmabile = false;
};
const installatore_di_prova installatori[] = {
    {programma_elf()},        {programma_elf(4000)},     {programma_pe(), true},
    {programma_pe(0x301), true}, {firmato(programma_pe())}, {firmato(programma_pe(0x2345), 3000)}};

TEST(Pacchetto, WhatIsWrittenIsReadBackWholeAndTheProgramCutOffExactly) {
  std::mt19937 g(20261212);
  for (int prova = 0; prova < 300; ++prova) {
    const pacchetto p = pacchetto_a_caso(g);
    const installatore_di_prova& scelto = installatori[static_cast<size_t>(prova) % std::size(installatori)];
    const std::string& installatore = scelto.byte;
    const std::string file = installatore + parte_aggiunta(p, installatore.size());
    const esito_pacchetto letto = leggi_pacchetto(file);
    ASSERT_EQ(letto.stato, stato_pacchetto::presente) << prova << ": " << letto.guasto;
    EXPECT_TRUE(uguali(letto.p, p)) << prova;
    EXPECT_EQ(programma_senza_pacchetto(file), std::optional<std::string>(installatore)) << prova;
    // A packed Windows installer signed afterwards: its signature follows the
    // package, which is read before it, and packing anew drops both.
    if (scelto.firmabile) {
      const std::string firmato_dopo = firmato(file);
      const esito_pacchetto letto_firmato = leggi_pacchetto(firmato_dopo);
      ASSERT_EQ(letto_firmato.stato, stato_pacchetto::presente) << prova << ": " << letto_firmato.guasto;
      EXPECT_TRUE(uguali(letto_firmato.p, p)) << prova;
      EXPECT_EQ(programma_senza_pacchetto(firmato_dopo), std::optional<std::string>(installatore)) << prova;
    }
  }
}

TEST(Pacchetto, AProgramWhoseImageFillsItsFileCarriesNothing) {
  for (const installatore_di_prova& i : installatori) {
    EXPECT_EQ(leggi_pacchetto(i.byte).stato, stato_pacchetto::assente) << i.byte.size();
    EXPECT_EQ(programma_senza_pacchetto(i.byte), std::optional<std::string>(i.byte));
  }
}

// A file that is no program cannot tell whether a package follows it: it is
// never taken for a plain installer.
TEST(Pacchetto, AFileThatIsNoProgramIsNeverAPlainInstaller) {
  for (const std::string& file : {std::string(), std::string("MZ"), std::string(100, '\0'), std::string("#!/bin/sh\n"),
                                  "x" + programma + parte_aggiunta(di_prova(), programma.size())}) {
    EXPECT_EQ(leggi_pacchetto(file).stato, stato_pacchetto::guasto) << file.size();
    EXPECT_EQ(programma_senza_pacchetto(file), std::nullopt);
  }
}

// Any one byte changed after the program, the trailer's magic included, any end
// cut off and any bytes added after the trailer are damage: a file cut short
// carries no package only when exactly the program is left, and a signed one
// never.
TEST(Pacchetto, EveryFlippedByteAndEveryCutIsFound) {
  for (const installatore_di_prova& i : installatori) {
    const std::string& installatore = i.byte;
    const std::string sano = installatore + parte_aggiunta(di_prova(), installatore.size());
    for (const bool firma_dopo : {false, true}) {
      if (firma_dopo && !i.firmabile) continue;
      const std::string file = firma_dopo ? firmato(sano) : sano;
      for (size_t i = installatore.size(); i < (firma_dopo ? file.size() - 40 : file.size()); ++i) {
        for (unsigned char maschera : {0x01, 0x80}) {
          std::string guasto = file;
          guasto[i] = static_cast<char>(guasto[i] ^ maschera);
          EXPECT_EQ(leggi_pacchetto(guasto).stato, stato_pacchetto::guasto) << i;
          EXPECT_FALSE(programma_senza_pacchetto(guasto).has_value()) << i;
        }
      }
      for (size_t n = 0; n < file.size(); ++n) {
        const stato_pacchetto stato = leggi_pacchetto(std::string_view(file).substr(0, n)).stato;
        EXPECT_NE(stato, stato_pacchetto::presente) << n;
        EXPECT_EQ(stato == stato_pacchetto::assente, n == installatore.size() && !firma_dopo) << n;
      }
      for (const std::string& dopo : {std::string("x"), std::string(8, '\0'), std::string(magia_coda)}) {
        EXPECT_EQ(leggi_pacchetto(file + dopo).stato, stato_pacchetto::guasto) << file.size();
      }
    }
  }
}

// Parts whose trailer is sound (checksum and lengths recomputed) but whose
// records are not, and trailers that do not hold: each named for what it is.
TEST(Pacchetto, DamageIsNamed) {
  auto campo = [](std::string_view s) {
    std::string c(4, '\0');
    for (size_t i = 0; i < 4; ++i) c[i] = static_cast<char>((s.size() >> (8 * i)) & 0xFF);
    return c + std::string(s);
  };
  const std::string testa = std::string(marca_pacchetto) + campo("Brezza") + campo("Rondine") + campo("l") + campo("t");
  auto con_coda = [](const std::string& parte) { return programma + parte + coda_per(parte, programma.size()); };
  const std::string parte_sana = parte_aggiunta(di_prova(), programma.size() + 4);
  const std::string sano = programma + parte_aggiunta(di_prova(), programma.size());
  std::string versione_2 = sano;
  versione_2[sano.size() - lunghezza_coda + 8] = 2;
  struct caso {
    std::string file;
    std::string guasto;
  };
  const caso casi[] = {
      {con_coda(testa + std::string("\1\0\0\0", 4)), "a record runs past the end of the appended part"},
      {con_coda(testa + std::string("\xff\xff\xff\xff", 4)), "a record runs past the end of the appended part"},
      {con_coda(testa + std::string(4, '\0') + "x"), "bytes left over after the last record of the appended part"},
      {con_coda(std::string(marca_pacchetto) + campo("..") + campo("Rondine") + campo("") + campo("") +
                std::string(4, '\0')),
       "line name \"..\": a name cannot be \".\" or \"..\""},
      {con_coda(testa + std::string("\1\0\0\0", 4) + campo("../notes.txt") + campo("")),
       "document \"../notes.txt\": a name cannot hold '/'"},
      {con_coda(testa + std::string("\2\0\0\0", 4) + campo("a.txt") + campo("") + campo("A.TXT") + campo("")),
       "two documents named \"a.txt\""},
      {con_coda("VMSCENA2" + testa.substr(8) + std::string(4, '\0')),
       "no mark where the trailer says the appended part begins"},
      {versione_2, "package format version 2, this installer reads version 1"},
      {programma + std::string(magia_coda) + std::string("\1\0\0\0", 4) + std::string(20, '\xff'),
       "the trailer's start and length do not match the file's length"},
      {programma + "junk" + parte_sana, "the appended part does not begin where the program ends"},
      {programma + "ab", "2 bytes follow the program without a package's trailer at their end (the file was cut "
                         "short, or bytes were added after it)"},
      {sano + "x", std::to_string(sano.size() + 1 - programma.size()) +
                       " bytes follow the program without a package's trailer at their end (the file was cut "
                       "short, or bytes were added after it)"},
  };
  for (const caso& c : casi) {
    const esito_pacchetto letto = leggi_pacchetto(c.file);
    EXPECT_EQ(letto.stato, stato_pacchetto::guasto) << c.guasto;
    EXPECT_EQ(letto.guasto, std::string("the packed scenario is damaged: ") + c.guasto);
  }
}

TEST(Pacchetto, NamesAreCheckedAsCompileChecksThem) {
  struct caso {
    pacchetto p;
    bool rifiutato;
  };
  auto con_documento = [](const std::string& nome) {
    pacchetto p = di_prova();
    p.documenti.push_back({nome, ""});
    return p;
  };
  const caso casi[] = {
      {di_prova(), false},
      {con_documento("orario del treno (2).txt"), false},
      {con_documento(""), true},
      {con_documento(".."), true},
      {con_documento("a\\b.txt"), true},
      {con_documento("c:notes.txt"), true},
      {con_documento("NOTES.txt"), true},  // the same file as notes.txt where case does not count
      {con_documento("x.DAT"), true},      // would be the cells of the train Rondine_x
      {con_documento("n.txt."), true},     // the same file as n.txt on Windows
      {pacchetto{"NUL.x", "Rondine", "", "", {}}, true},
      {pacchetto{"Brezza", "Linea", "", "", {}}, true},
      {pacchetto{"", "Rondine", "", "", {}}, true},
  };
  for (const caso& c : casi) {
    EXPECT_EQ(pacchetto_rifiutato(c.p).has_value(), c.rifiutato) << (c.p.documenti.empty() ? c.p.nome_treno : c.p.documenti.back().nome);
  }
}

}  // namespace
