// The effect trigger: nothing before a turn controller stands; then the
// units back on their tiles, the command aimed, the target list filled and
// the kind spawned; done and end reported; again 60 frames after the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_objects.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/object_views.h"
#include "logic/effects/bursts.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/effect_trigger.h"
#include "tests/logic/render/ot_capture.h"
#include "tests/support/test_support.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// Units 1 (3,3), 2 (3,5), 4 (0,3) within three tiles of (3,3); 3 (6,6) not.
constexpr const char* kField =
    "0 0 0 0@4 0 0 0\n"
    "0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0\n"
    "0 0 0 0@1 0 0@2 0\n"
    "0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0@3\n";

struct Event {
  EffectTriggerEvent what;
  int kind, row, column, frame;
};
std::vector<Event> gEvents;
int gFrame;

void Record(EffectTriggerEvent e, int kind, int row, int column) { gEvents.push_back({e, kind, row, column, gFrame}); }

// The frame driver's order: trigger, object pass, watch.
struct TriggerField {
  BattleFixture f;
  TriggerField() {
    EXPECT_TRUE(f.Load(kField)) << f.Error();
    SetUpCaptureCamera(400);
    viewColumns = viewRows = 7;
    gEvents.clear();
    gFrame = 0;
    gEffectTriggerObserver = Record;
  }
  ~TriggerField() { gEffectTriggerObserver = nullptr; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++gFrame;
      StartCaptureFrame();
      RunEffectTrigger();
      f.RunFrames(1);
      WatchEffectTrigger();
    }
  }
  void StandTurnController() { SpawnObject()->kind = KIND_TURN_CONTROLLER; }
  u8* Cell(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }
};

std::vector<int> FramesOf(EffectTriggerEvent what) {
  std::vector<int> out;
  for (const Event& e : gEvents)
    if (e.what == what) out.push_back(e.frame);
  return out;
}

TEST(KS_EDITION_NAME(EffectTrigger), WaitsForTheTurnControllerThenAimsAndSpawns) {
  kstest::ScopedEnv effect("KS_EFFECT", "132@3,3");
  TriggerField t;
  t.Cell(3, 5)[0] = 0;  // nothing has put unit 2 on the map yet
  effectDone = 1;
  t.Frames(5);
  EXPECT_TRUE(gEvents.empty()) << "no battle yet";
  t.StandTurnController();
  t.Frames(1);
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0].what, EffectTriggerEvent::kSpawned);
  EXPECT_EQ(gEvents[0].kind, 132);
  EXPECT_EQ(gEvents[0].row, 3);
  EXPECT_EQ(gEvents[0].column, 3);
  EXPECT_EQ(effectDone, 0u) << "cleared before the spawn";
  EXPECT_EQ(actionTargetRow, 3);
  EXPECT_EQ(actionTargetColumn, 3);
  EXPECT_EQ(t.Cell(3, 5)[0], 2) << "the unit is back on its tile";
  int column = 0, row = 0;
  const std::vector<std::pair<int, int>> expected = {{3, 0}, {3, 3}, {5, 3}};  // (column, row), row by row
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(TargetEntry(static_cast<int>(i), &column, &row)) << i;
    EXPECT_EQ(column, expected[i].first) << i;
    EXPECT_EQ(row, expected[i].second) << i;
  }
  EXPECT_FALSE(TargetEntry(3, &column, &row)) << "unit 3 is six tiles away";
  EXPECT_EQ(FindKind(KIND_BURST_HIT_A)->z >> 8, 3);
}

