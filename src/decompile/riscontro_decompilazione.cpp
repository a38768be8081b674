// Record by record and field by field: the cells, the 87 slots and the plan's
// metres (tags, and doubles bit for bit) of a compilation in memory against the
// decoded files.
#include "decompile/riscontro_decompilazione.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "app/memorizza_percorso.h"

namespace {

// Every difference raises the count, but only the first differenze_elencate (20) keep their text.
// A thousand differing fields report 1000 with 20 listed.
struct elenco {
  riscontro_decompilazione& c;

  void aggiungi(std::string testo) {
    c.numero_differenze += 1;
    if (c.differenze.size() < differenze_elencate) c.differenze.push_back(std::move(testo));
  }

  // The values are formatted with std::to_string, so T must be arithmetic. Callers widen narrow
  // fields to int.
  template <typename T>
  void campo(const std::string& dove, const char* nome, T atteso, T compilato) {
    if (atteso != compilato) {
      aggiungi(dove + ": `" + nome + "` " + std::to_string(atteso) + ", compiled " + std::to_string(compilato));
    }
  }
};

void riscontra_celle(const std::vector<cella_percorso>& atteso, const celle_percorso& compilato, elenco& e) {
  // A count mismatch is one difference, and the common prefix of cells is still compared field by
  // field.
  if (atteso.size() != compilato.size()) {
    e.aggiungi("track cells: " + std::to_string(atteso.size()) + " cells, compiled " + std::to_string(compilato.size()));
  }
  for (size_t i = 0; i < std::min(atteso.size(), compilato.size()); ++i) {
    const cella_percorso& x = atteso[i];
    const cella_percorso& y = compilato[i];
    const std::string dove = "cell " + std::to_string(i);
    // Brace initialisation to int rejects narrowing, so only fields that fit in int can be passed
    // this way.
    e.campo(dove, "tipo", int{x.tipo}, int{y.tipo});
    e.campo(dove, "valore_1", int{x.valore_1}, int{y.valore_1});
    e.campo(dove, "valore_2", int{x.valore_2}, int{y.valore_2});
    e.campo(dove, "valore_3", int{x.valore_3}, int{y.valore_3});
    e.campo(dove, "valore_4", int{x.valore_4}, int{y.valore_4});
    e.campo(dove, "tempo", int{x.tempo}, int{y.tempo});
    e.campo(dove, "marca", int{x.marca}, int{y.marca});
    e.campo(dove, "montagna", int{x.montagna}, int{y.montagna});
    e.campo(dove, "velocita", int{x.velocita}, int{y.velocita});
    e.campo(dove, "pendenza", int{x.pendenza}, int{y.pendenza});
    e.campo(dove, "aderenza", int{x.aderenza}, int{y.aderenza});
  }
}

void riscontra_punti(const std::array<punto, numero_punti>& atteso, const std::array<punto, numero_punti>& compilato,
                     elenco& e) {
  // Both arrays hold numero_punti slots, so every slot is compared. Names are compared as text.
  for (size_t i = 0; i < atteso.size(); ++i) {
    const punto& x = atteso[i];
    const punto& y = compilato[i];
    const std::string dove = "slot " + std::to_string(i);
    e.campo(dove, "tipo", int{x.tipo}, int{y.tipo});
    e.campo(dove, "inizio", x.inizio, y.inizio);
    e.campo(dove, "fine", x.fine, y.fine);
    e.campo(dove, "posizione", x.posizione, y.posizione);
    e.campo(dove, "scelta_a", int{x.scelta_a}, int{y.scelta_a});
    if (x.nome != y.nome) e.aggiungi(dove + ": `nome` \"" + x.nome + "\", compiled \"" + y.nome + "\"");
    e.campo(dove, "valore_a", int{x.valore_a}, int{y.valore_a});
    e.campo(dove, "valore_b", int{x.valore_b}, int{y.valore_b});
    e.campo(dove, "valore_c", int{x.valore_c}, int{y.valore_c});
    e.campo(dove, "valore_d", int{x.valore_d}, int{y.valore_d});
    e.campo(dove, "valore_e", int{x.valore_e}, int{y.valore_e});
    e.campo(dove, "scelta_d", int{x.scelta_d}, int{y.scelta_d});
    e.campo(dove, "valore_f", int{x.valore_f}, int{y.valore_f});
    e.campo(dove, "scelta_c", int{x.scelta_c}, int{y.scelta_c});
    e.campo(dove, "scelta_b", int{x.scelta_b}, int{y.scelta_b});
    e.campo(dove, "orario", x.orario, y.orario);
  }
}

// One element of the compiled plan against the stored one: the same tag, and
// for a number the same bits.
struct confronto_metro {
  const piano_per_metro& atteso;
  elenco& e;

