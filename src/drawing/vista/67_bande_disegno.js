// The bands drawn: line speed, gradient and adhesion as step charts,
// scenery, the objects where they stand, the axis of metres; and the metre
// under the pointer.

// A step chart of one stretch kind over the cells shown.
function gradini(g, nome, y) {
  const S = stato.scenario, v = stato.vistaBande;
  const t = S.tratti[nome], c0 = Math.floor(v.m0 / CELLA), c1 = Math.ceil(v.m1 / CELLA);
  g.beginPath();
  let primo = true;
  for (let i = 0; i < t.length; ++i) {
    const da = t[i][0], a = i + 1 < t.length ? t[i + 1][0] : S.sc.cells;
    if (a < c0 || da > c1) continue;
    const X0 = Math.max(MARGINE_BANDE, bx(da * CELLA)), X1 = Math.min(stato.tele.bande.w - 8, bx(a * CELLA)), Y = y(t[i][1]);
    if (primo) { g.moveTo(X0, Y); primo = false; } else g.lineTo(X0, Y);
    g.lineTo(X1, Y);
  }
  g.stroke();
}

// The least and the greatest value of a stretch kind along the line (to
// the cell after its end), or [0, 1] when there is none.
function intervallo(nome) {
  const S = stato.scenario, t = S.tratti[nome], limite = Math.ceil(S.sc.length / CELLA) + 1;
  let lo = Infinity, hi = -Infinity;
  t.forEach(function (v) { if (v[0] <= limite) { lo = Math.min(lo, v[1]); hi = Math.max(hi, v[1]); } });
  return lo <= hi ? [lo, hi] : [0, 1];
}

function disegnaBande() {
  const t = stato.tele.bande, g = t.g, S = stato.scenario, colori = stato.colori, visibile = stato.visibile;
  dimensiona(t);
  g.clearRect(0, 0, t.w, t.h);
  if (!S) return;
  if (!stato.vistaBande.adattata) adattaBande();
  const famiglia = getComputedStyle(document.body).fontFamily;
  g.font = '11px ' + famiglia;
  const W = t.w - 8;
  let y0 = 6;
  stato.righeBande = [
    { id: 'speed', nome: 'line speed', h: 70 },
    { id: 'gradient', nome: 'gradient', h: 60 },
    { id: 'adhesion', nome: 'adhesion', h: 34 },
    { id: 'scenery', nome: 'scenery', h: 24 },
    { id: 'objects', nome: 'objects', h: 78 },
    { id: 'axis', nome: '', h: 36 }
  ];
  const righeBande = stato.righeBande;
  righeBande.forEach(function (r) { r.y = y0; y0 += r.h + 6; });
  g.save();
  righeBande.forEach(function (r) {
    if (r.id === 'axis') return;
    g.fillStyle = colori.paper; g.fillRect(MARGINE_BANDE, r.y, W - MARGINE_BANDE, r.h);
    g.strokeStyle = colori.rule; g.lineWidth = 1; g.strokeRect(MARGINE_BANDE + 0.5, r.y + 0.5, W - MARGINE_BANDE, r.h);
    g.fillStyle = colori.ink; g.textAlign = 'right';
    g.fillText(r.nome, MARGINE_BANDE - 8, r.y + 14);
  });
  g.textAlign = 'left';
  g.beginPath(); g.rect(MARGINE_BANDE, 0, W - MARGINE_BANDE, t.h); g.clip();
  // Station areas and the end of the line across every band.
  S.stazioni.forEach(function (st) {
    const a = bx(st.s.inizio), b = bx(st.s.fine);
    if (b < MARGINE_BANDE || a > W) return;
    g.fillStyle = colori['station-area']; g.globalAlpha = st.slot === stato.trovata && visibile.found ? 0.45 : 0.16;
    g.fillRect(a, righeBande[0].y, Math.max(1, b - a), rigaBanda('objects').y + rigaBanda('objects').h - righeBande[0].y);
    g.globalAlpha = 1;
  });
  const xf = bx(S.sc.length);
  g.strokeStyle = colori.beyond; g.setLineDash([4, 3]);
  g.beginPath(); g.moveTo(xf, righeBande[0].y); g.lineTo(xf, rigaBanda('objects').y + rigaBanda('objects').h); g.stroke();
  g.setLineDash([]);

  const grafico = function (id, nome, colore, intervalloFisso, unita) {
    const r = rigaBanda(id), iv = intervalloFisso || intervallo(nome);
    const lo = Math.min(iv[0], 0), hi = Math.max(iv[1], lo + 1);
    const y = function (v) { return r.y + r.h - 6 - (v - lo) / (hi - lo) * (r.h - 16); };
    g.fillStyle = colori.muted; g.font = '10px ' + famiglia;
    g.fillText(hi + unita, MARGINE_BANDE + 4, r.y + 11);
    if (lo < 0) g.fillText(lo + unita, MARGINE_BANDE + 4, r.y + r.h - 3);
    if (lo < 0) {
      g.strokeStyle = colori.grid; g.beginPath(); g.moveTo(MARGINE_BANDE, y(0)); g.lineTo(W, y(0)); g.stroke();
    }
    if (!visibile[id]) return;
    g.strokeStyle = colore; g.lineWidth = 1.8;
    gradini(g, nome, y);
    g.lineWidth = 1;
  };
  grafico('speed', 'speed_kmh', colori.speed, null, ' km/h');
  const ivp = intervallo('gradient'), mp = Math.max(Math.abs(ivp[0]), Math.abs(ivp[1]), 5);
  grafico('gradient', 'gradient', colori.gradient, [-mp, mp], '\u2030');
  grafico('adhesion', 'aderenza', colori.adhesion, null, '');
  if (visibile.slowdowns) {
    S.sc.slowdowns.forEach(function (r) {
      const a = bx(r.start), b = Math.max(bx(r.end), a + 2), Y = yVelocitaRallentamento(r);
      g.strokeStyle = colori.slowdown; g.lineWidth = 2; g.setLineDash([5, 3]);
      g.beginPath(); g.moveTo(a, Y); g.lineTo(b, Y); g.stroke(); g.setLineDash([]); g.lineWidth = 1;
    });
  }
  // Scenery: the mountains' kinds as shades, the markers as ticks.
  const rs = rigaBanda('scenery');
  if (visibile.scenery) {
    const tm = S.tratti.montagna;
    for (let i = 0; i < tm.length; ++i) {
      if (!tm[i][1]) continue;
      const a = bx(tm[i][0] * CELLA), b = bx((i + 1 < tm.length ? tm[i + 1][0] : S.sc.cells) * CELLA);
      if (b < MARGINE_BANDE || a > W) continue;
      g.fillStyle = colori.scenery; g.globalAlpha = Math.min(0.85, 0.25 + 0.12 * tm[i][1]);
      g.fillRect(a, rs.y + 4, Math.max(1, b - a), rs.h - 8);
      g.globalAlpha = 1;
      if (b - a > 40) { g.fillStyle = colori.ink; g.fillText('kind ' + tm[i][1], a + 3, rs.y + rs.h - 7); }
    }
    g.strokeStyle = colori.ink; g.beginPath();
    S.strati.marker.forEach(function (v) { const X = bx(v.metro); g.moveTo(X, rs.y + 2); g.lineTo(X, rs.y + 7); });
    g.stroke();
  }
  disegnaOggettiBande(g, rigaBanda('objects'), famiglia);
  g.restore();
  disegnaAsse(g, rigaBanda('axis'), W, famiglia);
}

