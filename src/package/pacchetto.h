// The scenario an installer carries: a package of the two names, the two
// descriptions and the documents, appended to a copy of the installer program
// and found again from a trailer at the end of the file. Written and read in
// memory; the installer and the tool do the file work.
//
// The file, once packed (all numbers little-endian):
//
//   the installer program, unchanged
//   the appended part:
//     mark          8 bytes "VMSCENA1"
//     nome_linea    u32 length, then its bytes
//     nome_treno    u32 length, then its bytes
//     line description   u32 length, then its bytes, as the author wrote them
//     train description  u32 length, then its bytes
//     documents     u32 count, then for each: u32 length and bytes of its
//                   name (the author's file name), u32 length and bytes of
//                   its content
//   the trailer, 32 bytes:
//     magic         8 bytes "VMCODA\r\n"
//     version       u32, 1
//     checksum      u32, CRC-32 (as zip and PNG compute it) of the whole
//                   appended part, mark included
//     start         u64, offset in the file of the appended part's mark
//     length        u64, bytes of the appended part
//
// The trailer holds only when start + length + 32 is the file's length, the
// part begins with the mark, the checksum agrees and the records fill the part
// exactly. Whether a package is there at all is told by the program's headers
// (package/immagine_programma.h), not by the trailer: bytes after the
// program's image are a package, and one whose trailer does not hold is a
// damaged one. A signature added to the packed installer afterwards follows
// the trailer, and the package then ends where the signature's alignment
// begins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "package/immagine_programma.h"
#include "platform/errore_file.h"

inline constexpr std::string_view marca_pacchetto{"VMSCENA1", 8};
inline constexpr std::string_view magia_coda{"VMCODA\r\n", 8};
inline constexpr uint32_t versione_pacchetto = 1;
inline constexpr uint64_t lunghezza_coda = 32;

struct documento_pacchetto {
  std::string nome;       // installed as nome_linea + "_" + nome_treno + "_" + nome
  std::string contenuto;
};

struct pacchetto {
  std::string nome_linea;
  std::string nome_treno;
  std::string descrizione_linea;  // the bytes of NAME_linea.txt
  std::string descrizione_treno;  // the bytes of NAME_TRAIN-.txt
  std::vector<documento_pacchetto> documenti;
};

// The names' check: the two names as compile takes them, and each document as
// the names check takes documents, no two alike (whatever their case, as on
// the simulator's file systems). Nullopt when the package may be installed;
// otherwise why not, as the names check says it.
std::optional<errore_file> pacchetto_rifiutato(const pacchetto& p);

// The appended part and its trailer, to follow the installer's bytes, which
// are `inizio` bytes long.
std::string parte_aggiunta(const pacchetto& p, uint64_t inizio);

// The trailer that points back at an appended part starting at byte `inizio`.
std::string coda_per(std::string_view parte, uint64_t inizio);

// What a program's file says of a package: none (the plain installer), one
// that may be installed, or one that may not (damaged, its names refused, or
// a file that cannot be read as a program, so that nothing can be told).
enum class stato_pacchetto { assente, guasto, presente };

// Where the appended part lies, from the trailer.
struct coda_pacchetto {
  uint32_t somma = 0;
  uint64_t inizio = 0;
  uint64_t lunghezza = 0;
};

struct esito_coda {
  stato_pacchetto stato = stato_pacchetto::assente;
  std::string guasto;  // what is wrong, when `guasto`
  coda_pacchetto coda;
};

// Reads the trailer from the last bytes of a file of `dimensione` bytes (up to
// `lunghezza_coda` of them; fewer when the file is shorter).
esito_coda leggi_coda(std::string_view ultimi, uint64_t dimensione);

struct esito_pacchetto {
  stato_pacchetto stato = stato_pacchetto::assente;
  std::string guasto;  // what is wrong, when `guasto`
  pacchetto p;
  immagine_programma immagine;  // where the program ends, unless `guasto`
};

// Reads the appended part a trailer points at; `parte` holds its bytes. What
// is wrong is said without the "the packed scenario is damaged" before it.
esito_pacchetto leggi_parte(std::string_view parte, const coda_pacchetto& coda);

// Reads what a program's file of `dimensione` bytes carries: its headers, and
// the package after its image. A `guasto` reads as a whole sentence after
// "FILE: ".
esito_pacchetto leggi_pacchetto_programma(const leggi_da_programma& leggi, uint64_t dimensione);

// The same over a whole file in memory.
esito_pacchetto leggi_pacchetto(std::string_view file);

// The installer program without the package it carries, as `letto` read it
// from `file` (which must not be `guasto`): `file` cut where its image ends. A
// signature added after packing goes with the package, and the program's
// headers point at none any more.
std::string programma_senza_pacchetto(std::string_view file, const esito_pacchetto& letto);

// Both steps: nullopt when the file carries a package that is `guasto`.
std::optional<std::string> programma_senza_pacchetto(std::string_view file);

// CRC-32 of the bytes, the checksum of the trailer.
uint32_t crc32(std::string_view byte);
