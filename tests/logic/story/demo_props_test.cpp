// The demo's step-2 scene on the demo disc, through the real main loop: the
// map dims and comes back, a ring of 43 flames burns round the leader, a
// hill rises under a villager, an obstacle stands on the tile where another
// started (row 2, column 7) and a debris emitter trails a third until the
// script kills it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/effects/debris_puffs.h"
#include "logic/stage/map_tiles.h"
#include "logic/story/map_objects.h"
#include "logic/story/scene_props.h"
#include "logic/story/sprite_ring.h"
#include "logic/story/terrain_raisers.h"
#include "logic/text/text_window.h"
#include "tests/support/screen_harness.h"

namespace KS_EDITION_NS {
namespace {

int LiveOf(u16 kind) {
  return static_cast<int>(std::count_if(std::begin(ObjectPool), std::end(ObjectPool),
                                        [kind](const GameObject& o) { return o.kind == kind; }));
}

TEST(KS_EDITION_NAME(SceneProps), TheThirdDemoSceneDressesItsMap) {
  ScreenHarness h;
  h.Reset();
  gState.scene = 2;
  h.Enter(12);  // as the battle's end enters it
  int darkest = 255, lastTint = 0, flames = 0, hillBase = 1 << 20, hillRise = 0, emitterFrames = 0,
      quietAfterEmitter = 0;
  bool obstacleAtStart = false;
  for (int i = 0; i < 1200 && gState.primary != 6; ++i) {
    if (LiveOf(KIND_TEXT_WINDOW) && i % 2 == 0) h.Press(PAD_CIRCLE);
    h.RunFrames(1);
    if (gState.primary != 4) continue;  // the scene plays in state 4
    darkest = std::min<int>(darkest, gMapTint[0]);
    flames = std::max(flames, LiveOf(KIND_RING_SPRITE));
    lastTint = gMapTint[0];
    if (const MapTile* t = MapTileAt(6, 6)) {
      hillBase = std::min<int>(hillBase, -t->vertices[0].vy);
      hillRise = std::max<int>(hillRise, -t->vertices[0].vy - hillBase);
    }
    for (const GameObject& o : ObjectPool)
      if (o.kind == KIND_OBSTACLE_POST && o.x >> 8 == 7 && o.z >> 8 == 2) obstacleAtStart = true;
    if (LiveOf(KIND_DEBRIS_EMITTER)) {
      ++emitterFrames;
      quietAfterEmitter = 0;
    } else if (emitterFrames) {
      ++quietAfterEmitter;
    }
  }
  EXPECT_EQ(gState.primary, 6u) << "the router takes the game on";
  EXPECT_EQ(darkest, 0);
  EXPECT_EQ(lastTint, 128) << "back before the scene ends";
  EXPECT_EQ(flames, RING_SPRITES);
  EXPECT_EQ(hillRise, 96) << "six levels under the villager";
  EXPECT_TRUE(obstacleAtStart);
  EXPECT_GT(emitterFrames, 100) << "while the villager walks";
  EXPECT_GT(quietAfterEmitter, 0) << "killed before the scene ends";
}

}  // namespace
}  // namespace KS_EDITION_NS
