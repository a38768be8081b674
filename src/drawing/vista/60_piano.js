// The plan as a panel: plan metres to the canvas (+y up, never turned), its
// fit and its zoom, the line traced between two metres, the metre under a
// point of the canvas, and its gestures.

const PASSO_MASSIMO = 20;         // px per metre, the deepest zoom of the plan
const TOLLERANZA_PUNTATORE = 60;  // px: how far from the line the plan still answers
const MEZZO_TRATTO = 6;           // px either side of the line that a click on a drawn stretch reaches

function sx(x) { const v = stato.vistaPiano; return (x - v.cx) * v.scala + stato.tele.piano.w / 2; }
function sy(y) { const v = stato.vistaPiano; return stato.tele.piano.h / 2 - (y - v.cy) * v.scala; }
function px(X) { const v = stato.vistaPiano; return (X - stato.tele.piano.w / 2) / v.scala + v.cx; }
function py(Y) { const v = stato.vistaPiano; return (stato.tele.piano.h / 2 - Y) / v.scala + v.cy; }

function adattaPiano() {
  const S = stato.scenario, v = stato.vistaPiano;
  if (!S || !S.piano) return;
  const b = S.piano.box;
  v.cx = (b[0] + b[2]) / 2;
  v.cy = (b[1] + b[3]) / 2;
  v.adattata = true;
  v.scala = limitaScala(scalaAdatta());
}

// The scale that shows the whole plan, at most two pixels a metre.
function scalaAdatta() {
  const t = stato.tele.piano, b = stato.scenario.piano.box, w = Math.max(t.w - 80, 40), h = Math.max(t.h - 80, 40);
  return Math.min(w / Math.max(b[2] - b[0], 1), h / Math.max(b[3] - b[1], 1), 2);
}

// From a quarter of the whole plan's scale to the deepest zoom.
function limitaScala(s) {
  const S = stato.scenario;
  const minimo = S && S.piano ? scalaAdatta() / 4 : 1e-6;
  return Math.min(PASSO_MASSIMO, Math.max(minimo, s));
}

function zoomPiano(fattore, X, Y) {
  const v = stato.vistaPiano, t = stato.tele.piano, x = px(X), y = py(Y);
  v.scala = limitaScala(v.scala * fattore);
  v.cx = x - (X - t.w / 2) / v.scala;
  v.cy = y - (t.h / 2 - Y) / v.scala;
}

// A polyline through the kept points from metre a to metre b, points nearer
// than half a pixel to the one before left out.
function tracciaTratto(g, a, b) {
  const pi = stato.scenario.piano;
  for (let t = 0; t < pi.tratti.length; ++t) {
    const r = pi.tratti[t], n = r.m.length;
    if (r.m[n - 1] < a || r.m[0] > b) continue;
    const inizio = puntoAlMetroInTratto(r, Math.max(a, r.m[0]));
    g.moveTo(sx(inizio.x), sy(inizio.y));
    let ux = sx(inizio.x), uy = sy(inizio.y);
    for (let i = 0; i < n; ++i) {
      if (r.m[i] <= a) continue;
      if (r.m[i] >= b) break;
      const X = sx(r.x[i]), Y = sy(r.y[i]);
      if (Math.abs(X - ux) + Math.abs(Y - uy) < 0.5) continue;
      g.lineTo(X, Y);
      ux = X; uy = Y;
    }
    const fine = puntoAlMetroInTratto(r, Math.min(b, r.m[n - 1]));
    g.lineTo(sx(fine.x), sy(fine.y));
  }
}

// Where an object is drawn on the plan: its point, and the unit normal of
// the line there on the page.
function postoSulPiano(metro) {
  const p = puntoAlMetro(metro);
  if (!p) return null;
  const X = sx(p.x), Y = sy(p.y), n = Math.hypot(p.dx, p.dy) || 1;
  return { X: X, Y: Y, nx: p.dy / n, ny: p.dx / n, tx: p.dx / n, ty: -p.dy / n };
}

function dentro(q, margine) {
  const t = stato.tele.piano;
  return q && q.X > -margine && q.Y > -margine && q.X < t.w + margine && q.Y < t.h + margine;
}

// The metre of the line nearest a point of the canvas, or null when the line
// is farther than the pointer's tolerance.
function metroNelPiano(X, Y) {
  const v = vicinoNelPiano(X, Y);
  return v && v.px <= TOLLERANZA_PUNTATORE ? Math.round(v.metro) : null;
}

