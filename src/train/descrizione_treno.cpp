// The train description's row loop, its general values, the speed and adhesion
// stretches, and the completion with the kilometre-reference check.
#include <cstdint>

#include "model/arrotonda.h"
#include "reading/avvisi_campi.h"
#include "reading/chiavi_righe.h"
#include "train/treno.h"

namespace {

// The speed a cell holds, in steps of 5 km/h; false when it does not fit a byte.
bool quinto_velocita(int32_t velocita, uint8_t& valore) {
  const int64_t v = arrotonda(velocita / 5.0);
  if (v < 0 || v > 255) return false;
  valore = static_cast<uint8_t>(v);
  return true;
}

// Speeds are checked only when a cell is about to be written with them.
bool stendi_velocita(area_lavoro& a, stato_treno& s, int64_t fino) {
  if (s.gv >= ultima_cella(a)) return true;
  uint8_t valore = 0;
  if (!quinto_velocita(s.sv, valore)) return false;
  stendi_tratto(a, s.gv, fino, &cella_percorso::velocita, valore);
  return true;
}

void stendi_aderenza(area_lavoro& a, stato_treno& s, int64_t fino) {
  stendi_tratto(a, s.ga, fino, &cella_percorso::aderenza, static_cast<uint8_t>(s.sa));
}

// A speed that its cells cannot hold is blamed on the row that gave it.
esito velocita_fuori_cella(lettura& l, const stato_treno& s) {
  return guasto_campo(l, s.campo_velocita,
                      "a cell holds speeds from 0 to 1277 km/h, as the speed / 5 (rounded) in one byte");
}

esito fuori_linea(lettura& l, int32_t q) {
  registra(l, 15, q);
  return esito::fine_righe;
}

esito valori_in(lettura& l, int32_t& v) { return leggi_valori(l, v) ? esito::avanti : esito::termina; }
esito valori_in(lettura& l, int16_t& v) { return leggi_valori(l, v) ? esito::avanti : esito::termina; }

esito riga_orologio(lettura& l) {
  punto& p = l.a.punti[86];
  if (!leggi_valori(l, p.valore_c, p.valore_d, p.valore_e)) return esito::termina;
  if (l.osservatore != nullptr) avvisa_valori(l, valori_scritti(genere_riga::orologio, {p.valore_c, p.valore_d, p.valore_e}));
  return esito::avanti;
}

// Runs, in the fixed order, every handler whose keyword the field holds; a
// handler that ends the loop stops the remaining tests too.
esito prova_righe(lettura& l, stato_treno& s) {
  const std::string chiave = l.a.campo;
  prove_campo p;
  auto prova = [&](bool vale, auto gestore) { p.prova(vale, gestore); };
  prova(chiave_massa_frenata(chiave), [&] { return valori_in(l, l.a.punti[84].inizio); });
  prova(chiave_vetture(chiave), [&] {
    s.vetture = true;
    return valori_in(l, l.a.punti[84].posizione);
  });
  prova(chiave_velocita(chiave), [&] { return riga_velocita(l, s); });
  prova(chiave_aderenza(chiave), [&] { return riga_aderenza(l, s); });
  prova(chiave_orologio(chiave), [&] {
    s.orologio = true;
    return riga_orologio(l);
  });
  prova(chiave_sabbia(chiave), [&] {
    s.sabbia = true;
    return valori_in(l, l.a.punti[86].valore_a);
  });
  prova(chiave_segnale(chiave), [&] { return riga_segnale(l); });
  prova(chiave_rallentamento(chiave), [&] { return riga_rallentamento(l); });
  prova(chiave_abbattimento(chiave), [&] { return riga_abbattimento(l); });
  prova(chiave_stazione(chiave), [&] { return riga_stazione(l, s); });
  if (p.e == esito::avanti) nota_campo_senza_riga(l, p.trovata);
  return p.e;
}

// Reads up to the first field holding "[generale]"; without one, no row of
// the train is read, and the author is told where the header was likely meant.
esito trova_generale(lettura& l, bool& trovata) {
  intestazione_simile simile;
  while (true) {
    if (!leggi_chiave(l)) return guasto_lettura(l);
    trovata = contiene_maiuscole_minuscole(l.a.campo, "[generale]");
    if (trovata) return esito::avanti;
    confronta_intestazione(l, "[generale]", simile);
    if (alla_fine(l.canale)) {
      nota_senza_intestazione(l, "[generale]", simile);
      return esito::avanti;
    }
  }
}

// Error 2, at the kilometre reference's row in the line description where
// one listens: the value off the grid, named with the nearest ones on it.
void progressiva_fuori_griglia(lettura& l, int slot) {
  area_lavoro& a = l.a;
  const punto& p = a.punti[static_cast<size_t>(slot)];
  a.codice_errore = 2;
  a.descrizione_errore = in_linea;
  a.riga_errore = 0;
  a.colonna_errore = 0;
  const bool posizione = p.inizio % 50 != 0;
  if (l.osservatore != nullptr) {
    if (const auto r = l.osservatore->progressive.find(slot); r != l.osservatore->progressive.end()) {
      a.riga_errore = r->second[posizione ? 0 : 1].riga;
      a.colonna_errore = r->second[posizione ? 0 : 1].colonna;
    }
  }
  ascolta_problema(l);
  // The reading as written: the flag 1 added 100 to it.
  const int64_t lettura = p.posizione == 1 ? int64_t{p.fine} - 100 : p.fine;
  auto vicini = [](int64_t v) {
    const int64_t sotto = v - ((v % 50) + 50) % 50;
    return std::to_string(sotto) + " or " + std::to_string(sotto + 50);
  };
  std::string detto = "the kilometre reference's ";
  if (posizione && p.fine % 50 != 0) {
    detto += "position, " + std::to_string(p.inizio) + " m, and reading, " + std::to_string(lettura) +
             " m, are not multiples of 50: use " + vicini(p.inizio) + ", and " + vicini(lettura);
  } else if (posizione) {
    detto += "position, " + std::to_string(p.inizio) + " m, is not a multiple of 50: use " + vicini(p.inizio);
  } else {
    detto += "reading, " + std::to_string(lettura) + " m, is not a multiple of 50: use " + vicini(lettura);
  }
  precisa(l, std::move(detto));
}

// A general value left out stays 0, which no real train has.
void nota_valori_mancanti(lettura& l, const stato_treno& s) {
  const struct {
    bool dato;
    const char* riga;
  } attesi[] = {{s.vetture, "numero vetture"}, {s.sabbia, "sabbia"}, {s.orologio, "orologio"}};
  for (const auto& x : attesi) {
    if (x.dato) continue;
    avvisa(l, "missing-value", s.riga_generale, 1, std::string("the train description has no \"") + x.riga + "\" row: its value stays 0");
  }
}

void completa_treno(lettura& l, stato_treno& s) {
  if (!s.senza_generale) nota_valori_mancanti(l, s);
  finisci(l);
  area_lavoro& a = l.a;
  const int64_t fino = static_cast<int64_t>(ultima_cella(a)) - 2;
  if (!stendi_velocita(a, s, fino)) {
    velocita_fuori_cella(l, s);
    return;
  }
  stendi_aderenza(a, s, fino);
  for (int slot = 81; slot <= 83; ++slot) {
    if (a.punti[slot].inizio % 50 != 0 || a.punti[slot].fine % 50 != 0) progressiva_fuori_griglia(l, slot);
  }
}

}  // namespace

