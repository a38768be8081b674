// The SVG page of a compiled scenario: plan above, profile below.
#include "drawing/disegno_linea.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "drawing/etichette.h"
#include "platform/formato.h"
#include "examine/geometria_tracciato.h"
#include "model/testo_uscita.h"

namespace {

// Page width in SVG units; every horizontal layout below is measured from it and the margin.
constexpr double larghezza_pagina = 1600;
constexpr double margine = 40;

// The plan's panel, and inside it the room the line itself is fitted into;
// the rest is for the labels, the scale bar and the legend.
constexpr rettangolo pannello_piano{margine, 72, larghezza_pagina - margine, 632};
// The bottom strip of the plan panel keeps the scale bar and legend; it is cut from the line's
// room, the clip and the label limits.
constexpr double striscia_legenda = 40;
constexpr double rientro_linea_x = 70;
constexpr double rientro_linea_y = 60;

// Font sizes here must match the style sheet, since label widths are estimated from them with
// larghezza_testo.
constexpr double corpo_stazione = 12;
constexpr double corpo_profilo = 10;
// The station labels above the profile stand upright in a band this tall at
// most; a longer name is cut short there (the plan shows it whole).
constexpr double fascia_massima = 156;
constexpr double corpo_piccolo = 11;

// Colours and strokes are in the page's style sheet, by class, one place for
// the drawing and its legend.

// Rotation and scale from plan metres to the page; the page's y grows down.
struct vista_piano {
  // cos and sin of the turn, pixels per plan metre, and the page point that plan origin maps to;
  // the defaults are no turn at unit scale.
  double coseno = 1, seno = 0, scala = 1, ox = 0, oy = 0;
};

// Turns a plan point by the angle whose cosine and sine the view holds.
punto_piano ruota(const vista_piano& v, punto_piano p) {
  return {p.x * v.coseno - p.y * v.seno, p.x * v.seno + p.y * v.coseno};
}

// y is subtracted because the page's y grows down, so the plan's +y points up on the page.
punto_piano sulla_pagina(const vista_piano& v, punto_piano p) {
  punto_piano r = ruota(v, p);
  return {v.ox + v.scala * r.x, v.oy - v.scala * r.y};
}

// %g trims zeros: 1500 gives "1.5 km", 800 gives "800 m".
std::string lunghezza_leggibile(double metri) {
  if (metri >= 1000) return formato("%g km", metri / 1000);
  return formato("%g m", metri);
}

// Decimals follow the tick step: 0.2 gives one, 0.05 gives two, 1 or more none; the tiny offset
// keeps a step of 0.1 at one decimal despite rounding in log10.
std::string numero_asse(double v, double passo) {
  int decimali = passo >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(passo) - 1e-9));
  return formato("%.*f", decimali, v);
}

// The metres drawn for the plan: a step that keeps the path to a few thousand
// points, ending exactly on the last metre asked for.
std::vector<int64_t> metri_campionati(int64_t da, int64_t a, int64_t passo) {
  // With da 0, a 10 and passo 4 this gives 0, 4, 8, 10; a is never listed twice, and da past a
  // gives nothing.
  std::vector<int64_t> m;
  for (int64_t i = da; i < a; i += passo) m.push_back(i);
  if (a >= da) m.push_back(a);
  return m;
}

