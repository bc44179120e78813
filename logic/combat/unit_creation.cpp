/*
 * Builds battle units: each creator takes a BattleUnit record from the unit table, attaches a unit
 * map object on the unit's tile, then fills in the type fields, kit, magic points and level. Party
 * members take the unit type of line-up slot member − 1 and their roster kit. Stage units take
 * their unit-type row's kit, with side, spells, drop item and level changed by the current map,
 * the tactical mode and the debug flags. The object is attached before any other field is set, so
 * when the object pool is full the record is handed back (id 0) and null is returned.
 * DeployStageUnits walks a map's enemy list, then its party list, through these creators.
 */
#include "logic/combat/unit_creation.h"

#include <algorithm>
#include <cstdio>

#include "host/balance/tactical_mode.h"
#include "host/balance/tier_hooks.h"
#include "host/start/kernel.h"
#include "logic/stage/battle_maps.h"
#include "logic/units/party_roster.h"
#include "logic/units/spell_list.h"
#include "logic/units/unit_types.h"
#include "logic/units/experience.h"
#include "logic/combat/levels.h"
#include "logic/stage/range_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/service_trace.h"
#include "logic/stage/deployment.h"

namespace KS_EDITION_NS {

namespace {

constexpr u8 kSplitMap = 9;        // units right of column 8 fight for the party
// Magic points every unit gets on the demonstration map, replacing its type's.
constexpr int kDemoMp = 50;
// A unit type with this unitTag always fights on side 1 (see CreateUnitFromType).
constexpr u8 kFriendlyTag = 76;

// The demonstration's spell per unit type.
constexpr struct {
  s16 type;
  u8 spell;
} kDemoSpells[] = {{96, 42}, {4, 15}, {23, 14}, {106, 45}};

// The number of entries in gLineupTypes; LineupType gives unit type 0 for any slot outside
// 0..LineupSlots-1.
constexpr int LineupSlots = sizeof gLineupTypes / sizeof gLineupTypes[0];

// Gives the unit its map object on (row, column); false when the pool is
// full (the dummy object is never handed to a unit).
bool AttachMapObject(BattleUnit* u, int side, int row, int column) {
  GameObject* o = SpawnObject();
  if (IsDummyObject(o)) {
    std::fprintf(stderr, "[battle] no free object for unit %d -- not placed\n", u->id);
    // Side and saved tile are left as they were, since nothing below this return runs.
    u->mapObject = nullptr;
    return false;
  }
  UnitMapObject* v = ObjectView<UnitMapObject>(o);
  v->kind = KIND_UNIT_MAP_OBJECT;
  v->unit = u;
  v->unitId = u->id;
  v->side = static_cast<u8>(side);
  // Map coordinates run 256 per tile and the unit sits at the tile centre: column 3 gives x = 3 ×
  // 256 + 128 = 896.
  v->x = static_cast<s16>(column * 256 + 128);
  v->z = static_cast<s16>(row * 256 + 128);
  u->mapObject = o;
  u->side = static_cast<u8>(side);
  // The saved tile lets SpawnUnitObject put the unit back on the same tile later.
  u->savedColumn = static_cast<u8>(column);
  u->savedRow = static_cast<u8>(row);
  TraceService("PlaceUnit", {u->id, side, row, column});
  return true;
}

// A new unit that found no object is given back.
BattleUnit* GiveBack(BattleUnit* u) {
  // Clearing id marks the record free for AllocUnit again; the caller returns the null this gives.
  u->id = 0;
  return nullptr;
}

void SetTypeFields(BattleUnit* u, int type) { SetUnitTypeFields(u, type, UnitTypeOf(type)); }

void SetExperienceLevel(BattleUnit* u, int level) {
  // An out-of-range level is clamped before the table lookup, so level 0 becomes 1 and reads
  // ExperienceTable[0].
  level = std::clamp(level, 1, EXPERIENCE_ROWS);
  u->level = static_cast<u8>(level);
  u->experience = ExperienceTable[level - 1];
}

int LineupType(int slot) { return slot >= 0 && slot < LineupSlots ? gLineupTypes[slot] : 0; }

}  // namespace

void SetUnitTypeFields(BattleUnit* u, int type, const UnitTypeRow& t) {
  u->unitType = static_cast<s16>(type);
  u->characterId = t.characterId;
  u->unitTag = t.unitTag;
  u->damageClass = t.damageClass;
  u->unitCategory = t.unitCategory;
  u->moveType = t.moveType;
  // A move type past the range table gives move range 0 instead of reading outside the table.
  u->moveRange = t.moveType < MOVE_TYPE_COUNT ? MoveRangeTable[t.moveType] : 0;
  u->attackRangeKind = t.attackRangeKind;
  u->statusResist = t.statusResist;
  u->magicClass = t.magicClass;
}

void SetTypeKit(BattleUnit* u, const UnitTypeRow& t) {
  u->equipment[SLOT_WEAPON] = t.weapon;
  u->equipment[SLOT_HEAD] = t.armour1;
  u->equipment[SLOT_BODY] = t.armour2;
  u->mp = u->maxMp = t.mp;
  // All ten slots are cleared before the row's two spells go in, because InitUnit leaves spells
  // from an earlier unit in place.
  std::fill(std::begin(u->spells), std::end(u->spells), u8{0});
  u->spells[0] = t.spell1;
  u->spells[1] = t.spell2;
  u->carriedItems[0] = u->carriedItems[1] = 0;
  u->dropItem = t.dropItem;
  std::fill(std::begin(u->growth), std::end(u->growth), u16{100});
}

void SetMemberKit(BattleUnit* u, const PartyMember& m) {
  for (int i = 0; i < 3; ++i) u->equipment[i] = m.equipment[i];
  u->carriedItems[0] = m.carriedItems[0];
  u->carriedItems[1] = m.carriedItems[1];
  u->dropItem = 0;
  std::copy(std::begin(m.growth), std::end(m.growth), u->growth);
  u->experience = m.experience;
  // The level is derived from the copied experience, not taken from the roster.
  u->level = static_cast<u8>(LevelFromExperience(m.experience));
}

BattleUnit* DeployPartyUnit(int member, int row, int column, int facing) {
  const PartyMember* m = RosterMember(member);
  // An unknown member or a full unit table yields null before anything is touched.
  if (!m) return nullptr;
  BattleUnit* u = AllocNextUnit();
  if (!u) return nullptr;
  if (!AttachMapObject(u, 1, row, column)) return GiveBack(u);
  u->spriteSlot = static_cast<u8>(member + 1);
  // Member 1 gets sprite slot 2 and line-up slot 0, matching a typed unit made from slot 0.
  SetTypeFields(u, LineupType(member - 1));
  // Facing 0..3 scales to 0, 1024, 2048 or 3072, so facing >> 10 gives it back.
  u->facing = static_cast<u16>(facing * 1024);
  SetMemberKit(u, *m);
  // This runs after SetMemberKit, so it decides the final magic points; debug mode pins both to
  // 99.
  u->mp = u->maxMp = static_cast<s16>(gState.debugMode ? 99 : PartyMagicPoints(u));
  // The debug kit is indexed by category and map, so both must lie inside the table before it
  // replaces the member's weapon and armour.
  if (gState.debugParty && gState.mapNum < BATTLE_MAP_COUNT && u->unitCategory < DEBUG_EQUIP_CATEGORIES) {
    const auto& kit = DebugEquipTable[u->unitCategory];
    u->equipment[SLOT_WEAPON] = kit[0][gState.mapNum];
    u->equipment[SLOT_HEAD] = kit[1][gState.mapNum];
    u->equipment[SLOT_BODY] = kit[2][gState.mapNum];
  }
  // The spell list is built last, once type, level and equipment are final.
  BuildSpellList(u);
  return u;
}

BattleUnit* CreateUnitFromType(int slot, int row, int column, int level, int side, int facing, int aiMode,
                               int expShift, int aiWakeCount) {
  const int type = LineupType(slot);
  // A guest type takes record 39; every other type takes the lowest free record.
  BattleUnit* u = type == GUEST_UNIT_TYPE ? AllocLastUnit() : AllocNextUnit();
  if (!u) return nullptr;
  const UnitTypeRow& t = UnitTypeOf(type);
  const u8 map = gState.mapNum;
  // The side checks run in order and a later match wins; on the demonstration map the side is
  // random in 2..71.
  if (map == kDemoMap) side = ConsoleRand() % 70 + 2;
  if (map == kSplitMap && column > 8) side = 1;
  if (t.unitTag == kFriendlyTag || t.characterId == 30 || t.characterId == 31) side = 1;
  if (!AttachMapObject(u, side, row, column)) return GiveBack(u);

  u->spriteSlot = static_cast<u8>(slot + 2);
  SetTypeFields(u, type);
  SetTypeKit(u, t);
  u->facing = static_cast<u16>(facing * 1024);
  u->aiReach = static_cast<u8>(aiMode);
  // Units on maps up to the demonstration map drop nothing.
  if (map <= kDemoMap) u->dropItem = 0;
  // The demonstration replaces the type's magic points and spells: the last kDemoSpells entry for
  // this type fills slot 0, and a type that is not listed gets no spell.
  if (map == kDemoMap) {
    u->mp = u->maxMp = kDemoMp;
    std::fill(std::begin(u->spells), std::end(u->spells), u8{0});
    for (const auto& d : kDemoSpells)
      if (d.type == type) u->spells[0] = d.spell;
  }
  u->aiOpponentLimit = static_cast<u8>(aiWakeCount);
  u->expShift = static_cast<u8>(expShift);
  // On early maps without tactical mode, the stage level is ignored and roster entry 1's
  // experience is copied. With tactical mode, the level cap and expShift come from the chapter,
  // replacing the stage's expShift set just above.
  if (map <= kLastEarlyMap && !gTacticalMode) {
    u->experience = PartyRoster[1].experience;
    u->level = static_cast<u8>(LevelFromExperience(u->experience));
  } else if (map <= kLastEarlyMap) {
    SetExperienceLevel(u, PC_TacticalLevelCap(gState.chapter));
    u->expShift = static_cast<u8>(PC_TacticalExpShift(gState.chapter));
  } else {
    SetExperienceLevel(u, level);
  }
  // This runs last, so it overrides both the demonstration's 50 and the type's magic points.
  if (gState.debugMode && u->characterId < 13) u->mp = u->maxMp = 99;
  return u;
}

bool SpawnUnitObject(BattleUnit* unit) {
  // Reuses the unit's own side and saved tile.
  return AttachMapObject(unit, unit->side, unit->savedRow, unit->savedColumn);
}

void DeployStageUnits() {
  const u8 map = gState.mapNum;
  // Only maps with both an enemy and a party placement list deploy anything.
  if (map >= PLACEMENT_MAPS || (PlacementLists[map] & (HAS_ENEMY_LIST | HAS_PARTY_LIST)) !=
                                   (HAS_ENEMY_LIST | HAS_PARTY_LIST))
    return;
  for (const EnemyPlacement& e : EnemyPlacementTable[map]) {
    if (e.slot == 0) break;
    // Enemies are requested with side 2, which CreateUnitFromType may still change; a null result
    // skips that entry and the loop goes on.
    CreateUnitFromType(e.slot, e.row, e.column, e.level, 2, e.facing, e.aiMode, e.expShift, e.aiWakeCount);
  }
  for (const PartyPlacement& p : PartyPlacementTable[map]) {
    if (p.member == PARTY_PLACEMENT_END) break;
    DeployMemberIfPresent(p.member, p.row, p.column, p.facing);
  }
}

void DeployMemberIfPresent(int member, int row, int column, int facing) {
  const PartyMember* m = RosterMember(member);
  // A member is placed when MembersJoinAnyway holds or the roster marks him present; a member the
  // roster lacks is skipped.
  if (m && (MembersJoinAnyway() || m->present)) DeployPartyUnit(member, row, column, facing);
}

}  // namespace KS_EDITION_NS
