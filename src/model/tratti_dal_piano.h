// The reader of a plan file straight into the stretches that draw it: one pass
// over its bytes, both components side by side, with the damage check of the
// per-metre decoding folded in. No per-metre copy of the plan is made, so a
// plan of a million metres is read at the pace of its bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "model/tracciato_piano.h"
#include "platform/errore_file.h"

// The curvature that steps the point (x, y) from the two last points of `p`,
// bit for bit as disegna_metri steps it: `prima` first (most metres turn like
// the one before them), then straight track and the six classes each way;
// nullopt when none of them gives those bits.
std::optional<double> curvatura_del_passo(const passo_piano& p, double x, double y, double prima);

// The stretches of a plan file in the form every compiled plan has: metres 0
// and 1 the integers (0, 0) and (0, 1); then metres 2 to D, each stepped from
// the two before it by one curvature, and each within the bounds controlla_piano
// sets; then empty metres up to L. Anything else gives nullopt: the per-metre
// decoding then reads the file for what it holds and where it is damaged.
// The stretches end at D, turned alike ones merged, as aggiungi_tratto lays them.
std::optional<tracciato_piano> tratti_del_piano(std::span<const uint8_t> byte);

// The same, read from the file a block at a time (its two components through
// two handles), so that a plan is never held whole in memory.
struct tratti_dal_file {
  std::optional<errore_file> errore;      // the file could not be read
  std::optional<tracciato_piano> tratti;  // nullopt: not in the form above
};
tratti_dal_file tratti_del_file_piano(const std::filesystem::path& file);
