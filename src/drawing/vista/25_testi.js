// Texts for people: lengths in metres or kilometres, whole numbers with thin
// separators, and names matched whatever their case and accents.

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
