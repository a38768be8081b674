// The search for a station by any part of its name, and the station found
// or picked from the list: marked, shown with its values, brought into view.

// The same text searched again shows its next station.
function cerca(testo) {
  const risultato = el('search-result'), S = stato.scenario, ricerca = stato.ricerca;
  const chiave = normalizza(testo.trim());
  if (!S || !chiave) { risultato.textContent = ''; return; }
  const trovate = S.stazioni.filter(function (st) { return st.chiave.indexOf(chiave) >= 0; });
  if (!trovate.length) {
    risultato.textContent = 'no station matches \u201c' + testo.trim() + '\u201d';
    return;
  }
  ricerca.indice = chiave === ricerca.ultima ? (ricerca.indice + 1) % trovate.length : 0;
  ricerca.ultima = chiave;
  const st = trovate[ricerca.indice];
  risultato.textContent = (st.nome || 'station ' + st.slot) + (trovate.length > 1 ? ' (' + (ricerca.indice + 1) + ' of ' +
    trovate.length + '; Enter for the next)' : '');
  scegliStazione(st);
}

function scegliStazione(st) {
  stato.trovata = st.slot;
  vaiAllaStazione(st.s);
  mostraOggetto({ slot: st.slot });
  disegnaTutto();
}

// The station and its area in the middle of the bands and of the plan, with
// room around them.
function vaiAllaStazione(s) {
  const vb = stato.vistaBande, vp = stato.vistaPiano, t = stato.tele.piano;
  const a = Math.min(s.inizio, s.posizione), b = Math.max(s.fine, s.posizione), largo = Math.max(b - a, 400) + 1600;
  vb.m0 = (a + b) / 2 - largo;
  vb.m1 = (a + b) / 2 + largo;
  limitaBande();
  const p = stato.scenario.piano ? puntoAlMetro(s.posizione) : null;
  if (p) {
    vp.cx = p.x;
    vp.cy = p.y;
    vp.scala = limitaScala(Math.min(t.w, t.h) * 0.6 / largo);
  }
}
