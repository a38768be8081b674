// The compiler's places in the editor's terms.
#include "editing/vista_documento.h"

#include "model/area_lavoro.h"

uint8_t descrizione_di(const vista_documento& v) { return v.genere == genere_documento::linea ? in_linea : in_treno; }

// Compiler lines count from 1 and editor lines from 0, and a line of 0 or less clamps to the
// first. On the first line the compiler column is shifted by the dropped mark's width, then
// converted into the client's column units.
json_lsp posizione_json(const vista_documento& v, int32_t riga, int32_t colonna) {
  const size_t r = riga > 0 ? static_cast<size_t>(riga - 1) : 0;
  const int64_t c = colonna + (r == 0 ? v.scarto_prima_riga : 0);
  return {{"line", r}, {"character", colonna_editor(riga_di(v.testo, v.righe, r), c, v.unita)}};
}

json_lsp intervallo_json(const vista_documento& v, int32_t riga, int32_t inizio, int32_t fine) {
  return {{"start", posizione_json(v, riga, inizio)}, {"end", posizione_json(v, riga, fine)}};
}

json_lsp intervallo_json(const vista_documento& v, const campo_documento& c) {
  return intervallo_json(v, c.riga, c.inizio, c.fine);
}

// Inverse of `posizione_json`. It rejects negative positions and lines past the text's end. The
// column is clamped to at least 1, so a position inside the byte-order mark maps to the first
// compiled column.
bool posto_compilato(const vista_documento& v, posizione_editor p, int32_t& riga, int32_t& colonna) {
  if (p.riga < 0 || static_cast<uint64_t>(p.riga) >= v.righe.inizi.size() || p.carattere < 0) return false;
  riga = static_cast<int32_t>(p.riga + 1);
  const int64_t c = colonna_compilatore(riga_di(v.testo, v.righe, static_cast<size_t>(p.riga)), p.carattere, v.unita);
  colonna = static_cast<int32_t>(c - (p.riga == 0 ? v.scarto_prima_riga : 0));
  if (colonna < 1) colonna = 1;
  return true;
}

// Converts the field's compiler columns into byte offsets of the UTF-8 editor line, adding the
// mark's shift on the first line, then slices the text between them.
std::string testo_editor(const vista_documento& v, const campo_documento& c) {
  const size_t r = c.riga > 0 ? static_cast<size_t>(c.riga - 1) : 0;
  const std::string_view riga = riga_di(v.testo, v.righe, r);
  const int64_t scarto = r == 0 ? v.scarto_prima_riga : 0;
  const int64_t da = colonna_editor(riga, c.inizio + scarto, unita_colonne::utf8);
  const int64_t a = colonna_editor(riga, c.fine + scarto, unita_colonne::utf8);
  return std::string(riga.substr(static_cast<size_t>(da), static_cast<size_t>(a - da)));
}
