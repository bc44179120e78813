// The fade and tint objects frame by frame: the colour they reach, whether
// the quad is linked, where in the ordering table and in what order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/screen_fade.h"
#include "tests/logic/render/ot_capture.h"

#define ScreenFades KS_EDITION_NAME(ScreenFades)

namespace KS_EDITION_NS {
namespace {

// One linked primitive: its entry and kind byte, in the order the GPU meets them.
struct Linked {
  int entry;
  const GpuPrimitive* prim;
};

std::vector<Linked> LinkedPrims() {
  std::vector<Linked> out;
  for (int i = 0; i < FRAME_OT_SIZE; ++i) {
    OtToken t = gPrimBuffer->ot[i];
    while (t != 0 && t <= gOtTokenRegistry.count && gOtTokenRegistry.kind[t] == kOtPrimitive) {
      const auto* p = static_cast<const GpuPrimitive*>(gOtTokenRegistry.ptr[t]);
      out.push_back({i, p});
      t = p->tag;
    }
  }
  return out;
}

const POLY_F4* LinkedQuadOf(const std::vector<Linked>& prims) {
  for (const Linked& l : prims)
    if ((l.prim->code & 0x7F) == kPrimPolyF4) return reinterpret_cast<const POLY_F4*>(l.prim);
  return nullptr;
}

int RateOf(const Linked& l) {
  return (reinterpret_cast<const DR_MODE*>(l.prim)->tpage >> 5) & 3;
}

class ScreenFades : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(ObjectPool, 0, sizeof ObjectPool);
    std::memset(&gState, 0, sizeof gState);
    gState.fadeObject = &ObjectPool[4];
    gState.fadeObject->kind = KIND_SCREEN_FADE;
    f_ = ObjectView<ScreenFade>(gState.fadeObject);
    Frame();  // idle: builds the primitives
  }

  // One frame of the fade's handler on a fresh table; the quad's colour, or
  // -1 when nothing was linked.
  int Frame() {
    StartCaptureFrame();
    RunScreenFade(gState.fadeObject);
    const POLY_F4* q = LinkedQuadOf(LinkedPrims());
    return q ? q->r0 : -1;
  }

  ScreenFade* f_ = nullptr;
};

TEST_F(ScreenFades, OutAndInFrameByFrame) {
  FadeScreenOut(2, 6);
  for (int frame = 1; frame <= 42; ++frame) ASSERT_EQ(Frame(), 6 * frame) << "frame " << frame;
  EXPECT_EQ(Frame(), 255);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Frame(), 255);
  EXPECT_EQ(f_->step, FADE_OUT);

  FadeScreenIn(2, 10);
  for (int frame = 1; frame <= 25; ++frame) ASSERT_EQ(Frame(), 255 - 10 * frame) << "frame " << frame;
  EXPECT_EQ(Frame(), -1);  // 0 reached: nothing drawn
  EXPECT_EQ(f_->step, FADE_ENDING);
  EXPECT_EQ(f_->fadeStep[0], -10);
  EXPECT_EQ(Frame(), -1);
  EXPECT_EQ(f_->step, FADE_IDLE);
  EXPECT_EQ(f_->fadeStep[0], 0);
}

TEST_F(ScreenFades, QuadBetweenItsDrawModesNearTheFront) {
  FadeScreenOut(1, 6);
  Frame();
  const std::vector<Linked> prims = LinkedPrims();
  ASSERT_EQ(prims.size(), 3u);
  EXPECT_EQ(prims[0].entry, 1021);
  EXPECT_EQ(prims[0].prim->code & 0x7F, kPrimDrMode);
  EXPECT_EQ(RateOf(prims[0]), 1);
  EXPECT_EQ(prims[1].entry, 1021);
  const POLY_F4* q = reinterpret_cast<const POLY_F4*>(prims[1].prim);
  EXPECT_EQ(q->code, kPrimPolyF4 | kPrimSemiBit);
  EXPECT_EQ(q->x3, 320);
  EXPECT_EQ(q->y3, 240);
  EXPECT_EQ(prims[2].entry, 1022);
  EXPECT_EQ(RateOf(prims[2]), 0);

  // The next frame fills the other display buffer's set.
  const void* first = prims[1].prim;
  Frame();
  EXPECT_NE(LinkedQuadOf(LinkedPrims()), first);
}

