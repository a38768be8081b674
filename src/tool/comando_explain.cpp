// `scenario explain TOPIC`: the handbook's entry for a code, a row keyword or
// a topic of its own (timetable), as text or as JSON. A keyword field leads to the entries whose keyword test
// it passes, the same tests the reader makes.
#include <cstdio>
#include <string>
#include <vector>

#include "handbook/esposizione.h"
#include "handbook/voci.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/opzioni.h"
#include "model/testo_uscita.h"
#include "model/valori_json.h"

namespace {

constexpr opzione opzioni_explain[] = {opzione_json};

// Only one to six digits count as a code; six digits keep std::stoi within int. "12a" or "1234567"
// fall through to topics and keywords. voce_del_codice may still find no entry for a number.
const voce_codice* codice_di(const std::string& argomento) {
  if (argomento.empty() || argomento.size() > 6 || argomento.find_first_not_of("0123456789") != std::string::npos) {
    return nullptr;
  }
  return voce_del_codice(std::stoi(argomento));
}

// "example.line" is JSON null when the entry has no line text, while "train" is always given.
valore_json json_codice(const voce_codice& v) {
  return {{"kind", "code"},
          {"code", v.codice},
          {"meaning", json_messaggio(v.titolo)},
          {"trigger", json_messaggio(v.causa)},
          {"points_at", json_messaggio(v.posizione)},
          {"change", json_messaggio(v.rimedio)},
          {"example",
           {{"line_file", json_messaggio(file_linea_esempio())},
            {"line", v.linea.empty() ? valore_json() : json_messaggio(v.linea)},
            {"train_file", json_messaggio(file_treno_esempio())},
            {"train", json_messaggio(v.treno)},
            {"place", json_messaggio(luogo_esempio(v))}}}};
}

// Each section becomes its title plus its paragraphs, in order.
valore_json json_argomento(const voce_argomento& v) {
  valore_json sezioni = valore_json::array();
  for (const sezione_argomento& s : v.sezioni) {
    valore_json paragrafi = valore_json::array();
    for (const char* p : s.paragrafi) paragrafi.push_back(json_messaggio(p));
    sezioni.push_back({{"title", json_messaggio(s.titolo)}, {"paragraphs", std::move(paragrafi)}});
  }
  return {{"kind", "topic"}, {"topic", json_messaggio(v.nome)}, {"title", json_messaggio(v.titolo)},
          {"sections", std::move(sezioni)}};
}

// The fields come from the row layout of the entry's genere, through riga_di, not from the entry
// itself.
valore_json json_chiave(const voce_chiave& v) {
  valore_json campi = valore_json::array();
  for (const campo_riga& c : riga_di(v.genere).campi) {
    campi.push_back({{"name", json_messaggio(c.nome)},
                     {"unit", json_messaggio(c.unita)},
                     {"range", json_messaggio(c.intervallo)},
                     {"read_as", json_messaggio(letto_come(c))},
                     {"stored", json_messaggio(c.conservato)},
                     {"outside_range", json_messaggio(fuori_intervallo(c))},
                     {"meaning", json_messaggio(c.significato)}});
  }
  return {{"kind", "keyword"},
          {"keyword", json_messaggio(v.nome)},
          {"description", json_messaggio(v.dove)},
          {"recognised_when", json_messaggio(v.prova)},
          {"fields", std::move(campi)},
          {"stores", json_messaggio(v.memorizza)},
          {"order", json_messaggio(v.ordine)},
          {"codes", v.codici},
          {"example", json_messaggio(v.esempio)}};
}

}  // namespace

int comando_explain(std::span<const std::string> argomenti) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_explain, letti)) return errore_uso("explain", *errore);
  if (letti.posizionali.empty()) return errore_uso("explain", "give a code number, a row keyword or a topic");
  // A keyword of several words may be given unquoted.
  std::string argomento;
  // Positionals are joined with single spaces, so `explain foo bar` looks up "foo bar".
  for (const std::string& p : letti.posizionali) argomento += (argomento.empty() ? "" : " ") + p;
  const bool json = ha_opzione(letti, opzione_json.nome);

  std::vector<std::string> testi;
  valore_json oggetti = valore_json::array();
  // Lookup order is code number first, then a named topic, then keyword entries. Only keywords can
  // yield several entries.
  if (const voce_codice* v = codice_di(argomento)) {
    testi.push_back(testo_codice(*v));
    oggetti.push_back(json_codice(*v));
  } else if (const voce_argomento* a = voce_dell_argomento(argomento)) {
    testi.push_back(testo_argomento(*a));
    oggetti.push_back(json_argomento(*a));
  } else {
    for (const voce_chiave* v : voci_per_argomento(argomento)) {
      testi.push_back(testo_chiave(*v));
      oggetti.push_back(json_chiave(*v));
    }
  }
  // When nothing matches, the topic list goes to stderr and the status is stato_uso.
  if (testi.empty()) {
    stampa_riga(stderr, "scenario explain: no entry for \"" + argomento + "\"; the topics are:");
    std::fputs(elenco_argomenti().c_str(), stderr);
    return stato_uso;
  }
  if (json) {
    const valore_json uscita = {{"topic", json_messaggio(argomento)}, {"entries", std::move(oggetti)}};
    std::printf("%s\n", json_in_riga(uscita).c_str());
    return 0;
  }
  // Entries are separated by a newline written before every entry but the first.
  for (size_t i = 0; i < testi.size(); ++i) std::printf("%s%s", i ? "\n" : "", testi[i].c_str());
  return 0;
}