TEST(KS_EDITION_NAME(EffectTrigger), ReportsDoneAndEndAndStartsAgainSixtyFramesLater) {
  kstest::ScopedEnv effect("KS_EFFECT", "134@3,5");
  TriggerField t;
  t.StandTurnController();
  t.Frames(250);
  const std::vector<int> spawns = FramesOf(EffectTriggerEvent::kSpawned);
  const std::vector<int> dones = FramesOf(EffectTriggerEvent::kDone);
  const std::vector<int> ends = FramesOf(EffectTriggerEvent::kEnded);
  ASSERT_GE(spawns.size(), 2u);
  ASSERT_GE(ends.size(), 2u);
  EXPECT_EQ(spawns[0], 1);
  EXPECT_EQ(dones[0], spawns[0] + 74) << "the defeat burst answers on its 75th call";
  EXPECT_EQ(ends[0], dones[0]);
  EXPECT_EQ(spawns[1], ends[0] + 60);
  EXPECT_EQ(ends[1] - spawns[1], ends[0] - spawns[0]) << "the second run is the first again";
  // The defeat leaves the unit hidden; the next start shows it first.
  EXPECT_EQ(Drawn(t.f.Unit(2)->spriteObject)->hidden, 1);
}

TEST(KS_EDITION_NAME(EffectTrigger), WithoutATileTakesTheFirstUnitsAndABadValueStartsNothing) {
  {
    kstest::ScopedEnv effect("KS_EFFECT", "72");
    TriggerField t;
    t.StandTurnController();
    t.Frames(1);
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(gEvents[0].row, 3);
    EXPECT_EQ(gEvents[0].column, 3);
  }
  {
    // A unit still without its sprite (it makes it as it first runs) holds
    // the effect back: casts find their targets through the sprites.
    TriggerField t;
    ArmEffectTrigger(72, 0, 0, false, false);
    GameObject mapObject{};
    mapObject.x = 3 * 256 + 128;
    mapObject.z = 3 * 256 + 128;
    GameObject* sprite = t.f.Unit(1)->spriteObject;
    t.f.Unit(1)->spriteObject = nullptr;
    t.f.Unit(1)->mapObject = &mapObject;
    t.Cell(3, 3)[0] = 0;
    t.StandTurnController();
    t.Frames(2);
    EXPECT_TRUE(gEvents.empty());
    t.f.Unit(1)->spriteObject = sprite;
    t.Frames(1);
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(gEvents[0].what, EffectTriggerEvent::kSpawned);
    EXPECT_EQ(gEvents[0].column, 3) << "unit 1's tile, not unit 2's";
    EXPECT_EQ(t.Cell(3, 3)[0], 1);
    EXPECT_GE(targetListWrite, 2) << "the unit on the tile is a target";
    t.f.Unit(1)->mapObject = nullptr;
  }
  for (const char* bad : {"1", "804", "72@3", "72@3,3,", "x", "72@64,0"}) {
    int kind, row, column;
    bool tile;
    EXPECT_FALSE(ParseEffectTrigger(bad, &kind, &row, &column, &tile)) << bad;
  }
  int kind = 0, row = 0, column = 0;
  bool tile = false;
  ASSERT_TRUE(ParseEffectTrigger("803@63,0", &kind, &row, &column, &tile));
  EXPECT_EQ(kind, 803);
  EXPECT_EQ(row, 63);
  EXPECT_TRUE(tile);
}

// Three frames with KS_EFFECT at `value` (read once a process): what they
// printed. No effect may start.
std::string ThreeFramesWith(const char* value) {
  kstest::ScopedEnv effect("KS_EFFECT", value);
  TriggerField t;
  t.StandTurnController();
  testing::internal::CaptureStderr();
  t.Frames(3);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(gEvents.empty()) << value;
  return err;
}

TEST(KS_EDITION_NAME(EffectTrigger), ABadSwitchSaysSoOnce) {
  EXPECT_EQ(ThreeFramesWith("burst"),
            "[effect] KS_EFFECT=burst is not KIND or KIND@ROW,COLUMN -- no effect is started\n");
}

TEST(KS_EDITION_NAME(EffectTrigger), AnEmptySwitchIsOffAndSaysNothing) { EXPECT_EQ(ThreeFramesWith(""), ""); }

}  // namespace
}  // namespace KS_EDITION_NS
