// The field reader: blanks are space and tab; a line ends with CR LF, LF or a
// lone CR; text fields run to a comma or the line end, quoted ones to their
// closing quote; number fields end at a blank as well.
#include "reading/lettore.h"

#include <charconv>
#include <limits>

#include "model/arrotonda.h"
#include "platform/piattaforma.h"

namespace {

constexpr size_t dimensione_blocco = 1 << 16;
constexpr int fine_file = -1;

// Loads the next block and restarts it at 0. A text in memory is handed over whole, once, and then
// forgotten, so the next call finds it empty and reports the end; a file reports the end when
// fread yields no byte.
bool riempi(lettore& l) {
  l.inizio_blocco = 0;
  if (l.file != nullptr) {
    l.dati = l.blocco.data();
    l.fine_blocco = std::fread(l.blocco.data(), 1, l.blocco.size(), l.file);
  } else {
    l.dati = l.testo.data();
    l.fine_blocco = l.testo.size();
    l.testo = {};
  }
  return l.fine_blocco > 0;
}

int guarda(lettore& l) {
  // The value -1 for the end cannot clash with data, because bytes come back as 0 to 255: a NUL or
  // 0xFF byte is read as a byte. Refilling only when the block is used up lets a field or a CR LF
  // pair run across two blocks.
  if (l.inizio_blocco == l.fine_blocco && !riempi(l)) return fine_file;
  return static_cast<unsigned char>(l.dati[l.inizio_blocco]);
}

// Needs a byte that guarda has just shown, since it indexes the block without refilling. CR and LF
// each start a new line here; consuma_fine_riga keeps a CR LF pair to one.
void avanza(lettore& l) {
  char c = l.dati[l.inizio_blocco++];
  if (c == '\n' || c == '\r') {
    l.riga += 1;
    l.colonna = 1;
  } else {
    l.colonna += 1;
  }
}

bool bianco(int c) { return c == ' ' || c == '\t'; }
bool fine_riga(int c) { return c == '\r' || c == '\n'; }

// Consumes one line end; a CR LF pair counts once.
void consuma_fine_riga(lettore& l) {
  int c = guarda(l);
  if (c == '\r') {
    avanza(l);
    if (guarda(l) == '\n') {
      // Skipping the LF by index rather than through avanza keeps riga from counting it twice. If
      // the CR was the last byte of a block, guarda has already loaded the next one.
      l.inizio_blocco++;  // the LF of a CR LF ends the same line
    }
  } else if (c == '\n') {
    avanza(l);
  }
}

void salta_bianchi(lettore& l) {
  while (bianco(guarda(l))) avanza(l);
}

void segna_inizio_campo(lettore& l) {
  l.riga_campo = l.riga;
  l.colonna_campo = l.colonna;
}

// Takes bytes into the field until a stop byte; false when the field outgrows
// the length limit.
template <typename Fermata>
bool prendi_fino(lettore& l, std::string& campo, Fermata fermata) {
  // The limit is tested before each byte is taken, so a field of exactly lunghezza_massima_campo
  // bytes is accepted. One byte more fails and leaves the reader inside the field. The end of the
  // file ends a field just as a stop byte does.
  for (int c = guarda(l); c != fine_file && !fermata(c); c = guarda(l)) {
    if (campo.size() >= lunghezza_massima_campo) return false;
    campo.push_back(static_cast<char>(c));
    avanza(l);
  }
  return true;
}

// Consumes the comma or line end that closes a field.
void consuma_separatore(lettore& l) {
  // Any other byte is left for the next field. In "12 34" the number stops at the blank, and "34"
  // is cut as the next field.
  int c = guarda(l);
  if (c == ',') {
    avanza(l);
  } else if (fine_riga(c)) {
    consuma_fine_riga(l);
  }
}

bool leggi_campo_numerico(lettore& l) {
  std::string& testo = l.testo_numero;
  testo.clear();
  l.fine_numero = fine_file;
  if (alla_fine(l)) return false;
  salta_bianchi(l);
  segna_inizio_campo(l);
  if (!prendi_fino(l, testo, [](int c) { return bianco(c) || c == ',' || fine_riga(c); })) return false;
  // This is the byte that stopped the number, taken before the blanks after it are skipped. For "
  // 12 ,7" the text is "12", the stop is the blank, and the comma is consumed as the separator.
  l.fine_numero = guarda(l);
  salta_bianchi(l);
  consuma_separatore(l);
  return true;
}

template <typename T>
bool leggi_intero(lettore& l, T& valore, double minimo, double massimo) {
  double reale = 0;
  if (!leggi_campo_numerico(l) || !converti_numero(l.testo_numero, reale)) return false;
  // Rounding comes before the range test, so the test applies to the value that is stored. For a
  // byte, 255.4 gives 255, while 255.5 rounds to 256 and fails. Testing in double before the cast
  // keeps an out-of-range value from ever being converted.
  double intero = arrotonda_reale(reale);
  if (intero < minimo || intero > massimo) return false;
  valore = static_cast<T>(intero);
  return true;
}

}  // namespace

