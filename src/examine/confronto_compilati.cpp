// Cells, slots and plans of two compilations compared in the author's terms.
#include "examine/confronto_compilati.h"

#include <algorithm>
#include <cmath>

#include "model/lettura_compilati.h"
#include "platform/formato.h"
#include "examine/geometria_tracciato.h"
#include "examine/stampa_compilati.h"
#include "examine/termini_autore.h"
#include "model/testo_uscita.h"

namespace {

// Records one finding: file, kind, a line of text and JSON detail that `json_differenza` later
// merges into the top level.
void trova(std::vector<differenza>& d, const std::string& file, const char* genere, std::string testo,
           valore_json json) {
  d.push_back({file, genere, std::move(testo), std::move(json)});
}

// ---- Cells ----

const cella_percorso cella_vuota{};

// An index past the end yields an empty cell, so a longer compilation's extra cells are compared
// against nothing.
const cella_percorso& cella(const std::vector<cella_percorso>& c, size_t i) { return i < c.size() ? c[i] : cella_vuota; }

// Compares only a cell's object fields; marks and stretch values are left to `confronta_marche`
// and `confronta_tratti`.
bool stesso_oggetto(const cella_percorso& a, const cella_percorso& b) {
  return a.tipo == b.tipo && a.valore_1 == b.valore_1 && a.valore_2 == b.valore_2 && a.valore_3 == b.valore_3 &&
         a.valore_4 == b.valore_4 && a.tempo == b.tempo;
}

// "s1 4 -> 5, tempo 0 -> 125": the values of two objects of one kind that
// differ, or the stored fields where the decoded ones hide the difference.
std::string valori_cambiati(const cella_percorso& a, const cella_percorso& b, const cella_decodificata& x,
                            const cella_decodificata& y) {
  // A unit is preceded by a space only when it is not empty, giving for example "s1 4 -> 5, tempo
  // 0 -> 125".
  std::string testo;
  auto cambio = [&](const char* nome, long long prima, long long dopo, const char* unita) {
    if (prima == dopo) return;
    aggiungi(testo, "%s%s %lld -> %lld%s%s", testo.empty() ? "" : ", ", nome, prima, dopo, *unita ? " " : "", unita);
  };
  // Decoded values are compared pair by pair, up to the shorter count. The raw stored fields are
  // listed only when no decoded value differs.
  for (size_t i = 0; i < x.numero_valori && i < y.numero_valori; ++i) {
    cambio(x.valori[i].nome, x.valori[i].valore, y.valori[i].valore, x.valori[i].unita);
  }
  if (testo.empty()) {
    cambio("valore_1", a.valore_1, b.valore_1, "");
    cambio("valore_2", a.valore_2, b.valore_2, "");
    cambio("valore_3", a.valore_3, b.valore_3, "");
    cambio("valore_4", a.valore_4, b.valore_4, "");
    cambio("tempo", a.tempo, b.tempo, "");
  }
  return testo;
}

// A cell whose decoded kind is empty holds no object and shows as JSON null.
valore_json json_o_null(const cella_decodificata& o) { return o.genere.empty() ? valore_json() : json_oggetto(o); }

// An empty kind on the old side means added and on the new side removed. The same `tipo` on both
// sides lists the changed values; a different `tipo` is a replacement.
void confronta_oggetto(const std::string& file, const cella_percorso& a, const cella_percorso& b, int64_t i,
                       std::vector<differenza>& d) {
  const cella_decodificata x = decodifica_cella(a, i);
  const cella_decodificata y = decodifica_cella(b, i);
  const char* cambio = "changed";
  std::string testo = formato("cell %lld: ", static_cast<long long>(i));
  if (x.genere.empty()) {
    cambio = "added";
    testo += "added " + testo_oggetto(y);
  } else if (y.genere.empty()) {
    cambio = "removed";
    testo += "removed " + testo_oggetto(x);
  } else if (a.tipo == b.tipo) {
    testo += nome_oggetto(x) + ": " + valori_cambiati(a, b, x, y);
  } else {
    cambio = "replaced";
    testo += testo_oggetto(x) + " replaced by " + testo_oggetto(y);
  }
  trova(d, file, "object", testo, {{"change", cambio}, {"cell", i}, {"old", json_o_null(x)}, {"new", json_o_null(y)}});
}

// Marks changed within 8 cells of each other (a signal's four marks) make one finding.
void confronta_marche(const std::string& file, const std::vector<cella_percorso>& a,
                      const std::vector<cella_percorso>& b, std::vector<differenza>& d) {
  // `ultima` is the last differing cell. A gap of more than 8 cells closes the current group:
  // changes at cells 10, 13 and 18 make one finding, while one at cell 27 (9 past 18) starts
  // another.
  const size_t celle = std::max(a.size(), b.size());
  std::string testo;
  valore_json json = valore_json::array();
  size_t ultima = 0;
  auto chiudi = [&] {
    if (testo.empty()) return;
    trova(d, file, "marks", "marks: " + testo, {{"cells", json}});
    testo.clear();
    json = valore_json::array();
  };
  for (size_t i = 0; i < celle; ++i) {
    const int prima = cella(a, i).marca, dopo = cella(b, i).marca;
    if (prima == dopo) continue;
    if (!testo.empty() && i - ultima > 8) chiudi();
    aggiungi(testo, "%scell %zu %d -> %d", testo.empty() ? "" : ", ", i, prima, dopo);
    json.push_back({{"cell", i}, {"old", prima}, {"new", dopo}});
    ultima = i;
  }
  // Flushes the last open group.
  chiudi();
}

// One stretch value: its name in text, its JSON name, how it is read from a cell, and the unit
// suffix.
struct campo_tratto {
  const char* nome;
  const char* nome_json;
  int (*valore)(const cella_percorso&);
  const char* unita;
};

constexpr campo_tratto campi_tratto[] = {
    {"speed", "speed_kmh", velocita_kmh, " km/h"},
    {"gradient", "gradient", pendenza_autore, ""},
    {"adhesion", "adhesion", [](const cella_percorso& c) -> int { return c.aderenza; }, ""},
    {"scenery", "scenery", [](const cella_percorso& c) -> int { return c.montagna; }, ""},
};

// Runs of cells where one stretch value went from the same old value to the
// same new one: "cells 569-809 (28450 to 40500 m): speed 160 -> 150 km/h".
void confronta_tratti(const std::string& file, const std::vector<cella_percorso>& a,
                      const std::vector<cella_percorso>& b, std::vector<differenza>& d) {
  // Stretch values are compared only over the cells both compilations have.
  const size_t comuni = std::min(a.size(), b.size());
  for (const campo_tratto& f : campi_tratto) {
    size_t i = 0;
    while (i < comuni) {
      const int prima = f.valore(a[i]), dopo = f.valore(b[i]);
      if (prima == dopo) {
        ++i;
        continue;
      }
      // Extends the run while both sides keep the same old and new values. Cells are 50 m long, so
      // cells 569 to 809 cover 569*50 = 28450 to 810*50 = 40500 m.
      size_t fine = i;
      while (fine + 1 < comuni && f.valore(a[fine + 1]) == prima && f.valore(b[fine + 1]) == dopo) ++fine;
      const std::string celle = fine == i ? formato("cell %zu", i) : formato("cells %zu-%zu", i, fine);
      trova(d, file, "stretch",
            formato("%s (%zu to %zu m): %s %d -> %d%s", celle.c_str(), i * 50, (fine + 1) * 50, f.nome, prima, dopo,
                    f.unita),
            {{"first_cell", i},
             {"last_cell", fine},
             {"from_metre", i * 50},
             {"to_metre", (fine + 1) * 50},
             {"field", f.nome_json},
             {"old", prima},
             {"new", dopo}});
      // Resumes after the run, so a neighbouring cell with other old or new values starts its own
      // finding.
      i = fine + 1;
    }
  }
}

// ---- Point table ----

// One stored field of a slot: its name in the slot's role, as text and as JSON.
struct campo_punto {
  // The name used in text and JSON. `json` is what the comparison checks, so text suffixes never
  // cause a difference.
  const char* nome;
  std::string testo;
  valore_json json;
};

// Default names of the 16 stored fields, in the order `campi_di` lists their values.
const char* const nomi_memorizzati[16] = {"tipo",     "inizio",   "fine",     "posizione", "scelta_a", "nome",
                                          "valore_a", "valore_b", "valore_c", "valore_d",  "valore_e", "scelta_d",
                                          "valore_f", "scelta_c", "scelta_b", "orario"};

// The names a slot's fields go by where its role gives them one: a station's
// row fields, and the keywords of the general section for the header slots.
const char* nome_campo(int slot, bool stazione, size_t campo) {
  // Entries left null, including those past the shorter initializers, fall back to the stored
  // names.
  static const char* const stazione_nomi[16] = {"kind", "area from", "area to", "position", nullptr, "name",
                                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, "time"};
  static const char* const figure[16] = {nullptr, "percentuale massa frenata", "lunghezza percorso",
                                         "numero vetture"};
  static const char* const testa_linea[16] = {nullptr, "sfondo uno", "sfondo tre", "sfondo due", nullptr,
                                              "line name", "stamp", nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr, nullptr, "check code"};
  static const char* const testa_treno[16] = {nullptr, "ripetizione segnali (first)", "ripetizione segnali (second)",
                                              "codes named by ripetizione segnali", nullptr, "train name", "sabbia",
                                              nullptr, "orologio (hours)", "orologio (minutes)", "orologio (seconds)"};
  // A station's names take precedence over the slot's. Slots without their own table use the
  // stored names throughout.
  const char* const* nomi = stazione ? stazione_nomi
                            : slot == slot_punti::figure ? figure
                            : slot == slot_punti::intestazione_linea ? testa_linea
                            : slot == slot_punti::intestazione_treno ? testa_treno
                                         : nullptr;
  return nomi != nullptr && nomi[campo] != nullptr ? nomi[campo] : nomi_memorizzati[campo];
}

std::vector<campo_punto> campi_di(const punto& p, int slot, bool stazione) {
  // Index 5 is the name, a string. Its 0 here is replaced below.
  const long long numeri[16] = {p.tipo,     p.inizio,   p.fine,     p.posizione, p.scelta_a, 0,
                                p.valore_a, p.valore_b, p.valore_c, p.valore_d,  p.valore_e, p.scelta_d,
                                p.valore_f, p.scelta_c, p.scelta_b, p.orario};
  std::vector<campo_punto> campi;
  for (size_t i = 0; i < 16; ++i) {
    campo_punto c{nome_campo(slot, stazione, i), formato("%lld", numeri[i]), numeri[i]};
    // The name is compared as JSON of its Windows-1252 bytes and shown quoted.
    if (i == 5) c = {c.nome, citazione_testo(p.nome), json_1252(p.nome)};
    if (i == 15 && stazione) {
      // A station's time, stored in seconds, is shown as hh:mm:ss; for example 67335 becomes
      // 18:42:15.
      c.testo = formato("%02d:%02d:%02d", p.orario / 3600, p.orario / 60 % 60, p.orario % 60);
    }
    // A station's area bounds and position get " m" in text only, while their JSON stays numeric.
    if (stazione && i >= 1 && i <= 3) c.testo += " m";
    campi.push_back(std::move(c));
  }
  return campi;
}

// "name "A" -> "B", time 18:42:15 -> 18:43:00" and its JSON list.
bool campi_cambiati(const punto& a, int slot_a, const punto& b, int slot_b, bool stazione, std::string& testo,
                    valore_json& json) {
  // Field names are taken from the old side. The result is true when any field's JSON differs.
  const std::vector<campo_punto> x = campi_di(a, slot_a, stazione), y = campi_di(b, slot_b, stazione);
  testo.clear();
  json = valore_json::array();
  for (size_t i = 0; i < x.size(); ++i) {
    if (x[i].json == y[i].json) continue;
    aggiungi(testo, "%s%s %s -> %s", testo.empty() ? "" : ", ", x[i].nome, x[i].testo.c_str(), y[i].testo.c_str());
    json.push_back({{"field", x[i].nome}, {"old", x[i].json}, {"new", y[i].json}});
  }
  return !testo.empty();
}

// Gives, for example, `station "A" (slot 5, at 1200 m)`. The quoted name is left out when it is
// empty.
std::string nome_stazione(const punto& p, int slot) {
  std::string testo = "station ";
  if (!p.nome.empty()) testo += citazione_testo(p.nome) + " ";
  return testo + formato("(slot %d, at %d m)", slot, p.posizione);
}

// The stations of both tables paired in line order: the same station keeps its
// name or its position, so a renamed station and a moved one are each found as
// one station that changed. -1 stands for a station on one side only.
std::vector<std::pair<int, int>> allinea_stazioni(const std::array<punto, numero_punti>& a, int na,
                                                  const std::array<punto, numero_punti>& b, int nb) {
  // Two stations count as the same when they share a name or a position.
  auto stessa = [&](int i, int j) {
    const punto& x = a[static_cast<size_t>(slot_punti::prima_stazione + i)];
    const punto& y = b[static_cast<size_t>(slot_punti::prima_stazione + j)];
    return x.nome == y.nome || x.posizione == y.posizione;
  };
  // `l[i][j]` is the longest run of matches between `a` from station i and `b` from station j. The
  // extra last row and column stay 0.
  std::vector<std::vector<int>> l(static_cast<size_t>(na + 1), std::vector<int>(static_cast<size_t>(nb + 1), 0));
  for (int i = na - 1; i >= 0; --i) {
    for (int j = nb - 1; j >= 0; --j) {
      auto ui = static_cast<size_t>(i), uj = static_cast<size_t>(j);
      l[ui][uj] = stessa(i, j) ? l[ui + 1][uj + 1] + 1 : std::max(l[ui + 1][uj], l[ui][uj + 1]);
    }
  }
  std::vector<std::pair<int, int>> coppie;
  int i = 0, j = 0;
  // Takes a pair only when matching it keeps the best length, and otherwise skips the side that
  // loses less. Ties drop the old side first: `a`=[X,Y] and `b`=[X,Z], with Y and Z sharing
  // neither name nor position, give (0,0), (1,-1), (-1,1).
  while (i < na || j < nb) {
    auto ui = static_cast<size_t>(i), uj = static_cast<size_t>(j);
    if (i < na && j < nb && stessa(i, j) && l[ui][uj] == l[ui + 1][uj + 1] + 1) {
      coppie.emplace_back(i++, j++);
    } else if (j == nb || (i < na && l[ui + 1][uj] >= l[ui][uj + 1])) {
      coppie.emplace_back(i++, -1);
    } else {
      coppie.emplace_back(-1, j++);
    }
  }
  return coppie;
}

void trova_stazione(std::vector<differenza>& d, const std::string& file, const char* cambio, const std::string& testo,
                    const punto& p, int slot_prima, int slot_dopo, const valore_json& campi_json) {
  trova(d, file, "station", testo,
        {{"change", cambio},
         {"old_slot", slot_prima},
         {"new_slot", slot_dopo},
         {"name", json_1252(p.nome)},
         {"position", p.posizione},
         {"fields", campi_json}});
}

void confronta_stazioni(const std::string& file, const std::array<punto, numero_punti>& a,
                        const std::array<punto, numero_punti>& b, std::vector<differenza>& d) {
  const int prima = slot_punti::prima_stazione;
  // The aligned indices count from the first station slot, so `prima` is added back to get the
  // slot.
  for (auto [i, j] : allinea_stazioni(a, numero_stazioni(a), b, numero_stazioni(b))) {
    const punto* x = i >= 0 ? &a[static_cast<size_t>(prima + i)] : nullptr;
    const punto* y = j >= 0 ? &b[static_cast<size_t>(prima + j)] : nullptr;
    std::string testo;
    valore_json json;
    if (x == nullptr) {
      trova_stazione(d, file, "added", "added " + nome_stazione(*y, prima + j), *y, -1, prima + j, valore_json::array());
    } else if (y == nullptr) {
      trova_stazione(d, file, "removed", "removed " + nome_stazione(*x, prima + i), *x, prima + i, -1,
                     valore_json::array());
    } else if (campi_cambiati(*x, prima + i, *y, prima + j, true, testo, json)) {
      // A pair shares a name or a position. So "moved" means the position changed, and a pair with
      // no changed field gives no finding.
      const char* cambio = x->posizione != y->posizione ? "moved" : "changed";
      trova_stazione(d, file, cambio, nome_stazione(*x, prima + i) + " " + cambio + ": " + testo, *x, prima + i,
                     prima + j, json);
    }
  }
}

void confronta_cartelli(const std::string& file, const std::array<punto, numero_punti>& a,
                        const std::array<punto, numero_punti>& b, std::vector<differenza>& d) {
  const int na = numero_cartelli(a), nb = numero_cartelli(b);
  for (int k = 0; k < std::max(na, nb); ++k) {
    // Signboard texts fill slots downward: text k+1 sits at `primo_cartello - k`.
    const int slot = slot_punti::primo_cartello - k;
    const std::string& x = a[static_cast<size_t>(slot)].nome;
    const std::string& y = b[static_cast<size_t>(slot)].nome;
    std::string testo = formato("signboard text %d (slot %d): ", k + 1, slot);
    // A text past the old count is added, and one past the new count removed; equal texts give no
    // finding.
    if (k >= na) {
      testo += "added " + citazione_testo(y);
    } else if (k >= nb) {
      testo += "removed " + citazione_testo(x);
    } else if (x != y) {
      testo += citazione_testo(x) + " -> " + citazione_testo(y);
    } else {
      continue;
    }
    trova(d, file, "signboard", testo,
          {{"slot", slot}, {"old", k < na ? json_1252(x) : valore_json()}, {"new", k < nb ? json_1252(y) : valore_json()}});
  }
}

// Every slot that is neither a station nor a signboard text on either side:
// the header slots, and any stray value in the slots between.
void confronta_intestazione(const std::string& file, const std::array<punto, numero_punti>& a,
                            const std::array<punto, numero_punti>& b, std::vector<differenza>& d) {
  // The station and signboard slots skipped are those used on either side, taking the larger count
  // of each.
  const int stazioni = std::max(numero_stazioni(a), numero_stazioni(b));
  const int cartelli = std::max(numero_cartelli(a), numero_cartelli(b));
  for (int slot = 0; slot < numero_punti; ++slot) {
    if (slot >= slot_punti::prima_stazione && slot <= stazioni) continue;
    // Skips signboard slots from `primo_cartello` down to `primo_cartello - cartelli + 1`.
    if (slot <= slot_punti::primo_cartello && slot > slot_punti::primo_cartello - cartelli) continue;
    std::string testo;
    valore_json json;
    if (!campi_cambiati(a[static_cast<size_t>(slot)], slot, b[static_cast<size_t>(slot)], slot, false, testo, json)) {
      continue;
    }
    // The slot's role is read from the old table.
    const std::string ruolo = ruolo_slot(a, slot);
    trova(d, file, "header", formato("%s (slot %d): ", ruolo.c_str(), slot) + testo,
          {{"slot", slot}, {"role", ruolo}, {"fields", json}});
  }
}

// ---- Plan ----

bool stesso_metro(const piano_per_metro& a, const piano_per_metro& b, size_t m) {
  // Both tag tracks must agree at metre `m`. Values are compared only where the tag is not empty.
  for (size_t k = 0; k < 2; ++k) {
    if (a.tag[k][m] != b.tag[k][m]) return false;
    if (a.tag[k][m] != tag_vuoto && a.valore[k][m] != b.valore[k][m]) return false;
  }
  return true;
}

// How far apart the two plans' last points stand; negative when either has none.
double distanza_finale(const piano_per_metro& a, const piano_per_metro& b, int64_t& fine_a, int64_t& fine_b) {
  // Uses each plan's last point from its summary. It returns -1 when either point cannot be placed
  // on its plan.
  fine_a = riassumi_tracciato(a).ultimo_punto;
  fine_b = riassumi_tracciato(b).ultimo_punto;
  punto_piano x, y;
  if (!punto_al_metro(a, fine_a, x) || !punto_al_metro(b, fine_b, y)) return -1;
  return std::hypot(x.x - y.x, x.y - y.y);
}

}  // namespace

