// The keyword tests of every row of both descriptions: substring tests over
// the keyword field, each case-sensitive or not as its row requires. The
// readers and the handbook (`scenario explain`) ask the same tests, so that
// what the handbook calls a row is what the reader takes for one.
#pragma once

#include <string_view>

#include "reading/lettore.h"

// General section of the line description.
inline bool chiave_lunghezza(std::string_view c) {
  return contiene_maiuscole_minuscole(c, "percorso") && contiene_maiuscole_minuscole(c, "lunghezza");
}
// `quale` is "uno", "due" or "tre"; these tests are case-sensitive.
inline bool chiave_progressiva(std::string_view c, std::string_view quale) {
  return contiene(c, quale) && contiene(c, "progressiva");
}
inline bool chiave_sfondo(std::string_view c, std::string_view quale) {
  return contiene(c, "sfondo") && contiene(c, quale);
}
// Any of the three rows of a kind: "uno", "due" or "tre".
inline bool chiave_progressive(std::string_view c) {
  return chiave_progressiva(c, "uno") || chiave_progressiva(c, "due") || chiave_progressiva(c, "tre");
}
inline bool chiave_sfondi(std::string_view c) {
  return chiave_sfondo(c, "uno") || chiave_sfondo(c, "due") || chiave_sfondo(c, "tre");
}
inline bool chiave_ripetizione(std::string_view c) { return contiene(c, "segnali") && contiene(c, "ripetizione"); }

// Rows of the line description after the general section.
inline bool chiave_pendenza(std::string_view c) { return contiene_maiuscole_minuscole(c, "pendenza"); }
inline bool chiave_curva(std::string_view c) { return contiene_maiuscole_minuscole(c, "curva"); }
inline bool chiave_montagna(std::string_view c) { return contiene_maiuscole_minuscole(c, "montagna"); }
inline bool chiave_indicatori(std::string_view c) { return contiene_maiuscole_minuscole(c, "indicatori_v"); }
inline bool chiave_cartello(std::string_view c) {
  return contiene_maiuscole_minuscole(c, "indicat") && contiene_maiuscole_minuscole(c, "cartello");
}

// Rows of the train description.
inline bool chiave_massa_frenata(std::string_view c) {
  return contiene_maiuscole_minuscole(c, "frenata") && contiene_maiuscole_minuscole(c, "massa");
}
inline bool chiave_vetture(std::string_view c) { return contiene_maiuscole_minuscole(c, "vetture"); }
inline bool chiave_velocita(std::string_view c) { return contiene_maiuscole_minuscole(c, "velocit"); }
inline bool chiave_aderenza(std::string_view c) { return contiene_maiuscole_minuscole(c, "aderenza"); }
inline bool chiave_orologio(std::string_view c) { return contiene_maiuscole_minuscole(c, "orologio"); }
inline bool chiave_sabbia(std::string_view c) { return contiene_maiuscole_minuscole(c, "sabbia"); }
inline bool chiave_segnale(std::string_view c) { return contiene_maiuscole_minuscole(c, "segnale"); }
inline bool chiave_rallentamento(std::string_view c) { return contiene_maiuscole_minuscole(c, "rallentamento"); }
inline bool chiave_abbattimento(std::string_view c) { return contiene_maiuscole_minuscole(c, "abbattimento"); }
inline bool chiave_stazione(std::string_view c) { return contiene_maiuscole_minuscole(c, "stazione"); }
