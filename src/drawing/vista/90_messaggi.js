// A live page's messages: the compilation's problems above the drawing (or
// alone, before any good compilation), its warnings beside it; each with
// FILE:LINE, its row with a caret under the field, and the explain hint.

function mostraMessaggi(dati) {
  const vivo = dati.live || {}, errori = vivo.errors || [], avvisi = vivo.warnings || [];
  const scrivi = function (contenitore, m, errore) {
    const li = document.createElement('li');
    const dove = m.file ? m.file + (m.line ? ':' + m.line : '') + ': ' : '';
    const testa = errore ? 'error' + (m.code ? ' ' + m.code : '') + (m.where ? ' ' + m.where : '') + ': ' : 'warning: ';
    li.appendChild(nuovo('span', dove, 'place'));
    li.appendChild(nuovo('span', testa + (m.note || '') + m.message, 'message-text'));
    if (m.row) {
      let riga = m.row;
      if (m.column > 0) riga += '\n' + new Array(m.column).join(' ') + '^';
      li.appendChild(nuovo('pre', riga));
    }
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