// The box the points take once turned by the view (its scale and origin aside).
rettangolo ingombro(const vista_piano& v, const std::vector<punto_piano>& punti) {
  // Infinite seeds so the first point sets every side.
  rettangolo b{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (punto_piano p : punti) {
    punto_piano r = ruota(v, p);
    b.x0 = std::min(b.x0, r.x);
    b.x1 = std::max(b.x1, r.x);
    b.y0 = std::min(b.y0, r.y);
    b.y1 = std::max(b.y1, r.y);
  }
  return b;
}

// Chooses the turn of the plan that draws the line largest in the room, with
// its start on the left.
vista_piano adatta_vista(const std::vector<punto_piano>& punti, const rettangolo& stanza, punto_piano inizio,
                         punto_piano fine) {
  // Every whole degree from 0 to 179 is tried, since a half turn only mirrors the box; a new angle
  // must beat the best scale by a relative 1e-9, so near ties keep the smaller angle.
  vista_piano migliore;
  double scala_migliore = -1;
  double w = stanza.x1 - stanza.x0, h = stanza.y1 - stanza.y0;
  for (int grado = 0; grado < 180; ++grado) {
    vista_piano v;
    double a = grado * std::numbers::pi / 180;
    v.coseno = std::cos(a);
    v.seno = std::sin(a);
    const rettangolo r = ingombro(v, punti);
    double scala = std::min(w / std::max(r.x1 - r.x0, 1e-9), h / std::max(r.y1 - r.y0, 1e-9));
    if (scala > scala_migliore * (1 + 1e-9)) {
      scala_migliore = scala;
      migliore = v;
    }
  }
  // Turning a further 180 degrees, by negating cosine and sine, puts the start left of the end
  // without changing the box's size or the scale.
  if (ruota(migliore, inizio).x > ruota(migliore, fine).x) {
    migliore.coseno = -migliore.coseno;
    migliore.seno = -migliore.seno;
  }
  // A short line is not blown up past two pixels a metre.
  migliore.scala = std::min(scala_migliore, 2.0);
  // The box is taken again after any flip and centred in the room; oy adds the centre because page
  // y runs opposite to plan y.
  const rettangolo r = ingombro(migliore, punti);
  migliore.ox = (stanza.x0 + stanza.x1) / 2 - migliore.scala * (r.x0 + r.x1) / 2;
  migliore.oy = (stanza.y0 + stanza.y1) / 2 + migliore.scala * (r.y0 + r.y1) / 2;
  return migliore;
}

// The page's drawing state, shared by the parts of the page.
struct pagina {
  // Held by reference, so a pagina must not outlive the scenario it draws.
  const scenario_compilato& s;
  oggetti_linea oggetti;
  riepilogo_tracciato riepilogo;
  std::string svg;
  vista_piano vista;
  // Metre step for drawing plan paths, set in disegna_piano once the view is fitted.
  int64_t passo_piano = 1;
  int64_t ultimo_punto = -1;  // last metre of the plan with a point
  std::vector<int32_t> vicini;  // for each metre, the nearest one with a point
  std::string piano_scartato;   // why the plan is not drawn, when it holds what no plan can
};

// Uses the nearest metre that holds a point, through vicini; false when there is none, and p is
// left untouched.
bool punto_pagina(const pagina& g, int64_t metro, punto_piano& p) {
  punto_piano q;
  if (!punto_piu_vicino(g.s.tracciato, g.vicini, metro, q)) return false;
  p = sulla_pagina(g.vista, q);
  return true;
}

// Unit direction of the line on the page around a metre.
punto_piano tangente_pagina(const pagina& g, int64_t metro) {
  punto_piano a, b;
  // Samples d metres either side, at least 25 or about 4 pixels at the view's scale: at 0.02 px
  // per metre that is 200 m. Without both points, or with them coinciding, the direction falls
  // back to page +x.
  int64_t d = std::max<int64_t>(25, static_cast<int64_t>(4 / std::max(g.vista.scala, 1e-9)));
  if (!punto_pagina(g, metro - d, a) || !punto_pagina(g, metro + d, b)) return {1, 0};
  double dx = b.x - a.x, dy = b.y - a.y, n = std::hypot(dx, dy);
  if (n < 1e-9) return {1, 0};
  return {dx / n, dy / n};
}

// A path through the plan's metres from da to a; empty metres break it.
std::string percorso_svg(const pagina& g, int64_t da, int64_t a, piazzatore* ostacoli) {
  // "M" opens a subpath and " L" extends it; a metre without a point closes it, so the next drawn
  // point opens a new one with " M".
  std::string d;
  bool aperto = false;
  punto_piano prima;
  for (int64_t m : metri_campionati(da, a, g.passo_piano)) {
    punto_piano q;
    if (!punto_al_metro(g.s.tracciato, m, q)) {
      aperto = false;
      continue;
    }
    punto_piano p = sulla_pagina(g.vista, q);
    aggiungi(d, "%s%.1f,%.1f", aperto ? " L" : (d.empty() ? "M" : " M"), p.x, p.y);
    // With an obstacle set, each drawn segment is recorded, and the first point of each subpath as
    // a point, so labels keep off the line.
    if (ostacoli != nullptr) {
      if (aperto) {
        aggiungi_segmento(*ostacoli, prima.x, prima.y, p.x, p.y);
      } else {
        aggiungi_punto(*ostacoli, p.x, p.y);
      }
    }
    prima = p;
    aperto = true;
  }
  return d;
}

// contenuto goes into the element as given, so callers pass names through testo_xml first.
void testo(std::string& svg, double x, double y, const char* classe, const std::string& contenuto,
           const char* ancora = "start") {
  aggiungi(svg, "<text x=\"%.1f\" y=\"%.1f\" class=\"%s\" text-anchor=\"%s\">%s</text>\n", x, y, classe, ancora,
           contenuto.c_str());
}

// A name for the page: the point table's own (Windows-1252), else the one given.
std::string nome_pagina(const punto& slot, const std::string& dato) {
  // The point table's name is escaped from Windows-1252, the given one from UTF-8; the empty slot
  // name picks the given one.
  return slot.nome.empty() ? testo_xml_utf8(dato) : testo_xml(slot.nome);
}

void disegna_titolo(pagina& g, const std::string& nome_linea, const std::string& nome_treno) {
  const oggetti_linea& o = g.oggetti;
  // Counts stations with a non-empty name, shown beside the total in the subtitle.
  int con_nome = 0;
  for (const stazione_disegnata& st : o.stazioni) con_nome += !st.nome.empty();
  g.svg += "<g id=\"title\">\n";
  testo(g.svg, margine, 34, "title",
        nome_pagina(g.s.punti[slot_punti::intestazione_linea], nome_linea) + " \xC2\xB7 " +
        nome_pagina(g.s.punti[slot_punti::intestazione_treno], nome_treno));
  std::string sotto = formato("line %s \xC2\xB7 %zu stations (%d named) \xC2\xB7 %zu signals \xC2\xB7 %zu slowdown%s",
                              lunghezza_leggibile(static_cast<double>(o.fine_linea)).c_str(), o.stazioni.size(),
                              con_nome, o.segnali.size(), o.rallentamenti.size(),
                              o.rallentamenti.size() == 1 ? "" : "s");
  testo(g.svg, margine, 56, "subtitle", sotto);
  g.svg += "</g>\n";
}

void disegna_barra_scala(pagina& g) {
  // The bar is the round length nearest above 100 pixels: at 0.05 px per metre, 2000 m, 100 px
  // wide, in four alternating quarters.
  double y = pannello_piano.y1 - 16;
  double x = pannello_piano.x0 + 20;
  double metri = passo_rotondo(100 / g.vista.scala);
  double px = metri * g.vista.scala;
  g.svg += "<g id=\"scale-bar\">\n";
  for (int k = 0; k < 4; ++k) {
    aggiungi(g.svg, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"6\" fill=\"%s\" stroke=\"#222\"/>\n",
             x + px * k / 4, y - 6, px / 4, k % 2 == 0 ? "#222" : "#fff");
  }
  testo(g.svg, x, y - 10, "small", "0", "middle");
  testo(g.svg, x + px, y - 10, "small", lunghezza_leggibile(metri), "middle");
  // Which way the plan's own axes run, now that the plan is turned.
  double ax = x + px + 70, ay = y - 8;
  // The plan's +y unit, turned by ruota, is (-sin, cos); flipping y for the page gives this arrow
  // direction.
  double ux = -g.vista.seno, uy = -g.vista.coseno;
  aggiungi(g.svg,
           "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#555\" stroke-width=\"1.5\" "
           "marker-end=\"url(#arrow)\"/>\n",
           ax - ux * 12, ay - uy * 12, ax + ux * 12, ay + uy * 12);
  testo(g.svg, ax + 20, ay + 4, "small", "plan +y (the line's first heading)");
  g.svg += "</g>\n";
}

// x advances past the symbol, the gap and the estimated text width, so the next entry starts after
// this one.
void voce_legenda(std::string& svg, double& x, double y, const std::string& simbolo, const char* nome) {
  aggiungi(svg, "<g transform=\"translate(%.1f %.1f)\">%s</g>\n", x, y, simbolo.c_str());
  testo(svg, x + 24, y + 4, "small", nome);
  x += 34 + larghezza_testo(std::string_view(nome).size(), corpo_piccolo);
}

void disegna_legenda(pagina& g) {
  double y = pannello_piano.y1 - 20;
  double x = pannello_piano.x0 + 640;
  g.svg += "<g id=\"legend\">\n";
  voce_legenda(g.svg, x, y, "<line x1=\"0\" y1=\"0\" x2=\"20\" y2=\"0\" class=\"line\"/>", "line");
  voce_legenda(g.svg, x, y, "<line x1=\"0\" y1=\"0\" x2=\"20\" y2=\"0\" class=\"beyond\"/>", "beyond its end");
  voce_legenda(g.svg, x, y,
               "<line x1=\"0\" y1=\"0\" x2=\"20\" y2=\"0\" class=\"station-area\"/>"
               "<circle cx=\"10\" cy=\"0\" r=\"4\" class=\"station-mark\"/>",
               "station and its area");
  voce_legenda(g.svg, x, y, "<line x1=\"10\" y1=\"-5\" x2=\"10\" y2=\"5\" class=\"signal\"/>", "signal");
  voce_legenda(g.svg, x, y, "<line x1=\"0\" y1=\"0\" x2=\"20\" y2=\"0\" class=\"slowdown\"/>", "slowdown");
  voce_legenda(g.svg, x, y, "<path d=\"M4,5 L10,-5 L16,5 Z\" class=\"warning\"/>", "its warning");
  g.svg += "</g>\n";
}

// A leader line from the edge of a mark (its radius) to the label's box.
void guida(std::string& svg, punto_piano segno, const etichetta_piazzata& e, double raggio) {
  // The leader starts on the mark's edge at the given radius and is dropped when the label's
  // anchor lies within that radius.
  double dx = e.x_guida - segno.x, dy = e.y_guida - segno.y, n = std::hypot(dx, dy);
  if (n <= raggio) return;
  aggiungi(svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"leader\"/>\n", segno.x + dx / n * raggio,
           segno.y + dy / n * raggio, e.x_guida, e.y_guida);
}

// The plan: the line and what stands along it, then the labels, which keep
// clear of all of it.
void disegna_piano(pagina& g) {
  const oggetti_linea& o = g.oggetti;
  rettangolo stanza{pannello_piano.x0 + rientro_linea_x, pannello_piano.y0 + rientro_linea_y,
                    pannello_piano.x1 - rientro_linea_x, pannello_piano.y1 - striscia_legenda - rientro_linea_y};
  g.svg += "<g id=\"plan\">\n";
  aggiungi(g.svg, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" class=\"panel\"/>\n", pannello_piano.x0,
           pannello_piano.y0, pannello_piano.x1 - pannello_piano.x0, pannello_piano.y1 - pannello_piano.y0);
  testo(g.svg, pannello_piano.x0 + 10, pannello_piano.y0 + 18, "heading", "Plan, to scale");
  // Below 1 means no point past metre 0, or a plan refused in disegna_scenario (set to -1); the
  // panel then shows only the reason.
  if (g.ultimo_punto < 1) {
    testo(g.svg, (pannello_piano.x0 + pannello_piano.x1) / 2, (pannello_piano.y0 + pannello_piano.y1) / 2, "heading",
          g.piano_scartato.empty() ? "the plan holds no points to draw"
                                   : "the plan is not drawn: " + testo_xml(g.piano_scartato),
          "middle");
    g.svg += "</g>\n";
    return;
  }
  // The line's end is clamped into the plan's metres; plan metres past it are drawn as "beyond".
  int64_t fine = std::clamp<int64_t>(o.fine_linea, 1, g.ultimo_punto);
  std::vector<punto_piano> da_adattare;
  // The view is fitted on about 1500 samples: an end at 227550 m gives a step of 151 m.
  int64_t passo_adatta = std::max<int64_t>(1, fine / 1500);
  for (int64_t m : metri_campionati(0, fine, passo_adatta)) {
    punto_piano p;
    if (punto_al_metro(g.s.tracciato, m, p)) da_adattare.push_back(p);
  }
  punto_piano inizio_piano, fine_piano;
  punto_piu_vicino(g.s.tracciato, g.vicini, 0, inizio_piano);
  punto_piu_vicino(g.s.tracciato, g.vicini, fine, fine_piano);
  // Station points join the fit so their marks land inside the room even where they lie past the
  // sampled end.
  for (const stazione_disegnata& st : o.stazioni) {
    punto_piano p;
    if (punto_piu_vicino(g.s.tracciato, g.vicini, st.posizione, p)) da_adattare.push_back(p);
  }
  g.vista = adatta_vista(da_adattare, stanza, inizio_piano, fine_piano);
  // Paths are drawn at about 6000 points for the whole plan: 227550 m gives a step of 37 m.
  g.passo_piano = std::max<int64_t>(1, g.ultimo_punto / 6000);

  piazzatore ostacoli;
  // Labels are kept inside the panel, below its heading and above the legend strip.
  ostacoli.limiti = {pannello_piano.x0 + 4, pannello_piano.y0 + 26, pannello_piano.x1 - 4,
                     pannello_piano.y1 - striscia_legenda};

  // The clip covers the panel minus the legend strip and applies to the line group only; marks and
  // labels are drawn outside it.
  aggiungi(g.svg, "<clipPath id=\"plan-clip\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\"/></clipPath>\n",
           pannello_piano.x0, pannello_piano.y0, pannello_piano.x1 - pannello_piano.x0,
           pannello_piano.y1 - pannello_piano.y0 - striscia_legenda);
  g.svg += "<g clip-path=\"url(#plan-clip)\">\n";
  for (const stazione_disegnata& st : o.stazioni) {
    // Areas are clamped to plan metres and drawn only when something remains.
    int64_t a = std::clamp<int64_t>(st.inizio, 0, g.ultimo_punto);
    int64_t b = std::clamp<int64_t>(st.fine, 0, g.ultimo_punto);
    if (b > a) {
      aggiungi(g.svg, "<path d=\"%s\" class=\"station-area\"/>\n", percorso_svg(g, a, b, nullptr).c_str());
    }
  }
  for (const rallentamento_disegnato& r : o.rallentamenti) {
    int64_t a = std::clamp<int64_t>(r.inizio, 0, g.ultimo_punto);
    // A slowdown of no length is widened to one metre so it still draws.
    int64_t b = std::clamp<int64_t>(std::max(r.fine, r.inizio + 1), 0, g.ultimo_punto);
    aggiungi(g.svg, "<path d=\"%s\" class=\"slowdown\"/>\n", percorso_svg(g, a, b, nullptr).c_str());
  }
  // Only the "beyond" path and the line feed the obstacles; station areas and slowdown bands do
  // not.
  if (fine < g.ultimo_punto) {
    aggiungi(g.svg, "<path d=\"%s\" class=\"beyond\"/>\n", percorso_svg(g, fine, g.ultimo_punto, &ostacoli).c_str());
  }
  aggiungi(g.svg, "<path d=\"%s\" class=\"line\"/>\n", percorso_svg(g, 0, fine, &ostacoli).c_str());
  // Each signal is a 10-pixel tick across the line, its two ends recorded as obstacles.
  for (int64_t m : o.segnali) {
    punto_piano p;
    if (!punto_pagina(g, m, p)) continue;
    punto_piano t = tangente_pagina(g, m);
    aggiungi(g.svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"signal\"/>\n", p.x + t.y * 5,
             p.y - t.x * 5, p.x - t.y * 5, p.y + t.x * 5);
    aggiungi_punto(ostacoli, p.x + t.y * 5, p.y - t.x * 5);
    aggiungi_punto(ostacoli, p.x - t.y * 5, p.y + t.x * 5);
  }
  for (const rallentamento_disegnato& r : o.rallentamenti) {
    punto_piano p;
    // Skipped when the slowdown has no warning (-1) or its metre has no point; the triangle's box
    // is reserved from labels.
    if (r.avviso < 0 || !punto_pagina(g, r.avviso, p)) continue;
    aggiungi(g.svg, "<path d=\"M%.1f,%.1f l-6,10 h12 Z\" class=\"warning\"/>\n", p.x, p.y - 7);
    ostacoli.occupati.push_back({p.x - 7, p.y - 8, p.x + 7, p.y + 4});
  }
  g.svg += "</g>\n";

  // Station marks, then the labels: stations in line order, alternating the
  // side they try first, so that neighbours do not compete for one side.
  std::vector<punto_piano> segni;
  g.svg += "<g id=\"station-marks\">\n";
  // Marks are pushed for every station, named or not, so segni stays index for index with
  // o.stazioni; each mark's 10-pixel box is taken from the labels.
  for (const stazione_disegnata& st : o.stazioni) {
    punto_piano p;
    punto_pagina(g, st.posizione, p);
    segni.push_back(p);
    aggiungi(g.svg, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" class=\"%s\"><title>slot %d%s%s</title></circle>\n", p.x,
             p.y, st.nome.empty() ? "station-mark unnamed" : "station-mark", st.slot, st.nome.empty() ? ", no name" : ": ",
             testo_xml(st.nome).c_str());
    ostacoli.occupati.push_back({p.x - 5, p.y - 5, p.x + 5, p.y + 5});
  }
  g.svg += "</g>\n<g id=\"plan-labels\">\n";
  bool sopra = true;
  for (size_t i = 0; i < o.stazioni.size(); ++i) {
    const stazione_disegnata& st = o.stazioni[i];
    if (st.nome.empty()) continue;
    punto_piano t = tangente_pagina(g, st.posizione);
    // The normal is first turned to point up the page, then flipped every other named station;
    // unnamed ones do not advance the alternation.
    punto_piano n{t.y, -t.x};
    if (n.y > 0) n = {-n.x, -n.y};
    if (!sopra) n = {-n.x, -n.y};
    sopra = !sopra;
    // Box height is the font size plus 3; the text baseline sits 3.5 above the box's bottom.
    double w = larghezza_testo(caratteri(st.nome), corpo_stazione), h = corpo_stazione + 3;
    etichetta_piazzata e = piazza_etichetta(ostacoli, segni[i].x, segni[i].y, w, h, n.x, n.y);
    if (e.guida) guida(g.svg, segni[i], e, 5);
    testo(g.svg, (e.scatola.x0 + e.scatola.x1) / 2, e.scatola.y1 - 3.5, "plan-station", testo_xml(st.nome), "middle");
  }
  for (const rallentamento_disegnato& r : o.rallentamenti) {
    // Slowdown labels start from the midpoint and try below the line, their normal turned to point
    // down the page.
    int64_t mezzo = (r.inizio + r.fine) / 2;
    punto_piano p;
    if (!punto_pagina(g, mezzo, p)) continue;
    punto_piano t = tangente_pagina(g, mezzo);
    punto_piano n{t.y, -t.x};
    if (n.y < 0) n = {-n.x, -n.y};
    std::string scritta = formato("slowdown %d km/h, %s", r.velocita,
                                  lunghezza_leggibile(static_cast<double>(r.fine - r.inizio)).c_str());
    etichetta_piazzata e =
        piazza_etichetta(ostacoli, p.x, p.y, larghezza_testo(scritta.size(), corpo_piccolo), corpo_piccolo + 3, n.x, n.y);
    if (e.guida) guida(g.svg, p, e, 2);
    testo(g.svg, (e.scatola.x0 + e.scatola.x1) / 2, e.scatola.y1 - 3.5, "slowdown-label", scritta, "middle");
  }
  g.svg += "</g>\n";
  disegna_barra_scala(g);
  disegna_legenda(g);
  g.svg += "</g>\n";
}

// Along-the-line axis of the profile: metres to page x.
struct asse_profilo {
  // Linear map: metre 0 at x0, fine at x1.
  double x0 = 0, x1 = 0;  // page
  double fine = 1;        // metres at x1
  double x(double metri) const { return x0 + (x1 - x0) * metri / fine; }
};

// A step line over the cells: each cell holds its value over its 50 metres.
std::string gradini_celle(const std::vector<cella_percorso>& celle, const asse_profilo& asse, auto valore,
                          auto y_di) {
  // Cell c spans 50c to 50c + 50 metres; drawing stops at the axis end, and a change of y emits a
  // horizontal then a vertical move, so a run of equal cells is one segment.
  std::string d;
  double y_prima = NAN;
  for (size_t c = 0; c < celle.size(); ++c) {
    double da = static_cast<double>(c) * 50;
    if (da >= asse.fine) break;
    double y = y_di(valore(celle[c]));
    if (d.empty()) {
      aggiungi(d, "M%.1f,%.1f", asse.x(da), y);
    } else if (y != y_prima) {
      aggiungi(d, " H%.1f V%.1f", asse.x(da), y);
    }
    y_prima = y;
  }
  // The last step runs to the axis end or the last cell's end, whichever comes first.
  double ultimo = std::min(asse.fine, static_cast<double>(celle.size()) * 50);
  if (!d.empty()) aggiungi(d, " H%.1f", asse.x(ultimo));
  return d;
}

void griglia_orizzontale(std::string& svg, const asse_profilo& asse, double y_alto, double y_basso, double v_basso,
                         double v_alto, double passo, const char* unita) {
  // Ticks start at the first multiple of passo at or above v_basso; the zero line gets class
  // "axis"; only the top label, the one whose next step would pass v_alto, carries the unit.
  for (double v = std::ceil(v_basso / passo) * passo; v <= v_alto + passo * 1e-6; v += passo) {
    double y = y_basso - (y_basso - y_alto) * (v - v_basso) / (v_alto - v_basso);
    aggiungi(svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"%s\"/>\n", asse.x0, y, asse.x1, y,
             std::fabs(v) < passo * 1e-6 ? "axis" : "grid");
    testo(svg, asse.x0 - 6, y + 4, "small", numero_asse(v, passo) + (v + passo > v_alto + passo * 1e-6 ? unita : ""),
          "end");
  }
}

// A station's name as the profile's band can hold it, cut short with an
// ellipsis when it is too long for the band.
std::string nome_in_fascia(const std::string& nome) {
  // Characters are dropped until the estimated width fits the band less 8, keeping at least one;
  // the cut keeps n - 1 of them and adds an ellipsis.
  size_t n = caratteri(nome);
  while (n > 1 && larghezza_testo(n, corpo_profilo) > fascia_massima - 8) --n;
  if (n == caratteri(nome)) return testo_xml(nome);
  return testo_xml(nome.substr(0, n - 1)) + "\xE2\x80\xA6";
}

// Returns the page y below the profile, which becomes the page's height.
double disegna_profilo(pagina& g, double alto) {
  const oggetti_linea& o = g.oggetti;
  const std::vector<cella_percorso>& celle = g.s.percorso;
  double fine_celle = static_cast<double>(celle.size()) * 50;
  double fine = static_cast<double>(o.fine_linea);
  // The profile reaches the farthest of the line's end, stations, signals and slowdown ends, plus
  // 1% and 50 m, but never past the cells: 227550 m gives 229875.5 m.
  for (const stazione_disegnata& st : o.stazioni) fine = std::max(fine, static_cast<double>(st.posizione));
  for (int64_t m : o.segnali) fine = std::max(fine, static_cast<double>(m));
  for (const rallentamento_disegnato& r : o.rallentamenti) fine = std::max(fine, static_cast<double>(r.fine));
  fine = std::min(fine_celle, fine * 1.01 + 50);
  // The left 70 units hold the chart labels; an end of at least 1 keeps the axis from dividing by
  // zero.
  asse_profilo asse{margine + 70, larghezza_pagina - margine - 10, std::max(fine, 1.0)};

  g.svg += "<g id=\"profile\">\n";
  testo(g.svg, margine, alto + 14, "heading", "Profile along the line");

  // Station labels above the charts, spread so that they do not overlap, each
  // led down to its station's place.
  double piu_lungo = 0;
  for (const stazione_disegnata& st : o.stazioni) {
    piu_lungo = std::max(piu_lungo, larghezza_testo(caratteri(st.nome), corpo_profilo));
  }
  // The band fits the longest name plus 8, up to fascia_massima.
  double fascia = std::min(fascia_massima, piu_lungo + 8);
  double base_etichette = alto + 28 + fascia;
  double alto_grafici = base_etichette + 22;
  std::vector<size_t> con_nome;
  for (size_t i = 0; i < o.stazioni.size(); ++i) {
    if (!o.stazioni[i].nome.empty()) con_nome.push_back(i);
  }
  // Labels are spread in line order; stable sorting keeps slot order where two stations share a
  // position.
  std::stable_sort(con_nome.begin(), con_nome.end(),
                   [&](size_t a, size_t b) { return o.stazioni[a].posizione < o.stazioni[b].posizione; });
  std::vector<double> desiderate;
  for (size_t i : con_nome) desiderate.push_back(asse.x(o.stazioni[i].posizione));
  // The wanted x of each named station goes with a spacing of corpo_profilo + 2 and the axis ends;
  // poste comes back index for index with con_nome.
  std::vector<double> poste = distribuisci(desiderate, corpo_profilo + 2, asse.x0, asse.x1);
  g.svg += "<g id=\"profile-labels\">\n";
  for (size_t k = 0; k < con_nome.size(); ++k) {
    const stazione_disegnata& st = o.stazioni[con_nome[k]];
    double xs = asse.x(st.posizione);
    // The leader drops 6 units below the label, then slants to the station's own x at the top of
    // the charts.
    aggiungi(g.svg, "<path d=\"M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f\" class=\"leader\"/>\n", poste[k], base_etichette + 2,
             poste[k], base_etichette + 8, xs, alto_grafici);
    // Rotated by -90 the name reads upward from its baseline; the shift of 0.35 font sizes centres
    // the glyphs on the leader.
    aggiungi(g.svg,
             "<text transform=\"translate(%.1f %.1f) rotate(-90)\" class=\"profile-station\">%s</text>\n",
             poste[k] + corpo_profilo * 0.35, base_etichette, nome_in_fascia(st.nome).c_str());
  }
  g.svg += "</g>\n";

  // Charts: line speed, objects, gradient.
  double v_alto_y = alto_grafici, v_basso_y = v_alto_y + 140;
  double o_alto_y = v_basso_y + 10, o_basso_y = o_alto_y + 48;
  double p_alto_y = o_basso_y + 18, p_basso_y = p_alto_y + 80;
  double asse_y = p_basso_y + 8;

  for (const stazione_disegnata& st : o.stazioni) {
    double xs = asse.x(st.posizione);
    aggiungi(g.svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"station-line\"/>\n", xs, v_alto_y,
             xs, p_basso_y);
  }
  if (o.fine_linea > 0 && static_cast<double>(o.fine_linea) < asse.fine) {
    double xf = asse.x(static_cast<double>(o.fine_linea));
    aggiungi(g.svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"end-line\"/>\n", xf, v_alto_y, xf,
             p_basso_y);
  }

  // The scales count only the cells the profile shows: the last cells past
  // the end of the line keep no gradient or speed.
  std::span<const cella_percorso> mostrate(celle.data(), std::min(celle.size(), static_cast<size_t>(std::ceil(asse.fine / 50))));
  int velocita_massima = 0;
  for (const cella_percorso& c : mostrate) velocita_massima = std::max(velocita_massima, velocita_kmh(c));
  for (const rallentamento_disegnato& r : o.rallentamenti) velocita_massima = std::max(velocita_massima, r.velocita);
  // Five steps over the top speed, at least 10: 160 km/h gives a step of 50 and a top of 200; an
  // exact multiple such as 150 still gets a step of headroom.
  double passo_v = passo_rotondo(std::max(velocita_massima, 10) / 5.0);
  // Headroom above the highest speed, so that it does not run along the frame.
  double v_alto = (std::floor(std::max(velocita_massima, 10) / passo_v) + 1) * passo_v;
  // 0 km/h at the chart's bottom, v_alto at its top.
  auto y_velocita = [&](double v) { return v_basso_y - (v_basso_y - v_alto_y) * v / v_alto; };
  griglia_orizzontale(g.svg, asse, v_alto_y, v_basso_y, 0, v_alto, passo_v, " km/h");
  testo(g.svg, asse.x0 + 6, v_alto_y + 12, "chart-title speed", "line speed");
  aggiungi(g.svg, "<path d=\"%s\" class=\"speed\"/>\n",
           gradini_celle(celle, asse, [](const cella_percorso& c) { return static_cast<double>(velocita_kmh(c)); }, y_velocita).c_str());
  for (const rallentamento_disegnato& r : o.rallentamenti) {
    double y = y_velocita(r.velocita);
    double a = asse.x(static_cast<double>(r.inizio)), b = asse.x(static_cast<double>(r.fine));
    aggiungi(g.svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"slowdown-speed\"/>\n", a, y,
             std::max(b, a + 2), y);
    testo(g.svg, (a + b) / 2, y + 14, "slowdown-label", formato("%d km/h", r.velocita), "middle");
  }

  // Objects along the line.
  aggiungi(g.svg, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" class=\"strip\"/>\n", asse.x0, o_alto_y,
           asse.x1 - asse.x0, o_basso_y - o_alto_y);
  // Strip rows: signals from 4 to 18, abatements from 20 to 31, station areas from 36 to 44 below
  // its top.
  testo(g.svg, asse.x0 - 6, o_alto_y + 14, "small", "signals", "end");
  testo(g.svg, asse.x0 - 6, o_alto_y + 28, "small", "abatements", "end");
  testo(g.svg, asse.x0 - 6, o_alto_y + 43, "small", "station areas", "end");
  for (const stazione_disegnata& st : o.stazioni) {
    // Areas are clamped to the axis and drawn only when wider than nothing.
    double a = asse.x(std::max(0.0, static_cast<double>(st.inizio)));
    double b = asse.x(std::min(asse.fine, static_cast<double>(st.fine)));
    if (b > a) {
      aggiungi(g.svg, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"8\" class=\"area-band\"/>\n", a,
               o_alto_y + 36, std::max(b - a, 1.0));
    }
  }
  for (const rallentamento_disegnato& r : o.rallentamenti) {
    double a = asse.x(static_cast<double>(r.inizio)), b = asse.x(static_cast<double>(r.fine));
    aggiungi(g.svg, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" class=\"slowdown-band\"/>\n", a,
             o_alto_y + 1, std::max(b - a, 2.0), o_basso_y - o_alto_y - 2);
    if (r.avviso >= 0) {
      aggiungi(g.svg, "<path d=\"M%.1f,%.1f l-5,9 h10 Z\" class=\"warning\"/>\n", asse.x(static_cast<double>(r.avviso)),
               o_alto_y + 20);
    }
  }
  for (int64_t m : o.segnali) {
    double x = asse.x(static_cast<double>(m));
    aggiungi(g.svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"signal\"/>\n", x, o_alto_y + 4, x,
             o_alto_y + 18);
  }
  for (int64_t m : o.abbattimenti) {
    double x = asse.x(static_cast<double>(m));
    aggiungi(g.svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"abatement\"/>\n", x, o_alto_y + 20,
             x, o_alto_y + 31);
  }

  // Gradient, symmetric about level.
  int pendenza_massima = 0;
  for (const cella_percorso& c : mostrate) pendenza_massima = std::max(pendenza_massima, std::abs(pendenza_autore(c)));
  // Two steps over the largest slope, at least 5: 12 gives 6, rounded to 10, and a scale from -20
  // to 20.
  double passo_p = passo_rotondo(std::max(pendenza_massima, 5) / 2.0);
  double p_alto = std::ceil(std::max(pendenza_massima, 5) / passo_p) * passo_p;
  // -p_alto at the chart's bottom, level at its middle, +p_alto at its top.
  auto y_pendenza = [&](double p) { return p_basso_y - (p_basso_y - p_alto_y) * (p + p_alto) / (2 * p_alto); };
  griglia_orizzontale(g.svg, asse, p_alto_y, p_basso_y, -p_alto, p_alto, passo_p, " \xE2\x80\xB0");
  testo(g.svg, asse.x0 + 6, p_alto_y + 12, "chart-title gradient",
        pendenza_massima == 0 ? "gradient (level throughout)" : "gradient");
  aggiungi(g.svg, "<path d=\"%s\" class=\"gradient\"/>\n",
           gradini_celle(celle, asse, [](const cella_percorso& c) { return static_cast<double>(pendenza_autore(c)); }, y_pendenza).c_str());

  // Along-the-line axis in kilometres.
  double passo_km = passo_rotondo(asse.fine / 1000 / 14);
  aggiungi(g.svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"axis\"/>\n", asse.x0, asse_y, asse.x1,
           asse_y);
  // The tolerance keeps a tick that falls exactly on the axis end.
  for (double km = 0; km * 1000 <= asse.fine + 1e-6; km += passo_km) {
    double x = asse.x(km * 1000);
    aggiungi(g.svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"axis\"/>\n", x, asse_y, x, asse_y + 5);
    testo(g.svg, x, asse_y + 18, "small", numero_asse(km, passo_km), "middle");
  }
  testo(g.svg, asse.x1, asse_y + 34, "small", "km from the start of the line", "end");
  if (o.fine_linea > 0 && static_cast<double>(o.fine_linea) < asse.fine) {
    testo(g.svg, asse.x(static_cast<double>(o.fine_linea)) - 4, p_basso_y - 4, "small", "end of the line", "end");
  }
  g.svg += "</g>\n";
  // Leaves 44 units below the axis for its labels and caption.
  return asse_y + 44;
}

// Every class used above takes its colour and stroke here, including the legend's symbols.
const char* const stile =
    "<style>\n"
    "text{font-family:'DejaVu Sans','Liberation Sans',Arial,sans-serif;fill:#222}\n"
    ".title{font-size:22px;font-weight:bold}\n"
    ".subtitle{font-size:13px;fill:#555}\n"
    ".heading{font-size:13px;font-weight:bold;fill:#444}\n"
    ".small{font-size:11px;fill:#444}\n"
    ".plan-station{font-size:12px;paint-order:stroke;stroke:#fff;stroke-width:3px}\n"
    ".profile-station{font-size:10px}\n"
    ".slowdown-label{font-size:11px;fill:#b35f00;paint-order:stroke;stroke:#fff;stroke-width:3px}\n"
    ".chart-title{font-size:12px;font-weight:bold}\n"
    ".speed{fill:none;stroke:#1f5fa8;stroke-width:1.6}\n"
    ".chart-title.speed{fill:#1f5fa8;stroke:none}\n"
    ".gradient{fill:none;stroke:#2e7d32;stroke-width:1.6}\n"
    ".chart-title.gradient{fill:#2e7d32;stroke:none}\n"
    ".panel{fill:#fcfcfa;stroke:#ccc}\n"
    ".strip{fill:#fcfcfa;stroke:#ccc}\n"
    ".line{fill:none;stroke:#222;stroke-width:2;stroke-linejoin:round}\n"
    ".beyond{fill:none;stroke:#999;stroke-width:1.5;stroke-dasharray:4 3}\n"
    ".station-area{fill:none;stroke:#9cc3ea;stroke-width:7;stroke-linecap:butt}\n"
    ".station-mark{fill:#fff;stroke:#1f5fa8;stroke-width:1.5}\n"
    ".station-mark.unnamed{stroke-dasharray:2 1.5}\n"
    ".station-line{stroke:#1f5fa8;stroke-opacity:0.25;stroke-width:1}\n"
    ".end-line{stroke:#999;stroke-dasharray:4 3}\n"
    ".leader{fill:none;stroke:#888;stroke-width:0.7}\n"
    ".signal{stroke:#c8102e;stroke-width:1.6}\n"
    ".abatement{stroke:#777;stroke-width:1}\n"
    ".slowdown{fill:none;stroke:#f08a00;stroke-width:7;stroke-opacity:0.8}\n"
    ".area-band{fill:#9cc3ea}\n"
    ".slowdown-band{fill:#f08a00;fill-opacity:0.35}\n"
    ".slowdown-speed{stroke:#f08a00;stroke-width:2;stroke-dasharray:5 3}\n"
    ".warning{fill:#f08a00;stroke:#222;stroke-width:0.6}\n"
    ".grid{stroke:#e3e3e3;stroke-width:1}\n"
    ".axis{stroke:#666;stroke-width:1}\n"
    "</style>\n";

}  // namespace

