// The recorded problem and the warnings of a compilation as messages.
#include "tool/messaggi_compilazione.h"

#include "tool/ricerca_problemi.h"
#include "tool/spiegazioni.h"

// file must hold at least two names, since both are indexed without a check.
messaggio messaggio_problema(const area_lavoro& a, int32_t intestazione, const osservatore_lettura& o,
                            const std::vector<std::string>& file) {
  return messaggio_problema(problema_della_compilazione(a, intestazione, o), o, nomi_descrizioni{file[0], file[1]});
}

std::vector<messaggio> messaggi_avviso(const osservatore_lettura& o, const std::vector<std::string>& file) {
  std::vector<messaggio> messaggi;
  for (const avviso_lettura& x : o.avvisi) {
    messaggio m;
    // A warning from the line description points at file[0], any other at file[1]; errore stays
    // false, so no explain hint follows.
    m.file = x.descrizione == in_linea ? file[0] : file[1];
    m.riga = x.riga;
    m.colonna = x.colonna;
    m.errore = false;
    m.testo = x.testo;
    messaggi.push_back(m);
  }
  return messaggi;
}