esito riga_velocita(lettura& l, stato_treno& s) {
  int32_t q = 0, v = 0;
  if (!leggi_valori(l, q, v)) return esito::termina;
  nota_ordine(l, s.ultima_velocita, q, "speed");
  if (!posizione_accettata(l.a, q, 100)) return fuori_linea(l, q);
  const int64_t t = arrotonda(q / 50.0);
  nota_fuori_griglia(l, q, t, 0);
  nota_stessa_cella(l, s.cella_velocita, t, "speed");
  nota_dopo_la_fine(l, q);
  uint8_t quinto = 0;
  // A speed whose fifth leaves the byte is a reading failure when it is laid.
  if (l.osservatore != nullptr && quinto_velocita(v, quinto)) {
    valori_riga x = valori_scritti(genere_riga::velocita, {q, v});
    x.mostrati[1] = quinto * 5;
    x.perche[1] = "line speeds are kept in steps of 5 km/h";
    avvisa_valori(l, x);
  }
  if (t > 0 && !stendi_velocita(l.a, s, t)) return velocita_fuori_cella(l, s);
  s.sv = v;
  s.campo_velocita = campo_della_riga(l, 1, l.canale.testo_numero);
  return esito::avanti;
}

esito riga_aderenza(lettura& l, stato_treno& s) {
  int32_t q = 0, valore = 0;
  if (!leggi_valori(l, q, valore)) return esito::termina;
  nota_ordine(l, s.ultima_aderenza, q, "adhesion");
  if (!posizione_accettata(l.a, q, 100)) return fuori_linea(l, q);
  const int64_t t = arrotonda(q / 50.0);
  nota_fuori_griglia(l, q, t, 0);
  nota_stessa_cella(l, s.cella_aderenza, t, "adhesion");
  nota_dopo_la_fine(l, q);
  if (l.osservatore != nullptr) {
    valori_riga x = valori_scritti(genere_riga::aderenza, {q, valore});
    x.mostrati[1] = static_cast<uint8_t>(valore);
    avvisa_valori(l, x);
  }
  if (t > 0) stendi_aderenza(l.a, s, t);
  s.sa = valore;
  return esito::avanti;
}

void leggi_treno(lettura& l, int32_t limite_cartelli) {
  if (!apri_descrizione(l, in_treno)) {
    guasto_apertura(l);
    return;
  }
  if (rifiuta_utf16(l)) return;
  bool trovata = false;
  if (trova_generale(l, trovata) == esito::termina) return;
  stato_treno s;
  s.senza_generale = !trovata;
  s.limite_cartelli = limite_cartelli;
  s.riga_generale = l.riga_chiave;
  const esito e = ciclo_righe(l,
                              {"frenata", "vetture", "velocit", "aderenza", "orologio", "sabbia", "segnale",
                               "rallentamento", "abbattimento", "stazione"},
                              [&] { return prova_righe(l, s); });
  if (e == esito::termina) return;
  completa_treno(l, s);
}
