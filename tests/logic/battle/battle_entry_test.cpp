#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/balance/tactical_mode.h"
#include "host/balance/tier_hooks.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/battle_objects.h"
#include "logic/stage/deployment.h"
#include "logic/units/party_roster.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/combat/unit_creation.h"
#include "logic/render/unit_sprites.h"
#include "logic/core/battle_units.h"
#include "logic/core/initial_data.h"
#include "logic/core/object_views.h"
#include "logic/sound/sound_loaders.h"
#include "logic/flow/start_menu.h"
#include "logic/render/map_camera.h"
#include "logic/render/tile_height.h"
#include "logic/units/save_file.h"
#include "tests/support/screen_harness.h"

#define BattleEntry KS_EDITION_NAME(BattleEntry)

namespace KS_EDITION_NS {
namespace {

constexpr u32 kTitle = 51;

class BattleEntry : public ::testing::Test {
 protected:
  void SetUp() override { h.Reset(); }
  void TearDown() override { gTacticalMode = 0; }

  // Frames are counted from the entry on.
  void Enter(u32 state, int map) {
    gState.mapNum = static_cast<u8>(map);
    h.Enter(state);
    base_ = h.frame();
  }
  int Count(const std::string& call) const {
    const auto calls = h.CallTexts();
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  int FrameOf(const std::string& call) const {
    for (const auto& c : h.calls())
      if (c.text == call) return c.frame - base_;
    return -1;
  }
  std::vector<u16> KindsSpawnedIn(int frame) const {
    std::vector<u16> out;
    for (const auto& s : h.spawned())
      if (s.frame == frame + base_ && s.slot >= FIRST_SPAWN_SLOT) out.push_back(s.kind);
    return out;
  }
  static int UnitCount() {
    int n = 0;
    for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) n += gBattleUnits[id].id != 0;
    return n;
  }

