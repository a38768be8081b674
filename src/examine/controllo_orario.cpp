// The timetable check over the compiled cells and point table.
#include "examine/controllo_orario.h"

#include <algorithm>
#include <cstdlib>

#include "examine/rallentamenti_celle.h"
#include "model/cella_decodificata.h"
#include "model/lettura_compilati.h"
#include "model/numeri_formato.h"
#include "model/utf8.h"
#include "model/windows_1252.h"
#include "platform/formato.h"

namespace {

// The % operator keeps the sign of the dividend, so adding a day and taking the remainder again
// maps any input into 0 to 86399. For example, -60 becomes 86340.
int64_t del_giorno(int64_t secondi) { return ((secondi % secondi_giorno) + secondi_giorno) % secondi_giorno; }

int64_t partenza_orologio(const std::array<punto, numero_punti>& punti) {
  const punto& p = punti[slot_punti::intestazione_treno];  // the clock row's hours, minutes, seconds
  // Hours, minutes and seconds are folded into seconds and wrapped: 9, 0, 0 gives 32400.
  return del_giorno((static_cast<int64_t>(p.valore_c) * 60 + p.valore_d) * 60 + p.valore_e);
}

std::string dove_rallentamento(const rallentamento_letto& r) {
  return "the slowdown starting in cell " + std::to_string(r.inizio) + " (" + std::to_string(metro_cella_oggetto(r.inizio)) +
         " m)";
}

// The slowdowns as slow stretches, read from the cells as decompile reads
// them; those that cannot be counted noted.
std::vector<tratto_lento> tratti_lenti(std::span<const cella_percorso> celle, const std::array<punto, numero_punti>& punti,
                                       std::vector<nota_orario>& note) {
  // The slowdowns are read through a scenario built from copies of the cells and points. prese
  // starts all false, so no cell is treated as already taken.
  scenario_compilato s;
  s.percorso.assign(celle.begin(), celle.end());
  s.punti = punti;
  celle_prese prese(s.percorso.size(), false);
  // Problems reported by the reader are collected here and dropped.
  std::vector<std::string> problemi;  // what no row can express: the check has no rows to write
  std::vector<tratto_lento> lenti;
  // The checks run in order: a covered start first, then a speed of 0 or less, then an end before
  // the start. A slowdown that fails several checks gets only the first note, and only the
  // slowdowns that pass all three are counted.
  for (const rallentamento_letto& r : rallentamenti_dalle_celle(s, prese, problemi)) {
    if (r.partenza_coperta) {
      note.push_back({0, r.inizio,
                      dove_rallentamento(r) + " is not counted: a station's end marker covers its start cell, so "
                                              "the simulator meets no start there"});
    } else if (r.valori.v <= 0) {
      note.push_back({0, r.inizio, dove_rallentamento(r) + " is not counted: its speed is " + std::to_string(r.valori.v) +
                                       " km/h"});
    } else if (r.fine < r.inizio) {
      note.push_back({0, r.inizio, dove_rallentamento(r) + " is not counted: its end cell, " + std::to_string(r.fine) +
                                       ", comes before its start cell"});
    } else {
      lenti.push_back({r.inizio, r.fine, r.valori.v});
    }
  }
  return lenti;
}

std::string giudizio(const controllo_orario& c, const tratta& t) {
  const std::string chi = nome_stazione(t.nome, t.slot) + " at " + ora_in_cifre(t.orario);
  // For the clock's leg, slot_da is 0, so the name falls back to the first station's slot.
  const std::string da = nome_stazione(t.nome_da, t.slot_da != 0 ? t.slot_da : c.slot_partenza);
  const std::string distanza = chilometri(t.posizione - t.da_posizione) + " before";
  switch (t.esito) {
    case esito_tratta::tenuta: return "";
    case esito_tratta::prima_della_partenza:
      // previsto is above half a day here, so the day minus previsto is how far before the time
      // lies: previsto 86340 gives "1 min".
      return chi + " is " + durata(secondi_giorno - t.previsto) + " before the clock's start, " + ora_in_cifre(t.da_orario);
    case esito_tratta::prima_della_precedente:
      return chi + " is " + durata(secondi_giorno - t.previsto) + " before the time of " + da + " (" +
             ora_in_cifre(t.da_orario) + ", " + distanza + "), the timed station before it";
    case esito_tratta::troppo_presto: {
      const std::string origine = t.slot_da != 0 ? da + " (" + ora_in_cifre(t.da_orario) + ", " + distanza + ")"
                                                 : "the clock's start (" + ora_in_cifre(t.da_orario) + ", at " + da +
                                                       ", " + distanza + ")";
      // The shortfall is minimo minus previsto, and the earliest time is da_orario plus minimo.
      // ora_in_cifre wraps that sum past midnight.
      return chi + " is " + durata(t.minimo.secondi - t.previsto) + " too early: from " + origine +
             " the line's limits allow " + ora_in_cifre(t.da_orario + t.minimo.secondi) + " at the earliest";
    }
  }
  // Reached only for a value outside the four named results.
  return "";
}

}  // namespace

std::string ora_in_cifre(int64_t secondi) {
  // Wrapping first means a negative time or one a day or more ahead still prints as a clock time,
  // as in 86400 → "00:00:00".
  const int64_t s = del_giorno(secondi);
  return formato("%02lld:%02lld:%02lld", static_cast<long long>(s / 3600), static_cast<long long>(s / 60 % 60),
                 static_cast<long long>(s % 60));
}

