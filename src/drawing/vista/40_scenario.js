// The scenario, prepared for drawing: its cells unpacked, its stretches and
// objects by layer, its rows by cell and slot, its plan run by run; and the
// point of the plan at any metre.

const CELLA = 50;  // metres of line in a track cell

function prepara(sc) {
  const p = { sc: sc, campo: {} };
  sc.fields.forEach(function (n, i) { p.campo[n] = i; });
  p.celle = new Int32Array(sc.cells);
  let c = 0;
  for (let i = 0; i + 1 < sc.runs.length; i += 2) {
    for (let k = 0; k < sc.runs[i] && c < sc.cells; ++k) p.celle[c++] = sc.runs[i + 1];
  }
  p.oggetti = new Map();
  sc.objects.forEach(function (o) { p.oggetti.set(o[0], o[1]); });
  // The stretches of line speed, gradient, adhesion and scenery: where each value begins.
  p.tratti = {};
  ['speed_kmh', 'gradient', 'aderenza', 'montagna'].forEach(function (n) {
    const col = p.campo[n], t = [];
    let prima = null;
    for (let i = 0; i < sc.cells; ++i) {
      const v = sc.palette[p.celle[i]][col];
      if (v !== prima) { t.push([i, v]); prima = v; }
    }
    p.tratti[n] = t;
  });
  // Objects by layer, each with the metre it stands at.
  p.strati = { signal: [], board: [], signboard: [], abatement: [], marker: [], slowdownCell: [] };
  const colTipo = p.campo.tipo;
  p.oggetti.forEach(function (o, cella) {
    const tipo = sc.palette[p.celle[cella]][colTipo];
    // Drawn in the middle of the cell that holds it, so that the pointer on
    // its mark finds that cell (the row's position is in its values).
    const voce = { cella: cella, o: o, metro: cella * CELLA + CELLA / 2 };
    if (tipo === 1) p.strati.signal.push(voce);
    else if (tipo === 6) p.strati.board.push(voce);
    else if (tipo === 14) p.strati.signboard.push(voce);
    else if (tipo === 12 || tipo === 13) p.strati.abatement.push(voce);
    else if (tipo === 11) p.strati.marker.push(voce);
    else if (tipo >= 2 && tipo <= 5) p.strati.slowdownCell.push(voce);
  });
  p.testiCartelli = {};
  sc.signboards.forEach(function (s) { p.testiCartelli[s.slot] = s.nome; });
  p.stazioni = sc.stations.map(function (s) {
    return { slot: s.slot, s: s, nome: s.nome, chiave: normalizza(s.nome) };
  });
  p.chilometri = contiChilometrici(sc.kilometres);
  p.righeCelle = new Map();
  p.righeSlot = new Map();
  p.aggiunte = new Map();
  sc.rows.cells.forEach(function (r) { p.righeCelle.set(r[0], r); });
  sc.rows.slots.forEach(function (r) { p.righeSlot.set(r[0], r); });
  sc.rows.added.forEach(function (r) { p.aggiunte.set(r[0], r[1]); });
  p.fine = Math.max(sc.cells * CELLA, 1);
  p.piano = preparaPiano(sc.plan);
  return p;
}

// The kept points of the plan, run by run; a point is found for any metre by
// going along the run that holds it.
function preparaPiano(plan) {
  if (!plan) return null;
  const tratti = plan.runs.map(function (r) {
    const n = r.length / 3, m = new Float64Array(n), x = new Float64Array(n), y = new Float64Array(n);
    for (let i = 0; i < n; ++i) { m[i] = r[3 * i]; x[i] = r[3 * i + 1]; y[i] = r[3 * i + 2]; }
    return { m: m, x: x, y: y };
  });
  return { tratti: tratti, box: plan.box };
}

// The point of the plan at a metre: on the run that holds it, between the
// kept points around it; a metre outside every run takes the nearest end.
function puntoAlMetro(metro) {
  const pi = stato.scenario.piano;
  if (!pi) return null;
  let migliore = null, distanza = Infinity;
  for (let t = 0; t < pi.tratti.length; ++t) {
    const r = pi.tratti[t], n = r.m.length;
    if (metro >= r.m[0] && metro <= r.m[n - 1]) {
      let lo = 0, hi = n - 1;
      while (hi - lo > 1) {
        const mid = (lo + hi) >> 1;
        if (r.m[mid] <= metro) lo = mid; else hi = mid;
      }
      const f = r.m[hi] > r.m[lo] ? (metro - r.m[lo]) / (r.m[hi] - r.m[lo]) : 0;
      return { x: r.x[lo] + f * (r.x[hi] - r.x[lo]), y: r.y[lo] + f * (r.y[hi] - r.y[lo]),
        dx: r.x[hi] - r.x[lo], dy: r.y[hi] - r.y[lo] };
    }
    const d0 = Math.abs(metro - r.m[0]), d1 = Math.abs(metro - r.m[n - 1]);
    if (d0 < distanza) { distanza = d0; migliore = { x: r.x[0], y: r.y[0], dx: 0, dy: 1 }; }
    if (d1 < distanza) { distanza = d1; migliore = { x: r.x[n - 1], y: r.y[n - 1], dx: 0, dy: 1 }; }
  }
  return migliore;
}

// The point of one run at a metre, kept within the run.
function puntoAlMetroInTratto(r, metro) {
  let lo = 0, hi = r.m.length - 1;
  if (hi === 0) return { x: r.x[0], y: r.y[0] };
  while (hi - lo > 1) {
    const mid = (lo + hi) >> 1;
    if (r.m[mid] <= metro) lo = mid; else hi = mid;
  }
  let f = r.m[hi] > r.m[lo] ? (metro - r.m[lo]) / (r.m[hi] - r.m[lo]) : 0;
  f = Math.max(0, Math.min(1, f));
  return { x: r.x[lo] + f * (r.x[hi] - r.x[lo]), y: r.y[lo] + f * (r.y[hi] - r.y[lo]) };
}

// What a slowdown's stretch picks: the cell of its start, which holds its
// values and is linked to its row.
function cosaDelRallentamento(r) { return { cella: r.start / CELLA + 1 }; }

// The kilometre reading of the scenario drawn at a metre, as text.
function chilometroAlMetro(metro) {
  return testoChilometrico(letturaChilometrica(stato.scenario.chilometri, metro));
}
