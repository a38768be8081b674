// The train graph: the timetable as the railway's time-distance diagram,
// distance along the line across and time of day downward. Each timed station
// is a point at its position and time; from each point the fastest run at the
// line's limits goes on to the next station, solid where the leg can be kept
// and red and dashed where it cannot, that station's point ringed. Hovering a
// point, or moving to it with the keys, tells the station, its time, the
// least time from the timed station before and the time in hand. The data,
// its times and least times, are the tool's own timetable check's.

const SVG = 'http://www.w3.org/2000/svg';
const GIORNO = 86400, MEZZA_GIORNATA = 43200;
const MARGINI_GRAFICO = { sinistra: 62, destra: 18, alto: 30, basso: 24 };

function nuovoSvg(tag, attributi, classe) {
  const e = document.createElementNS(SVG, tag);
  Object.keys(attributi || {}).forEach(function (k) { e.setAttribute(k, attributi[k]); });
  if (classe) e.setAttribute('class', classe);
  return e;
}

function dueCifre(n) { return (n < 10 ? '0' : '') + n; }

// "19:12:00", a time of day; "7:05", "1:02:05" or "-0:51", a length of time,
// as `scenario timetable` writes them.
function oraSulGrafico(s) {
  const t = ((Math.round(s) % GIORNO) + GIORNO) % GIORNO;
  return dueCifre(Math.floor(t / 3600)) + ':' + dueCifre(Math.floor(t / 60) % 60) + ':' + dueCifre(t % 60);
}

function durataBreve(s) {
  const a = Math.abs(s), segno = s < 0 ? '-' : '';
  if (a >= 3600) return segno + Math.floor(a / 3600) + ':' + dueCifre(Math.floor(a / 60) % 60) + ':' + dueCifre(a % 60);
  return segno + Math.floor(a / 60) + ':' + dueCifre(a % 60);
}

function tappaTenuta(t) { return t.outcome === 'kept'; }
function tappaIndietro(t) { return t.scheduled > MEZZA_GIORNATA; }

// Each leg on the graph's time axis, in seconds from the clock's start: where
// it leaves (the point before it, the clock's start for the first) and where
// its point stands; a time before the one it follows stands above it.
function tempiTappe(tappe) {
  const tempi = [];
  tappe.forEach(function (t, i) {
    const da = i === 0 ? 0 : tempi[i - 1].a;
    tempi.push({ da: da, a: da + (tappaIndietro(t) ? t.scheduled - GIORNO : t.scheduled) });
  });
  return tempi;
}

// A round step of time for the axis: at least `almeno` seconds.
function passoTempo(almeno) {
  const passi = [60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200];
  for (let i = 0; i < passi.length; ++i) if (passi[i] >= almeno) return passi[i];
  return GIORNO;
}

// The graph's scales over the legs: metres across, seconds down.
function scaleGrafico(tt, tempi, w, h) {
  let m0 = Infinity, m1 = -Infinity, t0 = 0, t1 = 0;
  tt.legs.forEach(function (t, i) {
    m0 = Math.min(m0, t.from_metre, t.metre);
    m1 = Math.max(m1, t.from_metre, t.metre);
    t0 = Math.min(t0, tempi[i].da, tempi[i].a);
    t1 = Math.max(t1, tempi[i].da, tempi[i].a, tempi[i].da + t.least);
  });
  if (m1 - m0 < 100) m1 = m0 + 100;
  if (t1 - t0 < 60) t1 = t0 + 60;
  const dm = (m1 - m0) * 0.03, dt = (t1 - t0) * 0.04;
  m0 -= dm; m1 += dm; t0 -= dt; t1 += dt;
  const M = MARGINI_GRAFICO, L = Math.max(1, w - M.sinistra - M.destra), A = Math.max(1, h - M.alto - M.basso);
  return {
    m0: m0, m1: m1, t0: t0, t1: t1,
    x: function (m) { return M.sinistra + (m - m0) / (m1 - m0) * L; },
    y: function (s) { return M.alto + (s - t0) / (t1 - t0) * A; },
    w: w, h: h
  };
}

