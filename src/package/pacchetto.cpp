// Writing and reading the package an installer carries (the format is in
// pacchetto.h).
#include "package/pacchetto.h"

#include <algorithm>
#include <array>

#include "model/maiuscole_ascii.h"
#include "model/nomi_scenario.h"

namespace {

// Appends sizeof(T) bytes of v, least significant first.
template <typename T>
void aggiungi_le(std::string& uscita, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) uscita.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller guarantees sizeof(T) bytes. The cast to unsigned char keeps a byte of 0x80 or more
// from spreading sign bits into the higher ones.
template <typename T>
T leggi_le(std::string_view byte) {
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<unsigned char>(byte[i])) << (8 * i);
  return v;
}

// A field is its length as 4 little-endian bytes, then its bytes; leggi_campo reads it back the
// same way.
void aggiungi_campo(std::string& uscita, std::string_view campo) {
  aggiungi_le<uint32_t>(uscita, static_cast<uint32_t>(campo.size()));
  uscita += campo;
}

// Reads the records of the part one after the other; a record that would run
// past the end stops the reading.
struct lettore_parte {
  std::string_view resto;
  bool corto = false;
};

// Short input gives 0 and sets corto, which stays set; leggi_parte checks it once, after all the
// records.
uint32_t leggi_u32(lettore_parte& l) {
  if (l.resto.size() < 4) {
    l.corto = true;
    return 0;
  }
  const uint32_t v = leggi_le<uint32_t>(l.resto);
  l.resto.remove_prefix(4);
  return v;
}

// The length is checked against what remains before anything is copied, so a length field of
// 0xFFFFFFFF in a short part sets corto and takes no memory.
std::string leggi_campo(lettore_parte& l) {
  const uint32_t n = leggi_u32(l);
  if (l.corto || n > l.resto.size()) {
    l.corto = true;
    return "";
  }
  std::string campo(l.resto.substr(0, n));
  l.resto.remove_prefix(n);
  return campo;
}

esito_pacchetto danneggiato(std::string motivo) { return {stato_pacchetto::guasto, std::move(motivo), {}, {}}; }

// A signature added after the package is aligned to 8 bytes with zeros: the
// package ends where the trailer's magic stands 32 bytes before, or, when
// none does, where the signature begins (and is found damaged there).
uint64_t fine_prima_della_firma(const leggi_da_programma& leggi, const immagine_programma& im) {
  // The trailer is sought at the signature's start, then 1 to 7 bytes earlier, as far as the
  // skipped bytes are all zero. For example, a package ending 3 bytes before the signature is
  // found at the fourth try and ends at fine_aggiunta - 3. prima never reaches back before the
  // image's end.
  const uint64_t prima = std::min<uint64_t>(im.fine_aggiunta - im.fine, lunghezza_coda + 7);
  std::string ultimi;
  // If the bytes cannot be read, the signature's start is used, where leggi_aggiunta then reports
  // the package damaged.
  if (!leggi(im.fine_aggiunta - prima, prima, ultimi)) return im.fine_aggiunta;
  for (uint64_t allineamento = 0; allineamento < 8 && allineamento + lunghezza_coda <= prima; ++allineamento) {
    const std::string_view fino = std::string_view(ultimi).substr(0, prima - allineamento);
    // A nonzero byte among those skipped can be no alignment, and a larger shift would skip it
    // too, so the search stops.
    if (ultimi.find_first_not_of('\0', prima - allineamento) != std::string::npos) break;
    if (fino.substr(fino.size() - lunghezza_coda, magia_coda.size()) == magia_coda) {
      return im.fine_aggiunta - allineamento;
    }
  }
  return im.fine_aggiunta;
}

