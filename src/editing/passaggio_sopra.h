// Hover: on a keyword, the handbook's entry for its row, the text `scenario
// explain KEYWORD` prints; on a field, its entry in the table of fields and
// what this value becomes (the compiler's word when it is stored otherwise,
// the cell it lands in, the kilometre reading there, a time as hh:mm:ss); on
// a problem, the entry `scenario explain CODE` prints.
#pragma once

#include <optional>
#include <vector>

#include "editing/diagnosi_coppia.h"
#include "editing/vista_documento.h"

// The hover's Markdown (plain text when `markdown` is false) and the range it
// covers; nullopt when the place holds nothing to tell.
struct testo_passaggio {
  std::string testo;
  campo_documento campo;
};

std::optional<testo_passaggio> passaggio_sopra(const vista_documento& v, int32_t riga, int32_t colonna,
                                               const std::vector<diagnosi>& diagnostiche, const esito_coppia* coppia,
                                               bool markdown);

// A row's value as the reader stores it in a whole number (rounded half to
// even); false when the field is no number.
bool valore_campo(const campo_documento& c, int64_t& valore);

// A time of day in seconds as hh:mm:ss.
std::string ora_del_giorno(int64_t secondi);
