// The commands of the authoring tool; each takes the arguments after its name
// and returns the exit status (0 done, 1 the scenario has a problem, 2 usage or
// file-system trouble).
#pragma once

#include <span>
#include <string>

int comando_compile(std::span<const std::string> argomenti);
int comando_sources(std::span<const std::string> argomenti);
int comando_dump(std::span<const std::string> argomenti);
int comando_plot(std::span<const std::string> argomenti);
int comando_explain(std::span<const std::string> argomenti);
int comando_new(std::span<const std::string> argomenti);
int comando_diff(std::span<const std::string> argomenti);
int comando_pack(std::span<const std::string> argomenti);
int comando_decompile(std::span<const std::string> argomenti);
int comando_view(std::span<const std::string> argomenti);
int comando_serve(std::span<const std::string> argomenti);
int comando_lsp(std::span<const std::string> argomenti);
int comando_timetable(std::span<const std::string> argomenti);
