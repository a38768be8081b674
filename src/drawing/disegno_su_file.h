// A compiled scenario drawn from its folder into one file: the step that
// `scenario plot` and `scenario compile --plot` share, and the writing of any
// drawn page (the SVG of plot, the HTML of view) to its output.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Where a drawn page goes: a file replaced whole, or standard output ("-").
struct uscita_disegno {
  std::string destinazione;
  bool forza = true;  // an existing file may be replaced
  // The command's own inputs, which no output ever replaces (told by file
  // identity, whatever name reaches them).
  std::vector<std::filesystem::path> ingressi;
};

// Writes the page; says on standard error what it wrote or what went wrong.
// Returns the exit status: 0 written, 2 an output refused or file-system trouble.
int scrivi_disegno(const uscita_disegno& uscita, std::string_view pagina);

// Loads DIR/LINE_linea.dat, DIR/LINE_TRAIN.sim and DIR/LINE_TRAIN.dat, draws
// them and replaces `destinazione` whole ("-": standard output). Says on
// standard error what it wrote or what went wrong; returns the exit status:
// 0 written, 1 a compiled file that does not fit its layout, 2 file-system
// trouble.
int disegna_su_file(const std::filesystem::path& cartella, const std::string& linea, const std::string& treno,
                    const std::string& destinazione);
