// The page's state: every value that changes while the page is open, in one
// record that the parts of the script below read and write.
const stato = {
  scenario: null,          // the scenario drawn, as prepara() made it ready; null before the first
  colori: {},              // the style sheet's colours by name (leggiColori)
  visibile: {},            // each layer of the legend by id: shown or hidden
  tele: {},                // the canvases (tela): piano, pianoSopra, bande, bandeSopra
  vistaPiano: { cx: 0, cy: 0, scala: 1, adattata: false },  // plan metres at the middle, pixels a metre
  segniPiano: [],          // what a click on the plan can pick: {X, Y, r, w, cosa}
  vistaBande: { m0: 0, m1: 1, adattata: false },  // the metres the bands show
  righeBande: [],          // each band: id, name, top, height
  segniBande: [],          // what a click on the bands can pick
  puntato: null,           // {metro, cella}: the metre under the pointer and its cell
  selezionato: null,       // the object shown with its values: {cella} or {slot}
  grafico: null,           // the train graph as last drawn: its scenario, size and scales
  trovata: null,           // the slot of the station found or picked from the list
  ricerca: { ultima: '', indice: -1 },  // the last text searched, and which of its stations is shown
  disegnoRichiesto: false  // a drawing waits for the next frame
};
