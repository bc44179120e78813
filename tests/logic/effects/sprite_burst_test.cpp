// The sprite bursts frame by frame: where the pieces stand at the top of
// their arcs, the grey burst's random start frame, the red burst's frames,
// a culled draw that recolours nothing, and a full pool.
#include "logic/effects/sprite_burst.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/start/kernel.h"
#include "logic/core/display_buffers.h"
#include "logic/render/sprites.h"
#include "tests/logic/render/capture_rig.h"

namespace KS_EDITION_NS {
namespace {

// Loads a two-by-two map with a seed line so each burst starts from a known random state; a failed
// load is only reported, and the test still runs.
struct BurstRig : CaptureRig {
  explicit BurstRig(u32 seed = 1) { EXPECT_TRUE(Load("0 0\n0 0\nseed " + std::to_string(seed) + "\n")) << f.Error(); }
};

TEST(KS_EDITION_NAME(SpriteBursts), PiecesTopTheirArcsAtTheMiddleOfTheirLife) {
  BurstRig r;
  GameObject* o = r.Spawn(KIND_SPRITE_BURST, 256, 40, 256);
  const SpriteBurst* b = ObjectView<SpriteBurst>(o);
  // The phase steps by 64 each frame and is read after its step: the first draw is at 0, the 17th
  // at 16 × 64 = 1024, and 17 × 64 = 1088 is left in phase.
  for (int frame = 1; frame <= 17; ++frame) r.Frame();  // the 17th draws at t = 1024
  ASSERT_EQ(b->phase, 1024 + 64);
  // The burst has one sprite, and its position is the last piece's, the one placed last on this
  // frame.
  const SpriteBurst::Piece& last = b->pieces[BURST_PIECES - 1];
  const GameObject* s = b->sprite;
  EXPECT_EQ(s->y, 40 + last.height) << "H above the origin";
  // rcos works in 4096ths of a turn, so 512 is an eighth; out is how far across its reach a piece
  // has come, in 4096ths.
  const int out = 4096 - rcos(512);  // 1 - cos 45 degrees
  EXPECT_EQ(s->x, 256 + last.reachX * out / 4096);
  EXPECT_EQ(s->z, 256 + last.reachZ * out / 4096);
}

TEST(KS_EDITION_NAME(SpriteBursts), GreyBurstsStartOnARandomFrameRedOnesOnTheFirst) {
  // Seeds whose first draw gives each extra step count n.
  std::vector<u32> seedFor(3, 0);
  // The first seed in 1..99 that gives each remainder 0, 1 and 2 is kept; the search stops once
  // all three are found.
  for (u32 seed = 1; seed < 100 && (!seedFor[0] || !seedFor[1] || !seedFor[2]); ++seed) {
    PC_SetRandSeed(seed);
    const int n = ConsoleRand() % 3;
    if (!seedFor[n]) seedFor[n] = seed;
  }
  // Sprite ids shown on the first frame for n = 0, 1 and 2: the first two both start on 126.
  const int firstFrame[3] = {126, 126, 127};
  for (int n = 0; n < 3; ++n) {
    BurstRig r(seedFor[n]);
    GameObject* o = r.Spawn(KIND_GREY_SPRITE_BURST, 256, 0, 256);
    r.Frame();
    EXPECT_EQ(Drawn(ObjectView<SpriteBurst>(o)->sprite)->spriteId, firstFrame[n]) << "n = " << n;
  }
  BurstRig r;
  GameObject* o = r.Spawn(KIND_SPRITE_BURST, 256, 0, 256);
  std::vector<int> frames;
  for (int i = 0; i < 20; ++i) {
    r.Frame();
    frames.push_back(Drawn(ObjectView<SpriteBurst>(o)->sprite)->spriteId);
  }
  // The red burst starts on 67 whatever the seed, reaches 72 on its 12th frame and then holds 73.
  EXPECT_EQ(frames[0], 67);
  EXPECT_EQ(frames[11], 72);
  for (int i = 12; i < 20; ++i) EXPECT_EQ(frames[i], 73) << "held from the 13th frame";
}

TEST(KS_EDITION_NAME(SpriteBursts), ACulledDrawRecoloursNoOtherQuad) {
  BurstRig r;
  // A plain sprite drawn at full colour 128 before the burst runs shows whether the burst's culled
  // draw writes over it.
  GameObject* other = r.Spawn(KIND_SPRITE_OBJECT, 256, 0, 256);
  Drawn(other)->spriteId = 67;
  GameObject* o = r.Spawn(KIND_SPRITE_BURST, 256, 0, -20000);  // far behind the camera
  StartCaptureFrame();
  DrawSpriteIfShown(gPrimBuffer->ot, other, 0);
  ASSERT_EQ(gPrimCount, 1);
  r.f.RunFrames(1);
  const auto quads = CaptureOt(gPrimBuffer->ot);
  // The burst at z −20000 puts nothing on the list and leaves the earlier quad's colour as it was,
  // yet the burst stays alive.
  ASSERT_EQ(quads.size(), 1u) << "no piece of the burst was drawn";
  EXPECT_EQ(quads[0].quad->r0, 128);
  EXPECT_EQ(quads[0].quad->g0, 128);
  EXPECT_EQ(o->kind, KIND_SPRITE_BURST);
}

TEST(KS_EDITION_NAME(SpriteBursts), AFullPoolDrawsNothingAndLeavesTheSpareAlone) {
  BurstRig r;
  GameObject* o = r.Spawn(KIND_SPRITE_BURST, 256, 0, 256);
  while (CountFreeObjects() > 0) SpawnObject()->kind = KIND_SPRITE_OBJECT;
  int frames = 0;
  while (o->kind == KIND_SPRITE_BURST && frames < 40) {
    EXPECT_TRUE(r.Frame().empty());
    ++frames;
  }
  // With no room it still lives exactly BURST_FRAMES frames, drawing nothing. The spare
  // gDummyObject is left with kind 0 and no animation data.
  EXPECT_EQ(frames, BURST_FRAMES);
  EXPECT_EQ(gDummyObject.kind, 0);
  EXPECT_EQ(Drawn(&gDummyObject)->animData, nullptr);
}

}  // namespace
}  // namespace KS_EDITION_NS
