// Where the two descriptions of one compilation are, and whether reading them
// deletes them; or their texts, when they are already in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

// No description is longer than this, far beyond any real one: the tool
// reads a description whole, and refuses a longer file, or a pipe that goes on
// past it, before it compiles.
inline constexpr uint64_t lunghezza_massima_descrizione = uint64_t{64} << 20;

// The installer deletes the files it wrote; the tool never touches its inputs.
// With a text set, that description is read from memory, the same bytes giving
// the same compilation as from a file: its file is then neither looked up,
// read nor deleted, and its name serves only where a message names it.
struct descrizioni {
  std::filesystem::path linea;
  std::filesystem::path treno;
  bool cancella = true;
  std::optional<std::string_view> testo_linea = std::nullopt;
  std::optional<std::string_view> testo_treno = std::nullopt;
};

// Both descriptions from memory, under the names the compilation gives them;
// the texts must outlive the compilation.
inline descrizioni descrizioni_in_memoria(std::string_view linea, std::string_view treno,
                                          std::filesystem::path nome_linea = "linea.txt",
                                          std::filesystem::path nome_treno = "treno.txt") {
  return descrizioni{std::move(nome_linea), std::move(nome_treno), false, linea, treno};
}
