// The page's data: a compiled scenario as one JSON value (see dati_vista.h).
#include "drawing/dati_vista.h"

#include <algorithm>
#include <array>
#include <map>

#include "drawing/disegno_linea.h"
#include "drawing/lettura_chilometrica.h"
#include "drawing/piano_sfoltito.h"
#include "examine/controllo_orario.h"
#include "examine/stampa_compilati.h"
#include "examine/stampa_orario.h"
#include "examine/termini_autore.h"
#include "model/cella_decodificata.h"
#include "model/valori_json.h"

namespace {

// A cell's fields in the order `dump --json` prints them, the stored ones and
// the speed and gradient in their units; the object follows them, as the one
// cell decoder reads it and dump writes it.
constexpr const char* campi_cella[] = {"tipo",     "valore_1", "valore_2",  "valore_3", "valore_4",
                                       "tempo",    "marca",    "montagna",  "velocita", "speed_kmh",
                                       "pendenza", "gradient", "aderenza"};
using valori_cella = std::array<int, std::size(campi_cella)>;

// The stored fields and, from the one cell decoder, the stretch in its units.
valori_cella valori_di(const cella_percorso& c, const cella_decodificata& d) {
  // The order must match campi_cella entry for entry, since each palette entry is read against
  // "fields"; the stored speed and gradient sit next to their decoded km/h and author's units, so
  // two cells that decode alike but differ in any stored value become two palette entries.
  return {c.tipo,     c.valore_1, c.valore_2,     c.valore_3, c.valore_4, c.tempo,     c.marca,
          c.montagna, c.velocita, d.velocita_kmh, c.pendenza, d.pendenza, c.aderenza};
}

// The point table's name wins and is converted from Windows-1252; the given name, already UTF-8,
// is used only when that slot's name is empty.
valore_json nome_pagina(const punto& slot, const std::string& dato) {
  return slot.nome.empty() ? json_utf8(dato) : json_1252(slot.nome);
}

// Coordinates in centimetres are all the page can show.
valore_json coordinata(double x) { return json_decimali(x, 2); }

// The reasons for no plan are checked in order: none compiled (ultimo_metro below zero), a plan
// that controlla_piano refuses, then a plan that thins to nothing; any of them gives "plan": null
// with "plan_note" instead of a box.
void aggiungi_piano(valore_json& j, const scenario_compilato& s) {
  std::string nota;
  if (s.tracciato.ultimo_metro < 0) {
    nota = "the scenario was compiled without a plan";
  } else if (auto guasto = controlla_piano(s.tracciato)) {
    nota = "the plan is not drawn: " + guasto->motivo;
  }
  // A refused plan is never handed to the thinner, so thinning runs only while no note has been
  // set.
  const auto tratti = nota.empty() ? sfoltisci_piano(s.tracciato) : std::vector<std::vector<punto_sfoltito>>{};
  if (nota.empty() && tratti.empty()) nota = "the plan holds no points to draw";
  if (!nota.empty()) {
    j["plan"] = nullptr;
    j["plan_note"] = json_utf8(nota);
    return;
  }
  // The box is seeded with the first kept point rather than with infinities, so it never holds
  // values JSON cannot carry; it is in plan coordinates, not page ones.
  double x0 = tratti[0][0].x, x1 = x0, y0 = tratti[0][0].y, y1 = y0;
  valore_json serie = valore_json::array();
  for (const std::vector<punto_sfoltito>& tratto : tratti) {
    // One array per run, flat triplets of metre, x and y, so a gap in the plan's metres splits the
    // drawing.
    valore_json& punti = serie.emplace_back(valore_json::array());
    for (const punto_sfoltito& p : tratto) {
      punti.push_back(p.metro);
      punti.push_back(coordinata(p.x));
      punti.push_back(coordinata(p.y));
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
  }
  j["plan"] = {{"runs", std::move(serie)},
               {"box", {coordinata(x0), coordinata(y0), coordinata(x1), coordinata(y1)}}};
}

// Run-length coding against a palette numbered by first appearance: cells A A B A give "palette"
// [A, B] and "runs" [2, 0, 1, 1, 1, 0].
void aggiungi_celle(valore_json& j, const std::vector<cella_percorso>& celle) {
  j["fields"] = campi_cella;
  std::map<valori_cella, size_t> tavolozza;
  std::vector<const valori_cella*> in_ordine;
  valore_json serie = valore_json::array();
  valore_json oggetti = valore_json::array();
  size_t ripetute = 0, ultima = 0;
  for (size_t i = 0; i < celle.size(); ++i) {
    // The decoder gets the cell's index as well as its values; only cells whose decoded kind is
    // non-empty go into "objects", under their index.
    const cella_decodificata d = decodifica_cella(celle[i], static_cast<int64_t>(i));
    if (!d.genere.empty()) oggetti.push_back({i, json_oggetto(d)});
    // A new value set takes the next index, tavolozza.size() before insertion; a repeated one
    // keeps its first index, and the pointer into the map's key stays valid as the map grows.
    const auto [voce, nuova] = tavolozza.try_emplace(valori_di(celle[i], d), tavolozza.size());
    if (nuova) in_ordine.push_back(&voce->first);
    // A change of palette entry closes the run so far, written as count then entry.
    if (ripetute > 0 && voce->second != ultima) {
      serie.push_back(ripetute);
      serie.push_back(ultima);
      ripetute = 0;
    }
    ultima = voce->second;
    ripetute += 1;
  }
  // The last run is flushed here; with no cells the count stays zero and "runs" stays empty.
  if (ripetute > 0) {
    serie.push_back(ripetute);
    serie.push_back(ultima);
  }
  // Written by first appearance through in_ordine, not in the map's own order, so that "runs"
  // indices point at the right entry.
  valore_json& voci = j["palette"] = valore_json::array();
  for (const valori_cella* v : in_ordine) voci.push_back(*v);
  j["runs"] = std::move(serie);
  j["objects"] = std::move(oggetti);
}

// Walks from da towards a, excluding a, by passo, which may be -1; da equal to a gives an empty
// list.
valore_json slot_da(const std::array<punto, numero_punti>& punti, int da, int a, int passo) {
  valore_json elenco = valore_json::array();
  for (int slot = da; slot != a; slot += passo) elenco.push_back(json_slot(punti, slot));
  return elenco;
}

// The upper bound is progressiva_uno + 1 so that slot is included; "counts" carries each
// reference's from, base and sign.
valore_json chilometri(const std::array<punto, numero_punti>& punti) {
  valore_json conteggi = valore_json::array();
  for (const riferimento_chilometrico& r : riferimenti_chilometrici(punti)) {
    conteggi.push_back({{"slot", r.slot}, {"from", r.da}, {"base", r.base}, {"sign", r.segno}});
  }
  return {{"slots", slot_da(punti, slot_punti::progressiva_tre, slot_punti::progressiva_uno + 1, 1)}, {"counts", std::move(conteggi)}};
}

valore_json rallentamenti(const oggetti_linea& o) {
  valore_json elenco = valore_json::array();
  for (const rallentamento_disegnato& r : o.rallentamenti) {
    elenco.push_back({{"start", r.inizio}, {"end", r.fine}, {"warning", r.avviso}, {"speed", r.velocita}});
  }
  return elenco;
}

// Each entry is [key, file index, line, row text]; the file index is 0 for the line description
// and 1 otherwise, matching the order of "files".
template <typename chiave>
valore_json json_righe(const std::map<chiave, riga_collegata>& righe) {
  valore_json elenco = valore_json::array();
  for (const auto& [k, r] : righe) {
    elenco.push_back({k, r.descrizione == in_linea ? 0 : 1, r.riga, json_1252(r.testo)});
  }
  return elenco;
}

// The timetable check, as the train graph draws it: each leg with its
// fastest run, the seconds from the leg's start at each metre where the limit
// changes.
valore_json orario(const scenario_compilato& s) {
  const controllo_orario c = controlla_orario(s.percorso, s.punti);
  valore_json tratte = valore_json::array();
  for (const tratta& t : c.tratte) {
    valore_json corsa = valore_json::array();
    for (const punto_corsa& p : corsa_piu_veloce(c.limiti, t.da_posizione, t.posizione)) {
      corsa.push_back(p.metro);
      corsa.push_back(json_decimali(p.secondi, 2));
    }
    // A leg timed from the clock has from_slot 0, so its starting name is taken from the check's
    // departure slot instead.
    tratte.push_back({{"slot", t.slot},
                      {"name", json_utf8(nome_stazione(t.nome, t.slot))},
                      {"metre", t.posizione},
                      {"time", t.orario},
                      {"from_slot", t.slot_da},
                      {"from_name", json_utf8(nome_stazione(t.nome_da, t.slot_da != 0 ? t.slot_da : c.slot_partenza))},
                      {"from_metre", t.da_posizione},
                      {"from_time", t.da_orario},
                      {"scheduled", t.previsto},
                      {"least", t.minimo.secondi},
                      {"no_limit", t.minimo.metri_senza_limite},
                      {"outcome", esito_in_parole(t.esito)},
                      {"message", json_utf8(testo_rilievo(c, t))},
                      {"run", std::move(corsa)}});
  }
  valore_json note = valore_json::array();
  for (const nota_orario& n : c.note) note.push_back(json_utf8(n.testo));
  return {{"clock", c.partenza}, {"legs", std::move(tratte)}, {"notes", std::move(note)}};
}

// A null pointer stands for no descriptions: state "none", the note "no descriptions at hand" and
// empty lists; any state other than linked or superseded is also written "none".
valore_json json_righe_collegate(const righe_collegate* righe) {
  static const righe_collegate nessuna{stato_righe::assenti, "no descriptions at hand", {}, {}, {}, {}};
  const righe_collegate& r = righe != nullptr ? *righe : nessuna;
  const char* stato = r.stato == stato_righe::collegate ? "linked" : r.stato == stato_righe::superate ? "stale" : "none";
  valore_json aggiunte = valore_json::array();
  for (const auto& [cella, regola] : r.aggiunte) aggiunte.push_back({cella, json_utf8(regola)});
  return {{"state", stato},
          {"note", json_utf8(r.nota)},
          {"files", {json_utf8(r.file[0]), json_utf8(r.file[1])}},
          {"cells", json_righe(r.celle)},
          {"slots", json_righe(r.slot)},
          {"added", std::move(aggiunte)}};
}

}  // namespace

// Cells and points are copied; the plan is converted only when the workspace writes one, otherwise
// left as constructed, as the reader leaves it when no plan is decoded, so both pages agree.
scenario_compilato scenario_dell_area(const area_lavoro& a) {
  scenario_compilato s;
  s.percorso.assign(a.percorso.begin(), a.percorso.end());
  s.punti = a.punti;
  if (a.scrivi_tracciato != 0) s.tracciato = metri_del_piano(a.tracciato);
  return s;
}

// "length" is the line's end as oggetti_lungo_linea settles it, which may differ from cells times
// 50.
valore_json json_scenario(const scenario_compilato& s, const std::string& nome_linea, const std::string& nome_treno,
                          const righe_collegate* righe) {
  const oggetti_linea oggetti = oggetti_lungo_linea(s);
  valore_json j = {{"line", nome_pagina(s.punti[slot_punti::intestazione_linea], nome_linea)},
                   {"train", nome_pagina(s.punti[slot_punti::intestazione_treno], nome_treno)},
                   {"length", oggetti.fine_linea},
                   {"cells", s.percorso.size()}};
  aggiungi_piano(j, s);
  aggiungi_celle(j, s.percorso);
  const int stazioni = numero_stazioni(s.punti), cartelli = numero_cartelli(s.punti);
  // Stations run upward from the first station slot; signboards run downward from the first
  // signboard slot, one slot per signboard.
  j["stations"] = slot_da(s.punti, slot_punti::prima_stazione, slot_punti::prima_stazione + stazioni, 1);
  j["signboards"] = slot_da(s.punti, slot_punti::primo_cartello, slot_punti::primo_cartello - cartelli, -1);
  j["kilometres"] = chilometri(s.punti);
  j["slowdowns"] = rallentamenti(oggetti);
  j["timetable"] = orario(s);
  j["rows"] = json_righe_collegate(righe);
  return j;
}

// "format" is 1 and no "live" key is added here; serve adds that one.
valore_json json_dati_pagina(valore_json scenario) {
  return {{"format", 1}, {"scenario", std::move(scenario)}};
}
