// The end of a program's image from its headers: for ELF, the furthest of the
// header tables and of the segments and sections that occupy the file; for
// PE, the furthest of the headers, the sections and the symbols, and then the
// signature, when one follows.
#include "package/immagine_programma.h"

#include <algorithm>
#include <string_view>

#include "model/numero_le.h"

namespace {

// The little-endian number of N bytes at `da`; the caller has made sure the
// bytes are there.
template <size_t N>
uint64_t le(std::string_view byte, uint64_t da) {
  return numero_le<N>(reinterpret_cast<const uint8_t*>(byte.data()) + da);
}

// a + b, or false when the sum does not fit: no header of a real program
// comes near that.
bool somma(uint64_t a, uint64_t b, uint64_t& risultato) {
  if (a > UINT64_MAX - b) return false;
  risultato = a + b;
  return true;
}

// What the reading has found so far: the furthest end, or what is wrong.
struct misura {
  uint64_t dimensione = 0;
  uint64_t fine = 0;
  std::string guasto;
};

// Counts a stretch of the file that the image occupies; false (with why)
// when it lies beyond the file.
bool occupa(misura& m, uint64_t inizio, uint64_t quanti, const char* cosa) {
  uint64_t fine = 0;
  if (!somma(inizio, quanti, fine) || fine > m.dimensione) {
    m.guasto = std::string("its ") + cosa + " lie past the end of the file: it was cut short";
    return false;
  }
  m.fine = std::max(m.fine, fine);
  return true;
}

// Reads a table of `numero` entries of `misura_voce` bytes at `inizio`,
// counting it as occupied.
bool leggi_tabella(const leggi_da_programma& leggi, misura& m, uint64_t inizio, uint64_t numero, uint64_t misura_voce,
                   const char* cosa, std::string& tabella) {
  if (numero == 0) return true;
  if (numero > tabella_massima / misura_voce) {
    m.guasto = std::string("its ") + cosa + " are larger than any program's";
    return false;
  }
  if (!occupa(m, inizio, numero * misura_voce, cosa)) return false;
  if (!leggi(inizio, numero * misura_voce, tabella)) {
    m.guasto = std::string("its ") + cosa + " cannot be read";
    return false;
  }
  return true;
}

immagine_programma guasta(std::string motivo) { return {stato_immagine::guasta, std::move(motivo), 0, 0, false, 0}; }

immagine_programma letta(uint64_t fine, uint64_t fine_aggiunta) {
  return {stato_immagine::letta, {}, fine, fine_aggiunta, false, 0};
}

// The places of the fields an ELF file of one class keeps them at.
struct campi_elf {
  uint64_t intestazione;                                   // the file header's size in the class
  uint64_t phoff, shoff, phentsize, phnum, shentsize, shnum;  // in the file header
  uint64_t p_offset, p_filesz, voce_p;                     // in a program header, and its least size
  uint64_t sh_type, sh_offset, sh_size, voce_sh;           // in a section header, and its least size
  bool largo;                                              // 64-bit fields
};
constexpr campi_elf elf32{52, 28, 32, 42, 44, 46, 48, 4, 16, 32, 4, 16, 20, 40, false};
constexpr campi_elf elf64{64, 32, 40, 54, 56, 58, 60, 8, 32, 56, 4, 24, 32, 64, true};

uint64_t parola(std::string_view byte, uint64_t da, bool larga) { return larga ? le<8>(byte, da) : le<4>(byte, da); }

immagine_programma immagine_elf(const leggi_da_programma& leggi, uint64_t dimensione, std::string_view testa) {
  if (testa[5] != 1) {
    return {stato_immagine::sconosciuta, "a big-endian ELF program, which no installer is", 0, 0, false, 0};
  }
  if (testa[4] != 1 && testa[4] != 2) return guasta("an ELF header of no known class");
  const campi_elf& c = testa[4] == 2 ? elf64 : elf32;
  if (testa.size() < c.intestazione) return guasta("its ELF header lies past the end of the file: it was cut short");
  misura m{dimensione, c.intestazione, {}};
  const uint64_t phoff = parola(testa, c.phoff, c.largo);
  const uint64_t shoff = parola(testa, c.shoff, c.largo);
  const uint64_t phentsize = le<2>(testa, c.phentsize);
  const uint64_t shentsize = le<2>(testa, c.shentsize);
  const uint64_t phnum = le<2>(testa, c.phnum);
  uint64_t shnum = le<2>(testa, c.shnum);
  if ((phnum != 0 && phentsize < c.voce_p) || (shoff != 0 && shentsize < c.voce_sh)) {
    return guasta("its ELF header gives table entries shorter than their fields");
  }
  std::string tabella;
  if (!leggi_tabella(leggi, m, phoff, phnum, phentsize, "program headers", tabella)) return guasta(m.guasto);
  for (uint64_t i = 0; i < phnum; ++i) {
    const uint64_t voce = i * phentsize;
    if (!occupa(m, parola(tabella, voce + c.p_offset, c.largo), parola(tabella, voce + c.p_filesz, c.largo),
                "segments")) {
      return guasta(m.guasto);
    }
  }
  if (shoff != 0) {
    // With more sections than the header's field holds, their number is the
    // first section header's size.
    if (shnum == 0) {
      if (!leggi_tabella(leggi, m, shoff, 1, shentsize, "section headers", tabella)) return guasta(m.guasto);
      shnum = parola(tabella, c.sh_size, c.largo);
    }
    if (!leggi_tabella(leggi, m, shoff, shnum, shentsize, "section headers", tabella)) return guasta(m.guasto);
    constexpr uint64_t senza_byte = 8;  // SHT_NOBITS: a section that takes memory but no bytes of the file
    for (uint64_t i = 0; i < shnum; ++i) {
      const uint64_t voce = i * shentsize;
      if (le<4>(tabella, voce + c.sh_type) == senza_byte) continue;
      if (!occupa(m, parola(tabella, voce + c.sh_offset, c.largo), parola(tabella, voce + c.sh_size, c.largo),
                  "sections")) {
        return guasta(m.guasto);
      }
    }
  }
  return letta(m.fine, dimensione);
}

// A signature (the certificate table) follows the image, aligned to 8 bytes
// with zeros. Right after the image and at the file's end it is part of the
// program as its maker signed it; with bytes after it, they were appended
// after signing; with bytes between the image and it, they were appended
// before signing, and end where its alignment begins.
immagine_programma con_firma(const leggi_da_programma& leggi, const misura& m, uint64_t voce, uint64_t inizio,
                             uint64_t quanti) {
  uint64_t fine = 0;
  if (!somma(inizio, quanti, fine) || fine > m.dimensione) {
    return guasta("its signature lies past the end of the file: it was cut short");
  }
  if (inizio < m.fine) return letta(std::max(m.fine, fine), m.dimensione);
  if (fine < m.dimensione) return letta(fine, m.dimensione);
  std::string tra;
  if (inizio - m.fine < 8 && leggi(m.fine, inizio - m.fine, tra) && tra.find_first_not_of('\0') == std::string::npos) {
    return letta(m.dimensione, m.dimensione);
  }
  return {stato_immagine::letta, {}, m.fine, inizio, true, voce};
}

immagine_programma immagine_pe(const leggi_da_programma& leggi, uint64_t dimensione, std::string_view testa) {
  if (testa.size() < 64) return guasta("its DOS header lies past the end of the file: it was cut short");
  const uint64_t pe = le<4>(testa, 60);
  std::string intestazioni;
  if (!leggi(pe, 24, intestazioni) || intestazioni.compare(0, 4, std::string_view("PE\0\0", 4)) != 0) {
    return {stato_immagine::sconosciuta, "an MZ program without a PE header", 0, 0, false, 0};
  }
  const uint64_t sezioni = le<2>(intestazioni, 6);
  const uint64_t simboli = le<4>(intestazioni, 12);
  const uint64_t numero_simboli = le<4>(intestazioni, 16);
  const uint64_t opzionale = le<2>(intestazioni, 20);
  misura m{dimensione, 0, {}};
  std::string tabella;
  if (!leggi_tabella(leggi, m, pe, 24 + opzionale + 40 * sezioni, 1, "PE headers", tabella)) return guasta(m.guasto);
  const std::string_view o = std::string_view(tabella).substr(24, opzionale);
  const uint64_t magia = o.size() >= 2 ? le<2>(o, 0) : 0;
  if (magia != 0x10B && magia != 0x20B) return guasta("its PE optional header is of no known kind");
  const uint64_t direttori = magia == 0x20B ? 112 : 96;  // PE32+ or PE32
  if (o.size() < direttori) return guasta("its PE optional header is cut short");
  if (!occupa(m, 0, le<4>(o, 60), "headers")) return guasta(m.guasto);  // SizeOfHeaders
  for (uint64_t i = 0; i < sezioni; ++i) {
    const uint64_t voce = 24 + opzionale + 40 * i;
    const uint64_t byte_sezione = le<4>(tabella, voce + 16);
    if (byte_sezione != 0 && !occupa(m, le<4>(tabella, voce + 20), byte_sezione, "sections")) return guasta(m.guasto);
  }
  // The symbols, where the linker left them, and their names after them,
  // whose first 4 bytes give their length.
  if (simboli != 0) {
    const uint64_t nomi = simboli + 18 * numero_simboli;
    std::string lunghezza;
    if (!occupa(m, nomi, 4, "symbols")) return guasta(m.guasto);
    if (!leggi(nomi, 4, lunghezza)) return guasta("its symbols cannot be read");
    if (!occupa(m, nomi, std::max<uint64_t>(4, le<4>(lunghezza, 0)), "symbol names")) return guasta(m.guasto);
  }
  const uint64_t numero_direttori = le<4>(o, direttori - 4);
  if (numero_direttori > 4 && o.size() >= direttori + 5 * 8) {
    const uint64_t firma = le<4>(o, direttori + 4 * 8);
    const uint64_t byte_firma = le<4>(o, direttori + 4 * 8 + 4);
    if (byte_firma != 0) return con_firma(leggi, m, pe + 24 + direttori + 4 * 8, firma, byte_firma);
  }
  return letta(m.fine, dimensione);
}

}  // namespace

immagine_programma leggi_immagine(const leggi_da_programma& leggi, uint64_t dimensione) {
  std::string testa;
  if (!leggi(0, std::min<uint64_t>(dimensione, 64), testa)) {
    return {stato_immagine::sconosciuta, "the file cannot be read", 0, 0, false, 0};
  }
  if (testa.size() >= 6 && testa.compare(0, 4, "\x7f" "ELF") == 0) return immagine_elf(leggi, dimensione, testa);
  if (testa.size() >= 2 && testa.compare(0, 2, "MZ") == 0) return immagine_pe(leggi, dimensione, testa);
  return {stato_immagine::sconosciuta, "neither an ELF nor a PE program", 0, 0, false, 0};
}
