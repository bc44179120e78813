/*
 * Picks the spells a party unit may cast. It takes the member's ten-entry list for its path from
 * SpellLearnTable and keeps each entry only if the unit's level reaches that spell's
 * SpellLevelTable level. Spells needing levels 11..20 also need the member's first class change,
 * and those above 20 need both changes. In Tactical Mode, member 1 holding weapon 84 also gets
 * spell 45. Both tables can be rewritten in place by the balance patches, so each rebuild follows
 * the current values.
 */
#include "logic/units/spell_list.h"

#include "host/balance/spell_dump.h"
#include "host/balance/tactical_mode.h"
#include "logic/units/party_roster.h"
#include "logic/core/battle_units.h"
#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kTacticalWeapon = 84;  // in Tactical Mode it teaches the first member a spell
constexpr int kTacticalSpell = 45;

}  // namespace

s32 SpellLearnTable[13][2][SPELLS_PER_UNIT] = {
    {},
    {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
    {}, {},
    {{6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {6, 7, 8, 26, 27, 28, 29, 30, 31, 32}},
    {{16, 17, 18, 19, 20, 21, 22, 23, 24, 25}, {16, 17, 18, 26, 27, 28, 29, 30, 31, 32}},
    {}, {}, {}, {},
    {{16, 17, 18, 19, 20, 21, 22, 23, 24, 25}, {16, 17, 18, 26, 27, 28, 29, 30, 31, 32}},
    {{6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {6, 7, 8, 26, 27, 28, 29, 30, 31, 32}},
    {},
};

u8 SpellLevelTable[SPELL_IDS] = {
    0,                                        // no spell
    1,  8,  14, 18, 23,                       // 1..5
    1,  8,  10, 12, 14, 16, 19, 21, 23, 25,   // 6..15
    1,  8,  10, 12, 13, 16, 18, 20, 22, 25,   // 16..25
    12, 15, 17, 19, 21, 23, 25,               // 26..32
    0,  0,  0,
};

void BuildSpellList(BattleUnit* unit) {
  TraceService("BuildSpellList", {unit->id});
  const int c = unit->characterId;
  const PartyMember* m = RosterMember(c);
  // Without a roster record the unit's spells are left as they were.
  if (!m) return;
  // Rows 0, 2, 3, 6..9 and 12 are all zeros, so those members end with ten empty slots.
  const s32* learn = SpellLearnTable[c][m->pathB ? 1 : 0];
  for (int i = 0; i < SPELLS_PER_UNIT; ++i) {
    const s32 s = learn[i];
    // An id outside 0..35 counts as needing level 0; id 0 needs 0 and is stored as 0.
    const int need = s >= 0 && s < SPELL_IDS ? SpellLevelTable[s] : 0;
    bool keep = unit->level >= need;
    // Example: with spell 13 patched to level 12, a level-15 member without advFirst gets 0 in
    // that slot.
    if (need >= 11 && need <= 20 && !m->advFirst) keep = false;
    if (need > 20 && (!m->advFirst || !m->advSecond)) keep = false;
    unit->spells[i] = keep ? static_cast<u8>(s) : 0;
  }
  if (gTacticalMode && c == 1 && unit->equipment[SLOT_WEAPON] == kTacticalWeapon) {
    // Only the first empty slot gets spell 45; with all ten slots filled nothing is added.
    for (u8& s : unit->spells)
      if (s == 0) {
        s = kTacticalSpell;
        break;
      }
  }
  PC_SpellDump(c, unit->unitCategory, unit->level, m->pathB, m->advFirst, m->advSecond, unit->spells);
}

}  // namespace KS_EDITION_NS
