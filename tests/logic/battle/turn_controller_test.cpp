// The turn controller on small battle fixtures: who acts in the enemy phase
// and when the turn number grows, moves to the unit's own tile, the camera's
// orbit and its way back, the demonstration's endless phase, and waits that
// nothing would ever answer.
#include <algorithm>

#include "logic/battle/battle_entry.h"
#include "logic/battle/unit_talk.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/map_camera.h"
#include "tests/logic/battle/turn_flow_support.h"

namespace KS_EDITION_NS {
namespace {

// Whole phases: the controller is back in step 0 with enemyPhase clear.
bool PhaseOver(const TurnWorld& w) { return w.Step() == TURN_IDLE && enemyPhase == 0; }

constexpr char kCast[] = R"(0 0@1 0 0@5 0 0@12
0 0 0 0 0 0
0 0@20 0 0@21 0 0@22
0 0 0 0 0 0@39
unit 1 side=1 characterId=1
unit 5 side=2
unit 12 side=2 unitTag=77
unit 20 side=1 characterId=30
unit 21 side=1 characterId=31
unit 22 side=2 bound=1
unit 39 side=2
state mapNum=10
)";

TEST(KS_EDITION_NAME(TurnController), WhoTakesAnEnemyTurn) {
  struct Case {
    u8 side, characterId, unitTag, bound;
    bool demo, takes;
  };
  const Case cases[] = {
      {2, 0, 0, 0, false, true},   {2, 0, 77, 0, false, false}, {2, 0, 0, 1, false, false},
      {1, 1, 0, 0, false, false},  {1, 30, 0, 0, false, true},  {1, 31, 0, 0, false, true},
      {1, 30, 0, 1, false, false}, {1, 1, 0, 0, true, true},    {2, 0, 77, 0, true, true},
      {1, 1, 0, 1, true, false},
  };
  for (const Case& c : cases) {
    BattleUnit u{};
    u.id = 3;
    u.side = c.side;
    u.characterId = c.characterId;
    u.unitTag = c.unitTag;
    u.bound = c.bound;
    EXPECT_EQ(TakesEnemyTurn(u, c.demo), c.takes)
        << "side " << int(c.side) << " character " << int(c.characterId) << " tag " << int(c.unitTag) << " bound "
        << int(c.bound) << " demo " << c.demo;
  }
}

TEST(KS_EDITION_NAME(TurnController), EnemiesActInIndexOrderAndTheGuestAfterTheTurnGrows) {
  TurnWorld w;
  ASSERT_TRUE(w.Load(kCast)) << w.f.Error();
  gBattleUnits[5].actedThisTurn = gBattleUnits[1].actedThisTurn = 1;
  enemyPhase = 1;
  ASSERT_GT(w.RunUntil([&] { return PhaseOver(w); }), 0);
  // Tag 77 and the bound unit never act; characters 30 and 31 do whatever
  // their side; the guest slot 39 acts last, in the grown turn.
  ASSERT_EQ(w.picks.size(), 4u);
  const int order[] = {5, 20, 21, 39}, turn[] = {1, 1, 1, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(w.picks[i].index, order[i]);
    EXPECT_EQ(w.picks[i].turn, turn[i]) << "unit " << order[i];
  }
  EXPECT_EQ(gState.turnNumber, 2);
  EXPECT_EQ(turnUnitIndex, 1);
  EXPECT_EQ(gBattleUnits[5].actedThisTurn, 0);
  EXPECT_EQ(gBattleUnits[1].actedThisTurn, 0);
  // Both banners, each in window 56, and the phase words end clear.
  EXPECT_EQ(std::count(w.f.WindowCalls().begin(), w.f.WindowCalls().end(), "CloseWindow(56)"), 2);
  EXPECT_EQ(gState.mapEventBytes[MAP_EVENT_TURN_HOOK_BUSY], 0);
}

TEST(KS_EDITION_NAME(TurnController), APhaseWithoutAnyoneToActStillCountsATurn) {
  TurnWorld w;
  ASSERT_TRUE(w.Load("0@1 0 0@2\nunit 1 side=1 characterId=1\nunit 2 side=2 bound=1\nstate mapNum=10 turnNumber=4"));
  enemyPhase = 1;
  ASSERT_GT(w.RunUntil([&] { return PhaseOver(w); }), 0);
  EXPECT_TRUE(w.picks.empty());
  EXPECT_EQ(gState.turnNumber, 5);
}

TEST(KS_EDITION_NAME(TurnController), AMoveToTheOwnTileTakesNoWalk) {
  struct Case {
    int destColumn;
    bool walks;
  };
  for (const Case c : {Case{-1, false}, Case{3, true}}) {
    TurnWorld w;
    ASSERT_TRUE(w.Load("0@1 0 0 0 0@5\nunit 1 side=1 characterId=1\nunit 5 side=2 moveType=1 moveRange=3\nanim 2\nstate mapNum=10"));
    w.decide = [&](int, int) {
      ScriptedDecision d;
      d.destRow = 0;
      d.destColumn = c.destColumn;
      return d;
    };
    enemyPhase = 1;
    ASSERT_GT(w.RunUntil([&] { return PhaseOver(w); }), 0);
    const auto& words = w.f.SoundWords();
    const bool prepared = std::find(words.begin(), words.end(), 0x1388) != words.end();
    const bool started = std::find(words.begin(), words.end(), 0x1389) != words.end();
    EXPECT_EQ(prepared, c.walks) << "destination column " << c.destColumn;
    EXPECT_EQ(started, c.walks);
    EXPECT_EQ(gTileUnitMap[(c.walks ? 3 : 4) * 2], 5) << "the unit stands on its destination";
    EXPECT_EQ(showBlue, 0);
  }
}

TEST(KS_EDITION_NAME(TurnController), TheDynamicCameraOrbitsAndTheFixedOneDoesNot) {
  for (const u8 mode : {u8{0}, u8{1}}) {
    TurnWorld w;
    ASSERT_TRUE(w.Load("0@1 0 0@5\nunit 1 side=1 characterId=1\nunit 5 side=2\nstate mapNum=10"));
    gState.cameraMode = mode;
    battleEventBusy = 0;
    MapCamera.camRot.vy = 512;
    MapCamera.camRot.vx = 384;
    enemyPhase = 1;
    w.Run(30);  // the banner: the controller never returns early there
    EXPECT_EQ(MapCamera.camRot.vy, mode == 0 ? 512 - 8 * 30 : 512) << "camera mode " << int(mode);
    if (mode == 0) EXPECT_NE(MapCamera.camRot.vx, 384);
    else EXPECT_EQ(MapCamera.camRot.vx, 384);
  }
}

TEST(KS_EDITION_NAME(TurnController), TheCameraComesBackTheShortWay) {
  TurnWorld w;
  ASSERT_TRUE(w.Load("0@1 0 0@5\nunit 1 side=1 characterId=1\nunit 5 side=2\nstate mapNum=10"));
  gState.cameraMode = 1;
  MapCamera.camRot.vx = 300;
  MapCamera.camRot.vy = 4000;
  MapCamera.camZoom.vz = 700;
  MapCamera.camPos = {-100, 40, -200, 0};
  enemyPhase = 1;
  ASSERT_GT(w.RunUntil([&] { return w.Step() == TURN_PLAYER_BANNER; }), 0);
  MapCamera.camRot.vy = 100;
  MapCamera.camRot.vx = 640;
  int lowest = 100, highest = 100;
  ASSERT_GT(w.RunUntil([&] {
    lowest = std::min<int>(lowest, MapCamera.camRot.vy);
    highest = std::max<int>(highest, MapCamera.camRot.vy);
    return PhaseOver(w);
  }),
            0);
  // 4000 is -96 seen from 100: the yaw eases down through 0, never up.
  EXPECT_EQ(MapCamera.camRot.vy, -96);
  EXPECT_EQ(lowest, -96);
  EXPECT_EQ(highest, 100);
  EXPECT_EQ(MapCamera.camRot.vx, 300);
  EXPECT_EQ(MapCamera.camZoom.vz, 700);
  EXPECT_EQ(MapCamera.camPos.vx, -100);
  EXPECT_EQ(MapCamera.camPos.vz, -200);
}

TEST(KS_EDITION_NAME(TurnController), TheDemonstrationWrapsForEver) {
  TurnWorld w;
  ASSERT_TRUE(w.Load("0@3 0 0@7\nunit 3 side=1 characterId=1\nunit 7 side=2\nstate mapNum=8"));
  enemyPhase = 1;
  bool banner = false;
  w.RunUntil(
      [&] {
        banner |= w.Step() == TURN_ENEMY_BANNER || w.Step() == TURN_PLAYER_BANNER;
        return w.picks.size() >= 6;
      },
      2000);
  ASSERT_EQ(w.picks.size(), 6u);
  EXPECT_FALSE(banner) << "the demonstration shows no banner";
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(w.picks[i].index, i % 2 ? 7 : 3) << "both sides act, in index order";
    EXPECT_EQ(w.picks[i].turn, 1 + i / 2) << "each round grows the turn";
  }
  EXPECT_EQ(gState.demoRoundWrapped, 1);
  EXPECT_EQ(enemyPhase, 1);
}

