// The timetable check on random scenarios (scenari_casuali.h), slowdowns
// under stations' end markers and all: the least time of every leg held to a
// sum of this test's own over the decoded cells, and every station retimed by
// that sum, kept by compile at exactly the least time and warned about, at its
// row, one second short of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "diagnostics/compilazione_autore.h"
#include "examine/controllo_orario.h"
#include "model/cella_decodificata.h"
#include "model/lettura_compilati.h"
#include "scenari_casuali.h"

namespace {

struct cella_letta {
  int32_t kmh = 0;
  std::string genere;
  int32_t v = 0, d_v = 0, f_tt = 0;
};

// The least time from `da` to `a` as this test counts it: each cell's limit
// (its line speed, lowered by every slowdown over it), each metre of the leg
// taken at its cell's limit in long double, the cells of no limit left out;
// the sum rounded up, what floating point adds below a nanosecond aside.
struct minimo_di_prova {
  int64_t secondi = 0;
  int64_t senza_limite = 0;
};

minimo_di_prova minimo_dalle_celle(const std::vector<cella_letta>& celle, int64_t da, int64_t a) {
  std::vector<int32_t> limite(celle.size());
  for (size_t i = 0; i < celle.size(); ++i) limite[i] = celle[i].kmh;
  // Each slowdown start with the first end after it that holds its three
  // values and no start before it took; without one, the start cell alone,
  // unless such an end stands before it (its row's end came before its
  // start), and then none. A start that a station's end marker covers is no
  // start cell here, and its slowdown counts for nothing.
  std::vector<bool> presa(celle.size(), false);
  auto stessi_valori = [&](size_t j, size_t s) {
    const cella_letta& c = celle[j];
    return c.genere == "slowdown end" && !presa[j] && c.v == celle[s].v && c.d_v == celle[s].d_v && c.f_tt == celle[s].f_tt;
  };
  for (size_t s = 0; s < celle.size(); ++s) {
    if (celle[s].genere != "slowdown start") continue;
    size_t e = s;
    for (size_t j = s + 1; j < celle.size(); ++j) {
      if (stessi_valori(j, s)) {
        e = j;
        presa[j] = true;
        break;
      }
    }
    bool fine_prima = false;
    for (size_t j = 0; e == s && j < s; ++j) fine_prima = fine_prima || stessi_valori(j, s);
    if (celle[s].v <= 0 || fine_prima) continue;
    for (size_t i = s; i <= e; ++i) limite[i] = std::min(limite[i], celle[s].v);
  }
  minimo_di_prova m;
  long double secondi = 0;
  for (int64_t metro = da; metro < a; ++metro) {
    const int64_t i = metro / 50;
    if (metro < 0 || i >= static_cast<int64_t>(limite.size()) || limite[static_cast<size_t>(i)] <= 0) {
      m.senza_limite += 1;
      continue;
    }
    secondi += 3.6L / limite[static_cast<size_t>(i)];
  }
  m.secondi = static_cast<int64_t>(std::ceil(secondi - 1e-9L));
  return m;
}

std::vector<cella_letta> leggi_celle(const area_lavoro& a) {
  std::vector<cella_letta> celle;
  for (size_t i = 0; i < a.percorso.size(); ++i) {
    const cella_decodificata d = decodifica_cella(a.percorso[i], static_cast<int64_t>(i));
    celle.push_back({d.velocita_kmh, d.genere, valore_di(d, "v"), valore_di(d, "d_v"), valore_di(d, "f_tt")});
  }
  return celle;
}

// The lines (from 1) of the station rows, in the order of the rows.
std::vector<int32_t> righe_stazioni(const std::string& testo) {
  std::vector<int32_t> righe;
  int32_t riga = 1;
  for (size_t i = 0; i < testo.size(); ++i) {
    if ((i == 0 || testo[i - 1] == '\n') && testo.compare(i, 9, "stazione,") == 0) righe.push_back(riga);
    if (testo[i] == '\n') ++riga;
  }
  return righe;
}

// The text with the time fields (values 14 to 16) of the station row on
// `riga` written as the time of day `secondi`.
std::string ritempa(const std::string& testo, int32_t riga, int64_t secondi) {
  size_t inizio = 0;
  for (int32_t r = 1; r < riga; ++r) inizio = testo.find('\n', inizio) + 1;
  const size_t fine = testo.find('\r', inizio);
  std::string uscita;
  size_t campo = inizio;
  for (int k = 0; k < 14; ++k) campo = testo.find(',', campo) + 1;  // past the keyword and values 1 to 13
  size_t dopo = campo;
  for (int k = 0; k < 3; ++k) dopo = testo.find(',', dopo) + 1;
  const int64_t s = ((secondi % secondi_giorno) + secondi_giorno) % secondi_giorno;
  const std::string ora = " " + std::to_string(s / 3600) + ", " + std::to_string(s / 60 % 60) + ", " + std::to_string(s % 60) + ",";
  EXPECT_LT(dopo, fine);
  return testo.substr(0, campo) + ora + testo.substr(dopo);
}

struct compilazione_di_prova {
  area_lavoro a;
  esito_compilazione esito;
};

void compila(const std::string& linea, const std::string& treno, compilazione_di_prova& c) {
  richiesta_compilazione r;
  r.file = {"Casuale_linea.txt", "Casuale_Treno-.txt"};
  r.nome_linea = "Casuale";
  r.nome_treno = "Treno";
  r.json = true;  // nothing printed
  compila_e_riferisci(c.a, r, testi_descrizioni{linea, treno}, c.esito);
}

std::vector<const messaggio*> avvisi_orario(const esito_compilazione& e) {
  std::vector<const messaggio*> v;
  for (const messaggio& m : e.avvisi) {
    if (m.tipo == "timetable") v.push_back(&m);
  }
  return v;
}

}  // namespace

