// One compilation's outcome as the JSON of serve's event.
#include "serving/evento_compilazione.h"

#include <map>
#include <span>
#include <utility>

#include "model/valori_json.h"
#include "model/utf8.h"

namespace {

const char* esito_in_parole(int stato) {
  switch (stato) {
    case 0: return "compiled";
    case 1: return "the scenario has a problem";
    default: return "file-system trouble";
  }
}

const char* disegno_in_parole(disegno_evento d) {
  switch (d) {
    case disegno_evento::attuale: return "current";
    case disegno_evento::ultimo_buono: return "last good";
    case disegno_evento::nessuno: break;
  }
  return "none";
}

// A text that comes from the descriptions, or names them: the descriptions are
// Windows-1252 (the simulator's code page), file names typed on the command
// line UTF-8, and a message may hold both. What is UTF-8 through and through
// is taken as such (a Windows-1252 text beyond ASCII almost never is).
valore_json json_autore(std::string_view t) { return utf8_oltre_ascii(t) ? json_utf8(t) : json_1252(t); }

// A message's row, read from its description once per file in line order,
// and cut around its column when long.
struct riga_mostrata {
  std::string testo;
  int32_t colonna = 0;
};

riga_mostrata riga_di(const messaggio& m, std::span<const testo_letto> testi,
                      std::map<std::string, righe_di_testo>& righe) {
  if (m.file.empty() || m.riga < 1) return {};
  auto r = righe.find(m.file);
  if (r == righe.end()) {
    for (const testo_letto& t : testi) {
      if (t.nome == m.file) r = righe.emplace(m.file, righe_di_testo{t.testo}).first;
    }
    if (r == righe.end()) return {};
  }
  riga_mostrata mostrata{riga_numero(r->second, m.riga), m.colonna};
  if (mostrata.testo.size() <= larghezza_riga_evento) return mostrata;
  const size_t colonna = m.colonna > 0 ? static_cast<size_t>(m.colonna - 1) : 0;
  const size_t inizio = colonna > larghezza_riga_evento / 2 ? colonna - larghezza_riga_evento / 2 : 0;
  mostrata.testo = mostrata.testo.substr(inizio, larghezza_riga_evento);
  if (m.colonna > 0) mostrata.colonna = static_cast<int32_t>(colonna - inizio + 1);
  return mostrata;
}

// A message, as an error (a warning that --strict counts as one keeps its kind).
valore_json json_messaggio_evento(const messaggio& m, const std::string& nota, bool come_errore,
                                  std::span<const testo_letto> testi, std::map<std::string, righe_di_testo>& righe) {
  const riga_mostrata riga = riga_di(m, testi, righe);
  valore_json j = {{"file", m.file.empty() ? valore_json() : json_autore(m.file)},
                   {"line", m.riga > 0 ? valore_json(m.riga) : valore_json()},
                   {"column", riga.testo.empty() ? 0 : riga.colonna}};
  if (come_errore) {
    j["code"] = m.codice;
    j["where"] = json_autore(m.dove);
    j["explain"] = m.codice != 0 ? "scenario explain " + std::to_string(m.codice) : "";
    j["note"] = json_autore(nota);
  }
  if (!m.errore) j["kind"] = json_messaggio(m.tipo);
  j["message"] = json_autore(m.testo);
  j["row"] = json_autore(riga.testo);
  return j;
}

}  // namespace

valore_json json_compilazione(int32_t numero, int stato, const richiesta_compilazione& r,
                              const esito_scrittura& esito, disegno_evento disegno) {
  const esito_compilazione& c = esito.compilazione;
  const testo_letto testi[] = {{r.file[0], esito.testi.linea}, {r.file[1], esito.testi.treno}};
  std::map<std::string, righe_di_testo> righe;
  const bool severo = r.severo && c.avvisi_trovati > 0;  // the warnings are listed as its errors
  valore_json j = {{"compilation", numero},
                   {"exit", stato},
                   {"outcome", esito_in_parole(stato)},
                   {"summary", json_messaggio(riassunto_compilazione(r, c))},
                   {"drawing", disegno_in_parole(disegno)}};
  valore_json& errori = j["errors"] = valore_json::array();
  for (const problema_trovato& p : c.problemi) errori.push_back(json_messaggio_evento(p.m, p.nota, true, testi, righe));
  if (severo) {
    for (const messaggio& m : c.avvisi) errori.push_back(json_messaggio_evento(m, "", true, testi, righe));
  }
  valore_json& avvisi = j["warnings"] = valore_json::array();
  if (!severo) {
    for (const messaggio& m : c.avvisi) avvisi.push_back(json_messaggio_evento(m, "", false, testi, righe));
  }
  if (esito.guasto) j["trouble"] = json_autore(descrivi(*esito.guasto));
  return j;
}

valore_json json_evento(valore_json compilazione, valore_json dati_pagina) {
  valore_json evento = {{"live", std::move(compilazione)}};
  if (dati_pagina.is_object()) {
    for (auto& [nome, valore] : dati_pagina.items()) evento[nome] = std::move(valore);
  }
  return evento;
}
