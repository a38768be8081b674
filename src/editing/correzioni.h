// Quick fixes: for a warning that proposes a value ("use 50 or 55", a
// position "as at 2500 m"), an edit that writes it; for a word that matches no
// keyword, the nearest keywords; for a train description without
// "[generale]", the line that adds it.
#pragma once

#include <vector>

#include "editing/diagnosi_coppia.h"
#include "editing/vista_documento.h"

// The code actions for the diagnostics of a document that touch the lines
// `prima` to `ultima` (from 1); `fine_riga` is the document's own line end.
json_lsp correzioni(const vista_documento& v, const std::vector<diagnosi>& diagnostiche, int32_t prima, int32_t ultima,
                    const json_lsp& diagnostiche_json);

// The values a warning's text proposes: "; use 50 or 55" at its end, or the
// grid position of "as at 2500 m".
std::vector<int64_t> valori_proposti(std::string_view testo);

// The keywords nearest to a word, at most three, nearest first.
std::vector<std::string> chiavi_vicine(std::string_view parola, uint8_t descrizione);
