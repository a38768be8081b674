// The comparison behind `scenario diff`: two decoded compiled files of one kind
// compared in their author's terms, not byte by byte. Cells: objects added,
// removed or changed (with the row's position and unpacked values), marks, and
// stretches of speed, gradient, adhesion and scenery merged into ranges. Point
// table: stations matched by name or position, signboard texts, header values.
// Plan: the metre where the two plans part and how far apart they end.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/area_lavoro.h"
#include "model/valori_json.h"

// One finding: a line for people and the same as JSON members.
struct differenza {
  std::string file;      // the compiled file's name
  std::string genere;    // "size", "file", "object", "marks", "stretch", "station", "signboard", "header", "plan"
  std::string testo;     // without the file name
  valore_json json;      // the members after "file", "kind" and "text", in order
};

// Each appends its findings to `d`, a different size (P or L) first.
void confronta_celle(const std::string& file, const std::vector<cella_percorso>& prima,
                     const std::vector<cella_percorso>& dopo, std::vector<differenza>& d);
void confronta_punti(const std::string& file, const std::array<punto, numero_punti>& prima,
                     const std::array<punto, numero_punti>& dopo, std::vector<differenza>& d);
void confronta_tracciati(const std::string& file, const piano_per_metro& prima, const piano_per_metro& dopo,
                         std::vector<differenza>& d);

// "FILE: TEXT" for people; the JSON object of a finding.
std::string riga_differenza(const differenza& x);
valore_json json_differenza(const differenza& x);
