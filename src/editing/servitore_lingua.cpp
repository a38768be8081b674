// The language server's messages: the lifecycle, the documents' sync, and the
// requests of each feature, answered in JSON-RPC.
#include "editing/servitore_lingua.h"

#include <exception>
#include <new>
#include <system_error>

#include "editing/completamento.h"
#include "editing/correzioni.h"
#include "editing/formattazione.h"
#include "editing/passaggio_sopra.h"
#include "editing/simboli.h"
#include "platform/piattaforma.h"
#include "reading/descrizioni.h"
#include "versione_progetto.h"

namespace {

// JSON-RPC's and the protocol's error codes.
constexpr int errore_analisi = -32700;
constexpr int richiesta_non_valida = -32600;
constexpr int metodo_sconosciuto = -32601;
constexpr int parametri_non_validi = -32602;
constexpr int errore_interno = -32603;
// -32002, -32800 and -32801 are the protocol's codes for a server not initialized, a cancelled
// request and content that changed.
constexpr int non_inizializzato = -32002;
constexpr int richiesta_annullata = -32800;
constexpr int contenuto_cambiato = -32801;

// A request that cannot be answered as asked: its error code and why.
struct rifiuto {
  // Thrown from a request's handler and caught in tratta_richiesta, which answers with this code
  // and reason.
  int codice;
  std::string motivo;
};

void rispondi(servitore_lingua& s, const json_lsp& id, json_lsp risultato) {
  s.invia(json_in_riga(json_lsp({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(risultato)}})));
}

