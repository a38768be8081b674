// The canvases: each drawn at the screen's pixel ratio over the box the page
// gives it; and the marks and labels that the plan and the bands draw alike.

function tela(id) {
  const c = el(id);
  return { c: c, g: c.getContext('2d'), w: 0, h: 0 };
}

function dimensiona(t) {
  const r = t.c.getBoundingClientRect(), dpr = window.devicePixelRatio || 1;
  t.w = Math.max(1, Math.round(r.width));
  t.h = Math.max(1, Math.round(r.height));
  if (t.c.width !== Math.round(t.w * dpr) || t.c.height !== Math.round(t.h * dpr)) {
    t.c.width = Math.round(t.w * dpr);
    t.c.height = Math.round(t.h * dpr);
  }
  t.g.setTransform(dpr, 0, 0, dpr, 0, 0);
}

// A slowdown's warning.
function triangolo(g, X, Y, r) {
  const colori = stato.colori;
  g.fillStyle = colori.slowdown; g.strokeStyle = colori.ink; g.lineWidth = 1;
  g.beginPath(); g.moveTo(X, Y - r); g.lineTo(X + r, Y + r * 0.8); g.lineTo(X - r, Y + r * 0.8); g.closePath();
  g.fill(); g.stroke();
}

// A kilometre reference's flag, with its reading beside it.
function bandierina(g, X, Y, testo) {
  const colori = stato.colori;
  g.strokeStyle = colori.ink; g.lineWidth = 1.2;
  g.beginPath(); g.moveTo(X, Y); g.lineTo(X, Y - 22); g.stroke();
  g.fillStyle = colori.kilometre;
  g.beginPath(); g.moveTo(X, Y - 22); g.lineTo(X + 12, Y - 18); g.lineTo(X, Y - 14); g.closePath();
  g.fill(); g.stroke();
  g.font = '11px ' + getComputedStyle(document.body).fontFamily;
  etichetta(g, testo, X + 14, Y - 14, colori.ink);
}

// A text with a halo of the paper's colour, readable over any line.
function etichetta(g, testo, X, Y, colore) {
  g.lineWidth = 3; g.strokeStyle = stato.colori.paper; g.lineJoin = 'round';
  g.strokeText(testo, X, Y);
  g.fillStyle = colore;
  g.fillText(testo, X, Y);
}

function sovrappone(a, b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
