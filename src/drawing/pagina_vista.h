// The scenario's page: one self-contained HTML file that draws a compiled
// scenario with pan and zoom (vista/*.js, vista.css). It needs no network and no
// other file: its style sheet, its script and its data are inline, under a
// Content-Security-Policy that names the style sheet and the script by their
// SHA-256 and lets the browser itself refuse any fetch. The data stand in a
// <script type="application/json"> element, which is never executed; the
// script reads them from there and puts every scenario text in as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A page for a file (`view`), or one that follows the compilations of
// `serve` through the event stream at `percorso_eventi` on its own origin.
enum class modo_pagina : uint8_t { statico, dal_vivo };

inline constexpr std::string_view percorso_eventi = "/events";

// The page that draws `dati` (json_dati_pagina, dati_vista.h).
std::string scrivi_pagina_vista(std::string_view dati, modo_pagina modo);

// A JSON text made safe inside an HTML script element: every '<', '>' and
// '&' (which JSON holds only inside strings) written as a \u escape, so that
// no scenario text can end the element or open a comment in it.
std::string json_per_pagina(std::string_view json);

// The Content-Security-Policy the page carries.
std::string politica_pagina(modo_pagina modo);
