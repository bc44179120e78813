/*
 * Turns each animation-set row of pool offsets into a table of pointers into the frame-sequence
 * pool, leaving an entry null where its offset names no sequence.
 */
#include "logic/core/anim_set_data.h"

#include <algorithm>

namespace KS_EDITION_NS {

void BuildAnimSetTables(const AnimSetRow* rows, int sets, const u8* pool, std::size_t poolBytes, AnimSetTable* out) {
  for (int s = 0; s < sets; ++s) {
    const AnimSetRow& row = rows[s];
    AnimSetTable& t = out[s];
    t = {};
    t.count = std::min<u16>(row.count, ANIM_SET_MAX_ENTRIES);
    for (int e = 0; e < t.count; ++e) {
      const u16 at = row.offsets[e];
      t.entries[e] = at != ANIM_SEQUENCE_NONE && at < poolBytes ? pool + at : nullptr;
    }
  }
}

}  // namespace KS_EDITION_NS
