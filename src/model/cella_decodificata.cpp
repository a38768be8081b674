// The cell decoder: each kind of object's stored values read back into the
// fields of the row that wrote them.
#include "model/cella_decodificata.h"

#include "model/valori_impaccati.h"

namespace {

// Collects the object's values in call order, which is the order they are printed in; a call past
// the 12 slots of `valori` is dropped without notice, so an object with more values would lose its
// last ones.
struct valori_in_scrittura {
  cella_decodificata& d;
  void operator()(const char* nome, int64_t valore, const char* unita = "") {
    if (d.numero_valori < d.valori.size()) d.valori[d.numero_valori++] = {nome, static_cast<int32_t>(valore), unita};
  }
};


// Ten values, the widest object; each of the first three pairs is split into tens and last digit,
// and the fourth value into rapp, sx and dx as the header describes.
void segnale(const cella_percorso& c, int64_t indice, cella_decodificata& d) {
  valori_in_scrittura v{d};
  d.genere = "signal";
  d.metro = metro_cella_oggetto(indice);
  const lati_segnale lati = separa_valore_4(c.valore_4);
  v("s1", decine(c.valore_1));
  v("d1", ultima_cifra(c.valore_1));
  v("s2", decine(c.valore_2));
  v("d2", ultima_cifra(c.valore_2));
  v("s3", decine(c.valore_3));
  v("d3", ultima_cifra(c.valore_3));
  // For example, a valore_4 of 37 reads as rapp 3, sx 7 div 3 = 2 and dx 7 mod 3 = 1.
  v("rapp", lati.rapp);
  v("sx", lati.sx);
  v("dx", lati.dx);
  v("tempo", c.tempo);
}

// The slowdown row's position is 1200 m past its warning, and the numbered
// cells count back from the cell before the warning.
void rallentamento(const cella_percorso& c, int64_t indice, cella_decodificata& d) {
  // The warning, start and end set `metro` here and then share the speed values below; a numbered
  // cell replaces `metro` and returns with only its count.
  valori_in_scrittura v{d};
  d.metro = metro_cella_oggetto(indice);
  switch (c.tipo) {
    case tipo_cella::fine_rallentamento: d.genere = "slowdown end"; break;
    case tipo_cella::inizio_rallentamento: d.genere = "slowdown start"; break;
    case tipo_cella::avviso_rallentamento:
      d.genere = "warning of the slowdown";
      // The warning cell itself stands 1200 m before the row's position, so the position is the
      // object metre plus 1200.
      d.metro += 1200;
      break;
    default:
      d.genere = "numbered cell before the warning of the slowdown";
      // For example, cell 20 holding n = 3 gives (20 + 3 - 1) × 50 + 1200 = 2300 m.
      d.metro = (indice + c.valore_1 - 1) * 50 + 1200;
      v("n", c.valore_1);
      return;
  }
  v("v", c.valore_1, "km/h");
  v("d_v", c.valore_2);
  // The warning cell carries no f_tt value, so none is shown for it.
  if (c.tipo != tipo_cella::avviso_rallentamento) v("f_tt", c.valore_3);
}

// Each of the first three values holds one speed pair, the left speed in its hundreds and the
// right one in its units and tens; valore_4 holds the two stripe counts as tens and last digit.
void tabella_velocita(const cella_percorso& c, int64_t indice, cella_decodificata& d) {
  valori_in_scrittura v{d};
  d.genere = "speed-indicator board";
  d.metro = metro_cella_oggetto(indice);
  v("vas", velocita_s(c.valore_1), "km/h");
  v("vbs", velocita_s(c.valore_2), "km/h");
  v("vcs", velocita_s(c.valore_3), "km/h");
  v("strisces", decine(c.valore_4));
  v("vad", velocita_d(c.valore_1), "km/h");
  v("vbd", velocita_d(c.valore_2), "km/h");
  v("vcd", velocita_d(c.valore_3), "km/h");
  v("strisced", ultima_cifra(c.valore_4));
}

// An end marker replaces `tipo` and `valore_1` only: the values of an object
// that stood there before are shown as they stand.
void fine_stazione(const cella_percorso& c, int64_t indice, cella_decodificata& d) {
  valori_in_scrittura v{d};
  d.genere = "end marker of station";
  // For example, cell 30 gives 1550 m.
  d.metro = (indice + 1) * 50;
  v("station", c.valore_1);
  // The leftover values are shown only when one of them is not 0, so a marker written on a clean
  // cell shows just its station.
  if (c.valore_2 != 0 || c.valore_3 != 0 || c.valore_4 != 0 || c.tempo != 0) {
    v("valore_2", c.valore_2);
    v("valore_3", c.valore_3);
    v("valore_4", c.valore_4);
    v("tempo", c.tempo);
  }
}

// The raw values, with no position set: used for plain track with stray values and for kinds this
// decoder does not know.
void valori_grezzi(const cella_percorso& c, cella_decodificata& d) {
  valori_in_scrittura v{d};
  v("valore_1", c.valore_1);
  v("valore_2", c.valore_2);
  v("valore_3", c.valore_3);
  v("valore_4", c.valore_4);
  v("tempo", c.tempo);
}

// Plain track shows whatever a stray value holds, so that no stored value goes unseen.
void binario(const cella_percorso& c, cella_decodificata& d) {
  // An all-zero plain cell leaves `genere` empty and `metro` at -1, which the header path below
  // relies on to name the cell "header".
  if (c.valore_1 == 0 && c.valore_2 == 0 && c.valore_3 == 0 && c.valore_4 == 0 && c.tempo == 0) return;
  d.genere = "values on plain track";
  valori_grezzi(c, d);
}

void oggetto(const cella_percorso& c, int64_t indice, cella_decodificata& d) {
  valori_in_scrittura v{d};
  switch (c.tipo) {
    case tipo_cella::libera: binario(c, d); return;
    case tipo_cella::segnale: segnale(c, indice, d); return;
    case tipo_cella::fine_rallentamento:
    case tipo_cella::inizio_rallentamento:
    case tipo_cella::avviso_rallentamento:
    case tipo_cella::prima_dell_avviso: rallentamento(c, indice, d); return;
    case tipo_cella::tabella_velocita: tabella_velocita(c, indice, d); return;
    case tipo_cella::fine_stazione: fine_stazione(c, indice, d); return;
    case tipo_cella::marcatore_montagna:
      d.genere = "scenery marker";
      // A scenery marker carries no values, and it is named by where its cell starts.
      d.metro = indice * 50;
      return;
    case tipo_cella::abbattimento:
      d.genere = "code abatement";
      // An abatement stands in cell position / 50, not one past it, so its metre is the cell's
      // start.
      d.metro = metro_cella_abbattimento(indice);
      v("code", c.valore_1);
      return;
    case tipo_cella::abbattimento_senza_codice:
      d.genere = "code abatement without a code";
      d.metro = metro_cella_abbattimento(indice);
      return;
    case tipo_cella::cartello:
      d.genere = "signboard";
      d.metro = metro_cella_oggetto(indice);
      v("text_slot", c.valore_1);
      return;
    default:
      // The kind's number goes into the name, so that an unknown kind is still told apart from the
      // others in the dump.
      d.genere = "object of kind " + std::to_string(c.tipo);
      d.metro = indice * 50;
      valori_grezzi(c, d);
      return;
  }
}

}  // namespace

