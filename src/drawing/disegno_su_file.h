// A compiled scenario drawn from its folder into one SVG file: the step that
// `scenario plot` and `scenario compile --plot` share.
#pragma once

#include <filesystem>
#include <string>

// Loads DIR/LINE_linea.dat, DIR/LINE_TRAIN.sim and DIR/LINE_TRAIN.dat, draws
// them and replaces `destinazione` whole ("-": standard output). Says on
// standard error what it wrote or what went wrong; returns the exit status:
// 0 written, 1 a compiled file that does not fit its layout, 2 file-system
// trouble.
int disegna_su_file(const std::filesystem::path& cartella, const std::string& linea, const std::string& treno,
                    const std::string& destinazione);
