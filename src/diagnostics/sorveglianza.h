// `scenario compile --watch`: compiles, then compiles again each time one of
// the descriptions is saved, until a stop request (Ctrl-C, SIGTERM) ends it.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

// Runs `compila_una_volta` (which prints its diagnostics and returns the exit
// status of one compilation) now and after every save of one of the files,
// and after each says the result on standard output (not with `json`, where
// each compilation prints its own object). Returns 0 once stopped.
int sorveglia(const std::vector<std::filesystem::path>& file, const std::function<int()>& compila_una_volta,
              bool json);
