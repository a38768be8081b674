// The compilation request of compile, pack and serve, read from their command
// line: the descriptions named, the scenario's names and how it is compiled.
#pragma once

#include <optional>

#include "diagnostics/compilazione_autore.h"
#include "tool/opzioni.h"

// The two descriptions, the names (--line-name, --train-name), how they are
// compiled (--no-plan, --strict, --encoding) and how the outcome is told
// (--json, --quiet, --verbose, --keep-going) from a command line read,
// whichever of these options the command's table holds; nullopt when they are
// fine, otherwise the usage message.
std::optional<errore_file> leggi_descrizioni(const argomenti_letti& letti, richiesta_compilazione& r);

