// The lines `scenario dump` prints for each kind of compiled file.
#include "examine/stampa_compilati.h"

#include <cmath>
#include <numbers>

#include "platform/formato.h"
#include "examine/geometria_tracciato.h"
#include "examine/termini_autore.h"
#include "model/lettura_compilati.h"
#include "model/testo_uscita.h"
#include "model/valori_json.h"

namespace {

// Turns radians into degrees for the plan's headings and turns; 1 rad gives 57.296 deg, as the
// plan test shows.
double gradi(double radianti) { return radianti * 180 / std::numbers::pi; }

// Field names and values of one record, written once for both outputs: a
// line of text, or the members of a JSON object.
struct campi {
  // Picks the output once per record: in JSON mode only `oggetto` is filled and `riga` stays
  // empty, in text mode only `riga` grows.
  bool json;
  // Starts with the caller's prefix, such as "cell 3 (150 m): ", and the fields are appended after
  // it.
  std::string riga;
  valore_json oggetto = valore_json::object();
  // True until the first field is named, so that field gets no space between it and the prefix.
  bool primo = true;

  // Puts a space before every field but the first, then "name=". Notes such as " (150 km/h)" are
  // appended straight to `riga` without passing here, so they leave `primo` as it is.
  void nome_campo(const char* nome) {
    riga += primo ? "" : " ";
    aggiungi(riga, "%s=", nome);
    primo = false;
  }
  void numero(const char* nome, long long v) {
    if (json) {
      oggetto[nome] = v;
      return;
    }
    nome_campo(nome);
    aggiungi(riga, "%lld", v);
  }
  // JSON gets the bytes through `json_1252`, which per the tests turns 0xE8 into è and keeps 0x81
  // as U+0081. The text line gets `citazione_testo`, which per the tests wraps the name in quotes
  // and escapes inner quotes with a backslash.
  void testo(const char* nome, const std::string& v) {
    if (json) {
      oggetto[nome] = json_1252(v);
      return;
    }
    nome_campo(nome);
    riga += citazione_testo(v);
  }
};

// The records of one file: lines of text, or a JSON object with its records
// one a line, opened with `testa`.
struct elenco_record {
  // Records go straight into the caller's string, so that string must outlive this object.
  std::string& uscita;
  bool json;
  elenco_json elenco{};

