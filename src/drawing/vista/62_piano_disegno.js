// The plan drawn: station areas, slowdowns, the line and what lies beyond
// its end, every object where it stands, station names where they find
// room, kilometre flags, the scale bar; and the metre under the pointer.

function disegnaPiano() {
  const t = stato.tele.piano, g = t.g, S = stato.scenario, colori = stato.colori, visibile = stato.visibile;
  dimensiona(t);
  g.clearRect(0, 0, t.w, t.h);
  stato.segniPiano = [];
  const segni = stato.segniPiano;
  if (!S || !S.piano) return;
  if (!stato.vistaPiano.adattata) adattaPiano();
  const sc = S.sc, fine = sc.length;
  g.lineJoin = 'round';
  g.lineCap = 'butt';
  if (visibile.stations) {
    g.strokeStyle = colori['station-area'];
    g.globalAlpha = 0.55;
    g.lineWidth = 9;
    S.stazioni.forEach(function (st) {
      if (st.s.fine > st.s.inizio) { g.beginPath(); tracciaTratto(g, st.s.inizio, st.s.fine); g.stroke(); }
    });
    g.globalAlpha = 1;
  }
  if (visibile.slowdowns) {
    g.strokeStyle = colori.slowdown;
    g.globalAlpha = 0.85;
    g.lineWidth = 7;
    sc.slowdowns.forEach(function (r) {
      g.beginPath(); tracciaTratto(g, r.start, Math.max(r.end, r.start + 1)); g.stroke();
    });
    g.globalAlpha = 1;
  }
  if (visibile.beyond) {
    g.strokeStyle = colori.beyond;
    g.lineWidth = 1.5;
    g.setLineDash([5, 4]);
    g.beginPath(); tracciaTratto(g, fine, Infinity); g.stroke();
    g.setLineDash([]);
  }
  if (visibile.line) {
    g.strokeStyle = colori.line;
    g.lineWidth = 2;
    g.beginPath(); tracciaTratto(g, -Infinity, fine); g.stroke();
  }
  // Marks of one kind closer than a few pixels to the one drawn before are
  // left out until zooming in parts them.
  const diradato = function (q, ultimo) {
    if (ultimo.q && Math.abs(q.X - ultimo.q.X) + Math.abs(q.Y - ultimo.q.Y) < 6) return true;
    ultimo.q = q;
    return false;
  };
  const tacche = function (lista, colore, lato, spessore) {
    const ultimo = {};
    g.strokeStyle = colore;
    g.lineWidth = spessore;
    g.beginPath();
    lista.forEach(function (v) {
      const q = postoSulPiano(v.metro);
      if (!dentro(q, 10) || diradato(q, ultimo)) return;
      g.moveTo(q.X + q.nx * lato, q.Y + q.ny * lato);
      g.lineTo(q.X - q.nx * lato, q.Y - q.ny * lato);
      segni.push({ X: q.X, Y: q.Y, r: 7, cosa: { cella: v.cella } });
    });
    g.stroke();
  };
  if (visibile.abatements) tacche(S.strati.abatement, colori.abatement, 4, 3);
  if (visibile.signals) tacche(S.strati.signal, colori.signal, 7, 2.5);
  const figure = function (lista, disegna) {
    const ultimo = {};
    lista.forEach(function (v) {
      const q = postoSulPiano(v.metro);
      if (!dentro(q, 10) || diradato(q, ultimo)) return;
      disegna(q);
      segni.push({ X: q.X, Y: q.Y, r: 8, cosa: { cella: v.cella } });
    });
  };
  if (visibile.boards) {
    figure(S.strati.board, function (q) {
      g.fillStyle = colori.board; g.strokeStyle = colori.ink; g.lineWidth = 1;
      g.fillRect(q.X + q.nx * 10 - 5, q.Y + q.ny * 10 - 5, 10, 10);
      g.strokeRect(q.X + q.nx * 10 - 5, q.Y + q.ny * 10 - 5, 10, 10);
    });
  }
  if (visibile.signboards) {
    figure(S.strati.signboard, function (q) {
      const X = q.X - q.nx * 10, Y = q.Y - q.ny * 10;
      g.fillStyle = colori.signboard; g.strokeStyle = colori.ink; g.lineWidth = 1;
      g.beginPath(); g.moveTo(X, Y - 6); g.lineTo(X + 6, Y); g.lineTo(X, Y + 6); g.lineTo(X - 6, Y); g.closePath();
      g.fill(); g.stroke();
    });
  }
  if (visibile.slowdowns) {
    figure(S.strati.slowdownCell.filter(function (v) { return v.o.kind.indexOf('warning') === 0; }), function (q) {
      triangolo(g, q.X + q.nx * 12, q.Y + q.ny * 12, 7);
    });
  }
  if (visibile.scenery) {
    g.fillStyle = colori.scenery;
    S.strati.marker.forEach(function (v) {
      const q = postoSulPiano(v.metro);
      if (dentro(q, 4) && stato.vistaPiano.scala > 0.02) g.fillRect(q.X - 1.5, q.Y - 1.5, 3, 3);
    });
  }
  const occupati = visibile.stations ? disegnaStazioniPiano(g) : [];
  if (visibile.kilometres) {
    sc.kilometres.slots.forEach(function (k) {
      if (k.inizio === 0 && k.fine === 0 && k.posizione === 0) return;
      const q = postoSulPiano(k.inizio);
      if (!dentro(q, 30)) return;
      const testo = 'km ' + chilometroAlMetro(k.inizio);
      g.font = '11px ' + getComputedStyle(document.body).fontFamily;
      const w = g.measureText(testo).width, box = { x0: q.X + 12, y0: q.Y - 22, x1: q.X + 16 + w, y1: q.Y - 8 };
      bandierina(g, q.X, q.Y, occupati.some(function (o) { return sovrappone(o, box); }) ? '' : testo);
      occupati.push(box);
      segni.push({ X: q.X, Y: q.Y - 14, r: 10, cosa: { slot: k.slot } });
    });
  }
  disegnaScalaPiano(g, t);
}

