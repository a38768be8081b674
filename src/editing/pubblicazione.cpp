// The diagnostics of every open description and of its partners: the pairs
// they belong to, compiled again when one of their files changed, and what
// each file shows, published when it changes.
#include "editing/servitore_lingua.h"

#include <algorithm>
#include <system_error>

#include "model/area_lavoro.h"
#include "platform/piattaforma.h"

namespace {

// The train a line without any is compiled with: "[generale]" and "[fine]"
// alone, so that the line's own problems show.
constexpr std::string_view treno_sostituto = "[generale]\r\n[fine]\r\n";
constexpr const char* nome_sostituto = "(no train)";

// The first open document whose file equals the path, by a scan of every open document.
const documento_aperto* aperto_per_file(const servitore_lingua& s, const std::filesystem::path& file) {
  for (const auto& [uri, d] : s.aperti) {
    if (d.file == file) return &d;
  }
  return nullptr;
}

// An open document counts as present even when it was never saved, so a new train or line pairs
// while it is still only in the editor.
bool esiste(servitore_lingua& s, const std::filesystem::path& file) {
  if (aperto_per_file(s, file) != nullptr) return true;
  std::error_code e;
  return std::filesystem::is_regular_file(file, e);
}

// A description's text and its generation: the editor's, or the file's.
struct sorgente {
  testo_sorgente testo;
  uint64_t generazione = 0;
  // A non-empty text means the file could not be read; compila_tenuta then reports it instead of
  // compiling.
  std::string guasto;
};

sorgente sorgente_di(servitore_lingua& s, const std::filesystem::path& file) {
  if (const documento_aperto* d = aperto_per_file(s, file)) {
    // An over-long open document keeps its generation, so the error is cached like any result
    // until the next edit.
    if (d->troppo_lungo) return {{}, d->generazione, "longer than 64 MiB: no description is that long"};
    return {{d->testo, true}, d->generazione, {}};
  }
  const file_su_disco& f = leggi_su_disco(s.su_disco, file, s.contatore);
  // A file absent with no reason of its own gets a standard message.
  return {{f.byte, false}, f.generazione, f.presente ? "" : f.guasto.empty() ? "No such file or directory" : f.guasto};
}

std::string uri_di(const servitore_lingua& s, const std::filesystem::path& file) {
  if (const documento_aperto* d = aperto_per_file(s, file)) return d->uri;
  return uri_da_percorso(file);
}

std::vector<std::filesystem::path> treni_nella_cartella(const servitore_lingua& s, const std::filesystem::path& linea) {
  std::vector<std::filesystem::path> treni;
  std::error_code e;
  // The error code stops the listing at the first failure instead of throwing; an unreadable
  // folder leaves only the open trains.
  for (std::filesystem::directory_iterator i(linea.parent_path(), e), fine; !e && i != fine; i.increment(e)) {
    if (genere_di_file(i->path()) == genere_documento::treno && i->is_regular_file(e)) treni.push_back(i->path().lexically_normal());
  }
  for (const auto& [uri, d] : s.aperti) {
    // Open trains are added even when not yet on disk, so an unsaved train still pairs with its
    // line.
    if (d.file.parent_path() == linea.parent_path() && genere_di_file(d.file) == genere_documento::treno) treni.push_back(d.file);
  }
  // A train both on disk and open appears twice; sorting and unique leave it once.
  std::sort(treni.begin(), treni.end());
  treni.erase(std::unique(treni.begin(), treni.end()), treni.end());
  return treni;
}

diagnosi diagnosi_inizio(gravita g, int32_t codice, std::string testo) {
  diagnosi d;
  d.livello = g;
  d.codice = codice;
  d.testo = std::move(testo);
  return d;
}

// The pair compiled, or kept from before when neither file changed.
const esito_coppia& compila_tenuta(servitore_lingua& s, const coppia& c, bool sostituto) {
  const sorgente linea = sorgente_di(s, c.linea);
  const sorgente treno = sostituto ? sorgente{{std::string(treno_sostituto), false}, 0, {}} : sorgente_di(s, c.treno);
  compilazione_tenuta& t = s.compilazioni[c];
  if (t.generazione_linea == linea.generazione && t.generazione_treno == treno.generazione && linea.generazione != 0) {
    return t.esito;
  }
  t.generazione_linea = linea.generazione;
  t.generazione_treno = treno.generazione;
  // The old result is cleared before the new one is filled, so an unreadable file leaves no stale
  // problems.
  t.esito = esito_coppia{};
  // Neither side is compiled when one cannot be read; the reason goes into the other file's list,
  // where a reader of that file sees why nothing else shows.
  if (!linea.guasto.empty() || !treno.guasto.empty()) {
    // A file that cannot be read is told at the top of the other.
    if (!linea.guasto.empty()) {
      t.esito.treno.push_back(diagnosi_inizio(gravita::errore, 0, testo_da_percorso(c.linea.filename()) + ": " + linea.guasto));
    }
    if (!treno.guasto.empty()) {
      t.esito.linea.push_back(diagnosi_inizio(gravita::errore, 0, testo_da_percorso(c.treno.filename()) + ": " + treno.guasto));
    }
    return t.esito;
  }
  t.esito = diagnostica_coppia(c, linea.testo, treno.testo, s.opzioni);
  return t.esito;
}

// Equal diagnostics coming from several pairs of the same line are kept once; the search is linear
// in the list.
void aggiungi_una_volta(std::vector<diagnosi>& elenco, const std::vector<diagnosi>& altre) {
  for (const diagnosi& d : altre) {
    if (std::find(elenco.begin(), elenco.end(), d) == elenco.end()) elenco.push_back(d);
  }
}

// What each file shows, by file, for the open documents and their partners.
using da_mostrare = std::map<std::filesystem::path, std::vector<diagnosi>>;

void mostra_linea(servitore_lingua& s, const std::filesystem::path& linea, da_mostrare& m, std::set<coppia>& usate) {
  // A line already in the map was shown before, through its train or as another open document, and
  // is not compiled again.
  if (m.count(linea) > 0) return;
  std::vector<diagnosi>& elenco = m[linea];
  const std::vector<coppia> coppie =
      coppie_della_linea(linea, treni_nella_cartella(s, linea), [&s](const auto& f) { return esiste(s, f); });
  for (const coppia& c : coppie) {
    usate.insert(c);
    const esito_coppia& e = compila_tenuta(s, c, false);
    aggiungi_una_volta(elenco, e.linea);
    // An empty entry is made for each partner train; aggiorna_diagnostiche fills it with that
    // pair's train diagnostics afterwards.
    m[c.treno];  // the trains of an open line show their own diagnostics too
  }
  if (!coppie.empty()) return;
  const std::string nome = testo_da_percorso(linea.filename());
  // The last 10 characters are "_linea.txt", so "Val_linea.txt" gives the line name "Val".
  const coppia c{linea, linea.parent_path() / nome_sostituto, nome.substr(0, nome.size() - 10), "Treno"};
  usate.insert(c);
  const esito_coppia& e = compila_tenuta(s, c, true);
  aggiungi_una_volta(elenco, e.linea);
  aggiungi_una_volta(elenco, e.senza_file);
  // The hint follows the line's own problems, so those come first in the list.
  elenco.push_back(diagnosi_inizio(gravita::suggerimento, 0,
                                   "no train description pairs with this line (" + c.nome_linea +
                                       "_TRAIN-.txt beside it): compiled with a train of \"[generale]\" and \"[fine]\" alone"));
}

void mostra_treno(servitore_lingua& s, const std::filesystem::path& treno, da_mostrare& m, std::set<coppia>& usate) {
  const std::optional<coppia> c = coppia_del_treno(treno, [&s](const auto& f) { return esiste(s, f); });
  if (!c) {
    std::string cercate;
    // The prefixes tried are joined with " or ", as in "Val_Mor_linea.txt or Val_linea.txt".
    for (const std::string& p : prefissi_linea(treno)) cercate += (cercate.empty() ? "" : " or ") + p + "_linea.txt";
    m[treno] = {diagnosi_inizio(gravita::errore, codice_errore::linea_assente,
                                cercate.empty() ? "error 101: no line description pairs with this train: a train "
                                                  "description is named LINE_TRAIN-.txt, beside LINE_linea.txt"
                                                : "error 101: no line description beside this train: looked for " + cercate)};
    return;
  }
  usate.insert(*c);
  const esito_coppia& e = compila_tenuta(s, *c, false);
  std::vector<diagnosi>& elenco = m[treno];
  // The train's list is replaced by its pair's train diagnostics, then the line is shown as well,
  // since a change to the train may change what the line shows.
  elenco = e.treno;
  aggiungi_una_volta(elenco, e.senza_file);
  mostra_linea(s, c->linea, m, usate);
}

}  // namespace