  // In JSON mode the header `testa` is written now and opens the "records" list. In text mode
  // `testa` is ignored, because the caller has already printed its own header line.
  elenco_record(std::string& u, bool j, const valore_json& testa) : uscita(u), json(j) {
    if (json) elenco = apri_elenco_json(uscita, testa, "records", 4);
  }
  // Each record becomes one line in either mode: a list entry in JSON, or the text line plus a
  // break.
  void aggiungi(const campi& f) {
    if (json) {
      voce_elenco_json(elenco, f.oggetto);
    } else {
      uscita += f.riga + "\n";
    }
  }
  // Must follow the last `aggiungi` in JSON mode, or the list and object stay open. In text mode
  // it does nothing.
  void chiudi() {
    if (json) chiudi_elenco_json(elenco);
  }
};

// The stored fields, then the same in the author's terms: the stretch's speed
// and gradient in their units and the object with the row's own values.
campi campi_cella(const cella_percorso& c, int64_t indice, bool json) {
  // The decoding gives the cell's metre, its speed, its gradient and any object. In the tests,
  // index 3 gives 150 m, `velocita` 30 gives 150 km/h and `pendenza` 100 gives gradient 0.
  const cella_decodificata o = decodifica_cella(c, indice);
  const long long inizio = o.metro_cella;
  // In text, the index and metre go in the line's prefix. In JSON they become the members "cell"
  // and "metre" instead.
  campi f{json, json ? "" : formato("cell %lld (%lld m): ", static_cast<long long>(indice), inizio)};
  if (json) {
    f.numero("cell", indice);
    f.numero("metre", inizio);
  }
  f.numero("tipo", c.tipo);
  f.numero("valore_1", c.valore_1);
  f.numero("valore_2", c.valore_2);
  f.numero("valore_3", c.valore_3);
  f.numero("valore_4", c.valore_4);
  f.numero("tempo", c.tempo);
  f.numero("marca", c.marca);
  f.numero("montagna", c.montagna);
  f.numero("velocita", c.velocita);
  // The decoded speed is a bare parenthesis after `velocita` in text, but its own member
  // "speed_kmh" in JSON. The gradient below works the same way.
  if (json) {
    f.numero("speed_kmh", o.velocita_kmh);
  } else {
    aggiungi(f.riga, " (%d km/h)", o.velocita_kmh);
  }
  f.numero("pendenza", c.pendenza);
  if (json) {
    f.numero("gradient", o.pendenza);
  } else {
    aggiungi(f.riga, " (gradient %d)", o.pendenza);
  }
  f.numero("aderenza", c.aderenza);
  // Only a cell whose decoding names a kind of object gets an object part. In text it follows ";
  // ", as in "; signal at 100 m: ...".
  if (!o.genere.empty()) {
    if (json) {
      f.oggetto["object"] = json_oggetto(o);
    } else {
      f.riga += "; " + testo_oggetto(o);
    }
  }
  return f;
}

// `slot` indexes the array unchecked, so callers pass 0 to `numero_punti` - 1.
campi campi_punto(const std::array<punto, numero_punti>& punti, int slot, bool json) {
  const punto& p = punti[static_cast<size_t>(slot)];
  std::string ruolo = ruolo_slot(punti, slot);
  campi f{json, json ? "" : formato("slot %d (%s): ", slot, ruolo.c_str())};
  if (json) {
    f.numero("slot", slot);
    f.testo("role", ruolo);
  }
  f.numero("tipo", p.tipo);
  f.numero("inizio", p.inizio);
  f.numero("fine", p.fine);
  f.numero("posizione", p.posizione);
  f.numero("scelta_a", p.scelta_a);
  f.testo("nome", p.nome);
  f.numero("valore_a", p.valore_a);
  f.numero("valore_b", p.valore_b);
  f.numero("valore_c", p.valore_c);
  f.numero("valore_d", p.valore_d);
  f.numero("valore_e", p.valore_e);
  f.numero("scelta_d", p.scelta_d);
  f.numero("valore_f", p.valore_f);
  f.numero("scelta_c", p.scelta_c);
  f.numero("scelta_b", p.scelta_b);
  f.numero("orario", p.orario);
  // A station's time of day, for people; slot 85 keeps a check code there.
  if (!json && slot >= slot_punti::prima_stazione && slot <= slot_punti::primo_cartello && p.orario > 0) {
    // Splits seconds of the day into hh:mm:ss; 67335 gives 18 h, 1122 min % 60 = 42, and 15 s, so
    // 18:42:15. A zero `orario` prints no time.
    aggiungi(f.riga, " (%02d:%02d:%02d)", p.orario / 3600, p.orario / 60 % 60, p.orario % 60);
  }
  return f;
}

// A sample of the plan: its point and heading where the metre has them.
campi campione_tracciato(const piano_per_metro& piano, int64_t metro, bool json) {
  // Point and heading are looked up separately: in the test, metre 0 has a point but no heading,
  // and metre 4000 has neither.
  punto_piano p;
  const bool ha_punto = punto_al_metro(piano, metro, p);
  double d = 0;
  const bool ha_direzione = direzione_al_metro(piano, metro, d);
  campi f{json, json ? "" : formato("metre %lld:", static_cast<long long>(metro))};
  if (json) {
    f.oggetto["metre"] = metro;
    f.oggetto["x"] = ha_punto ? valore_json(p.x) : valore_json();
    f.oggetto["y"] = ha_punto ? valore_json(p.y) : valore_json();
    f.oggetto["heading_rad"] = ha_direzione ? valore_json(d) : valore_json();
    return f;
  }
  if (ha_punto) {
    aggiungi(f.riga, " x=%.3f y=%.3f", p.x, p.y);
  } else {
    // A metre with no point prints "empty", and its heading is left out when it has none.
    f.riga += " empty";
  }
  if (ha_direzione) aggiungi(f.riga, " heading=%.6f rad (%.3f deg)", d, gradi(d));
  return f;
}

// What `dump --json` says of a plan before its samples.
valore_json testa_tracciato(const std::string& file, size_t byte, const piano_per_metro& piano,
                            const riepilogo_tracciato& r) {
  // Each metre holds two elements, x and y, so ultimo_metro 4000 gives 8002. Tag counts are stored
  // as empty, integer, real, at indices 0, 1 and 2.
  valore_json j = {{"file", json_messaggio(file)},
                   {"kind", "plan"},
                   {"bytes", byte},
                   {"elements", 2 * (static_cast<long long>(piano.ultimo_metro) + 1)},
                   {"last_metre", piano.ultimo_metro}};
  valore_json& tag = j["tags"] = valore_json::array();
  for (size_t k = 0; k < 2; ++k) {
    tag.push_back({{"component", k}, {"empty", r.conteggi[k][0]}, {"integer", r.conteggi[k][1]},
                   {"real", r.conteggi[k][2]}});
  }
  j["metres_with_point"] = r.metri_con_punto;
  // A negative `primo_punto` means no metre holds a point, so the first and last points and the
  // box are left out.
  if (r.primo_punto >= 0) {
    j["first_point"] = r.primo_punto;
    j["last_point"] = r.ultimo_punto;
    j["bounding_box"] = {{"x_min", r.x_minimo}, {"x_max", r.x_massimo}, {"y_min", r.y_minimo}, {"y_max", r.y_massimo}};
  }
  j["drawn_length_m"] = r.lunghezza_disegnata;
  j["turn_net_rad"] = r.svolta_netta;
  j["turn_net_deg"] = gradi(r.svolta_netta);
  j["turn_total_rad"] = r.svolta_totale;
  j["turn_total_deg"] = gradi(r.svolta_totale);
  return j;
}

// `tutto` forces a step of 1; a step of 0 or less gives no samples at all. The last metre is
// always added: with ogni 1000 and last metre 4500 the samples are 0, 1000, 2000, 3000, 4000 and
// 4500, while with last metre 4000 they stop at 4000.
std::vector<int64_t> metri_campione(const piano_per_metro& piano, const scelta_stampa& scelta) {
  std::vector<int64_t> metri;
  int64_t passo = scelta.tutto ? 1 : scelta.ogni;
  if (passo <= 0) return metri;
  for (int64_t m = 0; m <= piano.ultimo_metro; m += passo) metri.push_back(m);
  if (!metri.empty() && metri.back() != piano.ultimo_metro) metri.push_back(piano.ultimo_metro);
  return metri;
}


}  // namespace

