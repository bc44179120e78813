// The demo's faces cover their boxes: each face the demo disc carries (the
// party members' and every enemy type's), drawn by the game's portrait box
// into a frame painted a colour no face has, leaves none of that colour
// inside the square its quad covers, in the top box and mirrored in the bottom one.
// A face with see-through texels (ink 0, or an ink its colour row leaves 0)
// shows the map between its bands and fails, naming the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/unit_sprites.h"
#include "logic/text/portraits.h"
#include "tests/support/screen_harness.h"
#include "tools/discbuilder/demo_names.h"

namespace KS_EDITION_NS {
namespace {

// The face's quad runs from its box's corner 47 pixels on, both ways; its
// last column and line are not drawn.
constexpr int kFace = 47;

// Pixels of the frame's 47 x 47 square at (x, y) still holding `background`.
int BackgroundPixels(int x, int y, u16 background) {
  const RECT& clip = gPrimBuffer->draw.clip;
  int n = 0;
  for (int j = 0; j < kFace; ++j)
    for (int i = 0; i < kFace; ++i) n += gVram[(clip.y + y + j) * 1024 + clip.x + x + i] == background;
  return n;
}

TEST(KS_EDITION_NAME(DemoFaceBoxes), EveryFaceCoversItsBox) {
  ScreenHarness h;
  h.Reset();
  std::vector<int> pictures;
  for (int m = 1; m <= PARTY_MEMBER_COUNT; ++m) pictures.push_back(7 * m - 6);  // the members' base faces
  for (int type = 61; type <= 143; ++type) pictures.push_back(ksdisc::DemoEnemyPortrait(type));
  for (std::size_t k = 0; k < pictures.size(); ++k) {
    const int picture = pictures[k], bottom = static_cast<int>(k % 2);
    SCOPED_TRACE("picture " + std::to_string(picture) + (bottom ? ", bottom box" : ", top box"));
    ClearAllObjects();
    gState.spriteSlots[CAST_FIRST_SLOT] = static_cast<u16>(picture);
    LoadUnitSprites();
    SwitchDisplayBuffer();
    gPrimCount = 0;
    const RECT frame = gPrimBuffer->draw.clip;
    ClearImage(&frame, 255, 0, 255);  // magenta: no face's colour
    DrawSync(0);
    const u16 background = gVram[frame.y * 1024 + frame.x];
    SpawnPortrait(picture, bottom);
    RunObjects();
    ShowDisplayBuffer();
    DrawSync(0);
    const int x = bottom ? 246 : 26, y = bottom ? 170 : 25;  // the boxes' faces
    EXPECT_EQ(BackgroundPixels(x, y, background), 0) << "the frame shows through the face";
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
