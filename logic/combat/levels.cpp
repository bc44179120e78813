/*
 * Derives a unit's level, ratings, shown stats and experience percentage from its experience and
 * growth, and hands out collected experience. ApplyLevelUp is the shared step: it takes the level
 * from ExperienceTable, then the shown stats from the per-category base tables, then expPercent.
 * CollectExperience adds gState.combatWork and reapplies; on a level change it rerolls growth and
 * reapplies again. It brackets this with CarryHpOverLevelUp mode 0 before and mode 1 after, so the
 * missing hit points carry across. RefreshRosterUnit builds a side-1 battle unit from a roster
 * member.
 */
#include "logic/combat/levels.h"

#include <algorithm>
#include <cstring>

#include "host/balance/tactical_mode.h"
#include "host/balance/tier_hooks.h"
#include "host/lang/langpack.h"
#include "host/start/kernel.h"
#include "logic/units/party_roster.h"
#include "logic/units/spell_list.h"
#include "logic/units/unit_types.h"
#include "logic/units/experience.h"
#include "logic/text/number_text.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/render/roster_sprites.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

// These tables are indexed by unitCategory; Base reads 0 for a category past the table.
std::array<s16, STAT_BASE_ENTRIES> HitPointBase = {700, 800, 650, 630, 750, 550, 500, 700, 900};
std::array<s16, STAT_BASE_ENTRIES> AttackBase = {1150, 1300, 900, 1000, 1400, 650, 750, 0, 1800};
std::array<s16, STAT_BASE_ENTRIES> DefenceBase = {1000, 1400, 850, 800, 1100, 550, 600, 500, 1750};
std::array<s16, STAT_BASE_ENTRIES> FourthBase = {1000, 750, 1150, 950, 1050, 1200, 1225, 0, 2500};
std::array<u8, MP_FACTOR_ENTRIES> MpFactor = {0, 0, 1, 0, 0, 2, 2, 1};

namespace {

// The remembered shown hit points and maximum, from mode 0 to mode 1.
s32 gCarriedHp = 0;
s32 gCarriedMax = 0;

s32 Base(const std::array<s16, STAT_BASE_ENTRIES>& table, int category) {
  return category >= 0 && category < STAT_BASE_ENTRIES ? table[category] : 0;
}

s32 HealthScale(const BattleUnit* unit) {
  s32 h = Base(HitPointBase, unit->unitCategory);
  // Example: base 700, level 5 and growth 100 give 3500 + 700 = 4200.
  return unit->level * h + unit->growth[0] * h / 100;
}

// The product is widened to 64 bits so health times scale cannot overflow before the division.
s32 ShownHp(s32 health, s32 scale) { return static_cast<s32>(static_cast<s64>(health) * scale / 1000000); }

// Example: base 1150, k 3 and growth 100 give (1150 + 1149 + 383) / 100 = 26.
s32 Grown(s32 base, int k, int growth) { return (base + k * (base / 3) + growth * (base / 3) / 100) / 100; }

int PercentToNextLevel(const BigNumber& experience, int level) {
  BigNumber progress = experience, span = ExperienceTable[level];
  SubtractBigNumber(&progress, &ExperienceTable[level - 1]);
  SubtractBigNumber(&span, &ExperienceTable[level - 1]);
  // Finds the span's first non-zero digit and divides the two digits from there as one 32-bit
  // value. A progress digit of 100 or more is divided alone, because only below 100 does the
  // two-digit value times 100 stay under 2^32.
  int k = 0;
  while (k < 6 && span.digits[k] == 0) ++k;
  if (progress.digits[k] >= 100) return span.digits[k] ? progress.digits[k] * 100 / span.digits[k] : 0;
  u32 divisor = static_cast<u32>(span.digits[k]) * 65536u + span.digits[k + 1];
  if (divisor == 0) return 0;
  return static_cast<int>((static_cast<u32>(progress.digits[k]) * 65536u + progress.digits[k + 1]) * 100u / divisor);
}

int DigitsFor(int n) { return n <= 9 ? 1 : n <= 99 ? 2 : n <= 999 ? 3 : 4; }

}  // namespace

