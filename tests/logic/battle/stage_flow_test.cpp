// The stage conditions (victory and defeat tests, Examine triggers, the
// demonstration's end) and the stage events (which event a phase start
// picks, lines whose speaker is missing, where reinforcements go).
#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/stage/battle_maps.h"
#include "logic/battle/stage_conditions.h"
#include "logic/battle/stage_events.h"
#include "logic/battle/unit_talk.h"
#include "logic/stage/map_tiles.h"
#include "tests/logic/battle/turn_flow_support.h"

namespace KS_EDITION_NS {
namespace {

struct Placed {
  int id, row, column;
  std::string fields;  // "side=1 characterId=1"
};

// A plains map of rows x columns with the units on it.
std::string MapWith(int rows, int columns, const std::vector<Placed>& units, const std::string& state) {
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      text += c ? " 0" : "0";
      for (const Placed& u : units)
        if (u.row == r && u.column == c) text += "@" + std::to_string(u.id);
    }
    text += "\n";
  }
  for (const Placed& u : units) text += "unit " + std::to_string(u.id) + " " + u.fields + "\n";
  return text + "state " + state + "\n";
}

const Placed kLeader{1, 0, 0, "side=1 characterId=1"};
const Placed kEnemy{2, 0, 1, "side=2"};

TEST(KS_EDITION_NAME(StageConditions), VictoryThenDefeatByMap) {
  struct Case {
    const char* what;
    u16 kind;
    std::vector<Placed> units;
    std::string state;
    int outcome;
  };
  const Case cases[] = {
      {"no enemy left", 434, {kLeader}, "mapNum=0", 2},
      {"enemies stand", 434, {kLeader, kEnemy}, "mapNum=0", 0},
      {"the last enemy and the leader fall together: defeat wins", 434, {{3, 0, 0, "side=1 characterId=2"}},
       "mapNum=0", 1},
      {"map 21 after turn 6 with enemies left", 437, {kLeader, kEnemy}, "mapNum=21 turnNumber=7", 1},
      {"map 21 on turn 6", 437, {kLeader, kEnemy}, "mapNum=21 turnNumber=6", 0},
      {"map 21 after turn 6, the last enemy gone: defeat still wins", 437, {kLeader}, "mapNum=21 turnNumber=7", 1},
      {"map 23 survived", 439, {kLeader, kEnemy, {3, 1, 1, "side=1 unitTag=76"}}, "mapNum=23 turnNumber=6", 2},
      {"map 23 too early", 439, {kLeader, kEnemy, {3, 1, 1, "side=1 unitTag=76"}}, "mapNum=23 turnNumber=5", 0},
      {"map 23 survived without the tag-76 units", 439, {kLeader, kEnemy}, "mapNum=23 turnNumber=6", 1},
      {"map 27 without character 2, though the leader stands", 443, {kLeader, kEnemy}, "mapNum=27", 1},
      {"map 27 without the leader but with character 2", 443, {{3, 0, 0, "side=1 characterId=2"}}, "mapNum=27", 2},
      {"map 11: the whole party in the exit zone", 427,
       {{1, 7, 3, "side=1 characterId=1"}, {3, 9, 4, "side=1"}, kEnemy}, "mapNum=11", 2},
      {"map 11: one party unit outside it", 427,
       {{1, 7, 3, "side=1 characterId=1"}, {3, 9, 5, "side=1"}, kEnemy}, "mapNum=11", 0},
      {"map 19: the zone's two parts", 435, {{1, 8, 2, "side=1 characterId=1"}, {3, 6, 4, "side=1"}}, "mapNum=19",
       2},
      {"map 19: row 9 of column 2 is outside", 435, {{1, 9, 2, "side=1 characterId=1"}}, "mapNum=19", 0},
      {"map 10: character 13 gone", 426, {kLeader, kEnemy}, "mapNum=10", 2},
      {"map 10: character 13 stands", 426, {kLeader, {2, 0, 1, "side=2 characterId=13"}}, "mapNum=10", 0},
      {"map 39: character 30 on column 3, row 6", 559,
       {kLeader, {30, 6, 3, "side=1 characterId=30"}, kEnemy}, "mapNum=39", 2},
      {"map 26: an enemy on column 0", 442, {{1, 3, 4, "side=1 characterId=1"}, {2, 3, 0, "side=2"}}, "mapNum=26",
       1},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(MapWith(12, 8, c.units, c.state))) << c.what << ": " << f.Error();
    EXPECT_EQ(TestStageConditions(c.kind), c.outcome) << c.what;
  }
}

