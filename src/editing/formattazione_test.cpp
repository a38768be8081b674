// Formatting: aligned columns per kind of row, and nothing the reader reads changed.
#include "editing/formattazione.h"

#include <gtest/gtest.h>

#include "app/memorizza_percorso.h"
#include "content/contenuto.h"
#include "content/emissione.h"
#include "model/area_lavoro.h"

namespace {

// The bytes and the recorded problem of a compilation in memory.
struct compilato {
  // The error code and position that compila left in the work area, with 0 as their starting
  // value.
  int32_t codice = 0;
  int32_t posizione = 0;
  byte_compilati byte;
};

// The work area is static and reused by every call, so the two names are set again each time. The
// bytes are copied only when dimensionato holds; otherwise they stay empty and compare equal to
// another empty result.
compilato compila_in_memoria(const std::string& linea, const std::string& treno) {
  static area_lavoro a;
  a.nome_linea = "Valmorana";
  a.nome_treno = "Corsola";
  compilato c;
  compila(a, 1, descrizioni_in_memoria(linea, treno));
  c.codice = a.codice_errore;
  c.posizione = a.posizione_errore;
  if (dimensionato(a)) c.byte = compilati_in_memoria(a);
  return c;
}

// Two compilations match only when the code, the position and all three byte arrays are equal.
void stesso_compilato(const compilato& a, const compilato& b, const std::string& nome) {
  EXPECT_EQ(a.codice, b.codice) << nome;
  EXPECT_EQ(a.posizione, b.posizione) << nome;
  EXPECT_TRUE(a.byte.tracciato == b.byte.tracciato && a.byte.punti == b.byte.punti && a.byte.celle == b.byte.celle) << nome;
}

}  // namespace

// Each case is checked twice: against its expected text, and then the expected text must come back
// unchanged. In the first case "velocita," is 9 characters wide, so 3 blanks follow it. Its first
// column is as wide as "28450" (5), so "0" gets 4 more blanks, 7 in all. The "aderenza" row is
// another kind and keeps its own widths.
TEST(Formattazione, ColonneAllineatePerGenereDiRiga) {
  struct caso {
    const char* nome;
    std::string prima;
    std::string dopo;
  };
  const caso casi[] = {
      {"values to the right, per kind of row", "velocita,0,150\nvelocita,  28450 ,160\naderenza, 0, 90\n",
       "velocita,       0, 150\nvelocita,   28450, 160\naderenza,   0, 90\n"},
      {"comments, blank lines and line ends kept", "- a comment,  with a comma   \r\n\r\nsabbia,210  \r\n",
       "- a comment,  with a comma\r\n\r\nsabbia,   210\r\n"},
      {"blanks between values are kept, a keyword's spelling too", "OROLOGIO,18   42  15\n", "OROLOGIO,   18   42  15\n"},
      {"a quoted text and what follows it stay as written", "stazione,0, 8,\"Bivio,  Sud\" ,  x\n",
       "stazione,   0, 8, \"Bivio,  Sud\" ,  x\n"},
      {"a row cut short keeps its continuation as it is", "segnale, 2500, 2,\n   4, 0\n", "segnale,   2500, 2,\n   4, 0\n"},
      {"blanks after the last line end are a field of their own", "sabbia, 3\n   ", "sabbia,   3\n   "},
  };
  for (const caso& c : casi) {
    EXPECT_EQ(testo_formattato(c.prima, in_treno), c.dopo) << c.nome;
    EXPECT_EQ(testo_formattato(c.dopo, in_treno), c.dopo) << c.nome << ": formatting twice changes nothing";
  }
}

// The formatted embedded scenario must differ from the original, or the byte comparison would
// prove nothing. It must still compile to the same code, position and bytes, and formatting it
// again must change nothing.
TEST(Formattazione, LoScenarioIncorporatoCompilaAgliStessiByte) {
  const std::string linea = *testo_lista(righe_linea());
  const std::string treno = *testo_lista(righe_treno());
  const std::string linea_f = testo_formattato(linea, in_linea);
  const std::string treno_f = testo_formattato(treno, in_treno);
  EXPECT_NE(linea_f, linea);
  stesso_compilato(compila_in_memoria(linea, treno), compila_in_memoria(linea_f, treno_f), "embedded");
  EXPECT_EQ(testo_formattato(linea_f, in_linea), linea_f);
  EXPECT_EQ(testo_formattato(treno_f, in_treno), treno_f);
}
