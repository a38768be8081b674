// Test support: the authoring tool started in the background in a folder of
// its own, its output going to two files that the test reads as it runs.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The program running in the background; a test that fails before it has
// stopped the program ends it here.
struct processo {
  pid_t pid = -1;
  std::filesystem::path uscita, errori;
  ~processo();
};

// Starts the tool with arguments in `cartella`, stdout and stderr going to
// files in `catture`.
void avvia(processo& p, const std::vector<std::string>& argomenti, const std::filesystem::path& cartella,
           const std::filesystem::path& catture);

// Waits for a text in a file the program writes, past the offset `dopo`; false
// when it never comes (the wait is bounded only so that a broken program
// cannot hang the suite).
bool attendi_testo(const std::filesystem::path& file, const std::string& testo, size_t dopo = 0);

// Sends the signal and waits for the program to end; its exit status, or -1
// when it did not exit by itself.
int ferma(processo& p, int segnale);