TEST(KS_EDITION_NAME(StageConditions), TheObjectTestsWhenAskedAndKeepsTheLight) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(MapWith(2, 2, {kLeader}, "mapNum=12")));
  GameObject* o = SpawnObject();
  o->kind = 428;
  gLightAngles.vy = 100;
  f.RunFrames(2);
  EXPECT_EQ(gState.outcome, 0u) << "no test until the turn controller asks";
  EXPECT_EQ(gLightAngles.vy, 132);
  gState.turnEnded = 1;
  f.RunFrames(1);
  EXPECT_EQ(gState.outcome, 2u);
  EXPECT_EQ(gState.turnEnded, 0);
}

TEST(KS_EDITION_NAME(StageConditions), ExamineFindsEachTriggerOnce) {
  struct Look {
    u16 kind;
    u8 column, row;
    int found;     // examinePending after the answer
    int byte, value;  // mapEventBytes[byte] afterwards
  };
  // One battle per map; looks in order.
  const std::vector<std::vector<Look>> battles = {
      {{443, 22, 14, 2, 0, 1}, {443, 22, 14, 0, 0, 1}, {443, 9, 9, 2, 1, 1}, {443, 5, 5, 0, 1, 1}},
      {{435, 19, 3, 2, 0, 1}, {435, 19, 3, 2, 0, 1}, {435, 19, 12, 2, 0, 2}, {435, 19, 3, 2, 0, 1}},
      {{426, 1, 1, 0, 0, 0}},
  };
  for (const auto& looks : battles) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(MapWith(2, 2, {kLeader}, "mapNum=27")));
    for (const Look& l : looks) {
      gState.examinePending = 1;
      gState.examinedColumn = l.column;
      gState.examinedRow = l.row;
      AnswerExamine(l.kind);
      EXPECT_EQ(gState.examinePending, l.found) << "kind " << l.kind << " at " << int(l.column) << "," << int(l.row);
      EXPECT_EQ(gState.mapEventBytes[l.byte], l.value);
    }
  }
  // A map without hidden tiles clears any pending answer.
  gState.examinePending = 2;
  AnswerExamine(KIND_DEFAULT_CONDITIONS);
  EXPECT_EQ(gState.examinePending, 0);
}

TEST(KS_EDITION_NAME(StageConditions), TheDemonstrationEndsOnItsRoundOrStart) {
  for (const bool start : {false, true}) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(MapWith(2, 2, {kLeader}, "mapNum=8 primary=27")));
    enemyPhase = 1;
    GameObject* o = SpawnObject();
    o->kind = KIND_DEMO_CONDITIONS;
    f.RunFrames(3);
    EXPECT_EQ(f.SoundWords().size(), 0u);
    if (start) gPadPressed = PAD_START;
    else gState.demoRoundWrapped = 1;
    f.RunFrames(1);
    gPadPressed = 0;
    ASSERT_EQ(f.SoundWords(), std::vector<s32>{0x0021});
    f.RunFrames(DEMO_FADE_FRAMES - 1);
    EXPECT_EQ(gState.primary, 27u);
    f.RunFrames(1);
    EXPECT_EQ(gState.primary, 51u) << "the title, 75 frames after the fade began";
    EXPECT_EQ(gState.state7, 1u);
    EXPECT_EQ(enemyPhase, 0);
    EXPECT_EQ(f.SoundWords().back(), 6);
  }
}

