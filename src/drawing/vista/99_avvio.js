// The page put together and started: it draws the compiled scenario carried
// by the page's data element (its shape is described at the writer,
// src/drawing/dati_vista.h) and, on a live page, every compilation the event
// stream sends. Everything taken from the scenario is put into the page as
// text, never as markup.

// The panels of the drawing, in the order they are drawn. Each one sets up
// its canvases, its gestures and what tests ask of it (avvia), draws itself
// whole (disegna) and marks the metre under the pointer (segnaPuntato).
const pannelli = [pannelloPiano, pannelloBande, pannelloOrario];

// Many changes within one frame make one drawing.
function disegnaTutto() {
  if (stato.disegnoRichiesto) return;
  stato.disegnoRichiesto = true;
  requestAnimationFrame(function () {
    stato.disegnoRichiesto = false;
    disegnaOra();
  });
}

function disegnaOra() {
  pannelli.forEach(function (p) { p.disegna(); });
  disegnaPuntatore();
}

// A new value of the page's data: the drawing replaced in place, the view
// kept; without a drawing, the last good one stays under the messages.
function ricevi(dati) {
  mostraMessaggi(dati);
  if (dati.scenario) {
    stato.scenario = prepara(dati.scenario);
    const S = stato.scenario, selezionato = stato.selezionato;
    intestazione();
    scriviStazioni();
    if (stato.trovata !== null && !S.stazioni.some(function (s) { return s.slot === stato.trovata; })) stato.trovata = null;
    mostraOggetto(selezionato && (selezionato.slot !== undefined || S.oggetti.has(selezionato.cella)) ? selezionato : null);
  }
  const nessuno = !stato.scenario;
  el('drawing').hidden = nessuno;
  el('graph-panel').hidden = nessuno;
  el('stations').hidden = nessuno;
  el('details').hidden = nessuno;
  el('legend').hidden = nessuno;
  disegnaOra();
}

function avvia() {
  leggiColori();
  // What scripts and tests read: how long the first drawing and the answers
  // to the pointer took, and what each panel adds (its moves and its points).
  window.vista = {
    ultimoPuntamentoMs: null,
    ultimaRispostaMs: null,
    primoDisegnoMs: null,
    regole: { passoRotondo, contiChilometrici, letturaChilometrica, testoChilometrico }
  };
  scriviLegenda();
  pannelli.forEach(function (p) { p.avvia(); });
  el('search').addEventListener('submit', function (e) {
    e.preventDefault();
    cerca(el('search-box').value);
  });
  new ResizeObserver(function () { disegnaTutto(); }).observe(el('plan-panel'));
  ricevi(JSON.parse(el('scenario-data').textContent));
  window.vista.primoDisegnoMs = performance.now();
  document.body.dataset.ready = '1';
  if (document.body.dataset.mode === 'live') {
    const fonte = new EventSource(document.body.dataset.events);
    fonte.onmessage = function (e) { ricevi(JSON.parse(e.data)); };
  }
}

avvia();
