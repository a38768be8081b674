// A compiled scenario drawn from its folder into one file: the step that
// `scenario plot` and `scenario compile --plot` share, and the writing of any
// drawn page (the SVG of plot, the HTML of view) to its output.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_della_corsa.h"

// Whether the run may write a drawn page to `destinazione` ("-": standard
// output always may); when not, says why on standard error. A command asks
// before it reads anything, so that a refused output costs nothing.
bool disegno_permesso(const file_della_corsa& corsa, const std::string& destinazione);

// Writes the page whole (to standard output for "-"), unless the run may not
// write there, and notes it as written by the run; says on standard error what
// it wrote or what went wrong. Returns the exit status: 0 written, 2 an output
// refused or file-system trouble.
int scrivi_disegno(file_della_corsa& corsa, const std::string& destinazione, std::string_view pagina);

// Loads DIR/LINE_linea.dat, DIR/LINE_TRAIN.sim and DIR/LINE_TRAIN.dat, draws
// them and replaces `destinazione` whole ("-": standard output). The three
// files join the run's inputs; a destination the run may not write (one of its
// inputs, or an existing file without --force) is refused before anything is
// read. Says on standard error what it wrote or what went wrong; returns the
// exit status: 0 written, 1 a compiled file that does not fit its layout, 2
// file-system trouble or a refused destination.
int disegna_su_file(const std::filesystem::path& cartella, const std::string& linea, const std::string& treno,
                    const std::string& destinazione, file_della_corsa& corsa);
