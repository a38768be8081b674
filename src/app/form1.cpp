// The installer's start-up sequence: name the scenario, show the waiting window,
// write the five texts, compile, end. Every file goes into the program's folder.
// An installer that carries a packed scenario compiles the package's
// descriptions from memory and writes its documents and compiled files as one
// set: it touches no other file of the folder.
#include "app/form1.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/memorizza_percorso.h"
#include "app/pacchetto_programma.h"
#include "content/emissione.h"
#include "model/area_lavoro.h"
#include "model/nomi_file.h"
#include "model/testo_uscita.h"
#include "platform/piattaforma.h"

namespace {

// A file-system failure ends the run with one line naming the file and the
// system's reason; files already written stay. The line goes through the
// message box, since the installer has no console on Windows.
void controlla(const std::optional<errore_file>& esito) {
  if (!esito) return;
  mostra_messaggio(descrivi(*esito));
  termina(2);
}

// Compiles the descriptions. A taken header place, or any problem the compiler
// recorded, ends the run through `errore` before anything compiled is written,
// so the simulator never loads a faulty scenario.
void compila_scenario(area_lavoro& a, int32_t j, const descrizioni& sorgenti) {
  int32_t intestazione = compila(a, j, sorgenti);
  if (intestazione != 0) errore(std::to_string(intestazione));
  if (a.codice_errore != 0) errore(std::to_string(a.codice_errore));
  if (!dimensionato(a)) errore(std::to_string(codice_errore::lunghezza_linea));
}

// Compiles from the descriptions just written, which the reading deletes.
void memorizza_percorso(area_lavoro& a, int32_t j, const std::filesystem::path& cartella) {
  compila_scenario(a, j, {cartella / nome_descrizione_linea(a), cartella / nome_descrizione_treno(a), true});
  controlla(scrivi_compilati(a, cartella));
}

// An installer renamed as one of the files its package writes would be
// replaced by that file: told by the file's identity, whatever the name's case.
void rifiuta_sopra_il_programma(const std::vector<file_da_scrivere>& insieme) {
  const std::filesystem::path programma = file_programma();
  for (const file_da_scrivere& f : insieme) {
    std::error_code e;
    if (!std::filesystem::equivalent(f.destinazione, programma, e)) continue;
    mostra_messaggio(testo_stampabile(testo_da_percorso(programma)) + ": the packed scenario would write " +
                     testo_stampabile(testo_da_percorso(f.destinazione.filename())) +
                     " over this installer; nothing was installed");
    termina(1);
  }
}

// The packed scenario's run: its names and documents' names were checked as
// the package was read, its descriptions are compiled from memory, and only
// then are the documents and the compiled files written, as one set, so that
// a run that fails leaves the folder as it found it and no file of the folder
// but those of the set is ever written or deleted.
[[noreturn]] void installa_pacchetto(area_lavoro& a, const pacchetto& p) {
  a.nome_linea = p.nome_linea;
  a.nome_treno = p.nome_treno;
  mostra_attesa();
  const std::filesystem::path cartella = cartella_programma();
  compila_scenario(a, 1,
                   descrizioni_in_memoria(p.descrizione_linea, p.descrizione_treno,
                                          cartella / nome_descrizione_linea(a), cartella / nome_descrizione_treno(a)));
  std::vector<file_da_scrivere> insieme = insieme_compilati(a, cartella);
  for (const documento_pacchetto& d : p.documenti) {
    insieme.push_back({cartella / nome_documento(a, d.nome),
                       [&d](scrittore& s) { scrivi_byte(s, d.contenuto.data(), d.contenuto.size()); }});
  }
  rifiuta_sopra_il_programma(insieme);
  controlla(sostituisci_file(insieme));
  termina(0);
}

}  // namespace

void errore(const std::string& a) {
  mostra_messaggio(" Errore n. " + a);
  termina(1);
}

void Form_Load() {
  static area_lavoro a;
  // A damaged package is never taken for the absence of one: installing the
  // embedded scenario instead would pass over what the author shipped.
  const esito_pacchetto letto = pacchetto_del_programma();
  if (letto.stato == stato_pacchetto::guasto) {
    mostra_messaggio(testo_stampabile(testo_da_percorso(file_programma()) + ": " + letto.guasto) +
                     "; nothing was installed");
    termina(1);
  }
  if (letto.stato == stato_pacchetto::presente) installa_pacchetto(a, letto.p);
  a.nome_linea = "Valmorana";
  a.nome_treno = "Corsola";
  mostra_attesa();
  const std::filesystem::path cartella = cartella_programma();
  controlla(dati_linea(a, cartella));
  controlla(dati_treno(a, cartella));
  controlla(dati_note(a, cartella));
  controlla(dati_rallentamenti(a, cartella));
  controlla(dati_scheda(a, cartella));
  memorizza_percorso(a, 1, cartella);
  termina(0);
}
