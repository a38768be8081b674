// The layers a reader shows or hides, and the legend that lists them, each
// with its swatch, as buttons.

const strati = [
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

function scriviLegenda() {
  const ul = el('legend-list');
  strati.forEach(function (s) { stato.visibile[s.id] = true; });
  strati.forEach(function (s) {
    const li = document.createElement('li');
    const b = nuovo('button');
    b.type = 'button';
    b.setAttribute('aria-pressed', 'true');
    b.dataset.layer = s.id;
    // The swatches are the page's own constant markup, never scenario text.
    const sw = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    sw.setAttribute('viewBox', '0 0 26 14');
    sw.setAttribute('aria-hidden', 'true');
    sw.innerHTML = s.sw;
    b.appendChild(sw);
    b.appendChild(nuovo('span', s.nome));
    b.title = 'show or hide: ' + s.nome;
    b.addEventListener('click', function () {
      stato.visibile[s.id] = !stato.visibile[s.id];
      b.setAttribute('aria-pressed', stato.visibile[s.id] ? 'true' : 'false');
      disegnaTutto();
    });
    li.appendChild(b);
    ul.appendChild(li);
  });
}
