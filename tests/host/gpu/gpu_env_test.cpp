/*
 * Checks the packed words libgpu builds (the tpage, clut and DR_MODE mode words), which fields the
 * primitive builders write, and how PutDrawEnv, PutDispEnv, GetDispEnv and ResetGraph update
 * gDrawEnv, gDispEnv and gDrawMode.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/gpu/libgpu.h"

namespace KS_EDITION_NS {
namespace {

TEST(KS_EDITION_NAME(GpuWords), TexturePageAndClutWords) {
  // 0xDA = tp 1 << 7 (0x80) | abr 2 << 5 (0x40) | 256/256 << 4 (0x10) | 640/64 (0xA); the third
  // case shows both coordinates rounded down.
  EXPECT_EQ(GetTPage(1, 2, 640, 256), 0xDA);
  EXPECT_EQ(GetTPage(2, 3, 960, 0), (2 << 7) | (3 << 5) | 15);
  EXPECT_EQ(GetTPage(0, 0, 63, 255), 0);
  // y << 6 | x >> 4: 480 << 6 = 0x7800, and 248 << 6 | 768 >> 4 = 0x3E00 | 0x30.
  EXPECT_EQ(GetClut(0, 480), 0x7800);
  EXPECT_EQ(GetClut(768, 248), 0x3E30);
  EXPECT_EQ(GetClut(15, 0), 0);
}

u32 ModeWord(const DR_MODE& m) { return m.mode[0] | (m.mode[1] << 8) | (static_cast<u32>(m.mode[2]) << 16); }

TEST(KS_EDITION_NAME(GpuWords), SetDrawModeBuildsTheModeWord) {
  DR_MODE m;
  std::memset(&m, 0xAA, sizeof m);
  const RECT full = {0, 0, 256, 256};
  SetDrawMode(&m, 1, 1, 0x1234, &full);
  EXPECT_EQ(m.tag, 0u);
  EXPECT_EQ(m.code, kPrimDrMode);
  EXPECT_EQ(m.tpage, 0x1234u);
  // Only the third argument (bit 22) and the presence of a window (bit 23) reach the word; a
  // 256-wide window has zero masks and offsets.
  EXPECT_EQ(ModeWord(m), 0xC00000u);

  const RECT window = {16, 40, 32, 64};  // offsets 2 and 5, masks 28 and 24
  SetDrawMode(&m, 0, 0, 0, &window);
  EXPECT_EQ(ModeWord(m), (1u << 23) | 28 | (24 << 5) | (2 << 10) | (5 << 15));
  SetDrawMode(&m, 1, 0, 0, nullptr);
  EXPECT_EQ(ModeWord(m), 0u);
}

TEST(KS_EDITION_NAME(GpuWords), PrimitiveBuildersSetTagAndKindOnly) {
  POLY_FT4 q;
  // Filling with 0x55 first shows the builder leaves the colour bytes unchanged.
  std::memset(&q, 0x55, sizeof q);
  SetPolyFT4(&q);
  EXPECT_EQ(q.tag, 0u);
  EXPECT_EQ(q.code, kPrimPolyFT4);
  EXPECT_EQ(q.r0, 0x55);
  SetSemiTrans(&q, 1);
  EXPECT_EQ(q.code, 0x82);
  SetSemiTrans(&q, 0);
  EXPECT_EQ(q.code, 0x02);
  TILE t;
  SetTile(&t);
  EXPECT_EQ(t.code, kPrimTile);
}

TEST(KS_EDITION_NAME(GpuEnv), DefaultEnvironmentsAndPutDrawEnvDither) {
  DRAWENV d;
  std::memset(&d, 0xFF, sizeof d);
  SetDefDrawEnv(&d, 0, 272, 320, 240);
  EXPECT_EQ(d.clip.y, 272);
  EXPECT_EQ(d.clip.h, 240);
  EXPECT_EQ(d.ofs[0], 0);
  EXPECT_EQ(d.ofs[1], 272);
  EXPECT_EQ(d.dtd, 0);
  EXPECT_EQ(d.dr_env[63], 0);

  DISPENV v;
  SetDefDispEnv(&v, 0, 16, 320, 240);
  EXPECT_EQ(v.disp.y, 16);
  EXPECT_EQ(v.screen.x, 0);
  EXPECT_EQ(v.screen.w, 320);

  d.dtd = 5;
  PutDrawEnv(&d);
  // Any nonzero dtd turns dithering on.
  EXPECT_EQ(gDrawMode.dither, 1);
  EXPECT_EQ(std::memcmp(&gDrawEnv, &d, sizeof d), 0);
  d.dtd = 0;
  PutDrawEnv(&d);
  EXPECT_EQ(gDrawMode.dither, 0);

  PutDispEnv(&v);
  DISPENV out{};
  GetDispEnv(&out);
  EXPECT_EQ(std::memcmp(&out, &v, sizeof v), 0);
}

TEST(KS_EDITION_NAME(GpuEnv), ResetGraphClearsTheEnvironmentsOnly) {
  DRAWENV d;
  SetDefDrawEnv(&d, 1, 2, 3, 4);
  d.dtd = 1;
  PutDrawEnv(&d);
  gVram[5] = 9;
  EXPECT_EQ(ResetGraph(0), 0);
  EXPECT_EQ(gDrawEnv.clip.w, 0);
  EXPECT_EQ(gDispEnv.disp.w, 0);
  EXPECT_EQ(gDrawMode.dither, 1);
  EXPECT_EQ(gVram[5], 9);
}

}  // namespace
}  // namespace KS_EDITION_NS
