// Random scenarios for the round-trip property test: a seeded generator that
// writes a line description and a train description with every kind of row.
#pragma once

#include <cstdint>
#include <string>

struct scenario_casuale {
  std::string linea;
  std::string treno;
};

// The scenario of one seed; the same seed always gives the same texts.
scenario_casuale genera_scenario(uint32_t seme);
