// The page's elements: found by id, made with their text, emptied; and the
// colours of the style sheet, which the canvases draw with.

function el(id) { return document.getElementById(id); }

function nuovo(tag, testo, classe) {
  const e = document.createElement(tag);
  if (testo !== undefined && testo !== null) e.textContent = String(testo);
  if (classe) e.className = classe;
  return e;
}

function svuota(e) { while (e.firstChild) e.removeChild(e.firstChild); }

function leggiColori() {
  const stile = getComputedStyle(document.documentElement);
  ['ink', 'muted', 'paper', 'panel', 'rule', 'grid', 'line', 'beyond', 'station', 'station-area', 'signal',
    'slowdown', 'board', 'signboard', 'abatement', 'kilometre', 'scenery', 'speed', 'gradient', 'adhesion',
    'found', 'pointer'].forEach(function (n) { stato.colori[n] = stile.getPropertyValue('--' + n).trim(); });
}
