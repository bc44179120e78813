// The marks over a unit with a status, on the demo disc: in a frame the game
// draws with the demo's interface pages, colour tables and sprite tables, a
// bound unit wears the demo's bind mark and a poisoned one its poison mark,
// each its own and not the other's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/ppm_write.h"
#include "host/gte/gte.h"
#include "logic/core/display_buffers.h"
#include "logic/flow/frame_driver.h"
#include "logic/render/graphics_loads.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprite_tables.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_effects.h"
#include "tools/discbuilder/demo_text.h"

namespace KS_EDITION_NS {
namespace {

// Two units on one row, three tiles apart; the camera looks down at the
// row from in front, close enough that a mark is some 30 pixels wide.
constexpr char kUnits[] = R"(0 0 0 0 0 0 0 0
0 0 0@1 0 0 0@2 0 0
0 0 0 0 0 0 0 0
anim 4
camera 384 0 0 300 -128 0 -48
)";
constexpr int kFrames = 12;  // the unit objects make their sprites and stand

// The demo's interface pages, colour tables and sprite tables of this
// edition, loaded as the game loads them, on a display set up as the
// game's start-up leaves it.
void LoadDemoGraphics() {
  InitGeom();
  SetScreenCentre();
  SetGeomScreen(512);
  SetUpDisplayHalves();
  const int edition = kJapanese ? 2 : 1;
  auto table = [&](const char* id, void* to, std::size_t size) {
    const std::vector<std::uint8_t> bytes = ksdisc::DemoRecord(id, edition);
    ASSERT_EQ(bytes.size(), size) << id;
    std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(to));
  };
  table("SpriteRect", SpriteRect, sizeof SpriteRect);
  table("gSpriteCluts", gSpriteCluts, sizeof gSpriteCluts);
  table("gSpriteTpageIndex", gSpriteTpageIndex, sizeof gSpriteTpageIndex);
  gSpriteTablesConverted = 0;
  for (ksdisc::DemoFile& f : ksdisc::DemoDiscFiles(edition)) {
    if (f.row == ksdisc::kDemoInterfacePagesFile) UploadUiPages(f.bytes.data(), f.bytes.size());
    if (f.row == ksdisc::kDemoColourTablesFile) UploadColourTables(f.bytes.data(), f.bytes.size());
  }
  DrawSync(0);
}

using Screen = std::vector<u16>;  // 320 x 240, row by row

// The screen of the last of kFrames frames the game draws of the units,
// each frame drawn over black.
Screen DrawUnits(const std::string& statuses) {
  BattleFixture f;
  EXPECT_TRUE(f.Load(std::string(kUnits) + statuses)) << f.Error();
  EXPECT_TRUE(f.SpawnUnitObjects());
  gPrimBuffer = &PrimBuffer[0];
  for (int i = 0; i < kFrames; ++i) {
    for (const DisplayBuffer& half : PrimBuffer) ClearImage(&half.draw.clip, 0, 0, 0);
    FrameEnd();
  }
  DrawSync(0);
  const RECT& r = gPrimBuffer->draw.clip;
  Screen s;
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) s.push_back(gVram[(r.y + y) * 1024 + r.x + x]);
  return s;
}

constexpr int kWidth = 320, kHeight = 240;

// A mark as the frame shows it: the box of the pixels that differ from the
// frame without statuses, in screen columns [from, to).
struct Shown {
  int left = kWidth, top = kHeight, right = -1, bottom = -1;
  std::vector<bool> inked;  // kWidth x kHeight: differs from the plain frame
};
Shown MarkIn(const Screen& marked, const Screen& plain, int from, int to) {
  Shown m;
  m.inked.assign(kWidth * kHeight, false);
  for (int y = 0; y < kHeight; ++y)
    for (int x = from; x < to; ++x) {
      if (marked[y * kWidth + x] == plain[y * kWidth + x]) continue;
      m.inked[y * kWidth + x] = true;
      m.left = std::min(m.left, x), m.right = std::max(m.right, x);
      m.top = std::min(m.top, y), m.bottom = std::max(m.bottom, y);
    }
  return m;
}

