// A whole file read into memory under a limit on its length: a regular
// file's length is compared with the limit before any memory is taken for it;
// any other file (a pipe, a device) is read once, no further than one byte
// past the limit, so that an endless input can neither hold the run nor fill
// its memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/errore_file.h"

struct lettura_intera {
  std::optional<errore_file> errore;  // the file could not be read
  bool oltre_limite = false;          // longer than the limit: nothing is kept
  uint64_t lunghezza = 0;             // the regular file's length, or what was read
};

lettura_intera carica_file(const std::filesystem::path& file, std::vector<uint8_t>& byte, uint64_t limite);
lettura_intera carica_file(const std::filesystem::path& file, std::string& byte, uint64_t limite);
