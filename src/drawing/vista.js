// The scenario's page: draws the compiled scenario carried by the page's data
// element (its shape is described at the writer, src/drawing/dati_vista.h)
// and, on a live page, every compilation the event stream sends. Everything
// taken from the scenario is put into the page as text, never as markup.
(function () {
  'use strict';

  var CELLA = 50;
  var TOLLERANZA_PUNTATORE = 60;  // px: how far from the line the plan still answers
  var PASSO_MASSIMO = 20;         // px per metre, the deepest zoom of the plan
  var MARGINE_BANDE = 116;        // px left of the bands for their names

  function el(id) { return document.getElementById(id); }

  function nuovo(tag, testo, classe) {
    var e = document.createElement(tag);
    if (testo !== undefined && testo !== null) e.textContent = String(testo);
    if (classe) e.className = classe;
    return e;
  }

  function svuota(e) { while (e.firstChild) e.removeChild(e.firstChild); }

  var colori = {};
  function leggiColori() {
    var stile = getComputedStyle(document.documentElement);
    ['ink', 'muted', 'paper', 'panel', 'rule', 'grid', 'line', 'beyond', 'station', 'station-area', 'signal',
      'slowdown', 'board', 'signboard', 'abatement', 'kilometre', 'scenery', 'speed', 'gradient', 'adhesion',
      'found', 'pointer'].forEach(function (n) { colori[n] = stile.getPropertyValue('--' + n).trim(); });
  }

  // Text matched whatever its case and accents: a capital E with a grave accent finds e.
  function normalizza(t) {
    return String(t).normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
  }

  function metriLeggibili(m) {
    var a = Math.abs(m);
    var t = a >= 1000 ? (a / 1000).toLocaleString('en', { maximumFractionDigits: 3 }) + ' km' : a + ' m';
    return (m < 0 ? '-' : '') + t;
  }

  function conSeparatori(n) { return Math.round(n).toLocaleString('en').replace(/,/g, '\u202f'); }

  // 1, 2 or 5 times a power of ten, the smallest not below `almeno`.
  function passoRotondo(almeno) {
    if (!(almeno > 0)) return 1;
    var p = Math.pow(10, Math.floor(Math.log10(almeno)));
    var f = [1, 2, 5, 10];
    for (var i = 0; i < f.length; ++i) if (f[i] * p >= almeno * (1 - 1e-9)) return f[i] * p;
    return 10 * p;
  }

  // ---- The scenario, prepared for drawing -------------------------------

  var S = null;          // the scenario drawn

  function prepara(sc) {
    var p = { sc: sc, campo: {} };
    sc.fields.forEach(function (n, i) { p.campo[n] = i; });
    p.celle = new Int32Array(sc.cells);
    var c = 0;
    for (var i = 0; i + 1 < sc.runs.length; i += 2) {
      for (var k = 0; k < sc.runs[i] && c < sc.cells; ++k) p.celle[c++] = sc.runs[i + 1];
    }
    p.oggetti = new Map();
    sc.objects.forEach(function (o) { p.oggetti.set(o[0], o[1]); });
    // The stretches of line speed, gradient, adhesion and scenery: where each value begins.
    p.tratti = {};
    ['speed_kmh', 'gradient', 'aderenza', 'montagna'].forEach(function (n) {
      var col = p.campo[n], t = [], prima = null;
      for (var i = 0; i < sc.cells; ++i) {
        var v = sc.palette[p.celle[i]][col];
        if (v !== prima) { t.push([i, v]); prima = v; }
      }
      p.tratti[n] = t;
    });
    // Objects by layer, each with the metre it stands at.
    p.strati = { signal: [], board: [], signboard: [], abatement: [], marker: [], slowdownCell: [] };
    var colTipo = p.campo.tipo;
    p.oggetti.forEach(function (o, cella) {
      var tipo = sc.palette[p.celle[cella]][colTipo];
      // Drawn in the middle of the cell that holds it, so that the pointer on
      // its mark finds that cell (the row's position is in its values).
      var voce = { cella: cella, o: o, metro: cella * CELLA + CELLA / 2 };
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
    p.chilometri = sc.kilometres.counts.slice().sort(function (a, b) { return a.from - b.from; });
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
    var tratti = plan.runs.map(function (r) {
      var n = r.length / 3, m = new Float64Array(n), x = new Float64Array(n), y = new Float64Array(n);
      for (var i = 0; i < n; ++i) { m[i] = r[3 * i]; x[i] = r[3 * i + 1]; y[i] = r[3 * i + 2]; }
      return { m: m, x: x, y: y };
    });
    return { tratti: tratti, box: plan.box };
  }

  // The point of the plan at a metre: on the run that holds it, between the
  // kept points around it; a metre outside every run takes the nearest end.
  function puntoAlMetro(metro) {
    var pi = S.piano;
    if (!pi) return null;
    var migliore = null, distanza = Infinity;
    for (var t = 0; t < pi.tratti.length; ++t) {
      var r = pi.tratti[t], n = r.m.length;
      if (metro >= r.m[0] && metro <= r.m[n - 1]) {
        var lo = 0, hi = n - 1;
        while (hi - lo > 1) {
          var mid = (lo + hi) >> 1;
          if (r.m[mid] <= metro) lo = mid; else hi = mid;
        }
        var f = r.m[hi] > r.m[lo] ? (metro - r.m[lo]) / (r.m[hi] - r.m[lo]) : 0;
        return { x: r.x[lo] + f * (r.x[hi] - r.x[lo]), y: r.y[lo] + f * (r.y[hi] - r.y[lo]),
          dx: r.x[hi] - r.x[lo], dy: r.y[hi] - r.y[lo] };
      }
      var d0 = Math.abs(metro - r.m[0]), d1 = Math.abs(metro - r.m[n - 1]);
      if (d0 < distanza) { distanza = d0; migliore = { x: r.x[0], y: r.y[0], dx: 0, dy: 1 }; }
      if (d1 < distanza) { distanza = d1; migliore = { x: r.x[n - 1], y: r.y[n - 1], dx: 0, dy: 1 }; }
    }
    return migliore;
  }

  function letturaChilometrica(metro) {
    var k = S.chilometri;
    if (!k.length) return metro;
    var scelto = k[0];
    for (var i = 0; i < k.length; ++i) if (k[i].from <= metro) scelto = k[i];
    return scelto.base + scelto.sign * metro;
  }

  function testoChilometrico(lettura) {
    var a = Math.abs(lettura), m = String(a % 1000);
    while (m.length < 3) m = '0' + m;
    return (lettura < 0 ? '-' : '') + Math.floor(a / 1000) + '.' + m;
  }

  // ---- Layers, the legend ------------------------------------------------

  var strati = [
    { id: 'line', nome: 'the line', sw: '<line class="sw-line" x1="1" y1="7" x2="25" y2="7"/>' },
    { id: 'beyond', nome: 'beyond the end of the line', sw: '<line class="sw-beyond" x1="1" y1="7" x2="25" y2="7"/>' },
    { id: 'stations', nome: 'station, and its area', sw: '<line class="sw-area" x1="1" y1="7" x2="25" y2="7"/>' +
      '<circle class="sw-station" cx="13" cy="7" r="4"/>' },
    { id: 'signals', nome: 'signal', sw: '<line class="sw-signal" x1="13" y1="1" x2="13" y2="13"/>' },
    { id: 'slowdowns', nome: 'slowdown, and its warning', sw: '<line class="sw-slowdown" x1="1" y1="7" x2="14" y2="7"/>' +
      '<path class="sw-warning" d="M20 2 L25 12 L15 12 Z"/>' },
    { id: 'boards', nome: 'speed-indicator board', sw: '<rect class="sw-board" x="8" y="2" width="10" height="10"/>' },
    { id: 'signboards', nome: 'signboard', sw: '<path class="sw-signboard" d="M13 1 L19 7 L13 13 L7 7 Z"/>' },
    { id: 'abatements', nome: 'code abatement', sw: '<line class="sw-abatement" x1="8" y1="7" x2="18" y2="7"/>' },
    { id: 'kilometres', nome: 'kilometre reference', sw: '<line class="sw-line" x1="9" y1="1" x2="9" y2="13"/>' +
      '<path class="sw-kilometre" d="M9 1 L20 4.5 L9 8 Z"/>' },
    { id: 'scenery', nome: 'scenery: mountains and markers', sw: '<path class="sw-scenery" d="M1 13 L8 4 L13 9 L18 3 L25 13 Z"/>' },
    { id: 'speed', nome: 'line speed', sw: '<path class="sw-speed" d="M1 10 H9 V4 H17 V8 H25"/>' },
    { id: 'gradient', nome: 'gradient', sw: '<path class="sw-gradient" d="M1 7 H8 V3 H15 V11 H25"/>' },
    { id: 'adhesion', nome: 'adhesion', sw: '<path class="sw-adhesion" d="M1 5 H12 V9 H25"/>' },
    { id: 'found', nome: 'the station found', sw: '<circle class="sw-found" cx="13" cy="7" r="5"/>' },
    { id: 'pointer', nome: 'the metre under the pointer', sw: '<line class="sw-pointer" x1="13" y1="0" x2="13" y2="14"/>' }
  ];
  var visibile = {};
  strati.forEach(function (s) { visibile[s.id] = true; });

  function scriviLegenda() {
    var ul = el('legend-list');
    strati.forEach(function (s) {
      var li = document.createElement('li');
      var b = nuovo('button');
      b.type = 'button';
      b.setAttribute('aria-pressed', 'true');
      b.dataset.layer = s.id;
      // The swatches are the page's own constant markup, never scenario text.
      var sw = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
      sw.setAttribute('viewBox', '0 0 26 14');
      sw.setAttribute('aria-hidden', 'true');
      sw.innerHTML = s.sw;
      b.appendChild(sw);
      b.appendChild(nuovo('span', s.nome));
      b.title = 'show or hide: ' + s.nome;
      b.addEventListener('click', function () {
        visibile[s.id] = !visibile[s.id];
        b.setAttribute('aria-pressed', visibile[s.id] ? 'true' : 'false');
        disegnaTutto();
      });
      li.appendChild(b);
      ul.appendChild(li);
    });
  }

  // ---- Canvases ------------------------------------------------------------

  function tela(id) {
    var c = el(id);
    return { c: c, g: c.getContext('2d'), w: 0, h: 0 };
  }
  var T = {};

  function dimensiona(t) {
    var r = t.c.getBoundingClientRect(), dpr = window.devicePixelRatio || 1;
    t.w = Math.max(1, Math.round(r.width));
    t.h = Math.max(1, Math.round(r.height));
    if (t.c.width !== Math.round(t.w * dpr) || t.c.height !== Math.round(t.h * dpr)) {
      t.c.width = Math.round(t.w * dpr);
      t.c.height = Math.round(t.h * dpr);
    }
    t.g.setTransform(dpr, 0, 0, dpr, 0, 0);
  }

  // ---- The plan --------------------------------------------------------------

  // Plan metres to the page: +y up, never turned.
  var vistaPiano = { cx: 0, cy: 0, scala: 1, adattata: false };

  function sx(x) { return (x - vistaPiano.cx) * vistaPiano.scala + T.piano.w / 2; }
  function sy(y) { return T.piano.h / 2 - (y - vistaPiano.cy) * vistaPiano.scala; }
  function px(X) { return (X - T.piano.w / 2) / vistaPiano.scala + vistaPiano.cx; }
  function py(Y) { return (T.piano.h / 2 - Y) / vistaPiano.scala + vistaPiano.cy; }

  function adattaPiano() {
    if (!S || !S.piano) return;
    var b = S.piano.box;
    vistaPiano.cx = (b[0] + b[2]) / 2;
    vistaPiano.cy = (b[1] + b[3]) / 2;
    vistaPiano.adattata = true;
    vistaPiano.scala = limitaScala(scalaAdatta());
  }

  // The scale that shows the whole plan, at most two pixels a metre.
  function scalaAdatta() {
    var b = S.piano.box, w = Math.max(T.piano.w - 80, 40), h = Math.max(T.piano.h - 80, 40);
    return Math.min(w / Math.max(b[2] - b[0], 1), h / Math.max(b[3] - b[1], 1), 2);
  }

  // From a quarter of the whole plan's scale to the deepest zoom.
  function limitaScala(s) {
    var minimo = S && S.piano ? scalaAdatta() / 4 : 1e-6;
    return Math.min(PASSO_MASSIMO, Math.max(minimo, s));
  }

  function zoomPiano(fattore, X, Y) {
    var x = px(X), y = py(Y);
    vistaPiano.scala = limitaScala(vistaPiano.scala * fattore);
    vistaPiano.cx = x - (X - T.piano.w / 2) / vistaPiano.scala;
    vistaPiano.cy = y - (T.piano.h / 2 - Y) / vistaPiano.scala;
  }

  // A polyline through the kept points from metre a to metre b, points nearer
  // than half a pixel to the one before left out.
  function tracciaTratto(g, a, b) {
    var pi = S.piano;
    for (var t = 0; t < pi.tratti.length; ++t) {
      var r = pi.tratti[t], n = r.m.length;
      if (r.m[n - 1] < a || r.m[0] > b) continue;
      var inizio = puntoAlMetroInTratto(r, Math.max(a, r.m[0]));
      g.moveTo(sx(inizio.x), sy(inizio.y));
      var ux = sx(inizio.x), uy = sy(inizio.y);
      for (var i = 0; i < n; ++i) {
        if (r.m[i] <= a) continue;
        if (r.m[i] >= b) break;
        var X = sx(r.x[i]), Y = sy(r.y[i]);
        if (Math.abs(X - ux) + Math.abs(Y - uy) < 0.5) continue;
        g.lineTo(X, Y);
        ux = X; uy = Y;
      }
      var fine = puntoAlMetroInTratto(r, Math.min(b, r.m[n - 1]));
      g.lineTo(sx(fine.x), sy(fine.y));
    }
  }

  function puntoAlMetroInTratto(r, metro) {
    var lo = 0, hi = r.m.length - 1;
    if (hi === 0) return { x: r.x[0], y: r.y[0] };
    while (hi - lo > 1) {
      var mid = (lo + hi) >> 1;
      if (r.m[mid] <= metro) lo = mid; else hi = mid;
    }
    var f = r.m[hi] > r.m[lo] ? (metro - r.m[lo]) / (r.m[hi] - r.m[lo]) : 0;
    f = Math.max(0, Math.min(1, f));
    return { x: r.x[lo] + f * (r.x[hi] - r.x[lo]), y: r.y[lo] + f * (r.y[hi] - r.y[lo]) };
  }

  // Where an object is drawn on the plan: its point, and the unit normal of
  // the line there on the page.
  function postoSulPiano(metro) {
    var p = puntoAlMetro(metro);
    if (!p) return null;
    var X = sx(p.x), Y = sy(p.y), n = Math.hypot(p.dx, p.dy) || 1;
    return { X: X, Y: Y, nx: p.dy / n, ny: p.dx / n, tx: p.dx / n, ty: -p.dy / n };
  }

  function dentro(q, margine) {
    return q && q.X > -margine && q.Y > -margine && q.X < T.piano.w + margine && q.Y < T.piano.h + margine;
  }

  var segniPiano = [];  // what a click on the plan can pick: {X, Y, r, cosa}

  function disegnaPiano() {
    var t = T.piano, g = t.g;
    dimensiona(t);
    g.clearRect(0, 0, t.w, t.h);
    segniPiano = [];
    if (!S || !S.piano) return;
    if (!vistaPiano.adattata) adattaPiano();
    var sc = S.sc, fine = sc.length;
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
    var diradato = function (q, ultimo) {
      if (ultimo.q && Math.abs(q.X - ultimo.q.X) + Math.abs(q.Y - ultimo.q.Y) < 6) return true;
      ultimo.q = q;
      return false;
    };
    var tacche = function (lista, colore, lato, spessore) {
      var ultimo = {};
      g.strokeStyle = colore;
      g.lineWidth = spessore;
      g.beginPath();
      lista.forEach(function (v) {
        var q = postoSulPiano(v.metro);
        if (!dentro(q, 10) || diradato(q, ultimo)) return;
        g.moveTo(q.X + q.nx * lato, q.Y + q.ny * lato);
        g.lineTo(q.X - q.nx * lato, q.Y - q.ny * lato);
        segniPiano.push({ X: q.X, Y: q.Y, r: 7, cosa: { cella: v.cella } });
      });
      g.stroke();
    };
    if (visibile.abatements) tacche(S.strati.abatement, colori.abatement, 4, 3);
    if (visibile.signals) tacche(S.strati.signal, colori.signal, 7, 2.5);
    var figure = function (lista, disegna) {
      var ultimo = {};
      lista.forEach(function (v) {
        var q = postoSulPiano(v.metro);
        if (!dentro(q, 10) || diradato(q, ultimo)) return;
        disegna(q);
        segniPiano.push({ X: q.X, Y: q.Y, r: 8, cosa: { cella: v.cella } });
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
        var X = q.X - q.nx * 10, Y = q.Y - q.ny * 10;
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
        var q = postoSulPiano(v.metro);
        if (dentro(q, 4) && vistaPiano.scala > 0.02) g.fillRect(q.X - 1.5, q.Y - 1.5, 3, 3);
      });
    }
    var occupati = visibile.stations ? disegnaStazioniPiano(g) : [];
    if (visibile.kilometres) {
      sc.kilometres.slots.forEach(function (k) {
        if (k.inizio === 0 && k.fine === 0 && k.posizione === 0) return;
        var q = postoSulPiano(k.inizio);
        if (!dentro(q, 30)) return;
        var testo = 'km ' + testoChilometrico(letturaChilometrica(k.inizio));
        g.font = '11px ' + getComputedStyle(document.body).fontFamily;
        var w = g.measureText(testo).width, box = { x0: q.X + 12, y0: q.Y - 22, x1: q.X + 16 + w, y1: q.Y - 8 };
        bandierina(g, q.X, q.Y, occupati.some(function (o) { return sovrappone(o, box); }) ? '' : testo);
        occupati.push(box);
        segniPiano.push({ X: q.X, Y: q.Y - 14, r: 10, cosa: { slot: k.slot } });
      });
    }
    disegnaScalaPiano(g, t);
  }

  function triangolo(g, X, Y, r) {
    g.fillStyle = colori.slowdown; g.strokeStyle = colori.ink; g.lineWidth = 1;
    g.beginPath(); g.moveTo(X, Y - r); g.lineTo(X + r, Y + r * 0.8); g.lineTo(X - r, Y + r * 0.8); g.closePath();
    g.fill(); g.stroke();
  }

  function bandierina(g, X, Y, testo) {
    g.strokeStyle = colori.ink; g.lineWidth = 1.2;
    g.beginPath(); g.moveTo(X, Y); g.lineTo(X, Y - 22); g.stroke();
    g.fillStyle = colori.kilometre;
    g.beginPath(); g.moveTo(X, Y - 22); g.lineTo(X + 12, Y - 18); g.lineTo(X, Y - 14); g.closePath();
    g.fill(); g.stroke();
    g.font = '11px ' + getComputedStyle(document.body).fontFamily;
    etichetta(g, testo, X + 14, Y - 14, colori.ink);
  }

  function etichetta(g, testo, X, Y, colore) {
    g.lineWidth = 3; g.strokeStyle = colori.paper; g.lineJoin = 'round';
    g.strokeText(testo, X, Y);
    g.fillStyle = colore;
    g.fillText(testo, X, Y);
  }

  function sovrappone(a, b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

  // Station marks, then their names where they find room: the station found
  // first, then in line order; a name that would cover another is left out
  // (zooming in makes room).
  function disegnaStazioniPiano(g) {
    var famiglia = getComputedStyle(document.body).fontFamily;
    var occupati = [], segnate = [], nominate = [];
    var ordine = S.stazioni.slice();
    if (trovata !== null) {
      ordine.sort(function (a, b) { return (b.slot === trovata) - (a.slot === trovata); });
    }
    ordine.forEach(function (st) {
      var q = postoSulPiano(st.s.posizione);
      if (!dentro(q, 8)) return;
      var scelta = st.slot === trovata;
      if (scelta && visibile.found) {
        g.fillStyle = colori.found; g.strokeStyle = colori.ink; g.lineWidth = 2.5;
        g.beginPath(); g.arc(q.X, q.Y, 13, 0, 2 * Math.PI); g.fill(); g.stroke();
      }
      g.fillStyle = colori.paper; g.strokeStyle = colori.station; g.lineWidth = 2;
      if (!st.nome) g.setLineDash([2, 2]);
      g.beginPath(); g.arc(q.X, q.Y, 5, 0, 2 * Math.PI); g.fill(); g.stroke();
      g.setLineDash([]);
      segniPiano.push({ X: q.X, Y: q.Y, r: 9, cosa: { slot: st.slot } });
      segnate.push(st.slot);
      occupati.push({ x0: q.X - 6, y0: q.Y - 6, x1: q.X + 6, y1: q.Y + 6 });
    });
    g.textBaseline = 'middle';
    ordine.forEach(function (st) {
      if (!st.nome) return;
      var q = postoSulPiano(st.s.posizione);
      if (!dentro(q, 8)) return;
      var scelta = st.slot === trovata;
      g.font = (scelta ? 'bold 14px ' : '12px ') + famiglia;
      var w = g.measureText(st.nome).width, h = scelta ? 16 : 14;
      var prove = [[q.nx, q.ny], [-q.nx, -q.ny], [q.tx, q.ty], [-q.tx, -q.ty]];
      for (var i = 0; i < prove.length; ++i) {
        var d = prove[i], cx = q.X + d[0] * (12 + w / 2), cy = q.Y + d[1] * (12 + h / 2);
        var box = { x0: cx - w / 2 - 2, y0: cy - h / 2, x1: cx + w / 2 + 2, y1: cy + h / 2 };
        if (!scelta && occupati.some(function (o) { return sovrappone(o, box); })) continue;
        occupati.push(box);
        etichetta(g, st.nome, box.x0 + 2, cy, scelta ? colori.ink : colori.station);
        nominate.push(st.slot);
        segniPiano.push({ X: cx, Y: cy, r: Math.max(8, h / 2), w: w / 2, cosa: { slot: st.slot } });
        break;
      }
    });
    g.textBaseline = 'alphabetic';
    T.piano.c.dataset.marked = segnate.sort(function (a, b) { return a - b; }).join(' ');
    T.piano.c.dataset.named = nominate.sort(function (a, b) { return a - b; }).join(' ');
    return occupati;
  }

  function disegnaScalaPiano(g, t) {
    var metri = passoRotondo(110 / vistaPiano.scala), lung = metri * vistaPiano.scala;
    var X = 16, Y = t.h - 18;
    g.fillStyle = colori.paper; g.globalAlpha = 0.85;
    g.fillRect(X - 8, Y - 26, lung + 110, 36);
    g.globalAlpha = 1;
    for (var k = 0; k < 4; ++k) {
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
    var ax = X + lung + 48;
    g.beginPath(); g.moveTo(ax, Y + 2); g.lineTo(ax, Y - 20); g.stroke();
    g.beginPath(); g.moveTo(ax - 4, Y - 14); g.lineTo(ax, Y - 22); g.lineTo(ax + 4, Y - 14); g.stroke();
    g.fillText('+y', ax + 6, Y - 12);
    el('plan-panel').dataset.scaleBar = metriLeggibili(metri);
  }

  // ---- The bands -------------------------------------------------------------

  var vistaBande = { m0: 0, m1: 1, adattata: false };
  var righeBande = [];  // name, top, height of each band

  function bx(m) { return MARGINE_BANDE + (m - vistaBande.m0) / (vistaBande.m1 - vistaBande.m0) * (T.bande.w - MARGINE_BANDE - 8); }
  function bm(X) { return vistaBande.m0 + (X - MARGINE_BANDE) / (T.bande.w - MARGINE_BANDE - 8) * (vistaBande.m1 - vistaBande.m0); }

  function adattaBande() {
    if (!S) return;
    var fine = Math.min(S.fine, S.sc.length * 1.01 + 500);
    vistaBande.m0 = -0.01 * fine;
    vistaBande.m1 = fine;
    vistaBande.adattata = true;
  }

  function limitaBande() {
    var span = vistaBande.m1 - vistaBande.m0;
    span = Math.max(200, Math.min(span, S.fine * 1.2 + 1000));
    var centro = Math.max(-0.1 * S.fine, Math.min(S.fine * 1.1, (vistaBande.m0 + vistaBande.m1) / 2));
    vistaBande.m0 = centro - span / 2;
    vistaBande.m1 = centro + span / 2;
  }

  function zoomBande(fattore, X) {
    var m = bm(X), span = (vistaBande.m1 - vistaBande.m0) / fattore;
    var f = (X - MARGINE_BANDE) / (T.bande.w - MARGINE_BANDE - 8);
    vistaBande.m0 = m - f * span;
    vistaBande.m1 = vistaBande.m0 + span;
    limitaBande();
  }

  // A step chart of one stretch kind over the cells shown.
  function gradini(g, nome, y, alto, basso) {
    var t = S.tratti[nome], c0 = Math.floor(vistaBande.m0 / CELLA), c1 = Math.ceil(vistaBande.m1 / CELLA);
    g.beginPath();
    var primo = true;
    for (var i = 0; i < t.length; ++i) {
      var da = t[i][0], a = i + 1 < t.length ? t[i + 1][0] : S.sc.cells;
      if (a < c0 || da > c1) continue;
      var X0 = Math.max(MARGINE_BANDE, bx(da * CELLA)), X1 = Math.min(T.bande.w - 8, bx(a * CELLA)), Y = y(t[i][1]);
      if (primo) { g.moveTo(X0, Y); primo = false; } else g.lineTo(X0, Y);
      g.lineTo(X1, Y);
    }
    g.stroke();
  }

  function intervallo(nome) {
    var t = S.tratti[nome], lo = Infinity, hi = -Infinity, limite = Math.ceil(S.sc.length / CELLA) + 1;
    t.forEach(function (v) { if (v[0] <= limite) { lo = Math.min(lo, v[1]); hi = Math.max(hi, v[1]); } });
    return lo <= hi ? [lo, hi] : [0, 1];
  }

  function disegnaBande() {
    var t = T.bande, g = t.g;
    dimensiona(t);
    g.clearRect(0, 0, t.w, t.h);
    if (!S) return;
    if (!vistaBande.adattata) adattaBande();
    var famiglia = getComputedStyle(document.body).fontFamily;
    g.font = '11px ' + famiglia;
    var W = t.w - 8, y0 = 6;
    righeBande = [
      { id: 'speed', nome: 'line speed', h: 70 },
      { id: 'gradient', nome: 'gradient', h: 60 },
      { id: 'adhesion', nome: 'adhesion', h: 34 },
      { id: 'scenery', nome: 'scenery', h: 24 },
      { id: 'objects', nome: 'objects', h: 78 },
      { id: 'axis', nome: '', h: 36 }
    ];
    righeBande.forEach(function (r) { r.y = y0; y0 += r.h + 6; });
    var riga = function (id) { return righeBande.filter(function (r) { return r.id === id; })[0]; };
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
      var a = bx(st.s.inizio), b = bx(st.s.fine);
      if (b < MARGINE_BANDE || a > W) return;
      g.fillStyle = colori['station-area']; g.globalAlpha = st.slot === trovata && visibile.found ? 0.45 : 0.16;
      g.fillRect(a, righeBande[0].y, Math.max(1, b - a), riga('objects').y + riga('objects').h - righeBande[0].y);
      g.globalAlpha = 1;
    });
    var xf = bx(S.sc.length);
    g.strokeStyle = colori.beyond; g.setLineDash([4, 3]);
    g.beginPath(); g.moveTo(xf, righeBande[0].y); g.lineTo(xf, riga('objects').y + riga('objects').h); g.stroke();
    g.setLineDash([]);

    var grafico = function (id, nome, colore, intervalloFisso, unita) {
      var r = riga(id), iv = intervalloFisso || intervallo(nome);
      var lo = Math.min(iv[0], 0), hi = Math.max(iv[1], lo + 1);
      var y = function (v) { return r.y + r.h - 6 - (v - lo) / (hi - lo) * (r.h - 16); };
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
    var ivp = intervallo('gradient'), mp = Math.max(Math.abs(ivp[0]), Math.abs(ivp[1]), 5);
    grafico('gradient', 'gradient', colori.gradient, [-mp, mp], '\u2030');
    grafico('adhesion', 'aderenza', colori.adhesion, null, '');
    if (visibile.slowdowns) {
      var rv = riga('speed'), ivv = intervallo('speed_kmh'), hiv = Math.max(ivv[1], 1);
      S.sc.slowdowns.forEach(function (r) {
        var a = bx(r.start), b = Math.max(bx(r.end), a + 2), Y = rv.y + rv.h - 6 - r.speed / hiv * (rv.h - 16);
        g.strokeStyle = colori.slowdown; g.lineWidth = 2; g.setLineDash([5, 3]);
        g.beginPath(); g.moveTo(a, Y); g.lineTo(b, Y); g.stroke(); g.setLineDash([]); g.lineWidth = 1;
      });
    }
    // Scenery: the mountains' kinds as shades, the markers as ticks.
    var rs = riga('scenery');
    if (visibile.scenery) {
      var tm = S.tratti.montagna;
      for (var i = 0; i < tm.length; ++i) {
        if (!tm[i][1]) continue;
        var a = bx(tm[i][0] * CELLA), b = bx((i + 1 < tm.length ? tm[i + 1][0] : S.sc.cells) * CELLA);
        if (b < MARGINE_BANDE || a > W) continue;
        g.fillStyle = colori.scenery; g.globalAlpha = Math.min(0.85, 0.25 + 0.12 * tm[i][1]);
        g.fillRect(a, rs.y + 4, Math.max(1, b - a), rs.h - 8);
        g.globalAlpha = 1;
        if (b - a > 40) { g.fillStyle = colori.ink; g.fillText('kind ' + tm[i][1], a + 3, rs.y + rs.h - 7); }
      }
      g.strokeStyle = colori.ink; g.beginPath();
      S.strati.marker.forEach(function (v) { var X = bx(v.metro); g.moveTo(X, rs.y + 2); g.lineTo(X, rs.y + 7); });
      g.stroke();
    }
    disegnaOggettiBande(g, riga('objects'), famiglia);
    g.restore();
    disegnaAsse(g, riga('axis'), W, famiglia);
  }

  var segniBande = [];

  function disegnaOggettiBande(g, r, famiglia) {
    segniBande = [];
    var W = T.bande.w - 8;
    var visto = function (X) { return X >= MARGINE_BANDE - 5 && X <= W + 5; };
    var tacca = function (lista, colore, y0, y1, spessore) {
      g.strokeStyle = colore; g.lineWidth = spessore; g.beginPath();
      lista.forEach(function (v) {
        var X = bx(v.metro);
        if (!visto(X)) return;
        g.moveTo(X, r.y + y0); g.lineTo(X, r.y + y1);
        segniBande.push({ X: X, Y: r.y + (y0 + y1) / 2, r: 6, cosa: { cella: v.cella } });
      });
      g.stroke(); g.lineWidth = 1;
    };
    if (visibile.signals) tacca(S.strati.signal, colori.signal, 2, 16, 2);
    if (visibile.abatements) tacca(S.strati.abatement, colori.abatement, 18, 26, 2.5);
    if (visibile.slowdowns) {
      S.sc.slowdowns.forEach(function (s) {
        var a = bx(s.start), b = Math.max(bx(s.end), a + 2);
        g.fillStyle = colori.slowdown; g.globalAlpha = 0.45; g.fillRect(a, r.y + 2, b - a, r.h - 4); g.globalAlpha = 1;
      });
      S.strati.slowdownCell.forEach(function (v) {
        if (v.o.kind.indexOf('warning') !== 0) return;
        var X = bx(v.metro);
        if (!visto(X)) return;
        triangolo(g, X, r.y + 34, 5);
        segniBande.push({ X: X, Y: r.y + 34, r: 7, cosa: { cella: v.cella } });
      });
    }
    if (visibile.boards) {
      S.strati.board.forEach(function (v) {
        var X = bx(v.metro);
        if (!visto(X)) return;
        g.fillStyle = colori.board; g.strokeStyle = colori.ink;
        g.fillRect(X - 4, r.y + 30, 8, 8); g.strokeRect(X - 4, r.y + 30, 8, 8);
        segniBande.push({ X: X, Y: r.y + 34, r: 7, cosa: { cella: v.cella } });
      });
    }
    if (visibile.signboards) {
      S.strati.signboard.forEach(function (v) {
        var X = bx(v.metro), Y = r.y + 34;
        if (!visto(X)) return;
        g.fillStyle = colori.signboard; g.strokeStyle = colori.ink;
        g.beginPath(); g.moveTo(X, Y - 5); g.lineTo(X + 5, Y); g.lineTo(X, Y + 5); g.lineTo(X - 5, Y); g.closePath();
        g.fill(); g.stroke();
        segniBande.push({ X: X, Y: Y, r: 7, cosa: { cella: v.cella } });
      });
    }
    if (visibile.kilometres) {
      S.sc.kilometres.slots.forEach(function (k) {
        if (k.inizio === 0 && k.fine === 0 && k.posizione === 0) return;
        var X = bx(k.inizio);
        if (!visto(X)) return;
        g.strokeStyle = colori.ink; g.fillStyle = colori.kilometre;
        g.beginPath(); g.moveTo(X, r.y + 56); g.lineTo(X, r.y + 42); g.stroke();
        g.beginPath(); g.moveTo(X, r.y + 42); g.lineTo(X + 10, r.y + 46); g.lineTo(X, r.y + 50);
        g.closePath(); g.fill(); g.stroke();
        segniBande.push({ X: X + 4, Y: r.y + 47, r: 8, cosa: { slot: k.slot } });
      });
    }
    if (visibile.stations) {
      g.font = '10px ' + famiglia;
      var fine = -Infinity;
      S.stazioni.forEach(function (st) {
        var X = bx(st.s.posizione);
        if (!visto(X)) return;
        g.fillStyle = colori.paper; g.strokeStyle = colori.station; g.lineWidth = 1.5;
        g.beginPath(); g.arc(X, r.y + r.h - 20, 4, 0, 2 * Math.PI); g.fill(); g.stroke(); g.lineWidth = 1;
        segniBande.push({ X: X, Y: r.y + r.h - 20, r: 7, cosa: { slot: st.slot } });
        var w = g.measureText(st.nome).width;
        // A name near either end of the band is moved inwards, whole.
        var Xn = Math.max(MARGINE_BANDE + w / 2, Math.min(X, W - w / 2));
        if (st.nome && Xn - w / 2 > fine) {
          g.textAlign = 'center';
          etichetta(g, st.nome, Xn, r.y + r.h - 4, colori.station);
          g.textAlign = 'left';
          fine = Xn + w / 2 + 6;
        }
      });
    }
  }

  function disegnaAsse(g, r, W, famiglia) {
    var span = vistaBande.m1 - vistaBande.m0, passo = passoRotondo(span / 10);
    g.strokeStyle = colori.muted; g.fillStyle = colori.ink; g.font = '11px ' + famiglia; g.textAlign = 'center';
    g.beginPath(); g.moveTo(MARGINE_BANDE, r.y); g.lineTo(W, r.y); g.stroke();
    for (var m = Math.ceil(vistaBande.m0 / passo) * passo; m <= vistaBande.m1; m += passo) {
      var X = bx(m);
      g.beginPath(); g.moveTo(X, r.y); g.lineTo(X, r.y + 5); g.stroke();
      g.fillText(metriLeggibili(m), X, r.y + 17);
    }
    g.textAlign = 'left';
    g.fillStyle = colori.muted;
    g.fillText('metres from the start of the line', MARGINE_BANDE, r.y + 33);
  }

  // ---- The pointer: the cell under it ---------------------------------------------

  var puntato = null;  // {metro, cella}: the metre under the pointer and its cell

  function metroNelPiano(X, Y) {
    var pi = S && S.piano;
    if (!pi) return null;
    var x = px(X), y = py(Y), migliore = null, d2 = Infinity;
    for (var t = 0; t < pi.tratti.length; ++t) {
      var r = pi.tratti[t];
      for (var i = 0; i + 1 < r.m.length; ++i) {
        var ax = r.x[i], ay = r.y[i], dx = r.x[i + 1] - ax, dy = r.y[i + 1] - ay, l2 = dx * dx + dy * dy;
        var f = l2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / l2 : 0;
        f = f < 0 ? 0 : f > 1 ? 1 : f;
        var qx = ax + f * dx - x, qy = ay + f * dy - y, d = qx * qx + qy * qy;
        if (d < d2) { d2 = d; migliore = r.m[i] + f * (r.m[i + 1] - r.m[i]); }
      }
      if (r.m.length === 1) {
        var e = (r.x[0] - x) * (r.x[0] - x) + (r.y[0] - y) * (r.y[0] - y);
        if (e < d2) { d2 = e; migliore = r.m[0]; }
      }
    }
    if (migliore === null || Math.sqrt(d2) * vistaPiano.scala > TOLLERANZA_PUNTATORE) return null;
    return Math.round(migliore);
  }

  // How long an answer takes is kept for the bench: the handler's own time, and
  // from the pointer's event to the frame that shows the answer.
  function mostraCella(metro, clientX, clientY, istante) {
    var inizio = performance.now();
    var box = el('hover-box');
    if (metro === null || !S || S.sc.cells === 0) {
      puntato = null;
      box.hidden = true;
      disegnaPuntatore();
      return;
    }
    var cella = Math.max(0, Math.min(S.sc.cells - 1, Math.floor(metro / CELLA)));
    puntato = { metro: metro, cella: cella };
    svuota(box);
    box.appendChild(nuovo('h3', 'cell ' + cella));
    box.appendChild(nuovo('p', 'at ' + conSeparatori(metro) + ' m \u00b7 km ' + testoChilometrico(letturaChilometrica(metro))));
    var tabella = document.createElement('table');
    var riga = function (nome, valore, classe) {
      var tr = document.createElement('tr');
      tr.dataset.field = nome;
      if (classe) tr.className = classe;
      tr.appendChild(nuovo('th', nome));
      tr.appendChild(nuovo('td', valore));
      tabella.appendChild(tr);
    };
    riga('cell', cella);
    riga('metre', cella * CELLA);
    var valori = S.sc.palette[S.celle[cella]];
    S.sc.fields.forEach(function (n, i) { riga(n, valori[i]); });
    var o = S.oggetti.get(cella);
    if (o) {
      var primo = true;
      Object.keys(o).forEach(function (k) {
        riga('object.' + k, o[k], primo ? 'object-start' : '');
        primo = false;
      });
    }
    box.appendChild(tabella);
    box.hidden = false;
    var w = box.offsetWidth, h = box.offsetHeight;
    var X = clientX + 16, Y = clientY + 16;
    if (X + w > window.innerWidth - 4) X = clientX - w - 16;
    if (Y + h > window.innerHeight - 4) Y = Math.max(4, clientY - h - 16);
    box.style.left = Math.max(4, X) + 'px';
    box.style.top = Y + 'px';
    disegnaPuntatore();
    window.vista.ultimoPuntamentoMs = performance.now() - inizio;
    if (istante !== undefined) {
      requestAnimationFrame(function () { window.vista.ultimaRispostaMs = performance.now() - istante; });
    }
  }

  // The metre under the pointer, marked on both the plan and the bands.
  function disegnaPuntatore() {
    var tp = T.pianoSopra, tb = T.bandeSopra;
    dimensiona(tp); dimensiona(tb);
    tp.g.clearRect(0, 0, tp.w, tp.h);
    tb.g.clearRect(0, 0, tb.w, tb.h);
    if (!puntato || !S || !visibile.pointer) return;
    var q = S.piano ? postoSulPiano(puntato.metro) : null;
    if (q) {
      var g = tp.g;
      g.strokeStyle = colori.pointer; g.lineWidth = 2;
      g.beginPath(); g.arc(q.X, q.Y, 8, 0, 2 * Math.PI); g.stroke();
      g.beginPath(); g.moveTo(q.X - 14, q.Y); g.lineTo(q.X - 9, q.Y); g.moveTo(q.X + 9, q.Y); g.lineTo(q.X + 14, q.Y);
      g.moveTo(q.X, q.Y - 14); g.lineTo(q.X, q.Y - 9); g.moveTo(q.X, q.Y + 9); g.lineTo(q.X, q.Y + 14); g.stroke();
    }
    var X = bx(puntato.metro);
    if (X >= MARGINE_BANDE && X <= tb.w - 8) {
      var h = righeBande.length ? righeBande[righeBande.length - 1].y : tb.h;
      tb.g.strokeStyle = colori.pointer; tb.g.lineWidth = 1.5; tb.g.setLineDash([3, 2]);
      tb.g.beginPath(); tb.g.moveTo(X, 4); tb.g.lineTo(X, h); tb.g.stroke(); tb.g.setLineDash([]);
    }
  }

  // ---- Objects: what a click shows ---------------------------------------------

  function piuVicino(segni, X, Y) {
    var scelto = null, d = Infinity;
    segni.forEach(function (s) {
      var dx = Math.max(0, Math.abs(X - s.X) - (s.w || 0)), dy = Y - s.Y, e = Math.hypot(dx, dy);
      if (e <= s.r && e < d) { d = e; scelto = s.cosa; }
    });
    return scelto;
  }

  function descriviRiga(contenitore, r, nota) {
    if (S.sc.rows.state === 'linked' && r) {
      var file = S.sc.rows.files[r[1]];
      contenitore.appendChild(nuovo('p', file + ':' + r[2] + ':', 'place'));
      contenitore.appendChild(nuovo('pre', r[3]));
    } else if (S.sc.rows.state === 'linked') {
      contenitore.appendChild(nuovo('p', nota || 'no description row placed it', 'note'));
    } else {
      contenitore.appendChild(nuovo('p', S.sc.rows.note, 'note'));
    }
  }

  function tabellaCampi(campi) {
    var tabella = document.createElement('table');
    Object.keys(campi).forEach(function (k) {
      var tr = document.createElement('tr');
      tr.dataset.field = k;
      tr.appendChild(nuovo('th', k));
      tr.appendChild(nuovo('td', campi[k]));
      tabella.appendChild(tr);
    });
    return tabella;
  }

  function mostraOggetto(cosa) {
    var corpo = el('details-body');
    svuota(corpo);
    selezionato = cosa;
    if (!cosa) {
      corpo.appendChild(nuovo('p', 'Click a station, a signal or any object to see its values and the row that placed it.', 'note'));
      return;
    }
    if (cosa.slot !== undefined) {
      var st = S.sc.stations.filter(function (s) { return s.slot === cosa.slot; })[0] ||
        S.sc.kilometres.slots.filter(function (s) { return s.slot === cosa.slot; })[0];
      if (!st) return;
      var titolo = st.role + (st.role.indexOf('station') === 0 && st.nome ? ': ' + st.nome : '');
      if (st.role === 'kilometre reference') titolo += ' at ' + conSeparatori(st.inizio) + ' m, km ' +
        testoChilometrico(letturaChilometrica(st.inizio));
      corpo.appendChild(nuovo('h3', titolo));
      descriviRiga(corpo, S.righeSlot.get(cosa.slot));
      corpo.appendChild(tabellaCampi(st));
      corpo.dataset.slot = cosa.slot;
      delete corpo.dataset.cell;
    } else {
      var o = S.oggetti.get(cosa.cella);
      corpo.appendChild(nuovo('h3', o.kind + (o.metre >= 0 ? ' at ' + conSeparatori(o.metre) + ' m' : '') +
        ' (cell ' + cosa.cella + ')'));
      if (o.text_slot !== undefined && S.testiCartelli[o.text_slot] !== undefined) {
        corpo.appendChild(nuovo('pre', S.testiCartelli[o.text_slot]));
      }
      var aggiunta = S.aggiunte.get(cosa.cella);
      descriviRiga(corpo, S.righeCelle.get(cosa.cella), aggiunta ? 'added by the finishing pass: ' + aggiunta : null);
      corpo.appendChild(tabellaCampi(o));
      corpo.dataset.cell = cosa.cella;
      delete corpo.dataset.slot;
    }
  }
  var selezionato = null;

  // ---- Search ------------------------------------------------------------------------

  var trovata = null, ultimaRicerca = '', indiceRicerca = -1;

  function cerca(testo) {
    var risultato = el('search-result');
    var chiave = normalizza(testo.trim());
    if (!S || !chiave) { risultato.textContent = ''; return; }
    var trovate = S.stazioni.filter(function (st) { return st.chiave.indexOf(chiave) >= 0; });
    if (!trovate.length) {
      risultato.textContent = 'no station matches \u201c' + testo.trim() + '\u201d';
      return;
    }
    indiceRicerca = chiave === ultimaRicerca ? (indiceRicerca + 1) % trovate.length : 0;
    ultimaRicerca = chiave;
    var st = trovate[indiceRicerca];
    risultato.textContent = (st.nome || 'station ' + st.slot) + (trovate.length > 1 ? ' (' + (indiceRicerca + 1) + ' of ' +
      trovate.length + '; Enter for the next)' : '');
    scegliStazione(st);
  }

  // A station found or picked from the list: marked, shown with its values,
  // the view moved to it.
  function scegliStazione(st) {
    trovata = st.slot;
    vaiAllaStazione(st.s);
    mostraOggetto({ slot: st.slot });
    disegnaTutto();
  }

  function vaiAllaStazione(s) {
    var a = Math.min(s.inizio, s.posizione), b = Math.max(s.fine, s.posizione), largo = Math.max(b - a, 400) + 1600;
    vistaBande.m0 = (a + b) / 2 - largo;
    vistaBande.m1 = (a + b) / 2 + largo;
    limitaBande();
    var p = S.piano ? puntoAlMetro(s.posizione) : null;
    if (p) {
      vistaPiano.cx = p.x;
      vistaPiano.cy = p.y;
      vistaPiano.scala = limitaScala(Math.min(T.piano.w, T.piano.h) * 0.6 / largo);
    }
  }

  // ---- Input: wheel, drag, touch, keys --------------------------------------------------

  // The gestures of one canvas, the same for the plan and the bands: the
  // wheel, a drag with one pointer, a pinch with two, a tap or a click (an
  // object picked, the cell shown), the mouse hovering, the keys. `azioni`
  // says what each does there: metro(X, Y), segni(), trascina(dx, dy),
  // pizzica(fattore, X, Y, dx, dy), rotella(e, X, Y), tasto(key).
  function collegaGesti(c, azioni) {
    var puntatori = new Map(), trascinato = false, pizzico = null;
    var locale = function (e) {
      var r = c.getBoundingClientRect();
      return { X: e.clientX - r.left, Y: e.clientY - r.top };
    };
    c.addEventListener('wheel', function (e) {
      e.preventDefault();
      var q = locale(e);
      azioni.rotella(e, q.X, q.Y);
      disegnaTutto();
    }, { passive: false });
    c.addEventListener('pointerdown', function (e) {
      c.setPointerCapture(e.pointerId);
      puntatori.set(e.pointerId, { x: e.clientX, y: e.clientY, x0: e.clientX, y0: e.clientY });
      trascinato = false;
      if (puntatori.size === 2) pizzico = statoPizzico(puntatori);
    });
    c.addEventListener('pointermove', function (e) {
      var p = puntatori.get(e.pointerId), q = locale(e);
      if (!p) {
        if (e.pointerType === 'mouse') mostraCella(azioni.metro(q.X, q.Y), e.clientX, e.clientY, e.timeStamp);
        return;
      }
      var dx = e.clientX - p.x, dy = e.clientY - p.y;
      p.x = e.clientX; p.y = e.clientY;
      if (Math.abs(e.clientX - p.x0) + Math.abs(e.clientY - p.y0) > 4) trascinato = true;
      if (puntatori.size === 2 && pizzico) {
        var ora = statoPizzico(puntatori), r = c.getBoundingClientRect();
        azioni.pizzica(ora.d / pizzico.d, ora.x - r.left, ora.y - r.top, ora.x - pizzico.x, ora.y - pizzico.y);
        pizzico = ora;
      } else if (puntatori.size === 1 && trascinato) {
        azioni.trascina(dx, dy);
      } else {
        return;
      }
      disegnaTutto();
    });
    var fine = function (e) {
      if (puntatori.has(e.pointerId) && !trascinato && puntatori.size === 1 && e.type === 'pointerup') {
        var q = locale(e), cosa = piuVicino(azioni.segni(), q.X, q.Y);
        if (cosa) mostraOggetto(cosa);
        // A tap shows the cell as hovering does.
        mostraCella(azioni.metro(q.X, q.Y), e.clientX, e.clientY, e.timeStamp);
      }
      puntatori.delete(e.pointerId);
      if (puntatori.size < 2) pizzico = null;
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
    var p = Array.from(puntatori.values());
    return { x: (p[0].x + p[1].x) / 2, y: (p[0].y + p[1].y) / 2, d: Math.max(1, Math.hypot(p[0].x - p[1].x, p[0].y - p[1].y)) };
  }

  function fattoreRotella(d, e) { return Math.exp(-d * (e.deltaMode === 1 ? 0.05 : 0.0015)); }

  function collegaPiano() {
    collegaGesti(T.piano.c, {
      metro: metroNelPiano,
      segni: function () { return segniPiano; },
      trascina: function (dx, dy) {
        vistaPiano.cx -= dx / vistaPiano.scala;
        vistaPiano.cy += dy / vistaPiano.scala;
      },
      pizzica: function (fattore, X, Y, dx, dy) {
        zoomPiano(fattore, X, Y);
        vistaPiano.cx -= dx / vistaPiano.scala;
        vistaPiano.cy += dy / vistaPiano.scala;
      },
      rotella: function (e, X, Y) { zoomPiano(fattoreRotella(e.deltaY, e), X, Y); },
      tasto: function (k) {
        var passo = Math.min(T.piano.w, T.piano.h) * 0.15 / vistaPiano.scala;
        if (k === 'ArrowLeft') vistaPiano.cx -= passo;
        else if (k === 'ArrowRight') vistaPiano.cx += passo;
        else if (k === 'ArrowUp') vistaPiano.cy += passo;
        else if (k === 'ArrowDown') vistaPiano.cy -= passo;
        else if (k === '+' || k === '=') zoomPiano(1.4, T.piano.w / 2, T.piano.h / 2);
        else if (k === '-' || k === '_') zoomPiano(1 / 1.4, T.piano.w / 2, T.piano.h / 2);
        else if (k === '0' || k === 'Home') adattaPiano();
        else return false;
        return true;
      }
    });
  }

  function collegaBande() {
    var sposta = function (metri) { vistaBande.m0 += metri; vistaBande.m1 += metri; limitaBande(); };
    var metriPerPixel = function () { return (vistaBande.m1 - vistaBande.m0) / (T.bande.w - MARGINE_BANDE - 8); };
    collegaGesti(T.bande.c, {
      metro: function (X) { return X >= MARGINE_BANDE && X <= T.bande.w - 8 ? Math.round(bm(X)) : null; },
      segni: function () { return segniBande; },
      trascina: function (dx) { sposta(-dx * metriPerPixel()); },
      pizzica: function (fattore, X) { zoomBande(fattore, X); },
      rotella: function (e, X) {
        if (Math.abs(e.deltaX) > Math.abs(e.deltaY)) sposta(e.deltaX * metriPerPixel());
        else zoomBande(fattoreRotella(e.deltaY, e), X);
      },
      tasto: function (k) {
        var span = vistaBande.m1 - vistaBande.m0;
        if (k === 'ArrowLeft' || k === 'ArrowRight') sposta((k === 'ArrowLeft' ? -1 : 1) * span * 0.15);
        else if (k === '+' || k === '=') zoomBande(1.4, (MARGINE_BANDE + T.bande.w) / 2);
        else if (k === '-' || k === '_') zoomBande(1 / 1.4, (MARGINE_BANDE + T.bande.w) / 2);
        else if (k === '0' || k === 'Home') adattaBande();
        else return false;
        return true;
      }
    });
  }

  // ---- The page --------------------------------------------------------------------------

  var richiesto = false;
  function disegnaTutto() {
    if (richiesto) return;
    richiesto = true;
    requestAnimationFrame(function () {
      richiesto = false;
      disegnaOra();
    });
  }

  function disegnaOra() {
    disegnaPiano();
    disegnaBande();
    disegnaPuntatore();
    var v = vistaPiano;
    T.piano.c.dataset.view = [v.cx.toFixed(2), v.cy.toFixed(2), v.scala.toPrecision(6)].join(' ');
    T.bande.c.dataset.view = [vistaBande.m0.toFixed(1), vistaBande.m1.toFixed(1)].join(' ');
  }

  function intestazione() {
    var sc = S.sc;
    document.title = sc.line + ' \u00b7 ' + sc.train;
    el('title').textContent = sc.line + ' \u00b7 ' + sc.train;
    var segnali = S.strati.signal.length, con = S.stazioni.filter(function (s) { return s.nome; }).length;
    el('summary').textContent = 'line ' + metriLeggibili(sc.length) + ' \u00b7 ' + sc.stations.length + ' stations (' + con +
      ' named) \u00b7 ' + segnali + ' signals \u00b7 ' + sc.slowdowns.length + (sc.slowdowns.length === 1 ? ' slowdown' : ' slowdowns') +
      ' \u00b7 ' + sc.cells + ' cells';
    el('plan-note').textContent = S.piano ? '' : sc.plan_note;
    el('plan-note').hidden = !!S.piano;
    var nota = el('rows-note');
    nota.textContent = sc.rows.state === 'linked' ? 'Objects are linked to the rows of ' + sc.rows.files.join(' and ') + '.' :
      sc.rows.note;
  }

  // Every station, in slot order, as a list to go to any of them.
  function scriviStazioni() {
    var lista = el('station-list');
    svuota(lista);
    S.stazioni.forEach(function (st) {
      var li = document.createElement('li');
      var b = nuovo('button', st.nome || '(no name)');
      b.type = 'button';
      b.dataset.slot = st.slot;
      b.addEventListener('click', function () { scegliStazione(st); });
      li.appendChild(b);
      li.appendChild(nuovo('span', ' km ' + testoChilometrico(letturaChilometrica(st.s.posizione)) + ' \u00b7 kind ' +
        st.s.tipo, 'km'));
      lista.appendChild(li);
    });
  }

  // A live page's messages: the compilation's problems above the drawing (or
  // alone, before any good compilation), its warnings beside it; each with
  // FILE:LINE, its row with a caret under the field, and the explain hint.
  function mostraMessaggi(dati) {
    var vivo = dati.live || {}, errori = vivo.errors || [], avvisi = vivo.warnings || [];
    var scrivi = function (contenitore, m, errore) {
      var li = document.createElement('li');
      var dove = m.file ? m.file + (m.line ? ':' + m.line : '') + ': ' : '';
      var testa = errore ? 'error' + (m.code ? ' ' + m.code : '') + (m.where ? ' ' + m.where : '') + ': ' : 'warning: ';
      li.appendChild(nuovo('span', dove, 'place'));
      li.appendChild(nuovo('span', testa + (m.note || '') + m.message, 'message-text'));
      if (m.row) {
        var riga = m.row;
        if (m.column > 0) riga += '\n' + new Array(m.column).join(' ') + '^';
        li.appendChild(nuovo('pre', riga));
      }
      if (m.explain) li.appendChild(nuovo('div', m.explain, 'hint'));
      contenitore.appendChild(li);
    };
    var lista = el('messages-list');
    svuota(lista);
    errori.forEach(function (m) { scrivi(lista, m, true); });
    if (vivo.trouble) lista.appendChild(nuovo('li', vivo.trouble, 'message-text'));
    var problemi = errori.length > 0 || !!vivo.trouble;
    el('messages').hidden = !problemi;
    el('messages-title').textContent = vivo.drawing === 'last good'
      ? 'Compilation ' + vivo.compilation + ': ' + vivo.summary + '. The drawing below is the last good compilation.'
      : 'Compilation ' + vivo.compilation + ': ' + (vivo.summary || vivo.outcome || '') + '. Nothing to draw yet.';
    var listaAvvisi = el('warnings-list');
    svuota(listaAvvisi);
    avvisi.forEach(function (m) { scrivi(listaAvvisi, m, false); });
    el('warnings').hidden = !avvisi.length;
    if (vivo.compilation) document.body.dataset.compilation = String(vivo.compilation);
  }

  // A new value of the page's data: the drawing replaced in place, the view
  // kept; without a drawing, the last good one stays under the messages.
  function ricevi(dati) {
    mostraMessaggi(dati);
    if (dati.scenario) {
      S = prepara(dati.scenario);
      intestazione();
      scriviStazioni();
      if (trovata !== null && !S.stazioni.some(function (s) { return s.slot === trovata; })) trovata = null;
      mostraOggetto(selezionato && (selezionato.slot !== undefined || S.oggetti.has(selezionato.cella)) ? selezionato : null);
    }
    el('drawing').hidden = !S;
    el('stations').hidden = !S;
    el('details').hidden = !S;
    el('legend').hidden = !S;
    disegnaOra();
  }

  function avvia() {
    leggiColori();
    T.piano = tela('plan');
    T.pianoSopra = tela('plan-over');
    T.bande = tela('bands');
    T.bandeSopra = tela('bands-over');
    // What scripts and tests read, and the moves they make as a reader would
    // with the wheel: the bands or the plan brought to a stretch of metres.
    window.vista = {
      ultimoPuntamentoMs: null,
      ultimaRispostaMs: null,
      primoDisegnoMs: null,
      mostraMetri: function (m0, m1) {
        vistaBande.m0 = m0; vistaBande.m1 = m1; vistaBande.adattata = true; limitaBande(); disegnaOra();
      },
      mostraPiano: function (metro, pxPerMetro) {
        var p = S && S.piano ? puntoAlMetro(metro) : null;
        if (!p) return false;
        vistaPiano.cx = p.x; vistaPiano.cy = p.y; vistaPiano.scala = limitaScala(pxPerMetro); vistaPiano.adattata = true;
        disegnaOra();
        return true;
      },
      puntoBande: function (metro, banda, dy) {
        var r = T.bande.c.getBoundingClientRect();
        var b = righeBande.filter(function (x) { return x.id === banda; })[0] || righeBande[0];
        return { x: r.left + bx(metro), y: r.top + b.y + (dy === undefined ? b.h / 2 : dy) };
      },
      puntoPiano: function (metro) {
        var q = S && S.piano ? postoSulPiano(metro) : null, r = T.piano.c.getBoundingClientRect();
        return q ? { x: r.left + q.X, y: r.top + q.Y } : null;
      }
    };
    scriviLegenda();
    collegaPiano();
    collegaBande();
    el('search').addEventListener('submit', function (e) {
      e.preventDefault();
      cerca(el('search-box').value);
    });
    new ResizeObserver(function () { disegnaTutto(); }).observe(el('plan-panel'));
    ricevi(JSON.parse(el('scenario-data').textContent));
    window.vista.primoDisegnoMs = performance.now();
    document.body.dataset.ready = '1';
    if (document.body.dataset.mode === 'live') {
      var fonte = new EventSource(document.body.dataset.events);
      fonte.onmessage = function (e) { ricevi(JSON.parse(e.data)); };
    }
  }

  avvia();
})();