  ScreenHarness h;
  int base_ = 0;
};

TEST_F(BattleEntry, Map10LoadsInFourFramesThenFadesIn) {
  Enter(3, 10);
  h.RunFrames(5);
  EXPECT_EQ(FrameOf("FadeScreenOut(2,255)"), 0);
  EXPECT_EQ(FrameOf("LoadMessageFile(610)"), 0);
  EXPECT_EQ(FrameOf("SpawnBattleObjects()"), 3);
  EXPECT_EQ(FrameOf("FadeScreenIn(2,20)"), 4);
  EXPECT_EQ(gState.secondary, 3u);
  EXPECT_EQ(uiBusy, 1);  // until the intro ends
  EXPECT_EQ(gInputLocked, 1);

  // The load frame: the battle end first, the units (each making its
  // sprite as it first runs), the standing objects, the map events'
  // camera-distance easer, the map's objects as the placer runs, then the
  // terrain label's window (5, with its two sprite pieces), which the
  // terrain window opens in its first frame (listed by slot).
  const std::vector<u16> load = KindsSpawnedIn(3);
  std::vector<u16> want = {KIND_BATTLE_END};
  for (u16 k : {49, 47, 19, 405, 13, 30, 425, 43, 277}) want.push_back(k);
  want.insert(want.end(), 5, 35);  // the placer's five obstacles of map 10
  want.push_back(KIND_OWNED_WINDOW);
  std::vector<u16> standing;
  for (u16 k : load)
    if (k != KIND_UNIT_MAP_OBJECT && k != KIND_SPRITE_OBJECT) standing.push_back(k);
  EXPECT_EQ(standing, want);
  // Six enemies and four of the party.
  EXPECT_EQ(std::count(load.begin(), load.end(), KIND_UNIT_MAP_OBJECT), 10);
  EXPECT_EQ(std::count(load.begin(), load.end(), KIND_SPRITE_OBJECT), 10 + 2);
  // The frame after: the map's condition object and the intro.
  const std::vector<u16> next = KindsSpawnedIn(4);
  EXPECT_NE(std::find(next.begin(), next.end(), ConditionKindTable[10]), next.end());
  EXPECT_NE(std::find(next.begin(), next.end(), KIND_BATTLE_INTRO), next.end());

  EXPECT_EQ(UnitCount(), 10);
  EXPECT_EQ(gBattleUnits[6].unitType, 64);  // slot 3, the last enemy row
  EXPECT_EQ(gBattleUnits[7].characterId, 1);
  EXPECT_EQ(MapBounds.maxRow, 15);
  EXPECT_EQ(gState.turnNumber, 1);
  EXPECT_EQ(gState.zoomChoice, 1);
  // Three enemy types, in slot order, with map 10's values.
  const DefeatTallyRow want0 = {64, 0, 200}, want1 = {70, 0, 100}, want2 = {75, 0, 100};
  EXPECT_EQ(std::memcmp(&DefeatTally[0], &want0, 6), 0);
  EXPECT_EQ(std::memcmp(&DefeatTally[1], &want1, 6), 0);
  EXPECT_EQ(std::memcmp(&DefeatTally[2], &want2, 6), 0);
  EXPECT_EQ(DefeatTally[3].unitType, 0);
}

// The demo disc's map-12 stage: its own mesh and line-up, and the placer's
// chests, box and pushable blocks standing on it.
TEST_F(BattleEntry, Map12StandsItsChestsBoxAndBlocks) {
  Enter(3, 12);
  h.RunFrames(5);
  EXPECT_EQ(FrameOf("LoadMessageFile(612)"), 0);
  EXPECT_EQ(FrameOf("SpawnBattleObjects()"), 3);
  const std::vector<u16> load = KindsSpawnedIn(3);
  auto count = [&load](u16 kind) { return std::count(load.begin(), load.end(), kind); };
  EXPECT_EQ(count(40), 2);   // chests
  EXPECT_EQ(count(46), 1);   // the stacking box
  EXPECT_EQ(count(591), 2);  // pushable blocks
  EXPECT_EQ(count(35), 0);
  EXPECT_EQ(UnitCount(), 6);
  EXPECT_EQ(gBattleUnits[1].unitType, 88);  // the enemy rows first: line-up slots 3..5
  EXPECT_EQ(gBattleUnits[3].unitType, 120);
  EXPECT_EQ(gBattleUnits[4].characterId, 1);
  EXPECT_EQ(MapBounds.maxRow, 17);
  EXPECT_EQ(MapBounds.maxColumn, 17);
  EXPECT_EQ(gState.secondary, 3u);
}

// The demo disc's last battle, map 43: its own stage, line-up (row 92),
// placements and crystals; its captain (character 29, whose fall wins the
// map) and the tally's values of its slots.
TEST_F(BattleEntry, Map43StandsTheLastBattle) {
  Enter(3, 43);
  h.RunFrames(5);
  EXPECT_EQ(FrameOf("LoadMessageFile(643)"), 0);
  EXPECT_EQ(FrameOf("SpawnBattleObjects()"), 3);
  const std::vector<u16> load = KindsSpawnedIn(3);
  EXPECT_EQ(std::count(load.begin(), load.end(), 415), 6);  // the map's crystals
  const std::vector<u16> next = KindsSpawnedIn(4);
  EXPECT_NE(std::find(next.begin(), next.end(), ConditionKindTable[43]), next.end());
  EXPECT_EQ(UnitCount(), 8);
  int party = 0, captains = 0;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    const BattleUnit& u = gBattleUnits[id];
    if (!u.id) continue;
    party += u.side == 1;
    if (u.characterId != 29) continue;
    ++captains;
    EXPECT_EQ(u.side, 2);
    EXPECT_EQ(u.unitType, 92);
    EXPECT_EQ(u.savedRow * 100 + u.savedColumn, 822);
  }
  EXPECT_EQ(party, 4);
  EXPECT_EQ(captains, 1);
  EXPECT_EQ(MapBounds.maxRow, 16);
  EXPECT_EQ(MapBounds.maxColumn, 25);
  const DefeatTallyRow want[] = {{70, 0, 2700}, {92, 0, 5400}, {75, 0, 2700}, {88, 0, 2700}};  // by slot
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::memcmp(&DefeatTally[i], &want[i], 6), 0) << i;
}

