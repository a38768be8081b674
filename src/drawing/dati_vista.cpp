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
#include "model/testo_uscita.h"
#include "platform/formato.h"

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
  return {c.tipo,     c.valore_1, c.valore_2,     c.valore_3, c.valore_4, c.tempo,     c.marca,
          c.montagna, c.velocita, d.velocita_kmh, c.pendenza, d.pendenza, c.aderenza};
}

std::string nome_pagina(const punto& slot, const std::string& dato) {
  return slot.nome.empty() ? stringa_json_utf8(dato) : stringa_json(slot.nome);
}

void aggiungi_piano(std::string& j, const scenario_compilato& s) {
  std::string nota;
  if (s.tracciato.ultimo_metro < 0) {
    nota = "the scenario was compiled without a plan";
  } else if (auto guasto = controlla_piano(s.tracciato)) {
    nota = "the plan is not drawn: " + guasto->motivo;
  }
  const auto tratti = nota.empty() ? sfoltisci_piano(s.tracciato) : std::vector<std::vector<punto_sfoltito>>{};
  if (nota.empty() && tratti.empty()) nota = "the plan holds no points to draw";
  if (!nota.empty()) {
    j += ",\n\"plan\": null, \"plan_note\": " + stringa_json_utf8(nota);
    return;
  }
  double x0 = tratti[0][0].x, x1 = x0, y0 = tratti[0][0].y, y1 = y0;
  j += ",\n\"plan\": {\"runs\": [";
  for (size_t t = 0; t < tratti.size(); ++t) {
    j += t == 0 ? "[" : ",\n[";
    for (size_t i = 0; i < tratti[t].size(); ++i) {
      const punto_sfoltito& p = tratti[t][i];
      aggiungi(j, "%s%d,%.2f,%.2f", i == 0 ? "" : ",", p.metro, p.x, p.y);
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    j += "]";
  }
  aggiungi(j, "], \"box\": [%.2f, %.2f, %.2f, %.2f]}", x0, y0, x1, y1);
}

void aggiungi_celle(std::string& j, const std::vector<cella_percorso>& celle) {
  j += ",\n\"fields\": [";
  for (size_t k = 0; k < std::size(campi_cella); ++k) aggiungi(j, "%s\"%s\"", k == 0 ? "" : ", ", campi_cella[k]);
  j += "]";
  std::map<valori_cella, size_t> tavolozza;
  std::vector<const valori_cella*> in_ordine;
  std::string serie;
  size_t ripetute = 0, ultima = 0;
  std::string oggetti;
  for (size_t i = 0; i < celle.size(); ++i) {
    const cella_decodificata d = decodifica_cella(celle[i], static_cast<int64_t>(i));
    if (!d.genere.empty()) aggiungi(oggetti, "%s[%zu, %s]", oggetti.empty() ? "" : ",\n", i, json_oggetto(d).c_str());
    const auto [voce, nuova] = tavolozza.try_emplace(valori_di(celle[i], d), tavolozza.size());
    if (nuova) in_ordine.push_back(&voce->first);
    if (ripetute > 0 && voce->second != ultima) {
      aggiungi(serie, "%s%zu,%zu", serie.empty() ? "" : ",", ripetute, ultima);
      ripetute = 0;
    }
    ultima = voce->second;
    ripetute += 1;
  }
  if (ripetute > 0) aggiungi(serie, "%s%zu,%zu", serie.empty() ? "" : ",", ripetute, ultima);
  j += ",\n\"palette\": [";
  for (size_t v = 0; v < in_ordine.size(); ++v) {
    j += v == 0 ? "[" : ",\n[";
    for (size_t k = 0; k < in_ordine[v]->size(); ++k) aggiungi(j, "%s%d", k == 0 ? "" : ",", (*in_ordine[v])[k]);
    j += "]";
  }
  j += "],\n\"runs\": [" + serie + "],\n\"objects\": [" + oggetti + "]";
}

void aggiungi_slot(std::string& j, const char* nome, const std::array<punto, numero_punti>& punti, int da, int a,
                   int passo) {
  aggiungi(j, ",\n\"%s\": [", nome);
  for (int slot = da; slot != a; slot += passo) j += (slot == da ? "" : ",\n") + json_slot(punti, slot);
  j += "]";
}

void aggiungi_chilometri(std::string& j, const std::array<punto, numero_punti>& punti) {
  j += ",\n\"kilometres\": {\"slots\": [";
  for (int slot = slot_punti::progressiva_tre; slot <= slot_punti::progressiva_uno; ++slot) {
    j += (slot == slot_punti::progressiva_tre ? "" : ", ") + json_slot(punti, slot);
  }
  j += "], \"counts\": [";
  const auto conteggi = riferimenti_chilometrici(punti);
  for (size_t i = 0; i < conteggi.size(); ++i) {
    const riferimento_chilometrico& r = conteggi[i];
    aggiungi(j, "%s{\"slot\": %d, \"from\": %lld, \"base\": %lld, \"sign\": %d}", i == 0 ? "" : ", ", r.slot,
             static_cast<long long>(r.da), static_cast<long long>(r.base), r.segno);
  }
  j += "]}";
}

void aggiungi_rallentamenti(std::string& j, const oggetti_linea& o) {
  j += ",\n\"slowdowns\": [";
  for (size_t i = 0; i < o.rallentamenti.size(); ++i) {
    const rallentamento_disegnato& r = o.rallentamenti[i];
    aggiungi(j, "%s{\"start\": %lld, \"end\": %lld, \"warning\": %lld, \"speed\": %d}", i == 0 ? "" : ", ",
             static_cast<long long>(r.inizio), static_cast<long long>(r.fine), static_cast<long long>(r.avviso),
             r.velocita);
  }
  j += "]";
}

void aggiungi_orario(std::string& j, const scenario_compilato& s) {
  const controllo_orario c = controlla_orario(s.percorso, s.punti);
  aggiungi(j, ",\n\"timetable\": {\"clock\": %lld, \"legs\": [", static_cast<long long>(c.partenza));
  for (size_t i = 0; i < c.tratte.size(); ++i) {
    const tratta& t = c.tratte[i];
    aggiungi(j, "%s{\"slot\": %d, \"name\": ", i == 0 ? "" : ",\n", t.slot);
    j += stringa_json_utf8(nome_stazione(t.nome, t.slot));
    aggiungi(j, ", \"metre\": %lld, \"time\": %lld, \"from_slot\": %d, \"from_name\": ", static_cast<long long>(t.posizione),
             static_cast<long long>(t.orario), t.slot_da);
    j += stringa_json_utf8(nome_stazione(t.nome_da, t.slot_da != 0 ? t.slot_da : c.slot_partenza));
    aggiungi(j, ", \"from_metre\": %lld, \"from_time\": %lld, \"scheduled\": %lld, \"least\": %lld, \"no_limit\": %lld",
             static_cast<long long>(t.da_posizione), static_cast<long long>(t.da_orario), static_cast<long long>(t.previsto),
             static_cast<long long>(t.minimo.secondi), static_cast<long long>(t.minimo.metri_senza_limite));
    aggiungi(j, ", \"outcome\": \"%s\", \"message\": ", esito_in_parole(t.esito));
    j += stringa_json_utf8(testo_rilievo(c, t)) + ", \"run\": [";
    const std::vector<punto_corsa> corsa = corsa_piu_veloce(c.limiti, t.da_posizione, t.posizione);
    for (size_t k = 0; k < corsa.size(); ++k) {
      aggiungi(j, "%s%lld,%.2f", k == 0 ? "" : ",", static_cast<long long>(corsa[k].metro), corsa[k].secondi);
    }
    j += "]}";
  }
  j += "],\n\"notes\": [";
  for (size_t i = 0; i < c.note.size(); ++i) j += (i == 0 ? "" : ", ") + stringa_json_utf8(c.note[i].testo);
  j += "]}";
}

std::string json_riga(long long chiave, const riga_collegata& r) {
  return formato("[%lld, %d, %d, ", chiave, r.descrizione == in_linea ? 0 : 1, r.riga) + stringa_json(r.testo) + "]";
}

void aggiungi_righe(std::string& j, const righe_collegate* righe) {
  static const righe_collegate nessuna{stato_righe::assenti, "no descriptions at hand", {}, {}, {}, {}};
  const righe_collegate& r = righe != nullptr ? *righe : nessuna;
  const char* stato = r.stato == stato_righe::collegate ? "linked" : r.stato == stato_righe::superate ? "stale" : "none";
  aggiungi(j, ",\n\"rows\": {\"state\": \"%s\", \"note\": ", stato);
  j += stringa_json_utf8(r.nota) + ", \"files\": [" + stringa_json_utf8(r.file[0]) + ", " +
       stringa_json_utf8(r.file[1]) + "],\n\"cells\": [";
  bool primo = true;
  for (const auto& [cella, riga] : r.celle) {
    j += (primo ? "" : ",\n") + json_riga(cella, riga);
    primo = false;
  }
  j += "],\n\"slots\": [";
  primo = true;
  for (const auto& [slot, riga] : r.slot) {
    j += (primo ? "" : ",\n") + json_riga(slot, riga);
    primo = false;
  }
  j += "],\n\"added\": [";
  primo = true;
  for (const auto& [cella, regola] : r.aggiunte) {
    aggiungi(j, "%s[%lld, ", primo ? "" : ", ", static_cast<long long>(cella));
    j += stringa_json_utf8(regola) + "]";
    primo = false;
  }
  j += "]}";
}

}  // namespace

