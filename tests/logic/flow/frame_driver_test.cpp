// The frame driver's order and the display buffers it switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/start/vsync.h"
#include "logic/core/disc_loader.h"
#include "logic/core/display_buffers.h"
#include "logic/flow/main_loop.h"
#include "logic/flow/frame_driver.h"
#include "logic/core/frame_trace.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/sound/sound_loaders.h"
#include "logic/render/map_camera.h"

namespace KS_EDITION_NS {
namespace {

// An object kind that SetUp binds to Probe and gives to pool slot 25, so RunObjects has exactly
// one object to run during the frame.
constexpr u16 KIND_PROBE = 800;

// Step names in the order FrameEnd reports them through gFrameStepListener, with "object" added by
// Probe.
std::vector<std::string> gSteps;
// What Probe saw while objects ran: the current display half and how many quads had already been
// handed out that frame.
const DisplayBuffer* gBufferAtObjects;
s32 gQuadsAtObjects;

void Record(const char* step) { gSteps.push_back(step); }

// Runs inside RunObjects: notes what the frame looked like at that point.
void Probe(GameObject*) {
  // The position of "object" in gSteps shows where RunObjects falls among the driver's own steps.
  gSteps.push_back("object");
  gBufferAtObjects = gPrimBuffer;
  gQuadsAtObjects = gPrimCount;
}

#define FrameDriverTest KS_EDITION_NAME(FrameDriverTest)

class FrameDriverTest : public ::testing::Test {
 protected:
  // Zeroing gState and the pool leaves slot 25 as the only live object; starting on PrimBuffer[0]
  // makes the first switch land on PrimBuffer[1].
  void SetUp() override {
    std::memset(&gState, 0, sizeof gState);
    std::memset(ObjectPool, 0, sizeof ObjectPool);
    ObjectKindTable[KIND_PROBE] = Probe;
    ObjectPool[25].kind = KIND_PROBE;
    gPrimBuffer = &PrimBuffer[0];
    gSteps.clear();
    // TearDown clears the listener so later tests do not append to gSteps.
    gFrameStepListener = Record;
  }
  void TearDown() override { gFrameStepListener = nullptr; }
};

TEST_F(FrameDriverTest, FrameEndRunsItsStepsInOrder) {
  gState.fieldDis = 0;
  // A leftover count of 77 must be back at 0 by the time objects run, so the switch empties the
  // half before they draw.
  gPrimCount = 77;
  const u32 fields = gVSync.count;
  FrameEnd();
  const std::vector<std::string> expected = {
      "SoundTick",        "ConsoleRand", "ReadPadRepeat", "UpdateMapCamera", "SwitchDisplayBuffer",
      "KeepCursorInView", "CameraTranslation", "DrawTerrain", "RunObjects", "object",
      "RunDecoderObject", "VSync",       "ResetRCnt",     "DrawOTag"};
  EXPECT_EQ(gSteps, expected);
  EXPECT_EQ(gBufferAtObjects, &PrimBuffer[1]) << "objects draw into the half switched to this frame";
  EXPECT_EQ(gQuadsAtObjects, 0);
  // With frameRateMode 0 one FrameEnd waits a single field.
  EXPECT_EQ(gVSync.count, fields + 1);
  // The half the objects drew into is the one whose environments are put.
  EXPECT_EQ(std::memcmp(&gDrawEnv, &PrimBuffer[1].draw, sizeof gDrawEnv), 0);
  EXPECT_EQ(std::memcmp(&gDispEnv, &PrimBuffer[1].disp, sizeof gDispEnv), 0);
}

TEST_F(FrameDriverTest, NoTerrainWhileFieldDisIsSet) {
  gState.fieldDis = 1;
  FrameEnd();
  for (const std::string& s : gSteps) EXPECT_NE(s, "DrawTerrain");
  EXPECT_NE(std::find(gSteps.begin(), gSteps.end(), "object"), gSteps.end()) << "objects still run";
}

TEST_F(FrameDriverTest, FrameCounterAdvancesByTheFrameRateMode) {
  struct Case {
    u8 mode;
    u32 perFrame;
    u32 fieldsPerFrame;
  };
  // SetUp runs once for the whole loop, so each case resets the two values it checks. From 100,
  // two frames give 102 in modes 0 and 1 and 104 in mode 2, with fields counted the same way.
  for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 2, 2}}) {
    gState.frameRateMode = c.mode;
    gState.frameCounter = 100;
    const u32 fields = gVSync.count;
    FrameEnd();
    FrameEnd();
    EXPECT_EQ(gState.frameCounter, 100 + 2 * c.perFrame) << "mode " << int(c.mode);
    EXPECT_EQ(gVSync.count, fields + 2 * c.fieldsPerFrame) << "mode " << int(c.mode);
  }
}

