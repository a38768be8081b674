// The plan's stretches for the decompiler, from either reading of the file.
#include "decompile/piano_letto.h"

#include "model/tratti_dal_piano.h"

namespace {

// Message naming a plan metre that the stretches do not draw; both readings record it in
// `problema`.
std::string non_disegnato(int64_t m) { return "plan metre " + std::to_string(m) + " is not a drawn point"; }

}  // namespace

piano_letto piano_esatto(tracciato_piano tratti) {
  piano_letto p;
  p.tratti = std::move(tratti);
  p.esatto = true;
  // A line's curve rows and its completion draw every metre up to L - 2.
  const int32_t L = p.tratti.ultimo_metro;
  // prossimo_metro minus one is taken as the last metre the stretches draw. For L = 10 they must
  // reach metre 8; if they stop at 6, the problem names metre 7.
  const int32_t disegnato = prossimo_metro(p.tratti) - 1;
  // Plans with L below 4 are not checked here.
  if (L >= 4 && disegnato < L - 2) p.problema = non_disegnato(disegnato + 1);
  return p;
}

piano_letto piano_dai_metri(piano_per_metro metri) {
  piano_letto p;
  p.metri = std::move(metri);
  const piano_per_metro& t = p.metri;
  p.tratti.ultimo_metro = t.ultimo_metro;
  const int64_t L = t.ultimo_metro;
  // With L below 3 the range 2 to L - 2 is empty, so the stretches stay empty and no problem is
  // recorded.
  if (L < 3) return p;
  const auto& x = t.valore[0];
  const auto& y = t.valore[1];
  double k = 0;
  // Metres 0 and 1 are not stepped. Each step uses the two previous metres and the curvature of
  // the previous step, starting from 0.
  for (int64_t m = 2; m <= L - 2; ++m) {
    const auto i = static_cast<size_t>(m);
    // A component not tagged real stops the reading at that metre, and the stretches found so far
    // are kept.
    if (t.tag[0][i] != tag_reale || t.tag[1][i] != tag_reale) {
      p.problema = non_disegnato(m);
      break;
    }
    const passo_piano passo{x[i - 1], y[i - 1], x[i - 2], y[i - 2]};
    const std::optional<double> nuova = curvatura_del_passo(passo, x[i], y[i], k);
    if (!nuova) {
      p.problema = "plan metre " + std::to_string(m) + " follows from no curvature of the six classes";
      break;
    }
    k = *nuova;
    aggiungi_tratto(p.tratti, static_cast<int32_t>(m), k);
  }
  return p;
}
