// Placement of the labels of a drawing so that they neither cover each other
// nor the lines and marks they name: around a point on the page, and side by
// side along one axis.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct rettangolo {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x0 <= x1, y0 <= y1, page units
};

double area_comune(const rettangolo& a, const rettangolo& b);
bool contiene(const rettangolo& esterno, const rettangolo& interno);

// Estimated size of a line of text: width by the number of characters, for
// the sans-serif faces the pages name (an estimate on the generous side).
double larghezza_testo(size_t caratteri, double corpo);

// What the labels of one drawing must keep clear of: the labels placed so
// far, the marks, and the points of the drawn lines.
struct piazzatore {
  rettangolo limiti;  // labels stay inside
  std::vector<rettangolo> occupati;
  double lato_griglia = 8;
  std::unordered_map<int64_t, std::vector<std::pair<double, double>>> punti;
  std::vector<std::array<double, 4>> guide;  // leader lines drawn so far: x0, y0, x1, y1
};

void aggiungi_punto(piazzatore& p, double x, double y);

// Points along a drawn segment, after its start, close enough that no label
// box slips between them; only where the segment runs inside the limits, so
// that a segment of any length lays no more points than the limits hold.
void aggiungi_segmento(piazzatore& p, double x0, double y0, double x1, double y1);

// Where a label went: its box, and whether it stands far enough from its
// anchor to need a leader line (from the anchor to `x_guida`, `y_guida`).
struct etichetta_piazzata {
  rettangolo scatola;
  bool guida = false;
  double x_guida = 0, y_guida = 0;
  bool libera = true;  // false when no place was free and the least bad one was taken
};

// Places a label of the given size near the anchor where it covers least and
// stands nearest, trying the sides across the line first (the unit normal
// nx, ny) when places are equal; the box and its leader are then kept clear
// of later labels.
etichetta_piazzata piazza_etichetta(piazzatore& p, double x, double y, double larghezza, double altezza,
                                    double nx, double ny);

// Positions along one axis for labels that want to stand at `desiderate`
// (ascending) and need `passo` each, kept in order and inside [minimo, massimo],
// each as near its wish as the others allow. When they cannot all fit, the
// step shrinks to share the room evenly.
std::vector<double> distribuisci(const std::vector<double>& desiderate, double passo, double minimo,
                                 double massimo);