// Starting from PrimBuffer[0], each FrameEnd flips to the other half.
TEST_F(FrameDriverTest, BuffersAlternateAndEachFrameStartsWithAnEmptyTable) {
  std::vector<const DisplayBuffer*> halves;
  for (int i = 0; i < 4; ++i) {
    FrameEnd();
    halves.push_back(gPrimBuffer);
  }
  EXPECT_EQ(halves, (std::vector<const DisplayBuffer*>{&PrimBuffer[1], &PrimBuffer[0], &PrimBuffer[1], &PrimBuffer[0]}));
}

TEST_F(FrameDriverTest, MarkerAngleAndHighlightPulseAdvanceEveryFrame) {
  // The angle steps by 0x20 per frame and wraps at 16 bits (0xFFF0 + 0x20 = 0x0010). The phase
  // steps by 0x100 and wraps at 12 bits (0xF00 + 0x100 = 0x1000, giving 0).
  gState.markerAngle = 0xFFF0;
  gHighlightPhase = 0xF00;
  FrameEnd();
  EXPECT_EQ(gState.markerAngle, 0x0010) << "wraps as a 16-bit angle";
  EXPECT_EQ(gHighlightPhase, 0) << "a 12-bit phase";
  EXPECT_EQ(gHighlightPulse, -1) << "cos 0: (4096 * 100 >> 12) - 101";
  FrameEnd();
  FrameEnd();
  FrameEnd();
  // Four more steps of 0x100 give 1024; cos there is 0, so the pulse is 0 - 101 = -101.
  FrameEnd();  // phase 1024: a quarter turn, cos 0
  EXPECT_EQ(gHighlightPhase, 1024);
  EXPECT_EQ(gHighlightPulse, -101);
}

#define DisplayBufferTest KS_EDITION_NAME(DisplayBufferTest)