// `montagna`, `velocita`, `pendenza` and `aderenza` are not looked at, so a cell with only scenery
// (montagna 2 in the test) stays hidden by default.
bool cella_notevole(const cella_percorso& c) {
  return c.tipo != tipo_cella::libera || c.marca != 0 || c.valore_1 != 0 || c.valore_2 != 0 || c.valore_3 != 0 ||
         c.valore_4 != 0 || c.tempo != 0;
}

// Station slots run from `prima_stazione` up to the slot equal to the station count, and the slot
// number is printed as the station number. Signboard texts fill downward from `primo_cartello`:
// with 1 text, only that slot. The station test comes first. Every other slot without a fixed
// role, empty or not, is "unused".
std::string ruolo_slot(const std::array<punto, numero_punti>& punti, int slot) {
  int stazioni = numero_stazioni(punti);
  int cartelli = numero_cartelli(punti);
  if (slot >= slot_punti::prima_stazione && slot <= stazioni) return formato("station %d", slot);
  if (slot <= slot_punti::primo_cartello && slot > slot_punti::primo_cartello - cartelli) return "signboard text";
  switch (slot) {
    case slot_punti::progressiva_tre: case slot_punti::progressiva_due: case slot_punti::progressiva_uno:
      return "kilometre reference";
    case slot_punti::figure: return "train and line figures";
    case slot_punti::intestazione_linea: return "line header";
    case slot_punti::intestazione_treno: return "train header";
    default: return "unused";
  }
}

// Built by the same code as the dump records, so a single slot has the same keys as an entry of
// "records".
valore_json json_slot(const std::array<punto, numero_punti>& punti, int slot) {
  return campi_punto(punti, slot, true).oggetto;
}

void stampa_celle(const std::string& file, size_t byte, const std::vector<cella_percorso>& celle,
                  const scelta_stampa& scelta, std::string& uscita) {
  // The count is taken in a first pass because both headers carry it before any record is written.
  int64_t mostrate = 0;
  for (const cella_percorso& c : celle) mostrate += scelta.tutto || cella_notevole(c);
  // An empty vector gives -1, so the header reads "cells 0 to -1".
  long long ultima = static_cast<long long>(celle.size()) - 1;
  if (!scelta.json) {
    aggiungi(uscita, "%s: track cells 0 to %lld (%zu cells, %zu bytes), %lld shown\n", file.c_str(), ultima,
             celle.size(), byte, static_cast<long long>(mostrate));
  }
  elenco_record record(uscita, scelta.json,
                       {{"file", json_messaggio(file)},
                        {"kind", "track cells"},
                        {"bytes", byte},
                        {"cells", celle.size()},
                        {"shown", mostrate}});
  for (size_t i = 0; i < celle.size(); ++i) {
    if (scelta.tutto || cella_notevole(celle[i])) {
      record.aggiungi(campi_cella(celle[i], static_cast<int64_t>(i), scelta.json));
    }
  }
  record.chiudi();
}