void rispondi_errore(servitore_lingua& s, const json_lsp& id, int codice, const std::string& motivo) {
  s.invia(json_in_riga(json_lsp({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", codice}, {"message", motivo}}}})));
}

// The notifications that change a document or the disk: each marks the batch for compiling, and
// each may be applied ahead of its turn when a request comes before it.
bool notifica_documento(const std::string& metodo) {
  return metodo == "textDocument/didOpen" || metodo == "textDocument/didChange" || metodo == "textDocument/didClose" ||
         metodo == "textDocument/didSave" || metodo == "workspace/didChangeWatchedFiles";
}

// A missing field, or a lookup on something that is not an object, returns one shared null, so
// chained lookups such as those in inizializza read an absent capability as null instead of
// throwing.
const json_lsp& campo(const json_lsp& oggetto, const char* nome) {
  static const json_lsp nulla;
  if (!oggetto.is_object()) return nulla;
  const auto trovato = oggetto.find(nome);
  return trovato == oggetto.end() ? nulla : *trovato;
}

// Only a JSON true counts, not the string "true" or the number 1.
bool vero(const json_lsp& j) { return j.is_boolean() && j.get<bool>(); }

// --- Lifecycle ---------------------------------------------------------------

void leggi_opzioni_iniziali(servitore_lingua& s, const json_lsp& opzioni) {
  if (campo(opzioni, "strict").is_boolean()) s.opzioni.severo = campo(opzioni, "strict").get<bool>();
  const json_lsp& codifica = campo(opzioni, "encoding");
  if (codifica.is_string()) {
    std::string c = codifica.get<std::string>();
    // Lowered in ASCII so that "UTF-8" and "CP1252" match too.
    for (char& x : c) x = static_cast<char>(x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x);
    if (c == "utf-8" || c == "utf8") {
      s.opzioni.utf8 = true;
    } else if (c == "windows-1252" || c == "cp1252") {
      s.opzioni.utf8 = false;
    } else {
      s.registra("initializationOptions: encoding takes utf-8 or windows-1252, not \"" + codifica.get<std::string>() +
                 "\"; windows-1252 is used");
    }
  }
}

json_lsp inizializza(servitore_lingua& s, const json_lsp& p) {
  const json_lsp& capacita = campo(p, "capabilities");
  const json_lsp& testo = campo(capacita, "textDocument");
  // UTF-8 columns are used only when the client lists them; UTF-16 is the default the protocol
  // assumes.
  for (const json_lsp& e : campo(campo(capacita, "general"), "positionEncodings")) {
    if (e == "utf-8") s.unita = unita_colonne::utf8;
  }
  for (const json_lsp& f : campo(campo(testo, "hover"), "contentFormat")) {
    if (f == "markdown") s.markdown = true;
  }
  s.snippet = vero(campo(campo(campo(testo, "completion"), "completionItem"), "snippetSupport"));
  s.gerarchia = vero(campo(campo(testo, "documentSymbol"), "hierarchicalDocumentSymbolSupport"));
  s.sorveglianza = vero(campo(campo(campo(capacita, "workspace"), "didChangeWatchedFiles"), "dynamicRegistration"));
  leggi_opzioni_iniziali(s, campo(p, "initializationOptions"));
  s.inizializzato = true;
  json_lsp capacita_servitore = {
      {"positionEncoding", s.unita == unita_colonne::utf8 ? "utf-8" : "utf-16"},
      {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
      {"hoverProvider", true},
      {"completionProvider", {{"resolveProvider", false}}},
      {"signatureHelpProvider", {{"triggerCharacters", {","}}, {"retriggerCharacters", {" "}}}},
      {"documentSymbolProvider", true},
      {"documentFormattingProvider", true},
      {"documentRangeFormattingProvider", true},
      {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
  };
  return {{"capabilities", capacita_servitore}, {"serverInfo", {{"name", "scenario"}, {"version", VALMORANA_VERSIONE}}}};
}

void registra_sorveglianza(servitore_lingua& s) {
  if (!s.sorveglianza) return;
  // Two patterns: the line descriptions, and the train descriptions named with "-.txt".
  const json_lsp osservatori = {{{"globPattern", "**/*_linea.txt"}}, {{"globPattern", "**/*-.txt"}}};
  const json_lsp registrazione = {{"id", "scenario-files"},
                                  {"method", "workspace/didChangeWatchedFiles"},
                                  {"registerOptions", {{"watchers", osservatori}}}};
  s.invia(json_in_riga(json_lsp({{"jsonrpc", "2.0"},
                                 {"id", "scenario-" + std::to_string(s.prossima_richiesta++)},
                                 {"method", "client/registerCapability"},
                                 {"params", {{"registrations", json_lsp::array({registrazione})}}}})));
}

// --- Documents -----------------------------------------------------------------

void apri(servitore_lingua& s, const json_lsp& p) {
  const json_lsp& d = p.at("textDocument");
  documento_aperto doc;
  doc.uri = d.at("uri").get<std::string>();
  doc.file = percorso_da_uri(doc.uri);
  doc.testo = d.at("text").get<std::string>();
  doc.versione = campo(d, "version").is_number_integer() ? campo(d, "version").get<int64_t>() : 0;
  // Every open and change takes a new number from the shared counter, and compila_tenuta compares
  // these numbers to know a pair must be compiled again.
  doc.generazione = ++s.contatore;
  doc.troppo_lungo = doc.testo.size() > lunghezza_massima_descrizione;
  // An over-long text is dropped at once; sorgente_di then reports the document as too long
  // instead of compiling it.
  if (doc.troppo_lungo) doc.testo.clear();
  s.aperti[doc.uri] = std::move(doc);
}

void cambia(servitore_lingua& s, const json_lsp& p) {
  const json_lsp& d = p.at("textDocument");
  const auto trovato = s.aperti.find(d.at("uri").get<std::string>());
  if (trovato == s.aperti.end()) {
    s.registra("didChange for a document not open: " + d.at("uri").get<std::string>());
    return;
  }
  documento_aperto& doc = trovato->second;
  for (const json_lsp& c : p.at("contentChanges")) {
    // A change with a range has no text to land in once the text was dropped; a change without one
    // replaces the whole text and can bring the document back under the limit.
    if (doc.troppo_lungo && c.contains("range")) continue;  // nothing to apply it to until the whole text comes
    // The change is made on a copy, so a change that does not fit leaves the text as it was.
    std::string testo = doc.testo;
    if (!applica_modifica(testo, c, s.unita)) {
      s.registra("a change outside the text of " + doc.uri + " was passed over");
      continue;
    }
    doc.troppo_lungo = testo.size() > lunghezza_massima_descrizione;
    doc.testo = doc.troppo_lungo ? std::string() : std::move(testo);
  }
  if (campo(d, "version").is_number_integer()) doc.versione = campo(d, "version").get<int64_t>();
  doc.generazione = ++s.contatore;
  // The view is rebuilt on its next use, from the new text.
  doc.vista.reset();
}

void chiudi(servitore_lingua& s, const json_lsp& p) {
  // The closed document's diagnostics are cleared by the next aggiorna_diagnostiche, since its URI
  // is then published no more.
  s.aperti.erase(p.at("textDocument").at("uri").get<std::string>());
}

void file_cambiati(servitore_lingua& s, const json_lsp& p) {
  for (const json_lsp& c : campo(p, "changes")) {
    // Dropping the cached bytes makes the next compilation read the file from disk again.
    if (campo(c, "uri").is_string()) s.su_disco.erase(percorso_da_uri(campo(c, "uri").get<std::string>()));
  }
}

void tratta_notifica_documento(servitore_lingua& s, const std::string& metodo, const json_lsp& p) {
  if (metodo == "textDocument/didOpen") apri(s, p);
  if (metodo == "textDocument/didChange") cambia(s, p);
  if (metodo == "textDocument/didClose") chiudi(s, p);
  if (metodo == "workspace/didChangeWatchedFiles") file_cambiati(s, p);
}

// --- Requests -------------------------------------------------------------------

struct richiesta_documento {
  documento_aperto* doc = nullptr;
  int32_t riga = 0, colonna = 0;
};

// The open document a request names and, when it gives one, the compiler's
// place of its position.
richiesta_documento documento_della_richiesta(servitore_lingua& s, const json_lsp& p, bool superata, bool con_posizione) {
  richiesta_documento r;
  const auto trovato = s.aperti.find(p.at("textDocument").at("uri").get<std::string>());
  if (trovato == s.aperti.end()) throw rifiuto{parametri_non_validi, "the document is not open"};
  r.doc = &trovato->second;
  if (!con_posizione) return r;
  const vista_documento& v = vista_di(*r.doc, s.opzioni, s.unita);
  const json_lsp& pos = p.at("position");
  const posizione_editor pe{pos.at("line").get<int64_t>(), pos.at("character").get<int64_t>()};
  // When a later edit in the same batch was applied first, a position that no longer exists is
  // answered as content changed rather than as a wrong parameter.
  if (!posto_compilato(v, pe, r.riga, r.colonna)) {
    if (superata) throw rifiuto{contenuto_cambiato, "the position no longer exists: the document changed"};
    throw rifiuto{parametri_non_validi, "the position is outside the document"};
  }
  return r;
}

const std::vector<diagnosi>& diagnostiche_di(const servitore_lingua& s, const std::string& uri) {
  static const std::vector<diagnosi> nessuna;
  const auto trovate = s.mostrate.find(uri);
  return trovate == s.mostrate.end() ? nessuna : trovate->second;
}

// The first pair, in the map's order, that holds the file as its line or its train.
const esito_coppia* coppia_di(const servitore_lingua& s, const std::filesystem::path& file) {
  for (const auto& [c, t] : s.compilazioni) {
    if (c.linea == file || c.treno == file) return &t.esito;
  }
  return nullptr;
}

json_lsp passaggio(servitore_lingua& s, const json_lsp& p, bool superata) {
  richiesta_documento r = documento_della_richiesta(s, p, superata, true);
  const vista_documento& v = vista_di(*r.doc, s.opzioni, s.unita);
  const auto t = passaggio_sopra(v, r.riga, r.colonna, diagnostiche_di(s, v.uri), coppia_di(s, v.file), s.markdown);
  // A null result tells the client there is no hover here.
  if (!t) return nullptr;
  return {{"contents", {{"kind", s.markdown ? "markdown" : "plaintext"}, {"value", t->testo}}},
          {"range", intervallo_json(v, t->campo)}};
}

json_lsp modifiche_righe(const vista_documento& v, const std::vector<riga_formattata>& righe) {
  json_lsp modifiche = json_lsp::array();
  for (const riga_formattata& r : righe) {
    const std::string_view vecchia = riga_di(v.testo, v.righe, r.riga);
    // INT32_MAX stands past any line, so colonna_editor gives the line's end in the editor's
    // units, and the edit replaces the whole line.
    const int64_t fine = colonna_editor(vecchia, INT32_MAX, v.unita);
    modifiche.push_back({{"range", {{"start", {{"line", r.riga}, {"character", 0}}}, {"end", {{"line", r.riga}, {"character", fine}}}}},
                         {"newText", r.testo}});
  }
  return modifiche;
}

json_lsp formattazione(servitore_lingua& s, const json_lsp& p, bool intervallo) {
  richiesta_documento r = documento_della_richiesta(s, p, false, false);
  const vista_documento& v = vista_di(*r.doc, s.opzioni, s.unita);
  if (v.genere == genere_documento::altro) return json_lsp::array();
  // SIZE_MAX as the last line asks for the whole document.
  size_t prima = 0, ultima = SIZE_MAX;
  if (intervallo) {
    prima = static_cast<size_t>(std::max<int64_t>(0, p.at("range").at("start").at("line").get<int64_t>()));
    ultima = static_cast<size_t>(std::max<int64_t>(0, p.at("range").at("end").at("line").get<int64_t>()));
  }
  const std::vector<riga_formattata> righe = formatta(v.testo, descrizione_di(v), prima, ultima);
  if (righe.empty()) return json_lsp::array();
  std::string nuovo = v.testo;
  // Replacing from the last line up keeps the line starts of the lines not yet replaced valid.
  for (auto i = righe.rbegin(); i != righe.rend(); ++i) {
    const std::string_view vecchia = riga_di(v.testo, v.righe, i->riga);
    nuovo.replace(v.righe.inizi[i->riga], vecchia.size(), i->testo);
  }
  // The formatted text is checked against the current one, and no edit is sent when it would
  // compile to something else.
  if (!stesso_significato(s, *r.doc, nuovo)) {
    s.registra("formatting " + v.uri + " would change what it compiles to: nothing changed");
    return json_lsp::array();
  }
  return modifiche_righe(v, righe);
}

json_lsp azioni_codice(servitore_lingua& s, const json_lsp& p) {
  richiesta_documento r = documento_della_richiesta(s, p, false, false);
  const vista_documento& v = vista_di(*r.doc, s.opzioni, s.unita);
  // Editor lines count from 0 and the compiler's from 1.
  const int32_t prima = static_cast<int32_t>(p.at("range").at("start").at("line").get<int64_t>()) + 1;
  const int32_t ultima = static_cast<int32_t>(p.at("range").at("end").at("line").get<int64_t>()) + 1;
  const auto pubblicate = s.pubblicate.find(v.uri);
  json_lsp diagnostiche = json_lsp::array();
  // The diagnostics come back in the same JSON as they were published, so a quick fix can name the
  // diagnostic the client holds.
  if (pubblicate != s.pubblicate.end()) diagnostiche = json_lsp::parse(pubblicate->second)["params"]["diagnostics"];
  return correzioni(v, diagnostiche_di(s, v.uri), prima, ultima, diagnostiche);
}

json_lsp rispondi_metodo(servitore_lingua& s, const std::string& metodo, const json_lsp& p, bool superata) {
  if (metodo == "textDocument/hover") return passaggio(s, p, superata);
  if (metodo == "textDocument/completion") {
    richiesta_documento r = documento_della_richiesta(s, p, superata, true);
    const vista_documento& v = vista_di(*r.doc, s.opzioni, s.unita);
    if (v.genere == genere_documento::altro) return json_lsp::array();
    return completamenti(v, r.riga, r.colonna, s.snippet);
  }
  if (metodo == "textDocument/signatureHelp") {
    richiesta_documento r = documento_della_richiesta(s, p, superata, true);
    return aiuto_firma(vista_di(*r.doc, s.opzioni, s.unita), r.riga, r.colonna, s.markdown);
  }
  if (metodo == "textDocument/documentSymbol") {
    richiesta_documento r = documento_della_richiesta(s, p, superata, false);
    const vista_documento& v = vista_di(*r.doc, s.opzioni, s.unita);
    return simboli_documento(v, coppia_di(s, v.file), s.gerarchia);
  }
  if (metodo == "textDocument/formatting") return formattazione(s, p, false);
  if (metodo == "textDocument/rangeFormatting") return formattazione(s, p, true);
  if (metodo == "textDocument/codeAction") return azioni_codice(s, p);
  throw rifiuto{metodo_sconosciuto, "no method " + metodo};
}

// --- Messages -------------------------------------------------------------------

struct messaggio_letto {
  json_lsp j;
  std::string metodo;
  // A message with an id is a request even when the id is null.
  bool richiesta = false;   // a request: it has an id and a method
  // Set when a request earlier in the batch already applied it; it is then only counted for
  // compiling.
  bool applicato = false;   // a document notification already applied ahead of its turn
};

void tratta_richiesta(servitore_lingua& s, const messaggio_letto& m, bool annullata, bool superata) {
  const json_lsp& id = m.j["id"];
  if (m.metodo == "initialize") {
    // A second initialize is refused, and the options already read stay.
    if (s.inizializzato) return rispondi_errore(s, id, richiesta_non_valida, "the server is already initialized");
    return rispondi(s, id, inizializza(s, campo(m.j, "params")));
  }
  // Before initialize every other request gets the protocol's not-initialized error.
  if (!s.inizializzato) return rispondi_errore(s, id, non_inizializzato, "the server is not initialized yet");
  if (m.metodo == "shutdown") {
    // After shutdown every later request is refused; only exit still acts.
    s.arrestato = true;
    return rispondi(s, id, nullptr);
  }
  if (s.arrestato) return rispondi_errore(s, id, richiesta_non_valida, "the server is shutting down");
  if (annullata) return rispondi_errore(s, id, richiesta_annullata, "the request was cancelled");
  try {
    rispondi(s, id, rispondi_metodo(s, m.metodo, campo(m.j, "params"), superata));
  } catch (const rifiuto& r) {
    rispondi_errore(s, id, r.codice, r.motivo);
  } catch (const json_lsp::exception& e) {
    rispondi_errore(s, id, parametri_non_validi, std::string("the parameters do not fit ") + m.metodo + ": " + e.what());
  }
}

void tratta_notifica(servitore_lingua& s, const messaggio_letto& m, bool& da_compilare) {
  if (m.metodo == "exit") {
    // Exit after shutdown gives code 0, without it 1; tratta_lotto stops at any code of 0 or more.
    s.uscita = s.arrestato ? 0 : 1;
    return;
  }
  if (!s.inizializzato) {
    s.registra("a notification before initialize was dropped: " + m.metodo);
    return;
  }
  // The file watchers are registered only after the client said it is initialized.
  if (m.metodo == "initialized") return registra_sorveglianza(s);
  if (notifica_documento(m.metodo)) {
    if (!m.applicato) tratta_notifica_documento(s, m.metodo, campo(m.j, "params"));
    // Even a notification applied early marks the batch, so the diagnostics are compiled once
    // after the last message.
    da_compilare = true;
  }
}

bool leggi_messaggio(servitore_lingua& s, const std::string& testo, messaggio_letto& m) {
  std::optional<json_lsp> letto = leggi_json(testo);
  if (!letto) {
    s.registra("a message that is not JSON: answered with a parse error");
    // A message that is not JSON has no id to answer, so the error goes with a null id.
    rispondi_errore(s, nullptr, errore_analisi, "the message is not JSON");
    return false;
  }
  m.j = std::move(*letto);
  const json_lsp& id = campo(m.j, "id");
  const json_lsp& metodo = campo(m.j, "method");
  // An object must have a method, or else a result or an error to count as a response.
  if (!m.j.is_object() || (!metodo.is_string() && !m.j.contains("result") && !m.j.contains("error"))) {
    s.registra("a message that is no request, notification or response: answered as invalid");
    rispondi_errore(s, id.is_number() || id.is_string() ? id : json_lsp(nullptr), richiesta_non_valida,
                    "not a JSON-RPC request or notification");
    return false;
  }
  // Responses to the server's own requests are read and set aside without an answer.
  if (!metodo.is_string()) return false;  // a response to one of the server's own requests
  // A null id passes here, and the message still counts as a request since it contains an id.
  if (!id.is_null() && !id.is_number_integer() && !id.is_string()) {
    rispondi_errore(s, nullptr, richiesta_non_valida, "a request's id is a number or a string");
    return false;
  }
  m.metodo = metodo.get<std::string>();
  m.richiesta = m.j.contains("id");
  return true;
}

}  // namespace

void prepara_servitore(servitore_lingua& s, const opzioni_lingua& o) {
  s.opzioni = o;
  // docs/codes.md is looked for beside the program and then in the folder above; when it is found,
  // each diagnostic with a code links to its entry.
  for (const std::filesystem::path& cartella : {cartella_programma(), cartella_programma().parent_path()}) {
    std::error_code e;
    const std::filesystem::path codici = cartella / "docs" / "codes.md";
    if (std::filesystem::is_regular_file(codici, e)) {
      s.documentazione_codici = uri_da_percorso(std::filesystem::absolute(codici, e).lexically_normal());
      break;
    }
  }
}

void tratta_lotto(servitore_lingua& s, const std::vector<std::string>& testi) {
  std::vector<messaggio_letto> lotto;
  for (const std::string& t : testi) {
    messaggio_letto m;
    if (leggi_messaggio(s, t, m)) lotto.push_back(std::move(m));
  }
  bool da_compilare = false;
  // Once exit sets a code, the rest of the batch is not handled.
  for (size_t i = 0; i < lotto.size() && s.uscita < 0; ++i) {
    messaggio_letto& m = lotto[i];
    try {
      if (!m.richiesta) {
        tratta_notifica(s, m, da_compilare);
        continue;
      }
      // What was sent before a shutdown is compiled and published first.
      if (m.metodo == "shutdown" && da_compilare && !s.arrestato) {
        aggiorna_diagnostiche(s);
        da_compilare = false;
      }
      // The edits that come after a request in the batch are applied before
      // it is answered; a cancellation after it is honoured.
      bool superata = false, annullata = false;
      // A cancellation later in the batch with this request's id marks it cancelled; document
      // notifications after it are applied now, so the answer sees the newest text.
      for (size_t k = i + 1; k < lotto.size(); ++k) {
        messaggio_letto& dopo = lotto[k];
        if (dopo.metodo == "$/cancelRequest" && campo(campo(dopo.j, "params"), "id") == m.j["id"]) annullata = true;
        // Not done before a shutdown, so edits after it do not change the document and are only
        // counted for compiling.
        if (s.inizializzato && !s.arrestato && !dopo.applicato && notifica_documento(dopo.metodo) && m.metodo != "shutdown") {
          tratta_notifica_documento(s, dopo.metodo, campo(dopo.j, "params"));
          dopo.applicato = true;
          superata = true;
        }
      }
      tratta_richiesta(s, m, annullata, superata);
    } catch (const std::bad_alloc&) {
      s.registra("out of memory while handling " + m.metodo);
      if (m.richiesta) rispondi_errore(s, m.j["id"], errore_interno, "out of memory");
    } catch (const std::exception& e) {
      s.registra("a malformed " + m.metodo + " was passed over: " + e.what());
      if (m.richiesta) rispondi_errore(s, m.j["id"], parametri_non_validi, e.what());
    }
  }
  // Compiled once for the whole batch, and not at all once exit was received.
  if (da_compilare && s.uscita < 0) {
    try {
      aggiorna_diagnostiche(s);
    } catch (const std::bad_alloc&) {
      s.registra("out of memory while compiling: the diagnostics stay as they were");
    }
  }
}

std::string json_diagnostiche(servitore_lingua& s, const std::string& uri, const std::filesystem::path& file,
                              const std::vector<diagnosi>& elenco) {
  json_lsp params = {{"uri", uri}};
  const auto aperto = s.aperti.find(uri);
  // A file not open is viewed from its cached bytes, or as empty when none are cached, so the
  // ranges can still be given in the editor's units.
  vista_documento dal_disco;
  const vista_documento* v = nullptr;
  if (aperto != s.aperti.end()) {
    // The version is sent only for open documents, whose text the diagnostics refer to.
    params["version"] = aperto->second.versione;
    v = &vista_di(aperto->second, s.opzioni, s.unita);
  } else {
    const auto f = s.su_disco.find(file);
    dal_disco = vista_di_file(uri, file, f == s.su_disco.end() ? std::string() : f->second.byte, s.opzioni, s.unita);
    v = &dal_disco;
  }
  json_lsp diagnostiche = json_lsp::array();
  for (const diagnosi& d : elenco) {
    json_lsp j = {{"range", intervallo_json(*v, d.riga, d.colonna, d.colonna_fine)},
                  {"severity", static_cast<int>(d.livello)}};
    // A numeric code links to its entry in the codes page by anchor; a diagnostic without one may
    // name its kind as a textual code instead.
    if (d.codice != 0) {
      j["code"] = d.codice;
      if (!s.documentazione_codici.empty()) j["codeDescription"] = {{"href", s.documentazione_codici + "#" + std::to_string(d.codice)}};
    } else if (!d.tipo.empty()) {
      j["code"] = d.tipo;
    }
    j["source"] = "scenario";
    j["message"] = d.testo;
    // The related row covers its whole line, from column 0 to the start of the next line, in the
    // URI of the open document for that file if there is one.
    if (d.riga_collegata > 0) {
      const std::filesystem::path collegato = percorso_da_testo(d.file_collegato);
      std::string uri_collegato = uri_da_percorso(collegato);
      for (const auto& [u, doc] : s.aperti) {
        if (doc.file == collegato) uri_collegato = u;
      }
      // The compiler counts lines from 1, the editor from 0.
      const int64_t r = d.riga_collegata - 1;
      j["relatedInformation"] = json_lsp::array(
          {{{"location", {{"uri", uri_collegato}, {"range", {{"start", {{"line", r}, {"character", 0}}}, {"end", {{"line", r + 1}, {"character", 0}}}}}}},
            {"message", "the row that holds the cell"}}});
    }
    diagnostiche.push_back(std::move(j));
  }
  params["diagnostics"] = std::move(diagnostiche);
  return json_in_riga(
      json_lsp({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", std::move(params)}}));
}
