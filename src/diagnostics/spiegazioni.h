// The message of a problem met: where it points and what it says, with what
// the listener heard of its cause (a row cut short, the object that holds a
// taken cell, which of a code's causes it was).
#pragma once

#include <string>
#include <string_view>

#include "model/problema_incontrato.h"
#include "reading/osservatore.h"
#include "diagnostics/messaggi.h"

// The two descriptions as the author named them, and their texts as the
// compilation read them.
struct nomi_descrizioni {
  std::string linea;
  std::string treno;
  std::string_view testo_linea;
  std::string_view testo_treno;
};

// A reading failure because the row ran out of values: the file ended, or its
// line ended and the next line begins with a field that is no number (most
// likely the next row's keyword).
bool riga_corta(const problema_incontrato& p);

messaggio messaggio_problema(const problema_incontrato& p, const osservatore_lettura& o, const nomi_descrizioni& file);
