// The train description behind compiled files: general values, adhesion and
// speed stretches, stations from their slots, slowdowns, signals unpacked from
// their cells, and the abatements the finishing pass does not add itself. The
// stations and signals come in an order whose last marks are the stored ones.
#include "decompile/treno_inverso.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "decompile/rallentamenti_inversi.h"
#include "examine/sotto_stazione.h"
#include "decompile/tratti_inversi.h"
#include "finish/passata_finale.h"
#include "model/arrotonda.h"
#include "model/cella_decodificata.h"
#include "model/valori_impaccati.h"
#include "train/treno.h"

namespace {

int64_t ultima(const scenario_compilato& s) { return static_cast<int64_t>(s.percorso.size()) - 1; }

sezione_descrizione generale(const scenario_compilato& s) {
  sezione_descrizione g{"[generale]", {}};
  const punto& figure = s.punti[slot_punti::figure];
  const punto& testa = s.punti[slot_punti::intestazione_treno];
  g.righe.push_back(riga_con("numero vetture", {figure.posizione}));
  g.righe.push_back(riga_con("percentuale massa frenata", {figure.inizio}));
  g.righe.push_back(riga_con("sabbia", {testa.valore_a}));
  riga_descrizione orologio = riga_con("orologio", {testa.valore_c, testa.valore_d, testa.valore_e});
  orologio.numeri_a_spazi = true;
  g.righe.push_back(orologio);
  return g;
}

sezione_descrizione tratti(const scenario_compilato& s, const char* intestazione, const char* chiave,
                           uint8_t cella_percorso::*campo, int64_t scala) {
  sezione_descrizione sez{intestazione, {}};
  for (const riga_tratto& r : righe_tratto(s.percorso, campo)) {
    sez.righe.push_back(riga_con(chiave, {r.posizione, r.byte * scala}, r.perche));
  }
  return sez;
}

// --- Stations and signals -----------------------------------------------------

riga_descrizione riga_stazione(const punto& p, int n) {
  int64_t lunghezza = static_cast<int64_t>(p.posizione) - p.inizio;
  int64_t scelta_c = p.scelta_c;
  if (forma_di(p.tipo) == forma_area::meta_ai_lati) {
    lunghezza *= 2;
    // The first station's flag is cleared after it lengthened the area.
    const bool prima = n == slot_punti::prima_stazione;
    if (prima && static_cast<int64_t>(p.fine) - p.posizione - lunghezza / 2 == 50) scelta_c = 1;
  }
  riga_descrizione r = riga_con("stazione", {p.posizione, p.tipo, lunghezza, p.scelta_a, p.scelta_b, scelta_c, p.valore_a,
                                         p.valore_b, p.scelta_d, p.valore_c, p.valore_d, p.valore_e, p.valore_f,
                                         p.orario / 3600, (p.orario % 3600) / 60, p.orario % 60});
  r.con_testo = true;
  r.testo = p.nome;
  return r;
}

// The marks a station lays before its end marker, by the compiler's rule.
void segni_stazione(const punto& p, std::vector<std::pair<int64_t, uint8_t>>& segni) {
  if (!segna_l_avvicinamento(p.tipo)) return;
  for (const segno_avvicinamento& s : segni_avvicinamento(p.fine)) segni.push_back({s.cella, s.marca});
}

// A signal's row as the decoder reads its cell, unless its marks or its
// `tempo` show other sides: `u` is 3 × sx + dx, the part of `valore_4` that the
// marks carry too.
struct segnale_letto {
  int64_t cella;
  bool sotto_stazione;
  int64_t u;
  int64_t rapp, sx, dx;
  std::string perche;
};

void segni_segnale(const segnale_letto& g, std::vector<std::pair<int64_t, uint8_t>>& segni) {
  for (int b = 1; b <= 4; ++b) {
    if (g.cella - 2 * b >= 0) segni.push_back({g.cella - 2 * b, marca_segnale(g.u, b)});
  }
}

// Whether the mark of cell x is the one that the signal at cell g, read by
// the decoder, lays there.
bool segno_di(const scenario_compilato& s, int64_t g, int64_t x) {
  const int64_t u = s.percorso[static_cast<size_t>(g)].valore_4 % 10;
  return marca_segnale(u, static_cast<int>((g - x) / 2)) == s.percorso[static_cast<size_t>(x)].marca;
}

// 3 × sx + dx modulo 128 (a mark keeps (3 × sx + dx) × 10 + b in 8 bits), as
// most of the signal's own marks show it, where they show it at all. A mark is
// the signal's own where no signal further on writes that cell as well (in
// line order the one further on writes last), and where no other signal
// before it lays that very mark (it may have been written later).
std::optional<int64_t> parte_dai_segni(const scenario_compilato& s, const std::vector<bool>& segnale_in, int64_t c) {
  const int16_t v4 = s.percorso[static_cast<size_t>(c)].valore_4;
  std::map<int64_t, int> voti;
  for (int b = 1; b <= 4; ++b) {
    const int64_t x = c - 2 * b;
    if (x < 0) continue;
    bool coperta = false;
    for (int64_t altro = c + 2; altro <= x + 8 && altro < static_cast<int64_t>(segnale_in.size()); altro += 2) {
      coperta = coperta || segnale_in[static_cast<size_t>(altro)];
    }
    for (int64_t altro = x + 2; altro < c; altro += 2) {
      coperta = coperta || (segnale_in[static_cast<size_t>(altro)] && segno_di(s, altro, x));
    }
    if (coperta) continue;
    const int differenza = s.percorso[static_cast<size_t>(x)].marca - b;
    if (differenza % 2 != 0) continue;
    const int64_t u0 = ((((differenza % 256) + 256) % 256) / 2 * 77) % 128;  // 5 × 77 = 1 modulo 128
    if ((v4 - u0) % 2 == 0) voti[u0] += 1;
  }
  if (voti.empty()) return std::nullopt;
  return std::max_element(voti.begin(), voti.end(), [](auto& x, auto& y) { return x.second < y.second; })->first;
}

// The cell as the signal left it: under an end marker, `valore_1` is the
// station's and the signal's own is lost.
cella_percorso cella_del_segnale(const scenario_compilato& s, int64_t cella, bool sotto_stazione) {
  cella_percorso c = s.percorso[static_cast<size_t>(cella)];
  c.tipo = tipo_cella::segnale;
  if (sotto_stazione) c.valore_1 = 0;
  return c;
}

// The decoder's rapp, sx and dx when they lay the stored marks and keep the
// stored `tempo` (only sx = 2 keeps one); else sx = 2 and the dx that the
// marks show, the rest of `valore_4` in rapp.
segnale_letto leggi_segnale(const scenario_compilato& s, const std::vector<bool>& segnale_in, int64_t cella,
                            bool sotto_stazione) {
  const cella_percorso c = cella_del_segnale(s, cella, sotto_stazione);
  const cella_decodificata o = decodifica_cella(c, cella);
  segnale_letto g{cella, sotto_stazione, 0, valore_di(o, "rapp"), valore_di(o, "sx"), valore_di(o, "dx"), ""};
  g.u = 3 * g.sx + g.dx;
  const std::optional<int64_t> dai_segni = parte_dai_segni(s, segnale_in, cella);
  const bool segni_giusti = !dai_segni || ((g.u % 128) + 128) % 128 == *dai_segni;
  if (segni_giusti && (c.tempo == 0 || g.sx == 2)) return g;
  int64_t scelto = -1;
  if (dai_segni) {
    for (int64_t t = -5; t <= 5; ++t) {
      const int64_t u = *dai_segni + 128 * t;
      if ((c.valore_4 - u) % 10 != 0) continue;
      if (scelto < 0 || std::abs(u - 8) < std::abs(scelto - 8)) scelto = u;
    }
    if (scelto < 0) scelto = *dai_segni;
  } else {
    for (int64_t u = 6; u <= 15 && scelto < 0; ++u) {
      if ((c.valore_4 - u) % 10 == 0) scelto = u;
    }
  }
  g.perche = "sx 2 and dx " + std::to_string(scelto - 6) + (dai_segni ? " as its marks show" : " as its tempo needs") +
             ": valore_4 alone reads as rapp=" + std::to_string(g.rapp) + " sx=" + std::to_string(g.sx) +
             " dx=" + std::to_string(g.dx);
  g.u = scelto;
  g.rapp = (c.valore_4 - scelto) / 10;
  g.sx = 2;
  g.dx = scelto - 6;
  return g;
}

riga_descrizione riga_segnale(const scenario_compilato& s, const segnale_letto& g) {
  const cella_decodificata o = decodifica_cella(cella_del_segnale(s, g.cella, g.sotto_stazione), g.cella);
  const int64_t t = valore_di(o, "tempo");
  std::string perche = g.perche;
  // A row's tempo from 1 to 100 is stored as 101: only its value plus 256 keeps it.
  const int64_t tempo = t >= 1 && t <= 100 ? t + 256 : t;
  if (tempo != t && perche.empty()) perche = "tempo " + std::to_string(t) + " is stored only from " + std::to_string(tempo);
  if (g.sotto_stazione) {
    perche = "under a station's end marker: the marker keeps the signal's other values" + (perche.empty() ? "" : "; " + perche);
  }
  return riga_con("segnale", {o.metro, g.sx, valore_di(o, "s1"), valore_di(o, "s2"), valore_di(o, "s3"), g.rapp, g.dx,
                              valore_di(o, "d1"), valore_di(o, "d2"), valore_di(o, "d3"), tempo},
                  perche);
}

// A row of the stations-and-signals order: which station or signal, and its
// place in the usual layout (stations in slot order, then signals along the line).
struct voce {
  bool stazione;
  int64_t indice;  // slot, or index into the signals
  std::pair<int, int64_t> chiave;
};

struct ordine_righe {
  std::vector<int> sequenza;  // indices into the voci
  bool completo = true;
};

// Every cell's last mark must be the stored one: the row that writes it comes
// after every row that writes another value there.
ordine_righe ordina(const scenario_compilato& s, const std::vector<voce>& voci,
                    const std::vector<std::vector<std::pair<int64_t, uint8_t>>>& segni,
                    const std::vector<std::pair<int, int>>& vincoli, std::vector<std::string>& problemi) {
  const size_t n = voci.size();
  std::vector<std::set<int>> dopo(n);
  auto lega = [&](int prima, int poi) {
    if (prima != poi) dopo[static_cast<size_t>(prima)].insert(poi);
  };
  for (const auto& [prima, poi] : vincoli) lega(prima, poi);
  std::map<int64_t, std::vector<std::pair<int, uint8_t>>> per_cella;
  for (size_t v = 0; v < n; ++v) {
    for (const auto& [cella, valore] : segni[v]) per_cella[cella].push_back({static_cast<int>(v), valore});
  }
  for (const auto& [cella, scrittori] : per_cella) {
    if (cella > ultima(s)) continue;
    const uint8_t marca = s.percorso[static_cast<size_t>(cella)].marca;
    int vincitore = -1;
    for (const auto& [v, valore] : scrittori) {
      if (valore == marca && (vincitore < 0 || voci[static_cast<size_t>(vincitore)].chiave < voci[static_cast<size_t>(v)].chiave)) vincitore = v;
    }
    if (vincitore < 0) {
      problemi.push_back("the mark of cell " + std::to_string(cella) + " is written by no station or signal");
      continue;
    }
    for (const auto& [v, valore] : scrittori) {
      if (valore != marca) lega(v, vincitore);
    }
  }
  // In the usual order, each row preceded by the rows it must follow.
  std::vector<int> per_chiave(n);
  for (size_t v = 0; v < n; ++v) per_chiave[v] = static_cast<int>(v);
  std::sort(per_chiave.begin(), per_chiave.end(),
            [&](int x, int y) { return voci[static_cast<size_t>(x)].chiave < voci[static_cast<size_t>(y)].chiave; });
  std::vector<std::vector<int>> prima(n);
  for (int v : per_chiave) {
    for (int w : dopo[static_cast<size_t>(v)]) prima[static_cast<size_t>(w)].push_back(v);
  }
  ordine_righe o;
  std::vector<int> stato(n, 0);  // 0 not yet, 1 being placed, 2 placed
  auto metti = [&](auto&& self, int v) -> void {
    if (stato[static_cast<size_t>(v)] != 0) {
      if (stato[static_cast<size_t>(v)] == 1) o.completo = false;
      return;
    }
    stato[static_cast<size_t>(v)] = 1;
    for (int u : prima[static_cast<size_t>(v)]) self(self, u);
    stato[static_cast<size_t>(v)] = 2;
    o.sequenza.push_back(v);
  };
  for (int v : per_chiave) metti(metti, v);
  if (!o.completo) problemi.push_back("no order of the stations and signals gives every stored mark");
  return o;
}

// --- Abatements --------------------------------------------------------------

sezione_descrizione codici(const scenario_compilato& s) {
  sezione_descrizione sez{"[codici]", {}};
  const std::vector<bool> della_passata = abbattimenti_della_passata(s.percorso);
  for (int64_t i = 0; i <= ultima(s); ++i) {
    const uint8_t t = s.percorso[static_cast<size_t>(i)].tipo;
    if (t == tipo_cella::abbattimento_senza_codice) sez.righe.push_back(riga_con("abbattimento", {50 * i, 0}));
    if (t != tipo_cella::abbattimento || della_passata[static_cast<size_t>(i)]) continue;
    const int64_t v = valore_di(decodifica_cella(s.percorso[static_cast<size_t>(i)], i), "code");
    sez.righe.push_back(riga_con("abbattimento", {50 * i, v > 0 ? v : v + 65536}));
  }
  return sez;
}

}  // namespace

