// The lift of map 19: rides both ways, the set-up after a swap, the
// platforms' go handshake and the lever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/battle/turn_controller.h"
#include "logic/story/lift.h"
#include "tests/logic/story/switch_event_rig.h"

namespace KS_EDITION_NS {
namespace {

using namespace switch_rig;

// Byte 1 takes eventRow. The set-up test loads 1 and expects the platforms already swapped, while
// 0 leaves both level.
std::string Map19(int eventRow) {
  return FlatMap(13, 20) + "state mapNum=19 primary=3 mapEventBytes[1]=" + std::to_string(eventRow) +
         " mapEventBytes[20]=1\ncamera 300 700 0 900 -40 30 -90\nsetup\n";
}

// Negative y is higher: a platform top at -48 reads height 3, as -(-48) / 16 gives.
int TopY(int row) { return VertexY(row, LIFT_COLUMN, 0); }

TEST(KS_EDITION_NAME(Lift), RidesGoBothWaysAndTheCameraComesBack) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(Map19(0))) << f.Error();
  f.RunFrames(1);
  EXPECT_EQ(Byte(MAP_EVENT_ROW), 0);
  EXPECT_EQ(Byte(MAP_EVENT_COLUMN), 1);
  // The stage picks which ride kind spawns, but the direction follows the stored platform state.
  // The third ride uses stage 2, like the second, yet ends as the first did, at -48 and 48.
  struct Ride {
    int stage;
    u16 kind;
    int aY, bY, row, column;
  } rides[] = {{1, KIND_LIFT_RIDE_A_FIRST, -48, 48, 1, 0}, {2, KIND_LIFT_RIDE_B_FIRST, 0, 0, 0, 1},
               {2, KIND_LIFT_RIDE_B_FIRST, -48, 48, 1, 0}};
  for (const Ride& r : rides) {
    Byte(MAP_EVENT_STAGE) = static_cast<u8>(r.stage);
    Byte(MAP_EVENT_ACTION_CHECK) = 1;
    // Mark is taken per ride, so the four sound words checked below belong to this ride alone.
    f.Mark();
    // Two frames are enough for the request to spawn exactly one ride object and raise
    // battleEventBusy.
    f.RunFrames(2);
    EXPECT_EQ(CountKind(r.kind), 1) << r.stage;
    EXPECT_EQ(battleEventBusy, 1);
    const int aStart = TopY(LIFT_ROW_A), bStart = TopY(LIFT_ROW_B);
    int frames = 0;
    // A ride counts as done when the stage byte drops back to 0, within 600 frames.
    ASSERT_TRUE(RunUntil(f, 600, [] { return Byte(MAP_EVENT_STAGE) == 0; }, &frames)) << r.stage;
    EXPECT_EQ(TopY(LIFT_ROW_A), r.aY) << r.stage << " from " << aStart;
    EXPECT_EQ(TopY(LIFT_ROW_B), r.bY) << r.stage << " from " << bStart;
    // The tile height follows the top vertex: -48 gives 3, and 0 gives 0.
    EXPECT_EQ(Height(LIFT_ROW_A, LIFT_COLUMN), -r.aY / 16);
    EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1326, 0x0326, 0x1326, 0x0326})) << r.stage;
    EXPECT_EQ(LiveCamera(), (Camera{300, 700, 0, 900, -40, 30, -90}));
    EXPECT_EQ(battleEventBusy, 0);
    EXPECT_EQ(Byte(MAP_EVENT_ACTION_CHECK), 0);
    EXPECT_EQ(CountKind(r.kind), 0);
    // The row and column bytes are checked one frame after the ride ends, once the swap has been
    // written.
    f.RunFrames(1);
    EXPECT_EQ(Byte(MAP_EVENT_ROW), r.row) << "which platform is up";
    EXPECT_EQ(Byte(MAP_EVENT_COLUMN), r.column);
  }
}

// With byte 1 loaded, the set-up places the platforms as after one ride. Each platform's down flag
// is primed for the next move, in pool order, so a stage 1 ride returns both tops to 0.
TEST(KS_EDITION_NAME(Lift), SetUpAfterASwapShowsThePlatformsMoved) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(Map19(1))) << f.Error();
  f.RunFrames(1);
  EXPECT_EQ(TopY(LIFT_ROW_A), -48);
  EXPECT_EQ(TopY(LIFT_ROW_B), 48);
  EXPECT_EQ(Height(LIFT_ROW_A, LIFT_COLUMN), 3);
  EXPECT_EQ(Level(LIFT_ROW_A, LIFT_COLUMN), 3);
  EXPECT_EQ(Byte(MAP_EVENT_ROW), 1);
  EXPECT_EQ(Byte(MAP_EVENT_COLUMN), 0);
  std::vector<s16> downs;
  for (const GameObject& o : ObjectPool)
    if (o.kind == KIND_LIFT_PLATFORM) downs.push_back(ObjectView<LiftPlatform>(&o)->down);
  EXPECT_EQ(downs, (std::vector<s16>{1, 0})) << "A moves down next, B up";
  // The next ride brings both back.
  Byte(MAP_EVENT_STAGE) = 1;
  ASSERT_TRUE(RunUntil(f, 600, [] { return Byte(MAP_EVENT_STAGE) == 0; }));
  EXPECT_EQ(TopY(LIFT_ROW_A), 0);
  EXPECT_EQ(TopY(LIFT_ROW_B), 0);
}

