// The outline, from the rows the field reader cuts.
#include "editing/simboli.h"

#include "editing/passaggio_sopra.h"

namespace {

// LSP's symbol kinds.
constexpr int simbolo_namespace = 3;
// Each row kind takes one of these: stations are structures, signals events, slowdowns numbers,
// speed boards constants and signboards strings, while section headers use the namespace kind.
constexpr int simbolo_costante = 14;
constexpr int simbolo_testo = 15;
constexpr int simbolo_numero = 16;
constexpr int simbolo_struttura = 23;
constexpr int simbolo_evento = 24;

// One outline entry built from a row. The range reported runs from the start of `da` to the end of
// `fino`, and the selection range covers `da` alone.
struct simbolo {
  std::string nome;
  std::string dettaglio;
  int genere = 0;
  campo_documento da;      // where it begins: the keyword
  campo_documento fino;    // where it ends: its last field
};

// Formats field `i` as whole metres, for example "1250 m". It gives "?" when the row has no such
// field or the field does not read as a number.
std::string metri(const riga_documento& r, size_t i) {
  int64_t valore = 0;
  if (i < r.valori.size() && valore_campo(r.valori[i], valore)) return std::to_string(valore) + " m";
  return "?";
}

// Describes the row's first field as a place on the line. It is empty when that field is missing
// or unreadable, plain metres when there is no pair or the pair lacks kilometres, and otherwise
// the pair's kilometre reading of that metre.
std::string chilometro(const riga_documento& r, const esito_coppia* coppia) {
  int64_t p = 0;
  if (r.valori.empty() || !valore_campo(r.valori[0], p)) return "";
  if (coppia == nullptr || !coppia->con_chilometri) return std::to_string(p) + " m";
  return "km " + testo_chilometrico(lettura_chilometrica(coppia->chilometri, p));
}

// Fills `s` according to the row's kind and returns false for any other kind, which leaves the row
// out of the outline.
bool simbolo_della_riga(const vista_documento& v, const riga_documento& r, const esito_coppia* coppia, simbolo& s) {
  s.da = r.chiave;
  s.fino = r.valori.empty() ? r.chiave : r.valori.back();
  switch (r.genere) {
    case genere_riga::stazione:
      // The station name is the 17th field (index 16). It falls back to "station" when the row is
      // shorter or that field's text is empty.
      s.nome = r.valori.size() >= 17 ? testo_editor(v, r.valori[16]) : "station";
      if (s.nome.empty()) s.nome = "station";
      s.dettaglio = chilometro(r, coppia);
      s.genere = simbolo_struttura;
      return true;
    case genere_riga::segnale:
      s.nome = "signal at " + metri(r, 0);
      s.dettaglio = chilometro(r, coppia);
      s.genere = simbolo_evento;
      return true;
    case genere_riga::rallentamento: {
      int64_t velocita = 0;
      s.nome = "slowdown at " + metri(r, 0);
      // The speed is added only when the second field reads as a number, giving for example
      // "slowdown at 1200 m, 60 km/h over 400 m". The length is added whenever a third field
      // exists, and shows "?" if it cannot be read.
      if (r.valori.size() > 1 && valore_campo(r.valori[1], velocita)) s.nome += ", " + std::to_string(velocita) + " km/h";
      if (r.valori.size() > 2) s.nome += " over " + metri(r, 2);
      s.dettaglio = chilometro(r, coppia);
      s.genere = simbolo_numero;
      return true;
    }
    case genere_riga::indicatori_v:
      s.nome = "speed board at " + metri(r, 0);
      s.dettaglio = chilometro(r, coppia);
      s.genere = simbolo_costante;
      return true;
    case genere_riga::cartello:
      s.nome = "signboard at " + metri(r, 0);
      if (r.valori.size() > 1) s.nome += ": " + testo_editor(v, r.valori[1]);
      s.dettaglio = chilometro(r, coppia);
      s.genere = simbolo_testo;
      return true;
    default:
      return false;
  }
}

// `fine` gives the end of the range separately from `s.fino`, so that a section can reach past its
// header to the end of its last line. A detail is written only when it is not empty.
json_lsp simbolo_json(const vista_documento& v, const simbolo& s, const campo_documento& fine) {
  const json_lsp intervallo = {{"start", posizione_json(v, s.da.riga, s.da.inizio)},
                               {"end", posizione_json(v, fine.riga, fine.fine)}};
  json_lsp j = {{"name", s.nome}, {"kind", s.genere}, {"range", intervallo}, {"selectionRange", intervallo_json(v, s.da)}};
  if (!s.dettaglio.empty()) j["detail"] = s.dettaglio;
  return j;
}

}  // namespace

