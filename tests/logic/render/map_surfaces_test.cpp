// The objects that move the backdrop and the map's surfaces: the sky's
// scroll, the ripple blocks and the texture scrollers' cycles; and the
// patterned sprite images.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_textures.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/patterned_sprite.h"
#include "logic/render/sky_backdrop.h"
#include "logic/render/sprite_tables.h"
#include "tests/logic/render/ot_capture.h"

#define MapSurfaces KS_EDITION_NAME(MapSurfaces)

namespace KS_EDITION_NS {
namespace {

class MapSurfaces : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(ObjectPool, 0, sizeof ObjectPool);
    std::memset(&gState, 0, sizeof gState);
    std::memset(SpriteRect, 0, sizeof SpriteRect);
    std::memset(gVram, 0, sizeof gVram);
    MapCamera = MapCameraState{};
    for (int id : {311, 324, 325, 326, 327, 328, 329, 330}) {
      SpriteRect[id] = {0, 0, 127, 127};
      gSpriteCluts[id] = static_cast<s16>(id);
    }
  }

  GameObject* Spawn(u16 kind, int slot = 30) {
    ObjectPool[slot].kind = kind;
    return &ObjectPool[slot];
  }
};

TEST_F(MapSurfaces, SkyDriftsWrapsAndFollowsTheCamera) {
  GameObject* o = Spawn(KIND_SKY_BACKDROP, 25);
  SkyBackdrop* s = ObjectView<SkyBackdrop>(o);
  gState.mapNum = 10;
  StartCaptureFrame();
  RunSkyBackdrop(o);
  const auto quads = CaptureOt(gPrimBuffer->ot);
  ASSERT_EQ(quads.size(), 12u);
  for (const auto& q : quads) {
    EXPECT_EQ(q.entry, 0);
    EXPECT_EQ(q.quad->clut, 311);  // map 10's sky
  }
  // Column 0, row 0 is drawn last-added-first: find the top-left tile.
  int minX = 1000, minY = 1000;
  for (const auto& q : quads) minX = std::min<int>(minX, q.quad->x0), minY = std::min<int>(minY, q.quad->y0);
  EXPECT_EQ(minX, -1);
  EXPECT_EQ(minY, -128);

  for (int frame = 2; frame <= 127; ++frame) RunSkyBackdrop(o);
  EXPECT_EQ(s->scrollU, 127);
  RunSkyBackdrop(o);
  EXPECT_EQ(s->scrollU, 0);  // wrapped: the first column starts at x 0 again

  // Turning by 32 yaw units moves the sky two pixels back; tilting by 64
  // pitch units two pixels.
  MapCamera.camRot.vy = 32;
  MapCamera.camRot.vx = 64;
  RunSkyBackdrop(o);
  EXPECT_EQ(s->scrollU, (0 + 1 - 2) & 127);
  EXPECT_EQ(s->scrollV, (0 - 2) & 127);

  struct Case {
    int map, sprite;
  } cases[] = {{0, 330}, {43, 329}, {58, 330}, {63, 328}, {68, 330}, {69, 329}, {70, 329}, {255, 329}};
  for (const Case& c : cases) EXPECT_EQ(BackdropSprite(c.map), c.sprite) << c.map;
}

