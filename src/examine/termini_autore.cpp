// The words and JSON members of a decoded cell's object.
#include "examine/termini_autore.h"

#include "platform/formato.h"

// Joins each value as name=value, separated by single spaces with none in front. A non-empty unit
// follows after one space, so a value 80 with unit "km/h" gives "v=80 km/h".
std::string testo_valori(const cella_decodificata& o) {
  std::string testo;
  for (size_t i = 0; i < o.numero_valori; ++i) {
    const valore_decodificato& v = o.valori[i];
    aggiungi(testo, "%s%s=%d", testo.empty() ? "" : " ", v.nome, v.valore);
    if (*v.unita != '\0') aggiungi(testo, " %s", v.unita);
  }
  return testo;
}

std::string nome_oggetto(const cella_decodificata& o) {
  std::string testo = o.genere;
  // A negative metre leaves out the position, giving the kind alone.
  if (o.metro >= 0) aggiungi(testo, " at %lld m", static_cast<long long>(o.metro));
  return testo;
}

std::string testo_oggetto(const cella_decodificata& o) {
  std::string testo = nome_oggetto(o);
  if (o.numero_valori > 0) testo += ": " + testo_valori(o);
  return testo;
}

valore_json json_oggetto(const cella_decodificata& o) {
  valore_json j = {{"kind", o.genere}};
  if (o.metro >= 0) j["metre"] = o.metro;
  // Each value becomes a member named after its field, beside kind and metre.
  for (size_t i = 0; i < o.numero_valori; ++i) j[o.valori[i].nome] = o.valori[i].valore;
  return j;
}
