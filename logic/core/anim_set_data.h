// Animation sets as the initial data carries them: per set a row of an
// entry count and as many offsets into a pool of byte frame sequences (the
// sequences `StepActorAnimation` plays). The game's set tables are built
// from such a record once the data file is in (docs/initial-data.md).
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "logic/core/object_views.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 ANIM_SEQUENCE_NONE = 0xFFFF;  // an entry without a sequence
// Zero bytes kept after every pool: a sequence that runs to the pool's end
// reads its end marker there, never past the pool.
inline constexpr std::size_t ANIM_POOL_GUARD = 8;

// One set of the record (62 bytes, little-endian like every record).
struct AnimSetRow {
  u16 count;                             // entries in use, 0..30
  u16 offsets[ANIM_SET_MAX_ENTRIES];     // into the pool; ANIM_SEQUENCE_NONE: none
};
static_assert(sizeof(AnimSetRow) == 62);

// Fills `out[0..sets)` from the rows: each entry points at its sequence in
// `pool`. A count above 30 is cut to 30; an offset at or past `poolBytes`,
// or ANIM_SEQUENCE_NONE, gives a null entry (the empty sequence). The pool
// must be followed by ANIM_POOL_GUARD zero bytes.
void BuildAnimSetTables(const AnimSetRow* rows, int sets, const u8* pool, std::size_t poolBytes, AnimSetTable* out);

}  // namespace KS_EDITION_NS