// The smallest of 1, 2 or 5 times a power of ten, or the next power, not below almeno: 37 gives
// 50, 6 gives 10. Zero, negative or NaN gives 1; the tolerance keeps 20 at 20.
double passo_rotondo(double almeno) {
  if (!(almeno > 0)) return 1;
  double potenza = std::pow(10.0, std::floor(std::log10(almeno)));
  for (double f : {1.0, 2.0, 5.0, 10.0}) {
    if (f * potenza >= almeno * (1 - 1e-9)) return f * potenza;
  }
  return 10 * potenza;
}

oggetti_linea oggetti_lungo_linea(const scenario_compilato& s) {
  oggetti_linea o;
  int stazioni = numero_stazioni(s.punti);
  for (int slot = slot_punti::prima_stazione; slot <= stazioni; ++slot) {
    const punto& p = s.punti[static_cast<size_t>(slot)];
    o.stazioni.push_back({slot, p.posizione, p.inizio, p.fine, p.nome});
  }
  // A warning waits for the next slowdown start, which takes it; a later warning before that start
  // replaces it, and a start with none gets -1.
  int64_t avviso = -1;
  bool aperto = false;
  for (size_t c = 0; c < s.percorso.size(); ++c) {
    const cella_percorso& k = s.percorso[c];
    auto cella = static_cast<int64_t>(c);
    switch (k.tipo) {
      case tipo_cella::segnale: o.segnali.push_back(metro_cella_oggetto(cella)); break;
      case tipo_cella::abbattimento:
      case tipo_cella::abbattimento_senza_codice: o.abbattimenti.push_back(metro_cella_abbattimento(cella)); break;
      case tipo_cella::avviso_rallentamento: avviso = metro_cella_oggetto(cella); break;
      // The end is first set to the start; a later end cell extends it only while a slowdown is
      // open, so an end with no open start is dropped.
      case tipo_cella::inizio_rallentamento:
        // A start and end in one cell leave only the start: a slowdown of no length.
        o.rallentamenti.push_back({metro_cella_oggetto(cella), metro_cella_oggetto(cella), avviso, k.valore_1});
        avviso = -1;
        aperto = true;
        break;
      case tipo_cella::fine_rallentamento:
        if (aperto) {
          o.rallentamenti.back().fine = metro_cella_oggetto(cella);
          aperto = false;
        }
        break;
      default: break;
    }
  }
  // The line's length as the point table gives it (slot 84), where it fits the cells.
  int64_t lunghezza = s.punti[slot_punti::figure].fine;
  int64_t fine_celle = static_cast<int64_t>(s.percorso.size()) * 50;
  // Otherwise, 7000 m short of the cells' end, but at least half of it: 4692 cells, 234600 m, give
  // 227600.
  o.fine_linea = lunghezza > 0 && lunghezza <= fine_celle ? lunghezza : std::max<int64_t>(fine_celle - 7000, fine_celle / 2);
  return o;
}