TEST_F(BattleEntry, TacticalModeSetsEarlyMapsTallyValues) {
  // Map 10's line-up on map 4, which has no stage of its own on the demo disc.
  gTacticalMode = 1;
  gState.chapter = 3;
  Enter(3, 10);
  h.RunFrames(4);
  const s16 map10 = DefeatTally[0].value;
  Enter(3, 4);
  std::memcpy(gStageLineupTypes[LineupIndex[4]], gStageLineupTypes[LineupIndex[10]], 40);
  h.RunFrames(4);
  EXPECT_EQ(map10, 200);  // only maps 0..5 take the tier's value
  EXPECT_EQ(DefeatTally[0].unitType, 64);
  EXPECT_EQ(DefeatTally[0].value, PC_TacticalEnemyValue(3));
  EXPECT_EQ(gState.expBaseRow, PC_TacticalExpBase(3));
}

TEST_F(BattleEntry, QuietLoadsByStateAndMap) {
  struct Case {
    u32 state;
    int map;
    int quiet;
  } cases[] = {{3, 10, 0}, {27, 8, 0}, {3, 35, 1}, {27, 38, 1}, {30, 10, 1}, {31, 10, 1}};
  for (const Case& c : cases) {
    Enter(c.state, c.map);
    h.RunFrames(1);
    EXPECT_EQ(gState.noLoadAnim, c.quiet) << c.state << " " << c.map;
  }
}

