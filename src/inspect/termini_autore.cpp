// The cell decoder: each kind of object's stored values read back into the
// fields of the row that wrote them.
#include "inspect/termini_autore.h"

#include "platform/formato.h"

namespace {

// A signal's values come back from four stored fields: valore_1, valore_2 and valore_3 each give
// one s and one d through decine and ultima_cifra, and valore_4 gives rapp, sx and dx through
// separa_valore_4. The cell index gives the metre, by the object rule.
oggetto_autore segnale(const cella_percorso& c, int64_t indice) {
  lati_segnale l = separa_valore_4(c.valore_4);
  return {"signal",
          metro_cella_oggetto(indice),
          {{"s1", decine(c.valore_1)}, {"d1", ultima_cifra(c.valore_1)}, {"s2", decine(c.valore_2)},
           {"d2", ultima_cifra(c.valore_2)}, {"s3", decine(c.valore_3)}, {"d3", ultima_cifra(c.valore_3)},
           {"rapp", l.rapp}, {"sx", l.sx}, {"dx", l.dx}, {"tempo", c.tempo}}};
}

// The slowdown row's position is 1200 m past its warning, and the numbered
// cells count back from the cell before the warning.
oggetto_autore rallentamento(const cella_percorso& c, int64_t indice) {
  // Kinds 2 to 5 are the cells a single slowdown row writes. Only the warning and the numbered
  // cells shift their metre back onto the row's position.
  switch (c.tipo) {
    case 2:
      // The end cell gives its own cell start. The tests expect this to be the row's position plus
      // the slowdown's length.
      return {"slowdown end", metro_cella_oggetto(indice),
              {{"v", c.valore_1, "km/h"}, {"d_v", c.valore_2}, {"f_tt", c.valore_3}}};
    case 3:
      return {"slowdown start", metro_cella_oggetto(indice),
              {{"v", c.valore_1, "km/h"}, {"d_v", c.valore_2}, {"f_tt", c.valore_3}}};
    case 4:
      // The warning sits 1200 m before the slowdown. For a slowdown at 3000 m the warning is in
      // cell 37, and (37 - 1) * 50 + 1200 = 3000.
      return {"warning of the slowdown", metro_cella_oggetto(indice) + 1200,
              {{"v", c.valore_1, "km/h"}, {"d_v", c.valore_2}}};
    default:
      // Numbered cell n sits n cells before the warning, so adding n back lands on the warning's
      // cell. For a warning in cell 37, n = 2 is in cell 35, and (35 + 2 - 1) * 50 + 1200 = 3000.
      // These cells carry only n, with no speed.
      return {"numbered cell before the warning of the slowdown", (indice + c.valore_1 - 1) * 50 + 1200,
              {{"n", c.valore_1}}};
  }
}

// Each of valore_1 to valore_3 holds both a left (s) and a right (d) speed, split by velocita_s
// and velocita_d. valore_4 holds both stripe counts.
oggetto_autore tabella_velocita(const cella_percorso& c, int64_t indice) {
  return {"speed-indicator board",
          metro_cella_oggetto(indice),
          {{"vas", velocita_s(c.valore_1), "km/h"}, {"vbs", velocita_s(c.valore_2), "km/h"},
           {"vcs", velocita_s(c.valore_3), "km/h"}, {"strisces", decine(c.valore_4)},
           {"vad", velocita_d(c.valore_1), "km/h"}, {"vbd", velocita_d(c.valore_2), "km/h"},
           {"vcd", velocita_d(c.valore_3), "km/h"}, {"strisced", ultima_cifra(c.valore_4)}}};
}

// Plain track: the header values of cell 1, or whatever a stray value holds.
oggetto_autore binario(const cella_percorso& c, int64_t indice) {
  oggetto_autore o;
  // An all-zero cell has no object: genere stays empty and metro stays -1.
  if (c.valore_1 == 0 && c.valore_2 == 0 && c.valore_3 == 0 && c.valore_4 == 0 && c.tempo == 0) return o;
  // Cell 1 with only valore_1 and valore_2 set is read as the header.
  if (indice == 1 && c.valore_3 == 0 && c.valore_4 == 0 && c.tempo == 0) {
    o.genere = "header";
    o.valori = {{"stamp", c.valore_1}, {"check_code", c.valore_2}};
    return o;
  }
  // Any other nonzero plain-track cell lists all five raw values, so that nothing stored is
  // hidden.
  o.genere = "values on plain track";
  o.valori = {{"valore_1", c.valore_1}, {"valore_2", c.valore_2}, {"valore_3", c.valore_3},
              {"valore_4", c.valore_4}, {"tempo", c.tempo}};
  return o;
}

}  // namespace