// Station marks, then their names where they find room: the station found
// first, then in line order; a name that would cover another is left out
// (zooming in makes room).
function disegnaStazioniPiano(g) {
  const colori = stato.colori, trovata = stato.trovata, segni = stato.segniPiano;
  const famiglia = getComputedStyle(document.body).fontFamily;
  const occupati = [], segnate = [], nominate = [];
  const ordine = stato.scenario.stazioni.slice();
  if (trovata !== null) {
    ordine.sort(function (a, b) { return (b.slot === trovata) - (a.slot === trovata); });
  }
  ordine.forEach(function (st) {
    const q = postoSulPiano(st.s.posizione);
    if (!dentro(q, 8)) return;
    const scelta = st.slot === trovata;
    if (scelta && stato.visibile.found) {
      g.fillStyle = colori.found; g.strokeStyle = colori.ink; g.lineWidth = 2.5;
      g.beginPath(); g.arc(q.X, q.Y, 13, 0, 2 * Math.PI); g.fill(); g.stroke();
    }
    g.fillStyle = colori.paper; g.strokeStyle = colori.station; g.lineWidth = 2;
    if (!st.nome) g.setLineDash([2, 2]);
    g.beginPath(); g.arc(q.X, q.Y, 5, 0, 2 * Math.PI); g.fill(); g.stroke();
    g.setLineDash([]);
    segni.push({ X: q.X, Y: q.Y, r: 9, cosa: { slot: st.slot } });
    segnate.push(st.slot);
    occupati.push({ x0: q.X - 6, y0: q.Y - 6, x1: q.X + 6, y1: q.Y + 6 });
  });
  g.textBaseline = 'middle';
  ordine.forEach(function (st) {
    if (!st.nome) return;
    const q = postoSulPiano(st.s.posizione);
    if (!dentro(q, 8)) return;
    const scelta = st.slot === trovata;
    g.font = (scelta ? 'bold 14px ' : '12px ') + famiglia;
    const w = g.measureText(st.nome).width, h = scelta ? 16 : 14;
    const prove = [[q.nx, q.ny], [-q.nx, -q.ny], [q.tx, q.ty], [-q.tx, -q.ty]];
    for (let i = 0; i < prove.length; ++i) {
      const d = prove[i], cx = q.X + d[0] * (12 + w / 2), cy = q.Y + d[1] * (12 + h / 2);
      const box = { x0: cx - w / 2 - 2, y0: cy - h / 2, x1: cx + w / 2 + 2, y1: cy + h / 2 };
      if (!scelta && occupati.some(function (o) { return sovrappone(o, box); })) continue;
      occupati.push(box);
      etichetta(g, st.nome, box.x0 + 2, cy, scelta ? colori.ink : colori.station);
      nominate.push(st.slot);
      segni.push({ X: cx, Y: cy, r: Math.max(8, h / 2), w: w / 2, cosa: { slot: st.slot } });
      break;
    }
  });
  g.textBaseline = 'alphabetic';
  stato.tele.piano.c.dataset.marked = segnate.sort(function (a, b) { return a - b; }).join(' ');
  stato.tele.piano.c.dataset.named = nominate.sort(function (a, b) { return a - b; }).join(' ');
  return occupati;
}