TEST_F(MapSurfaces, RippleRowOfFourRuns) {
  // P Q R S runs, one per word, at the widest slide.
  u32 row[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
  RippleRow(row, 24);
  const u32 expected[4] = {0x22222211, 0x33333322, 0x44444433, 0x22221144};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(row[i], expected[i]) << i;
}

// A recognisable ripple block: word (x, y) = y * 256 + x.
void FillBlock(int x0, int y0) {
  for (int y = 0; y < RIPPLE_BLOCK_ROWS; ++y)
    for (int x = 0; x < RIPPLE_BLOCK_WORDS; ++x) gVram[(y0 + y) * 1024 + x0 + x] = static_cast<u16>(y * 256 + x);
}

std::vector<u16> ReadBlock(int x0, int y0) {
  std::vector<u16> v;
  for (int y = 0; y < RIPPLE_BLOCK_ROWS; ++y)
    for (int x = 0; x < RIPPLE_BLOCK_WORDS; ++x) v.push_back(gVram[(y0 + y) * 1024 + x0 + x]);
  return v;
}

TEST_F(MapSurfaces, RipplesRedrawFromTheirOwnSavedBlock) {
  FillBlock(332, 0);
  const std::vector<u16> original = ReadBlock(332, 0);
  GameObject* b = Spawn(KIND_RIPPLE_B, 30);
  RunWaterTexture(b);
  EXPECT_EQ(ReadBlock(332, 0), original);  // the first call only reads
  RunWaterTexture(b);
  const std::vector<u16> rippled = ReadBlock(332, 0);
  EXPECT_NE(rippled, original);

  // Later uploads into the block are undone: each frame starts from the copy.
  gVram[332] = 0xFFFF;
  ObjectView<WaterRipple>(b)->ripplePhase = 0;
  RunWaterTexture(b);
  EXPECT_EQ(ReadBlock(332, 0), rippled);

  // A second ripple kind running at the same time keeps its own copy and
  // leaves this one's output alone.
  FillBlock(324, 0);
  GameObject* c = Spawn(KIND_RIPPLE_C, 31);
  RunWaterTexture(c);
  ObjectView<WaterRipple>(b)->ripplePhase = 0;
  RunWaterTexture(b);
  EXPECT_EQ(ReadBlock(332, 0), rippled);
}

TEST_F(MapSurfaces, EachScrollerCycle) {
  struct Case {
    u16 kind;
    int sprite;
    bool isU;
    int start;
    std::vector<int> values;  // after each call
  } cases[] = {
      {KIND_SCROLL_DOWN, 401, false, 3, {2, 1, 16, 15}},
      {KIND_SCROLL_UP, 405, false, 14, {15, 0, 1}},
      {KIND_SCROLL_STEPS_4, 421, true, 0, {80, 80, 80, 80, 96, 96, 96, 96, 112, 112, 112, 112, 128, 128, 128, 128, 80}},
      {KIND_SCROLL_STEPS_3, 598, true, 0, {48, 48, 48, 64, 64, 64, 80, 80, 80, 96, 96, 96, 112, 112, 112, 128, 128,
                                            128, 144, 144, 144, 160, 160, 160, 48}},
      {KIND_SCROLL_STEPS_3_PAIR, 528, true, 0, {112, 112, 112, 128}},
      {KIND_RIPPLE_A, 452, false, 50, {49, 64, 63}},
      {KIND_SCROLL_BANDS, 418, false, 24, {0, 8, 16, 24, 0}},
      {KIND_SCROLL_BANDS, 434, false, 40, {16, 24, 32, 40, 16}},
  };
  for (const Case& c : cases) {
    std::memset(&ObjectPool[30], 0, sizeof(GameObject));
    GameObject* o = Spawn(c.kind);
    const int lead = c.kind == KIND_RIPPLE_A ? 451 : c.kind == KIND_SCROLL_BANDS ? (c.sprite < 420 ? 407 : 423) : c.sprite;
    (c.isU ? SpriteRect[lead].u : SpriteRect[lead].v) = static_cast<u8>(c.start);
    std::vector<int> got;
    for (size_t i = 0; i < c.values.size(); ++i) {
      ObjectKindTable[c.kind](o);
      got.push_back(c.isU ? SpriteRect[c.sprite].u : SpriteRect[c.sprite].v);
    }
    EXPECT_EQ(got, c.values) << "kind " << c.kind;
  }
  // Kind 572 moves its first sprite with the second; 568 toggles u of 490
  // and turns the light.
  EXPECT_EQ(SpriteRect[404].u, 32);
  const s16 light = gLightAngles.vy;
  GameObject* bands = Spawn(KIND_SCROLL_BANDS);
  RunTextureScroller(bands);
  const int first = SpriteRect[490].u;
  RunTextureScroller(bands);
  EXPECT_EQ(first + SpriteRect[490].u, 224 + 240);
  EXPECT_EQ(gLightAngles.vy, static_cast<s16>(light + 2 * 192));
}

// Texel (x, y) of the 4-bit picture stored from word (wx, wy).
int Texel(int wx, int wy, int x, int y) { return (gVram[(wy + y) * 1024 + wx + x / 4] >> (4 * (x % 4))) & 0xF; }
void SetTexel(int wx, int wy, int x, int y, int v) {
  u16& w = gVram[(wy + y) * 1024 + wx + x / 4];
  w = static_cast<u16>((w & ~(0xF << (4 * (x % 4)))) | (v << (4 * (x % 4))));
}

TEST_F(MapSurfaces, PatternFillsTheSilhouette) {
  // Pattern at texel (0, 0): texel value (x + y) % 16, 0 on the diagonal
  // x + y = 16; source picture 16 x 4 at texel (64, 0), opaque except column 3.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) SetTexel(0, 0, x, y, (x + y) % 16);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) SetTexel(16, 0, x, y, x == 3 ? 0 : 9);

  struct Case {
    int sprite, wordX, wordY, u, v;
  } cells[] = {{25, 576, 256, 0, 0}, {26, 592, 256, 64, 0}, {28, 624, 256, 192, 0}, {29, 576, 320, 0, 64}};
  for (const Case& c : cells) {
    FillSpriteWithPattern(64, 0, 16, 4, 0, 0, 0, 0, c.sprite, 0);
    EXPECT_EQ(SpriteRect[c.sprite].u, c.u) << c.sprite;
    EXPECT_EQ(SpriteRect[c.sprite].v, c.v) << c.sprite;
    EXPECT_EQ(SpriteRect[c.sprite].w, 15);
    EXPECT_EQ(SpriteRect[c.sprite].h, 3);
    EXPECT_EQ(Texel(c.wordX, c.wordY, 5, 2), 7) << c.sprite;
    EXPECT_EQ(Texel(c.wordX, c.wordY, 3, 1), 0) << c.sprite;  // transparent stays so
  }

  // Scrolled: dx -1 is dx 31; a pattern 0 is transparent unless filled.
  auto image = [&](int dx, int dy, int fill) {
    FillSpriteWithPattern(64, 0, 16, 4, 0, 0, dx, dy, 25, fill);
    std::vector<int> t;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 16; ++x) t.push_back(Texel(576, 256, x, y));
    return t;
  };
  const std::vector<int> minusOne = image(-1, 0, 0);
  EXPECT_EQ(minusOne, image(31, 0, 0));
  EXPECT_EQ(minusOne[2 * 16 + 5], (31 + 5 + 2) % 32 % 16);
  EXPECT_EQ(image(0, 2, 0)[0 * 16 + 14], 0);     // x 14 + y 2 = 16: pattern 0
  EXPECT_EQ(image(0, 2, 12)[0 * 16 + 14], 12);

  // Sizes and ids outside the ranges leave video memory and the table alone.
  std::memset(gVram + 256 * 1024, 0, 64 * 1024 * sizeof(u16));
  const SpriteRectEntry before = SpriteRect[41];
  const int bad[][4] = {{12, 4, 0, 25}, {72, 4, 0, 25}, {16, 0, 0, 25}, {16, 65, 0, 25}, {16, 4, 64, 25},
                        {16, 4, -65, 25}, {16, 4, 0, 24}, {16, 4, 0, 41}};
  for (const auto& b : bad) FillSpriteWithPattern(64, 0, b[0], b[1], 0, 0, b[2], 0, b[3], 0);
  for (int i = 256 * 1024; i < 320 * 1024; ++i) ASSERT_EQ(gVram[i], 0) << i;
  EXPECT_EQ(std::memcmp(&before, &SpriteRect[41], sizeof before), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