TEST(KS_EDITION_NAME(Lift), PlatformsMoveOnlyOnTheirHandshake) {
  BattleFixture f;
  // 768 >> 8 is 3, the row the checks read through TopY(3).
  ASSERT_TRUE(f.Load(FlatMap(13, 20) + "state mapNum=19\nobject 358 4864 768\n")) << f.Error();
  GameObject* p = FindKind(KIND_LIFT_PLATFORM);
  // Five frames at each of stages 1, 2 and 0 leave the platform still, because it moves only when
  // its go field is set.
  for (int stage : {1, 2, 0}) {
    Byte(MAP_EVENT_STAGE) = static_cast<u8>(stage);
    f.RunFrames(5);
  }
  EXPECT_EQ(TopY(3), 0);
  LiftPlatform* l = ObjectView<LiftPlatform>(p);
  l->go = 1;
  f.RunFrames(1);
  // The top and face 1 both move one unit on the first frame. After 48 frames in all, the top
  // reaches -48, three levels up.
  EXPECT_EQ(TopY(3), -1);
  EXPECT_EQ(VertexY(3, LIFT_COLUMN, 4), -1) << "face 1 moves from the first frame";
  f.RunFrames(47);
  EXPECT_EQ(TopY(3), -48);
  // go stays 1 on the frame the platform arrives and clears on the next, when the height reads 3.
  // down flips one frame after that.
  EXPECT_EQ(l->go, 1);
  f.RunFrames(1);
  EXPECT_EQ(l->go, 0);
  EXPECT_EQ(Height(3, LIFT_COLUMN), 3);
  f.RunFrames(1);
  EXPECT_EQ(l->down, 1) << "the next move lowers it";
}

// A request while the pool is full: no ride can start, so the request is
// answered at once and nothing moves.
TEST(KS_EDITION_NAME(Lift), ARequestWithoutRoomForTheRideIsAnswered) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(Map19(0))) << f.Error();
  f.RunFrames(1);
  while (CountFreeObjects() > 0) SpawnObject()->kind = KIND_SPRITE_OBJECT;
  // With no free slot, the ride object cannot spawn, so within two frames the request is cleared
  // and busy stays 0. The platform rows and the row and column bytes stay unchanged.
  Byte(MAP_EVENT_STAGE) = 1;
  f.RunFrames(2);
  EXPECT_EQ(Byte(MAP_EVENT_STAGE), 0);
  EXPECT_EQ(Byte(MAP_EVENT_ACTION_CHECK), 0);
  EXPECT_EQ(battleEventBusy, 0);
  EXPECT_EQ(TopY(LIFT_ROW_A), 0);
  EXPECT_EQ(Byte(MAP_EVENT_ROW), 0) << "no ride, no swap";
  EXPECT_EQ(Byte(MAP_EVENT_COLUMN), 1);
}

TEST(KS_EDITION_NAME(Lift), LeverTurnsExtensionButtonsIntoRequests) {
  BattleFixture f;
  // Object 354 reads gGatedPadExtPressed each frame. Bit 0 requests stage 1 and bit 1 stage 2, and
  // only while the stage is 0: at stage 1, button 2 leaves it at 1.
  ASSERT_TRUE(f.Load(FlatMap(2, 2) + "object 354 0 0\n")) << f.Error();
  struct Step {
    u32 buttons;
    int stageBefore, stageAfter;
  } steps[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 1}, {0, 0, 0}, {2, 0, 2}, {3, 0, 0}, {3, 0, 1}};  // bit 0 wins
  for (const Step& s : steps) {
    Byte(MAP_EVENT_STAGE) = static_cast<u8>(s.stageBefore);
    gGatedPadExtPressed = s.buttons;
    f.RunFrames(1);
    EXPECT_EQ(Byte(MAP_EVENT_STAGE), s.stageAfter) << s.buttons << " at " << s.stageBefore;
  }
  // The button global is cleared so later tests start with no buttons pressed.
  gGatedPadExtPressed = 0;
}

}  // namespace
}  // namespace KS_EDITION_NS
