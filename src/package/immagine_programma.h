// Where a program's own image ends in its file, from its ELF or PE headers:
// the bytes it was built with and, for a Windows program, the signature
// (certificate table) that may follow them. Whatever lies beyond was appended
// after the program was built, so that an installer tells "no package" from
// "a damaged package" by its headers, which the appending never touches, and
// not by the end of the file, which a broken download or a stray byte can.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Reads `quanti` bytes from byte `da` of the program's file into `byte`; false
// when the file does not hold them all or cannot be read.
using leggi_da_programma = std::function<bool(uint64_t da, uint64_t quanti, std::string& byte)>;

// The largest header table (program or section headers, PE section table)
// read; real programs hold a few kilobytes.
inline constexpr uint64_t tabella_massima = uint64_t{1} << 20;

enum class stato_immagine {
  letta,        // the headers hold and lie within the file
  sconosciuta,  // neither an ELF nor a PE program: nothing can be told of it
  guasta,       // a program whose headers point past the end of its file or do not hold
};

struct immagine_programma {
  stato_immagine stato = stato_immagine::sconosciuta;
  std::string guasto;             // what is wrong, unless `letta`
  uint64_t fine = 0;              // the image's end: where an appended part begins
  uint64_t fine_aggiunta = 0;     // where what was appended ends: the file's end, or
                                  // the start of a signature added after it
  bool prima_della_firma = false; // `fine_aggiunta` is that signature's start, which
                                  // up to 7 zero bytes of alignment may precede
  uint64_t voce_firma = 0;        // then where the headers point at it (8 bytes)
};

// Reads the headers of a file of `dimensione` bytes.
immagine_programma leggi_immagine(const leggi_da_programma& leggi, uint64_t dimensione);