// Cell 61 maps to (61 - 1) * 50 = 3000 m.
int64_t metro_cella_oggetto(int64_t cella) { return (cella - 1) * 50; }
// Cell 61 maps to 61 * 50 = 3050 m.
int64_t metro_cella_abbattimento(int64_t cella) { return cella * 50; }

oggetto_autore oggetto_in_cella(const cella_percorso& c, int64_t indice) {
  switch (c.tipo) {
    case 0: return binario(c, indice);
    case 1: return segnale(c, indice);
    case 2: case 3: case 4: case 5: return rallentamento(c, indice);
    case 6: return tabella_velocita(c, indice);
    // A station end marker names the start of the following cell: cell 20 gives 1050 m.
    case 10: return {"end marker of station", (indice + 1) * 50, {{"station", c.valore_1}}};
    case 11: return {"scenery marker", indice * 50, {}};
    case 12: return {"code abatement", metro_cella_abbattimento(indice), {{"code", c.valore_1}}};
    case 13: return {"code abatement without a code", metro_cella_abbattimento(indice), {}};
    case 14: return {"signboard", metro_cella_oggetto(indice), {{"text_slot", c.valore_1}}};
    // Unknown kinds show their number, the cell start, and all five raw values.
    default:
      return {formato("object of kind %d", c.tipo),
              indice * 50,
              {{"valore_1", c.valore_1}, {"valore_2", c.valore_2}, {"valore_3", c.valore_3},
               {"valore_4", c.valore_4}, {"tempo", c.tempo}}};
  }
}

std::string testo_valori(const oggetto_autore& o) {
  std::string testo;
  for (const valore_autore& v : o.valori) {
    // Fields are joined by single spaces, with no space before the first one.
    aggiungi(testo, "%s%s=%lld", testo.empty() ? "" : " ", v.nome, static_cast<long long>(v.valore));
    // A speed gets " km/h" after its number, so "v=80 km/h d_v=3". An empty unit adds nothing.
    if (*v.unita != '\0') aggiungi(testo, " %s", v.unita);
  }
  return testo;
}

std::string nome_oggetto(const oggetto_autore& o) {
  std::string testo = o.genere;
  // When metro is -1, the " at ... m" part is left out.
  if (o.metro >= 0) aggiungi(testo, " at %lld m", static_cast<long long>(o.metro));
  return testo;
}

std::string testo_oggetto(const oggetto_autore& o) {
  std::string testo = nome_oggetto(o);
  if (!o.valori.empty()) testo += ": " + testo_valori(o);
  return testo;
}

// Units are not written here. Every value goes out as a bare number, and "metre" appears only when
// metro is not negative.
std::string json_oggetto(const oggetto_autore& o) {
  std::string json = formato("{\"kind\": \"%s\"", o.genere.c_str());
  if (o.metro >= 0) aggiungi(json, ", \"metre\": %lld", static_cast<long long>(o.metro));
  for (const valore_autore& v : o.valori) aggiungi(json, ", \"%s\": %lld", v.nome, static_cast<long long>(v.valore));
  return json + "}";
}
