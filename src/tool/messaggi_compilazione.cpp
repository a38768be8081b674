// The recorded problem and the warnings of a compilation as messages.
#include "tool/messaggi_compilazione.h"

#include "tool/significati.h"

messaggio messaggio_problema(const area_lavoro& a, const std::vector<std::string>& file, int32_t codice) {
  messaggio m;
  m.codice = codice;
  if (codice_con_posizione(codice, a.descrizione_errore)) m.dove = "at " + std::to_string(a.posizione_errore) + " m";
  m.testo = significato_codice(codice);
  if (a.descrizione_errore == in_linea) m.file = file[0];
  if (a.descrizione_errore == in_treno) m.file = file[1];
  m.riga = a.riga_errore;
  m.colonna = a.colonna_errore;
  return m;
}

std::vector<messaggio> messaggi_avviso(const osservatore_lettura& o, const std::vector<std::string>& file) {
  std::vector<messaggio> messaggi;
  for (const avviso_lettura& x : o.avvisi) {
    messaggio m;
    m.file = x.descrizione == in_linea ? file[0] : file[1];
    m.riga = x.riga;
    m.colonna = x.colonna;
    m.errore = false;
    m.testo = x.testo;
    messaggi.push_back(m);
  }
  return messaggi;
}
