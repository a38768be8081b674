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

namespace {

constexpr opzione opzioni_explain[] = {opzione_json};

const voce_codice* codice_di(const std::string& argomento) {
  if (argomento.empty() || argomento.size() > 6 || argomento.find_first_not_of("0123456789") != std::string::npos) {
    return nullptr;
  }
  return voce_del_codice(std::stoi(argomento));
}

std::string json_codice(const voce_codice& v) {
  return "{\"kind\": \"code\", \"code\": " + std::to_string(v.codice) + ", \"meaning\": " + stringa_json_messaggio(v.titolo) +
         ", \"trigger\": " + stringa_json_messaggio(v.causa) + ", \"points_at\": " + stringa_json_messaggio(v.posizione) +
         ", \"change\": " + stringa_json_messaggio(v.rimedio) + ", \"example\": {\"line_file\": " +
         stringa_json_messaggio(file_linea_esempio()) + ", \"line\": " + (v.linea.empty() ? "null" : stringa_json_messaggio(v.linea)) +
         ", \"train_file\": " + stringa_json_messaggio(file_treno_esempio()) + ", \"train\": " + stringa_json_messaggio(v.treno) +
         ", \"place\": " + stringa_json_messaggio(luogo_esempio(v)) + "}}";
}

std::string json_argomento(const voce_argomento& v) {
  std::string sezioni;
  for (const sezione_argomento& s : v.sezioni) {
    std::string paragrafi;
    for (const char* p : s.paragrafi) paragrafi += (paragrafi.empty() ? "" : ", ") + stringa_json_messaggio(p);
    sezioni += std::string(sezioni.empty() ? "" : ", ") + "{\"title\": " + stringa_json_messaggio(s.titolo) +
               ", \"paragraphs\": [" + paragrafi + "]}";
  }
  return "{\"kind\": \"topic\", \"topic\": " + stringa_json_messaggio(v.nome) + ", \"title\": " +
         stringa_json_messaggio(v.titolo) + ", \"sections\": [" + sezioni + "]}";
}

std::string json_chiave(const voce_chiave& v) {
  std::string campi;
  for (const campo_riga& c : riga_di(v.genere).campi) {
    campi += std::string(campi.empty() ? "" : ", ") + "{\"name\": " + stringa_json_messaggio(c.nome) +
             ", \"unit\": " + stringa_json_messaggio(c.unita) + ", \"range\": " + stringa_json_messaggio(c.intervallo) +
             ", \"read_as\": " + stringa_json_messaggio(letto_come(c)) + ", \"stored\": " + stringa_json_messaggio(c.conservato) +
             ", \"outside_range\": " + stringa_json_messaggio(fuori_intervallo(c)) + ", \"meaning\": " + stringa_json_messaggio(c.significato) +
             "}";
  }
  std::string codici;
  for (int32_t c : v.codici) codici += (codici.empty() ? "" : ", ") + std::to_string(c);
  return "{\"kind\": \"keyword\", \"keyword\": " + stringa_json_messaggio(v.nome) + ", \"description\": " + stringa_json_messaggio(v.dove) +
         ", \"recognised_when\": " + stringa_json_messaggio(v.prova) + ", \"fields\": [" + campi +
         "], \"stores\": " + stringa_json_messaggio(v.memorizza) + ", \"order\": " + stringa_json_messaggio(v.ordine) + ", \"codes\": [" +
         codici + "], \"example\": " + stringa_json_messaggio(v.esempio) + "}";
}

}  // namespace

int comando_explain(std::span<const std::string> argomenti) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_explain, letti)) return errore_uso("explain", *errore);
  if (letti.posizionali.empty()) return errore_uso("explain", "give a code number, a row keyword or a topic");
  // A keyword of several words may be given unquoted.
  std::string argomento;
  for (const std::string& p : letti.posizionali) argomento += (argomento.empty() ? "" : " ") + p;
  const bool json = ha_opzione(letti, opzione_json.nome);

  std::vector<std::string> testi, oggetti;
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
  if (testi.empty()) {
    stampa_riga(stderr, "scenario explain: no entry for \"" + argomento + "\"; the topics are:");
    std::fputs(elenco_argomenti().c_str(), stderr);
    return stato_uso;
  }
  if (json) {
    std::string uscita;
    for (const std::string& o : oggetti) uscita += (uscita.empty() ? "" : ", ") + o;
    std::printf("{\"topic\": %s, \"entries\": [%s]}\n", stringa_json_messaggio(argomento).c_str(), uscita.c_str());
    return 0;
  }
  for (size_t i = 0; i < testi.size(); ++i) std::printf("%s%s", i ? "\n" : "", testi[i].c_str());
  return 0;
}
