// The timetable table.
#include "examine/stampa_orario.h"

#include <algorithm>

#include "model/testo_uscita.h"
#include "platform/formato.h"

namespace {

// The two outcomes where a station's time lies before the previous timed station or before the
// clock's start. These legs show "before" in hand and ask no speed.
bool va_indietro(const tratta& t) {
  return t.esito == esito_tratta::prima_della_precedente || t.esito == esito_tratta::prima_della_partenza;
}

// Time in hand is the scheduled time less the least running time. A negative result keeps its sign
// through `durata_breve`, as in "-1:15".
std::string in_mano(const tratta& t) {
  if (va_indietro(t)) return "before";
  return durata_breve(t.previsto - t.minimo.secondi);
}

// Needs a forward distance and a positive scheduled time, so the speed formula never divides by
// zero and never gives a negative speed.
bool chiede_una_velocita(const tratta& t) {
  return t.posizione - t.da_posizione > 0 && t.previsto > 0 && !va_indietro(t);
}

// Column widths match the heading line written in `tabella_orario`. The two warnings are appended
// after the station name.
std::string riga_tratta(const tratta& t) {
  std::string riga = formato("%8s  %s  %8s  %8s  %7s   ", decimi_di_chilometro(t.posizione).c_str(),
                             ora_in_cifre(t.orario).c_str(), durata_breve(t.minimo.secondi).c_str(),
                             in_mano(t).c_str(), velocita_chiesta(t).c_str());
  riga += testo_stampabile(nome_stazione(t.nome, t.slot));
  if (t.esito != esito_tratta::tenuta) riga += "   <- cannot be kept";
  if (t.minimo.metri_senza_limite > 0) {
    riga += "   (" + std::to_string(t.minimo.metri_senza_limite) + " m with no known limit, not counted)";
  }
  return riga + "\n";
}

// The last line: every leg kept and with how much in hand (over the legs
// that run: the clock's start at the first station is none), or how many
// were not.
std::string conclusione(const controllo_orario& c) {
  const size_t n = c.tratte.size();
  std::string testo = std::to_string(n) + (n == 1 ? " timed station" : " timed stations");
  if (n == 0) return testo + ": nothing to check.\n";
  int64_t minimo = INT64_MAX, massimo = INT64_MIN;
  size_t rilievi = 0;
  for (const tratta& t : c.tratte) {
    // Legs not kept are only counted. The time in hand is ranged over kept legs alone.
    if (t.esito != esito_tratta::tenuta) {
      ++rilievi;
      continue;
    }
    // A kept leg with no distance (such as the clock starting at the first station) gives no time
    // in hand.
    if (t.posizione == t.da_posizione) continue;
    minimo = std::min(minimo, t.previsto - t.minimo.secondi);
    massimo = std::max(massimo, t.previsto - t.minimo.secondi);
  }
  // `minimo` still above `massimo` means no kept leg had a distance, so no amount is given. With
  // 30 s and 90 s in hand the line says "with 30 s to 90 s in hand"; with both 90 it says "with 90
  // s in hand".
  if (rilievi == 0 && minimo > massimo) return testo + ": every leg can be kept at the line's limits.\n";
  if (rilievi == 0) {
    return testo + ": every leg can be kept at the line's limits, with " +
           (minimo == massimo ? "" : std::to_string(minimo) + " s to ") + std::to_string(massimo) + " s in hand.\n";
  }
  return testo + ": " + std::to_string(rilievi) + (rilievi == 1 ? " leg cannot be kept.\n" : " legs cannot be kept.\n");
}

}  // namespace

const char* esito_in_parole(esito_tratta e) {
  switch (e) {
    case esito_tratta::tenuta: return "kept";
    case esito_tratta::troppo_presto: return "too early";
    case esito_tratta::prima_della_precedente: return "before the previous";
    case esito_tratta::prima_della_partenza: return "before the clock";
  }
  // Reached only for a value outside the four named outcomes.
  return "";
}

