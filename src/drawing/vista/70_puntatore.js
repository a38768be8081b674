// The cell under the pointer: its box of values beside the pointer, and the
// metre marked on every panel.

// How long an answer takes is kept for the bench: the handler's own time, and
// from the pointer's event to the frame that shows the answer.
function mostraCella(metro, clientX, clientY, istante) {
  const inizio = performance.now(), S = stato.scenario;
  const box = el('hover-box');
  if (metro === null || !S || S.sc.cells === 0) {
    stato.puntato = null;
    box.hidden = true;
    disegnaPuntatore();
    return;
  }
  const cella = Math.max(0, Math.min(S.sc.cells - 1, Math.floor(metro / CELLA)));
  stato.puntato = { metro: metro, cella: cella };
  svuota(box);
  box.appendChild(nuovo('h3', 'cell ' + cella));
  box.appendChild(nuovo('p', 'at ' + conSeparatori(metro) + ' m \u00b7 km ' + chilometroAlMetro(metro)));
  const tabella = document.createElement('table');
  const riga = function (nome, valore, classe) {
    const tr = document.createElement('tr');
    tr.dataset.field = nome;
    if (classe) tr.className = classe;
    tr.appendChild(nuovo('th', nome));
    tr.appendChild(nuovo('td', valore));
    tabella.appendChild(tr);
  };
  riga('cell', cella);
  riga('metre', cella * CELLA);
  const valori = S.sc.palette[S.celle[cella]];
  S.sc.fields.forEach(function (n, i) { riga(n, valori[i]); });
  const o = S.oggetti.get(cella);
  if (o) {
    let primo = true;
    Object.keys(o).forEach(function (k) {
      riga('object.' + k, o[k], primo ? 'object-start' : '');
      primo = false;
    });
  }
  box.appendChild(tabella);
  mostraAccanto(box, clientX, clientY, 16);
  disegnaPuntatore();
  window.vista.ultimoPuntamentoMs = performance.now() - inizio;
  if (istante !== undefined) {
    requestAnimationFrame(function () { window.vista.ultimaRispostaMs = performance.now() - istante; });
  }
}

// The metre under the pointer, marked on every panel's overlay.
function disegnaPuntatore() {
  pannelli.forEach(function (p) { p.segnaPuntato(); });
}