// Where a slowdown's speed is drawn across the speed band.
function yVelocitaRallentamento(r) {
  const rv = rigaBanda('speed'), hiv = Math.max(intervallo('speed_kmh')[1], 1);
  return rv.y + rv.h - 6 - r.speed / hiv * (rv.h - 16);
}

function rigaBanda(id) { return stato.righeBande.filter(function (r) { return r.id === id; })[0]; }

// The slowdown whose stretch is under a point of the bands, or null: its
// shade across the objects' band, or its speed drawn across the speed band.
function rallentamentoNelleBande(X, Y) {
  const S = stato.scenario, ro = rigaBanda('objects');
  if (!S || !ro || !stato.visibile.slowdowns) return null;
  const r = S.sc.slowdowns.filter(function (r) {
    const a = bx(r.start), b = Math.max(bx(r.end), a + 2);
    if (X < Math.max(a - 2, MARGINE_BANDE) || X > b + 2) return false;
    return (Y >= ro.y && Y <= ro.y + ro.h) || Math.abs(Y - yVelocitaRallentamento(r)) <= MEZZO_TRATTO;
  })[0];
  return r ? cosaDelRallentamento(r) : null;
}

// The objects' band: signals and abatements as ticks, slowdowns with their
// warnings, boards, signboards, kilometre flags, stations with the names
// that find room.
function disegnaOggettiBande(g, r, famiglia) {
  const S = stato.scenario, colori = stato.colori, visibile = stato.visibile;
  stato.segniBande = [];
  const segni = stato.segniBande;
  const W = stato.tele.bande.w - 8;
  const visto = function (X) { return X >= MARGINE_BANDE - 5 && X <= W + 5; };
  const tacca = function (lista, colore, y0, y1, spessore) {
    g.strokeStyle = colore; g.lineWidth = spessore; g.beginPath();
    lista.forEach(function (v) {
      const X = bx(v.metro);
      if (!visto(X)) return;
      g.moveTo(X, r.y + y0); g.lineTo(X, r.y + y1);
      segni.push({ X: X, Y: r.y + (y0 + y1) / 2, r: 6, cosa: { cella: v.cella } });
    });
    g.stroke(); g.lineWidth = 1;
  };
  if (visibile.signals) tacca(S.strati.signal, colori.signal, 2, 16, 2);
  if (visibile.abatements) tacca(S.strati.abatement, colori.abatement, 18, 26, 2.5);
  if (visibile.slowdowns) {
    S.sc.slowdowns.forEach(function (s) {
      const a = bx(s.start), b = Math.max(bx(s.end), a + 2);
      g.fillStyle = colori.slowdown; g.globalAlpha = 0.45; g.fillRect(a, r.y + 2, b - a, r.h - 4); g.globalAlpha = 1;
    });
    S.strati.slowdownCell.forEach(function (v) {
      if (v.o.kind.indexOf('warning') !== 0) return;
      const X = bx(v.metro);
      if (!visto(X)) return;
      triangolo(g, X, r.y + 34, 5);
      segni.push({ X: X, Y: r.y + 34, r: 7, cosa: { cella: v.cella } });
    });
  }
  if (visibile.boards) {
    S.strati.board.forEach(function (v) {
      const X = bx(v.metro);
      if (!visto(X)) return;
      g.fillStyle = colori.board; g.strokeStyle = colori.ink;
      g.fillRect(X - 4, r.y + 30, 8, 8); g.strokeRect(X - 4, r.y + 30, 8, 8);
      segni.push({ X: X, Y: r.y + 34, r: 7, cosa: { cella: v.cella } });
    });
  }
  if (visibile.signboards) {
    S.strati.signboard.forEach(function (v) {
      const X = bx(v.metro), Y = r.y + 34;
      if (!visto(X)) return;
      g.fillStyle = colori.signboard; g.strokeStyle = colori.ink;
      g.beginPath(); g.moveTo(X, Y - 5); g.lineTo(X + 5, Y); g.lineTo(X, Y + 5); g.lineTo(X - 5, Y); g.closePath();
      g.fill(); g.stroke();
      segni.push({ X: X, Y: Y, r: 7, cosa: { cella: v.cella } });
    });
  }
  if (visibile.kilometres) {
    S.sc.kilometres.slots.forEach(function (k) {
      if (k.inizio === 0 && k.fine === 0 && k.posizione === 0) return;
      const X = bx(k.inizio);
      if (!visto(X)) return;
      g.strokeStyle = colori.ink; g.fillStyle = colori.kilometre;
      g.beginPath(); g.moveTo(X, r.y + 56); g.lineTo(X, r.y + 42); g.stroke();
      g.beginPath(); g.moveTo(X, r.y + 42); g.lineTo(X + 10, r.y + 46); g.lineTo(X, r.y + 50);
      g.closePath(); g.fill(); g.stroke();
      segni.push({ X: X + 4, Y: r.y + 47, r: 8, cosa: { slot: k.slot } });
    });
  }
  if (visibile.stations) {
    g.font = '10px ' + famiglia;
    let fine = -Infinity;
    S.stazioni.forEach(function (st) {
      const X = bx(st.s.posizione);
      if (!visto(X)) return;
      g.fillStyle = colori.paper; g.strokeStyle = colori.station; g.lineWidth = 1.5;
      g.beginPath(); g.arc(X, r.y + r.h - 20, 4, 0, 2 * Math.PI); g.fill(); g.stroke(); g.lineWidth = 1;
      segni.push({ X: X, Y: r.y + r.h - 20, r: 7, cosa: { slot: st.slot } });
      const w = g.measureText(st.nome).width;
      // A name near either end of the band is moved inwards, whole.
      const Xn = Math.max(MARGINE_BANDE + w / 2, Math.min(X, W - w / 2));
      if (st.nome && Xn - w / 2 > fine) {
        g.textAlign = 'center';
        etichetta(g, st.nome, Xn, r.y + r.h - 4, colori.station);
        g.textAlign = 'left';
        fine = Xn + w / 2 + 6;
      }
    });
  }
}

