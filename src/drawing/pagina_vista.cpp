// The HTML of the scenario's page around its style sheet, script and data.
#include "drawing/pagina_vista.h"

#include <span>

#include "risorse_vista.h"

namespace {

// Joins the pieces of the embedded style sheet or script, in order, into one string; an empty span
// gives an empty string.
std::string unisci(std::span<const std::string_view> parti) {
  std::string testo;
  for (std::string_view p : parti) testo += p;
  return testo;
}

// The page's frame: what it shows before its script fills it in. It holds no
// scenario text at all; the title and every name come from the data.
constexpr std::string_view corpo_pagina = R"(<header>
<h1 id="title">Scenario</h1>
<p id="summary"></p>
<form id="search" role="search">
<label for="search-box">Find a station</label>
<input id="search-box" type="search" autocomplete="off" spellcheck="false" placeholder="name, any part of it">
<output id="search-result" for="search-box" aria-live="polite"></output>
</form>
</header>
<section id="messages" hidden aria-live="polite"><h2 id="messages-title">The compilation has problems</h2><ol id="messages-list"></ol></section>
<div id="layout">
<div id="drawing">
<div id="plan-panel" class="panel">
<canvas id="plan" tabindex="0" aria-label="The plan of the line to scale, +y up. Drag or use the arrow keys to move, the wheel or + and - to zoom, 0 to fit; hover or tap the line for the cell there."></canvas>
<canvas id="plan-over" class="overlay" aria-hidden="true"></canvas>
<p id="plan-note" hidden></p>
</div>
<div id="bands-panel" class="panel">
<canvas id="bands" tabindex="0" aria-label="The bands along the line in metres: line speed, gradient, adhesion, scenery and objects. Drag or use the left and right arrow keys to move, the wheel or + and - to zoom, 0 to fit."></canvas>
<canvas id="bands-over" class="overlay" aria-hidden="true"></canvas>
</div>
<section id="graph-panel" aria-labelledby="graph-title">
<h2 id="graph-title">Train graph</h2>
<ul id="graph-key">
<li><svg viewBox="0 0 26 14" aria-hidden="true"><circle class="tt-point" cx="13" cy="7" r="4"/></svg>a station's time</li>
<li><svg viewBox="0 0 26 14" aria-hidden="true"><line class="tt-run" x1="1" y1="2" x2="25" y2="12"/></svg>the fastest run at the line's limits: the leg can be kept</li>
<li><svg viewBox="0 0 26 14" aria-hidden="true"><line class="tt-run tt-late" x1="1" y1="2" x2="25" y2="12"/></svg>the leg cannot be kept (the point ringed)</li>
</ul>
<svg id="graph" role="group" aria-label="The train graph: distance along the line across, time of day downward. Each point is a timed station; Tab moves from point to point."></svg>
<div id="graph-note"></div>
</section>
</div>
<aside id="side">
<section id="details" aria-live="polite"><h2>Object</h2><div id="details-body"></div><p id="rows-note" class="note"></p></section>
<section id="warnings" hidden><h2>Warnings</h2><ol id="warnings-list"></ol></section>
<section id="stations"><h2 id="stations-title">Stations</h2><ol id="station-list" aria-labelledby="stations-title"></ol></section>
<section id="legend"><h2 id="legend-title">Legend</h2><ul id="legend-list" aria-labelledby="legend-title"></ul></section>
</aside>
</div>
<div id="hover-box" role="tooltip" hidden></div>
)";

}  // namespace

std::string json_per_pagina(std::string_view json) {
  std::string sicuro;
  // The output is at least as long as the input and grows by five characters for each character
  // that is escaped.
  sicuro.reserve(json.size());
  for (char c : json) {
    switch (c) {
      case '<': sicuro += "\\u003c"; break;
      case '>': sicuro += "\\u003e"; break;
      case '&': sicuro += "\\u0026"; break;
      default: sicuro += c;
    }
  }
  return sicuro;
}

// The Content-Security-Policy blocks everything by default and allows only the inline script and
// style named by hash_codice_vista and hash_stile_vista. It also allows no base URL and no form
// submission.
std::string politica_pagina(modo_pagina modo) {
  std::string p = "default-src 'none'; script-src '";
  p += hash_codice_vista;
  p += "'; style-src '";
  p += hash_stile_vista;
  p += "'; base-uri 'none'; form-action 'none'";
  // Only the live page may open connections, and only to its own origin; the static page can fetch
  // nothing.
  if (modo == modo_pagina::dal_vivo) p += "; connect-src 'self'";
  return p;
}

std::string scrivi_pagina_vista(std::string_view dati, modo_pagina modo) {
  std::string h = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  // The policy sits in the head before the style and scripts, so it covers them. Because the
  // policy names exact hashes, any change to parti_stile_vista or parti_codice_vista that the
  // hashes do not match stops that style or script from running.
  h += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + politica_pagina(modo) + "\">\n";
  h += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Scenario</title>\n<style>";
  h += unisci(parti_stile_vista);
  h += "</style>\n</head>\n";
  // The mode and, in live mode, the events path reach the script through data attributes on body.
  h += modo == modo_pagina::dal_vivo
           ? "<body data-mode=\"live\" data-events=\"" + std::string(percorso_eventi) + "\">\n"
           : std::string("<body data-mode=\"static\">\n");
  h += corpo_pagina;
  // A script element of type application/json is never run. It comes before the code that reads
  // it, so it is already parsed when that code runs.
  h += "<script type=\"application/json\" id=\"scenario-data\">";
  h += json_per_pagina(dati);
  h += "</script>\n<script>";
  h += unisci(parti_codice_vista);
  h += "</script>\n</body>\n</html>\n";
  return h;
}