void ApplyLevelUp(BattleUnit* unit) {
  unit->attackRating = 8500 + 15 * unit->growth[1];
  unit->rating3 = 8500 + 15 * unit->growth[3];
  // The ratings depend on growth alone. The level must be set next because the shown stats below
  // read it.
  unit->defenceRating = 7500 + 15 * unit->growth[2] + 10 * unit->growth[0];
  unit->level = static_cast<u8>(LevelFromExperience(unit->experience));

  int c = unit->unitCategory;
  s32 h = Base(HitPointBase, c), a = Base(AttackBase, c), d = Base(DefenceBase, c), f = Base(FourthBase, c);
  s32 hp;
  s16* shown = unit->shownStats;
  if (unit->level == 1) {
    // Level 1 reads the base tables directly; for example, a base of 700 gives a maximum of 700 /
    // 50 = 14 hit points.
    hp = 2 * (unit->healthRatio / 100) * h / 10000;
    shown[1] = static_cast<s16>(h / 50);
    shown[2] = static_cast<s16>(a / 100);
    shown[3] = static_cast<s16>(d / 100);
    shown[4] = static_cast<s16>(f / 100);
  } else {
    int k = unit->level - 2;
    s32 t = HealthScale(unit);
    hp = ShownHp(unit->healthRatio, t);
    shown[1] = static_cast<s16>(t / 100);
    shown[2] = static_cast<s16>(Grown(a, k, unit->growth[1]));
    shown[3] = static_cast<s16>(Grown(d, k, unit->growth[2]));
    shown[4] = static_cast<s16>(Grown(f, k, unit->growth[3]));
  }
  // A living unit never shows 0 hit points.
  if (hp == 0 && unit->healthRatio != 0) hp = 1;
  shown[0] = static_cast<s16>(hp);
  // Example: level 3, 40% of the way to level 4, gives 240.
  unit->expPercent = static_cast<u16>((unit->level - 1) * 100 + PercentToNextLevel(unit->experience, unit->level));
}

void RefreshRosterUnit(int member) {
  const PartyMember* m = RosterMember(member);
  if (!m) return;
  BattleUnit& u = gBattleUnits[member];
  u.id = static_cast<u8>(member);
  u.side = 1;
  u.experience = m->experience;
  // The level is set first because the class type depends on it. ApplyLevelUp runs last because it
  // reads the level, growth and health.
  u.level = static_cast<u8>(LevelFromExperience(m->experience));
  const int type = MemberClassType(member, u.level);
  const UnitTypeRow& row = UnitTypeOf(type);
  u.unitType = static_cast<s16>(type);
  u.characterId = row.characterId;
  u.unitTag = row.unitTag;
  u.unitCategory = row.unitCategory;
  for (int i = 0; i < 3; ++i) u.equipment[i] = m->equipment[i];
  u.carriedItems[0] = m->carriedItems[0];
  u.carriedItems[1] = m->carriedItems[1];
  u.dropItem = 0;
  std::copy(std::begin(m->growth), std::end(m->growth), u.growth);
  u.mp = u.maxMp = static_cast<s16>(PartyMagicPoints(&u));
  BuildSpellList(&u);
  u.healthRatio = UNIT_FULL_HEALTH;
  ApplyLevelUp(&u);
}

// Returns the first row whose comparison with the experience gives 0.
int LevelFromExperience(const BigNumber& experience) {
  int level = 0;
  while (level < EXPERIENCE_ROWS && CompareBigNumber(&ExperienceTable[level], &experience) != 0) ++level;
  // Experience at the last threshold or beyond stays at the last level that
  // has a threshold above it.
  return level >= EXPERIENCE_ROWS ? EXPERIENCE_ROWS - 1 : level;
}

int PartyMagicPoints(const BattleUnit* unit) {
  // characterId 1 uses entry 7 of MpFactor. Example: level 10 with factor 2 gives 20, and the
  // result is capped at 99.
  const int entry = unit->characterId == 1 ? 7 : unit->unitCategory;
  const int factor = entry < MP_FACTOR_ENTRIES ? MpFactor[entry] : 0;
  int mp = unit->level * factor;
  if (unit->unitCategory == 2 && gTacticalMode == 0) {
    const PartyMember* member = RosterMember(unit->characterId);
    if (member) mp += member->advFirst;
  }
  return mp > 99 ? 99 : mp;
}

void RerollGrowth(BattleUnit* unit) {
  if (unit->side == 1) {
    unit->maxMp = static_cast<s16>(PartyMagicPoints(unit));
  }
  // Takes one ConsoleRand draw per growth entry, giving each entry a value from 80 to 119.
  for (u16& g : unit->growth) g = static_cast<u16>(80 + ConsoleRand() % 40);
}

