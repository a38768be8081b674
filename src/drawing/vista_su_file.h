// A compiled scenario's page written from its folder: the step of
// `scenario view`. The plan file is optional (a scenario compiled without a
// plan gets the bands and the objects); the descriptions, given or found
// beside the compiled files, link the objects to their rows.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

struct richiesta_vista {
  std::string cartella;  // as given: it names the descriptions found in it
  std::string linea, treno;
  std::string destinazione;  // "-": standard output
  bool forza = false;
  // LINE_FILE and TRAIN_FILE as given; without them DIR/LINE_linea.txt and
  // DIR/LINE_TRAIN-.txt are taken when both are there.
  std::optional<std::array<std::string, 2>> descrizioni;
  bool utf8 = false;  // --encoding utf-8: the descriptions are compiled as compile --encoding utf-8 does
};

// Says on standard error what it wrote or what went wrong; returns the exit
// status: 0 written, 1 a compiled file that does not fit its layout, 2 a file
// missing or unreadable, an output refused, or file-system trouble.
int vista_su_file(const richiesta_vista& r);