// The slowdown whose stretch, drawn along the line, is under a point of the
// canvas, or null.
function rallentamentoNelPiano(X, Y) {
  const S = stato.scenario, v = vicinoNelPiano(X, Y);
  if (!v || v.px > MEZZO_TRATTO || !stato.visibile.slowdowns) return null;
  const r = S.sc.slowdowns.filter(function (r) { return v.metro >= r.start && v.metro <= Math.max(r.end, r.start + 1); })[0];
  return r ? cosaDelRallentamento(r) : null;
}

// The metre of the line nearest a point of the canvas and how far it is on
// the screen ({metro, px}), or null without a plan.
function vicinoNelPiano(X, Y) {
  const pi = stato.scenario && stato.scenario.piano;
  if (!pi) return null;
  const x = px(X), y = py(Y);
  let migliore = null, d2 = Infinity;
  for (let t = 0; t < pi.tratti.length; ++t) {
    const r = pi.tratti[t];
    for (let i = 0; i + 1 < r.m.length; ++i) {
      const ax = r.x[i], ay = r.y[i], dx = r.x[i + 1] - ax, dy = r.y[i + 1] - ay, l2 = dx * dx + dy * dy;
      let f = l2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / l2 : 0;
      f = f < 0 ? 0 : f > 1 ? 1 : f;
      const qx = ax + f * dx - x, qy = ay + f * dy - y, d = qx * qx + qy * qy;
      if (d < d2) { d2 = d; migliore = r.m[i] + f * (r.m[i + 1] - r.m[i]); }
    }
    if (r.m.length === 1) {
      const e = (r.x[0] - x) * (r.x[0] - x) + (r.y[0] - y) * (r.y[0] - y);
      if (e < d2) { d2 = e; migliore = r.m[0]; }
    }
  }
  return migliore === null ? null : { metro: migliore, px: Math.sqrt(d2) * stato.vistaPiano.scala };
}

function collegaPiano() {
  const v = stato.vistaPiano, t = stato.tele.piano;
  collegaGesti(t.c, {
    metro: metroNelPiano,
    segni: function () { return stato.segniPiano; },
    tratto: rallentamentoNelPiano,
    trascina: function (dx, dy) {
      v.cx -= dx / v.scala;
      v.cy += dy / v.scala;
    },
    pizzica: function (fattore, X, Y, dx, dy) {
      zoomPiano(fattore, X, Y);
      v.cx -= dx / v.scala;
      v.cy += dy / v.scala;
    },
    rotella: function (e, X, Y) { zoomPiano(fattoreRotella(e.deltaY, e), X, Y); },
    tasto: function (k) {
      const passo = Math.min(t.w, t.h) * 0.15 / v.scala;
      if (k === 'ArrowLeft') v.cx -= passo;
      else if (k === 'ArrowRight') v.cx += passo;
      else if (k === 'ArrowUp') v.cy += passo;
      else if (k === 'ArrowDown') v.cy -= passo;
      else if (k === '+' || k === '=') zoomPiano(1.4, t.w / 2, t.h / 2);
      else if (k === '-' || k === '_') zoomPiano(1 / 1.4, t.w / 2, t.h / 2);
      else if (k === '0' || k === 'Home') adattaPiano();
      else return false;
      return true;
    }
  });
}

// The plan as the page runs it (pannelli, 99_avvio.js). What tests and the
// bench ask of it: the plan brought to a metre at a scale, as a reader would
// with the wheel, and where a metre of the line stands on the screen.
const pannelloPiano = {
  avvia: function () {
    stato.tele.piano = tela('plan');
    stato.tele.pianoSopra = tela('plan-over');
    collegaPiano();
    window.vista.mostraPiano = function (metro, pxPerMetro) {
      const S = stato.scenario, v = stato.vistaPiano;
      const p = S && S.piano ? puntoAlMetro(metro) : null;
      if (!p) return false;
      v.cx = p.x; v.cy = p.y; v.scala = limitaScala(pxPerMetro); v.adattata = true;
      disegnaOra();
      return true;
    };
    window.vista.puntoPiano = function (metro) {
      const S = stato.scenario;
      const q = S && S.piano ? postoSulPiano(metro) : null, r = stato.tele.piano.c.getBoundingClientRect();
      return q ? { x: r.left + q.X, y: r.top + q.Y } : null;
    };
  },
  disegna: function () {
    disegnaPiano();
    const v = stato.vistaPiano;
    stato.tele.piano.c.dataset.view = [v.cx.toFixed(2), v.cy.toFixed(2), v.scala.toPrecision(6)].join(' ');
  },
  segnaPuntato: segnaPuntatoPiano
};