TEST(KS_EDITION_NAME(TurnController), ReceivedItemsCountOnlyInsideTheTable) {
  struct Case {
    u8 item;
    u16 counted;
  };
  for (const Case c : {Case{5, 1}, Case{149, 1}, Case{150, 0}, Case{255, 0}}) {
    TurnWorld w;
    ASSERT_TRUE(w.Load("0@1 0 0@5\nunit 1 side=1 characterId=1\nunit 5 side=2\nstate mapNum=10 gold=777"));
    w.decide = [&](int, int) {
      ScriptedDecision d;
      d.itemReceived = c.item;
      return d;
    };
    enemyPhase = 1;
    ASSERT_GT(w.RunUntil([&] { return PhaseOver(w); }), 0) << "item " << int(c.item);
    if (c.item < ITEM_TABLE_SIZE) EXPECT_EQ(gState.itemTable[c.item], c.counted) << "item " << int(c.item);
    EXPECT_EQ(gState.gold, 777) << "nothing past the table is written";
    const auto& calls = w.f.WindowCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "CloseWindow(60)"), calls.end()) << "the item was shown";
  }
}

TEST(KS_EDITION_NAME(TurnController), AFullPoolNeverLeavesAWaitUnanswered) {
  TurnWorld w;
  ASSERT_TRUE(w.Load("0@1 0 0@5\nunit 1 side=1 characterId=1\nunit 5 side=2\nstate mapNum=10", true));
  for (GameObject* o = SpawnObject(); !IsDummyObject(o); o = SpawnObject()) o->kind = 316;
  enemyPhase = 1;
  EXPECT_GT(w.RunUntil([&] { return PhaseOver(w); }), 0);
  ASSERT_EQ(w.picks.size(), 1u);
  EXPECT_EQ(gState.turnNumber, 2);
  EXPECT_EQ(gTileUnitMap[2 * 2], 5) << "the undecided unit stays";
}

}  // namespace
}  // namespace KS_EDITION_NS

