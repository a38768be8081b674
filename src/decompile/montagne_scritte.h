// The mountain rows written out: each row as the compiler reads it back,
// with an empty row where the 150 m rule would take a row's kind and a
// comment on every row that leaves the usual layout; and the check of the
// rows against the cells by the compiler's own procedure.
#pragma once

#include <vector>

#include "decompile/montagne_lavoro.h"
#include "decompile/righe_descrizione.h"

sezione_descrizione scrivi_montagne(const lettura_montagne& w, const std::vector<numero_riga>& ordine);

// The rows run through the compiler's own procedure on empty cells: every
// cell's kind as stored, a marker on every marker cell and on no plain track.
bool ridanno_le_celle(const std::vector<cella_percorso>& celle, const sezione_descrizione& sezione);
