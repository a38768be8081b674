// A live page's messages: the compilation's problems above the drawing (or
// alone, before any good compilation), its warnings beside it; each with
// FILE:LINE, its row with the field its column points at marked, and the
// explain hint.

// The row wraps with its panel, so the field is marked in the row itself: a
// caret on a line of its own would stand under other text once the row
// breaks. The mark runs from the column to the field's end (its comma, the
// blanks before it left out); a column past the row's end marks a blank
// after it. Columns count characters, as the row's own text does.
function rigaMarcata(riga, colonna) {
  const pre = nuovo('pre', null, 'row');
  const c = Array.from(riga);
  if (!(colonna > 0)) {
    pre.textContent = riga;
    return pre;
  }
  const i = Math.min(colonna - 1, c.length);
  let j = i;
  while (j < c.length && c[j] !== ',') ++j;
  while (j > i + 1 && c[j - 1] === ' ') --j;
  j = Math.max(j, Math.min(i + 1, c.length));
  pre.appendChild(document.createTextNode(c.slice(0, i).join('')));
  const segno = nuovo('mark', i < c.length ? c.slice(i, j).join('') : ' ', 'caret');
  segno.title = 'column ' + colonna;
  pre.appendChild(segno);
  pre.appendChild(document.createTextNode(c.slice(j).join('')));
  return pre;
}

function mostraMessaggi(dati) {
  const vivo = dati.live || {}, errori = vivo.errors || [], avvisi = vivo.warnings || [];
  const scrivi = function (contenitore, m, errore) {
    const li = document.createElement('li');
    const dove = m.file ? m.file + (m.line ? ':' + m.line : '') + ': ' : '';
    const testa = errore ? 'error' + (m.code ? ' ' + m.code : '') + (m.where ? ' ' + m.where : '') + ': ' : 'warning: ';
    li.appendChild(nuovo('span', dove, 'place'));
    li.appendChild(nuovo('span', testa + (m.note || '') + m.message, 'message-text'));
    if (m.row) li.appendChild(rigaMarcata(m.row, m.column));
    if (m.explain) li.appendChild(nuovo('div', m.explain, 'hint'));
    contenitore.appendChild(li);
  };
  const lista = el('messages-list');
  svuota(lista);
  errori.forEach(function (m) { scrivi(lista, m, true); });
  if (vivo.trouble) lista.appendChild(nuovo('li', vivo.trouble, 'message-text'));
  const problemi = errori.length > 0 || !!vivo.trouble;
  el('messages').hidden = !problemi;
  el('messages-title').textContent = vivo.drawing === 'last good'
    ? 'Compilation ' + vivo.compilation + ': ' + vivo.summary + '. The drawing below is the last good compilation.'
    : 'Compilation ' + vivo.compilation + ': ' + (vivo.summary || vivo.outcome || '') + '. Nothing to draw yet.';
  const listaAvvisi = el('warnings-list');
  svuota(listaAvvisi);
  avvisi.forEach(function (m) { scrivi(listaAvvisi, m, false); });
  el('warnings').hidden = !avvisi.length;
  if (vivo.compilation) document.body.dataset.compilation = String(vivo.compilation);
}
