/*
 * Decides victory and defeat for the battle maps, and answers examined tiles, from a fixed table
 * keyed by the conditions object's kind. RunStageConditions tests the table only in a frame where
 * gState.turnEnded is set, clears that flag, and writes any non-zero result to gState.outcome.
 * Every frame it also answers a pending examine request by writing a trigger's value into
 * gState.mapEventBytes. RunDemoConditions drops both kinds of request and instead ends the demo on
 * a wrapped round or a Start press.
 */
#include "logic/battle/stage_conditions.h"

#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/screen_fade.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

namespace {

enum TestKind : u8 {
  TEST_NONE,
  TEST_CHARACTER_GONE,  // a: characterId
  TEST_TAG_GONE,        // a: unitTag
  TEST_NO_ENEMY,
  TEST_PARTY_IN_ZONE,   // a: zone
  TEST_TURN_ABOVE,      // a: turn
  TEST_ENEMY_AT_EDGE,   // an enemy stands in column 0 or 47
  TEST_UNIT_ON_TILE,    // a: characterId on (column 3, row 6)
};

// A test of kind TEST_NONE never holds, so unused defeat slots never end the battle.
struct Test {
  TestKind kind = TEST_NONE;
  u8 a = 0;
};

// When the tile at column and row is examined, value is written to mapEventBytes[byte]. A value of
// 0 ends a list.
struct Trigger {
  u8 column, row, byte, value;
};

struct Conditions {
  u16 kind;
  Test victory;
  Test defeat[3];
  Trigger triggers[4];
  bool triggersAlways;  // the triggers fire whatever their byte holds
};

struct Rect {
  u8 firstColumn, lastColumn, firstRow, lastRow;
};
// Two rectangles per exit zone: maps 11, 19 and 29.
constexpr Rect kZones[3][2] = {
    {{3, 3, 7, 10}, {4, 4, 8, 9}},
    {{2, 2, 7, 8}, {3, 4, 6, 9}},
    {{6, 13, 26, 27}, {9, 10, 25, 25}},
};

constexpr Test Gone(u8 c) { return {TEST_CHARACTER_GONE, c}; }
constexpr Test TagGone(u8 t) { return {TEST_TAG_GONE, t}; }
constexpr Test kNoEnemy{TEST_NO_ENEMY};
constexpr Test kLeaderGone = Gone(1);

// One entry per object kind. A kind not listed never yields an outcome and finds nothing when a
// tile is examined.
constexpr Conditions kConditions[] = {
    {426, Gone(13), {kLeaderGone}, {}, false},
    {427, {TEST_PARTY_IN_ZONE, 0}, {kLeaderGone}, {{11, 1, 0, 1}}, false},
    {428, kNoEnemy, {kLeaderGone}, {}, false},
    {429, kNoEnemy, {kLeaderGone}, {}, false},
    {430, TagGone(29), {kLeaderGone}, {}, false},
    {431, Gone(15), {kLeaderGone}, {}, false},
    {432, TagGone(32), {kLeaderGone, TagGone(33)}, {}, false},
    {433, kNoEnemy, {kLeaderGone, Gone(8)}, {{10, 16, 0, 1}}, false},
    {434, kNoEnemy, {kLeaderGone}, {}, false},
    {435, {TEST_PARTY_IN_ZONE, 1}, {kLeaderGone}, {{19, 3, 0, 1}, {19, 12, 0, 2}}, true},
    {436, Gone(17), {kLeaderGone}, {}, false},
    {437, kNoEnemy, {kLeaderGone, {TEST_TURN_ABOVE, 6}}, {}, false},
    {439, {TEST_TURN_ABOVE, 5}, {kLeaderGone, TagGone(76)}, {}, false},
    {442, kNoEnemy, {kLeaderGone, {TEST_ENEMY_AT_EDGE}}, {{35, 8, 0, 1}}, false},
    {443, kNoEnemy, {Gone(2)}, {{22, 14, 0, 1}, {9, 9, 1, 1}, {15, 12, 2, 1}, {1, 1, 3, 1}}, false},
    {444, Gone(20), {Gone(2)}, {{2, 19, 0, 1}}, false},
    {445, {TEST_PARTY_IN_ZONE, 2}, {kLeaderGone}, {{18, 12, 0, 1}}, false},
    {552, Gone(22), {kLeaderGone}, {}, false},
    {553, TagGone(77), {kLeaderGone, Gone(34), {TEST_TURN_ABOVE, 8}}, {}, false},
    {555, Gone(23), {kLeaderGone}, {{18, 8, 0, 1}}, false},
    {557, TagGone(66), {kLeaderGone}, {}, false},
    {558, Gone(24), {kLeaderGone}, {{21, 4, 0, 1}}, false},
    {559, {TEST_UNIT_ON_TILE, 30}, {kLeaderGone, Gone(30)}, {}, false},
    {560, Gone(21), {kLeaderGone}, {}, false},
    {562, Gone(27), {kLeaderGone}, {}, false},
    {563, Gone(29), {kLeaderGone}, {}, false},
};

const Conditions* ConditionsOf(u16 kind) {
  for (const Conditions& c : kConditions)
    if (c.kind == kind) return &c;
  return nullptr;
}

int TileColumn(const GameObject* s) { return static_cast<u16>(s->x) >> 8; }
int TileRow(const GameObject* s) { return static_cast<u16>(s->z) >> 8; }

bool InZone(int zone, int column, int row) {
  for (const Rect& r : kZones[zone])
    if (column >= r.firstColumn && column <= r.lastColumn && row >= r.firstRow && row <= r.lastRow) return true;
  return false;
}

bool Holds(const Test& t) {
  switch (t.kind) {
    case TEST_NONE: return false;
    // Strictly above: a limit of 5 holds from turn 6 on.
    case TEST_TURN_ABOVE: return gState.turnNumber > t.a;
    case TEST_UNIT_ON_TILE: {
      // Reads the tile map at row 6, column 3, two bytes per column. The id must name a present
      // unit before its character is compared.
      const u8 id = gTileUnitMap[6 * TILE_UNIT_ROW_BYTES + 3 * 2];
      return id != 0 && id < BATTLE_UNIT_COUNT && gBattleUnits[id].id && gBattleUnits[id].characterId == t.a;
    }
    default: break;
  }
  // Each present unit is checked in turn, and a single unit that contradicts the test settles the
  // answer at once.
  for (int i = 1; i < BATTLE_UNIT_COUNT; ++i) {
    const BattleUnit& u = gBattleUnits[i];
    if (!u.id) continue;
    switch (t.kind) {
      case TEST_CHARACTER_GONE:
        if (u.characterId == t.a) return false;
        break;
      case TEST_TAG_GONE:
        if (u.unitTag == t.a) return false;
        break;
      case TEST_NO_ENEMY:
        if (u.side == 2) return false;
        break;
      case TEST_PARTY_IN_ZONE:
        // Units that have left the map (no sprite) do not count.
        if (u.side == 1 && u.spriteObject && !InZone(t.a, TileColumn(u.spriteObject), TileRow(u.spriteObject)))
          return false;
        break;
      case TEST_ENEMY_AT_EDGE:
        if (u.side == 2 && u.spriteObject) {
          const int column = TileColumn(u.spriteObject);
          if (column == 0 || column == 47) return true;
        }
        break;
      default: break;
    }
  }
  // When no unit contradicts it, the test holds; the edge test alone needs an enemy to be found.
  // With no party unit left on the map, the zone test also holds.
  return t.kind != TEST_ENEMY_AT_EDGE;
}

}  // namespace