TEST_F(ScreenFades, DepthKeepsTheQuadInsideTheTable) {
  struct Case {
    int depth, entry;
  } cases[] = {{0, 1021}, {-10, 1011}, {1, 1022}, {5, 1022}, {-1021, 0}, {-1022, 0}, {-30000, 0}, {30000, 1022}};
  FadeScreenOut(2, 6);
  for (const Case& c : cases) {
    SetFadeDepth(c.depth);
    Frame();
    const std::vector<Linked> prims = LinkedPrims();
    ASSERT_EQ(prims.size(), 3u) << c.depth;
    EXPECT_EQ(prims[1].entry, c.entry) << c.depth;
  }
}

TEST_F(ScreenFades, ScriptedFadesAndAStepPointingAway) {
  f_->step = FADE_SCRIPTED;
  f_->fadeColour[0] = 100, f_->fadeColour[1] = 100, f_->fadeColour[2] = 100;
  const s16 targets[3] = {255, 0, 100};
  const s16 steps[3] = {-5, 5, 0};  // the first two point away from their targets
  for (int c = 0; c < 3; ++c) f_->fadeTarget[c] = targets[c], f_->fadeStep[c] = steps[c];
  f_->fadeRate = 2;
  f_->fadeSemi = 0;
  Frame();
  const POLY_F4* q = LinkedQuadOf(LinkedPrims());
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->r0, 255);
  EXPECT_EQ(q->g0, 0);
  EXPECT_EQ(q->b0, 100);
  EXPECT_EQ(q->code, kPrimPolyF4);  // fadeSemi 0: opaque

  // A script dropping the fade in the middle: no quad from the next frame
  // on, and the next fade starts from the colour left.
  FadeScreenOut(2, 6);
  f_->fadeColour[0] = f_->fadeColour[1] = f_->fadeColour[2] = 60;
  f_->step = FADE_IDLE;
  EXPECT_EQ(Frame(), -1);
  FadeScreenOut(2, 6);
  EXPECT_EQ(Frame(), 66);
}

TEST_F(ScreenFades, TintRaisesHoldsAndLowers) {
  GameObject* tint = &ObjectPool[40];
  tint->kind = KIND_SCREEN_TINT;
  gScreenTint = tint;
  auto frame = [&] {
    StartCaptureFrame();
    RunScreenTint(tint);
    const std::vector<Linked> prims = LinkedPrims();
    const POLY_F4* q = LinkedQuadOf(prims);
    if (q) {
      EXPECT_EQ(prims.size(), 3u);
      for (const Linked& l : prims) EXPECT_EQ(l.entry, 1022);
      EXPECT_EQ(RateOf(prims[0]), 3);  // the tint's own rate first
      EXPECT_EQ(RateOf(prims[2]), 1);
      EXPECT_NE(q->code & kPrimSemiBit, 0);
    }
    return q ? q->r0 : -1;
  };
  EXPECT_EQ(frame(), -1);  // not raised yet: idle
  RaiseScreenTint(3, 100);
  EXPECT_EQ(frame(), 100);
  EXPECT_EQ(frame(), 200);
  EXPECT_EQ(frame(), 255);
  EXPECT_EQ(frame(), 255);

  LowerScreenTint(3, 16);
  for (int k = 1; k <= 15; ++k) ASSERT_EQ(frame(), 255 - 16 * k) << k;
  EXPECT_EQ(frame(), -1);
  EXPECT_EQ(ObjectView<ScreenTint>(tint)->fadeLevel, 0);
  EXPECT_EQ(tint->step, 3);
  EXPECT_EQ(frame(), -1);
  EXPECT_EQ(tint->step, 0);

  // Without a tint object the calls change nothing.
  gScreenTint = nullptr;
  RaiseScreenTint(3, 100);
  EXPECT_EQ(tint->step, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
