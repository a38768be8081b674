// `scenario serve`: the scenario compiled as compile --watch compiles it, now
// and on every save, and its page served live on the loopback: each
// compilation becomes the page served at "/" and an event for every page
// already open, which redraws itself in place.
#pragma once

#include <cstdint>

#include "diagnostics/compilazione_scritta.h"

// The port served when none is given.
constexpr uint16_t porta_predefinita = 8350;

// The compilation, where its files are written, and the port.
struct richiesta_servizio : richiesta_scrittura {
  uint16_t porta = porta_predefinita;
};

// Opens the port (exit status 2, said on stderr, when it cannot: taken by
// another program, or refused), says the address on stdout, then compiles
// and serves until Ctrl-C or SIGTERM; returns 0 once stopped.
int servi_scenario(const richiesta_servizio& r);
