// Where the two descriptions of one compilation are (files, or texts in
// memory), and whether reading them deletes them.
#pragma once

#include <filesystem>
#include <string>

// The installer deletes the files it wrote; the tool never touches its inputs.
// A description given as text in memory is read from there, and no file is
// looked up, opened or deleted for it.
struct descrizioni {
  std::filesystem::path linea;
  std::filesystem::path treno;
  bool cancella = true;
  const std::string* testo_linea = nullptr;
  const std::string* testo_treno = nullptr;
};
