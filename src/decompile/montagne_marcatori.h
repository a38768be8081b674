// The passes of the mountain reading that find, for every scenery marker, a
// row that lays it: the row of its own stretch, a neighbour's row lengthened
// or started earlier, the stretch cut where its count changes, a row of the
// stretch's kind for each chain of markers, and last a row of its own.
#pragma once

#include "decompile/montagne_lavoro.h"

// Every marker no row lays yet, offered to its own stretch's row and (when
// `accurato`) to its neighbours'. With `solo_di_genere_vicina` a neighbour
// takes it only where the rows it then lies under are of kind 3, which need
// no empty row before them.
void spiega_marcatori(lettura_montagne& w, bool accurato, bool solo_di_genere_vicina);

// The markers of a stretch that its row and its neighbours' do not lay: the
// stretch cut into rows where its count changes, when that lays them all with
// no more rows than chains over it would (else chains follow). A kind above
// 10 whose row would mark plain track is always cut.
void righe_dei_tratti(lettura_montagne& w);

// The markers left in each stretch: a row of its own kind over it for each
// chain of them.
void catene_dei_tratti(lettura_montagne& w);

// A row of its own for each marker left, kind 3 with its count ending on it
// (and, when `allunga`, on the markers of the same count after it), written
// before the rows that cover it.
void righe_nascoste(lettura_montagne& w, bool allunga);
