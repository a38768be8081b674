// Random scenarios for the round-trip property test: a seeded generator that
// writes a line description and a train description with every kind of row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A mountain row as the generator wrote it.
struct montagna_scritta {
  int64_t inizio, fine, tipo;
};

struct scenario_casuale {
  std::string linea;
  std::string treno;
  int64_t lunghezza = 0;
  std::vector<montagna_scritta> montagne;  // in the order of the rows
  int rallentamenti_negativi = 0;          // slowdown rows of negative length
};

// The scenario of one seed; the same seed always gives the same texts.
scenario_casuale genera_scenario(uint32_t seme);
