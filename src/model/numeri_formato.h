// The format's numbers by name: what a track cell's `tipo` says stands in it,
// the slots of the point table, the header's places and stamps, and the codes
// the compiler records. Each number is written here once, with its meaning;
// every other file reads it by its name.
#pragma once

#include <cstdint>

// What stands in a track cell: the values of `cella_percorso::tipo`.
namespace tipo_cella {
constexpr uint8_t libera = 0;                      // plain track, nothing placed
constexpr uint8_t segnale = 1;                     // a signal; its values pack the row's, `tempo` used
constexpr uint8_t fine_rallentamento = 2;          // a slowdown's end cell
constexpr uint8_t inizio_rallentamento = 3;        // a slowdown's start cell
constexpr uint8_t avviso_rallentamento = 4;        // a slowdown's warning cell, 1200 m before its start
constexpr uint8_t prima_dell_avviso = 5;           // one of the four numbered cells right before a warning
constexpr uint8_t tabella_velocita = 6;            // a speed-indicator board
constexpr uint8_t fine_stazione = 10;              // a station's end marker; `valore_1` is its slot
constexpr uint8_t marcatore_montagna = 11;         // plain track with a scenery marker: free for any object
constexpr uint8_t abbattimento = 12;               // a code abatement with its code value in `valore_1`
constexpr uint8_t abbattimento_senza_codice = 13;  // a code abatement without a code value
constexpr uint8_t cartello = 14;                   // a signboard; `valore_1` is the slot of its text
}  // namespace tipo_cella

// The slots of the point table `punti` (0 to 86; slot 0 is never filled).
namespace slot_punti {
constexpr int prima_stazione = 1;      // stations, from here upward in the order of their rows
constexpr int primo_cartello = 80;     // signboard texts, from here downward in the order of their rows
constexpr int progressiva_tre = 81;    // the three kilometre references, read from the rows
constexpr int progressiva_due = 82;    // "progressiva chilometrica tre", "due" and "uno" and then
constexpr int progressiva_uno = 83;    // ordered by position, the greatest in slot 81
constexpr int figure = 84;             // train and line figures: braked mass, line length, cars
constexpr int intestazione_linea = 85; // the line header: backgrounds, the line's name, stamp, check code
constexpr int intestazione_treno = 86; // the train header: signal repetition, the train's name, sand, clock
}  // namespace slot_punti

// The header's places, which the finishing pass checks empty and stamps:
// cell 1's `valore_1` and `valore_2`, and slot 85's `valore_a` and `orario`.
constexpr int64_t cella_intestazione = 1;  // the track cell that carries the cells' header values
constexpr int16_t timbro_celle = 5121;     // cell 1's `valore_1`; its `valore_2` holds the plain check code
constexpr int16_t timbro_punti = 610;      // slot 85's `valore_a`; its `orario` holds the weighted check code

// The codes a compilation records in `codice_errore` (0: none), and the two a
// taken header place ends it with.
namespace codice_errore {
constexpr int32_t lunghezza_linea = 1;                 // line length missing or outside 0 to 1000000 m
constexpr int32_t progressiva_fuori_griglia = 2;       // a kilometre reference off the 50 m grid
constexpr int32_t prima_ripetizione_fuori_griglia = 3; // first signal-repetition position off the 50 m grid
constexpr int32_t seconda_ripetizione_fuori_griglia = 4;  // second one off the 50 m grid
constexpr int32_t ripetizione_senza_codici = 5;        // signal repetition names neither 4 nor 9 codes
constexpr int32_t cartello_su_cella_presa = 6;         // signboard on a taken cell
constexpr int32_t abbattimento_su_cella_presa = 7;     // code abatement on a taken cell
constexpr int32_t stazione_fuori_griglia = 8;          // station position off the 50 m grid
constexpr int32_t lunghezza_stazione = 9;              // station length not a multiple of 100
constexpr int32_t punti_esauriti = 10;                 // no slot left for a station or a signboard text
constexpr int32_t posto_prima_del_segnale = 11;        // finishing pass: no room before a signal near a warning
constexpr int32_t posto_nella_terna = 12;              // finishing pass: no room in an approach triple
constexpr int32_t posto_nella_spaziatura = 13;         // finishing pass: no room inside a slowdown or after it
constexpr int32_t oltre_la_linea = 15;                 // a row's position beyond the line's cells
constexpr int32_t segnale_su_cella_presa = 16;         // signal on a taken cell
constexpr int32_t avviso_su_cella_presa = 17;          // slowdown warning cell taken
constexpr int32_t inizio_su_cella_presa = 18;          // slowdown start cell taken
constexpr int32_t fine_su_cella_presa = 19;            // slowdown end cell taken
constexpr int32_t numerate_su_cella_presa = 20;        // one of the four cells before a warning taken
constexpr int32_t tabella_su_cella_presa = 21;         // speed-indicator board on a taken cell
constexpr int32_t stazioni_vicine = 22;                // a station's area less than 350 m after the previous one
constexpr int32_t fine_stazione_all_inizio = 24;       // a station's end-marker cell at cell 1 or below
constexpr int32_t lettura_fallita = 25;                // a description cannot be read
constexpr int32_t linea_assente = 101;                 // line description missing
constexpr int32_t senza_generale = 102;                // no "[generale]" in the line description
constexpr int32_t curva_rifiutata = 103;               // curve without a class digit, or a plan past 1000000 m
constexpr int32_t timbro_preso = 1250;                 // header place taken: cell 1 value 1 or slot 85's stamp
constexpr int32_t codice_gara_preso = 1251;            // header place taken: cell 1 value 2 or slot 85's check code
}  // namespace codice_errore
