// The unit's actions and reactions: the frames on which each answers its
// commander, the sounds and effects it starts, shots, pushes, dances,
// poses, braces and the removal of a defeated unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "logic/battle/battle_entry.h"
#include "logic/battle/battle_results.h"
#include "logic/units/battle_table.h"
#include "logic/stage/battle_objects.h"
#include "logic/units/party_roster.h"
#include "logic/battle/unit_sounds.h"
#include "logic/stage/range_grids.h"
#include "logic/units/spells.h"
#include "logic/effects/sprite_burst.h"
#include "logic/effects/unit_effects.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_effects.h"
#include "logic/render/projectile.h"
#include "logic/story/event_camera.h"
#include "tests/logic/battle/unit_test_support.h"
#include "tests/logic/render/ot_capture.h"

#define UnitActions KS_EDITION_NAME(UnitActions)

namespace KS_EDITION_NS {
namespace {

constexpr const char* kOneUnit = "anim 4\n0@1 0 0\n0 0 0\n";

struct Change {
  int frame;
  u32 value;
  bool operator==(const Change&) const = default;
};

// The frames (counted from the post) on which effectDone and unitSignal
// changed, until the unit is idle again (or `limit`).
void Watch(UnitWorld& w, int limit, std::vector<Change>* effect, std::vector<Change>* signal, int* idleAt) {
  u32 e = effectDone, s = gState.unitSignal;
  *idleAt = -1;
  for (int frame = 1; frame <= limit; ++frame) {
    w.Run();
    if (effectDone != e) effect->push_back({frame, effectDone});
    if (gState.unitSignal != s) signal->push_back({frame, gState.unitSignal});
    e = effectDone, s = gState.unitSignal;
    if (frame > 1 && w.State(1) == UNIT_IDLE) {
      *idleAt = frame;
      return;
    }
  }
}

TEST(UnitActions, EachActionAnswersOnItsFrames) {
  struct Case {
    const char* what;
    int code, argument;
    bool flying;
    std::vector<Change> effect, signal;
    int idleAt;
  } cases[] = {
      // The swing (4 frames) lands, then the recovery (4 frames).
      {"melee", REQUEST_STRIKE, 0, false, {{6, 1}}, {{10, 1}}, 10},
      // effectDone 1 for exactly one frame at the cast's end, then 2.
      {"cast", REQUEST_CAST, 0, false, {{6, 1}, {7, 2}}, {}, 7},
      {"hit", REQUEST_HIT, 0, false, {{6, 1}}, {}, 6},
      {"guard", REQUEST_NO_DAMAGE, 0, false, {{6, 1}}, {}, 6},
      {"push", REQUEST_PUSH, 0, false, {{6, 1}}, {{7, 1}}, 7},
      {"flying push", REQUEST_PUSH, 0, true, {{13, 1}}, {{14, 1}}, 14},
      {"pose", REQUEST_POSE, 22, false, {{6, 1}}, {}, 6},
      {"struck", REQUEST_STRUCK, 0, false, {}, {}, 6},
      {"brace, no spell", REQUEST_BRACE, 0, false, {}, {}, 2},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    ASSERT_TRUE(w.Load(kOneUnit)) << w.Error();
    if (c.flying) w.f.Unit(1)->unitCategory = UNIT_CATEGORY_FLIER;
    w.Post(0, 0, c.code, c.argument);
    std::vector<Change> effect, signal;
    int idleAt;
    Watch(w, 100, &effect, &signal, &idleAt);
    EXPECT_EQ(effect, c.effect) << c.what;
    EXPECT_EQ(signal, c.signal) << c.what;
    EXPECT_EQ(idleAt, c.idleAt) << c.what;
  }
}

TEST(UnitActions, AHeldPoseWaitsForItsArgumentAndABraceForTheSpell) {
  UnitWorld w;
  ASSERT_TRUE(w.Load(kOneUnit)) << w.Error();
  w.Post(0, 0, REQUEST_POSE_HOLD, 16);
  w.Run(6);
  EXPECT_EQ(effectDone, 1u);
  w.Run(20);
  EXPECT_EQ(w.State(1), UNIT_POSE_HOLD);
  EXPECT_EQ(w.Object(1)->animIndex, 16);
  TileCommandAt(0, 0)->argument = 0;
  w.Run();
  EXPECT_EQ(w.State(1), UNIT_IDLE);

  gState.castFlag = 1;
  w.Post(0, 0, REQUEST_BRACE);
  w.Run(10);
  EXPECT_EQ(w.State(1), UNIT_BRACE);
  EXPECT_EQ(w.Object(1)->animIndex, ANIM_BRACE);
  gState.castFlag = 0;
  w.Run();
  EXPECT_EQ(w.State(1), UNIT_IDLE);
}

TEST(UnitActions, ALevelUpDancesThreeTimesThenStopsWithTheEffect) {
  struct Case {
    const char* what;
    bool flying;
    int effectEndsAt;  // frame the level-up effect sets effectDone
    int idleAt;
  } cases[] = {
      // The dances end on frames 5, 9, 13 and 17: the fourth is cut short
      // by an effect that has ended, else the unit stands until it does.
      {"early effect", false, 8, 15},
      {"late effect", false, 30, 31},
      {"flier", true, 3, 4},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    ASSERT_TRUE(w.Load(kOneUnit)) << w.Error();
    if (c.flying) w.f.Unit(1)->unitCategory = UNIT_CATEGORY_FLIER;
    w.Post(0, 0, REQUEST_LEVEL_UP);
    int idleAt = -1, dances = 0;
    for (int frame = 1; frame <= 60 && idleAt < 0; ++frame) {
      w.Run();
      KillKind(KIND_LEVEL_UP_EFFECT);  // the test plays the effect
      effectDone = frame >= c.effectEndsAt ? 1 : 0;
      if (w.Sprite(1)->animStarted == 1 && w.Object(1)->animIndex == ANIM_CELEBRATE && w.Sprite(1)->animTimer == 4)
        ++dances;
      if (w.State(1) == UNIT_IDLE) idleAt = frame;
    }
    EXPECT_EQ(idleAt, c.idleAt) << c.what;
    EXPECT_EQ(dances, c.flying ? 0 : 4) << c.what;
  }
}

TEST(UnitActions, ABlockStrikesHalfTheHealthAway) {
  for (const auto& [before, after] : {std::pair{10000, 5000}, std::pair{1, 0}, std::pair{-3, -1}}) {
    UnitWorld w;
    ASSERT_TRUE(w.Load(kOneUnit)) << w.Error();
    w.f.Unit(1)->healthRatio = static_cast<s16>(before);
    w.Post(0, 0, REQUEST_STRUCK);
    w.Run(8);
    EXPECT_EQ(w.f.Unit(1)->healthRatio, after);
    EXPECT_FALSE(w.Gone(1));
    EXPECT_EQ(w.f.SoundWords(), std::vector<s32>{0x05E4});
    EXPECT_EQ(effectDone, 0u);
  }
}

// The delayed sounds and effects the unit's own frame spawned: the object is
// run alone, so the new objects have not run yet.
struct Spawned {
  std::vector<std::pair<int, int>> sounds;  // word, delay
  std::vector<int> kinds;
};
Spawned OwnFrame(UnitWorld& w, int id) {
  u16 before[OBJECT_POOL_SIZE];
  for (int i = 0; i < OBJECT_POOL_SIZE; ++i) before[i] = ObjectPool[i].kind;
  RunUnitMapObject(w.f.Unit(id)->mapObject);
  Spawned out;
  for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
    const GameObject& o = ObjectPool[i];
    if (o.kind == 0 || o.kind == before[i]) continue;
    if (o.kind == KIND_DELAYED_SOUND) {
      const DelayedSoundView* v = ObjectView<DelayedSoundView>(&o);
      out.sounds.push_back({v->sound, v->delay});
    } else {
      out.kinds.push_back(o.kind);
    }
  }
  return out;
}

void SetSoundRows() {
  const struct {
    int type, swing[2], swingDelay[2], strike[2], strikeDelay[2], hurt, guard;
  } rows[] = {
      {1, {0x0501, 0}, {13, 0}, {0, 0}, {0, 0}, 0x05E2, 0x05E3},
      {3, {0x0547, 0}, {10, 0}, {0x0548, 0}, {40, 0}, 0x05E2, 0x05E5},
      {4, {0x0510, 0x0511}, {4, 14}, {0, 0}, {0, 0}, 0x05E4, 0x05E5},
      {9, {0x0520, 0}, {3, 5}, {0, 0x0530}, {0, 6}, 0x05E4, 0x05E3},
      {27, {0x0549, 0}, {0, 0}, {0x054A, 0}, {17, 0}, 0x05E2, 0x05E3},
  };
  for (const auto& r : rows) {
    for (int i = 0; i < 2; ++i) {
      UnitSwingSounds[r.type][i] = static_cast<s16>(r.swing[i]);
      UnitSwingDelays[r.type][i] = static_cast<u8>(r.swingDelay[i]);
      UnitStrikeSounds[r.type][i] = static_cast<s16>(r.strike[i]);
      UnitStrikeDelays[r.type][i] = static_cast<u8>(r.strikeDelay[i]);
    }
    UnitHurtSound[r.type] = static_cast<s16>(r.hurt);
    UnitGuardSound[r.type] = static_cast<s16>(r.guard);
  }
  SpellCastSound[5] = 0x0340;
}

TEST(UnitActions, SwingsStrikesAndReactionsSoundFromTheUnitTypesRows) {
  using Sounds = std::vector<std::pair<int, int>>;
  struct Case {
    int type, code;
    Sounds delayed;           // spawned in the action's first frame: word, delay
    std::vector<s32> words;   // every word issued over the action, in order
  } cases[] = {
      {1, REQUEST_STRIKE, {{0x0501, 13}}, {0x0501}},
      {4, REQUEST_STRIKE, {{0x0510, 4}, {0x0511, 18}}, {0x0510, 0x0511}},
      // A second sound follows a sounding first wherever its delay is set.
      {9, REQUEST_STRIKE, {{0x0520, 3}, {0, 8}}, {0x0520, 0}},
      {27, REQUEST_STRIKE, {{0x0549, 0}, {0x054A, 17}}, {0x0549, 0x054A}},
      // The archer's strike sound goes with the release, five frames on.
      {3, REQUEST_ARCHER_STRIKE, {{0x0547, 10}}, {0x0548, 0x0547}},
      {1, REQUEST_HIT, {}, {0x05E2}},
      {4, REQUEST_NO_DAMAGE, {}, {0x05E5}},
      // The cast's charge emitter sounds its start before the cast word.
      {1, REQUEST_CAST, {}, {0x05E6, 0x0340}},
      // Rows the tables do not have sound nothing.
      {144, REQUEST_STRIKE, {}, {}},
      {-1, REQUEST_HIT, {}, {}},
      {300, REQUEST_NO_DAMAGE, {}, {}},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    ASSERT_TRUE(w.Load("anim 4\n0@1 0 0 0\n0 0@2 0 0\n")) << w.Error();
    SetSoundRows();
    w.f.Unit(1)->unitType = static_cast<s16>(c.type);
    currentSpell = 5;
    actionTargetRow = 1, actionTargetColumn = 1;
    w.Post(0, 0, c.code);
    w.Run();  // taken
    EXPECT_EQ(OwnFrame(w, 1).sounds, c.delayed) << c.type << " " << c.code;
    w.Run(30);
    EXPECT_EQ(w.f.SoundWords(), c.words) << c.type << " " << c.code;
  }
  // A spell outside the table sounds nothing at the cast's end: only the
  // charge emitter's start.
  UnitWorld w;
  ASSERT_TRUE(w.Load(kOneUnit)) << w.Error();
  currentSpell = 200;
  w.Post(0, 0, REQUEST_CAST);
  w.Run(8);
  EXPECT_EQ(w.f.SoundWords(), std::vector<s32>{0x05E6});
}

TEST(UnitActions, ActionsStartTheirEffects) {
  struct Case {
    int type, code;
    std::vector<int> kinds;
  } cases[] = {
      {1, REQUEST_HIT, {KIND_UNIT_FLASH_OVERLAY}},
      {1, REQUEST_NO_DAMAGE, {KIND_UNIT_FLASH_SPARKS}},
      {1, REQUEST_CAST, {KIND_CAST_AURA}},
      {1, REQUEST_DEFEAT, {KIND_UNIT_FLASH_BURST}},
      {64, REQUEST_DEFEAT, {KIND_FLAGGED_FLASH_BURST}},
      {1, REQUEST_CHARACTER_DEFEAT, {KIND_UNIT_FLASH_OVERLAY, KIND_UNIT_FLASH_BURST}},
      {125, REQUEST_STRIKE, {KIND_WEAPON_EFFECT}},
      {109, REQUEST_STRIKE, {KIND_WEAPON_EFFECT_B}},
      {1, REQUEST_STRIKE, {}},
      {1, REQUEST_LEVEL_UP, {KIND_LEVEL_UP_EFFECT}},
      {1, REQUEST_PUSH_CAMERA, {KIND_EVENT_CAMERA}},
      {1, REQUEST_STRUCK, {KIND_UNIT_FLASH_OVERLAY}},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    ASSERT_TRUE(w.Load(kOneUnit)) << w.Error();
    w.f.Unit(1)->unitType = static_cast<s16>(c.type);
    w.Post(0, 0, c.code);
    w.Run();
    std::vector<int> kinds = OwnFrame(w, 1).kinds;
    EXPECT_EQ(kinds, c.kinds) << c.type << " " << c.code;
  }
}

TEST(UnitActions, ShotsChooseTheirDrawAndTheirProjectile) {
  struct Case {
    const char* what;
    int targetRow, targetColumn;
    bool chest;
    int anim;
    u16 projectile;
  } cases[] = {
      {"near", 0, 3, false, ANIM_SWING, KIND_PROJECTILE_AT_UNIT},
      {"beyond eight tiles", 0, 9, false, ANIM_LONG_SHOT, KIND_PROJECTILE_AT_UNIT},
      {"a chest", 0, 3, true, ANIM_SWING, KIND_PROJECTILE_AT_TILE},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    ASSERT_TRUE(w.Load("anim 4\n0@1 0 0 0@2 0 0 0 0 0 0@3\nunit 1 unitCategory=3\n")) << w.Error();
    if (c.chest) {
      gTileUnitMap[c.targetColumn * 2] = 0;
      gTileUnitMap[c.targetColumn * 2 + 1] = TILE_INFO_CHEST;
    }
    actionTargetRow = static_cast<s16>(c.targetRow);
    actionTargetColumn = static_cast<s16>(c.targetColumn);
    w.Post(0, 0, REQUEST_ARCHER_STRIKE);
    w.Run(2);
    EXPECT_EQ(w.Object(1)->animIndex, c.anim) << c.what;
    w.Run(3);  // the draw ends
    const Spawned s = OwnFrame(w, 1);
    EXPECT_EQ(w.Object(1)->animIndex, c.anim + 2) << c.what;
    ASSERT_EQ(s.kinds.size(), 2u) << c.what;
    EXPECT_EQ(s.kinds[0], c.projectile) << c.what;
    EXPECT_EQ(s.kinds[1], KIND_CAMERA_TURN_TO_UNIT) << c.what;
    const GameObject* turn = FindKind(KIND_CAMERA_TURN_TO_UNIT);
    EXPECT_EQ(ObjectView<CameraObject>(turn)->target, c.chest ? nullptr : w.f.Unit(c.targetColumn == 3 ? 2 : 3)->spriteObject);
    const GameObject* arrow = FindKind(c.projectile);
    EXPECT_EQ(arrow->y, w.Sprite(1)->y + 128) << c.what;
    // The projectile, not the archer, answers the attack.
    EXPECT_EQ(effectDone, 0u);
    ASSERT_GT(w.RunUntil([] { return effectDone == 1 && gState.unitSignal == 1; }, 100), 0) << c.what;
    ASSERT_GT(w.RunUntil([&w] { return w.State(1) == UNIT_IDLE; }, 20), 0) << c.what;
  }
}

TEST(UnitActions, TheArchersTalkAboutShootingComesOncePerBattle) {
  UnitWorld w;
  ASSERT_TRUE(w.Load("anim 4\nstate mapNum=13\nunit 1 unitCategory=3 characterId=6\n0@1 0 0@2\n")) << w.Error();
  actionTargetColumn = 2;
  for (int shot = 0; shot < 2; ++shot) {
    w.f.Mark();
    w.Post(0, 0, REQUEST_ARCHER_STRIKE);
    for (int n = 0; n < 200 && !(effectDone == 1 && w.State(1) == UNIT_IDLE); ++n) {
      w.Run();
      if (w.CountKind(KIND_TEXT_WINDOW)) w.CloseText();
    }
    int portraits = 0;
    for (const std::string& call : w.f.WindowCalls()) portraits += call.rfind("OpenPortraitPanel", 0) == 0;
    EXPECT_EQ(portraits, shot == 0 ? 2 : 0) << shot;
    EXPECT_EQ(gState.mapEventBytes[19], 1);
    EXPECT_EQ(w.State(1), UNIT_IDLE);
  }
}

TEST(UnitActions, APushUnderTheEventCameraWaitsForItAndTellsItThePushIsMade) {
  UnitWorld w;
  ASSERT_TRUE(w.Load(kOneUnit)) << w.Error();
  cameraCue = 0;
  w.Post(0, 0, REQUEST_PUSH_CAMERA);
  w.Run(2);
  EXPECT_EQ(w.CountKind(KIND_EVENT_CAMERA), 1);
  EXPECT_EQ(cameraCue, 0);  // the camera is on its way
  ASSERT_GT(w.RunUntil([] { return cameraCue == 1; }, 40), 0);
  EXPECT_EQ(w.State(1), UNIT_PUSH_CAMERA) << "the unit waits for the camera";
  w.Run(5);  // the push starts, then 4 frames
  EXPECT_EQ(effectDone, 1u);
  EXPECT_EQ(cameraCue, 2);
  ASSERT_GT(w.RunUntil([] { return gState.unitSignal == 1; }, 20), 0);
  EXPECT_EQ(w.State(1), UNIT_IDLE);
  EXPECT_EQ(w.CountKind(KIND_EVENT_CAMERA), 1);
  cameraCue = 3;  // the block's slide has ended: the camera returns in 20 frames
  w.Run(20);
  EXPECT_EQ(w.CountKind(KIND_EVENT_CAMERA), 1);
  w.Run();
  EXPECT_EQ(w.CountKind(KIND_EVENT_CAMERA), 0);
  EXPECT_EQ(actionDone, 99);
}

TEST(UnitActions, DefeatedUnitsAreCountedAndLeaveTheMap) {
  struct Case {
    const char* what;
    int code;
    int map;
    int goneAfter;  // frames after the post; the spell's effect ends on frame 10
    int item;
  } cases[] = {
      // 35 frames of stagger, then the vanish (the dissolve's 16 frames and
      // one more) before the removal.
      {"attack", REQUEST_DEFEAT, 20, 53, 7},
      {"spell", REQUEST_SPELL_DEFEAT, 20, 16, 7},
      {"at once", REQUEST_REMOVE, 20, 2, 7},
      {"no drop on map 29", REQUEST_DEFEAT, 29, 53, 0},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    ASSERT_TRUE(w.Load(std::string(kOneUnit) + "unit 1 unitType=70 dropItem=0x107\nstate mapNum=" +
                       std::to_string(c.map) + "\n")) << w.Error();
    DefeatTally[3] = {70, 0, 100};
    DefeatTally[5] = {70, 2, 100};
    GameObject* sprite = w.f.Unit(1)->spriteObject;
    GameObject* object = w.f.Unit(1)->mapObject;
    w.Post(0, 0, c.code);
    int gone = -1;
    for (int frame = 1; frame <= 60 && gone < 0; ++frame) {
      w.Run();
      if (c.code == REQUEST_SPELL_DEFEAT && frame == 10) effectDone = 1;  // the spell's defeat effect ends
      if (w.Gone(1)) gone = frame;
    }
    EXPECT_EQ(gone, c.goneAfter) << c.what;
    EXPECT_EQ(sprite->kind, 0) << c.what;
    EXPECT_EQ(object->kind, 0) << c.what;
    EXPECT_EQ(w.UnitOn(0, 0), 0) << c.what;
    EXPECT_EQ(TileCommandAt(0, 0)->command, 0) << c.what;
    EXPECT_EQ(DefeatTally[3].count, 1) << c.what;
    EXPECT_EQ(DefeatTally[5].count, 3) << c.what;
    EXPECT_EQ(gState.itemReceived, c.item) << c.what;
  }
}

// A unit taken off the map is still moved and drawn in the frame of its
// removal (a flier too, its shadow with it, while the drawers borrow scratch
// records); a unit told to leave at once (22) draws nothing in it. The next
// frame has nothing of it.
TEST(UnitActions, ARemovedUnitIsDrawnInItsLastFrameUnlessItLeavesAtOnce) {
  struct Case {
    const char* what;
    int code;
    bool flying;
    int lastQuads;  // linked in the frame of the removal
  } cases[] = {
      {"at once", REQUEST_REMOVE, false, 0},
      {"at once, flying", REQUEST_REMOVE, true, 0},
      {"by a spell: the unit and its square", REQUEST_SPELL_DEFEAT, false, 2},
      {"by a spell, flying: its shadow too", REQUEST_SPELL_DEFEAT, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitWorld w;
    ASSERT_TRUE(w.Load(std::string(kOneUnit) + (c.flying ? "unit 1 unitCategory=4\n" : ""))) << w.Error();
    SetUpCaptureCamera(100);
    winOriginX = winOriginZ = 0;
    viewColumns = viewRows = 3;
    GameObject* sprite = w.f.Unit(1)->spriteObject;
    GameObject* object = w.f.Unit(1)->mapObject;
    w.Post(0, 0, c.code);
    int lastQuads = -1;
    for (int frame = 1; frame <= 40 && lastQuads < 0; ++frame) {
      if (c.code == REQUEST_SPELL_DEFEAT && frame == 10) effectDone = 1;  // the spell's effect ends
      StartCaptureFrame();
      w.Run();
      if (w.Gone(1)) lastQuads = static_cast<int>(CaptureOt(gPrimBuffer->ot).size());
    }
    EXPECT_EQ(lastQuads, c.lastQuads);
    EXPECT_EQ(sprite->kind, 0);
    EXPECT_EQ(object->kind, 0);
    StartCaptureFrame();
    w.Run();
    EXPECT_EQ(CaptureOt(gPrimBuffer->ot).size(), 0u);
  }
}

// A defeated unit waits for its vanish; with no free object for it the
// wait ends at once and the unit leaves after its stagger alone.
TEST(UnitActions, AnAwaitedEffectWithNoRoomCountsAsEnded) {
  UnitWorld w;
  ASSERT_TRUE(w.Load(std::string(kOneUnit) + "unit 1 unitType=70\n")) << w.Error();
  w.Post(0, 0, REQUEST_DEFEAT);
  w.Run(30);  // the flash burst has ended; its last pieces go now
  KillKind(KIND_SPRITE_BURST);
  std::vector<GameObject*> filler;
  for (GameObject* o = SpawnObject(); !IsDummyObject(o); o = SpawnObject()) {
    o->kind = KIND_IDLE;
    filler.push_back(o);
  }
  const int gone = w.RunUntil([&w] { return w.Gone(1); }, 60);
  EXPECT_EQ(gone + 30, 37);  // 53 with the vanish running
  EXPECT_EQ(w.CountKind(KIND_UNIT_VANISH_SIGNAL), 0);
  for (GameObject* o : filler) o->kind = 0;
}

TEST(UnitActions, RecordDefeatMarksOnlyTheTwelveMembersAndCountsEnemyTypes) {
  struct Case {
    int type, character;
    int fallenIndex;  // -1: none
    int tallyCount;
  } cases[] = {
      {5, 5, 4, 0},   {60, 12, 11, 0}, {1, 1, 0, 0},
      // Story characters of the party's types: nobody's byte.
      {40, 13, -1, 0}, {2, 0, -1, 0}, {-4, 30, -1, 0},
      {61, 0, -1, 1},  {143, 21, -1, 0},
  };
  for (const Case& c : cases) {
    std::fill(std::begin(BattleTable), std::end(BattleTable), 0);
    DefeatTally[0] = {61, 0, 5};
    BattleUnit u{};
    u.unitType = static_cast<s16>(c.type);
    u.characterId = static_cast<u8>(c.character);
    RecordDefeat(&u);
    for (int i = 0; i < BATTLE_TABLE_BYTES; ++i) EXPECT_EQ(BattleTable[i], i == c.fallenIndex ? 1 : 0) << c.type;
    EXPECT_EQ(DefeatTally[0].count, c.tallyCount) << c.type;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
