// The end of a program's image, from its headers: where the programs say,
// the signature of a Windows program counted as its own, and headers that
// point past the file's end or hold no program found, never read as an image.
#include "package/immagine_programma.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "programmi_di_prova.h"

namespace {

// Reads from the string as from a file: a range not wholly inside it gives false. Testing quanti
// against what is left after da, rather than da + quanti against the size, keeps a huge offset
// from wrapping round.
immagine_programma leggi_in_memoria(const std::string& file) {
  return leggi_immagine(
      [&file](uint64_t da, uint64_t quanti, std::string& byte) {
        if (da > file.size() || quanti > file.size() - da) return false;
        byte = file.substr(da, quanti);
        return true;
      },
      file.size());
}

// Read in binary mode so that no byte is translated; the whole file passes through its stream
// buffer into one string.
std::string leggi_file(const char* nome) {
  std::ifstream f(nome, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A Windows program whose linker left its symbols after the sections: 2
// symbols of 18 bytes, then their names, whose first 4 bytes give their
// length (10).
std::string con_simboli() {
  // Traced through leggi_immagine: the symbols begin at 0x300, the image's end, and take 36 bytes,
  // so the names begin at 0x324; their length field says 10, so the image ends at 0x300 + 46, as
  // the first test expects.
  std::string p = programma_pe(0x300) + std::string(36, 's') + std::string("\x0a\0\0\0names!", 10);
  // The PE header stands at 64 here, so these two fields are its symbol table's offset and its
  // count of symbols.
  programmi_di_prova::metti_le(p, 64 + 12, 0x300, 4);
  programmi_di_prova::metti_le(p, 64 + 16, 2, 4);
  return p;
}

// A 32-bit little-endian ELF of 200 bytes with one program header and no section table, since its
// offset stays zero. The header (52 bytes), the table (52 to 84) and the segment (0 to 180) put
// the image's end at 180, so the last 20 bytes count as appended.
std::string con_elf32() {
  std::string p(200, '\0');
  p.replace(0, 7, "\x7f" "ELF\x01\x01\x01");
  programmi_di_prova::metti_le(p, 28, 52, 4);   // program headers after the header
  programmi_di_prova::metti_le(p, 42, 32, 2);
  programmi_di_prova::metti_le(p, 44, 1, 2);
  programmi_di_prova::metti_le(p, 52 + 4, 0, 4);
  programmi_di_prova::metti_le(p, 52 + 16, 180, 4);  // the segment: bytes 0 to 180
  return p;
}

TEST(ImmagineProgramma, TheImageEndsWhereTheHeadersSay) {
  const std::string pe = programma_pe(0x300);
  // The 21 bytes put the image's end at 0x315, and the signature's alignment moves its start to
  // 0x318. That is 24 bytes past the image, too many to be alignment, so fine_aggiunta is the
  // signature's start and prima_della_firma is set.
  const std::string pacchetto_poi_firma = firmato(pe + std::string(21, 'p'));
  struct caso {
    const char* cosa;
    std::string file;
    uint64_t fine, fine_aggiunta;
    bool prima_della_firma;
  };
  // For the odd length, 0x301 aligned up to 0x308 leaves 7 zero bytes, fewer than 8, so con_firma
  // counts the signature as the program's and the image runs to the file's end.
  const caso casi[] = {
      {"ELF", programma_elf(300), 300, 300, false},
      {"ELF and bytes after it", programma_elf(300) + "xyz", 300, 303, false},
      {"32-bit ELF, the bytes after its segment appended", con_elf32(), 180, 200, false},
      {"PE", pe, 0x300, 0x300, false},
      {"PE and bytes after it", pe + "abcde", 0x300, 0x305, false},
      {"PE with its symbols", con_simboli(), 0x300 + 46, 0x300 + 46, false},
      {"PE signed", firmato(pe), 0x300 + 40, 0x300 + 40, false},
      {"PE of an odd length signed: zeros before the signature", firmato(programma_pe(0x301)), 0x308 + 40, 0x308 + 40,
       false},
      {"PE signed, then bytes after it", firmato(pe) + "abc", 0x300 + 40, 0x300 + 43, false},
      {"PE, bytes after it, then signed", pacchetto_poi_firma, 0x300, 0x300 + 24, true},
  };
  for (const caso& c : casi) {
    const immagine_programma im = leggi_in_memoria(c.file);
    // ASSERT stops the case here, because the ends of an image that was not read mean nothing.
    ASSERT_EQ(im.stato, stato_immagine::letta) << c.cosa << ": " << im.guasto;
    EXPECT_EQ(im.fine, c.fine) << c.cosa;
    EXPECT_EQ(im.fine_aggiunta, c.fine_aggiunta) << c.cosa;
    EXPECT_EQ(im.prima_della_firma, c.prima_della_firma) << c.cosa;
  }
}

// The installer as built: its image fills its file, which is what tells the
// plain installer.
TEST(ImmagineProgramma, TheInstallerAsBuiltIsAllImage) {
  // The installer as built carries nothing appended, so both ends must equal its size.
  const std::string installatore = leggi_file(VALMORANA_EXE);
  const immagine_programma im = leggi_in_memoria(installatore);
  ASSERT_EQ(im.stato, stato_immagine::letta) << im.guasto;
  EXPECT_EQ(im.fine, installatore.size());
  EXPECT_EQ(im.fine_aggiunta, installatore.size());
}

TEST(ImmagineProgramma, HeadersThatDoNotHoldAreNeverAnImage) {
  std::string tabelle_enormi = programma_elf(300);
  // In ELF64 these are the program header entry size and count. 0xFFFF entries of 0xFFFF bytes
  // exceed tabella_massima / entry size, which is 16, so leggi_tabella refuses them.
  programmi_di_prova::metti_le(tabelle_enormi, 54, 0xFFFF, 2);
  programmi_di_prova::metti_le(tabelle_enormi, 56, 0xFFFF, 2);
  std::string sezioni_oltre = programma_elf(300);
  // Offset 40 is the section table's offset in ELF64. Eleven below the top, adding any entry of
  // the 64 bytes or more the check demands overflows somma.
  programmi_di_prova::metti_le(sezioni_oltre, 40, ~uint64_t{0} - 10, 8);
  std::string senza_pe = programma_pe(0x300);
  // Breaks the "PE" signature at 64, so the MZ file is found to be no PE program.
  senza_pe[64] = 'X';
  std::string firma_oltre = firmato(programma_pe(0x300));
  // Drops the signature's last byte, so it ends one byte past the file.
  firma_oltre.pop_back();
  struct caso {
    const char* cosa;
    std::string file;
    stato_immagine stato;
  };
  const caso casi[] = {
      {"empty", "", stato_immagine::sconosciuta},
      {"a script", "#!/bin/sh\necho\n", stato_immagine::sconosciuta},
      {"MZ without a PE header", senza_pe, stato_immagine::sconosciuta},
      {"ELF cut inside its segment", programma_elf(300).substr(0, 299), stato_immagine::guasta},
      {"ELF cut inside its header", programma_elf(300).substr(0, 40), stato_immagine::guasta},
      {"ELF with tables beyond any program's", tabelle_enormi, stato_immagine::guasta},
      {"ELF with section headers at the end of the address space", sezioni_oltre, stato_immagine::guasta},
      {"PE cut inside its section", programma_pe(0x300).substr(0, 0x2FF), stato_immagine::guasta},
      {"PE cut inside its headers", programma_pe(0x300).substr(0, 100), stato_immagine::guasta},
      {"PE with its symbols cut off", con_simboli().substr(0, 0x300 + 20), stato_immagine::guasta},
      {"PE with its signature cut short", firma_oltre, stato_immagine::guasta},
  };
  for (const caso& c : casi) {
    const immagine_programma im = leggi_in_memoria(c.file);
    EXPECT_EQ(im.stato, c.stato) << c.cosa;
    // Every outcome but letta must carry its reason.
    EXPECT_FALSE(im.guasto.empty()) << c.cosa;
  }
}

}  // namespace