cella_decodificata decodifica_cella(const cella_percorso& c, int64_t indice) {
  cella_decodificata d;
  d.cella = indice;
  d.metro_cella = indice * 50;
  d.tipo = c.tipo;
  // The stretch fields are read for every cell, whatever object it holds; for example, velocita 32
  // gives 160 km/h and pendenza 88 gives -12.
  d.velocita_kmh = velocita_kmh(c);
  d.pendenza = pendenza_autore(c);
  d.aderenza = c.aderenza;
  d.montagna = c.montagna;
  d.marca = c.marca;
  // Only a stamped cell 1 takes the header path: any other cell, or cell 1 with both stamps still
  // 0, is decoded as it stands.
  if (indice != cella_intestazione || (c.valore_1 == 0 && c.valore_2 == 0)) {
    oggetto(c, indice, d);
    return d;
  }
  // The object is read from a copy with the stamps cleared, as they were when it was written; a
  // signal at 0 m thus reads s1, d1, s2 and d2 as 0.
  cella_percorso senza_timbri = c;
  senza_timbri.valore_1 = 0;
  senza_timbri.valore_2 = 0;
  oggetto(senza_timbri, indice, d);
  if (d.genere.empty()) d.genere = "header";
  // The stamps come after the object's values: a signal's ten plus these two fill the 12 slots
  // exactly.
  valori_in_scrittura v{d};
  v("stamp", c.valore_1);
  v("check_code", c.valore_2);
  return d;
}

// A linear search over the filled slots, where the first value with that name wins.
int32_t valore_di(const cella_decodificata& d, std::string_view nome, int32_t altrimenti) {
  for (size_t i = 0; i < d.numero_valori; ++i) {
    if (nome == d.valori[i].nome) return d.valori[i].valore;
  }
  return altrimenti;
}
