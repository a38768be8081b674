// What a compilation has to tell its author, as messages that point at the
// description rows: the problem it recorded and the reader's warnings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/area_lavoro.h"
#include "reading/osservatore.h"
#include "tool/diagnostica.h"

// `file` holds the line description's and the train description's names as
// the author gave them. The problem a compilation reports (the last recorded,
// or the header check's), pointing at its cause.
messaggio messaggio_problema(const area_lavoro& a, int32_t intestazione, const osservatore_lettura& o,
                            const std::vector<std::string>& file);
std::vector<messaggio> messaggi_avviso(const osservatore_lettura& o, const std::vector<std::string>& file);
