// Texts for people: lengths in metres or kilometres, whole numbers with thin
// separators, times of day, and names matched whatever their case and accents.

// Text matched whatever its case and accents: a capital E with a grave accent finds e.
function normalizza(t) {
  return String(t).normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
}

function metriLeggibili(m) {
  const a = Math.abs(m);
  const t = a >= 1000 ? (a / 1000).toLocaleString('en', { maximumFractionDigits: 3 }) + ' km' : a + ' m';
  return (m < 0 ? '-' : '') + t;
}

function conSeparatori(n) { return Math.round(n).toLocaleString('en').replace(/,/g, '\u202f'); }

// A time of day in seconds as the train sheet writes it, hh:mm:ss; null for
// none (a station without a timetable time stores 0). Hours past 23 are
// shown as stored, as dump shows them.
function oraDelGiorno(secondi) {
  if (!(secondi > 0)) return null;
  const due = function (n) { return (n < 10 ? '0' : '') + n; };
  return due(Math.floor(secondi / 3600)) + ':' + due(Math.floor(secondi / 60) % 60) + ':' + due(secondi % 60);
}
