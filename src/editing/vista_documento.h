// One description as the editor's features see it: the editor's text and its
// lines, the bytes the compiler reads, the rows cut from them, and the
// translation between the compiler's places and the editor's positions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "editing/coppie.h"
#include "editing/posizioni.h"
#include "editing/righe_documento.h"
#include "model/valori_json.h"

using json_lsp = valore_json;

struct vista_documento {
  std::string uri;
  std::filesystem::path file;
  genere_documento genere = genere_documento::altro;
  std::string testo;       // as the editor shows it (UTF-8)
  righe_testo righe;
  std::string compilato;   // the bytes the compiler reads (Windows-1252), one for each character
  // The characters on the first line that the compiled text lacks: a
  // byte-order mark that UTF-8 conversion drops.
  int32_t scarto_prima_riga = 0;
  struttura_documento struttura;
  unita_colonne unita = unita_colonne::utf16;
};

// The description kind of the reader: in_linea or in_treno.
uint8_t descrizione_di(const vista_documento& v);

// The editor's position of a compiler's place (line and column from 1).
json_lsp posizione_json(const vista_documento& v, int32_t riga, int32_t colonna);
json_lsp intervallo_json(const vista_documento& v, int32_t riga, int32_t inizio, int32_t fine);
json_lsp intervallo_json(const vista_documento& v, const campo_documento& c);

// The compiler's place of an editor's position; false when the line does not exist.
bool posto_compilato(const vista_documento& v, posizione_editor p, int32_t& riga, int32_t& colonna);

// A field's text as the editor shows it.
std::string testo_editor(const vista_documento& v, const campo_documento& c);
