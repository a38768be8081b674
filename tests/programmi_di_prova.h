// Test support: the smallest programs whose headers say how long their image
// is, an ELF one and a Windows (PE) one, and a signature added to a Windows
// program as the signing tools add it; for the tests and the fuzzing of the
// package reader, which tells a package by the bytes after the image.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace programmi_di_prova {

inline void metti_le(std::string& byte, size_t dove, uint64_t valore, size_t quanti) {
  for (size_t i = 0; i < quanti; ++i) byte[dove + i] = static_cast<char>((valore >> (8 * i)) & 0xFF);
}

// The filling of a program's body: any bytes, the magic of a trailer among
// them, which must not be taken for one.
inline std::string corpo(size_t quanti) {
  std::string byte;
  for (size_t i = 0; byte.size() < quanti; ++i) byte += i % 7 == 3 ? std::string("VMCODA\r\n") : std::string(1, char(i));
  byte.resize(quanti);
  return byte;
}

}  // namespace programmi_di_prova

// A 64-bit little-endian ELF program of `lunghezza` bytes (at least 120): its
// header, one loadable segment over the whole file, and no sections.
inline std::string programma_elf(size_t lunghezza = 300) {
  using namespace programmi_di_prova;
  std::string byte = corpo(lunghezza);
  std::fill(byte.begin(), byte.begin() + 120, '\0');
  byte.replace(0, 7, "\x7f" "ELF\x02\x01\x01");
  metti_le(byte, 16, 2, 2);        // an executable
  metti_le(byte, 18, 0x3E, 2);     // for x86-64
  metti_le(byte, 20, 1, 4);        // version
  metti_le(byte, 32, 64, 8);       // program headers right after the header
  metti_le(byte, 52, 64, 2);       // the header's size
  metti_le(byte, 54, 56, 2);       // a program header's size
  metti_le(byte, 56, 1, 2);        // one of them
  metti_le(byte, 58, 64, 2);       // a section header's size
  metti_le(byte, 64, 1, 4);        // loadable
  metti_le(byte, 64 + 32, lunghezza, 8);  // from byte 0, the whole file
  return byte;
}

// A 64-bit Windows program of `lunghezza` bytes (at least 0x200): the DOS and
// PE headers, then one section over the rest of the file.
inline std::string programma_pe(size_t lunghezza = 0x300) {
  using namespace programmi_di_prova;
  std::string byte = corpo(lunghezza);
  std::fill(byte.begin(), byte.begin() + 0x200, '\0');
  byte.replace(0, 2, "MZ");
  metti_le(byte, 60, 64, 4);                 // where the PE header is
  byte.replace(64, 4, std::string("PE\0\0", 4));
  metti_le(byte, 68, 0x8664, 2);             // for x86-64
  metti_le(byte, 70, 1, 2);                  // one section
  metti_le(byte, 84, 240, 2);                // the optional header's size
  metti_le(byte, 88, 0x20B, 2);              // PE32+
  metti_le(byte, 88 + 60, 0x200, 4);         // the headers' size
  metti_le(byte, 88 + 108, 16, 4);           // 16 data directories
  metti_le(byte, 88 + 240 + 16, lunghezza - 0x200, 4);  // the section's bytes
  metti_le(byte, 88 + 240 + 20, 0x200, 4);              // from 0x200 on
  return byte;
}

// The Windows program signed as the signing tools sign it: zeros up to a
// multiple of 8, then a certificate table of `quanti` bytes, which the
// program's security directory points at.
inline std::string firmato(std::string programma, size_t quanti = 40) {
  using namespace programmi_di_prova;
  programma.resize((programma.size() + 7) / 8 * 8, '\0');
  metti_le(programma, 88 + 112 + 4 * 8, programma.size(), 4);
  metti_le(programma, 88 + 112 + 4 * 8 + 4, quanti, 4);
  return programma + std::string(quanti, '\x5A');
}
