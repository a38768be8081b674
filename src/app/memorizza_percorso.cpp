// The compilation's steps in their order: reset, both descriptions, the
// finishing pass, the header; then the compiled files as one set.
#include "app/memorizza_percorso.h"

#include <vector>

#include "finish/passata_finale.h"
#include "line/linea.h"
#include "model/file_compilati.h"
#include "model/nomi_file.h"
#include "train/treno.h"

// The two header slots of the point table take the line and train names before any reading, so
// they hold them however the reading ends. Returning on `termina` leaves the train description
// unread; otherwise the train reading starts from the signboard the line reading left in
// `linea.prossimo_cartello`.
void memorizza_dati(area_lavoro& a, const descrizioni& sorgenti, osservatore_lettura* osservatore) {
  a.punti[slot_punti::intestazione_linea].nome = a.nome_linea;
  a.punti[slot_punti::intestazione_treno].nome = a.nome_treno;
  lettura l{a, sorgenti, osservatore, lettore{}, in_nessuna, 0, 0};
  stato_linea linea;
  if (leggi_linea(l, linea) == esito::termina) return;
  leggi_treno(l, linea.prossimo_cartello);
}

// Clears the whole error record, the point table, the cells and the plan first, so a workspace
// used for an earlier compilation carries nothing of it into this one.
int32_t compila(area_lavoro& a, int32_t j, const descrizioni& sorgenti, const opzioni_compilazione& opzioni) {
  a.scrivi_tracciato = j;
  a.codice_errore = 0;
  a.posizione_errore = 0;
  a.descrizione_errore = in_nessuna;
  a.riga_errore = 0;
  a.colonna_errore = 0;
  azzera_punti(a);
  a.percorso.clear();
  a.tracciato = tracciato_piano{};
  memorizza_dati(a, sorgenti, opzioni.osservatore);
  // An unsized workspace returns 0 with no finishing pass and no stamp, so callers must also test
  // `dimensionato` (as compila_scenario does).
  if (!dimensionato(a)) return 0;
  passata_finale(a, opzioni.aggiunti, opzioni.osservatore ? &opzioni.osservatore->problemi : nullptr);
  return timbra_intestazione(a);
}

// Same names, same order as insieme_compilati: three with `scrivi_tracciato` set to 1, two with it
// at 0, the plan file dropped.
std::vector<std::string> nomi_compilati(const area_lavoro& a) {
  std::vector<std::string> nomi;
  if (a.scrivi_tracciato != 0) nomi.push_back(nome_file_tracciato(a));
  nomi.push_back(nome_file_punti(a));
  nomi.push_back(nome_file_celle(a));
  return nomi;
}

// The writers capture `a` by reference and run only when sostituisci_file calls them, which is why
// the workspace must outlive the set.
std::vector<file_da_scrivere> insieme_compilati(const area_lavoro& a, const std::filesystem::path& cartella) {
  std::vector<file_da_scrivere> insieme;
  if (a.scrivi_tracciato != 0) {
    insieme.push_back({cartella / nome_file_tracciato(a), [&](scrittore& s) { scrivi_tracciato_in(s, a.tracciato); }});
  }
  insieme.push_back({cartella / nome_file_punti(a), [&](scrittore& s) { scrivi_punti_in(s, a); }});
  insieme.push_back({cartella / nome_file_celle(a), [&](scrittore& s) { scrivi_celle_in(s, a); }});
  return insieme;
}

std::optional<errore_file> scrivi_compilati(const area_lavoro& a, const std::filesystem::path& cartella) {
  return sostituisci_file(insieme_compilati(a, cartella));
}

// `b.tracciato` keeps its default value when `scrivi_tracciato` is 0.
byte_compilati compilati_in_memoria(const area_lavoro& a) {
  byte_compilati b;
  if (a.scrivi_tracciato != 0) b.tracciato = scrivi_in_memoria([&](scrittore& s) { scrivi_tracciato_in(s, a.tracciato); });
  b.punti = scrivi_in_memoria([&](scrittore& s) { scrivi_punti_in(s, a); });
  b.celle = scrivi_in_memoria([&](scrittore& s) { scrivi_celle_in(s, a); });
  return b;
}
