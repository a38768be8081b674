// The timetable table.
#include "examine/stampa_orario.h"

#include <algorithm>

#include "model/testo_uscita.h"
#include "platform/formato.h"

namespace {

std::string in_mano(const tratta& t) {
  if (t.esito == esito_tratta::prima_della_precedente || t.esito == esito_tratta::prima_della_partenza) return "before";
  return durata_breve(t.previsto - t.minimo.secondi);
}

std::string riga_tratta(const tratta& t) {
  std::string riga = formato("%8s  %s  %8s  %8s  %7s   ", decimi_di_chilometro(t.posizione).c_str(),
                             ora_del_giorno(t.orario).c_str(), durata_breve(t.minimo.secondi).c_str(),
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
    if (t.esito != esito_tratta::tenuta) {
      ++rilievi;
      continue;
    }
    if (t.posizione == t.da_posizione) continue;
    minimo = std::min(minimo, t.previsto - t.minimo.secondi);
    massimo = std::max(massimo, t.previsto - t.minimo.secondi);
  }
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
  return "";
}

std::string json_orario(const controllo_orario& c, const std::string& titolo) {
  auto n = [](int64_t x) { return std::to_string(x); };
  std::string j = "{\"scenario\": " + stringa_json_messaggio(titolo) + ", \"clock\": \"" + ora_del_giorno(c.partenza) +
                  "\", \"clock_seconds\": " + n(c.partenza) + ", \"first_station\": ";
  if (c.slot_partenza != 0 && !c.tratte.empty()) {
    const tratta& prima = c.tratte.front();
    j += "{\"slot\": " + n(c.slot_partenza) + ", \"name\": " +
         stringa_json_utf8(nome_stazione(prima.nome_da, c.slot_partenza)) + ", \"metre\": " + n(prima.da_posizione) + "}";
  } else {
    j += "null";
  }
  j += ", \"legs\": [";
  size_t non_tenute = 0;
  for (size_t i = 0; i < c.tratte.size(); ++i) {
    const tratta& t = c.tratte[i];
    non_tenute += t.esito != esito_tratta::tenuta;
    const std::string chiesta = velocita_chiesta(t);
    j += std::string(i == 0 ? "" : ", ") + "{\"slot\": " + n(t.slot) + ", \"name\": " +
         stringa_json_utf8(nome_stazione(t.nome, t.slot)) + ", \"metre\": " + n(t.posizione) + ", \"time\": \"" +
         ora_del_giorno(t.orario) + "\", \"seconds\": " + n(t.orario) + ", \"from_slot\": " + n(t.slot_da) +
         ", \"from_name\": " + stringa_json_utf8(nome_stazione(t.nome_da, t.slot_da != 0 ? t.slot_da : c.slot_partenza)) +
         ", \"from_metre\": " + n(t.da_posizione) + ", \"from_seconds\": " + n(t.da_orario) +
         ", \"scheduled\": " + n(t.previsto) + ", \"least\": " + n(t.minimo.secondi) +
         ", \"in_hand\": " + n(t.previsto - t.minimo.secondi) + ", \"no_limit_metres\": " + n(t.minimo.metri_senza_limite) +
         ", \"asks_kmh\": " + (chiesta == "-" ? "null" : chiesta) + ", \"outcome\": \"" + esito_in_parole(t.esito) +
         "\", \"message\": " + stringa_json_utf8(testo_rilievo(c, t)) + "}";
  }
  j += "], \"notes\": [";
  for (size_t i = 0; i < c.note.size(); ++i) {
    const nota_orario& x = c.note[i];
    j += std::string(i == 0 ? "" : ", ") + "{\"slot\": " + n(x.slot) + ", \"cell\": " + n(x.cella) +
         ", \"text\": " + stringa_json_utf8(x.testo) + "}";
  }
  return j + "], \"legs_not_kept\": " + n(static_cast<int64_t>(non_tenute)) + "}";
}

std::string durata_breve(int64_t secondi) {
  const char* segno = secondi < 0 ? "-" : "";
  const int64_t s = secondi < 0 ? -secondi : secondi;
  if (s >= 3600) {
    return formato("%s%lld:%02lld:%02lld", segno, static_cast<long long>(s / 3600), static_cast<long long>(s / 60 % 60),
                   static_cast<long long>(s % 60));
  }
  return formato("%s%lld:%02lld", segno, static_cast<long long>(s / 60), static_cast<long long>(s % 60));
}

std::string velocita_chiesta(const tratta& t) {
  const int64_t metri = t.posizione - t.da_posizione;
  if (metri <= 0 || t.previsto <= 0) return "-";
  return formato("%.1f", 3.6 * static_cast<double>(metri) / static_cast<double>(t.previsto));
}

std::string tabella_orario(const controllo_orario& c, const std::string& titolo) {
  std::string uscita = testo_stampabile(titolo) + ": the clock starts at " + ora_del_giorno(c.partenza);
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
