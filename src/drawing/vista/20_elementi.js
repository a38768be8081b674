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

// Shows a floating box `scarto` pixels below and right of the point (x, y),
// or on the point's other side where the window would cut it.
function mostraAccanto(box, x, y, scarto) {
  box.hidden = false;
  const w = box.offsetWidth, h = box.offsetHeight;
  let X = x + scarto, Y = y + scarto;
  if (X + w > window.innerWidth - 4) X = x - w - scarto;
  if (Y + h > window.innerHeight - 4) Y = Math.max(4, y - h - scarto);
  box.style.left = Math.max(4, X) + 'px';
  box.style.top = Y + 'px';
}

function leggiColori() {
  const stile = getComputedStyle(document.documentElement);
  ['ink', 'muted', 'paper', 'panel', 'rule', 'grid', 'line', 'beyond', 'station', 'station-area', 'signal',
    'slowdown', 'board', 'signboard', 'abatement', 'kilometre', 'scenery', 'speed', 'gradient', 'adhesion',
    'found', 'pointer'].forEach(function (n) { stato.colori[n] = stile.getPropertyValue('--' + n).trim(); });
}
