// The spell dump: a line per rebuilt spell list under KS_SPELL_DUMP, for
// balance work. Default until the combat diagnostics are built: nothing is
// written.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

void PC_SpellDump(int characterId, int category, int level, int pathB, int advFirst, int advSecond,
                  const u8* spells);

}  // namespace KS_EDITION_NS
