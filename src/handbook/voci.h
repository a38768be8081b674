// The handbook's entries: one for every code the compiler records, one for
// every row keyword of the two descriptions, and topics of their own (the
// timetable check). `scenario explain` prints them and
// docs/codes.md and the keyword reference of docs/descriptions.md are made
// from them, so the tool and the documents say the same thing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reading/campi_righe.h"

// One row keyword.
struct voce_chiave {
  const char* nome;         // the topic: "segnale", "lunghezza percorso"
  const char* dove;         // which description and part of it
  const char* prova;        // how the reader recognises the keyword field
  bool (*riconosce)(std::string_view campo);  // the reader's own test
  genere_riga genere;       // its fields: the table of fields (reading/campi_righe.h)
  const char* memorizza;    // what the row stores, and in which cell
  const char* ordine;       // how it depends on other rows; may be empty
  std::vector<int32_t> codici;
  const char* esempio;      // one row, as a description holds it
};

// Where a recorded code points: which description and line, and the metres.
inline constexpr int32_t senza_metri = -1;

// One recorded code, with a description pair that records it.
struct voce_codice {
  int32_t codice;
  const char* titolo;      // the one-line meaning compile prints
  const char* causa;       // what triggers it
  const char* posizione;   // where the message points
  const char* rimedio;     // what the author should change
  std::string linea;       // example line description (LF line ends); empty: no file
  std::string treno;       // example train description
  uint8_t descrizione;     // in_nessuna, in_linea or in_treno: the file the message names
  int32_t riga;            // its line in that example (0: none)
  int32_t metri;           // posizione_errore in the example, or senza_metri
};

// A topic of its own: its sections, each a title and paragraphs.
struct sezione_argomento {
  const char* titolo;
  std::vector<const char*> paragrafi;
};
struct voce_argomento {
  const char* nome;    // what `scenario explain` takes: "timetable"
  const char* titolo;  // one line
  const char* documento;  // the document of docs/ it makes: "timetable.md"
  std::vector<sezione_argomento> sezioni;
};

std::span<const voce_chiave> voci_chiavi();
std::span<const voce_codice> voci_codici();

std::span<const voce_argomento> voci_argomenti();

const voce_codice* voce_del_codice(int32_t codice);
const voce_argomento* voce_dell_argomento(std::string_view nome);

// The keyword entries a topic leads to: the entry of that exact name, else
// every entry whose keyword test the topic passes, in the reader's order.
std::vector<const voce_chiave*> voci_per_argomento(std::string_view argomento);