int TestStageConditions(u16 kind) {
  const Conditions* c = ConditionsOf(kind);
  if (!c) return 0;
  int outcome = 0;
  // Defeat is tested after victory, so when both hold the result is 1.
  if (Holds(c->victory)) outcome = 2;
  for (const Test& t : c->defeat)
    if (Holds(t)) outcome = 1;
  return outcome;
}

void AnswerExamine(u16 kind) {
  const Conditions* c = ConditionsOf(kind);
  if (!c || c->triggers[0].value == 0) {
    gState.examinePending = 0;  // no hidden tiles: nothing is ever found
    return;
  }
  // Only a fresh request (1) is answered, and it is cleared whether or not a trigger matches.
  if (gState.examinePending != 1) return;
  gState.examinePending = 0;
  for (const Trigger& t : c->triggers) {
    if (t.value == 0) break;
    if (gState.examinedColumn != t.column || gState.examinedRow != t.row) continue;
    u8& progress = gState.mapEventBytes[t.byte];
    // Without triggersAlways, a byte already non-zero counts as found before and the next trigger
    // is tried. Kind 435 instead writes 1 or 2 into byte 0 on every examination of its two tiles.
    if (!c->triggersAlways && progress != 0) continue;
    progress = t.value;
    gState.examinePending = 2;
    return;
  }
}

void RunStageConditions(GameObject* o) {
  const u16 kind = o->kind;
  // Kind 428 also turns the light by 16 each frame.
  if (kind == 428) gLightAngles.vy = static_cast<s16>(gLightAngles.vy + 16);
  if (gState.turnEnded) {
    gState.turnEnded = 0;
    // Tested once per ended turn. A result of 0 leaves gState.outcome as it was.
    if (const int outcome = TestStageConditions(kind)) gState.outcome = static_cast<u32>(outcome);
  }
  AnswerExamine(kind);
}

void RunDemoConditions(GameObject* o) {
  // Turn ends and examine requests are dropped, so the stage tests can neither end the demo nor
  // find anything.
  gLightAngles.vy = static_cast<s16>(gLightAngles.vy + 16);
  gState.turnEnded = 0;
  gState.examinePending = 0;
  if (o->step == 0) {
    if (!gState.demoRoundWrapped && !(gPadPressed & PAD_START)) return;
    FadeScreenOut(2, 6);
    IssueSoundCommand(0x0021);
    o->tick = DEMO_FADE_FRAMES;
    o->step = 1;
    return;
  }
  // Counts the fade down and goes on only when tick reaches 0; a tick already at 0 passes at once.
  // Step 2 then idles on every later frame.
  if (o->tick && --o->tick) return;
  if (o->step != 1) return;
  o->step = 2;
  IssueSoundCommand(6);
  enemyPhase = 0;
  gState.state7 = 1;
  gState.primary = 51;
  gState.secondary = gState.state3 = gState.state4 = 0;
}

}  // namespace KS_EDITION_NS