void confronta_celle(const std::string& file, const std::vector<cella_percorso>& prima,
                     const std::vector<cella_percorso>& dopo, std::vector<differenza>& d) {
  // P is the last cell index, so 810 -> 812 cells reads "(P 809 -> 811)".
  if (prima.size() != dopo.size()) {
    trova(d, file, "size",
          formato("%zu -> %zu cells (P %zu -> %zu); cells past %zu are compared as plain track", prima.size(),
                  dopo.size(), prima.size() - 1, dopo.size() - 1, std::min(prima.size(), dopo.size()) - 1),
          {{"old_cells", prima.size()}, {"new_cells", dopo.size()}});
  }
  // Covers every cell of the longer compilation, reading missing cells as empty.
  for (size_t i = 0; i < std::max(prima.size(), dopo.size()); ++i) {
    if (!stesso_oggetto(cella(prima, i), cella(dopo, i))) {
      confronta_oggetto(file, cella(prima, i), cella(dopo, i), static_cast<int64_t>(i), d);
    }
  }
  // Mark and stretch findings follow every object finding.
  confronta_marche(file, prima, dopo, d);
  confronta_tratti(file, prima, dopo, d);
}

void confronta_punti(const std::string& file, const std::array<punto, numero_punti>& prima,
                     const std::array<punto, numero_punti>& dopo, std::vector<differenza>& d) {
  // Findings come in this order: stations, then signboard texts, then header slots.
  confronta_stazioni(file, prima, dopo, d);
  confronta_cartelli(file, prima, dopo, d);
  confronta_intestazione(file, prima, dopo, d);
}

