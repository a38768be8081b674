// Completion and signature help. At the start of a row, the keywords of the
// description's kind, each a snippet whose placeholders are the row's field
// names from the table of fields; inside a row, its fields as an editor shows
// a function's parameters, the one under the cursor marked.
#pragma once

#include <cstdint>

#include "editing/vista_documento.h"

// The completion items at a place (line and column from 1); an empty list
// where no keyword may begin.
json_lsp completamenti(const vista_documento& v, int32_t riga, int32_t colonna, bool snippet);

// The signature help at a place; null outside a row's values.
json_lsp aiuto_firma(const vista_documento& v, int32_t riga, int32_t colonna, bool markdown);

// The keyword spellings the completion offers, in the readers' order, for a
// line description or a train description.
struct chiave_offerta {
  genere_riga genere;
  const char* testo;
};
std::vector<chiave_offerta> chiavi_offerte(uint8_t descrizione);
