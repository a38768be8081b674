// The line half of `memorizza_dati`: find "[generale]", read the general
// section, order the kilometre references, then the row loop and completion.
#include "line/linea.h"
#include "reading/chiavi_righe.h"

namespace {

// Error 102 points at the line most like "[generale]", when one is; a
// "[generale]" that is the file's last field was found, but is never read.
void senza_generale(lettura& l, const intestazione_simile& simile) {
  if (contiene_maiuscole_minuscole(l.a.campo, "[generale]")) {
    registra(l, 102);
    precisa(l, "the only \"[generale]\" line is the file's last field, and the last field of a description is never "
               "read: the rows follow it");
  } else if (simile.campo.empty()) {
    registra(l, 102);
  } else {
    registra_al_posto(l, 102, simile.posto);
    precisa(l, "no \"[generale]\" line in the line description, and its rows are read after one; " +
                   campo_citato(simile.campo) + " looks like it");
  }
}

esito trova_generale(lettura& l) {
  intestazione_simile simile;
  while (true) {
    if (!leggi_chiave(l)) return guasto_lettura(l);
    const bool trovata = contiene_maiuscole_minuscole(l.a.campo, "[generale]");
    if (!trovata) confronta_intestazione(l, "[generale]", simile);
    if (alla_fine(l.canale)) {
      finisci(l);
      senza_generale(l, simile);
      return esito::termina;
    }
    if (trovata) return esito::avanti;
  }
}

// Runs, in their fixed order, every row handler whose keyword the field holds.
esito prova_righe(lettura& l, stato_linea& s) {
  const std::string chiave = l.a.campo;
  prove_campo p;
  p.prova(chiave_pendenza(chiave), [&] { return riga_pendenza(l, s); });
  p.prova(l.a.scrivi_tracciato != 0 && chiave_curva(chiave), [&] { return riga_curva(l, s); });
  p.prova(chiave_montagna(chiave), [&] { return riga_montagna(l); });
  p.prova(chiave_indicatori(chiave), [&] { return riga_indicatori(l); });
  p.prova(chiave_cartello(chiave), [&] { return riga_cartello(l, s); });
  if (l.a.scrivi_tracciato == 0 && chiave_curva(chiave)) p.trovata = true;  // curves need no plan to be known
  if (p.e == esito::avanti) nota_campo_senza_riga(l, p.trovata);
  return p.e;
}

}  // namespace

esito leggi_linea(lettura& l, stato_linea& s) {
  area_lavoro& a = l.a;
  if (!descrizione_presente(l, in_linea)) {
    l.descrizione = in_linea;
    a.codice_errore = 101;
    a.descrizione_errore = in_linea;
    ascolta_problema(l);
    return esito::termina;
  }
  if (!apri_descrizione(l, in_linea)) return guasto_apertura(l);
  if (rifiuta_utf16(l)) return esito::termina;
  if (trova_generale(l) == esito::termina) return esito::termina;
  if (leggi_generale(l) == esito::termina) return esito::termina;
  const auto lette = terne_progressive(a);
  nota_pari_merito(l, lette);
  if (!progressive_ordina(a)) {
    guasto_lettura(l);
    precisa(l, "a kilometre reference with the flag 1 reads beyond 32 bits once 100 m are added to it");
    return esito::termina;
  }
  segui_progressive(l, lette);
  s = stato_linea{};
  a.numero_montagne = 0;
  a.montagna_inizio.assign(1, 0);
  a.montagna_fine.assign(1, 0);
  if (a.scrivi_tracciato != 0) inizia_piano(a.tracciato);
  const esito e = ciclo_righe(l, {"pendenza", "curva", "montagna", "indicatori_v", "cartello"},
                              [&] { return prova_righe(l, s); });
  if (e == esito::termina) return e;
  return completa_linea(l, s);
}
