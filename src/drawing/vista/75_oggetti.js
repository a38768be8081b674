// An object picked on a panel or from the list: its values, and the row of
// the descriptions that placed it (or why there is none to show).

function descriviRiga(contenitore, r, nota) {
  const righe = stato.scenario.sc.rows;
  if (righe.state === 'linked' && r) {
    const file = righe.files[r[1]];
    contenitore.appendChild(nuovo('p', file + ':' + r[2] + ':', 'place'));
    contenitore.appendChild(nuovo('pre', r[3]));
  } else if (righe.state === 'linked') {
    contenitore.appendChild(nuovo('p', nota || 'no description row placed it', 'note'));
  } else {
    contenitore.appendChild(nuovo('p', righe.note, 'note'));
  }
}

// A slot's or a cell's fields, as dump names them; a station's time of day
// as hh:mm:ss with the stored seconds beside it.
function tabellaCampi(campi) {
  const tabella = document.createElement('table');
  Object.keys(campi).forEach(function (k) {
    const tr = document.createElement('tr');
    tr.dataset.field = k;
    tr.appendChild(nuovo('th', k));
    const ora = k === 'orario' ? oraDelGiorno(campi[k]) : null;
    tr.appendChild(nuovo('td', ora ? ora + ' (' + campi[k] + ')' : campi[k]));
    tabella.appendChild(tr);
  });
  return tabella;
}

// `cosa` is {slot} for a station or a kilometre reference, {cella} for what
// a track cell holds, or null for the hint alone.
function mostraOggetto(cosa) {
  const corpo = el('details-body'), S = stato.scenario;
  svuota(corpo);
  stato.selezionato = cosa;
  if (!cosa) {
    corpo.appendChild(nuovo('p', 'Click a station, a signal or any object to see its values and the row that placed it.', 'note'));
    return;
  }
  if (cosa.slot !== undefined) {
    const st = S.sc.stations.filter(function (s) { return s.slot === cosa.slot; })[0] ||
      S.sc.kilometres.slots.filter(function (s) { return s.slot === cosa.slot; })[0];
    if (!st) return;
    let titolo = st.role + (st.role.indexOf('station') === 0 && st.nome ? ': ' + st.nome : '');
    if (st.role === 'kilometre reference') titolo += ' at ' + conSeparatori(st.inizio) + ' m, km ' +
      chilometroAlMetro(st.inizio);
    corpo.appendChild(nuovo('h3', titolo));
    const ora = st.role.indexOf('station') === 0 ? oraDelGiorno(st.orario) : null;
    if (ora) corpo.appendChild(nuovo('p', 'timetable ' + ora, 'time'));
    descriviRiga(corpo, S.righeSlot.get(cosa.slot));
    corpo.appendChild(tabellaCampi(st));
    corpo.dataset.slot = cosa.slot;
    delete corpo.dataset.cell;
  } else {
    const o = S.oggetti.get(cosa.cella);
    corpo.appendChild(nuovo('h3', o.kind + (o.metre >= 0 ? ' at ' + conSeparatori(o.metre) + ' m' : '') +
      ' (cell ' + cosa.cella + ')'));
    if (o.text_slot !== undefined && S.testiCartelli[o.text_slot] !== undefined) {
      corpo.appendChild(nuovo('pre', S.testiCartelli[o.text_slot]));
    }
    const aggiunta = S.aggiunte.get(cosa.cella);
    descriviRiga(corpo, S.righeCelle.get(cosa.cella), aggiunta ? 'added by the finishing pass: ' + aggiunta : null);
    corpo.appendChild(tabellaCampi(o));
    corpo.dataset.cell = cosa.cella;
    delete corpo.dataset.slot;
  }
}
