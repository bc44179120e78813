// The demo's scene of story step 18 on map 15, through the real main loop:
// the land beyond row 11 slides in with the two actors that stand on it,
// and both ramps rise before the scene ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/story/map_events.h"
#include "logic/story/rising_land.h"
#include "logic/text/text_window.h"
#include "tests/support/screen_harness.h"

namespace KS_EDITION_NS {
namespace {

// Counts the entries equal to kind in the list that h.SpawnedKinds() returns, so the checks at the
// end can see how many objects of each kind the run produced.
int SpawnedOfKind(const ScreenHarness& h, u16 kind) {
  const std::vector<u16> kinds = h.SpawnedKinds();
  return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
}

TEST(KS_EDITION_NAME(RisingLandScene), TheLandSlidesInAndTheRampsRise) {
  ScreenHarness h;
  h.Reset();
  gState.scene = 18;
  h.Enter(26);
  int ramp = 0, hiddenTerrainFrames = 0;
  bool ridersHidden = false;
  // The loop runs for at most 1600 frames and stops as soon as gState.primary turns 15.
  for (int i = 0; i < 1600 && gState.primary != 15; ++i) {
    const bool reading = std::any_of(std::begin(ObjectPool), std::end(ObjectPool),
                                     [](const GameObject& o) { return o.kind == KIND_TEXT_WINDOW; });
    // Circle is pressed only on even frames while a text window exists, so the pad is released on
    // the frame between two presses.
    if (reading && i % 2 == 0) h.Press(PAD_CIRCLE);
    h.RunFrames(1);
    // Only frames in state 4 on map 15 are measured.
    if (gState.mapNum != 15 || gState.primary != 4) continue;
    hiddenTerrainFrames += gState.fieldDis != 0;
    // ramp keeps the loop index of the first frame that tile (11, 7) shows the ramp top; the !ramp
    // test stops later frames from overwriting it.
    if (const MapTile* t = MapTileAt(11, 7); t && !ramp && t->faceSprites[0] == RAMP_TOP_TEXTURE) ramp = i;
    int hidden = 0;
    for (GameObject& o : ObjectPool)
      if (o.kind == KIND_EVENT_MARKER) {
        // A marker's link is the actor it carries; a null link adds nothing to the hidden count.
        GameObject* rider = ObjectView<LinkedEffect>(&o)->link;
        hidden += rider && Drawn(rider)->hidden != 0;
      }
    // The flag latches once, on any frame where both linked actors are hidden together.
    ridersHidden = ridersHidden || hidden == 2;
  }
  EXPECT_NE(gState.primary, 4u) << "the scene ends";
  EXPECT_EQ(SpawnedOfKind(h, KIND_RISING_LAND), 1);
  EXPECT_EQ(SpawnedOfKind(h, KIND_EVENT_MARKER), 2);
  EXPECT_EQ(SpawnedOfKind(h, KIND_SEA_SURFACE), 1);
  EXPECT_EQ(SpawnedOfKind(h, KIND_RAMP_RISE), 2);
  EXPECT_TRUE(ridersHidden) << "the two on the land ride it as copies";
  EXPECT_GT(ramp, 0) << "the first ramp joined the map";
  EXPECT_GT(hiddenTerrainFrames, 400) << "the event draws the terrain while the land slides";
}

}  // namespace
}  // namespace KS_EDITION_NS
