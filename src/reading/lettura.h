// One compilation's reading of the two descriptions: the one channel, where the
// files are, the finishing steps, and how problems are recorded with their row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/area_lavoro.h"
#include "reading/campi_righe.h"
#include "reading/descrizioni.h"
#include "reading/lettore.h"
#include "reading/osservatore.h"

struct lettura {
  area_lavoro& a;
  const descrizioni& sorgenti;
  osservatore_lettura* osservatore = nullptr;
  lettore canale;
  uint8_t descrizione = in_nessuna;  // which description the channel holds
  int32_t riga_chiave = 0;           // where the current row's keyword field began
  int32_t colonna_chiave = 0;
  int32_t valori_letti = 0;          // values read since the keyword field, for a row cut short
  // Where each value of the current row began (line and column from 1), so
  // that a warning about a value points at it.
  std::array<int32_t, valori_massimi> riga_valore{};
  std::array<int32_t, valori_massimi> colonna_valore{};
};

// A value field of a row, kept where a value is checked only after its row:
// a gradient or a line speed is refused when its stretch is laid, at the next
// row of its kind or at the end of the file, and the blame is its own row's.
struct campo_letto {
  uint8_t descrizione = in_nessuna;
  posto_campo posto;        // the field
  posto_campo posto_chiave; // its row's keyword field
  std::string chiave;       // the keyword field as written
  int32_t indice = 0;       // its place among the row's values, from 0
  std::string testo;        // the value as written
};

// How a row handler or a reading stage ends.
enum class esito {
  avanti,       // go on with the next field
  fine_righe,   // the row loop ends (code 15); the completion follows
  termina,      // `memorizza_dati` returns
};

// Opens a description on the channel.
bool apri_descrizione(lettura& l, uint8_t quale);

// A description saved as UTF-16 cannot be read field by field: when the one
// just opened is, records a reading failure at line 1 that says so, and
// returns true.
bool rifiuta_utf16(lettura& l);

// Whether a description is there to be read: its text, or its file.
bool descrizione_presente(const lettura& l, uint8_t quale);

// Closes the channel and deletes the description it held (when the files are
// the compilation's own).
void finisci(lettura& l);

// A reading failure: closes the channel, deletes both descriptions, records 25
// at the field last cut (at line 1 when the description holds no byte).
esito guasto_lettura(lettura& l);

// The same for a description that cannot be opened.
esito guasto_apertura(lettura& l);

// The same for the value field the channel failed to read, written as
// `testo`: the listener hears its text and where it stands in its row.
void guasto_valore(lettura& l, const std::string& testo);

// The same for a value of an earlier row that cannot be stored: the failure is
// recorded at that row's field, and `perche` says why.
esito guasto_campo(lettura& l, const campo_letto& campo, std::string perche);

// Value field `indice` of the current row, its value written as `testo`.
campo_letto campo_della_riga(const lettura& l, int32_t indice, std::string testo);

// Records a code for the current row, pointing at its keyword: the whole row
// is at fault. With a position, also `posizione_errore`, and the record points
// at the row's value `campo` (from 0; the position, unless said otherwise):
// the field at fault. registra_campo points at value `campo` without one.
void registra(lettura& l, int32_t codice);
void registra(lettura& l, int32_t codice, int32_t posizione, size_t campo = 0);
void registra_campo(lettura& l, int32_t codice, size_t campo);
// The same at a place of the description that is no field of the current row.
void registra_al_posto(lettura& l, int32_t codice, posto_campo posto);

// Tells the listener of the problem just recorded in the workspace, with the
// row it came from; `precisa` adds what the stage knows of its cause.
void ascolta_problema(lettura& l, bool a_fine_file = false);
void precisa(lettura& l, std::string motivo);
// A taken cell, named as dump names it: cell i, which starts at 50 x i m.
void precisa_cella(lettura& l, int64_t cella);

// Tells the listener that a row put an object in a cell, or filled a slot of
// the point table.
void nota_oggetto(lettura& l, int64_t cella, const char* cosa);
void nota_slot(lettura& l, int slot, const char* cosa);

// The cell rules round a position to a cell: `scarto` is how many cells the
// rule adds (1 for the objects placed one cell after their position). The
// row's position on the 50 m grid that lands in `cella` (the cell itself
// starts at 50 x cella m):
inline int32_t metro_di_cella(int64_t cella, int32_t scarto) { return static_cast<int32_t>((cella - scarto) * 50); }

// Warnings about a row's position, each pointing at it (the row's value 0,
// or `campo`). A position off the 50 m grid, saying where the row lands:
void nota_fuori_griglia(lettura& l, int32_t posizione, int64_t cella, int32_t scarto, size_t campo = 0);

// The cell of the last row of a stretch kind (gradient, speed, adhesion) and its line.
struct cella_di_riga {
  int64_t cella = -1;
  int32_t riga = 0;
};

// Warns when a stretch row lands in the cell of the row before it.
void nota_stessa_cella(lettura& l, cella_di_riga& ultima, int64_t cella, const char* cosa);

// The position of the last row of a stretch kind and its line.
struct posizione_di_riga {
  int64_t posizione = INT64_MIN;
  int32_t riga = 0;
};

// Stretches are laid in the order of the rows: warns when a row stands
// before the row of its kind above it, naming that row.
void nota_ordine(lettura& l, posizione_di_riga& precedente, int32_t q, const char* cosa);

