// Where the two descriptions of one compilation are, and whether reading them
// deletes them.
#pragma once

#include <filesystem>
#include <string>

// The installer deletes the files it wrote; the tool never touches its inputs.
// A description given as text in memory is read from there instead of its file
// (the tool compiles a description again with rows left out that way).
struct descrizioni {
  std::filesystem::path linea;
  std::filesystem::path treno;
  bool cancella = true;
  const std::string* testo_linea = nullptr;
  const std::string* testo_treno = nullptr;
};
