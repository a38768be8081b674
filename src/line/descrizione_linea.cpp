// The line half of `memorizza_dati`: find "[generale]", read the general
// section, order the kilometre references, then the row loop and completion.
#include "line/linea.h"
#include "reading/chiavi_righe.h"

namespace {

esito trova_generale(lettura& l) {
  while (true) {
    if (!leggi_chiave(l)) return guasto_lettura(l);
    if (alla_fine(l.canale)) {
      finisci(l);
      registra(l, codice_errore::senza_generale);
      return esito::termina;
    }
    if (contiene_maiuscole_minuscole(l.a.campo, "[generale]")) return esito::avanti;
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
    a.codice_errore = codice_errore::linea_assente;
    a.descrizione_errore = in_linea;
    ascolta_problema(l);
    return esito::termina;
  }
  if (!apri_descrizione(l, in_linea)) return guasto_apertura(l);
  if (trova_generale(l) == esito::termina) return esito::termina;
  if (leggi_generale(l) == esito::termina) return esito::termina;
  const auto lette = terne_progressive(a);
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