function scriviAssi(g, tt, sc) {
  const M = MARGINI_GRAFICO, griglia = nuovoSvg('g', {}, 'tt-axis');
  // Time of day down the left, at round steps of the clock.
  const passo = passoTempo((sc.t1 - sc.t0) / Math.max(1, (sc.h - M.alto - M.basso) / 36));
  for (let s = Math.ceil((tt.clock + sc.t0) / passo) * passo; s <= tt.clock + sc.t1; s += passo) {
    const Y = sc.y(s - tt.clock);
    griglia.appendChild(nuovoSvg('line', { x1: M.sinistra, x2: sc.w - M.destra, y1: Y, y2: Y }, 'tt-grid'));
    const testo = nuovoSvg('text', { x: M.sinistra - 6, y: Y + 4, 'text-anchor': 'end' });
    testo.textContent = oraSulGrafico(s).slice(0, passo % 60 === 0 ? 5 : 8);
    griglia.appendChild(testo);
  }
  // Kilometres along the bottom.
  const km = passoRotondo((sc.m1 - sc.m0) / Math.max(1, (sc.w - M.sinistra - M.destra) / 90) / 1000) * 1000;
  for (let m = Math.ceil(sc.m0 / km) * km; m <= sc.m1; m += km) {
    const testo = nuovoSvg('text', { x: sc.x(m), y: sc.h - 6, 'text-anchor': 'middle' });
    testo.textContent = metriLeggibili(m);
    griglia.appendChild(testo);
  }
  // Each timed station's position, named along the top where there is room.
  let ultimoNome = -Infinity;
  tt.legs.forEach(function (t) {
    const X = sc.x(t.metre);
    griglia.appendChild(nuovoSvg('line', { x1: X, x2: X, y1: M.alto, y2: sc.h - M.basso }, 'tt-station'));
    if (X - ultimoNome < 84) return;
    const testo = nuovoSvg('text', { x: X, y: M.alto - 8, 'text-anchor': 'middle' }, 'tt-name');
    testo.textContent = t.name.length > 14 ? t.name.slice(0, 13) + '\u2026' : t.name;
    griglia.appendChild(testo);
    ultimoNome = X;
  });
  g.appendChild(griglia);
}

// The fastest run of a leg from its point of departure: the run's metres and
// seconds from there, as the check computed them.
function scriviCorsa(g, t, tempo, sc) {
  const punti = [];
  for (let i = 0; i + 1 < t.run.length; i += 2) punti.push(sc.x(t.run[i]).toFixed(1) + ',' + sc.y(tempo.da + t.run[i + 1]).toFixed(1));
  const linea = nuovoSvg('polyline', { points: punti.join(' ') }, 'tt-run' + (tappaTenuta(t) ? '' : ' tt-late'));
  linea.dataset.slot = t.slot;
  g.appendChild(linea);
}

function righeTappa(t) {
  const righe = [['time', oraSulGrafico(t.time)],
    ['least', durataBreve(t.least) + (t.from_slot ? ' from ' + t.from_name : ' from the clock\u2019s start, ' + oraSulGrafico(t.from_time))],
    ['in hand', tappaIndietro(t) ? 'before ' + oraSulGrafico(t.from_time) : durataBreve(t.scheduled - t.least)]];
  if (t.metre > t.from_metre && t.scheduled > 0 && !tappaIndietro(t)) {
    righe.push(['asks', (3.6 * (t.metre - t.from_metre) / t.scheduled).toFixed(1) + ' km/h']);
  }
  if (t.no_limit > 0) righe.push(['no limit', t.no_limit + ' m not counted']);
  return righe;
}

// The box beside a point: the station, its time, the least time, the time in hand.
function mostraTappa(t, X, Y) {
  const box = el('hover-box');
  svuota(box);
  box.appendChild(nuovo('h3', t.name));
  box.appendChild(nuovo('p', 'km ' + chilometroAlMetro(t.metre) + ' \u00b7 ' + (tappaTenuta(t) ? 'can be kept' : 'cannot be kept')));
  const tabella = document.createElement('table');
  righeTappa(t).forEach(function (r) {
    const tr = document.createElement('tr');
    tr.dataset.field = r[0];
    tr.appendChild(nuovo('th', r[0]));
    tr.appendChild(nuovo('td', r[1]));
    tabella.appendChild(tr);
  });
  box.appendChild(tabella);
  if (t.message) box.appendChild(nuovo('p', t.message, 'tt-message'));
  mostraAccanto(box, X, Y, 14);
}

