// The spell tables (the amount a damage or healing spell deals to one target
// is logic/combat/hit_amounts.h's). Both tables are writable copies of their start-up values: the
// balance values patch them in place.
#pragma once

#include <array>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr int SPELL_RECORDS = 80;         // spell and item ids 0..79
inline constexpr int SPELL_EFFECT_RECORDS = 73;  // ids 0..72
inline constexpr int SPELL_SOUNDS = 72;          // ids 0..71

struct SpellRecord {
  u8 areaKind;    // 1 one tile, 2 an area
  u8 targetKind;  // which units an area collects
  u8 range;       // 255 reaches every tile
  u8 field;       // area size; 255 every tile
  u8 level;
  u8 mpCost;
};
static_assert(sizeof(SpellRecord) == 6);

struct SpellEffectRecord {
  s16 main;      // kind spawned at the caster at the release point; 60 none
  s16 target;    // kind spawned on a target that stays standing
  s16 defeat;    // kind spawned on a defeated target, or when a status fails
  s16 amount;    // magic points restored (categories 10 and 11)
  s16 category;  // 0 damage, 1 healing, 3 counter, 4 bind, 5..11 support
};
static_assert(sizeof(SpellEffectRecord) == 10);

inline constexpr s16 SPELL_DAMAGE = 0;
inline constexpr s16 SPELL_HEALING = 1;

extern std::array<SpellRecord, SPELL_RECORDS> SpellRecords;
extern std::array<SpellEffectRecord, SPELL_EFFECT_RECORDS> SpellEffectTable;

// Sound words of a spell's use: the XA track of its cast (the magic action
// first issues the word + 0x1000, which prepares the track) and of each
// target it reaches (0: none). Writable copies, patched in place like the
// records.
extern std::array<s16, SPELL_SOUNDS> CastSound;
extern std::array<s16, SPELL_SOUNDS> HitSound;
// The words of `spell`; 0 for an id outside the tables.
s16 CastSoundOf(int spell);
s16 HitSoundOf(int spell);

// The spell or usable item of the action under way.
extern s16 currentSpell;

}  // namespace KS_EDITION_NS
