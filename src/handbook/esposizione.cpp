// Plain text and Markdown renderings of the handbook's entries.
#include "handbook/esposizione.h"

#include <sstream>

#include "model/area_lavoro.h"

namespace {

// The column limit a_capo fills to, margins included.
constexpr size_t larghezza = 78;

// Fills words into lines of at most `larghezza` columns, the first after
// `rientro`, the others after `seguito`.
std::string a_capo(const std::string& testo, const std::string& rientro, const std::string& seguito) {
  std::istringstream parole(testo);
  std::string parola, riga, uscita;
  const std::string* margine = &rientro;
  while (parole >> parola) {
    // A word starts a new line when margin, line, one space and word would pass 78 columns. For
    // example, a 2-space margin, a 70-column line and a 6-letter word give 79. The test needs a
    // non-empty line, so a word wider than the limit still gets a line of its own, uncut.
    if (!riga.empty() && margine->size() + riga.size() + 1 + parola.size() > larghezza) {
      uscita += *margine + riga + "\n";
      riga.clear();
      margine = &seguito;
    }
    riga += (riga.empty() ? "" : " ") + parola;
  }
  // Flushes the last partial line; a text with no words gives an empty string.
  if (!riga.empty()) uscita += *margine + riga + "\n";
  return uscita;
}
std::string a_capo(const std::string& testo, const std::string& rientro) { return a_capo(testo, rientro, rientro); }

// The lines of a text, each after `rientro`.
std::string rientrato(const std::string& testo, const std::string& rientro) {
  // Every line gets the margin, empty ones too, and a last line without a newline still ends with
  // one.
  std::istringstream righe(testo);
  std::string riga, uscita;
  while (std::getline(righe, riga)) uscita += rientro + riga + "\n";
  return uscita;
}

// With collegati each code becomes a link to its heading on the codes page, so 11 gives
// "[11](codes.md#11)".
std::string elenco_codici(const std::vector<int32_t>& codici, bool collegati) {
  std::string testo;
  for (int32_t c : codici) {
    if (!testo.empty()) testo += ", ";
    testo += collegati ? "[" + std::to_string(c) + "](codes.md#" + std::to_string(c) + ")" : std::to_string(c);
  }
  return testo;
}

// An empty unit shows as "-" so the column is never blank.
std::string unita(const campo_riga& c) { return *c.unita ? c.unita : "-"; }

// A paragraph written for Markdown as plain text: without the backquotes.
std::string senza_apici(const char* testo) {
  std::string t;
  for (const char* c = testo; *c; ++c) {
    if (*c != '`') t += *c;
  }
  return t;
}

}  // namespace

// A reading kind outside the four named gives "".
const char* letto_come(const campo_riga& c) {
  switch (c.letto) {
    case lettura_campo::intero_32: return "32-bit";
    case lettura_campo::intero_16: return "16-bit";
    case lettura_campo::byte: return "8-bit";
    case lettura_campo::testo: return "text";
  }
  return "";
}

// Only the warning case adds words to c.fuori; every other check but nessuno prints it as it
// stands.
std::string fuori_intervallo(const campo_riga& c) {
  switch (c.controllo) {
    case controllo_campo::nessuno: return "any value is kept as read";
    case controllo_campo::avviso: return std::string(c.fuori) + " (a warning)";
    default: return c.fuori;
  }
}

std::string file_linea_esempio() { return std::string(linea_esempio) + "_linea.txt"; }
std::string file_treno_esempio() { return std::string(linea_esempio) + "_" + treno_esempio + "-.txt"; }

std::string luogo_esempio(const voce_codice& v) {
  std::string luogo;
  if (v.descrizione != in_nessuna) {
    luogo = v.descrizione == in_linea ? file_linea_esempio() : file_treno_esempio();
    if (v.riga > 0) luogo += " line " + std::to_string(v.riga);
  }
  if (v.metri != senza_metri) luogo += (luogo.empty() ? "at " : ", at ") + std::to_string(v.metri) + " m";
  return luogo.empty() ? "no place" : luogo;
}