valore_json json_orario(const controllo_orario& c, const std::string& titolo) {
  valore_json j = {{"scenario", json_messaggio(titolo)}, {"clock", ora_in_cifre(c.partenza)}, {"clock_seconds", c.partenza}};
  j["first_station"] = nullptr;
  // The first station is taken from the first leg's "from" fields, and only when a start slot is
  // set and there is a leg.
  if (c.slot_partenza != 0 && !c.tratte.empty()) {
    const tratta& prima = c.tratte.front();
    j["first_station"] = {{"slot", c.slot_partenza},
                          {"name", json_utf8(nome_stazione(prima.nome_da, c.slot_partenza))},
                          {"metre", prima.da_posizione}};
  }
  valore_json tratte = valore_json::array();
  int64_t non_tenute = 0;
  for (const tratta& t : c.tratte) {
    non_tenute += t.esito != esito_tratta::tenuta;
    const int64_t metri = t.posizione - t.da_posizione;
    // Metres over seconds times 3.6 gives km/h: 6000 m in 300 s asks 72.0. It is null where
    // `chiede_una_velocita` refuses.
    const valore_json chiesta = chiede_una_velocita(t)
                                    ? json_decimali(3.6 * static_cast<double>(metri) / static_cast<double>(t.previsto), 1)
                                    : valore_json(nullptr);
    tratte.push_back({{"slot", t.slot},
                      {"name", json_utf8(nome_stazione(t.nome, t.slot))},
                      {"metre", t.posizione},
                      {"time", ora_in_cifre(t.orario)},
                      {"seconds", t.orario},
                      {"from_slot", t.slot_da},
                      {"from_name", json_utf8(nome_stazione(t.nome_da, t.slot_da != 0 ? t.slot_da : c.slot_partenza))},
                      {"from_metre", t.da_posizione},
                      {"from_seconds", t.da_orario},
                      {"scheduled", t.previsto},
                      {"least", t.minimo.secondi},
                      {"in_hand", t.previsto - t.minimo.secondi},
                      {"no_limit_metres", t.minimo.metri_senza_limite},
                      {"asks_kmh", chiesta},
                      {"outcome", esito_in_parole(t.esito)},
                      {"message", json_utf8(testo_rilievo(c, t))}});
  }
  j["legs"] = std::move(tratte);
  valore_json note = valore_json::array();
  for (const nota_orario& x : c.note) note.push_back({{"slot", x.slot}, {"cell", x.cella}, {"text", json_utf8(x.testo)}});
  j["notes"] = std::move(note);
  j["legs_not_kept"] = non_tenute;
  return j;
}

// The sign is split off so minutes and seconds are formatted on the absolute value. Under an hour
// it prints m:ss, so -75 gives "-1:15". From an hour up it prints h:mm:ss, so 3725 gives
// "1:02:05".
std::string durata_breve(int64_t secondi) {
  const char* segno = secondi < 0 ? "-" : "";
  const int64_t s = secondi < 0 ? -secondi : secondi;
  if (s >= 3600) {
    return formato("%s%lld:%02lld:%02lld", segno, static_cast<long long>(s / 3600), static_cast<long long>(s / 60 % 60),
                   static_cast<long long>(s % 60));
  }
  return formato("%s%lld:%02lld", segno, static_cast<long long>(s / 60), static_cast<long long>(s % 60));
}

// The same formula as "asks_kmh" in `json_orario`, with one decimal place.
std::string velocita_chiesta(const tratta& t) {
  if (!chiede_una_velocita(t)) return "-";
  const int64_t metri = t.posizione - t.da_posizione;
  return formato("%.1f", 3.6 * static_cast<double>(metri) / static_cast<double>(t.previsto));
}

// The output order is: the clock line, then the table with its legend only when there are legs,
// then the conclusion, then one line for each leg not kept, then the notes.
std::string tabella_orario(const controllo_orario& c, const std::string& titolo) {
  std::string uscita = testo_stampabile(titolo) + ": the clock starts at " + ora_in_cifre(c.partenza);
  if (c.slot_partenza != 0 && !c.tratte.empty()) {
    const tratta& prima = c.tratte.front();
    uscita += ", at " + testo_stampabile(nome_stazione(prima.nome_da, c.slot_partenza)) + " (" +
              chilometri(prima.da_posizione) + ")";
  }
  uscita += "\n";
  if (!c.tratte.empty()) {
    uscita += "\n      km  time         least   in hand     asks   station\n";
    for (const tratta& t : c.tratte) uscita += riga_tratta(t);
    uscita += "least: the least running time from the timed station before (for the first, from\n"
              "the clock's start); in hand: the time less the least; asks: the average speed in\n"
              "km/h that the timetable asks over the leg.\n\n";
  }
  uscita += conclusione(c);
  for (const tratta& t : c.tratte) {
    if (t.esito != esito_tratta::tenuta) uscita += "  " + testo_stampabile(testo_rilievo(c, t)) + "\n";
  }
  for (const nota_orario& n : c.note) uscita += "note: " + testo_stampabile(n.testo) + "\n";
  return uscita;
}