void CarryHpOverLevelUp(BattleUnit* unit, int mode) {
  if (mode == 0) {
    gCarriedHp = unit->shownStats[0];
    gCarriedMax = unit->shownStats[1];
    return;
  }
  if (unit->healthRatio == 0) return;
  // The goal keeps the same number of missing hit points: 30 of 40 before and a new maximum of 45
  // give a goal of 35. Health then rises one unit at a time until the shown value reaches the
  // goal.
  s32 goal = unit->shownStats[1] + gCarriedHp - gCarriedMax;
  if (unit->shownStats[0] >= goal) return;
  s32 t = HealthScale(unit);
  s32 health = unit->healthRatio;
  // Stops at full health: a goal the scale cannot reach must not run on.
  do {
    ++health;
  } while (health < UNIT_FULL_HEALTH && ShownHp(health, t) < goal);
  unit->healthRatio = static_cast<s16>(health);
  unit->shownStats[0] = static_cast<s16>(ShownHp(health, t));
}

int CollectExperience(BattleUnit* unit) {
  int before = unit->expPercent;
  CarryHpOverLevelUp(unit, 0);
  int old = unit->level;
  // Experience stops accruing at the chapter's level cap, but the stats are still reapplied.
  if (old < PC_TacticalLevelCap(gState.chapter)) AddBigNumber(&unit->experience, &gState.combatWork);
  ApplyLevelUp(unit);
  int changed = unit->level != old;
  if (changed) {
    // Growth is rerolled only once the new level is known, so ApplyLevelUp runs again to use the
    // new growth.
    RerollGrowth(unit);
    ApplyLevelUp(unit);
    BuildSpellList(unit);
    StartSpriteSheetDecode(unit->spriteSlot);
  }
  CarryHpOverLevelUp(unit, 1);
  // The amount shown is the change in expPercent, with each level counting as 100: going from 240
  // to 315 shows 75.
  if (unit->expPercent != before) ShowExperienceGained(unit->expPercent - before, EXPERIENCE_WINDOW);
  return changed;
}

// The width is clamped to 1..6 and the value to 0..limit-1, then written zero-padded and followed
// by four spaces with no terminator: 7 at width 3 gives "007    ".
void FormatPaddedNumber(s32 value, char* text, int width) {
  if (width < 1) width = 1;
  if (width > 6) width = 6;
  s32 limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  if (value < 0) value = 0;
  if (value >= limit) value = limit - 1;  // nines, never a byte past '9'
  for (int i = width - 1; i >= 0; --i) {
    text[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  std::memcpy(text + width, "    ", 4);
}

#if defined(KS_EDITION_JP)

void ShowExperienceGained(int n, int windowId) {
  static constexpr char kExperience[] = {'\x8C', '\x6F', '\x8C', '\xB1', '\x92', '\x6C'};
  static constexpr char kGained[] = {'\x82', '\xF0', '\x8A', '\x6C', '\x93', '\xBE', '\x81', '\x42', '\0'};
  static constexpr int kBoxWidth[4] = {120, 128, 144, 152};
  static constexpr int kBoxX[4] = {100, 96, 88, 84};
  int digits = DigitsFor(n);
  // The buffer holds the prefix, two bytes per digit for up to four digits, and a terminator.
  char text[sizeof kExperience + 2 * 4 + 1];
  std::memcpy(text, kExperience, sizeof kExperience);
  FormatFullWidthNumber(n, text + sizeof kExperience, digits);
  text[sizeof kExperience + 2 * digits] = '\0';
  // Each width and x pair centres the box on x 160; for example, width 120 at x 100.
  OpenTextBox(windowId, 0, 0, kBoxWidth[digits - 1], 36, kBoxX[digits - 1], 90, 0, 0);
  PrintWindowText(12, 11, 20, 2, 0, text);
  PrintWindowText(48 + 12 * digits, 11, 20, 2, 0, kGained);
  OpenWindowDefault(windowId);
}

#else

void ShowExperienceGained(int n, int windowId) {
  char text[54 + 4 + 4 + 1];
  std::strncpy(text, PC_LangLiteral("You got "), 54);
  text[54] = '\0';
  std::size_t at = std::strlen(text);
  FormatPaddedNumber(n, text + at, DigitsFor(n));
  // The terminator goes after the four padding spaces, so the spaces stay in the printed text.
  text[at + DigitsFor(n) + 4] = '\0';
  OpenTextBox(windowId, 0, 0, 192, 45, 60, 82, 0, 0);
  PrintWindowText(12, 9, 20, 2, 0, text);
  PrintWindowText(12, 21, 20, 2, 0, PC_LangLiteral("  experience points."));
  OpenWindowDefault(windowId);
}

#endif

}  // namespace KS_EDITION_NS
