// Warnings about a row's values, in the words of the table of fields.
#include "reading/avvisi_campi.h"

#include <algorithm>
#include <bitset>
#include <cstdint>

namespace {

// Metres and speeds are named with their unit; counts and times are plain.
std::string con_unita(int64_t valore, const campo_riga& c) {
  const std::string unita = c.unita;
  return std::to_string(valore) + (unita == "m" || unita == "km/h" ? " " + unita : "");
}

// The nearest values on the field's step around a value off it, within the range.
std::string valori_vicini(const campo_riga& c, int64_t valore) {
  int64_t sotto = valore - ((valore % c.passo) + c.passo) % c.passo;
  int64_t sopra = sotto + c.passo;
  if (sotto < c.minimo) sotto = sopra;
  if (sopra > c.massimo) sopra = sotto;
  return sotto == sopra ? std::to_string(sotto) : std::to_string(sotto) + " or " + std::to_string(sopra);
}

bool solo_fuori_passo(const campo_riga& c, int64_t valore) {
  return c.passo > 1 && valore % c.passo != 0 && valore >= c.minimo && valore <= c.massimo;
}

const char* tipo_di(const campo_riga& c, int64_t valore, bool cambiato) {
  if (c.tipo_avviso != nullptr) return c.tipo_avviso;
  if (c.passo == 5 && solo_fuori_passo(c, valore)) return "speed-step";
  return cambiato ? "value-changed" : "value-out-of-range";
}

// The warnings avvisa_valori gives, each with the field it points at.
struct avviso_valore {
  size_t campo;
  const char* tipo;
  std::string testo;
};

std::vector<avviso_valore> avvisi_valori(const valori_riga& v) {
  std::vector<avviso_valore> avvisi;
  const std::span<const campo_riga> campi = riga_di(v.genere).campi;
  const size_t n = std::min(v.n, campi.size());
  auto avvisato = [&](size_t i) { return campi[i].controllo == controllo_campo::avviso; };
  auto cambiato = [&](size_t i) { return v.mostrati[i] != v.scritti[i]; };
  auto fuori = [&](size_t i) { return avvisato(i) && !nell_intervallo(campi[i], v.scritti[i]); };
  std::bitset<valori_massimi> detti;
  auto avvisa_campo = [&](size_t i) {
    const campo_riga& c = campi[i];
    std::string testo = "`" + std::string(c.nome) + "` " + con_unita(v.scritti[i], c);
    detti.set(i);
    if (cambiato(i)) {
      testo += " is stored as " + con_unita(v.mostrati[i], c);
      // The values this one carries into, when they are themselves in range;
      // the links of a row go round at most once through its fields.
      size_t passi = 0;
      for (int8_t j = c.legato; j >= 0 && static_cast<size_t>(j) < n && static_cast<size_t>(j) != i && passi < n;
           j = campi[static_cast<size_t>(j)].legato, ++passi) {
        const size_t k = static_cast<size_t>(j);
        if (detti.test(k)) break;
        if (!cambiato(k) || fuori(k)) continue;
        detti.set(k);
        testo += ", and `" + std::string(campi[k].nome) + "` " + con_unita(v.scritti[k], campi[k]) + " as " +
                 con_unita(v.mostrati[k], campi[k]);
      }
    } else if (solo_fuori_passo(c, v.scritti[i])) {
      testo += " is not a multiple of " + std::to_string(c.passo);
    } else if (c.massimo >= INT32_MAX) {
      testo += " is below " + std::to_string(c.minimo);
    } else {
      testo += " is outside " + std::string(c.intervallo);
    }
    const char* perche = v.perche[i] != nullptr ? v.perche[i] : fuori(i) ? c.fuori : c.conservato;
    testo += std::string(": ") + perche;
    if (fuori(i)) {
      testo += solo_fuori_passo(c, v.scritti[i]) ? "; use " + valori_vicini(c, v.scritti[i])
                                                  : "; use " + std::string(c.intervallo);
    }
    avvisi.push_back({i, tipo_di(c, v.scritti[i], cambiato(i)), std::move(testo)});
  };
  for (size_t i = 0; i < n; ++i) {
    if (fuori(i)) avvisa_campo(i);
  }
  // A value in range that is still stored otherwise (cleared, forced), and
  // that no warning above has named.
  for (size_t i = 0; i < n; ++i) {
    if (avvisato(i) && cambiato(i) && !detti.test(i)) avvisa_campo(i);
  }
  return avvisi;
}

}  // namespace

valori_riga valori_scritti(genere_riga g, std::initializer_list<int64_t> valori) {
  valori_riga v;
  v.genere = g;
  for (int64_t x : valori) {
    if (v.n == valori_massimi) break;
    v.scritti[v.n] = x;
    v.mostrati[v.n] = x;
    v.n += 1;
  }
  return v;
}


void avvisa_valori(lettura& l, const valori_riga& v) {
  if (l.osservatore == nullptr) return;
  for (avviso_valore& a : avvisi_valori(v)) {
    const posto_campo posto = posto_valore(l, a.campo);
    avvisa(l, a.tipo, posto.riga, posto.colonna, std::move(a.testo));
  }
}

void nota_dopo_la_fine(lettura& l, int64_t posizione) {
  if (l.osservatore == nullptr) return;
  const int64_t lunghezza = l.a.punti[slot_punti::figure].fine;
  if (posizione <= lunghezza) return;
  const posto_campo posto = posto_valore(l, 0);
  avvisa(l, "run-out", posto.riga, posto.colonna,
         "position " + std::to_string(posizione) + " m is beyond the line's end at " + std::to_string(lunghezza) +
             " m: the row stands in the 7000 m the line runs on past its end");
}
