// The slow-order form: the written order of the temporary speed restrictions
// for the run, one page with its table of slowdowns and the prescription key.
#include "content/contenuto.h"

namespace {

// Row 1 is the train description's one slowdown: 80 km/h over 2000 m from
// 216600, between Valsorda (213300) and Quinzano Terme (220700); 216600 lies
// 50 m past post 11.000 of the line's falling kilometre reference.
// "Rallentamneto" in the key is the form's own spelling, kept as printed.
const char* const righe[] = {
    "",
    "                               Modulo M. 3",
    "                           ORDINE DI RALLENTAMENTO",
    " ________________________________________________________________________________",
    "  Linea  Valmorana",
    "",
    "  Si ordina al macchinista del treno 2469 di effettuare i seguenti rallentamenti",
    "  _______________________________________________________________________________",
    " |   |                            |Inizio dopo |          |         |            |",
    " | N.|      FRA LE STAZIONI       | il cippo   | Velocita'|Lunghezza|Prescrizioni|",
    " |   |   (o nelle Stazioni di)    |chilometrico|          |   metri | specifiche |",
    " |___|____________________________|____________|__________|_________|____________|",
    " | 1 |Valsorda-Quinzano Terme     |  11.000    |    80    |  2000   |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |___|____________________________|____________|__________|_________|____________|",
    "",
    "              Prescrizioni specifiche",
    " A - Da rispettare con tutto il treno (per i treni viaggiatori)",
    " B - Interessa anche la stazione di.......",
    " D - Rallentamneto N. ... e N. ...  sono contigui",
    " C - Da rispettare dalle ore ....  alle ore ..... di tutti",
    "     i giorni esclusi i seguenti:.........",
    marcatore_fine,
};

}  // namespace

// Hands out the static form, which is emitted verbatim with CRLF after each entry. The leading
// empty string becomes a blank first line. Every table row must keep the exact column widths of
// the border rows, or the printed grid misaligns. Only row 1 is filled; the blank rows below it
// make up the empty part of the form. The closing marcatore_fine is required by testo_lista, and
// every character must stay encodable in Windows-1252.
lista_righe righe_rallentamenti() { return righe; }