// The axis of metres under the bands, a round step apart.
function disegnaAsse(g, r, W, famiglia) {
  const colori = stato.colori, v = stato.vistaBande;
  const span = v.m1 - v.m0, passo = passoRotondo(span / 10);
  g.strokeStyle = colori.muted; g.fillStyle = colori.ink; g.font = '11px ' + famiglia; g.textAlign = 'center';
  g.beginPath(); g.moveTo(MARGINE_BANDE, r.y); g.lineTo(W, r.y); g.stroke();
  for (let m = Math.ceil(v.m0 / passo) * passo; m <= v.m1; m += passo) {
    const X = bx(m);
    g.beginPath(); g.moveTo(X, r.y); g.lineTo(X, r.y + 5); g.stroke();
    g.fillText(metriLeggibili(m), X, r.y + 17);
  }
  g.textAlign = 'left';
  g.fillStyle = colori.muted;
  g.fillText('metres from the start of the line', MARGINE_BANDE, r.y + 33);
}

// The metre under the pointer across the bands' overlay.
function segnaPuntatoBande() {
  const t = stato.tele.bandeSopra, g = t.g, puntato = stato.puntato, righe = stato.righeBande;
  dimensiona(t);
  g.clearRect(0, 0, t.w, t.h);
  if (!puntato || !stato.scenario || !stato.visibile.pointer) return;
  const X = bx(puntato.metro);
  if (!(X >= MARGINE_BANDE && X <= t.w - 8)) return;
  const h = righe.length ? righe[righe.length - 1].y : t.h;
  g.strokeStyle = stato.colori.pointer; g.lineWidth = 1.5; g.setLineDash([3, 2]);
  g.beginPath(); g.moveTo(X, 4); g.lineTo(X, h); g.stroke(); g.setLineDash([]);
}