// Reads a keyword field into `campo`, remembering where its row begins.
bool leggi_chiave(lettura& l);

// The field most like a section header that a description lacks, among those
// met while looking for it.
struct intestazione_simile {
  size_t distanza = SIZE_MAX;  // how many bytes to change, add or drop to make the header
  posto_campo posto;
  std::string campo;
};

// Weighs the keyword field just read against the header looked for.
void confronta_intestazione(const lettura& l, std::string_view intestazione, intestazione_simile& simile);

// Warns that a description lacks the header its rows follow, so that none of
// them is read: at the field most like it, else at line 1.
void nota_senza_intestazione(lettura& l, std::string_view intestazione, const intestazione_simile& simile);

// Warnings for authors; nothing happens when nobody listens.
// `tipo` is the warning's stable kind (see avviso_lettura).
void avvisa(lettura& l, const char* tipo, int32_t riga, int32_t colonna, std::string testo);
void avvisa_riga(lettura& l, const char* tipo, std::string testo);

// How many values (numbers and texts) the row of a keyword takes; 0 for a
// field that is no row's keyword.
int32_t valori_di_riga(std::string_view chiave);

// Names a row and the values it takes: "this row, "pendenza", takes 2 values"
// when the row is on the line shown, else "the row at line 5, ...".
std::string riga_con_valori(const std::string& chiave, int32_t riga, int32_t riga_mostrata);

// A field as a warning quotes it: in double quotes, cut short after 80 bytes.
std::string campo_citato(std::string_view campo);

// Tells the listener that the row just read took values from a later line.
void nota_riga_corta(lettura& l);

// Warns about the number just read when it is written with a decimal point:
// the field keeps whole numbers, and "60.000" is sixty, not sixty thousand.
void nota_punto_decimale(lettura& l, int64_t valore);

// A whole number just read into a value field: the warning above, only when
// someone listens.
inline bool nota_numero(lettura& l, int64_t valore) {
  if (l.osservatore != nullptr && l.canale.testo_numero.find('.') != std::string::npos) nota_punto_decimale(l, valore);
  return true;
}

// Counts a value just read, remembering where it began.
inline bool conta_valore(lettura& l) {
  if (static_cast<size_t>(l.valori_letti) < valori_massimi) {
    l.riga_valore[static_cast<size_t>(l.valori_letti)] = l.canale.riga_campo;
    l.colonna_valore[static_cast<size_t>(l.valori_letti)] = l.canale.colonna_campo;
  }
  ++l.valori_letti;
  return true;
}

// Where value `indice` of the current row began; its keyword's place for a
// value not kept.
inline posto_campo posto_valore(const lettura& l, size_t indice) {
  if (indice >= valori_massimi || static_cast<int32_t>(indice) >= l.valori_letti) return {l.riga_chiave, l.colonna_chiave};
  return {l.riga_valore[indice], l.colonna_valore[indice]};
}

// Reads the row's value fields in order; on failure records 25 at the field
// that could not be read.
template <typename... T>
bool leggi_valori(lettura& l, T&... valori) {
  if (((leggi_numero(l.canale, valori) && conta_valore(l) && nota_numero(l, valori)) && ...)) return true;
  guasto_valore(l, l.canale.testo_numero);
  return false;
}

// After a keyword field's tests: warns about a field that matched nothing,
// except section headers and the values that follow an already-reported row.
void nota_campo_senza_riga(lettura& l, bool trovata);

// A comment field that holds one of the loop's keywords loses its row.
void nota_commento(lettura& l, std::initializer_list<const char*> chiavi);

// Reads a text value; a text longer than a counted text can hold is a failure.
bool leggi_testo_valore(lettura& l, std::string& testo);

// The tests made on one keyword field: every handler whose keyword the field
// holds runs, in the loop's fixed order, until one of them ends the loop.
struct prove_campo {
  esito e = esito::avanti;
  bool trovata = false;
  template <typename Gestore>
  void prova(bool vale, Gestore gestore) {
    if (e != esito::avanti || !vale) return;
    trovata = true;
    e = gestore();
  }
};

// The row loop that follows the general part of both descriptions: the end
// test before and after each keyword field, up to two comment fields passed
// over with an end test after each, then the keyword tests. A code 15 ends the
// loop for the completion; `chiavi` are the loop's keywords, for the warning
// about a row lost to a comment.
template <typename Prove>
esito ciclo_righe(lettura& l, std::initializer_list<const char*> chiavi, Prove prove_righe) {
  constexpr int commenti_righe = 2;
  while (!alla_fine(l.canale)) {
    if (!leggi_chiave(l)) return guasto_lettura(l);
    if (alla_fine(l.canale)) return esito::avanti;
    for (int k = 0; k < commenti_righe && commento(l.a.campo); ++k) {
      nota_commento(l, chiavi);
      if (!leggi_chiave(l)) return guasto_lettura(l);
      if (alla_fine(l.canale)) return esito::avanti;
    }
    const esito e = prove_righe();
    if (e == esito::avanti) nota_riga_corta(l);
    if (e == esito::fine_righe) return esito::avanti;
    if (e == esito::termina) return e;
  }
  return esito::avanti;
}

// The position check of the row loops: P must be at least (q + margine) / 50.
bool posizione_accettata(const area_lavoro& a, int32_t q, int32_t margine);
