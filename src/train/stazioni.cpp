// Station rows: one point-table slot per station, its area by kind, and for
// the kinds below 25 the end-marker cell with the four approach marks before it.
#include <cstdint>
#include <limits>
#include <string>

#include "model/arrotonda.h"
#include "reading/avvisi_campi.h"
#include "train/treno.h"

namespace {

bool entra_in_32_bit(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

esito ferma(lettura& l, int32_t codice) {
  finisci(l);
  registra(l, codice);
  return esito::termina;
}

// `campo`: the row's value at fault, the position unless said otherwise.
esito ferma(lettura& l, int32_t codice, int32_t posizione, size_t campo = 0) {
  finisci(l);
  registra(l, codice, posizione, campo);
  return esito::termina;
}

// Fields 4 to 17 of the row, straight into the slot.
// `scritti` keeps scelta_b, scelta_c and the three numbers of the time.
bool leggi_attributi(lettura& l, punto& p, int32_t (&scritti)[5]) {
  int32_t ore = 0, minuti = 0, secondi = 0;
  if (!leggi_valori(l, p.scelta_a, p.scelta_b, p.scelta_c, p.valore_a, p.valore_b, p.scelta_d, p.valore_c,
                    p.valore_d, p.valore_e, p.valore_f, ore, minuti, secondi)) {
    return false;
  }
  scritti[0] = p.scelta_b;
  scritti[1] = p.scelta_c;
  scritti[2] = ore;
  scritti[3] = minuti;
  scritti[4] = secondi;
  const int64_t orario = (static_cast<int64_t>(ore) * 60 + minuti) * 60 + secondi;
  if (!entra_in_32_bit(orario)) {
    constexpr int32_t campo_ore = 13;
    guasto_campo(l, campo_della_riga(l, campo_ore, std::to_string(ore)),
                 "with " + std::to_string(minuti) + " minutes and " + std::to_string(secondi) + " seconds the time is " +
                     std::to_string(orario) + " seconds, beyond the 32 bits that hold it");
    return false;
  }
  p.orario = static_cast<int32_t>(orario);
  return leggi_testo_valore(l, p.nome);
}

// The station's area, by kind; false when an end does not fit 32 bits. The
// kinds whose area is not centred on the position clear the extension.
bool calcola_area(punto& p, int32_t lunghezza) {
  const area_stazione area = area_di(p.tipo, p.posizione, lunghezza, p.scelta_c != 0);
  if (forma_di(p.tipo) != forma_area::meta_ai_lati) p.scelta_c = 0;
  if (!entra_in_32_bit(area.inizio) || !entra_in_32_bit(area.fine)) return false;
  p.inizio = static_cast<int32_t>(area.inizio);
  p.fine = static_cast<int32_t>(area.fine);
  return true;
}

// Lays the approach marks before the end-marker cell; cells beyond the line
// are left out.
void segna_avvicinamento(area_lavoro& a, const punto& p) {
  for (const segno_avvicinamento& s : segni_avvicinamento(p.fine)) {
    if (cella_esiste(a, s.cella)) a.percorso[static_cast<size_t>(s.cella)].marca = s.marca;
  }
}

// The row's values as every reader of the station's slot shows them: the
// options its rules clear, and the timetable time counted in seconds.
valori_riga valori_stazione(const punto& p, int32_t lunghezza, const int32_t (&scritti)[5], bool prima) {
  valori_riga v = valori_scritti(genere_riga::stazione,
                                 {p.posizione, p.tipo, lunghezza, p.scelta_a, scritti[0], scritti[1], p.valore_a,
                                  p.valore_b, p.scelta_d, p.valore_c, p.valore_d, p.valore_e, p.valore_f, scritti[2],
                                  scritti[3], scritti[4]});
  v.mostrati[4] = p.scelta_b;
  v.mostrati[5] = p.scelta_c;
  if (prima) {
    v.perche[4] = "the first station keeps 0";
    v.perche[5] = "the first station keeps 0";
  } else {
    v.perche[4] = "kept only for a station of 600 m or more; this one keeps 0";
    v.perche[5] = "kinds 5 to 8 keep 0";
  }
  const int64_t orario = p.orario;
  v.mostrati[13] = orario / 3600;
  v.mostrati[14] = orario % 3600 / 60;
  v.mostrati[15] = orario % 60;
  return v;
}

}  // namespace

area_stazione area_di(int64_t tipo, int64_t posizione, int64_t lunghezza, bool estesa) {
  switch (forma_di(tipo)) {
    case forma_area::fino_a_150_dopo: return {posizione - lunghezza, posizione + 150};
    case forma_area::lunghezza_ai_lati: return {posizione - lunghezza, posizione + lunghezza};
    case forma_area::meta_ai_lati: break;
  }
  return {posizione - lunghezza / 2, posizione + lunghezza / 2 + (estesa ? 50 : 0)};
}

int64_t cella_fine_area(int64_t fine) { return arrotonda(fine / 50.0 - 1); }

std::vector<segno_avvicinamento> segni_avvicinamento(int64_t fine) {
  std::vector<segno_avvicinamento> segni;
  // The k-th cell before the end-marker cell, k from 1, worked out as the
  // end-marker cell itself is (from the area's end in metres).
  for (int k = 1; k <= 4; ++k) {
    const double x = static_cast<double>(fine) / 50.0 - k - 1;
    if (x > 1) segni.push_back({arrotonda(x), static_cast<uint8_t>(segno_avvicinamento_piu_vicino - 1 + k)});
  }
  return segni;
}

esito riga_stazione(lettura& l, stato_treno& s) {
  area_lavoro& a = l.a;
  // A slot already holding a signboard text (only after 80 signboards) is
  // never overwritten.
  if (s.n > s.limite_cartelli) return ferma(l, codice_errore::punti_esauriti);
  punto& p = a.punti[static_cast<size_t>(s.n)];
  if (!leggi_valori(l, p.posizione)) return esito::termina;
  if (!posizione_accettata(a, p.posizione, 800)) {
    registra(l, codice_errore::oltre_la_linea, p.posizione);
    return esito::fine_righe;
  }
  if (p.posizione % 50 != 0) return ferma(l, codice_errore::stazione_fuori_griglia, p.posizione);
  int32_t lunghezza = 0;
  if (!leggi_valori(l, p.tipo, lunghezza)) return esito::termina;
  constexpr int32_t campo_lunghezza = 2;
  if (lunghezza % 100 != 0) return ferma(l, codice_errore::lunghezza_stazione, p.posizione, campo_lunghezza);
  // The options and the time as written, for the warnings.
  int32_t scritti[5] = {};
  if (!leggi_attributi(l, p, scritti)) return esito::termina;
  if (!calcola_area(p, lunghezza)) {
    return guasto_campo(l, campo_della_riga(l, campo_lunghezza, std::to_string(lunghezza)),
                        "around the position " + std::to_string(p.posizione) +
                            " m the station's area reaches beyond the 32 bits that hold its ends");
  }
  nota_slot(l, s.n, "the station");
  const bool prima = s.n == slot_punti::prima_stazione;
  if (lunghezza < 600) p.scelta_b = 0;
  if (prima) {
    p.scelta_b = 0;
    p.scelta_c = 0;
  }
  if (segna_la_fine(p.tipo)) {
    const double x = p.fine / 50.0 - 1;
    const int64_t cella = cella_fine_area(p.fine);
    if (x > 1 && cella > ultima_cella(a)) {
      registra(l, codice_errore::oltre_la_linea, p.posizione);
      precisa(l, "the station's area ends at " + std::to_string(p.fine) + " m, and its end-marker cell, " +
                     std::to_string(cella) + ", lies beyond the line's cells (0 to " + std::to_string(ultima_cella(a)) + ")");
      precisa_cella(l, cella);
      return esito::fine_righe;
    }
    if (segna_l_avvicinamento(p.tipo)) segna_avvicinamento(a, p);
    if (x <= 1) return ferma(l, codice_errore::fine_stazione_all_inizio);
    cella_percorso& c = a.percorso[static_cast<size_t>(cella)];
    c.tipo = tipo_cella::fine_stazione;
    c.valore_1 = static_cast<int16_t>(s.n);
    nota_oggetto(l, cella, "the end marker of the station");
  }
  if (!prima && static_cast<int64_t>(p.inizio) - 350 < a.punti[static_cast<size_t>(s.n - 1)].fine) {
    return ferma(l, codice_errore::stazioni_vicine, p.posizione);
  }
  nota_dopo_la_fine(l, p.posizione);
  if (l.osservatore != nullptr) avvisa_valori(l, valori_stazione(p, lunghezza, scritti, prima));
  s.n += 1;
  if (s.n >= s.limite_cartelli) return ferma(l, codice_errore::punti_esauriti);
  return esito::avanti;
}
