/*
 * Tests three stderr diagnostics of DrawOTag, each switched on by an environment variable:
 * per-primitive lines for semi-transparent and unknown kinds (KS_GPU_PRIM_LOG), a mean drawing
 * time every 120 frames read from the installed platform clock (KS_RASTER_TIME), and a one-frame
 * listing of primitives inside a screen box (KS_TILELOG with KS_TILELOG_BOX, armed by
 * gTileLogCaptureRequest). DrawAndCapture walks one table and returns what it printed.
 */
#include <cstring>
#include <string>

#include "host/gpu/gpu_log.h"
#include "host/gpu/pixel.h"
#include "host/platform/clock.h"
#include "tests/host/gpu/gpu_test.h"

namespace KS_EDITION_NS {
namespace {
using namespace gputest;

std::string DrawAndCapture(OtToken* ot) {
  testing::internal::CaptureStderr();
  DrawOTag(ot);
  return testing::internal::GetCapturedStderr();
}

TEST(KS_EDITION_NAME(PrimLog), SemiTransparentAndUnknownPrimitivesOnly) {
  setenv("KS_GPU_PRIM_LOG", "0", 1);  // present is enough
  // Palette entries 0 and 15 of the row at y 480 get the top bit; the logged clutStp=0x8001 marks
  // those two.
  Vram(0, 480) = 0x8000;
  Vram(15, 480) = 0x8123;
  OtToken ot[4];
  ClearOTag(ot, 4);
  POLY_FT4 opaque{}, semi{};
  SetPolyFT4(&opaque);
  SetPolyFT4(&semi);
  SetSemiTrans(&semi, 1);
  semi.tpage = GetTPage(1, 2, 640, 256);
  semi.clut = GetClut(0, 480);
  semi.u0 = 3, semi.v0 = 4, semi.x0 = -5, semi.y0 = 6, semi.x2 = 7, semi.y2 = 8;
  semi.r0 = 10, semi.g0 = 20, semi.b0 = 30;
  // Only semi is logged; the opaque quad prints no line.
  AddPrim(&ot[0], &opaque);
  AddPrim(&ot[1], &semi);
  EXPECT_EQ(DrawAndCapture(ot),
            "[gpuprim] f=1 code=0x82 type=2 semi=1 abr=2 tp=1 tpage=0x00da clut=0x7800 uv0=(3,4) xy=(-5,6)-(7,8) "
            "rgb=(10,20,30) clutStp=0x8001 tw=mask(0,0)off(0,0)\n");
}

TEST(KS_EDITION_NAME(PrimLog), ShortAndUnknownKindsShowZeroBeyondTheirBytes) {
  setenv("KS_GPU_PRIM_LOG", "", 1);
  OtToken ot[2];
  ClearOTag(ot, 2);
  // A semi-transparent tile (16 bytes) followed in memory by bytes that must not be read.
  struct {
    TILE tile;
    u8 after[24];
  } block;
  std::memset(&block, 0xEE, sizeof block);
  SetTile(&block.tile);
  SetSemiTrans(&block.tile, 1);
  block.tile.r0 = 1, block.tile.g0 = 2, block.tile.b0 = 3;
  block.tile.x0 = 1, block.tile.y0 = 2, block.tile.w = 3, block.tile.h = 4;
  // Tag, r, g, b and kind 9, a kind the walker does not draw; the log reads nothing past these
  // bytes.
  GpuPrimitive unknown = {0, 7, 8, 9, 9};
  AddPrim(&ot[0], &block.tile);
  AddPrim(&ot[1], &unknown);
  const std::string out = DrawAndCapture(ot);
  // The tile's bytes are read as the textured quad's fields: w = 3 lands in uv0 as (3,0) and h = 4
  // in clut, while the far corner, beyond the tile's 16 bytes, shows (0,0) instead of the 0xEE
  // fill.
  EXPECT_EQ(out,
            "[gpuprim] f=1 code=0x84 type=4 semi=1 abr=0 tp=0 tpage=0x0000 clut=0x0004 uv0=(3,0) xy=(1,2)-(0,0) "
            "rgb=(1,2,3) clutStp=0x0000 tw=mask(0,0)off(0,0)\n"
            "[gpuprim] f=1 code=0x09 type=9 semi=0 abr=0 tp=0 tpage=0x0000 clut=0x0000 uv0=(0,0) xy=(0,0)-(0,0) "
            "rgb=(7,8,9) clutStp=0x0000 tw=mask(0,0)off(0,0)\n");
}

TEST(KS_EDITION_NAME(PrimLog), OffWithoutTheVariable) {
  unsetenv("KS_GPU_PRIM_LOG");
  OtToken ot[1];
  ClearOTag(ot, 1);
  GpuPrimitive unknown = {0, 0, 0, 0, 9};
  AddPrim(&ot[0], &unknown);
  EXPECT_EQ(DrawAndCapture(ot), "");
}

// A clock that moves 1.5 ms each time it is read: the drawing of every frame,
// read at its start (x.5 ms) and at its end, measures 2 whole milliseconds.
std::uint64_t gClockNs = 0;
std::uint64_t SteppingNs() { return gClockNs += 1500000; }
std::uint32_t SteppingTicks() { return static_cast<std::uint32_t>(gClockNs / 1000000); }
void NoSleep(std::uint32_t) {}
const platform::ClockSource kSteppingClock = {SteppingNs, SteppingTicks, NoSleep};

TEST(KS_EDITION_NAME(RasterTime), OneLineEveryHundredTwentyFramesFromTheMonotonicClock) {
  setenv("KS_RASTER_TIME", "", 1);
  platform::SetClockSource(&kSteppingClock);
  OtToken link = 0;
  std::string out;
  // Frames 1 to 119 print nothing; the 120th prints the mean, and the count then starts over.
  for (int i = 0; i < 119; i++) out += DrawAndCapture(&link);
  EXPECT_EQ(out, "");
  EXPECT_EQ(DrawAndCapture(&link), "[raster] scale=1  mean 2000 us/frame CPU (120 frames)\n");
  for (int i = 0; i < 119; i++) out = DrawAndCapture(&link);
  EXPECT_EQ(out, "");
  EXPECT_EQ(DrawAndCapture(&link), "[raster] scale=1  mean 2000 us/frame CPU (120 frames)\n");
  platform::SetClockSource(nullptr);
}

class KS_EDITION_NAME(TileLog) : public testing::Test {
 protected:
  void SetUp() override {
    setenv("KS_TILELOG", "1", 1);
    ClearOTag(ot, 2);
    SetTile(&near);
    near.x0 = 10, near.y0 = 10, near.w = 5, near.h = 5, near.r0 = 1, near.g0 = 2, near.b0 = 3;
    SetTile(&middle);
    middle.x0 = 100, middle.y0 = 100, middle.w = 1, middle.h = 1;
    SetSprt(&far);
    far.x0 = 300, far.y0 = 200, far.w = 4, far.h = 4;
    // Added far, middle, near, so the walk and the ord numbers run near (0), middle (1), far.
    AddPrim(&ot[0], &far);
    AddPrim(&ot[0], &middle);
    AddPrim(&ot[0], &near);
  }
  OtToken ot[2];
  TILE near{}, middle{};
  SPRT far{};
};

TEST_F(KS_EDITION_NAME(TileLog), PrintsOnlyTheCapturedFrameInsideTheBox) {
  // Only the near tile, spanning 10 to 15 on both axes, lies inside the box 0..50.
  setenv("KS_TILELOG_BOX", "0,0,50,50", 1);
  EXPECT_EQ(DrawAndCapture(ot), "");  // no capture requested
  gTileLogCaptureRequest = 1;
  EXPECT_EQ(DrawAndCapture(ot),
            "[prim] ord=0 TILE tpage=0x0000 clut=0x0000 semi=0 abr=0 rgb=(1,2,3) xy=(10,10)(15,10)(10,15)(15,15)\n");
  EXPECT_EQ(DrawAndCapture(ot), "");  // the request is consumed
}

TEST_F(KS_EDITION_NAME(TileLog), BoxFieldsThatDoNotParseKeepTheirDefaults) {
  setenv("KS_TILELOG_BOX", "0,0", 1);  // x1, y1 stay 178, 140
  gTileLogCaptureRequest = 1;
  const std::string out = DrawAndCapture(ot);
  EXPECT_NE(out.find("ord=0 TILE"), std::string::npos) << out;
  EXPECT_NE(out.find("ord=1 TILE tpage=0x0000 clut=0x0000 semi=0 abr=0 rgb=(0,0,0) xy=(100,100)"), std::string::npos)
      << out;
  // The sprite at (300, 200) lies outside the default box.
  EXPECT_EQ(out.find("SPRT"), std::string::npos) << out;
}

TEST(KS_EDITION_NAME(TileLogSwitch), OffWithoutTheVariable) {
  unsetenv("KS_TILELOG");
  OtToken ot[1];
  ClearOTag(ot, 1);
  TILE t{};
  SetTile(&t);
  AddPrim(&ot[0], &t);
  gTileLogCaptureRequest = 1;
  // Even with a capture requested, nothing prints without KS_TILELOG.
  EXPECT_EQ(DrawAndCapture(ot), "");
}

}  // namespace
}  // namespace KS_EDITION_NS
