// The outline of a description: its sections, and in them the stations (name
// and kilometre), signals, slowdowns and boards, each with its range.
#pragma once

#include "editing/diagnosi_coppia.h"
#include "editing/vista_documento.h"

// DocumentSymbol objects, sections holding their rows; with `gerarchia`
// false, flat SymbolInformation objects as older clients take them.
json_lsp simboli_documento(const vista_documento& v, const esito_coppia* coppia, bool gerarchia);