TEST(KS_EDITION_NAME(StageEvents), PhaseStartsPickTheirEvent) {
  struct Case {
    int map, turn;
    std::vector<int> present;  // characterIds on the map
    u8 progress, stageFlag;    // mapEventBytes[0] and [19]
    int player, enemy;
  };
  const Case cases[] = {
      {11, 2, {1, 2, 3}, 0, 0, 10, 0},    {11, 2, {1, 2}, 0, 0, 0, 0},      {11, 3, {1}, 0, 0, 11, 0},
      {11, 3, {1}, 1, 0, 0, 0},           {13, 2, {3, 4}, 0, 0, 12, 0},     {13, 3, {1}, 0, 0, 28, 0},
      {14, 2, {}, 0, 0, 13, 0},           {21, 4, {}, 0, 0, 16, 0},         {23, 3, {}, 0, 0, 17, 0},
      {26, 3, {19}, 0, 0, 19, 0},         {26, 3, {19}, 0, 1, 0, 11},       {26, 3, {}, 0, 1, 0, 0},
      {41, 4, {}, 0, 0, 27, 0},           {42, 3, {2, 6}, 0, 0, 24, 0},     {28, 2, {}, 0, 0, 29, 0},
      {40, 1, {21}, 0, 0, 0, 10},         {40, 5, {21}, 1, 0, 0, 16},       {40, 2, {21}, 0, 0, 0, 0},
      {32, 8, {}, 0, 0, 0, 14},           {32, 9, {}, 0, 0, 0, 0},          {38, 3, {}, 0, 0, 0, 17},
      {10, 2, {1}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<Placed> units;
    for (std::size_t i = 0; i < c.present.size(); ++i)
      units.push_back({static_cast<int>(i + 1), 0, static_cast<int>(i),
                       "side=1 characterId=" + std::to_string(c.present[i])});
    BattleFixture f;
    ASSERT_TRUE(f.Load(MapWith(1, 8, units,
                               "mapNum=" + std::to_string(c.map) + " turnNumber=" + std::to_string(c.turn) +
                                   " mapEventBytes[0]=" + std::to_string(c.progress) +
                                   " mapEventBytes[19]=" + std::to_string(c.stageFlag))))
        << f.Error();
    EXPECT_EQ(ChoosePlayerPhaseEvent(), c.player) << "map " << c.map << " turn " << c.turn;
    EXPECT_EQ(ChooseEnemyPhaseEvent(), c.enemy) << "map " << c.map << " turn " << c.turn;
    if (c.enemy == 11) EXPECT_EQ(gState.mapEventBytes[STAGE_FLAG_BYTE], 2) << "the event runs once";
  }
}

// Runs a phase event object to its end; the lines it starts are closed at
// once. Answers the number of lines shown (-1: it never ended).
int RunEvent(BattleFixture& f, u16 kind) {
  gState.mapEventBytes[MAP_EVENT_TURN_HOOK_BUSY] = 1;
  GameObject* o = SpawnObject();
  o->kind = kind;
  int lines = 0;
  for (int frame = 0; frame < 2000; ++frame) {
    f.RunFrames(1);
    for (GameObject& t : ObjectPool)
      if (t.kind == KIND_UNIT_TALK && t.step == 2) {
        ++lines;
        gState.textWindowFlags[0] = 1;
        f.RunFrames(1);
        gState.textWindowFlags[0] = 0;
      }
    if (gState.mapEventBytes[MAP_EVENT_TURN_HOOK_BUSY] == 0) return lines;
  }
  return -1;
}

TEST(KS_EDITION_NAME(StageEvents), LinesWhoseSpeakerIsAbsentAreSkipped) {
  struct Case {
    int map, turn;
    std::vector<int> present;
    int lines;
  };
  const Case cases[] = {
      {14, 2, {1}, 1},        // event 13: the leader speaks
      {14, 2, {2}, 0},        // nobody to speak: the event ends at once
      {23, 3, {1, 11}, 2},    // event 17: character 11 answers
      {23, 3, {1}, 1},        // ... only when present
      {11, 2, {1, 2, 3}, 4},  // event 10: four lines
  };
  for (const Case& c : cases) {
    std::vector<Placed> units;
    for (std::size_t i = 0; i < c.present.size(); ++i)
      units.push_back({static_cast<int>(i + 1), 0, static_cast<int>(i),
                       "side=1 characterId=" + std::to_string(c.present[i])});
    BattleFixture f;
    ASSERT_TRUE(f.Load(MapWith(1, 8, units, "mapNum=" + std::to_string(c.map) + " turnNumber=" + std::to_string(c.turn))));
    battleEventBusy = 0;
    EXPECT_EQ(RunEvent(f, KIND_STAGE_EVENTS), c.lines) << "map " << c.map << " turn " << c.turn;
    EXPECT_EQ(battleEventBusy, 0);
    EXPECT_EQ(gState.mapEventBytes[TALK_DONE_BYTE], 1) << "a skipped line counts as spoken";
    EXPECT_EQ(f.SoundWords().size(), 0u);
  }
}

TEST(KS_EDITION_NAME(StageEvents), ReinforcementsTakeTheNextFreePlainsTile) {
  // A 4 x 22 map: column 19 blocked by a unit on row 2 and by water (terrain
  // 4) on row 3; the search goes on down the column, then to the next one.
  std::string text;
  for (int r = 0; r < 17; ++r) {
    for (int c = 0; c < 22; ++c) text += std::string(c ? " " : "") + ((c == 19 && r == 3) ? "4" : "0") +
                                         ((c == 19 && r == 2) ? "@1" : "");
    text += "\n";
  }
  BattleFixture f;
  ASSERT_TRUE(f.Load(text + "unit 1 side=1 characterId=1\nstate mapNum=38\nlineup 17 80\n")) << f.Error();
  ASSERT_TRUE(PlaceReinforcement(EnemyPhaseReinforcements[0]));  // row 2, column 19 first
  const BattleUnit* placed = nullptr;
  for (const BattleUnit& u : gBattleUnits)
    if (u.id && u.id != 1) placed = &u;
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(gTileUnitMap[4 * TILE_UNIT_ROW_BYTES + 19 * 2 + 1], 2) << "row 4 of column 19 is taken and marked";
  // Past row 15 of the last column nothing is free: nothing is placed and
  // the search ends.
  const ReinforcementRow late{14, 21, 17, 25, 12};
  for (int r = 14; r <= 15; ++r) gTileUnitMap[r * TILE_UNIT_ROW_BYTES + 21 * 2 + 1] = 2;
  EXPECT_FALSE(PlaceReinforcement(late));
}

}  // namespace
}  // namespace KS_EDITION_NS

