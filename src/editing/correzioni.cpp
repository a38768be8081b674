// Edits that mend what a warning names.
#include "editing/correzioni.h"

#include <algorithm>

#include "editing/completamento.h"
#include "model/area_lavoro.h"
#include "model/maiuscole_ascii.h"

namespace {

bool intero(std::string_view t, int64_t& valore) {
  // Up to 18 characters keeps every value within int64_t; a leading "-" is allowed but "-" alone,
  // "+", blanks and decimals are not: "-42" gives -42.
  if (t.empty() || t.size() > 18) return false;
  size_t i = t.front() == '-' ? 1 : 0;
  if (i == t.size()) return false;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  valore = t.front() == '-' ? -v : v;
  return true;
}

json_lsp azione(const vista_documento& v, const std::string& titolo, const json_lsp& diagnostica, const json_lsp& intervallo,
                const std::string& testo, bool preferita) {
  json_lsp modifica = {{"range", intervallo}, {"newText", testo}};
  json_lsp a = {{"title", titolo},
                {"kind", "quickfix"},
                {"diagnostics", json_lsp::array({diagnostica})},
                {"edit", {{"changes", {{v.uri, json_lsp::array({modifica})}}}}}};
  // Set only when asked, so an editor may apply this fix as the default.
  if (preferita) a["isPreferred"] = true;
  return a;
}

// The document's line end, as its first line ends.
std::string fine_riga_di(std::string_view testo) {
  const size_t i = testo.find_first_of("\r\n");
  // No line end or a "\n" first gives "\n"; "\r\n" gives "\r\n"; a lone "\r" gives "\r".
  if (i == std::string_view::npos || testo[i] == '\n') return "\n";
  return i + 1 < testo.size() && testo[i + 1] == '\n' ? "\r\n" : "\r";
}

}  // namespace

std::vector<int64_t> valori_proposti(std::string_view testo) {
  std::vector<int64_t> valori;
  int64_t v = 0;
  // The last "; use " counts, and what follows must be exactly one integer or two joined by " or
  // ": "...; use 50 or 55" gives {50, 55}. Any other text after it gives nothing, without trying
  // ", as at ".
  const size_t usa = testo.rfind("; use ");
  if (usa != std::string_view::npos) {
    std::string_view resto = testo.substr(usa + 6);
    const size_t o = resto.find(" or ");
    if (o == std::string_view::npos) {
      if (intero(resto, v)) valori.push_back(v);
    } else {
      int64_t w = 0;
      if (intero(resto.substr(0, o), v) && intero(resto.substr(o + 4), w)) valori = {v, w};
    }
    return valori;
  }
  const size_t come = testo.rfind(", as at ");
  if (come != std::string_view::npos && testo.ends_with(" m")) {
    // The number sits between ", as at " and the final " m": "..., as at 2500 m" gives 2500.
    const std::string_view numero = testo.substr(come + 8, testo.size() - come - 8 - 2);
    if (intero(numero, v)) valori.push_back(v);
  }
  return valori;
}

std::vector<std::string> chiavi_vicine(std::string_view parola, uint8_t descrizione) {
  std::vector<std::pair<size_t, std::string>> pesate;
  for (const chiave_offerta& o : chiavi_offerte(descrizione)) pesate.push_back({distanza_senza_maiuscole(parola, o.testo), o.testo});
  // Distances ignore case; the stable sort keeps the table's order among keywords equally near.
  std::stable_sort(pesate.begin(), pesate.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> vicine;
  // A keyword must be within max(3, half the word's length) edits: a ten-letter word allows 5, any
  // shorter word 3.
  const size_t limite = std::max<size_t>(3, parola.size() / 2);
  for (const auto& [d, chiave] : pesate) {
    if (vicine.size() == 3 || d > limite) break;
    vicine.push_back(chiave);
  }
  return vicine;
}

json_lsp correzioni(const vista_documento& v, const std::vector<diagnosi>& diagnostiche, int32_t prima, int32_t ultima,
                    const json_lsp& diagnostiche_json) {
  json_lsp azioni = json_lsp::array();
  for (size_t k = 0; k < diagnostiche.size(); ++k) {
    const diagnosi& d = diagnostiche[k];
    // Diagnostics and their JSON are paired by index, so both must come in the same order; those
    // outside prima to ultima, or without a JSON entry, get no action.
    if (d.riga < prima || d.riga > ultima || k >= diagnostiche_json.size()) continue;
    const json_lsp& dj = diagnostiche_json[k];
    size_t indice = 0;
    int campo = 0;
    const bool in_riga = campo_al_posto(v.struttura, d.riga, d.colonna, indice, campo);
    if (d.tipo == "unknown-keyword") {
      // The unknown word is read from the editor's text over the diagnostic's own columns, and
      // each nearby keyword replaces that same range.
      const std::string parola = testo_editor(v, campo_documento{d.riga, d.colonna, d.colonna_fine, {}});
      for (const std::string& chiave : chiavi_vicine(parola, descrizione_di(v))) {
        azioni.push_back(azione(v, "Write \"" + chiave + "\"", dj, intervallo_json(v, d.riga, d.colonna, d.colonna_fine), chiave,
                                false));
      }
    } else if (d.tipo == "no-general-section") {
      const json_lsp inizio = {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}};
      // Inserted at the very start with the document's own line end, so the added line keeps the
      // file's line ends uniform.
      azioni.push_back(azione(v, "Add the line \"[generale]\" at the top", dj, inizio, "[generale]" + fine_riga_di(v.testo), true));
    } else if (!d.tipo.empty()) {
      const std::vector<int64_t> valori = valori_proposti(d.testo);
      if (valori.empty()) continue;
      // The value the warning is about: the field it points at, or for a
      // position off the grid the row's position.
      campo_documento bersaglio{d.riga, d.colonna, d.colonna_fine, {}};
      // An off-grid warning rewrites the first value of the row at its place; any other warning
      // rewrites the columns it points at.
      if (d.tipo == "off-grid" && in_riga && !v.struttura.righe[indice].valori.empty()) {
        bersaglio = v.struttura.righe[indice].valori.front();
      }
      for (size_t i = 0; i < valori.size(); ++i) {
        const std::string t = std::to_string(valori[i]);
        // Marked as preferred only when a single value is proposed; with two, neither is.
        azioni.push_back(azione(v, "Write " + t, dj, intervallo_json(v, bersaglio), t, valori.size() == 1));
      }
    }
  }
  return azioni;
}