TEST_F(BattleEntry, MusicOfTheEntryAndOfTheTurnController) {
  struct Case {
    const char* what;
    u32 state;
    int map, turn, eventByte;
    int track;  // -1: the scene's music keeps playing
    int command;
  } cases[] = {
      {"map 10 keeps the scene's music", 3, 10, 1, 0, -1, 0},
      {"the demonstration", 27, 8, 1, 0, 7, 0x0201},
      {"a resumed save always starts it", 31, 10, 1, 0, 7, 0x0207},
      {"map 28 after turn 1", 3, 28, 2, 0, 23, 0x0202},
      {"map 28 on turn 1", 31, 28, 1, 0, 8, 0x0208},
      {"map 40 once its event runs", 3, 40, 1, 1, 25, 0x020B},
  };
  for (const Case& c : cases) {
    h.Clear();
    gState.primary = c.state;
    gState.mapNum = static_cast<u8>(c.map);
    gState.turnNumber = static_cast<s16>(c.turn);
    gState.mapEventBytes[0] = static_cast<u8>(c.eventByte);
    if (c.map == 28 || c.map == 40) PlayBattleMusic(c.map);
    else StartBattleMusic();
    const auto tracks = h.CallsNamed("SetMusicTrack");
    if (c.track < 0) {
      EXPECT_TRUE(tracks.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(tracks.size(), 1u) << c.what;
    EXPECT_EQ(tracks[0], "SetMusicTrack(" + std::to_string(c.track) + ")") << c.what;
    EXPECT_EQ(Count("IssueSoundCommand(6)"), 1) << c.what;
    EXPECT_EQ(Count("IssueSoundCommand(" + std::to_string(c.command) + ")"), 1) << c.what;
  }
}

TEST_F(BattleEntry, StateThirtyKeepsTheScenesBoundsWhileTheBankStays) {
  LoadSoundBank(2);
  WaitSoundBank();
  MapBounds = {0, 5, 0, 6};
  Enter(30, 10);
  h.RunFrames(4);
  EXPECT_EQ(MapBounds.maxRow, 5);  // the scene's stage stays
  EXPECT_EQ(UnitCount(), 10);
  Enter(3, 10);
  h.RunFrames(4);
  EXPECT_EQ(MapBounds.maxRow, 15);
}

TEST_F(BattleEntry, DemonstrationStartsInTheEnemyPhaseWithoutTheIntro) {
  ClearUnitSpriteSlots();
  Enter(27, 8);
  h.RunFrames(5);
  const std::vector<u16> fifth = KindsSpawnedIn(4);
  EXPECT_NE(std::find(fifth.begin(), fifth.end(), KIND_LOADING_SPRITE_FADED), fifth.end());
  EXPECT_EQ(std::find(fifth.begin(), fifth.end(), KIND_BATTLE_INTRO), fifth.end());
  EXPECT_EQ(enemyPhase, 1);
  EXPECT_EQ(gInputLocked, 1);
  // The entry holds the camera; the turn controller, seeing the enemy phase
  // of the demonstration in the same frame, takes it at once.
  EXPECT_EQ(battleEventBusy, 0);
  EXPECT_NE(FindKind(KIND_TURN_CONTROLLER)->step, TURN_IDLE);
  EXPECT_EQ(gState.spriteSlots[0], 0);  // no unit sprite banks on the demonstration
  EXPECT_EQ(gBattleUnits[1].unitType, 96);  // line-up as listed
  EXPECT_EQ(gBattleUnits[1].spells[0], 42);
  for (int id = 1; id <= 6; ++id) {
    const int side = ObjectView<UnitMapObject>(gBattleUnits[id].mapObject)->side;
    EXPECT_GE(side, 2);
    EXPECT_LE(side, 71);
  }
}

// An in-battle save of map 10 with two units, as the load leaves it.
void PrepareResume() {
  std::memset(&gSavedMapObjects, 0, sizeof gSavedMapObjects);
  std::memset(gBattleUnits, 0, sizeof gBattleUnits);
  SavedMapObjects& r = gSavedMapObjects;
  r.mapNum = 10;
  r.turnNumber = 7;
  r.gold = 1234;
  r.battleZoom = 2;
  r.soundMode = 1;
  r.mapEventBytes[0] = 5;
  r.defeatTally[0][0] = 64;
  r.defeatTally[0][2] = 3;
  r.battleTable[4] = 1;
  r.cameraYaw = 1024;
  for (int id : {2, 39}) {
    BattleUnit& u = gBattleUnits[id];
    u.id = static_cast<u8>(id);
    u.side = static_cast<u8>(id == 2 ? 1 : 2);
    u.savedRow = static_cast<u8>(id == 2 ? 3 : 15);
    u.savedColumn = static_cast<u8>(id == 2 ? 4 : 15);
    u.unitType = 70;
  }
}

TEST_F(BattleEntry, ResumedBattleComesBackFromTheRecord) {
  PrepareResume();
  Enter(23, 0);
  h.RunFrames(5);
  EXPECT_EQ(gState.mapNum, 10);
  EXPECT_EQ(UnitCount(), 2);  // nobody deployed
  for (int id : {2, 39}) {
    const BattleUnit& u = gBattleUnits[id];
    ASSERT_NE(u.mapObject, nullptr);
    const UnitMapObject* o = ObjectView<UnitMapObject>(u.mapObject);
    EXPECT_EQ(o->kind, KIND_UNIT_MAP_OBJECT);
    EXPECT_EQ(o->side, u.side);
    EXPECT_EQ(o->z, u.savedRow * 256 + 128);
    EXPECT_EQ(o->x, u.savedColumn * 256 + 128);
  }
  EXPECT_EQ(gState.turnNumber, 7);
  EXPECT_EQ(gState.gold, 1234);
  EXPECT_EQ(gState.mapEventBytes[0], 5);
  EXPECT_EQ(DefeatTally[0].unitType, 64);
  EXPECT_EQ(DefeatTally[0].count, 3);
  EXPECT_EQ(BattleTable[4], 1);
  EXPECT_EQ(MapCamera.camZoom.vz, 896);
  EXPECT_EQ(MapCamera.camRot.vy, 1024);
  EXPECT_EQ(gInputLocked, 0);
  EXPECT_EQ(Count("IssueSoundCommand(1)"), 1);  // mono
  EXPECT_EQ(Count("SetMusicTrack(7)"), 1);      // always started
  for (const auto& s : h.spawned()) EXPECT_NE(s.kind, KIND_BATTLE_INTRO);
}

TEST_F(BattleEntry, ResumeRecordOutsideItsMapIsRefused) {
  struct Case {
    const char* field;
    void (*spoil)();
  } cases[] = {
      {"mapNum", [] { gSavedMapObjects.mapNum = 44; }},
      {"unit row", [] { gBattleUnits[2].savedRow = 16; }},
      {"unit column", [] { gBattleUnits[39].savedColumn = 200; }},
      {"unit id", [] { gBattleUnits[5].id = 77; }},
  };
  for (const Case& c : cases) {
    PrepareResume();
    c.spoil();
    h.Clear();
    Enter(23, 3);
    testing::internal::CaptureStderr();
    h.RunFrames(1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.field), std::string::npos) << c.field << ": " << err;
    EXPECT_EQ(gState.primary, kTitle) << c.field;
    EXPECT_EQ(FrameOf("FadeScreenOut(2,255)"), -1) << c.field;
    EXPECT_EQ(UnitCount(), 0) << c.field;
    EXPECT_EQ(gState.mapNum, 3) << c.field;
  }
}

TEST_F(BattleEntry, UnitLookUps) {
  std::memset(gBattleUnits, 0, sizeof gBattleUnits);
  struct U {
    int id, characterId, tag;
  } units[] = {{0, 5, 9}, {3, 5, 9}, {4, 5, 9}, {7, 12, 9}, {9, 30, 2}};
  for (const U& u : units) {
    gBattleUnits[u.id].id = static_cast<u8>(u.id);
    gBattleUnits[u.id].characterId = static_cast<u8>(u.characterId);
    gBattleUnits[u.id].unitTag = static_cast<u8>(u.tag);
  }
  gBattleUnits[0].id = 1;  // record 0 is never a unit
  EXPECT_EQ(FindUnitById(5), &gBattleUnits[3]);
  EXPECT_EQ(FindUnitById(30), &gBattleUnits[9]);
  EXPECT_EQ(FindUnitById(6), nullptr);
  EXPECT_EQ(FindUnitById(256 + 5), nullptr);
  EXPECT_EQ(CountUnitsWithTag(9), 3);
  EXPECT_EQ(CountUnitsWithTag(2), 1);
  gBattleUnits[3].id = 0;
  EXPECT_EQ(FindUnitById(5), &gBattleUnits[4]);
}

}  // namespace
}  // namespace KS_EDITION_NS

