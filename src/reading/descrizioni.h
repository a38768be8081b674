// Where the two descriptions of one compilation are, and whether reading them
// deletes them.
#pragma once

#include <filesystem>

// The installer deletes the files it wrote; the tool never touches its inputs.
struct descrizioni {
  std::filesystem::path linea;
  std::filesystem::path treno;
  bool cancella = true;
};
