// The one result of an operation that can fail with a reason: what the failure
// concerns, where in it, and why, in the user's words. Readers, writers, the
// names check, the command lines and the server all return it in a
// std::optional, nullopt when the operation succeeded. (The compiler's stages
// record their numeric codes in the workspace instead, as the format's own
// procedures do.)
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct errore_file {
  std::filesystem::path file;  // the file (or address) at fault; empty for a command line or a name
  std::string motivo;          // why, in the user's words; for a system call, the system's own
  int32_t riga = 0;            // the line of `file` at fault, from 1; 0 when the failure has no line
  bool operator==(const errore_file&) const = default;
};

// One line for people: "FILE:LINE: REASON", "FILE: REASON" without a line,
// and the reason alone without a file.
std::string descrivi(const errore_file& e);