std::string disegna_scenario(const scenario_compilato& s, const std::string& nome_linea,
                             const std::string& nome_treno) {
  // Fields follow pagina's order; vicini maps each metre to its nearest metre with a point.
  pagina g{s, oggetti_lungo_linea(s), riassumi_tracciato(s.tracciato), {}, {}, 1, -1, metri_vicini(s.tracciato), {}};
  g.ultimo_punto = g.riepilogo.ultimo_punto;
  // The reader refuses such a plan; one handed over from elsewhere is left
  // out of the page rather than fitted, sampled and laid out.
  if (auto guasto = controlla_piano(s.tracciato)) {
    // -1 makes disegna_piano draw only the reason kept in piano_scartato.
    g.ultimo_punto = -1;
    g.piano_scartato = guasto->motivo;
  }
  std::string corpo;
  // The body is drawn into an empty g.svg and swapped back out, so the header, which needs the
  // final height, can come first.
  std::swap(corpo, g.svg);
  disegna_titolo(g, nome_linea, nome_treno);
  disegna_piano(g);
  // The profile starts 16 units under the plan panel; what it returns is the page's height.
  double altezza = disegna_profilo(g, pannello_piano.y1 + 16);
  std::swap(corpo, g.svg);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  aggiungi(svg,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\">\n",
           larghezza_pagina, altezza, larghezza_pagina, altezza);
  svg += "<title>" + nome_pagina(s.punti[slot_punti::intestazione_linea], nome_linea) + " \xC2\xB7 " +
         nome_pagina(s.punti[slot_punti::intestazione_treno], nome_treno) +
         ": plan and profile</title>\n";
  svg += stile;
  svg += "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" markerHeight=\"7\" "
         "orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 Z\" fill=\"#555\"/></marker></defs>\n";
  // A white background under the drawing, since the page itself sets no fill.
  aggiungi(svg, "<rect x=\"0\" y=\"0\" width=\"%.0f\" height=\"%.0f\" fill=\"#fff\"/>\n", larghezza_pagina, altezza);
  svg += corpo;
  svg += "</svg>\n";
  return svg;
}
