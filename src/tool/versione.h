// The version the tool reports: the project's version (x.y.z) and, when built
// from a git checkout, the commit.
#pragma once

#include <string>

// "1.0.0", as the project declares it.
std::string versione_progetto();

// "scenario 1.0.0 (commit 0123456789ab)", or without the commit.
std::string testo_versione();