bool apri(lettore& l, const std::filesystem::path& file) {
  chiudi(l);
  l = lettore{};
  l.file = apri_file(file, "rb");
  if (l.file == nullptr) return false;
  l.blocco.resize(dimensione_blocco);
  return true;
}

void apri_testo(lettore& l, std::string_view testo) {
  chiudi(l);
  l = lettore{};
  l.testo = testo;
}

void chiudi(lettore& l) {
  if (l.file != nullptr) std::fclose(l.file);
  l.file = nullptr;
  l.testo = {};
}

bool alla_fine(lettore& l) { return guarda(l) == fine_file; }

std::string_view inizio_testo(lettore& l) {
  // guarda loads the first block before inizio_blocco is tested; from a file this is at most 64
  // KiB.
  if (l.riga_campo != 0 || guarda(l) == fine_file || l.inizio_blocco != 0) return {};
  return {l.dati, l.fine_blocco};
}

bool leggi_testo(lettore& l, std::string& campo) {
  campo.clear();
  if (alla_fine(l)) return false;
  salta_bianchi(l);
  segna_inizio_campo(l);
  // A quote opens a quoted field only as its first byte after the blanks. There is no escape, so a
  // quoted text never holds a quote. A line end before the closing quote ends the text as read.
  if (guarda(l) == '"') {
    avanza(l);
    if (!prendi_fino(l, campo, [](int c) { return c == '"' || fine_riga(c); })) return false;
    if (guarda(l) == '"') {
      avanza(l);
      while (true) {  // what follows the closing quote is dropped
        int c = guarda(l);
        if (c == fine_file || c == ',' || fine_riga(c)) break;
        avanza(l);
      }
    }
    l.fine_testo = '"';
    consuma_separatore(l);
    return true;
  }
  if (!prendi_fino(l, campo, [](int c) { return c == ',' || fine_riga(c); })) return false;
  while (!campo.empty() && bianco(campo.back())) campo.pop_back();
  l.fine_testo = guarda(l);
  consuma_separatore(l);
  return true;
}

bool converti_numero(std::string_view testo, double& valore) {
  size_t i = 0;
  bool negativo = false;
  if (i < testo.size() && (testo[i] == '+' || testo[i] == '-')) {
    negativo = testo[i] == '-';
    ++i;
  }
  std::string_view corpo = testo.substr(i);
  size_t cifre_intere = 0;
  while (cifre_intere < corpo.size() && corpo[cifre_intere] >= '0' && corpo[cifre_intere] <= '9') ++cifre_intere;
  size_t cifre_decimali = 0;
  size_t fine = cifre_intere;
  if (fine < corpo.size() && corpo[fine] == '.') {
    ++fine;
    while (fine < corpo.size() && corpo[fine] >= '0' && corpo[fine] <= '9') {
      ++fine;
      ++cifre_decimali;
    }
  }
  // The text needs digits with an optional point and at least one digit overall. "7", "-3.5",
  // ".5", "+.5" and "7." pass; "", "+", ".", "1e3", "1,5" and " 7" fail. The sign is taken apart
  // so that + is accepted as well as -.
  if (fine != corpo.size() || (cifre_intere == 0 && cifre_decimali == 0)) return false;
  double assoluto = 0;
  auto [fermo, esito] =
      std::from_chars(corpo.data(), corpo.data() + corpo.size(), assoluto, std::chars_format::fixed);
  if (esito != std::errc{} || fermo != corpo.data() + corpo.size()) return false;
  valore = negativo ? -assoluto : assoluto;
  return true;
}

bool leggi_numero(lettore& l, int32_t& valore) {
  return leggi_intero(l, valore, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}
bool leggi_numero(lettore& l, int16_t& valore) {
  return leggi_intero(l, valore, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
}
bool leggi_numero(lettore& l, uint8_t& valore) { return leggi_intero(l, valore, 0, 255); }

bool contiene(std::string_view campo, std::string_view chiave) {
  return campo.find(chiave) != std::string_view::npos;
}

