// Screen flashes: how many frames each speed and start level draws, the
// grey of each frame, where the quad sits, and a frame with no quad left.
#include <gtest/gtest.h>

#include "logic/effects/screen_flashes.h"
#include "logic/render/sprite_projection.h"
#include "tests/logic/effects/effect_test_scene.h"
#include "tests/logic/render/ot_capture.h"

namespace KS_EDITION_NS {
namespace {

// Each case runs until the runner ends, capped at 100 frames, and counts the frames drawn along
// with the first and last grey. For example, a rise at speed 16 draws nine frames from grey 0 to
// 128. Speeds 128 and 129 both start at 128, but 129 stops after a single frame.
TEST(KS_EDITION_NAME(ScreenFlashes), SpeedsAndStartLevelsSetTheFramesAndTheirGrey) {
  struct Case {
    u16 kind;
    int speed, level;
    int frames;             // drawn, one quad each
    int firstGrey, lastGrey;
  };
  const Case cases[] = {
      {KIND_ADDITIVE_FLASH_FADE, 0, 0, 33, 128, 0},     {KIND_ADDITIVE_FLASH_FADE, 4, 0, 33, 128, 0},
      {KIND_ADDITIVE_FLASH_FADE, 128, 0, 2, 128, 0},    {KIND_ADDITIVE_FLASH_FADE, 129, 0, 1, 128, 128},
      {KIND_SUBTRACTIVE_FLASH_FADE, 0, 0, 33, 128, 0},  {KIND_ADDITIVE_FLASH_RISE, 0, 0, 33, 0, 128},
      {KIND_SUBTRACTIVE_FLASH_RISE, 16, 0, 9, 0, 128},  {KIND_ADDITIVE_FLASH_RISE, 4, 129, 1, 129, 129},
      {KIND_ADDITIVE_FLASH_FADE, 3, 50, 43, 128, 2},
  };
  for (const Case& c : cases) {
    EffectRunOptions o = EffectScene::Kind(c.kind);
    o.fields = {{"speed", c.speed}, {"level", c.level}};
    EffectScene s(o);
    int frames = 0, grey = -1, firstGrey = -1;
    // Without the 100-frame cap, a flash that never ended would hang the test; with it, the test
    // fails on the frame count instead.
    while (!s.Runner().Ended() && frames < 100) {
      const EffectFrame& f = s.Run();
      ASSERT_EQ(f.quads, 1) << c.kind << " speed " << c.speed << " frame " << f.frame;
      // Each frame holds exactly one quad, so prims[0] is the flash, and its red channel serves as
      // the grey.
      grey = gPrimBuffer->prims[0].r0;
      if (firstGrey < 0) firstGrey = grey;
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.kind << " speed " << c.speed;
    EXPECT_EQ(firstGrey, c.firstGrey) << c.kind << " speed " << c.speed;
    EXPECT_EQ(grey, c.lastGrey) << c.kind << " speed " << c.speed;
  }
}

// Whatever the camera pitch, additive kinds link at entry 1023 and subtractive kinds at 1022, and
// the quad spans the full 320 x 240 screen.
TEST(KS_EDITION_NAME(ScreenFlashes), TheQuadCoversTheScreenAtTheFrontWhateverTheCamera) {
  struct Case {
    u16 kind;
    int entry;
    int pitch;
  };
  const Case cases[] = {{KIND_ADDITIVE_FLASH_FADE, 1023, 512},
                        {KIND_ADDITIVE_FLASH_RISE, 1023, 128},
                        {KIND_SUBTRACTIVE_FLASH_FADE, 1022, 896},
                        {KIND_SUBTRACTIVE_FLASH_RISE, 1022, 512}};
  for (const Case& c : cases) {
    EffectRunOptions o = EffectScene::Kind(c.kind);
    o.pitch = c.pitch;
    EffectScene s(o);
    s.Run();
    // The ordering table is walked rather than the primitive buffer, so the check covers where the
    // quad was linked, not only that it was built.
    const std::vector<LinkedQuad> linked = CaptureOt(gPrimBuffer->ot);
    ASSERT_EQ(linked.size(), 1u) << c.kind;
    EXPECT_EQ(linked[0].entry, c.entry) << c.kind;
    const POLY_FT4& q = *linked[0].quad;
    EXPECT_EQ(q.x0, 0);
    EXPECT_EQ(q.y0, 0);
    EXPECT_EQ(q.x3, 320);
    EXPECT_EQ(q.y3, 240);
    EXPECT_EQ(q.code, kPrimPolyFT4 | kPrimSemiBit) << c.kind << ": a semi-transparent textured quad";
  }
}

// With the quad pool prefilled, every frame's request is refused, yet the flash keeps its timing
// and still ends on frame 33, the same count as the default fade.
TEST(KS_EDITION_NAME(ScreenFlashes), AFullQuadPoolDrawsNothingAndTheFlashStillEnds) {
  EffectRunOptions o = EffectScene::Kind(KIND_ADDITIVE_FLASH_FADE);
  o.prefill = PRIM_QUADS_PER_FRAME;
  EffectScene s(o);
  EXPECT_EQ(s.RunToEnd(100), 33);
  for (const EffectFrame& f : s.Frames()) {
    EXPECT_EQ(f.quads, 0) << f.frame;
    EXPECT_EQ(f.refused, 1) << f.frame;
    EXPECT_LE(gPrimCount, PRIM_QUADS_PER_FRAME);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