// How closely the shown mark is `picture` (rows of texels, ' ' see-through)
// laid over it, its own box stretched to the shown box: both boxes cut
// into the same kGrid cells, 1 less the mean difference of how much of
// each cell is inked. Coarse cells leave out which texel rows and columns
// the drawing skips when it shrinks the picture.
constexpr int kGridX = 8, kGridY = 4;
double Agreement(const Shown& m, const std::vector<std::string>& picture) {
  int u0 = 1 << 20, v0 = 1 << 20, u1 = -1, v1 = -1;
  for (int v = 0; v < static_cast<int>(picture.size()); ++v)
    for (int u = 0; u < static_cast<int>(picture[v].size()); ++u)
      if (picture[v][u] != ' ') u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
  // The inked share of cell (i, j) of the box [x0, x1] x [y0, y1].
  auto share = [](int i, int j, int x0, int x1, int y0, int y1, auto inked) {
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int n = 0, in = 0;
    for (int y = y0 + j * h / kGridY; y < y0 + (j + 1) * h / kGridY; ++y)
      for (int x = x0 + i * w / kGridX; x < x0 + (i + 1) * w / kGridX; ++x) n += 1, in += inked(x, y);
    return n ? static_cast<double>(in) / n : 0.0;
  };
  double off = 0;
  for (int j = 0; j < kGridY; ++j)
    for (int i = 0; i < kGridX; ++i) {
      const double shown = share(i, j, m.left, m.right, m.top, m.bottom,
                                 [&](int x, int y) { return m.inked[y * kWidth + x] ? 1 : 0; });
      const double drawn = share(i, j, u0, u1, v0, v1, [&](int u, int v) { return picture[v][u] != ' ' ? 1 : 0; });
      off += shown > drawn ? shown - drawn : drawn - shown;
    }
  return 1 - off / (kGridX * kGridY);
}

TEST(KS_EDITION_NAME(StatusMarks), ABoundAndAPoisonedUnitEachWearTheirOwnMark) {
  LoadDemoGraphics();
  const Screen plain = DrawUnits("");
  const Screen marked = DrawUnits("unit 1 bound=1\nunit 2 poisonCounter=3\n");
  if (const char* dir = std::getenv("KS_STATUS_MARKS_DIR"))
    PC_WritePpm15((std::string(dir) + (kJapanese ? "/jp.ppm" : "/us.ppm")).c_str(), marked.data(), kWidth, kWidth,
                  kHeight);
  const std::vector<std::string>& bind = ksdisc::DemoStatusMark(ksdisc::DemoStatus::kBound);
  const std::vector<std::string>& poison = ksdisc::DemoStatusMark(ksdisc::DemoStatus::kPoisoned);
  // Unit 1 (bound) stands left of unit 2 (poisoned) on the screen.
  struct Case {
    const char* unit;
    int from, to;
    const std::vector<std::string>&own, &other;
  } cases[] = {{"the bound unit", 0, kWidth / 2, bind, poison}, {"the poisoned unit", kWidth / 2, kWidth, poison, bind}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    const Shown m = MarkIn(marked, plain, c.from, c.to);
    ASSERT_GE(m.right, m.left) << "no mark over it";
    // Drawn about 32 x 16 units: tens of pixels, not a speck or the screen.
    EXPECT_GE(m.right - m.left, 12);
    EXPECT_LE(m.right - m.left, 80);
    const double own = Agreement(m, c.own), other = Agreement(m, c.other);
    // Its own picture agrees 0.87 or more, the other's about 0.6 (the words
    // the marks showed before, 0.53 to 0.69).
    EXPECT_GE(own, 0.8) << "its mark does not show its own picture (the other's agrees " << other << ")";
    EXPECT_GE(own - other, 0.2) << "it shows the other's picture as well as its own (" << own << ")";
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
