// Lines and columns of the editor's positions.
#include "editing/posizioni.h"

#include <algorithm>

#include "model/utf8.h"

namespace {

// The character at s[i]: its bytes and its units; a byte that is no UTF-8
// counts as one character of one unit.
size_t unita_carattere(std::string_view s, size_t& i, unita_colonne u) {
  // The caller's index moves past the character here: decodifica_utf8 advances it on success, and
  // the failure branch steps one byte so that every loop calling this always makes progress.
  const size_t inizio = i;
  char32_t c = 0;
  if (!decodifica_utf8(s, i, c)) {
    i += 1;
    return 1;
  }
  if (u == unita_colonne::utf8) return i - inizio;
  // A character at U+10000 or above takes a surrogate pair in UTF-16, so 😀 counts 2 while à or €
  // count 1; in UTF-8 the count is the bytes decoded, 4 for 😀.
  return c >= 0x10000 ? 2 : 1;
}

}  // namespace

righe_testo dividi_in_righe(std::string_view testo) {
  righe_testo r;
  r.lunghezza = testo.size();
  r.inizi.push_back(0);
  for (size_t i = 0; i < testo.size(); ++i) {
    // A CR followed by LF is stepped over to the LF so that CR LF opens one line, not two: in
    // "ab\r\ncd" the second line begins at 4.
    if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
    if (testo[i] == '\r' || testo[i] == '\n') r.inizi.push_back(i + 1);
  }
  return r;
}

std::string_view riga_di(std::string_view testo, const righe_testo& r, size_t riga) {
  if (riga >= r.inizi.size()) return {};
  const size_t inizio = r.inizi[riga];
  size_t fine = riga + 1 < r.inizi.size() ? r.inizi[riga + 1] : testo.size();
  while (fine > inizio && (testo[fine - 1] == '\n' || testo[fine - 1] == '\r')) --fine;
  return testo.substr(inizio, fine - inizio);
}

std::optional<size_t> offset_di(std::string_view testo, const righe_testo& r, posizione_editor p, unita_colonne u) {
  if (p.riga < 0 || p.carattere < 0 || static_cast<uint64_t>(p.riga) >= r.inizi.size()) return std::nullopt;
  const std::string_view riga = riga_di(testo, r, static_cast<size_t>(p.riga));
  size_t i = 0;
  int64_t contate = 0;
  while (i < riga.size()) {
    size_t dopo = i;
    const size_t unita = unita_carattere(riga, dopo, u);
    // A column that falls inside a character stops before it, so the offset is that character's
    // start; a column past the line's end leaves i at the line's length.
    if (contate + static_cast<int64_t>(unita) > p.carattere) break;
    contate += static_cast<int64_t>(unita);
    i = dopo;
  }
  return r.inizi[static_cast<size_t>(p.riga)] + i;
}

posizione_editor posizione_di(std::string_view testo, const righe_testo& r, size_t offset, unita_colonne u) {
  if (offset > testo.size()) offset = testo.size();
  size_t riga = 0;
  // inizi always holds 0 first, so basso starts on a valid line and the search keeps inizi[basso]
  // <= offset.
  size_t basso = 0, alto = r.inizi.size();
  while (alto - basso > 1) {  // the last line that begins at or before the offset
    const size_t mezzo = (basso + alto) / 2;
    if (r.inizi[mezzo] <= offset) basso = mezzo; else alto = mezzo;
  }
  riga = basso;
  const std::string_view linea = riga_di(testo, r, riga);
  // An offset inside the line end, such as between CR and LF, is held to the line's length.
  const size_t fino = std::min(offset - r.inizi[riga], linea.size());
  int64_t carattere = 0;
  for (size_t i = 0; i < fino;) carattere += static_cast<int64_t>(unita_carattere(linea, i, u));
  return {static_cast<int64_t>(riga), carattere};
}

int64_t colonna_editor(std::string_view riga_utf8, int64_t colonna, unita_colonne u) {
  int64_t carattere = 0;
  size_t i = 0;
  // Compiler column k stands after k-1 characters, so column 1 gives 0 and each column from 2 up
  // adds one character's units; the loop also stops at the line's end, which gives its end.
  for (int64_t k = 1; k < colonna && i < riga_utf8.size(); ++k) carattere += static_cast<int64_t>(unita_carattere(riga_utf8, i, u));
  return carattere;
}

int64_t colonna_compilatore(std::string_view riga_utf8, int64_t carattere, unita_colonne u) {
  int64_t colonna = 1, contate = 0;
  size_t i = 0;
  while (i < riga_utf8.size()) {
    size_t dopo = i;
    const int64_t unita = static_cast<int64_t>(unita_carattere(riga_utf8, dopo, u));
    // The same stopping rule as offset_di: an editor column inside a character maps to that
    // character's column.
    if (contate + unita > carattere) break;
    contate += unita;
    i = dopo;
    ++colonna;
  }
  return colonna;
}