// The pass placed an abatement where the stored cells hold 12 with 180 and the
// description had none. Starting from none in the description, the pass is run
// on the cells; where it places one on a cell that holds no such abatement, the
// last abatement it placed before on a stored one was the description's own
// (it had taken that room first). Once every placement falls on a stored one,
// the stored ones it did not place are the description's too. The set only
// grows, so the search ends.
std::vector<bool> abbattimenti_della_passata(const std::vector<cella_percorso>& celle) {
  std::vector<bool> candidato(celle.size(), false);
  if (celle.size() < 2) return candidato;
  area_lavoro base;
  base.percorso.assign(celle.begin(), celle.end());
  base.percorso[cella_intestazione].valore_1 = 0;
  base.percorso[cella_intestazione].valore_2 = 0;
  for (size_t i = 2; i < celle.size(); ++i) {
    candidato[i] = celle[i].tipo == tipo_cella::abbattimento && celle[i].valore_1 == codice_aggiunto;
  }
  std::vector<bool> descritto(celle.size(), false);
  area_lavoro prova;
  while (true) {
    prova.percorso = base.percorso;
    for (size_t i = 0; i < celle.size(); ++i) {
      if (candidato[i] && !descritto[i]) prova.percorso[i].tipo = tipo_cella::libera, prova.percorso[i].valore_1 = 0;
    }
    std::vector<abbattimento_aggiunto> aggiunti;
    passata_finale(prova, &aggiunti);
    std::vector<bool> piazzato(celle.size(), false);
    int64_t ultimo_buono = -1;
    bool corretto = false;
    for (const abbattimento_aggiunto& x : aggiunti) {
      const auto c = static_cast<size_t>(x.cella);
      if (candidato[c] && !descritto[c]) {
        piazzato[c] = true;
        ultimo_buono = x.cella;
        continue;
      }
      if (ultimo_buono < 0) break;
      descritto[static_cast<size_t>(ultimo_buono)] = true;
      corretto = true;
      break;
    }
    if (corretto) continue;
    bool aggiunto = false;
    for (size_t i = 0; i < celle.size(); ++i) {
      if (candidato[i] && !descritto[i] && !piazzato[i]) descritto[i] = aggiunto = true;
    }
    if (!aggiunto) break;
  }
  std::vector<bool> della_passata(celle.size(), false);
  for (size_t i = 0; i < celle.size(); ++i) della_passata[i] = candidato[i] && !descritto[i];
  return della_passata;
}