void aggiorna_diagnostiche(servitore_lingua& s) {
  da_mostrare m;
  std::set<coppia> usate;
  for (const auto& [uri, d] : s.aperti) {
    const genere_documento g = genere_di_file(d.file);
    // A train already in the map was brought in by an open line; it is skipped here and filled in
    // the next loop.
    if (g == genere_documento::treno && m.count(d.file) == 0) mostra_treno(s, d.file, m, usate);
    if (g == genere_documento::linea) mostra_linea(s, d.file, m, usate);
  }
  // The trains an open line brought in show their own pair's diagnostics.
  for (auto& [file, elenco] : m) {
    // Only trains still empty are filled; compila_tenuta returns the cached result, so nothing is
    // compiled again.
    if (genere_di_file(file) != genere_documento::treno || !elenco.empty()) continue;
    for (const coppia& c : usate) {
      if (c.treno != file) continue;
      const esito_coppia& e = compila_tenuta(s, c, false);
      elenco = e.treno;
      aggiungi_una_volta(elenco, e.senza_file);
    }
  }
  std::map<std::string, std::string> pubblicate;
  std::map<std::string, std::vector<diagnosi>> mostrate;
  for (const auto& [file, elenco] : m) {
    const std::string uri = uri_di(s, file);
    // The JSON is built every time but sent only when it differs from the last one sent for that
    // URI.
    std::string json = json_diagnostiche(s, uri, file, elenco);
    const auto prima = s.pubblicate.find(uri);
    if (prima == s.pubblicate.end() || prima->second != json) s.invia(json);
    pubblicate[uri] = std::move(json);
    mostrate[uri] = elenco;
  }
  // A file no open document needs any more is cleared.
  for (const auto& [uri, json] : s.pubblicate) {
    if (pubblicate.count(uri) > 0) continue;
    s.invia(json_lsp({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"},
                      {"params", {{"uri", uri}, {"diagnostics", json_lsp::array()}}}}).dump());
  }
  s.pubblicate = std::move(pubblicate);
  s.mostrate = std::move(mostrate);
  // What no open document needs is forgotten, so that memory stays bounded.
  std::erase_if(s.compilazioni, [&](const auto& voce) { return usate.count(voce.first) == 0; });
  std::erase_if(s.su_disco, [&](const auto& voce) { return m.count(voce.first) == 0; });
}