TEST(OrarioCasuali, LeastTimesAreTheCellsOwnAndTheLeastTimeItselfIsKept) {
  int provati = 0, tratte = 0, ritempati = 0, con_rallentamento = 0;
  for (uint32_t seme = 1; seme <= 300; ++seme) {
    const scenario_casuale g = genera_scenario(seme);
    compilazione_di_prova prima;
    compila(g.linea, g.treno, prima);
    // Warnings beyond those listed would hide the check's own.
    if (prima.esito.codice != 0 || prima.esito.avvisi_tralasciati > 0) continue;
    const std::vector<cella_letta> celle = leggi_celle(prima.a);
    const controllo_orario c = controlla_orario(prima.a.percorso, prima.a.punti);
    provati += 1;
    for (const cella_letta& x : celle) {
      if (x.genere == "slowdown start") {
        con_rallentamento += 1;
        break;
      }
    }
    for (const tratta& t : c.tratte) {
      const minimo_di_prova m = minimo_dalle_celle(celle, t.da_posizione, t.posizione);
      EXPECT_EQ(t.minimo.secondi, m.secondi) << "seed " << seme << ", slot " << t.slot;
      EXPECT_EQ(t.minimo.metri_senza_limite, m.senza_limite) << "seed " << seme << ", slot " << t.slot;
      tratte += 1;
    }

    // Every station timed at exactly the least time from the one before
    // (the first at the clock's start): nothing to warn about.
    const int n = numero_stazioni(prima.a.punti);
    const std::vector<int32_t> righe = righe_stazioni(g.treno);
    ASSERT_EQ(static_cast<int>(righe.size()), n) << "seed " << seme;
    if (n < 2) continue;
    const punto& orologio = prima.a.punti[86];
    int64_t ora = (static_cast<int64_t>(orologio.valore_c) * 60 + orologio.valore_d) * 60 + orologio.valore_e;
    std::vector<int64_t> ore;
    std::vector<int64_t> minimi;
    std::string treno = g.treno;
    for (int k = 1; k <= n; ++k) {
      const int64_t da = prima.a.punti[static_cast<size_t>(k == 1 ? 1 : k - 1)].posizione;
      const int64_t minimo = minimo_dalle_celle(celle, da, prima.a.punti[static_cast<size_t>(k)].posizione).secondi;
      ora += minimo;
      ore.push_back(ora);
      minimi.push_back(minimo);
      treno = ritempa(treno, righe[static_cast<size_t>(k - 1)], ora);
    }
    bool mezzanotte = false;
    for (int64_t o : ore) mezzanotte = mezzanotte || o % secondi_giorno == 0;  // 00:00:00 would be no time
    if (mezzanotte) continue;
    compilazione_di_prova esatta;
    compila(g.linea, treno, esatta);
    ASSERT_EQ(esatta.esito.codice, 0) << "seed " << seme;
    EXPECT_TRUE(avvisi_orario(esatta.esito).empty())
        << "seed " << seme << ": " << avvisi_orario(esatta.esito).front()->testo;

    // One station a second earlier: its leg alone is warned about, at its row.
    int k = n / 2 + 1;
    while (k <= n && minimi[static_cast<size_t>(k - 1)] == 0) ++k;
    if (k > n || (ore[static_cast<size_t>(k - 1)] - 1) % secondi_giorno == 0) continue;
    const std::string corto = ritempa(treno, righe[static_cast<size_t>(k - 1)], ore[static_cast<size_t>(k - 1)] - 1);
    compilazione_di_prova breve;
    compila(g.linea, corto, breve);
    const std::vector<const messaggio*> avvisi = avvisi_orario(breve.esito);
    ASSERT_EQ(avvisi.size(), 1u) << "seed " << seme;
    EXPECT_EQ(avvisi[0]->riga, righe[static_cast<size_t>(k - 1)]) << "seed " << seme;
    EXPECT_EQ(avvisi[0]->file, "Casuale_Treno-.txt");
    EXPECT_NE(avvisi[0]->testo.find(" is 1 s too early: "), std::string::npos) << avvisi[0]->testo;
    ritempati += 1;
  }
  std::printf("timetable check: %d generated scenarios (%d with a slowdown), %d legs held to the cells' own sum, %d "
              "retimed a second short\n",
              provati, con_rallentamento, tratte, ritempati);
  EXPECT_GE(provati, 60);
  EXPECT_GE(con_rallentamento, 10);
  EXPECT_GE(ritempati, 50);
}
