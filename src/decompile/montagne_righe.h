// The passes of the mountain reading that shape the stretches' rows: where
// they may start, stretches of one kind joined into one row under those
// between them, and kind 0 laid again where a row covered it.
#pragma once

#include "decompile/montagne_lavoro.h"

// A row may start at most in cell P - 2: a stretch in the last two cells is
// started there, under the stretch before, which follows it.
void inizi_in_fondo(lettura_montagne& w);

// Two stretches of one kind with at most three touching stretches between
// them: one row, under the stretches between, which follow it. Its count must
// keep the markers the second stretch's own row would lay.
void unisci(lettura_montagne& w);

// A row that starts in the run-out past the line's end, over a stretch that
// reaches back before the end without a gap, is started before the end (in
// the same count, under the stretches before it, which follow it): the row
// that laid it must have started there. `ultimo_inizio_linea` is the line's
// last cell (-1 for none).
void inizi_prima_della_fine(lettura_montagne& w, int64_t ultimo_inizio_linea);

// Kind 0 again over the cells of kind 0 that a row covers, after every row
// that covers them. False when such a row cannot start where it must.
bool righe_zero(lettura_montagne& w);
