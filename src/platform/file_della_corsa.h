// The files one run of a command reads and writes, told apart by what they are
// (their identity) rather than by how they are named: an output never replaces
// one of the run's inputs, not even with --force, and replaces an existing file
// only with --force or when this same run wrote it (a watch redrawing its
// picture). A device or a pipe is written in place and replaces nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/errore_file.h"
#include "platform/piattaforma.h"

struct file_della_corsa {
  bool forza = false;
  std::vector<identita_file> ingressi;
  std::vector<identita_file> scritti;
};

// Notes a file the run reads, or one it has written; a name that leads to no
// file notes nothing.
void segna_ingresso(file_della_corsa& corsa, const std::filesystem::path& file);
void segna_scritto(file_della_corsa& corsa, const std::filesystem::path& file);
// Notes the files of a folder the run reads, by their names.
void segna_ingressi(file_della_corsa& corsa, const std::filesystem::path& cartella, std::span<const std::string> nomi);

// Why the run may not write `destinazione` (the file, and "REASON; nothing
// written"), or nullopt when it may.
std::optional<errore_file> uscita_rifiutata(const file_della_corsa& corsa, const std::filesystem::path& destinazione);