function scriviPunto(g, t, tempo, sc) {
  const X = sc.x(t.metre), Y = sc.y(tempo.a), tenuta = tappaTenuta(t);
  if (!tenuta) g.appendChild(nuovoSvg('circle', { cx: X, cy: Y, r: 8 }, 'tt-ring'));
  const p = nuovoSvg('circle', { cx: X, cy: Y, r: 4.5, tabindex: 0, role: 'img' }, 'tt-point' + (tenuta ? '' : ' tt-late'));
  p.dataset.slot = t.slot;
  p.setAttribute('aria-label', t.name + ' at ' + oraSulGrafico(t.time) + (tenuta ? '' : ': cannot be kept'));
  const mostra = function (e) {
    const r = p.getBoundingClientRect();
    mostraTappa(t, e && e.clientX !== undefined ? e.clientX : r.right, e && e.clientY !== undefined ? e.clientY : r.bottom);
  };
  const nascondi = function () { el('hover-box').hidden = true; };
  p.addEventListener('mouseenter', mostra);
  p.addEventListener('mousemove', mostra);
  p.addEventListener('mouseleave', nascondi);
  p.addEventListener('focus', function () { mostra(null); });
  p.addEventListener('blur', nascondi);
  g.appendChild(p);
}

// What the check found, in one line, and what it left out.
function scriviNoteOrario(tt) {
  const nota = el('graph-note');
  svuota(nota);
  const n = tt.legs.length, rilievi = tt.legs.filter(function (t) { return !tappaTenuta(t); }).length;
  let testo = n + (n === 1 ? ' timed station' : ' timed stations') + ', the clock starting at ' + oraSulGrafico(tt.clock) + ': ';
  if (n === 0) testo = 'No station has a time: there is no train graph to draw.';
  else if (rilievi === 0) testo += 'every leg can be kept at the line\u2019s limits.';
  else testo += rilievi + (rilievi === 1 ? ' leg cannot be kept.' : ' legs cannot be kept.');
  nota.appendChild(nuovo('p', testo, rilievi ? 'tt-summary tt-late-text' : 'tt-summary'));
  tt.notes.forEach(function (x) { nota.appendChild(nuovo('p', 'Not counted: ' + x, 'note')); });
}

// Drawn again only for a new scenario or a new size: the plan's and the
// bands' moves leave it as it is (and a point that has the focus keeps it).
function disegnaOrario() {
  const S = stato.scenario, g = el('graph');
  if (!S) {
    svuota(g);
    stato.grafico = null;
    return;
  }
  const tt = S.sc.timetable;
  g.hidden = tt.legs.length === 0;
  const r = g.getBoundingClientRect();
  const w = Math.max(200, Math.round(r.width)), h = Math.max(120, Math.round(r.height));
  const prima = stato.grafico;
  if (prima && prima.S === S && prima.w === w && prima.h === h) return;
  svuota(g);
  scriviNoteOrario(tt);
  stato.grafico = { S: S, w: w, h: h };
  if (g.hidden) return;
  g.setAttribute('viewBox', '0 0 ' + w + ' ' + h);
  const tempi = tempiTappe(tt.legs), sc = scaleGrafico(tt, tempi, w, h);
  sc.S = S;
  stato.grafico = sc;
  scriviAssi(g, tt, sc);
  const corse = nuovoSvg('g', {}, 'tt-runs'), punti = nuovoSvg('g', {}, 'tt-points');
  tt.legs.forEach(function (t, i) { scriviCorsa(corse, t, tempi[i], sc); });
  tt.legs.forEach(function (t, i) { scriviPunto(punti, t, tempi[i], sc); });
  g.appendChild(corse);
  g.appendChild(punti);
  g.appendChild(nuovoSvg('line', { x1: 0, x2: 0, y1: MARGINI_GRAFICO.alto, y2: h - MARGINI_GRAFICO.basso, id: 'graph-pointer' }, 'tt-pointer'));
  segnaPuntatoOrario();
}

// The metre under the pointer on the plan or the bands, marked on the graph too.
function segnaPuntatoOrario() {
  const linea = el('graph-pointer'), sc = stato.grafico;
  if (!linea || !sc || !sc.x) return;
  const p = stato.puntato;
  linea.setAttribute('visibility', p && p.metro >= sc.m0 && p.metro <= sc.m1 ? 'visible' : 'hidden');
  if (p) {
    linea.setAttribute('x1', sc.x(p.metro));
    linea.setAttribute('x2', sc.x(p.metro));
  }
}

const pannelloOrario = {
  avvia: function () {
    window.vista.orario = function () {
      const S = stato.scenario;
      return S ? S.sc.timetable : null;
    };
  },
  disegna: disegnaOrario,
  segnaPuntato: segnaPuntatoOrario
};