namespace KS_EDITION_NS {
namespace {

// The escort (character 30) ends its turn on a trigger tile: its line, the
// map event, then the reinforcements of the table that belongs to the tile.
TEST(KS_EDITION_NAME(TurnController), TheEscortsTriggerTilesBringTheirReinforcements) {
  struct Case {
    int row, column;  // where the escort ends its move
    u8 progress;      // mapEventBytes[0] before
    int created;      // units the trigger creates
    u8 progressAfter;
  };
  const Case cases[] = {
      {2, 10, 0, 2, 3},  // the first table
      {11, 16, 0, 6, 2},  // the second table
      {2, 10, 3, 0, 3},  // progress 3: (2, 10) no longer fires
      {4, 10, 0, 0, 0},  // not a trigger tile
  };
  for (const Case& c : cases) {
    std::string text;
    for (int r = 0; r < 14; ++r) {
      for (int col = 0; col < 24; ++col) text += std::string(col ? " 0" : "0") + (r == 12 && col == 2 ? "@30" : "");
      text += "\n";
    }
    TurnWorld w;
    ASSERT_TRUE(w.Load(text + "unit 30 side=1 characterId=30 moveType=1 moveRange=30\n"
                              "state mapNum=39 mapEventBytes[0]=" + std::to_string(c.progress) + "\n"
                              "lineup 12 80\nlineup 13 81\n"));
    w.decide = [&](int, int) {
      ScriptedDecision d;
      d.destRow = c.row;
      d.destColumn = c.column;
      return d;
    };
    enemyPhase = 1;
    int units = 0;
    // Until the escort's turn is over; the talk is closed as soon as it
    // shows, and the map event answers at once.
    w.RunUntil(
        [&] {
          for (GameObject& o : ObjectPool)
            if (o.kind == KIND_UNIT_TALK && o.step == 2) gState.textWindowFlags[0] = 1;
          gState.mapEventBytes[MAP_EVENT_BUSY] = 0;
          return w.Step() == TURN_PLAYER_BANNER;
        },
        3000);
    for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) units += gBattleUnits[id].id != 0 && id != 30;
    EXPECT_EQ(units, c.created) << "escort at " << c.row << "," << c.column;
    EXPECT_EQ(gState.mapEventBytes[MAP_EVENT_STAGE], c.progressAfter) << "escort at " << c.row << "," << c.column;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