// Zero parts are left out: 84 gives "1 min 24 s" and 3600 gives "1 h". Only an input of exactly 0
// prints "0 s".
std::string durata(int64_t secondi) {
  if (secondi == 0) return "0 s";
  std::string d;
  const int64_t parti[] = {secondi / 3600, secondi / 60 % 60, secondi % 60};
  const char* unita[] = {" h", " min", " s"};
  for (size_t i = 0; i < 3; ++i) {
    if (parti[i] != 0) d += (d.empty() ? "" : " ") + std::to_string(parti[i]) + unita[i];
  }
  return d;
}

std::string chilometri(int64_t metri) { return decimi_di_chilometro(metri) + " km"; }

std::string decimi_di_chilometro(int64_t metri) {
  // For example, 19300 m gives (19300 + 50) / 100 = 193, printed "19.3". -40 m rounds to 0 and
  // prints "0.0" without a sign, while -1960 m gives "-2.0".
  const int64_t decimi = (std::llabs(metri) + 50) / 100;  // to the nearest 100 m, halves away from zero
  return (metri < 0 && decimi != 0 ? "-" : "") + std::to_string(decimi / 10) + "." + std::to_string(decimi % 10);
}

std::string nome_stazione(const std::string& nome_1252, int slot) {
  if (nome_1252.empty()) return "station " + std::to_string(slot);
  std::string nome;
  for (char b : nome_1252) {
    const char32_t c = carattere_1252(static_cast<unsigned char>(b));
    // Each byte maps to one character; a byte the table gives as 0 becomes U+FFFD.
    codifica_utf8(nome, c != 0 ? c : U'\uFFFD');
  }
  return nome;
}

controllo_orario controlla_orario(std::span<const cella_percorso> celle, const std::array<punto, numero_punti>& punti) {
  controllo_orario c;
  // The clock comes first and the limits second; the slowdowns' notes go into c.note before any
  // station's note.
  c.partenza = partenza_orologio(punti);
  c.limiti = limiti_celle(celle, tratti_lenti(celle, punti, c.note));
  const int stazioni = numero_stazioni(punti);
  if (stazioni > 0) c.slot_partenza = slot_punti::prima_stazione;
  // The loop runs over the station slots in row order, from prima_stazione up to the station
  // count. A station with no time makes no leg and no note.
  for (int slot = slot_punti::prima_stazione; slot <= stazioni; ++slot) {
    const punto& p = punti[static_cast<size_t>(slot)];
    if (p.orario == 0) continue;  // 00:00:00: the station has no time
    tratta t;
    t.slot = slot;
    t.nome = p.nome;
    t.posizione = p.posizione;
    t.orario = del_giorno(p.orario);
    if (!c.tratte.empty()) {
      const tratta& prima = c.tratte.back();
      // A skipped station is never a leg's start, so the next station is still measured from the
      // last kept one.
      if (t.posizione <= prima.posizione) {
        c.note.push_back({slot, -1, nome_stazione(t.nome, slot) + " (" + std::to_string(t.posizione) +
                                        " m) is skipped: it does not stand beyond " + nome_stazione(prima.nome, prima.slot) +
                                        " (" + std::to_string(prima.posizione) + " m), the timed station before it"});
        continue;
      }
      t.slot_da = prima.slot;
      t.nome_da = prima.nome;
      t.da_posizione = prima.posizione;
      t.da_orario = prima.orario;
    } else {
      // The clock's leg starts at the first station's position even when that station has no time,
      // so the first timed station is measured from there.
      t.nome_da = punti[slot_punti::prima_stazione].nome;
      t.da_posizione = punti[slot_punti::prima_stazione].posizione;
      t.da_orario = c.partenza;
    }
    // The wrap turns a run past midnight into one forward leg: 23:58:00 (86280) to 00:04:00 (240)
    // gives -86040 + 86400 = 360 s.
    t.previsto = del_giorno(t.orario - t.da_orario);
    t.minimo = tempo_minimo_tra(c.limiti, t.da_posizione, t.posizione);
    // A leg of exactly half a day (43200 s) is still a forward leg. Above it, the time counts as
    // lying before the previous one and is not checked against the minimum.
    if (t.previsto > mezza_giornata) {
      t.esito = t.slot_da != 0 ? esito_tratta::prima_della_precedente : esito_tratta::prima_della_partenza;
    } else if (t.previsto < t.minimo.secondi) {
      t.esito = esito_tratta::troppo_presto;
    }
    c.tratte.push_back(t);
  }
  return c;
}

bool ha_rilievi(const controllo_orario& c) {
  return std::any_of(c.tratte.begin(), c.tratte.end(), [](const tratta& t) { return t.esito != esito_tratta::tenuta; });
}

std::string testo_rilievo(const controllo_orario& c, const tratta& t) {
  std::string testo = giudizio(c, t);
  // The note on metres without a limit is added only to a too-early finding, the one case where
  // the least time leaves them out.
  if (t.esito == esito_tratta::troppo_presto && t.minimo.metri_senza_limite > 0) {
    testo += " (" + std::to_string(t.minimo.metri_senza_limite) + " m of the leg have no known limit and are not counted)";
  }
  return testo;
}
