// `scenario timetable` behind its command line: the point table and the track
// cells of a compiled scenario read from a folder, checked, and the table or
// its JSON printed on standard output.
#pragma once

#include <string>

struct richiesta_orario {
  std::string linea;
  std::string treno;
  std::string cartella = ".";
  bool json = false;
};

// The exit status: 0 every leg can be kept, 1 a leg cannot be kept or a
// compiled file does not fit its layout, 2 a file that cannot be read.
int orario_su_file(const richiesta_orario& r);
