// A file's print, what watching files asks of the operating system: the
// file's identity, size and times, so that a save is seen whether it rewrote
// the file in place or replaced it by a rename. (A stop request ends the
// watch: platform/arresto.h.)
#pragma once

#include <cstdint>
#include <filesystem>

// A file as the system last saw it; two looks give equal prints when nothing
// was saved in between.
struct impronta_file {
  bool esiste = false;
  uint64_t volume = 0;
  uint64_t indice = 0;  // the file's identity on its volume (inode, file index)
  uint64_t dimensione = 0;
  int64_t modifica = 0;  // last write, in the system's finest unit
  int64_t cambio = 0;    // last change of the file's record, where the system keeps one
  bool operator==(const impronta_file&) const = default;
};

impronta_file impronta(const std::filesystem::path& file);
