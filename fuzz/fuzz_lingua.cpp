// The fuzzing entry point of the language server, wholly in memory. An input
// whose first byte is even is a byte stream as an editor's would come: cut
// into framed messages, each handed to an initialized server, whatever it
// holds. One whose first byte is odd is a sequence of edits to the starter
// scenario, both of whose descriptions are open: each edit replaces a random
// range of the train or the line with bytes of the input, and some are
// followed by a request at a random place (hover, completion, signature help,
// the outline, formatting, quick fixes). Nothing may crash, every answer must
// be JSON, and the text formatting writes must format to itself.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/valori_json.h"

#include "editing/cornice_messaggi.h"
#include "editing/formattazione.h"
#include "editing/servitore_lingua.h"
#include "handbook/scenario_iniziale.h"
#include "model/area_lavoro.h"

namespace {

using json = valore_json;

const std::string uri_linea = "file:///fuzz/Pratolungo_linea.txt";
const std::string uri_treno = "file:///fuzz/Pratolungo_Merlo-.txt";

[[noreturn]] void guasto(const std::string& perche) {
  std::fprintf(stderr, "%s\n", perche.c_str());
  std::abort();
}

void prepara(servitore_lingua& s) {
  prepara_servitore(s, opzioni_lingua{});
  s.invia = [](const std::string& m) {
    if (json::parse(m, nullptr, false).is_discarded()) guasto("an answer that is not JSON: " + m);
  };
  s.registra = [](const std::string&) {};
  tratta_lotto(s, {json({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}}).dump(),
                   json({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}}).dump()});
}

std::string righe(const std::vector<std::string>& r) {
  std::string t;
  for (const std::string& x : r) t += x + "\r\n";
  return t;
}

// Reads the input a byte at a time; 0 once it is used up.
struct lettura_ingresso {
  std::string_view d;
  size_t i = 0;
  unsigned byte() { return i < d.size() ? static_cast<unsigned char>(d[i++]) : 0; }
  std::string testo(size_t n) {
    const std::string t(d.substr(std::min(i, d.size()), n));
    i += n;
    return t;
  }
};

void flusso(std::string_view byte) {
  servitore_lingua s;
  prepara(s);
  lettore_cornici l;
  // In pieces, as a pipe hands them over.
  for (size_t i = 0; i < byte.size(); i += 97) {
    aggiungi_byte(l, byte.substr(i, 97));
    std::string contenuto, motivo;
    std::vector<std::string> lotto;
    for (esito_cornice e; (e = prossima_cornice(l, contenuto, motivo)) != esito_cornice::incompleto;) {
      if (e == esito_cornice::messaggio) lotto.push_back(contenuto);
    }
    tratta_lotto(s, lotto);
  }
}

void modifiche(std::string_view byte) {
  servitore_lingua s;
  prepara(s);
  std::string testi[2] = {righe(righe_linea_iniziale()), righe(righe_treno_iniziale())};
  const std::string uri[2] = {uri_linea, uri_treno};
  for (int k = 0; k < 2; ++k) {
    tratta_lotto(s, {json({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
                           {"params", {{"textDocument", {{"uri", uri[k]}, {"languageId", "scenario"}, {"version", 1}, {"text", testi[k]}}}}}}).dump()});
  }
  lettura_ingresso in{byte, 1};
  const char* metodi[] = {"textDocument/hover", "textDocument/completion", "textDocument/signatureHelp",
                          "textDocument/documentSymbol", "textDocument/formatting", "textDocument/codeAction"};
  for (int versione = 2; in.i < byte.size(); ++versione) {
    const unsigned quale = in.byte() & 1;
    const json inizio = {{"line", in.byte() % 48}, {"character", in.byte() % 40}};
    const json fine = {{"line", inizio["line"].get<unsigned>() + in.byte() % 3}, {"character", in.byte() % 40}};
    // The inserted text as UTF-8 characters, whatever the bytes.
    std::string testo;
    for (char c : in.testo(in.byte() % 12)) testo += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "\xC3\xA0";
    std::vector<std::string> lotto = {json({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                                            {"params", {{"textDocument", {{"uri", uri[quale]}, {"version", versione}}},
                                                        {"contentChanges", {{{"range", {{"start", inizio}, {"end", fine}}}, {"text", testo}}}}}}})
                                          .dump()};
    const unsigned richiesta = in.byte();
    if (richiesta < 6 * 16) {
      const json punto = {{"line", in.byte() % 48}, {"character", in.byte() % 60}};
      lotto.push_back(json({{"jsonrpc", "2.0"}, {"id", versione}, {"method", metodi[richiesta % 6]},
                            {"params", {{"textDocument", {{"uri", uri[quale]}}}, {"position", punto},
                                        {"range", {{"start", punto}, {"end", punto}}}, {"context", {{"diagnostics", json::array()}}}}}})
                          .dump());
    }
    tratta_lotto(s, lotto);
  }
  for (int k = 0; k < 2; ++k) {
    const auto d = s.aperti.find(uri[k]);
    if (d == s.aperti.end()) guasto("an open document was lost");
    const std::string una = testo_formattato(d->second.testo, k == 0 ? in_linea : in_treno);
    if (testo_formattato(una, k == 0 ? in_linea : in_treno) != una) guasto("formatting twice changed the text");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t quanti) {
  const std::string_view ingresso(reinterpret_cast<const char*>(dati), quanti);
  if (ingresso.empty()) return 0;
  if ((static_cast<unsigned char>(ingresso[0]) & 1) == 0) {
    flusso(ingresso.substr(1));
  } else {
    modifiche(ingresso);
  }
  return 0;
}