  void operator()(int k, int64_t m, uint8_t tag, double valore) const {
    const auto i = static_cast<size_t>(m);
    const uint8_t ta = atteso.tag[k][i];
    const double va = atteso.valore[k][i];
    // An empty tag matches whatever value is stored. Otherwise the doubles must match bit for bit,
    // so 0.0 and -0.0 differ.
    if (ta == tag && (ta == tag_vuoto || std::bit_cast<uint64_t>(va) == std::bit_cast<uint64_t>(valore))) return;
    e.aggiungi("plan metre " + std::to_string(m) + " component " + std::to_string(k) + ": tag " + std::to_string(ta) +
               " value " + std::to_string(va) + ", compiled tag " + std::to_string(tag) + " value " + std::to_string(valore));
  }
};

// The compiled plan is drawn from its stretches as it is compared, metre by
// metre, so that a long line needs no second copy of its plan in memory.
void riscontra_piano(const piano_per_metro& atteso, const tracciato_piano& compilato, elenco& e) {
  const int32_t L = compilato.ultimo_metro;
  // A different last metre is reported once, and the plan comparison stops there because the metre
  // indices would not line up.
  if (atteso.ultimo_metro != L) {
    e.aggiungi("plan: last metre " + std::to_string(atteso.ultimo_metro) + ", compiled " + std::to_string(L));
    return;
  }
  const confronto_metro metro{atteso, e};
  // Stretches do not draw metres 0 and 1. They are integer-tagged when `iniziato` is set and empty
  // otherwise, with value 0 except component 1 at metre 1, which is 1.0. For L = 0 only metre 0 is
  // checked.
  const uint8_t inizio = compilato.iniziato != 0 ? tag_intero : tag_vuoto;
  for (int k = 0; k < 2; ++k) {
    for (int32_t m = 0; m <= std::min(1, L); ++m) metro(k, m, inizio, k == 1 && m == 1 ? 1.0 : 0.0);
  }
  const int32_t ultimo = ultimo_disegnato(compilato);
  // Each batch of drawn metres is compared whole (their tags, their bytes);
  // only a batch that differs is gone through metre by metre.
  std::array<std::vector<double>, 2> disegnati{std::vector<double>(metri_per_volta), std::vector<double>(metri_per_volta)};
  // Called once per batch with its first metre and its size n. The buffers are refilled for each
  // batch, so they hold at most metri_per_volta metres.
  percorri_tratti(compilato, [&](int32_t primo, size_t n, passo_piano& p, double k) {
    size_t i = 0;
    disegna_metri(p, k, n, [&](double x, double y) {
      disegnati[0][i] = x;
      disegnati[1][i] = y;
      ++i;
    });
    // The batch is clipped to metres up to `ultimo`. With ultimo 1000, primo 990 and n 64, 11
    // metres are compared; a batch wholly past `ultimo` compares none.
    const size_t quanti = std::min(n, static_cast<size_t>(std::max(0, ultimo + 1 - primo)));
    for (int c = 0; c < 2; ++c) {
      const auto da = static_cast<size_t>(primo);
      const uint8_t* tag = atteso.tag[c].data() + da;
      // Fast path: all stored tags are real and the bytes are identical.
      const bool uguali = std::all_of(tag, tag + quanti, [](uint8_t t) { return t == tag_reale; }) &&
                          std::memcmp(disegnati[c].data(), atteso.valore[c].data() + da, quanti * sizeof(double)) == 0;
      // Only a batch that fails the fast path is compared metre by metre, so only the differing
      // metres are listed.
      for (size_t j = 0; !uguali && j < quanti; ++j) metro(c, primo + static_cast<int64_t>(j), tag_reale, disegnati[c][j]);
    }
  });
  for (int k = 0; k < 2; ++k) {
    // Metres after the last drawn one, from metre 2 on, must be empty in the stored plan.
    for (int32_t m = std::max(ultimo, 1) + 1; m <= L; ++m) metro(k, m, tag_vuoto, 0);
  }
}

void riscontra_piano(const piano_letto& atteso, const tracciato_piano& compilato, elenco& e) {
  // A plan read metre by metre is compared against its stored metres.
  if (!atteso.esatto) return riscontra_piano(atteso.metri, compilato, e);
  // An exactly read plan with the same stretches is equal without drawing any metre.
  if (stessi_tratti(atteso.tratti, compilato)) return;
  // Otherwise the stored stretches are expanded to metres, so the differences are located metre by
  // metre.
  riscontra_piano(metri_del_piano(atteso.tratti), compilato, e);
}

}  // namespace

riscontro_decompilazione riscontra(const scenario_compilato& atteso, const piano_letto* piano,
                                   const std::string& testo_linea, const std::string& testo_treno) {
  riscontro_decompilazione c;
  elenco e{c};
  area_lavoro a;
  // The names come from the header slots of the decoded files, so the compilation runs under the
  // same names.
  a.nome_linea = atteso.punti[slot_punti::intestazione_linea].nome;
  a.nome_treno = atteso.punti[slot_punti::intestazione_treno].nome;
  const descrizioni sorgenti = descrizioni_in_memoria(testo_linea, testo_treno);
  // The second argument is 1 only when a plan is to be compared.
  const int32_t intestazione = compila(a, piano != nullptr ? 1 : 0, sorgenti);
  // A nonzero header result takes precedence over the error code the area recorded.
  c.codice = intestazione != 0 ? intestazione : a.codice_errore;
  // When nothing was compiled, a single difference is recorded and no records are compared.
  if (!dimensionato(a) || intestazione != 0) {
    e.aggiungi(!dimensionato(a) ? "the descriptions size no cells: nothing is compiled"
                                : "a header place is taken: error " + std::to_string(intestazione) + ", nothing is written");
    return c;
  }
  riscontra_celle(atteso.percorso, a.percorso, e);
  riscontra_punti(atteso.punti, a.punti, e);
  // The plan is compared only when one was given.
  if (piano != nullptr) riscontra_piano(*piano, a.tracciato, e);
  return c;
}