// What was appended after the program's image: a package, which must hold
// from its trailer back to the image's end.
esito_pacchetto leggi_aggiunta(const leggi_da_programma& leggi, const immagine_programma& im) {
  // The length check stands first, so fine - lunghezza_coda is never computed below zero and leggi
  // is not called. leggi_coda is given fine as the size, so the trailer's start and length are
  // checked against where the package ends, not against the file's end.
  const uint64_t fine = im.prima_della_firma ? fine_prima_della_firma(leggi, im) : im.fine_aggiunta;
  std::string byte;
  if (fine - im.fine < lunghezza_coda || !leggi(fine - lunghezza_coda, lunghezza_coda, byte) ||
      byte.substr(0, magia_coda.size()) != magia_coda) {
    return danneggiato(std::to_string(fine - im.fine) +
                       " bytes follow the program without a package's trailer at their end (the file was cut "
                       "short, or bytes were added after it)");
  }
  const esito_coda c = leggi_coda(byte, fine);
  if (c.stato != stato_pacchetto::presente) return danneggiato(c.guasto);
  if (c.coda.inizio != im.fine) return danneggiato("the appended part does not begin where the program ends");
  if (!leggi(c.coda.inizio, c.coda.lunghezza, byte)) return danneggiato("the appended part cannot be read");
  return leggi_parte(byte, c.coda);
}

}  // namespace

// The line and train names are checked first, then each document's name. Duplicates are found on
// names lowered in ASCII, so "Read.txt" and "READ.TXT" clash; sorting puts equal names side by
// side for adjacent_find.
std::optional<errore_file> pacchetto_rifiutato(const pacchetto& p) {
  if (auto motivo = nomi_rifiutati(p.nome_linea, p.nome_treno)) return motivo;
  std::vector<std::string> visti;
  for (const documento_pacchetto& d : p.documenti) {
    if (auto motivo = documento_rifiutato(p.nome_linea, p.nome_treno, d.nome)) return motivo;
    visti.push_back(minuscolo_ascii(d.nome));
  }
  std::sort(visti.begin(), visti.end());
  const auto doppio = std::adjacent_find(visti.begin(), visti.end());
  if (doppio != visti.end()) return errore_file{{}, "two documents named \"" + *doppio + "\""};
  return std::nullopt;
}

// The layout is the mark, the four texts, the count, then each document's name and content. inizio
// must be where the part will stand in the file, the program image's end, since leggi_aggiunta
// rejects any other start.
std::string parte_aggiunta(const pacchetto& p, uint64_t inizio) {
  std::string parte(marca_pacchetto);
  aggiungi_campo(parte, p.nome_linea);
  aggiungi_campo(parte, p.nome_treno);
  aggiungi_campo(parte, p.descrizione_linea);
  aggiungi_campo(parte, p.descrizione_treno);
  aggiungi_le<uint32_t>(parte, static_cast<uint32_t>(p.documenti.size()));
  for (const documento_pacchetto& d : p.documenti) {
    aggiungi_campo(parte, d.nome);
    aggiungi_campo(parte, d.contenuto);
  }
  return parte + coda_per(parte, inizio);
}

// The checksum covers the whole part, mark included. leggi_coda reads the version, checksum, start
// and length back at offsets 8, 12, 16 and 24.
std::string coda_per(std::string_view parte, uint64_t inizio) {
  std::string coda(magia_coda);
  aggiungi_le<uint32_t>(coda, versione_pacchetto);
  aggiungi_le<uint32_t>(coda, crc32(parte));
  aggiungi_le<uint64_t>(coda, inizio);
  aggiungi_le<uint64_t>(coda, parte.size());
  return coda;
}

// Until the magic matches, e is returned as constructed. After that, any failure is guasto.
esito_coda leggi_coda(std::string_view ultimi, uint64_t dimensione) {
  esito_coda e;
  if (ultimi.size() < lunghezza_coda || dimensione < lunghezza_coda) return e;
  ultimi = ultimi.substr(ultimi.size() - lunghezza_coda);
  if (ultimi.substr(0, magia_coda.size()) != magia_coda) return e;
  e.stato = stato_pacchetto::guasto;
  const uint32_t versione = leggi_le<uint32_t>(ultimi.substr(8));
  if (versione != versione_pacchetto) {
    e.guasto = "package format version " + std::to_string(versione) + ", this installer reads version " +
               std::to_string(versione_pacchetto);
    return e;
  }
  e.coda = {leggi_le<uint32_t>(ultimi.substr(12)), leggi_le<uint64_t>(ultimi.substr(16)),
            leggi_le<uint64_t>(ultimi.substr(24))};
  // The start is tested before the subtraction, so it cannot wrap. With a trailer of L bytes, a
  // file of 1000 and a start of 900, the length must be 1000 - L - 900.
  const uint64_t prima_della_coda = dimensione - lunghezza_coda;
  if (e.coda.inizio > prima_della_coda || e.coda.lunghezza != prima_della_coda - e.coda.inizio) {
    e.guasto = "the trailer's start and length do not match the file's length";
    return e;
  }
  e.stato = stato_pacchetto::presente;
  return e;
}