void confronta_tracciati(const std::string& file, const piano_per_metro& prima, const piano_per_metro& dopo,
                         std::vector<differenza>& d) {
  // A different last metre is reported, and the comparison then continues over the metres both
  // plans have.
  if (prima.ultimo_metro != dopo.ultimo_metro) {
    trova(d, file, "size", formato("plan of metres 0 to %d -> 0 to %d (L)", prima.ultimo_metro, dopo.ultimo_metro),
          {{"old_last_metre", prima.ultimo_metro}, {"new_last_metre", dopo.ultimo_metro}});
  }
  const int64_t comune = std::min(prima.ultimo_metro, dopo.ultimo_metro);
  int64_t parte = -1;
  // Stops at the first metre where the plans differ.
  for (int64_t m = 0; m <= comune && parte < 0; ++m) {
    if (!stesso_metro(prima, dopo, static_cast<size_t>(m))) parte = m;
  }
  // Nothing is reported only when the plans have the same length and agree at every metre.
  if (parte < 0 && prima.ultimo_metro == dopo.ultimo_metro) return;
  int64_t fine_a = -1, fine_b = -1;
  const double distanza = distanza_finale(prima, dopo, fine_a, fine_b);
  // Without a differing metre, the plans differ only in length, and the text says how far they
  // agree.
  std::string testo = parte >= 0 ? formato("the plans part at metre %lld", static_cast<long long>(parte))
                                  : formato("the plans agree over metres 0 to %lld", static_cast<long long>(comune));
  // The distance is added only when both last points could be placed.
  if (distanza >= 0) {
    aggiungi(testo, "; their last points (metre %lld and metre %lld) stand %.3f m apart",
             static_cast<long long>(fine_a), static_cast<long long>(fine_b), distanza);
  }
  trova(d, file, "plan", testo,
        {{"parts_at_metre", parte >= 0 ? valore_json(parte) : valore_json()},
         {"old_last_point", fine_a},
         {"new_last_point", fine_b},
         {"end_distance_m", distanza >= 0 ? valore_json(distanza) : valore_json()}});
}

// One finding as a text line: "file: text".
std::string riga_differenza(const differenza& x) { return x.file + ": " + x.testo; }

// The finding's own JSON keys are copied to the top level after file, kind and text, so any key
// with one of those names replaces it.
valore_json json_differenza(const differenza& x) {
  valore_json j = {{"file", json_messaggio(x.file)}, {"kind", x.genere}, {"text", json_messaggio(x.testo)}};
  for (const auto& [nome, valore] : x.json.items()) j[nome] = valore;
  return j;
}
