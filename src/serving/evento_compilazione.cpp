// One compilation's outcome as the JSON of serve's event.
#include "serving/evento_compilazione.h"

#include <map>
#include <span>
#include <utility>

#include "model/testo_uscita.h"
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
std::string json_autore(std::string_view t) { return utf8_oltre_ascii(t) ? stringa_json_utf8(t) : stringa_json(t); }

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
std::string json_messaggio(const messaggio& m, const std::string& nota, bool come_errore,
                           std::span<const testo_letto> testi, std::map<std::string, righe_di_testo>& righe) {
  const riga_mostrata riga = riga_di(m, testi, righe);
  std::string json = "{\"file\": " + (m.file.empty() ? std::string("null") : json_autore(m.file)) +
                     ", \"line\": " + (m.riga > 0 ? std::to_string(m.riga) : std::string("null")) +
                     ", \"column\": " + std::to_string(riga.testo.empty() ? 0 : riga.colonna);
  if (come_errore) {
    json += ", \"code\": " + std::to_string(m.codice) + ", \"where\": " + json_autore(m.dove) +
            ", \"explain\": " + stringa_json_messaggio(m.codice != 0 ? "scenario explain " + std::to_string(m.codice) : "") +
            ", \"note\": " + json_autore(nota);
  }
  if (!m.errore) json += ", \"kind\": " + stringa_json_messaggio(m.tipo);
  return json + ", \"message\": " + json_autore(m.testo) + ", \"row\": " + json_autore(riga.testo) + "}";
}

}  // namespace

std::string json_compilazione(int32_t numero, int stato, const richiesta_compilazione& r,
                              const esito_scrittura& esito, disegno_evento disegno) {
  const esito_compilazione& c = esito.compilazione;
  const testo_letto testi[] = {{r.file[0], esito.testi.linea}, {r.file[1], esito.testi.treno}};
  std::map<std::string, righe_di_testo> righe;
  const bool severo = r.severo && c.avvisi_trovati > 0;  // the warnings are listed as its errors
  const std::string riassunto = riassunto_compilazione(r, c);
  std::string json = "{\"compilation\": " + std::to_string(numero) + ", \"exit\": " + std::to_string(stato) +
                     ", \"outcome\": " + stringa_json_messaggio(esito_in_parole(stato)) + ", \"summary\": " +
                     stringa_json_messaggio(riassunto) + ", \"drawing\": " + stringa_json_messaggio(disegno_in_parole(disegno)) +
                     ", \"errors\": [";
  std::string separa;
  for (const problema_trovato& p : c.problemi) {
    json += std::exchange(separa, ", ") + json_messaggio(p.m, p.nota, true, testi, righe);
  }
  if (severo) {
    for (const messaggio& m : c.avvisi) json += std::exchange(separa, ", ") + json_messaggio(m, "", true, testi, righe);
  }
  json += "], \"warnings\": [";
  separa.clear();
  if (!severo) {
    for (const messaggio& m : c.avvisi) json += std::exchange(separa, ", ") + json_messaggio(m, "", false, testi, righe);
  }
  json += "]";
  if (esito.guasto) json += ", \"trouble\": " + json_autore(descrivi(*esito.guasto));
  return json + "}";
}

std::string json_evento(const std::string& compilazione, const std::string& dati_pagina) {
  const std::string vivo = "{\"live\": " + compilazione;
  const size_t apertura = dati_pagina.find('{');
  const size_t chiusura = dati_pagina.rfind('}');
  if (apertura == std::string::npos || chiusura == std::string::npos || chiusura <= apertura) return vivo + "}";
  const std::string resto = dati_pagina.substr(apertura + 1, chiusura - apertura - 1);
  if (resto.find_first_not_of(" \t\r\n") == std::string::npos) return vivo + "}";
  return vivo + ", " + resto + "}";
}