function disegnaScalaPiano(g, t) {
  const colori = stato.colori, scala = stato.vistaPiano.scala;
  const metri = passoRotondo(110 / scala), lung = metri * scala;
  const X = 16, Y = t.h - 18;
  g.fillStyle = colori.paper; g.globalAlpha = 0.85;
  g.fillRect(X - 8, Y - 26, lung + 110, 36);
  g.globalAlpha = 1;
  for (let k = 0; k < 4; ++k) {
    g.fillStyle = k % 2 === 0 ? colori.ink : colori.paper;
    g.fillRect(X + lung * k / 4, Y - 6, lung / 4, 6);
  }
  g.strokeStyle = colori.ink; g.lineWidth = 1;
  g.strokeRect(X, Y - 6, lung, 6);
  g.font = '11px ' + getComputedStyle(document.body).fontFamily;
  g.fillStyle = colori.ink;
  g.textAlign = 'center';
  g.fillText('0', X, Y - 10);
  g.fillText(metriLeggibili(metri), X + lung, Y - 10);
  g.textAlign = 'left';
  // +y is up, always: the plan is never turned.
  const ax = X + lung + 48;
  g.beginPath(); g.moveTo(ax, Y + 2); g.lineTo(ax, Y - 20); g.stroke();
  g.beginPath(); g.moveTo(ax - 4, Y - 14); g.lineTo(ax, Y - 22); g.lineTo(ax + 4, Y - 14); g.stroke();
  g.fillText('+y', ax + 6, Y - 12);
  el('plan-panel').dataset.scaleBar = metriLeggibili(metri);
}

// The metre under the pointer on the plan's overlay.
function segnaPuntatoPiano() {
  const t = stato.tele.pianoSopra, g = t.g, S = stato.scenario, puntato = stato.puntato;
  dimensiona(t);
  g.clearRect(0, 0, t.w, t.h);
  if (!puntato || !S || !stato.visibile.pointer) return;
  const q = S.piano ? postoSulPiano(puntato.metro) : null;
  if (!q) return;
  g.strokeStyle = stato.colori.pointer; g.lineWidth = 2;
  g.beginPath(); g.arc(q.X, q.Y, 8, 0, 2 * Math.PI); g.stroke();
  g.beginPath(); g.moveTo(q.X - 14, q.Y); g.lineTo(q.X - 9, q.Y); g.moveTo(q.X + 9, q.Y); g.lineTo(q.X + 14, q.Y);
  g.moveTo(q.X, q.Y - 14); g.lineTo(q.X, q.Y - 9); g.moveTo(q.X, q.Y + 9); g.lineTo(q.X, q.Y + 14); g.stroke();
}
