// The 12 bytes the battle entry and the results screen keep beside the
// roster; an in-battle save stores and restores them unchanged.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int BATTLE_TABLE_BYTES = 12;
extern u8 BattleTable[BATTLE_TABLE_BYTES];

}  // namespace KS_EDITION_NS
