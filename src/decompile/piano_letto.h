// A plan file as the decompiler holds it: the stretches read back from it,
// from which its curve rows are written and against which a compilation's
// plan is compared.
#pragma once

#include <string>

#include "model/tracciato_piano.h"

struct piano_letto {
  tracciato_piano tratti;
  // True when the stretches draw every byte of the file (it was read in one
  // pass); otherwise the stretches go only as far as they explain `metri`.
  bool esatto = false;
  piano_per_metro metri;  // the file metre by metre, when not esatto
  std::string problema;   // where the curve rows stop explaining the plan
};

// A plan read in one pass (tratti_del_piano): its stretches draw it.
piano_letto piano_esatto(tracciato_piano tratti);

// A plan out of the usual form, decoded metre by metre: the stretches that
// step its metres 2 to L - 2, up to the first metre that is not a drawn point
// or that no curvature steps.
piano_letto piano_dai_metri(piano_per_metro metri);
