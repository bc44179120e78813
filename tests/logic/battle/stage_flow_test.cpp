// The stage conditions (victory and defeat tests, Examine triggers, the
// demonstration's end) and the stage events (which event a phase start
// picks, lines whose speaker is missing, where reinforcements go).
#include <cstdio>
#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/stage/battle_maps.h"
#include "logic/battle/stage_conditions.h"
#include "logic/battle/stage_events.h"
#include "logic/battle/unit_talk.h"
#include "logic/effects/hit_effects.h"
#include "logic/effects/unit_effects.h"
#include "logic/effects/unit_glows.h"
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

namespace KS_EDITION_NS {
namespace {

// What a phase event did, each with the frame it happened in: its sounds,
// music, lines ("line C/P/L", "line*" without the tail), units ("unit R,C
// side S"), tile commands, effects and the transformation word.
struct Happening {
  int frame;
  std::string what;
};

std::string Tile(int row, int column) { return std::to_string(row) + "," + std::to_string(column); }

// How the player reads the lines: each is closed as soon as it shows, but
// for `timedLine`, left to close by itself, and `heldLine`, closed
// `heldFor` frames after it shows.
struct Reading {
  int timedLine = -1;
  int heldLine = -1, heldFor = 0;
};

// Runs a phase event object to its end. A map event it starts is noted
// ("map event") and answered at once; the frames its lines close go to
// `ends` ("end line ...").
std::vector<Happening> RunEventNoting(BattleFixture& f, u16 kind, const Reading& reading = {},
                                      std::vector<Happening>* ends = nullptr) {
  gState.mapEventBytes[MAP_EVENT_TURN_HOOK_BUSY] = 1;
  GameObject* event = SpawnObject();
  event->kind = kind;
  std::vector<Happening> seen;
  std::vector<std::string> was(OBJECT_POOL_SIZE);
  std::size_t calls = f.Calls().size();
  s32 transformDone = gState.transformDone;
  int heldShownAt = -1;
  // Whether a line at `step` is to be closed this frame (`closing`) or is open at all.
  auto talkAt = [&](int step, int frame, bool closing) {
    for (GameObject& o : ObjectPool) {
      if (o.kind != KIND_UNIT_TALK || o.step != step) continue;
      const int line = ObjectView<UnitTalk>(&o)->line;
      if (!closing) return true;
      if (line == reading.timedLine) continue;
      if (line != reading.heldLine) return true;
      if (heldShownAt < 0) heldShownAt = frame;
      if (frame - heldShownAt >= reading.heldFor) return true;
    }
    return false;
  };
  for (int frame = 0; frame < 3000 && gState.mapEventBytes[MAP_EVENT_TURN_HOOK_BUSY]; ++frame) {
    if (talkAt(2, frame, true)) gState.textWindowFlags[0] = 1;
    f.RunFrames(1);
    if (!talkAt(2, frame, false)) gState.textWindowFlags[0] = 0;
    auto note = [&](const std::string& what) { seen.push_back({frame, what}); };
    // The calls in the order they were made.
    for (; calls < f.Calls().size(); ++calls) {
      const std::string& call = f.Calls()[calls];
      int a = 0, b = 0, c = 0, d = 0;
      if (std::sscanf(call.c_str(), "IssueSoundCommand(%d)", &a) == 1) {
        char word[16];
        std::snprintf(word, sizeof word, "sound 0x%04x", static_cast<unsigned>(a));
        note(word);
      } else if (call.rfind("SetMusicTrack(", 0) == 0) {
        note(call);
      } else if (std::sscanf(call.c_str(), "PostTileCommand(%d,%d,%d,%d)", &a, &b, &c, &d) == 4) {
        if (c == REQUEST_REMOVE) note("remove " + Tile(a, b));
        if (c == REQUEST_REINFORCEMENT) note("hidden " + Tile(a, b));
      } else if (std::sscanf(call.c_str(), "PlaceUnit(%d,%d,%d,%d)", &a, &b, &c, &d) == 4) {
        note("unit " + Tile(c, d) + " side " + std::to_string(b));
      }
    }
    if (gState.mapEventBytes[MAP_EVENT_BUSY]) {
      note("map event");
      gState.mapEventBytes[MAP_EVENT_BUSY] = 0;
    }
    if (gState.transformDone != transformDone) {
      transformDone = gState.transformDone;
      note("transformDone " + std::to_string(transformDone));
    }
    for (int slot = 0; slot < OBJECT_POOL_SIZE; ++slot) {
      GameObject& o = ObjectPool[slot];
      std::string now;
      if (o.kind == KIND_UNIT_TALK) {
        const UnitTalk* t = ObjectView<UnitTalk>(&o);
        now = std::string(t->panelFlag ? "line* " : "line ") + std::to_string(t->characterId) + "/" +
              std::to_string(t->portrait) + "/" + std::to_string(t->line);
      } else if (o.kind == KIND_UNIT_DISSOLVE) {
        now = std::string(ObjectView<UnitGlow>(&o)->mode ? "appear " : "vanish ") + Tile(o.z >> 8, o.x >> 8);
      } else if (o.kind == KIND_TRANSFORMATION) {
        now = "transformation " + Tile(o.z >> 8, o.x >> 8);
      } else if (o.kind == KIND_UNIT_FLASH_BURST) {
        now = "flash " + Tile(o.z >> 8, o.x >> 8);
      }
      if (now != was[slot]) {
        if (ends && was[slot].rfind("line", 0) == 0) ends->push_back({frame, "end " + was[slot]});
        if (!now.empty()) note(now);
      }
      was[slot] = now;
    }
  }
  if (gState.mapEventBytes[MAP_EVENT_TURN_HOOK_BUSY]) seen.push_back({-1, "never ended"});
  return seen;
}

// The happenings in order (within a frame: the calls as made, then the
// transformation word, then the objects by slot); an expected entry that
// starts with "& " happened in the same frame as the one before it.
void ExpectHappenings(const std::vector<Happening>& seen, const std::vector<std::string>& expected) {
  std::vector<std::string> whats;
  for (const Happening& h : seen) whats.push_back(h.what);
  std::vector<std::string> wanted;
  for (const std::string& e : expected) wanted.push_back(e.rfind("& ", 0) == 0 ? e.substr(2) : e);
  ASSERT_EQ(whats, wanted);
  for (std::size_t i = 1; i < expected.size(); ++i)
    if (expected[i].rfind("& ", 0) == 0)
      EXPECT_EQ(seen[i].frame, seen[i - 1].frame) << "\"" << wanted[i] << "\" with \"" << wanted[i - 1] << "\"";
}

int FrameOf(const std::vector<Happening>& seen, const std::string& what, int nth = 1) {
  for (const Happening& h : seen)
    if (h.what == what && --nth == 0) return h.frame;
  return -1;
}

// Map 40's enemy-phase event once its first map event has run: a hidden
// arrival in column 2 (row 12, or the first free row above it), the
// exchange, then character 21 changes under its effect and sound for as
// long as its line shows (200 frames when nobody closes it), and an enemy
// of line-up slot 13 takes its tile.
TEST(KS_EDITION_NAME(StageEvents), TheChangeOnMap40ComesWithItsSoundEffectAndLine) {
  for (const bool rowTwelveTaken : {false, true}) {
    SCOPED_TRACE(rowTwelveTaken ? "row 12 of column 2 taken" : "row 12 of column 2 free");
    const std::string arrival = rowTwelveTaken ? "11,2" : "12,2";
    std::vector<Placed> units = {{1, 14, 8, "side=1 characterId=1"},
                                 {2, 5, 6, "side=2 characterId=21"},
                                 {3, 2, 9, "side=2 characterId=27"}};
    if (rowTwelveTaken) units.push_back({4, 12, 2, "side=1"});
    BattleFixture f;
    ASSERT_TRUE(f.Load(MapWith(16, 12, units, "mapNum=40 turnNumber=3 mapEventBytes[0]=1 transformDone=1") +
                       "lineup 13 80\nlineup 17 81\n"))
        << f.Error();
    const std::vector<Happening> seen = RunEventNoting(f, KIND_ENEMY_PHASE_EVENTS, {.timedLine = 24});
    ExpectHappenings(seen, {"sound 0x131c",
                            "line 21/482/16",
                            "unit " + arrival + " side 2",
                            "& hidden " + arrival,
                            "line 27/585/17",
                            "sound 0x031c",
                            "& appear " + arrival,
                            "line 21/480/18",
                            "line 27/585/19",
                            "line 21/483/20",
                            "line 27/585/21",
                            "line 21/482/22",
                            "line 27/585/23",
                            "sound 0x0020",
                            "sound 0x0006",
                            "& SetMusicTrack(25)",
                            "& sound 0x0003",  // the track's own start
                            // The change begins once the music has started: its sound,
                            // the word its effect waits for, its effect on character 21;
                            // its line waits for line 23, which closes a frame later.
                            "sound 0x05e6",
                            "& transformDone 0",
                            "& transformation 5,6",
                            "line 21/684/24",
                            "sound 0x05e7",
                            "& sound 0x131c",
                            "& sound 0x020b",
                            "& transformDone 1",
                            "& line 27/585/25",
                            "remove 5,6",
                            "& sound 0x031c",
                            "& vanish " + arrival,
                            "unit 5,6 side 2",
                            "& remove " + arrival,
                            "line 1/1/26",
                            "line 21/485/29",
                            "sound 0x0021",
                            "sound 0x0201"});
    const int change = FrameOf(seen, "line 21/684/24");
    EXPECT_GE(FrameOf(seen, "sound 0x05e7") - change, 200) << "the line closes by itself after 200 frames";
    EXPECT_LE(FrameOf(seen, "sound 0x05e7") - change, 202);
    EXPECT_GE(FrameOf(seen, "unit 5,6 side 2") - FrameOf(seen, "remove 5,6"), 30);
    EXPECT_GE(FrameOf(seen, "sound 0x0201") - FrameOf(seen, "sound 0x0021"), 75);
    EXPECT_EQ(gState.mapEventBytes[MAP_EVENT_STAGE], 2);
  }
}

// Only a line waits for the line before it; what stands between two lines
// goes on while the first is still open, unless the script waits for it.
// One line of each case is held open: what must happen while it shows, what
// must wait for it to close.
TEST(KS_EDITION_NAME(StageEvents), OnlyALineWaitsForTheLineBefore) {
  struct Case {
    const char* what;
    std::string fixture;
    u16 kind;
    Reading reading;
    std::string held;                 // the line held open
    std::vector<std::string> during;  // in this order while it shows
    std::vector<std::string> atOnce;  // in one frame
    std::vector<std::string> atEnd;   // in the frame it closes or the next
    std::string timed;                // a line left to close by itself, 200 frames on
  };
  const std::string map40 =
      MapWith(16, 12,
              {{1, 14, 8, "side=1 characterId=1"}, {2, 5, 6, "side=2 characterId=21"}, {3, 2, 9, "side=2 characterId=27"}},
              "mapNum=40 turnNumber=3 mapEventBytes[0]=1 transformDone=1") +
      "lineup 13 80\nlineup 17 81\n";
  const std::string map32 =
      MapWith(16, 24, {{1, 10, 0, "side=1 characterId=22"}, {2, 10, 1, "side=1 characterId=1"}},
              "mapNum=32 turnNumber=2");
  const std::string map28 = MapWith(24, 18,
                                    {{1, 2, 2, "side=1 characterId=1"},
                                     {2, 2, 3, "side=1 characterId=2"},
                                     {3, 6, 10, "side=2 characterId=20"},
                                     {4, 7, 12, "side=2 characterId=34"}},
                                    "mapNum=28 turnNumber=2") +
                            "lineup 18 80\n";
  const Case cases[] = {
      {"map 40: the change starts with its music, its line after line 23",
       map40,
       KIND_ENEMY_PHASE_EVENTS,
       {.timedLine = 24, .heldLine = 23, .heldFor = 150},
       "line 27/585/23",
       {"SetMusicTrack(25)", "sound 0x05e6", "transformDone 0", "transformation 5,6"},
       {"SetMusicTrack(25)", "sound 0x05e6", "transformDone 0", "transformation 5,6"},
       {"line 21/684/24"},
       "line 21/684/24"},
      {"map 32: the map's event starts under the last line",
       map32,
       KIND_ENEMY_PHASE_EVENTS,
       {.heldLine = 14, .heldFor = 60},
       "line 22/516/14",
       {"map event"},
       {"map event"},
       {},
       ""},
      {"map 28: the party arrives under line 22, the music waits for it",
       map28,
       KIND_STAGE_EVENTS,
       {.heldLine = 22, .heldFor = 60},
       "line* 20/686/22",
       {"remove 19,13", "unit 19,13 side 1", "sound 0x034d"},
       {"unit 19,13 side 1", "unit 19,14 side 1", "sound 0x034d"},
       {"sound 0x0038"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleFixture f;
    ASSERT_TRUE(f.Load(c.fixture)) << f.Error();
    std::vector<Happening> ends;
    const std::vector<Happening> seen = RunEventNoting(f, c.kind, c.reading, &ends);
    ASSERT_EQ(FrameOf(seen, "never ended"), -1);
    const int shown = FrameOf(seen, c.held), closed = FrameOf(ends, "end " + c.held);
    ASSERT_GE(shown, 0);
    ASSERT_GE(closed - shown, c.reading.heldFor) << "the line was held open";
    int last = shown;
    for (const std::string& d : c.during) {
      const int at = FrameOf(seen, d);
      EXPECT_GE(at, last) << d;
      EXPECT_LT(at, closed) << d << " waited for the line to close";
      last = at;
    }
    for (const std::string& d : c.atOnce) EXPECT_EQ(FrameOf(seen, d), FrameOf(seen, c.atOnce[0])) << d;
    for (const std::string& d : c.atEnd) {
      EXPECT_GE(FrameOf(seen, d), closed) << d << " came before the line closed";
      EXPECT_LE(FrameOf(seen, d), closed + 1) << d;
    }
    if (!c.timed.empty()) {
      const int open = FrameOf(ends, "end " + c.timed) - FrameOf(seen, c.timed);
      EXPECT_GE(open, 199) << c.timed << " closes by itself after 200 frames";
      EXPECT_LE(open, 202) << c.timed;
    }
  }
}

// Map 28's player-phase event on turn 2: a unit of line-up slot 18 appears
// and leaves, seven party members arrive in one frame with their sound, and
// once the line has closed the music changes and a flash marks the tile.
TEST(KS_EDITION_NAME(StageEvents), TheArrivalOnMap28DeploysThePartyTogether) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(MapWith(24, 18,
                             {{1, 2, 2, "side=1 characterId=1"},
                              {2, 2, 3, "side=1 characterId=2"},
                              {3, 6, 10, "side=2 characterId=20"},
                              {4, 7, 12, "side=2 characterId=34"}},
                             "mapNum=28 turnNumber=2") +
                     "lineup 18 80\n"))
      << f.Error();
  const std::vector<Happening> seen = RunEventNoting(f, KIND_STAGE_EVENTS);
  ExpectHappenings(seen, {"sound 0x134d",
                          "line 20/561/14",
                          "unit 19,13 side 2",
                          "line 34/560/15",
                          "line 20/562/16",
                          "line* 20/686/22",
                          "remove 19,13",
                          "unit 19,13 side 1",
                          "& unit 20,13 side 1",
                          "& unit 21,14 side 1",
                          "& unit 20,14 side 1",
                          "& unit 18,13 side 1",
                          "& unit 18,14 side 1",
                          "& unit 19,14 side 1",
                          "& sound 0x034d",
                          "sound 0x0038",
                          "sound 0x0006",
                          "& SetMusicTrack(23)",
                          "& sound 0x0003",  // the track's own start
                          "sound 0x05df",  // the flash's own
                          "& flash 19,13",
                          "sound 0x0202",
                          "line 1/1/17",
                          "line 2/8/18",
                          "line 1/1/19",
                          "line 20/562/20"});
  EXPECT_GE(FrameOf(seen, "sound 0x0006") - FrameOf(seen, "sound 0x0038"), 20);
  EXPECT_GE(FrameOf(seen, "sound 0x0202") - FrameOf(seen, "flash 19,13"), 30);
}

}  // namespace
}  // namespace KS_EDITION_NS