std::string testo_codice(const voce_codice& v) {
  std::string t = "error " + std::to_string(v.codice) + ": " + v.titolo + "\n\n";
  t += "Trigger:\n" + a_capo(v.causa, "  ");
  t += "Where the message points:\n" + a_capo(v.posizione, "  ");
  t += "What to change:\n" + a_capo(v.rimedio, "  ");
  t += "Example (error " + std::to_string(v.codice) + ", " + luogo_esempio(v) + "):\n";
  // An entry with no line text is marked "(missing)", and its empty text adds no lines under the
  // name.
  t += "  " + file_linea_esempio() + (v.linea.empty() ? " (missing)\n" : "\n") + rientrato(v.linea, "    ");
  t += "  " + file_treno_esempio() + "\n" + rientrato(v.treno, "    ");
  return t;
}

std::string testo_chiave(const voce_chiave& v) {
  std::string t = std::string(v.nome) + " (" + v.dove + ")\n\n";
  t += a_capo(std::string("Recognised when ") + v.prova + ".", "");
  t += "\nFields, in order:\n";
  // The fields come from the row table for the entry's kind, so both renderings list exactly what
  // that table holds.
  const std::span<const campo_riga> campi = riga_di(v.genere).campi;
  for (size_t i = 0; i < campi.size(); ++i) {
    const campo_riga& c = campi[i];
    std::string riga = std::to_string(i + 1) + ". " + c.nome + " (" + unita(c) + ", " + c.intervallo + ", read as " +
                       letto_come(c) + ")" + (*c.significato ? std::string(": ") + c.significato : "");
    // The continuation margin of 5 spaces is the 2-space margin plus "1. ", so wrapped text lines
    // up under the field name for numbers 1 to 9.
    t += a_capo(riga, "  ", "     ");
    t += a_capo(std::string("Stored: ") + c.conservato + ". Outside the range: " + fuori_intervallo(c) + ".", "     ");
  }
  t += "What the row does:\n" + a_capo(v.memorizza, "  ");
  if (*v.ordine) t += "Order:\n" + a_capo(v.ordine, "  ");
  t += "Codes: " + elenco_codici(v.codici, false) + " (scenario explain CODE)\n";
  t += "Example:\n  " + std::string(v.esempio) + "\n";
  return t;
}

std::string testo_argomento(const voce_argomento& v) {
  std::string t = std::string(v.nome) + ": " + v.titolo + "\n";
  for (const sezione_argomento& s : v.sezioni) {
    t += "\n" + std::string(s.titolo) + "\n";
    // Paragraphs are separated by one blank line, and backquotes are dropped because plain text
    // has no code spans.
    for (size_t i = 0; i < s.paragrafi.size(); ++i) t += (i ? "\n" : "") + a_capo(senza_apici(s.paragrafi[i]), "  ");
  }
  return t;
}

std::string markdown_argomento(const voce_argomento& v) {
  std::string m = "# " + std::string(v.nome) + ": " + v.titolo + "\n\n";
  m += "<!-- Made by the handbook (src/handbook/); tools/update-docs writes it again. -->\n\n";
  m += "`scenario explain " + std::string(v.nome) + "` prints the same text.\n";
  for (const sezione_argomento& s : v.sezioni) {
    m += "\n## " + std::string(s.titolo) + "\n";
    // Markdown keeps the backquotes and wraps without a margin, each paragraph after a blank line.
    for (const char* p : s.paragrafi) m += "\n" + a_capo(p, "") ;
  }
  return m;
}

