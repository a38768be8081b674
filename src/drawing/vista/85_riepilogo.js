// What heads the page and stands beside the drawing: the names, the line in
// figures, the note on the plan and on the rows (a banner over the drawing
// when the rows are stale), and the list of stations.

function intestazione() {
  const S = stato.scenario, sc = S.sc;
  document.title = sc.line + ' \u00b7 ' + sc.train;
  el('title').textContent = sc.line + ' \u00b7 ' + sc.train;
  const segnali = S.strati.signal.length, con = S.stazioni.filter(function (s) { return s.nome; }).length;
  el('summary').textContent = 'line ' + metriLeggibili(sc.length) + ' \u00b7 ' + sc.stations.length + ' stations (' + con +
    ' named) \u00b7 ' + segnali + ' signals \u00b7 ' + sc.slowdowns.length + (sc.slowdowns.length === 1 ? ' slowdown' : ' slowdowns') +
    ' \u00b7 ' + sc.cells + ' cells';
  el('plan-note').textContent = S.piano ? '' : sc.plan_note;
  el('plan-note').hidden = !!S.piano;
  const nota = el('rows-note'), superate = sc.rows.state === 'stale', banner = bannerSuperate();
  nota.textContent = sc.rows.state === 'linked' ? 'Objects are linked to the rows of ' + sc.rows.files.join(' and ') + '.' :
    sc.rows.note;
  nota.hidden = superate;
  banner.textContent = superate ? sc.rows.note : '';
  banner.hidden = !superate;
}

// The note that the descriptions are stale, as a banner above the drawing:
// until they compile to the files shown again, no click shows a row. The plan
// gives up the banner's height, so that the bands stay in the window.
function bannerSuperate() {
  const b = el('stale-banner');
  if (b) return b;
  const nuova = nuovo('p', null, 'banner');
  nuova.id = 'stale-banner';
  nuova.setAttribute('role', 'status');
  el('drawing').insertBefore(nuova, el('plan-panel'));
  new ResizeObserver(function () {
    el('drawing').style.setProperty('--banner', (nuova.hidden ? 0 : nuova.offsetHeight + 8) + 'px');
  }).observe(nuova);
  return nuova;
}

// Every station, in slot order, as a list to go to any of them.
function scriviStazioni() {
  const lista = el('station-list');
  svuota(lista);
  stato.scenario.stazioni.forEach(function (st) {
    const li = document.createElement('li');
    const b = nuovo('button', st.nome || '(no name)');
    b.type = 'button';
    b.dataset.slot = st.slot;
    b.addEventListener('click', function () { scegliStazione(st); });
    li.appendChild(b);
    const ora = oraDelGiorno(st.s.orario);
    li.appendChild(nuovo('span', ' km ' + chilometroAlMetro(st.s.posizione) + ' \u00b7 kind ' + st.s.tipo +
      (ora ? ' \u00b7 ' + ora : ''), 'km'));
    lista.appendChild(li);
  });
}