namespace KS_EDITION_NS {
namespace {

// The demo's units stand on their tiles once their staggered starts are
// over, each with its type's animation set (the archers' with the two shot
// animations more), showing its sheet slot's frames, and their idles move.
TEST_F(BattleEntry, DemoUnitsStandAnimatedOnTheirTiles) {
  Enter(3, 10);
  h.RunFrames(4 + 13);
  std::vector<s16> first(BATTLE_UNIT_COUNT, -1);
  int units = 0;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    const BattleUnit& u = gBattleUnits[id];
    if (u.id == 0) continue;
    ++units;
    SCOPED_TRACE("unit " + std::to_string(id) + ", type " + std::to_string(u.unitType));
    ASSERT_NE(u.mapObject, nullptr);
    const UnitMapObject* o = ObjectView<UnitMapObject>(u.mapObject);
    ASSERT_NE(o->animSet, nullptr);
    EXPECT_EQ(o->animSet->count, u.unitCategory == 3 ? 30 : 28);
    EXPECT_EQ(o->step, 1);  // idle
    const SpriteObject* s = ObjectView<SpriteObject>(u.spriteObject);
    EXPECT_EQ(s->hidden, 0);
    EXPECT_EQ(s->y, TileHeightAt(s->z >> 8, s->x >> 8));
    EXPECT_GE(s->spriteId, 35);
    EXPECT_LE(s->spriteId, 44);
    first[id] = s->spriteId;
  }
  EXPECT_EQ(units, 10);
  h.RunFrames(40);
  int moved = 0;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id)
    if (first[id] >= 0) moved += ObjectView<SpriteObject>(gBattleUnits[id].spriteObject)->spriteId != first[id];
  EXPECT_GT(moved, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