// Length, mark and checksum are checked before any record is parsed.
esito_pacchetto leggi_parte(std::string_view parte, const coda_pacchetto& coda) {
  if (parte.size() != coda.lunghezza) return danneggiato("the appended part is shorter than its trailer says");
  if (parte.substr(0, marca_pacchetto.size()) != marca_pacchetto) {
    return danneggiato("no mark where the trailer says the appended part begins");
  }
  if (crc32(parte) != coda.somma) return danneggiato("the checksum of the appended part does not match");
  lettore_parte l{parte.substr(marca_pacchetto.size())};
  esito_pacchetto e;
  e.p.nome_linea = leggi_campo(l);
  e.p.nome_treno = leggi_campo(l);
  e.p.descrizione_linea = leggi_campo(l);
  e.p.descrizione_treno = leggi_campo(l);
  const uint32_t documenti = leggi_u32(l);
  // Each document takes at least its two lengths: a count beyond that cannot hold.
  if (!l.corto && documenti > l.resto.size() / 8) l.corto = true;
  for (uint32_t i = 0; i < documenti && !l.corto; ++i) {
    documento_pacchetto d;
    d.nome = leggi_campo(l);
    d.contenuto = leggi_campo(l);
    e.p.documenti.push_back(std::move(d));
  }
  if (l.corto) return danneggiato("a record runs past the end of the appended part");
  // Bytes left over are refused, and pacchetto_rifiutato then holds a read package to the same
  // naming rules as one about to be written.
  if (!l.resto.empty()) return danneggiato("bytes left over after the last record of the appended part");
  if (auto motivo = pacchetto_rifiutato(e.p)) return danneggiato(descrivi(*motivo));
  e.stato = stato_pacchetto::presente;
  return e;
}

// An unknown or damaged program is reported as a damaged package. When nothing follows the image,
// e is returned as constructed. The image is stored on every path that gets past the first two
// returns, since programma_senza_pacchetto cuts at it.
esito_pacchetto leggi_pacchetto_programma(const leggi_da_programma& leggi, uint64_t dimensione) {
  const immagine_programma im = leggi_immagine(leggi, dimensione);
  if (im.stato == stato_immagine::sconosciuta) {
    return danneggiato("it cannot be read as a program (" + im.guasto +
                       "), so whether it carries a packed scenario cannot be told");
  }
  if (im.stato == stato_immagine::guasta) return danneggiato("the program itself is damaged: " + im.guasto);
  esito_pacchetto e;
  if (im.fine != im.fine_aggiunta) {
    e = leggi_aggiunta(leggi, im);
    if (e.stato == stato_pacchetto::guasto) e.guasto = "the packed scenario is damaged: " + e.guasto;
  }
  e.immagine = im;
  return e;
}

esito_pacchetto leggi_pacchetto(std::string_view file) {
  return leggi_pacchetto_programma(
      [file](uint64_t da, uint64_t quanti, std::string& byte) {
        if (da > file.size() || quanti > file.size() - da) return false;
        byte.assign(file.substr(da, quanti));
        return true;
      },
      file.size());
}

// letto must not be damaged. When the signature followed the appended part it is cut off with it,
// so the 8-byte header entry at voce_firma that points at it is zeroed.
std::string programma_senza_pacchetto(std::string_view file, const esito_pacchetto& letto) {
  std::string programma(file.substr(0, letto.immagine.fine));
  if (letto.immagine.prima_della_firma) programma.replace(letto.immagine.voce_firma, 8, 8, '\0');
  return programma;
}

// Gives nothing for a damaged file; otherwise the file cut at the image's end.
std::optional<std::string> programma_senza_pacchetto(std::string_view file) {
  const esito_pacchetto e = leggi_pacchetto(file);
  if (e.stato == stato_pacchetto::guasto) return std::nullopt;
  return programma_senza_pacchetto(file, e);
}

// CRC-32 with the reflected polynomial 0xEDB88320 and all-ones start and final XOR, so "123456789"
// gives 0xCBF43926. The table is built once, on the first call.
uint32_t crc32(std::string_view byte) {
  static const std::array<uint32_t, 256> tavola = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (char b : byte) c = tavola[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}
