// The line description behind compiled files: the general section from the
// header slots, gradients from the cells, curves read back metre by metre from
// the plan, mountains from the kinds and markers, boards and signboards.
#include "decompile/linea_inversa.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "decompile/montagne_inverse.h"
#include "examine/sotto_stazione.h"
#include "decompile/tratti_inversi.h"
#include "line/linea.h"
#include "model/arrotonda.h"
#include "model/cella_decodificata.h"

namespace {

using punti_t = std::array<punto, numero_punti>;

int64_t ultima(const scenario_compilato& s) { return static_cast<int64_t>(s.percorso.size()) - 1; }

// The three kilometre references as rows "uno", "due", "tre": the stored
// slots less the +100 where the flag is 1, in the assignment that
// `progressive_ordina` turns back into the stored slots.
std::array<std::array<int32_t, 3>, 3> progressive(const punti_t& punti, std::vector<std::string>& problemi) {
  using terna = std::array<int32_t, 3>;
  std::array<terna, 3> salvate;
  for (int i = 0; i < 3; ++i) {
    const punto& p = punti[static_cast<size_t>(slot_punti::progressiva_tre + i)];
    salvate[static_cast<size_t>(i)] = {p.inizio, p.posizione == 1 ? static_cast<int32_t>(static_cast<int64_t>(p.fine) - 100) : p.fine,
                                       p.posizione};
  }
  std::array<int, 3> prova = {2, 1, 0};  // the stored slot each of the rows uno, due, tre comes back from
  do {
    area_lavoro a;
    for (int r = 0; r < 3; ++r) {
      const terna& t = salvate[static_cast<size_t>(prova[static_cast<size_t>(r)])];
      punto& p = a.punti[static_cast<size_t>(slot_punti::progressiva_uno - r)];
      p.inizio = t[0];
      p.fine = t[1];
      p.posizione = t[2];
    }
    if (!progressive_ordina(a)) continue;
    bool uguali = true;
    for (int i = 0; i < 3; ++i) {
      const punto& x = a.punti[static_cast<size_t>(slot_punti::progressiva_tre + i)];
      const punto& y = punti[static_cast<size_t>(slot_punti::progressiva_tre + i)];
      uguali = uguali && x.inizio == y.inizio && x.fine == y.fine && x.posizione == y.posizione;
    }
    if (uguali) {
      std::array<terna, 3> righe;
      for (int r = 0; r < 3; ++r) righe[static_cast<size_t>(r)] = salvate[static_cast<size_t>(prova[static_cast<size_t>(r)])];
      return righe;
    }
  } while (std::prev_permutation(prova.begin(), prova.end()));
  problemi.push_back("the kilometre references of slots 81 to 83 come from no three rows");
  return {salvate[2], salvate[1], salvate[0]};
}

sezione_descrizione generale(const scenario_compilato& s, std::vector<std::string>& problemi) {
  const punti_t& p = s.punti;
  sezione_descrizione g{"[generale]", {}};
  g.righe.push_back(riga_con("lunghezza percorso", {p[slot_punti::figure].fine}));
  const auto prog = progressive(p, problemi);
  const char* nomi[3] = {"progressiva chilometrica uno", "progressiva chilometrica due", "progressiva chilometrica tre"};
  for (int r = 0; r < 3; ++r) {
    const auto& t = prog[static_cast<size_t>(r)];
    g.righe.push_back(riga_con(nomi[r], {t[0], t[1], t[2]}));
  }
  const punto& l = p[slot_punti::intestazione_linea];
  g.righe.push_back(riga_con("sfondo uno", {l.inizio}));
  g.righe.push_back(riga_con("sfondo due", {l.posizione}));
  g.righe.push_back(riga_con("sfondo tre", {l.fine}));
  const punto& r = p[slot_punti::intestazione_treno];
  const bool quattro = r.posizione == 4;
  if (r.posizione != 4 && r.posizione != 9 && !(r.posizione == 0 && r.fine == 0)) {
    problemi.push_back("slot 86 counts " + std::to_string(r.posizione) + " signal codes: only 4, 9 or 0 can be written");
  }
  g.righe.push_back(riga_con(quattro ? "ripetizione segnali 4 codici" : "ripetizione segnali 9 codici", {r.inizio, r.fine}));
  return g;
}

// A turned stretch of the plan: metres `primo` to `ultimo` with curvature k,
// as far as metre L - 2, the last a curve row can turn.
struct curva_letta {
  int64_t primo;
  int64_t ultimo;
  double k;
};

std::vector<curva_letta> curve_del_piano(const piano_letto& piano) {
  std::vector<curva_letta> curve;
  const int64_t ultima_girata = static_cast<int64_t>(piano.tratti.ultimo_metro) - 2;
  int64_t primo = 2;
  for (const tratto_piano& t : piano.tratti.tratti) {
    const int64_t ultimo = std::min<int64_t>(t.fine, ultima_girata);
    if (t.curvatura != 0 && primo <= ultimo) curve.push_back({primo, ultimo, t.curvatura});
    primo = static_cast<int64_t>(t.fine) + 1;
  }
  return curve;
}

std::string chiave_curva(double k) {
  const double assoluto = std::abs(k);
  int classe = 1;
  for (int c = 0; c < 6; ++c) {
    if (curvature_classi[c] == assoluto) classe = c + 1;
  }
  return std::string(k < 0 ? "curvas" : "curvad") + std::to_string(classe);
}

// A turned stretch from metre a to b is the row (a - 1, b - a + 1). A start
// past the last position the check accepts is written as the start of the
// row before, which has already brought the metre counter to a.
sezione_descrizione curve(const scenario_compilato& s, const piano_letto& piano, std::vector<std::string>& problemi) {
  sezione_descrizione sez{"[curve]", {}};
  if (!piano.problema.empty()) problemi.push_back(piano.problema);
  const int64_t ultima_posizione = 50 * ultima(s) - 100;
  int64_t fine_prima = -1;
  int64_t inizio_prima = 0;
  for (const curva_letta& c : curve_del_piano(piano)) {
    int64_t inizio = c.primo - 1;
    std::string perche;
    if (inizio > ultima_posizione) {
      if (fine_prima != c.primo - 1) {
        problemi.push_back("the curve turned from plan metre " + std::to_string(c.primo) + " starts past the last position a row may hold");
      }
      inizio = inizio_prima;
      perche = "written with the start of the curve before: its own start lies past the last position the check accepts";
    }
    sez.righe.push_back(riga_con(chiave_curva(c.k), {inizio, c.ultimo - inizio}, perche));
    fine_prima = c.ultimo;
    inizio_prima = inizio;
  }
  return sez;
}

sezione_descrizione pendenze(const scenario_compilato& s) {
  sezione_descrizione sez{"[pendenze]", {}};
  for (const riga_tratto& r : righe_tratto(s.percorso, &cella_percorso::pendenza)) {
    sez.righe.push_back(riga_con("pendenza", {r.posizione, static_cast<int64_t>(r.byte) - 100}, r.perche));
  }
  return sez;
}

// --- Boards -----------------------------------------------------------------

// The board as the decoder reads it: each pair packs back to its stored value.
// Under a station's end marker `valore_1` is the station's, the board's lost.
riga_descrizione riga_tabella(int64_t cella, const cella_percorso& c, bool sotto_stazione) {
  cella_percorso t = c;
  t.tipo = tipo_cella::tabella_velocita;
  if (sotto_stazione) t.valore_1 = 0;
  const cella_decodificata o = decodifica_cella(t, cella);
  std::vector<int64_t> valori{o.metro};
  for (const char* nome : {"vas", "vbs", "vcs", "strisces", "vad", "vbd", "vcd", "strisced"}) valori.push_back(valore_di(o, nome));
  return riga_con("indicatori_v", std::move(valori),
                  sotto_stazione ? "under a station's end marker: the marker keeps the board's other values" : "");
}

sezione_descrizione cartelli(const scenario_compilato& s, const std::vector<bool>& partenze) {
  sezione_descrizione sez{"[cartelli]", {}};
  for (int64_t i = 0; i <= ultima(s); ++i) {
    const cella_percorso& c = s.percorso[static_cast<size_t>(i)];
    if (c.tipo == tipo_cella::tabella_velocita) sez.righe.push_back(riga_tabella(i, c, false));
    if (tabella_sotto_stazione(s, static_cast<size_t>(i), partenze)) sez.righe.push_back(riga_tabella(i, c, true));
  }
  return sez;
}

// Signboards in the order of their slots, 80 downward; a text no cell points
// to stood under a station's end marker that keeps nothing else.
sezione_descrizione indicazioni(const scenario_compilato& s, std::vector<std::string>& problemi) {
  sezione_descrizione sez{"[indicazioni]", {}};
  const int primo = slot_punti::primo_cartello;
  int piu_basso = primo + 1 - numero_cartelli(s.punti);
  std::vector<int64_t> cella_di(primo + 1, -1);
  for (int64_t i = 0; i <= ultima(s); ++i) {
    const cella_percorso& c = s.percorso[static_cast<size_t>(i)];
    if (c.tipo == tipo_cella::cartello && c.valore_1 >= 1 && c.valore_1 <= primo) {
      cella_di[static_cast<size_t>(c.valore_1)] = i;
      piu_basso = std::min<int>(piu_basso, c.valore_1);
    }
  }
  std::vector<int64_t> libere;  // end markers with nothing else under them
  for (int64_t i = ultima(s); i >= 2; --i) {
    const cella_percorso& c = s.percorso[static_cast<size_t>(i)];
    if (c.tipo == tipo_cella::fine_stazione && !resti_sotto_stazione(c)) libere.push_back(i);
  }
  int64_t posizione_prima = -1;
  for (int slot = primo; slot >= piu_basso; --slot) {
    int64_t cella = cella_di[static_cast<size_t>(slot)];
    std::string perche;
    if (cella < 0) {
      if (libere.empty()) {
        problemi.push_back("signboard slot " + std::to_string(slot) + " has no cell and no station end marker to stand under");
        continue;
      }
      cella = libere.back();
      libere.pop_back();
      perche = "under a station's end marker: no cell points to this text";
    } else if (50 * (cella - 1) < posizione_prima) {
      perche = "out of line order: signboards take their slots in the order of the rows";
    }
    riga_descrizione r = riga_con("cartello_indicatore", {50 * (cella - 1)}, perche);
    r.con_testo = true;
    r.testo = s.punti[static_cast<size_t>(slot)].nome;
    std::string campo;
    if (!campo_testo(r.testo, campo)) problemi.push_back("signboard text of slot " + std::to_string(slot) + " cannot be written as a field");
    sez.righe.push_back(r);
    posizione_prima = std::max(posizione_prima, 50 * (cella - 1));
  }
  return sez;
}

}  // namespace


linea_inversa decompila_linea(const scenario_compilato& s, const piano_letto* piano) {
  linea_inversa l;
  descrizione_scritta& d = l.descrizione;
  d.sezioni.push_back(generale(s, l.problemi));
  d.sezioni.push_back(piano != nullptr ? curve(s, *piano, l.problemi) : sezione_descrizione{"[curve]", {}});
  d.sezioni.push_back(pendenze(s));
  montagne_inverse montagne = decompila_montagne(s.percorso, s.punti[slot_punti::figure].fine);
  if (!montagne.esatte) l.problemi.push_back("the scenery kinds and markers come back from no mountain rows the decompiler found");
  d.sezioni.push_back(std::move(montagne.sezione));
  d.sezioni.push_back(cartelli(s, partenze_sotto_stazione(s)));
  d.sezioni.push_back(indicazioni(s, l.problemi));
  return l;
}