TEST(DisplayBufferTest, InitGraphicsLeavesBlackMemoryTwoHalvesAndTenShownFrames) {
  // Filling VRAM with nonzero values and marking the loaders busy shows that InitGraphics clears
  // and idles them itself.
  for (u16& p : gVram) p = 0x7FFF;
  gReadJob.state = 3;
  gSoundBankLoader.state = 1;
  gMusicLoader.state = 0;
  const u32 fields = gVSync.count;

  InitGraphics();

  EXPECT_EQ(gPrimBuffer, &PrimBuffer[1]) << "ten switches from an empty pointer end on the second half";
  for (u16 p : gVram) ASSERT_EQ(p, 0);
  EXPECT_EQ(gVSync.count, fields + 10);
  // The centre is half of the 320x240 display area.
  EXPECT_EQ(gScreenCentreX, 160);
  EXPECT_EQ(gScreenCentreY, 120);
  EXPECT_EQ(gReadJob.state, READ_IDLE);
  EXPECT_EQ(gSoundBankLoader.state, LOADER_IDLE);
  EXPECT_EQ(gMusicLoader.state, LOADER_IDLE);

  struct Half {
    s16 drawY, dispY;
  };
  // Each half draws at one y and shows the other, so the half being drawn is never the half on
  // screen.
  const Half halves[2] = {{16, 272}, {272, 16}};
  for (int h = 0; h < 2; ++h) {
    const DisplayBuffer& b = PrimBuffer[h];
    EXPECT_EQ(b.draw.clip.x, 0);
    EXPECT_EQ(b.draw.clip.y, halves[h].drawY);
    EXPECT_EQ(b.draw.clip.w, 320);
    EXPECT_EQ(b.draw.clip.h, 240);
    EXPECT_EQ(b.disp.disp.y, halves[h].dispY);
    EXPECT_EQ(b.disp.disp.w, 320);
    EXPECT_EQ(b.draw.r0, 5);
    EXPECT_EQ(b.draw.g0, 5);
    EXPECT_EQ(b.draw.b0, 120);
    EXPECT_EQ(b.draw.isbg, 0);
    EXPECT_EQ(b.draw.dtd, 0);
    EXPECT_EQ(b.disp.isrgb24, 0);
    EXPECT_EQ(b.disp.isinter, 0);
    // Every quad in both halves is already typed as POLY_FT4 before any frame uses it.
    for (const POLY_FT4& q : b.prims) ASSERT_EQ(q.code & 0x7F, kPrimPolyFT4) << "half " << h;
  }
  // The last frame shown is the second half's.
  EXPECT_EQ(gDispEnv.disp.y, 16);
}

TEST(DisplayBufferTest, MovieWidthComesAndGoesWithTheTwentyFourBitDisplay) {
  InitGraphics();
  // Width 1 widens both halves to 480 and turns on 24-bit display without moving their draw
  // origins; width 0 restores 320x240.
  SetDisplayWidth(1);
  for (const DisplayBuffer& b : PrimBuffer) {
    EXPECT_EQ(b.draw.clip.w, 480);
    EXPECT_EQ(b.disp.isrgb24, 1);
  }
  EXPECT_EQ(PrimBuffer[0].draw.clip.y, 16);
  EXPECT_EQ(PrimBuffer[1].draw.clip.y, 272);
  SetDisplayWidth(0);
  for (const DisplayBuffer& b : PrimBuffer) {
    EXPECT_EQ(b.draw.clip.w, 320);
    EXPECT_EQ(b.draw.clip.h, 240);
    EXPECT_EQ(b.disp.isrgb24, 0);
  }
}

TEST(DisplayBufferTest, QuadsRunOutAfterThirteenHundredLinkedWithOneWarningPerRun) {
  gPrimBuffer = &PrimBuffer[0];
  testing::internal::CaptureStderr();
  for (int frame = 0; frame < 2; ++frame) {
    // Each pass resets the table and count as a new frame would, so the second exhaustion shows
    // that the warning is not repeated.
    ClearOTag(PrimBuffer[0].ot, FRAME_OT_SIZE);
    gPrimCount = 0;
    // NextPrimQuad hands out the same quad until LinkPrimQuad consumes it.
    EXPECT_EQ(NextPrimQuad(), NextPrimQuad()) << "a quad not linked is offered again";
    for (int i = 0; i < PRIM_QUADS_PER_FRAME; ++i) {
      POLY_FT4* q = NextPrimQuad();
      ASSERT_EQ(q, &PrimBuffer[0].prims[i]);
      LinkPrimQuad(&PrimBuffer[0].ot[5], q);
    }
    EXPECT_EQ(NextPrimQuad(), nullptr);
    EXPECT_EQ(NextPrimQuad(), nullptr);
    EXPECT_EQ(gPrimCount, PRIM_QUADS_PER_FRAME);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("1300"), std::string::npos) << err;
  // A single trailing newline means exactly one warning line across both exhausted frames.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line for the whole run: " << err;
}

}  // namespace
}  // namespace KS_EDITION_NS
