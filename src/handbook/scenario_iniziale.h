// The starter scenario that `scenario new` writes: a line of 12 km and a train
// that runs on it, every row after a comment that names its fields.
#pragma once

#include <string>
#include <vector>

// The rows of the two descriptions, without line ends.
std::vector<std::string> righe_linea_iniziale();
std::vector<std::string> righe_treno_iniziale();
