// Shaping the stretches' rows: their starts, their joins, and kind 0 again.
#include "decompile/montagne_righe.h"

#include <algorithm>
#include <optional>

#include "line/montagne.h"

namespace {

// The stretch after stretch `ultimo` that row n can take in: the first of the
// same kind two to four stretches on, all of them touching.
std::optional<size_t> stesso_genere_dopo(const lettura_montagne& w, numero_riga n, size_t ultimo) {
  for (size_t j = ultimo + 1; j < w.tratti.size() && j <= ultimo + 4; ++j) {
    if (w.tratti[j - 1].ultima + 1 != w.tratti[j].prima) return std::nullopt;
    if (j > ultimo + 1 && w.tratti[j].genere == w.righe[n].genere) return j;
  }
  return std::nullopt;
}

// What row n becomes when it takes in a later stretch: its last cell, its
// markers, the rows of the stretches between (written after it) and the rows
// the later stretch's row followed (which it then follows).
struct unione {
  int64_t ultima;
  bool marcatori;
  std::vector<numero_riga> in_mezzo;
  std::vector<numero_riga> prima_del_secondo;
};

std::optional<unione> unione_con(const lettura_montagne& w, numero_riga n, size_t ultimo, const tratto_letto& t) {
  const riga_trovata& r = w.righe[n];
  const riga_trovata& seconda = w.righe[t.riga];
  const bool intatta = !seconda.tolta && seconda.prima == t.prima && seconda.ultima == t.ultima && seconda.dopo.empty();
  if (!intatta) return std::nullopt;
  const bool propri = marca_qualcosa(w, t.prima, t.ultima);
  if (propri && !stesso_conteggio(r.prima, t.prima)) return std::nullopt;
  unione u{std::max(r.ultima, t.ultima), false, {}, seconda.precedenti};
  u.marcatori = r.genere > soglia_marcatori || r.marcatori || propri || marca_qualcosa(w, r.prima, u.ultima);
  if (u.marcatori && !conteggio_pulito(w, r.prima, u.ultima)) return std::nullopt;
  u.in_mezzo = proprietarie(w, w.tratti[ultimo].ultima + 1, t.prima - 1, n);
  if (!puo_precedere(w, n, u.in_mezzo)) return std::nullopt;
  for (numero_riga x : u.prima_del_secondo) {
    if (raggiunge(w, n, x)) return std::nullopt;
  }
  return u;
}

void unisci_righe(lettura_montagne& w, numero_riga n, const tratto_letto& t, const unione& u) {
  riga_trovata& r = w.righe[n];
  segna_posature(w, r, -1);
  r.ultima = u.ultima;
  r.marcatori = u.marcatori;
  precede_tutti(w, n, u.in_mezzo);
  for (numero_riga x : u.prima_del_secondo) {
    non_precede(w, x, t.riga);
    precede(w, x, n);
  }
  w.righe[t.riga].tolta = true;
  for (int64_t c = t.prima; c <= t.ultima; ++c) cella(w, c).proprietaria = n;
  segna_posature(w, r);
}

// The first cell, going back from row r's start without a gap, that keeps the
// kind of some row.
int64_t primo_coperto(const lettura_montagne& w, const riga_trovata& r) {
  int64_t c = r.prima;
  while (c - 1 >= 0 && cella(w, c - 1).proprietaria != nessuna_riga) --c;
  return c;
}

// The cells of kind 0 that some row covers.
std::vector<bool> zero_coperte(const lettura_montagne& w) {
  std::vector<int32_t> variazioni(w.celle.size() + 1, 0);
  for (const riga_trovata& r : w.righe) {
    const int64_t da = std::max<int64_t>(r.prima, 0), a = std::min(r.ultima, w.ultima_cella);
    if (r.tolta || da > a) continue;
    variazioni[static_cast<size_t>(da)] += 1;
    variazioni[static_cast<size_t>(a + 1)] -= 1;
  }
  std::vector<bool> coperte(w.celle.size(), false);
  int32_t righe_sopra = 0;
  for (size_t c = 0; c < w.celle.size(); ++c) {
    righe_sopra += variazioni[c];
    coperte[c] = righe_sopra > 0 && w.celle[c].proprietaria == nessuna_riga;
  }
  return coperte;
}

}  // namespace

void inizi_in_fondo(lettura_montagne& w) {
  for (const tratto_letto& t : w.tratti) {
    if (w.righe[t.riga].prima > ultimo_inizio(w)) anticipa(w, t.riga, ultimo_inizio(w));
  }
}

void unisci(lettura_montagne& w) {
  for (size_t i = 0; i < w.tratti.size(); ++i) {
    const numero_riga n = w.tratti[i].riga;
    if (w.righe[n].tolta) continue;
    size_t ultimo = i;
    while (const std::optional<size_t> j = stesso_genere_dopo(w, n, ultimo)) {
      const std::optional<unione> u = unione_con(w, n, ultimo, w.tratti[*j]);
      if (!u) break;
      unisci_righe(w, n, w.tratti[*j], *u);
      ultimo = *j;
    }
  }
}

void inizi_prima_della_fine(lettura_montagne& w, int64_t ultimo_inizio_linea) {
  if (ultimo_inizio_linea < 0) return;
  for (numero_riga n = 0; n < w.righe.size(); ++n) {
    riga_trovata& r = w.righe[n];
    if (r.tolta || r.ruolo != ruolo_riga::tratto) continue;
    if (r.prima <= ultimo_inizio_linea || r.prima > w.ultima_cella) continue;
    const int64_t coperto = primo_coperto(w, r);
    if (coperto > ultimo_inizio_linea) continue;
    const int64_t prima = prima_nel_conteggio(r.prima, ultimo_inizio_linea);
    if (prima < coperto || (r.marcatori && !conteggio_pulito(w, prima, r.ultima))) continue;
    segna_posature(w, r, -1);
    anticipa(w, n, prima);
    segna_posature(w, r);
  }
}

bool righe_zero(lettura_montagne& w) {
  const std::vector<bool> coperte = zero_coperte(w);
  const size_t righe = w.righe.size();
  for (int64_t da = 0; da <= w.ultima_cella; ++da) {
    if (!coperte[static_cast<size_t>(da)]) continue;
    int64_t a = da;
    while (a + 1 <= w.ultima_cella && coperte[static_cast<size_t>(a + 1)]) ++a;
    riga_trovata z;
    z.prima = da;
    z.ultima = a;
    z.ruolo = ruolo_riga::zero;
    const numero_riga n = aggiungi_riga(w, z);
    for (numero_riga k = 0; k < righe; ++k) {
      const riga_trovata& r = w.righe[k];
      if (!r.tolta && r.prima <= a && r.ultima >= da) precede(w, k, n);
    }
    if (da > ultimo_inizio(w) && !anticipa(w, n, ultimo_inizio(w))) return false;
    for (int64_t c = da; c <= a; ++c) cella(w, c).proprietaria = n;
    da = a;
  }
  return true;
}
