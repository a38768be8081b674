// The language server in process, for the tests.
#include "prova_lingua.h"

#include "editing/documenti_aperti.h"

using json = valore_json;

// Every message the server sends is parsed into `uscite` and every log line goes to `registro`.
// The initialize request (id 1) and the initialized notification go in one batch, so each test
// starts from a server that has finished the handshake; initialization options are added only when
// given.
servitore_di_prova::servitore_di_prova(json capacita, json opzioni) {
  prepara_servitore(s, opzioni_lingua{});
  s.invia = [this](const std::string& m) { uscite.push_back(json::parse(m)); };
  s.registra = [this](const std::string& r) { registro.push_back(r); };
  json p = {{"capabilities", capacita}};
  if (!opzioni.is_null()) p["initializationOptions"] = opzioni;
  lotto({{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", p}},
         {{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}}});
}

void servitore_di_prova::lotto(const std::vector<json>& messaggi) {
  std::vector<std::string> testi;
  for (const json& m : messaggi) testi.push_back(m.dump());
  tratta_lotto(s, testi);
}

json servitore_di_prova::chiedi(const std::string& metodo, json parametri) {
  // The reply is looked for by id among all outputs gathered so far, and null is returned when
  // none carries it, so it must have been sent by the time the batch has been handled.
  const int64_t id = prossimo_id++;
  lotto({{{"jsonrpc", "2.0"}, {"id", id}, {"method", metodo}, {"params", parametri}}});
  for (const json& u : uscite) {
    if (u.contains("id") && u["id"] == id) return u;
  }
  return nullptr;
}

void servitore_di_prova::notifica(const std::string& metodo, json parametri) {
  lotto({{{"jsonrpc", "2.0"}, {"method", metodo}, {"params", parametri}}});
}

void servitore_di_prova::apri(const std::string& uri, const std::string& testo, int64_t versione) {
  notifica("textDocument/didOpen",
           {{"textDocument", {{"uri", uri}, {"languageId", "scenario"}, {"version", versione}, {"text", testo}}}});
}

json servitore_di_prova::diagnostiche(const std::string& uri) const {
  // Searches from the newest output back, so the latest diagnostics published for the uri win;
  // null when none was published.
  for (auto u = uscite.rbegin(); u != uscite.rend(); ++u) {
    if ((*u).value("method", "") == "textDocument/publishDiagnostics" && (*u)["params"]["uri"] == uri) {
      return (*u)["params"]["diagnostics"];
    }
  }
  return nullptr;
}

testo_con_cursore con_cursore(const std::string& marcato) {
  testo_con_cursore t;
  const size_t i = marcato.find('|');
  // With no mark, substr(0, npos) keeps the whole text and nothing is removed.
  t.testo = marcato.substr(0, i) + (i == std::string::npos ? "" : marcato.substr(i + 1));
  if (i == std::string::npos) return t;
  size_t inizio_riga = 0;
  for (size_t k = 0; k < i; ++k) {
    if (marcato[k] == '\n') {
      ++t.riga;
      inizio_riga = k + 1;
    }
  }
  const std::string prima = marcato.substr(inizio_riga, i - inizio_riga);
  for (size_t k = 0; k < prima.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(prima[k]);
    if ((c & 0xC0) == 0x80) continue;
    t.carattere += c >= 0xF0 ? 2 : 1;
  }
  return t;
}

json posizione(int64_t riga, int64_t carattere) { return {{"line", riga}, {"character", carattere}}; }

// The text document and position pair that position-based requests take as their parameters.
json documento(const std::string& uri, const testo_con_cursore& t) {
  return {{"textDocument", {{"uri", uri}}}, {"position", posizione(t.riga, t.carattere)}};
}

std::string uri_di_file(const std::filesystem::path& file) { return uri_da_percorso(file); }
