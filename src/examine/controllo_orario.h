// The timetable check: every station time held against what the line's
// limits allow. Each two stations with times that follow each other in the
// order of the station rows make a leg, and so do the clock's start and the
// first timed station; a leg whose scheduled time is shorter than the least
// running time (limiti_linea.h) cannot be kept. compile warns of each finding
// at the later station's row, `scenario timetable` prints the legs as a table
// and the page draws them as a train graph, all from this one reading.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "examine/limiti_linea.h"
#include "model/area_lavoro.h"

inline constexpr int64_t secondi_giorno = 86400;
// A leg that would take longer than this is a time before the previous one.
inline constexpr int64_t mezza_giornata = secondi_giorno / 2;

enum class esito_tratta : uint8_t {
  tenuta,                  // the scheduled time is at or above the least running time
  troppo_presto,           // the scheduled time is shorter: no train can keep it
  prima_della_precedente,  // the time lies before the previous timed station's
  prima_della_partenza,    // the first timed station's time lies before the clock's start
};

// A timed station and the leg that reaches it.
struct tratta {
  int slot = 0;
  std::string nome;          // as stored, Windows-1252; may be empty
  int64_t posizione = 0;     // metres
  int64_t orario = 0;        // the station's time of day in seconds, 0 to 86399
  int slot_da = 0;           // the previous timed station; 0 for the clock's start
  std::string nome_da;       // its name (for the clock's start, the first station's)
  int64_t da_posizione = 0;  // where the leg starts: that station, or the first station for the clock
  int64_t da_orario = 0;
  int64_t previsto = 0;      // the scheduled time: (orario − da_orario) mod one day
  tempo_minimo minimo;
  esito_tratta esito = esito_tratta::tenuta;
};

// Something the check left out, and why: a slowdown it cannot count, a station
// not beyond the timed station before it.
struct nota_orario {
  int slot = 0;        // the station it is about; 0 none
  int64_t cella = -1;  // the slowdown's start cell; -1 none
  std::string testo;
};

struct controllo_orario {
  int64_t partenza = 0;    // the clock's start, seconds of the day
  int slot_partenza = 0;   // the first station, where the clock's leg starts; 0 no station
  std::vector<tratta> tratte;
  std::vector<nota_orario> note;
  std::vector<int32_t> limiti;  // each cell's limit, km/h (0 no known limit)
};

controllo_orario controlla_orario(std::span<const cella_percorso> celle, const std::array<punto, numero_punti>& punti);

// Whether any leg is a finding (a leg that cannot be kept or a time before the one it follows).
bool ha_rilievi(const controllo_orario& c);

// "19:12:00": a time of day; "2 min 10 s": a length of time; "19.3 km" and
// "19.3": metres to the nearest 100 m.
std::string ora_in_cifre(int64_t secondi);
std::string durata(int64_t secondi);
std::string chilometri(int64_t metri);
std::string decimi_di_chilometro(int64_t metri);

// A station's name as the simulator shows it, in UTF-8 ("station 3" when it
// has none); control bytes are left for the printers to escape.
std::string nome_stazione(const std::string& nome_1252, int slot);

// The finding of a leg in words, as compile's warning gives it: "Poggio at
// 19:12:00 is 2 min 10 s too early: from Borgo (19:02:00, 19.3 km before) the
// line's limits allow 19:14:10 at the earliest". Empty for a leg kept.
std::string testo_rilievo(const controllo_orario& c, const tratta& t);
