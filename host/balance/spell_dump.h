// The spell dump: a line per rebuilt spell list while KS_SPELL_DUMP is set
// (any value, looked up once, at the first call), for balance work.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// `spells` are the unit's ten spell ids as built.
void PC_SpellDump(int characterId, int category, int level, int pathB, int advFirst, int advSecond,
                  const u8* spells);

}  // namespace KS_EDITION_NS