namespace KS_EDITION_NS {
namespace {

TEST(KS_EDITION_NAME(StageEvents), EnemyPhaseEventsPlaceReinforcementsAndStartMapEvents) {
  // Map 38, turn 3: four lines and the six reinforcements; map 32, turn 2:
  // two lines, then the map's event runs before the phase goes on.
  struct Case {
    int map, turn;
    std::vector<int> present;
    int lines, created;
    u8 progress;  // mapEventBytes[0] afterwards
  };
  const Case cases[] = {{38, 3, {24, 21, 1}, 4, 6, 0}, {32, 2, {22, 1}, 2, 0, 1}};
  for (const Case& c : cases) {
    std::vector<Placed> units;
    for (std::size_t i = 0; i < c.present.size(); ++i)
      units.push_back({static_cast<int>(i + 1), 10, static_cast<int>(i),
                       "side=1 characterId=" + std::to_string(c.present[i])});
    BattleFixture f;
    ASSERT_TRUE(f.Load(MapWith(16, 24, units, "mapNum=" + std::to_string(c.map) + " turnNumber=" +
                                                  std::to_string(c.turn)) +
                       "lineup 17 80\nlineup 18 81\nlineup 19 82\n"))
        << f.Error();
    gState.mapEventBytes[MAP_EVENT_TURN_HOOK_BUSY] = 1;
    GameObject* o = SpawnObject();
    o->kind = KIND_ENEMY_PHASE_EVENTS;
    int lines = 0, frames = 0, mapEvents = 0;
    for (; frames < 3000 && gState.mapEventBytes[MAP_EVENT_TURN_HOOK_BUSY]; ++frames) {
      f.RunFrames(1);
      for (GameObject& t : ObjectPool)
        if (t.kind == KIND_UNIT_TALK && t.step == 2) {
          ++lines;
          gState.textWindowFlags[0] = 1;
          f.RunFrames(1);
          gState.textWindowFlags[0] = 0;
        }
      if (gState.mapEventBytes[MAP_EVENT_BUSY]) {  // the map's event runs, then answers
        ++mapEvents;
        gState.mapEventBytes[MAP_EVENT_BUSY] = 0;
      }
    }
    int created = 0;
    for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) created += gBattleUnits[id].id && gBattleUnits[id].side == 2;
    EXPECT_LT(frames, 3000) << "map " << c.map;
    EXPECT_EQ(lines, c.lines) << "map " << c.map;
    EXPECT_EQ(created, c.created) << "map " << c.map;
    EXPECT_EQ(mapEvents, c.progress) << "map " << c.map;
    EXPECT_EQ(gState.mapEventBytes[MAP_EVENT_STAGE], c.progress) << "map " << c.map;
    if (c.map == 38) EXPECT_EQ(gState.mapEventBytes[STAGE_FLAG_BYTE], 1);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