void stampa_punti(const std::string& file, size_t byte, const std::array<punto, numero_punti>& punti,
                  const scelta_stampa& scelta, std::string& uscita) {
  int mostrati = 0;
  // Counts slots that are shown, not stations or texts: in the test, 2 stations and 1 text plus
  // the line header slot make 4.
  for (const punto& p : punti) mostrati += scelta.tutto || !punto_vuoto(p);
  if (!scelta.json) {
    aggiungi(uscita, "%s: point table, %d slots (%zu bytes): %d stations, %d signboard texts, %d shown\n",
             file.c_str(), numero_punti, byte, numero_stazioni(punti), numero_cartelli(punti), mostrati);
  }
  elenco_record record(uscita, scelta.json,
                       {{"file", json_messaggio(file)},
                        {"kind", "point table"},
                        {"bytes", byte},
                        {"slots", numero_punti},
                        {"stations", numero_stazioni(punti)},
                        {"signboard_texts", numero_cartelli(punti)},
                        {"shown", mostrati}});
  for (int slot = 0; slot < numero_punti; ++slot) {
    if (scelta.tutto || !punto_vuoto(punti[static_cast<size_t>(slot)])) {
      record.aggiungi(campi_punto(punti, slot, scelta.json));
    }
  }
  record.chiudi();
}

void stampa_tracciato(const std::string& file, size_t byte, const piano_per_metro& piano,
                      const scelta_stampa& scelta, std::string& uscita) {
  // The summary is computed in both modes, but text shows its point lines only when some metre
  // holds a point.
  const riepilogo_tracciato r = riassumi_tracciato(piano);
  const std::vector<int64_t> metri = metri_campione(piano, scelta);
  if (scelta.json) {
    const valore_json testa = testa_tracciato(file, byte, piano, r);
    // With no samples the JSON header is written alone, on one line, with no "samples" key.
    if (metri.empty()) {
      uscita += json_in_riga(testa);
      return;
    }
    elenco_json campioni = apri_elenco_json(uscita, testa, "samples", 4);
    for (int64_t m : metri) voce_elenco_json(campioni, campione_tracciato(piano, m, true).oggetto);
    chiudi_elenco_json(campioni);
    return;
  }
  const long long ultimo = piano.ultimo_metro;
  aggiungi(uscita, "%s: line plan, metres 0 to %lld in 2 components (%lld elements, %zu bytes)\n", file.c_str(),
           ultimo, 2 * (ultimo + 1), byte);
  for (size_t k = 0; k < 2; ++k) {
    // Printed as integer, real, empty, which is not the stored order (empty, integer, real).
    aggiungi(uscita, "  component %zu (%s): %lld integer, %lld real, %lld empty\n", k, k == 0 ? "x" : "y",
             static_cast<long long>(r.conteggi[k][1]), static_cast<long long>(r.conteggi[k][2]),
             static_cast<long long>(r.conteggi[k][0]));
  }
  if (r.primo_punto < 0) {
    uscita += "  no metre holds a point\n";
  } else {
    aggiungi(uscita, "  points: %lld metres, from metre %lld to %lld\n", static_cast<long long>(r.metri_con_punto),
             static_cast<long long>(r.primo_punto), static_cast<long long>(r.ultimo_punto));
    aggiungi(uscita, "  bounding box: x %.3f to %.3f m, y %.3f to %.3f m (%.3f km by %.3f km)\n", r.x_minimo,
             r.x_massimo, r.y_minimo, r.y_massimo, (r.x_massimo - r.x_minimo) / 1000,
             (r.y_massimo - r.y_minimo) / 1000);
    aggiungi(uscita, "  drawn length: %.3f m\n", r.lunghezza_disegnata);
    aggiungi(uscita, "  turn of the heading: net %+.6f rad (%+.3f deg), total %.6f rad (%.3f deg)\n",
             r.svolta_netta, gradi(r.svolta_netta), r.svolta_totale, gradi(r.svolta_totale));
  }
  // Samples follow the summary lines: 7 lines when points exist, as the tests count.
  for (int64_t m : metri) uscita += campione_tracciato(piano, m, false).riga + "\n";
}
