// A small frame drawn end to end: uploads, environments, ordering table, DrawOTag into gVram.
#include "host/gpu/pixel.h"
#include "tests/host/gpu/gpu_test.h"

namespace KS_EDITION_NS {
namespace {
using namespace gputest;

TEST(KS_EDITION_NAME(DrawFrame), PrimitivesLandInVideoMemory) {
  DRAWENV env;
  SetDefDrawEnv(&env, 0, 16, 320, 240);
  PutDrawEnv(&env);
  const RECT all = {0, 0, 1024, 512};
  ClearImage(&all, 0, 0, 128);
  // A 4-bit 8 x 8 texture at (640, 0): texel index = column, palette at (0, 480).
  u16 clut[16], tex[2 * 8];
  for (int i = 0; i < 16; i++) clut[i] = i ? MakePixel(i * 2, 31 - i * 2, i) : 0;
  for (int i = 0; i < 16; i++) tex[i] = (i % 2) ? 0x7654 : 0x3210;
  const RECT clutRect = {0, 480, 16, 1}, texRect = {640, 0, 2, 8};
  LoadImage(&clutRect, reinterpret_cast<u32*>(clut));
  LoadImage(&texRect, reinterpret_cast<u32*>(tex));

  OtToken ot[8];
  ClearOTag(ot, 8);
  DR_MODE mode;
  SetDrawMode(&mode, 0, 0, GetTPage(0, 1, 640, 0), nullptr);
  SPRT sprite;
  SetSprt(&sprite);
  sprite.r0 = sprite.g0 = sprite.b0 = 128;
  sprite.x0 = 10, sprite.y0 = 20, sprite.u0 = 0, sprite.v0 = 0, sprite.w = 8, sprite.h = 8;
  sprite.clut = GetClut(0, 480);
  TILE tile;
  SetTile(&tile);
  tile.x0 = 100, tile.y0 = 100, tile.w = 4, tile.h = 2, tile.r0 = 255, tile.g0 = 0, tile.b0 = 0;
  POLY_F4 shade;
  SetPolyF4(&shade);
  SetSemiTrans(&shade, 1);
  shade.r0 = 255, shade.g0 = 255, shade.b0 = 255;
  shade.x0 = 100, shade.y0 = 100, shade.x1 = 102, shade.y1 = 100;
  shade.x2 = 100, shade.y2 = 102, shade.x3 = 102, shade.y3 = 102;
  AddPrim(&ot[0], &mode);
  AddPrim(&ot[1], &sprite);
  AddPrim(&ot[2], &tile);
  AddPrim(&ot[3], &shade);  // later entries draw over earlier ones
  DrawOTag(ot);

  // The sprite at (10, 20 + 16): column 0 transparent, column i the palette entry i.
  EXPECT_EQ(Vram(10, 36), MakePixel(0, 0, 16));
  EXPECT_EQ(Vram(11, 36), clut[1]);
  EXPECT_EQ(Vram(17, 43), clut[7]);
  EXPECT_EQ(Vram(18, 36), MakePixel(0, 0, 16));
  // The tile, with the white quad averaged over its top-left corner (abr 1 from the draw mode: add).
  EXPECT_EQ(Vram(103, 117), MakePixel(31, 0, 0));
  EXPECT_EQ(Vram(100, 116), MakePixel(31, 31, 31));
  EXPECT_EQ(Vram(104, 116), MakePixel(0, 0, 16));
}

}  // namespace
}  // namespace KS_EDITION_NS
