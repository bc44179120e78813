// The spells a party unit can cast: the member's list on its path, less the
// spells its level or its class changes do not yet allow. Rebuilt whenever
// a party unit is made or its level changes.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr int SPELL_IDS = 36;        // ids 0..35 have a learning level
inline constexpr int SPELLS_PER_UNIT = 10;

// The ten spells of member m (1..12) on path p (0 A, 1 B); 0 = none. This
// table and the next are writable: Tactical Mode patches entries in place.
extern s32 SpellLearnTable[13][2][SPELLS_PER_UNIT];
// The level each spell id needs; 0 for id 0 and ids 33..35.
extern u8 SpellLevelTable[SPELL_IDS];

// Fills the spells of a unit whose characterId is 1..12; other units keep
// theirs.
void BuildSpellList(BattleUnit* unit);

}  // namespace KS_EDITION_NS
