// The rules the page shares with the tool's own drawings: the round step of a
// scale or an axis (passo_rotondo, disegno_linea.h) and the kilometre reading
// along the line (lettura_chilometrica.h). The browser tests hold each to the
// values the tool gives for the same inputs.

// 1, 2 or 5 times a power of ten, the smallest not below `almeno`.
function passoRotondo(almeno) {
  if (!(almeno > 0)) return 1;
  const p = Math.pow(10, Math.floor(Math.log10(almeno)));
  const f = [1, 2, 5, 10];
  for (let i = 0; i < f.length; ++i) if (f[i] * p >= almeno * (1 - 1e-9)) return f[i] * p;
  return 10 * p;
}

// The counts of the data's "kilometres" in the order they begin along the line.
function contiChilometrici(chilometri) {
  return chilometri.counts.slice().sort(function (a, b) { return a.from - b.from; });
}

// The reading at a metre, in metres: the last count begun there holds (the
// first one before any has begun); none at all reads the metre itself.
function letturaChilometrica(conti, metro) {
  if (!conti.length) return metro;
  let scelto = conti[0];
  for (let i = 0; i < conti.length; ++i) if (conti[i].from <= metro) scelto = conti[i];
  return scelto.base + scelto.sign * metro;
}

// A reading as the train sheet writes it: kilometres, a point, three digits of metres.
function testoChilometrico(lettura) {
  const a = Math.abs(lettura);
  let m = String(a % 1000);
  while (m.length < 3) m = '0' + m;
  return (lettura < 0 ? '-' : '') + Math.floor(a / 1000) + '.' + m;
}