std::string elenco_argomenti() {
  std::string codici, chiavi, argomenti;
  // Codes are separated by spaces and keywords are quoted with commas. Unlike the other two lines,
  // the codes line is not wrapped.
  for (const voce_codice& v : voci_codici()) codici += (codici.empty() ? "" : " ") + std::to_string(v.codice);
  for (const voce_chiave& v : voci_chiavi()) chiavi += std::string(chiavi.empty() ? "" : ", ") + "\"" + v.nome + "\"";
  for (const voce_argomento& v : voci_argomenti()) argomenti += std::string(argomenti.empty() ? "" : ", ") + v.nome;
  return "codes: " + codici + "\n" + a_capo("keywords: " + chiavi, "") + a_capo("topics: " + argomenti, "");
}

std::string markdown_codici() {
  std::string m =
      "# The compiler's codes\n\n"
      "<!-- Made by the handbook (src/handbook/); tools/update-docs writes it again. -->\n\n"
      "When a scenario has a problem, `scenario compile` prints it as\n"
      "`FILE:LINE: error CODE at POSITION m: MEANING (scenario explain CODE)`, with the line\n"
      "and a caret, and writes nothing. The caret stands under the row's keyword; for\n"
      "error 25, under the field that could not be read, or after the last value of a\n"
      "row cut short. A warning's caret stands under the field it is about.\n"
      "`scenario explain CODE` prints the entry below. Codes 11 to 13 come from the\n"
      "finishing pass, which runs after both descriptions are read; 1250 and 1251 from\n"
      "the header stamps at its end. There is no code 14 and no code 23.\n\n"
      "Every example below is compiled by the test suite, which checks that it records\n"
      "exactly its code and that its message points at the place given. The examples\n"
      "are written as `" +
      file_linea_esempio() + "` and `" + file_treno_esempio() + "`.\n";
  for (const voce_codice& v : voci_codici()) {
    // Each heading's text is the bare code number, which the links elenco_codici writes give as
    // their anchor.
    m += "\n## " + std::to_string(v.codice) + "\n\n**" + v.titolo + "**\n\n";
    m += std::string("*Trigger.* ") + v.causa + "\n\n";
    m += std::string("*Where the message points.* ") + v.posizione + "\n\n";
    m += std::string("*What to change.* ") + v.rimedio + "\n\n";
    m += "*Example* (error " + std::to_string(v.codice) + ", " + luogo_esempio(v) + "):\n\n";
    if (v.linea.empty()) {
      // A missing line file is stated in words instead of showing an empty block.
      m += "`" + file_linea_esempio() + "`: no such file.\n\n";
    } else {
      m += "`" + file_linea_esempio() + "`:\n\n```text\n" + v.linea + "```\n\n";
    }
    m += "`" + file_treno_esempio() + "`:\n\n```text\n" + v.treno + "```\n";
  }
  return m;
}

std::string markdown_chiavi() {
  std::string m;
  for (const voce_chiave& v : voci_chiavi()) {
    m += "\n### " + std::string(v.nome) + "\n\n";
    std::string dove = v.dove;
    dove[0] = static_cast<char>(dove[0] - 'a' + 'A');  // every `dove` begins with a lower-case letter
    m += "*" + dove + ".* Recognised when " + v.prova + ".\n\n";
    m += "| # | Field | Unit | Range | Read as | Stored | Outside the range | Meaning |\n"
         "|---|---|---|---|---|---|---|---|\n";
    const std::span<const campo_riga> campi = riga_di(v.genere).campi;
    for (size_t i = 0; i < campi.size(); ++i) {
      const campo_riga& c = campi[i];
      m += "| " + std::to_string(i + 1) + " | " + c.nome + " | " + unita(c) + " | " + c.intervallo + " | " +
           letto_come(c) + " | " + c.conservato + " | " + fuori_intervallo(c) + " | " + c.significato + " |\n";
    }
    m += std::string("\n*What the row does.* ") + v.memorizza + "\n\n";
    if (*v.ordine) m += std::string("*Order.* ") + v.ordine + "\n\n";
    m += "*Codes.* " + elenco_codici(v.codici, true) + "\n\n";
    m += "*Example.*\n\n```text\n" + std::string(v.esempio) + "\n```\n";
  }
  // Ends with a blank line after the last example block.
  return m + "\n";
}
