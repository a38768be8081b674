// The bands as a panel: the metres along the line to the canvas, their fit,
// their bounds and their zoom, and their gestures.

const MARGINE_BANDE = 116;  // px left of the bands for their names

// The width of the bands between their names and the right edge.
function larghezzaBande() { return stato.tele.bande.w - MARGINE_BANDE - 8; }

function bx(m) { const v = stato.vistaBande; return MARGINE_BANDE + (m - v.m0) / (v.m1 - v.m0) * larghezzaBande(); }
function bm(X) { const v = stato.vistaBande; return v.m0 + (X - MARGINE_BANDE) / larghezzaBande() * (v.m1 - v.m0); }

function adattaBande() {
  const S = stato.scenario, v = stato.vistaBande;
  if (!S) return;
  const fine = Math.min(S.fine, S.sc.length * 1.01 + 500);
  v.m0 = -0.01 * fine;
  v.m1 = fine;
  v.adattata = true;
}

// At least 200 m shown, at most the whole line and a little more, its middle
// not far beyond either end.
function limitaBande() {
  const S = stato.scenario, v = stato.vistaBande;
  let span = v.m1 - v.m0;
  span = Math.max(200, Math.min(span, S.fine * 1.2 + 1000));
  const centro = Math.max(-0.1 * S.fine, Math.min(S.fine * 1.1, (v.m0 + v.m1) / 2));
  v.m0 = centro - span / 2;
  v.m1 = centro + span / 2;
}

function zoomBande(fattore, X) {
  const v = stato.vistaBande;
  const m = bm(X), span = (v.m1 - v.m0) / fattore;
  const f = (X - MARGINE_BANDE) / larghezzaBande();
  v.m0 = m - f * span;
  v.m1 = v.m0 + span;
  limitaBande();
}

function collegaBande() {
  const v = stato.vistaBande, t = stato.tele.bande;
  const sposta = function (metri) { v.m0 += metri; v.m1 += metri; limitaBande(); };
  const metriPerPixel = function () { return (v.m1 - v.m0) / larghezzaBande(); };
  collegaGesti(t.c, {
    metro: function (X) { return X >= MARGINE_BANDE && X <= t.w - 8 ? Math.round(bm(X)) : null; },
    segni: function () { return stato.segniBande; },
    tratto: rallentamentoNelleBande,
    trascina: function (dx) { sposta(-dx * metriPerPixel()); },
    pizzica: function (fattore, X) { zoomBande(fattore, X); },
    rotella: function (e, X) {
      if (Math.abs(e.deltaX) > Math.abs(e.deltaY)) sposta(e.deltaX * metriPerPixel());
      else zoomBande(fattoreRotella(e.deltaY, e), X);
    },
    tasto: function (k) {
      const span = v.m1 - v.m0;
      if (k === 'ArrowLeft' || k === 'ArrowRight') sposta((k === 'ArrowLeft' ? -1 : 1) * span * 0.15);
      else if (k === '+' || k === '=') zoomBande(1.4, (MARGINE_BANDE + t.w) / 2);
      else if (k === '-' || k === '_') zoomBande(1 / 1.4, (MARGINE_BANDE + t.w) / 2);
      else if (k === '0' || k === 'Home') adattaBande();
      else return false;
      return true;
    }
  });
}

// The bands as the page runs them (pannelli, 99_avvio.js). What tests and the
// bench ask of them: a stretch of metres shown, as a reader would show it
// with the wheel, and where a metre of a band stands on the screen.
const pannelloBande = {
  avvia: function () {
    stato.tele.bande = tela('bands');
    stato.tele.bandeSopra = tela('bands-over');
    collegaBande();
    window.vista.mostraMetri = function (m0, m1) {
      const v = stato.vistaBande;
      v.m0 = m0; v.m1 = m1; v.adattata = true; limitaBande(); disegnaOra();
    };
    window.vista.puntoBande = function (metro, banda, dy) {
      const righe = stato.righeBande, r = stato.tele.bande.c.getBoundingClientRect();
      const b = righe.filter(function (x) { return x.id === banda; })[0] || righe[0];
      return { x: r.left + bx(metro), y: r.top + b.y + (dy === undefined ? b.h / 2 : dy) };
    };
  },
  disegna: function () {
    disegnaBande();
    const v = stato.vistaBande;
    stato.tele.bande.c.dataset.view = [v.m0.toFixed(1), v.m1.toFixed(1)].join(' ');
  },
  segnaPuntato: segnaPuntatoBande
};
