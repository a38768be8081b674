// The scenario's two names for the commands that take a line and a train
// description: from the options, else from the description files' names.
#pragma once

#include <optional>
#include <string>

#include "platform/errore_file.h"

// Fills the names left empty from the file names and checks both. Nullopt
// when they may be used; otherwise the usage message.
std::optional<errore_file> scegli_nomi(const std::string& file_linea, const std::string& file_treno,
                                       std::string& nome_linea, std::string& nome_treno);
