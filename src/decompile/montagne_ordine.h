// The order the mountain rows are written in: every row before the rows
// written over it, otherwise along the line, and as few empty rows as the
// 150 m rule allows.
#pragma once

#include <vector>

#include "decompile/montagne_lavoro.h"

// The rows in an order that keeps every row before the rows written over it,
// otherwise along the line. False when no order keeps them all.
bool ordina(const lettura_montagne& w, std::vector<numero_riga>& ordine);

// A row that needs an empty row before it is started earlier under the rows
// of kind 3 before it, which then follow it (the 150 m rule gave them kind 3
// for that), wherever the order that follows reads more plainly.
void meno_righe_vuote(lettura_montagne& w);