scenario_compilato scenario_dell_area(const area_lavoro& a) {
  scenario_compilato s;
  s.percorso.assign(a.percorso.begin(), a.percorso.end());
  s.punti = a.punti;
  if (a.scrivi_tracciato != 0) s.tracciato = metri_del_piano(a.tracciato);
  return s;
}

std::string json_scenario(const scenario_compilato& s, const std::string& nome_linea, const std::string& nome_treno,
                          const righe_collegate* righe) {
  const oggetti_linea oggetti = oggetti_lungo_linea(s);
  std::string j = "{\"line\": " + nome_pagina(s.punti[slot_punti::intestazione_linea], nome_linea) +
                  ", \"train\": " + nome_pagina(s.punti[slot_punti::intestazione_treno], nome_treno);
  aggiungi(j, ",\n\"length\": %lld, \"cells\": %zu", static_cast<long long>(oggetti.fine_linea), s.percorso.size());
  aggiungi_piano(j, s);
  aggiungi_celle(j, s.percorso);
  const int stazioni = numero_stazioni(s.punti), cartelli = numero_cartelli(s.punti);
  aggiungi_slot(j, "stations", s.punti, slot_punti::prima_stazione, slot_punti::prima_stazione + stazioni, 1);
  aggiungi_slot(j, "signboards", s.punti, slot_punti::primo_cartello, slot_punti::primo_cartello - cartelli, -1);
  aggiungi_chilometri(j, s.punti);
  aggiungi_rallentamenti(j, oggetti);
  aggiungi_orario(j, s);
  aggiungi_righe(j, righe);
  return j + "}";
}

std::string json_dati_pagina(std::string_view scenario) {
  std::string j = "{\"format\": 1, \"scenario\": ";
  j += scenario.empty() ? std::string_view("null") : scenario;
  return j + "}";
}
