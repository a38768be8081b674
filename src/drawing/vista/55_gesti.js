// The gestures of a canvas, the same for every panel: the wheel, a drag, a
// pinch, a tap or a click, the mouse hovering, the keys; and the mark nearest
// a click.

// `azioni` says what each gesture does on the canvas: metro(X, Y), segni(),
// tratto(X, Y), trascina(dx, dy), pizzica(fattore, X, Y, dx, dy),
// rotella(e, X, Y), tasto(key). A tap or a click picks the object under it
// (the nearest mark within reach, else the stretch drawn there, such as a
// slowdown's) and shows the cell there, as hovering does. The gesture under
// way belongs to its canvas alone.
function collegaGesti(c, azioni) {
  const gesto = { puntatori: new Map(), trascinato: false, pizzico: null };
  const puntatori = gesto.puntatori;
  const locale = function (e) {
    const r = c.getBoundingClientRect();
    return { X: e.clientX - r.left, Y: e.clientY - r.top };
  };
  c.addEventListener('wheel', function (e) {
    e.preventDefault();
    const q = locale(e);
    azioni.rotella(e, q.X, q.Y);
    disegnaTutto();
  }, { passive: false });
  c.addEventListener('pointerdown', function (e) {
    c.setPointerCapture(e.pointerId);
    puntatori.set(e.pointerId, { x: e.clientX, y: e.clientY, x0: e.clientX, y0: e.clientY });
    gesto.trascinato = false;
    if (puntatori.size === 2) gesto.pizzico = statoPizzico(puntatori);
  });
  c.addEventListener('pointermove', function (e) {
    const p = puntatori.get(e.pointerId), q = locale(e);
    if (!p) {
      if (e.pointerType === 'mouse') mostraCella(azioni.metro(q.X, q.Y), e.clientX, e.clientY, e.timeStamp);
      return;
    }
    const dx = e.clientX - p.x, dy = e.clientY - p.y;
    p.x = e.clientX; p.y = e.clientY;
    if (Math.abs(e.clientX - p.x0) + Math.abs(e.clientY - p.y0) > 4) gesto.trascinato = true;
    if (puntatori.size === 2 && gesto.pizzico) {
      const ora = statoPizzico(puntatori), r = c.getBoundingClientRect(), prima = gesto.pizzico;
      azioni.pizzica(ora.d / prima.d, ora.x - r.left, ora.y - r.top, ora.x - prima.x, ora.y - prima.y);
      gesto.pizzico = ora;
    } else if (puntatori.size === 1 && gesto.trascinato) {
      azioni.trascina(dx, dy);
    } else {
      return;
    }
    disegnaTutto();
  });
  const fine = function (e) {
    if (puntatori.has(e.pointerId) && !gesto.trascinato && puntatori.size === 1 && e.type === 'pointerup') {
      const q = locale(e), cosa = piuVicino(azioni.segni(), q.X, q.Y) || azioni.tratto(q.X, q.Y);
      if (cosa) mostraOggetto(cosa);
      // A tap shows the cell as hovering does.
      mostraCella(azioni.metro(q.X, q.Y), e.clientX, e.clientY, e.timeStamp);
    }
    puntatori.delete(e.pointerId);
    if (puntatori.size < 2) gesto.pizzico = null;
  };
  c.addEventListener('pointerup', fine);
  c.addEventListener('pointercancel', fine);
  c.addEventListener('pointerleave', function (e) { if (e.pointerType === 'mouse') mostraCella(null); });
  c.addEventListener('keydown', function (e) {
    if (!azioni.tasto(e.key)) return;
    e.preventDefault();
    disegnaTutto();
  });
}

function statoPizzico(puntatori) {
  const p = Array.from(puntatori.values());
  return { x: (p[0].x + p[1].x) / 2, y: (p[0].y + p[1].y) / 2, d: Math.max(1, Math.hypot(p[0].x - p[1].x, p[0].y - p[1].y)) };
}

function fattoreRotella(d, e) { return Math.exp(-d * (e.deltaMode === 1 ? 0.05 : 0.0015)); }

// The object of the mark nearest (X, Y) within its reach, or null. A mark
// reaches `r` around its point, or around a stretch `w` to either side of it.
function piuVicino(segni, X, Y) {
  let scelto = null, d = Infinity;
  segni.forEach(function (s) {
    const dx = Math.max(0, Math.abs(X - s.X) - (s.w || 0)), dy = Y - s.Y, e = Math.hypot(dx, dy);
    if (e <= s.r && e < d) { d = e; scelto = s.cosa; }
  });
  return scelto;
}