// Walks headers and rows together in line order. `prossima` is a cursor shared by every section,
// so each row is placed once, under the last header above it.
json_lsp simboli_documento(const vista_documento& v, const esito_coppia* coppia, bool gerarchia) {
  json_lsp tutti = json_lsp::array();
  const std::vector<campo_documento>& intestazioni = v.struttura.intestazioni;
  const std::vector<riga_documento>& righe = v.struttura.righe;
  size_t prossima = 0;  // the first row not yet placed
  // In flat mode each entry becomes a SymbolInformation carrying only name, kind and location (uri
  // and range), so detail, selection range and children are dropped. In hierarchical mode an entry
  // goes under its parent when one is given, and otherwise at the top level.
  auto aggiungi = [&](json_lsp j, json_lsp* genitore) {
    if (!gerarchia) {
      json_lsp piatto = {{"name", j["name"]}, {"kind", j["kind"]},
                         {"location", {{"uri", v.uri}, {"range", j["range"]}}}};
      tutti.push_back(std::move(piatto));
    } else if (genitore != nullptr) {
      (*genitore)["children"].push_back(std::move(j));
    } else {
      tutti.push_back(std::move(j));
    }
  };
  // Consumes rows whose keyword lies on a line before `riga_limite`. A row that yields no symbol
  // still advances the cursor.
  auto righe_fino_a = [&](int32_t riga_limite, json_lsp* genitore) {
    for (; prossima < righe.size() && righe[prossima].chiave.riga < riga_limite; ++prossima) {
      simbolo s;
      if (simbolo_della_riga(v, righe[prossima], coppia, s)) aggiungi(simbolo_json(v, s, s.fino), genitore);
    }
  };
  // Rows above the first header, or every row when there are no headers, stand at the top level.
  righe_fino_a(intestazioni.empty() ? INT32_MAX : intestazioni.front().riga, nullptr);
  for (size_t i = 0; i < intestazioni.size(); ++i) {
    const campo_documento& h = intestazioni[i];
    // A section ends at the next header's line. The last section has no bound and takes all
    // remaining rows.
    const int32_t limite = i + 1 < intestazioni.size() ? intestazioni[i + 1].riga : INT32_MAX;
    // The section runs to the end of the line before the next header.
    campo_documento fine = h;
    if (limite != INT32_MAX && limite - 1 > h.riga) {
      const std::string_view riga = riga_di(v.compilato, dividi_in_righe(v.compilato), static_cast<size_t>(limite - 2));
      fine = campo_documento{limite - 1, 1, static_cast<int32_t>(riga.size()) + 1, {}};
    } else if (limite == INT32_MAX) {
      // The last section ends at the furthest final field among its remaining rows, or at the
      // header when it has no rows.
      for (size_t k = prossima; k < righe.size(); ++k) {
        const campo_documento& ultimo = righe[k].valori.empty() ? righe[k].chiave : righe[k].valori.back();
        if (ultimo.riga > fine.riga || (ultimo.riga == fine.riga && ultimo.fine > fine.fine)) fine = ultimo;
      }
    }
    // A section's name is its header text, and it has no detail.
    simbolo s{testo_editor(v, h), "", simbolo_namespace, h, h};
    json_lsp j = simbolo_json(v, s, fine);
    // `children` is set in flat mode as well, but `aggiungi` drops it there.
    j["children"] = json_lsp::array();
    // In hierarchical mode rows are gathered into the section before it is pushed. In flat mode
    // the header goes first, then its rows, keeping reading order.
    if (gerarchia) {
      righe_fino_a(limite, &j);
      tutti.push_back(std::move(j));
    } else {
      aggiungi(std::move(j), nullptr);
      righe_fino_a(limite, nullptr);
    }
  }
  return tutti;
}