treno_inverso decompila_treno(const scenario_compilato& s) {
  treno_inverso t;
  descrizione_scritta& d = t.descrizione;
  d.sezioni.push_back(generale(s));
  d.sezioni.push_back(tratti(s, "[aderenze]", "aderenza", &cella_percorso::aderenza, 1));
  d.sezioni.push_back(tratti(s, "[vel_limite]", "velocita", &cella_percorso::velocita, 5));

  std::vector<voce> voci;
  std::vector<std::vector<std::pair<int64_t, uint8_t>>> segni;
  std::vector<std::pair<int, int>> vincoli;
  const int stazioni = numero_stazioni(s.punti);
  for (int n = slot_punti::prima_stazione; n <= stazioni; ++n) {
    voci.push_back({true, n, {0, n}});
    segni.emplace_back();
    segni_stazione(s.punti[static_cast<size_t>(n)], segni.back());
    if (n > slot_punti::prima_stazione) vincoli.push_back({n - 2, n - 1});
  }
  std::vector<bool> segnale_in(s.percorso.size(), false);
  for (size_t i = 0; i < s.percorso.size(); ++i) {
    segnale_in[i] = s.percorso[i].tipo == tipo_cella::segnale || segnale_sotto_stazione(s, i);
  }
  std::vector<segnale_letto> segnali;
  for (int64_t i = 0; i <= ultima(s); ++i) {
    const cella_percorso& c = s.percorso[static_cast<size_t>(i)];
    const bool sotto = segnale_sotto_stazione(s, static_cast<size_t>(i));
    if (c.tipo != tipo_cella::segnale && !sotto) continue;
    segnali.push_back(leggi_segnale(s, segnale_in, i, sotto));
    voci.push_back({false, static_cast<int64_t>(segnali.size() - 1), {1, i}});
    segni.emplace_back();
    segni_segnale(segnali.back(), segni.back());
    if (sotto && c.valore_1 >= 1 && c.valore_1 <= stazioni) vincoli.push_back({static_cast<int>(voci.size() - 1), c.valore_1 - 1});
  }
  const ordine_righe o = ordina(s, voci, segni, vincoli, t.problemi);
  sezione_descrizione sez_stazioni{"[stazioni]", {}};
  sezione_descrizione sez_segnali{"[segnali]", {}};
  rallentamenti_letti lenti = decompila_rallentamenti(s, t.problemi);
  int stazioni_scritte = 0;
  int64_t posizione_segnale = INT64_MIN;
  for (int v : o.sequenza) {
    const voce& x = voci[static_cast<size_t>(v)];
    if (x.stazione) {
      for (const riga_descrizione& r : lenti.prima_della_stazione[static_cast<int>(x.indice)]) sez_stazioni.righe.push_back(r);
      sez_stazioni.righe.push_back(riga_stazione(s.punti[static_cast<size_t>(x.indice)], static_cast<int>(x.indice)));
      ++stazioni_scritte;
      continue;
    }
    riga_descrizione r = riga_segnale(s, segnali[static_cast<size_t>(x.indice)]);
    if (stazioni_scritte < stazioni) {
      if (r.perche.empty()) r.perche = "before a station out of the usual order: the station's marks must overwrite its own";
      sez_stazioni.righe.push_back(r);
      continue;
    }
    const int64_t posizione = r.valori[0];
    if (r.perche.empty() && posizione < posizione_segnale) {
      r.perche = "out of line order: its marks must overwrite those of the signal written before it";
    }
    posizione_segnale = std::max(posizione_segnale, posizione);
    sez_segnali.righe.push_back(r);
  }
  d.sezioni.push_back(sez_stazioni);
  d.sezioni.push_back(lenti.sezione);
  d.sezioni.push_back(sez_segnali);
  d.sezioni.push_back(codici(s));
  return t;
}
