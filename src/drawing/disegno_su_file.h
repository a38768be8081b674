// A compiled scenario drawn from its folder into one SVG file: the step that
// `scenario plot` and `scenario compile --plot` share.
#pragma once

#include <filesystem>
#include <string>

#include "platform/file_della_corsa.h"

// Loads DIR/LINE_linea.dat, DIR/LINE_TRAIN.sim and DIR/LINE_TRAIN.dat, draws
// them and replaces `destinazione` whole ("-": standard output). The three
// files join the run's inputs; a destination the run may not write (one of its
// inputs, or an existing file without --force) is refused before anything is
// read. Says on standard error what it wrote or what went wrong; returns the
// exit status: 0 written, 1 a compiled file that does not fit its layout, 2
// file-system trouble or a refused destination.
int disegna_su_file(const std::filesystem::path& cartella, const std::string& linea, const std::string& treno,
                    const std::string& destinazione, file_della_corsa& corsa);
