// Quads drawn row by row, both triangles together, against the same quads
// drawn one triangle after the other: random quads, targets, drawing areas
// and kinds of pixel, on every span-loop level, must give identical pixels.
#include <random>
#include <vector>

#include "host/gpu/raster.h"
#include "host/gpu/raster_pixel.h"
#include "host/gpu/raster_span_simd.h"
#include "tests/host/gpu/gpu_test.h"

namespace KS_EDITION_NS {
namespace {
using namespace gputest;

struct QuadCase {
  RasterTarget t;
  RasterVertex v[4];
  s32 r, g, b, textured, tpage, clut, semi, abr, flat2d;
};

void DrawOneTriangleThenTheOther(const QuadCase& c) {
  PC_DrawTriangleScan(&c.t, &c.v[0], &c.v[1], &c.v[2], c.r, c.g, c.b, c.textured, c.tpage, c.clut, c.semi, c.abr,
                      c.flat2d);
  PC_DrawTriangleScan(&c.t, &c.v[1], &c.v[2], &c.v[3], c.r, c.g, c.b, c.textured, c.tpage, c.clut, c.semi, c.abr,
                      c.flat2d);
}

void DrawTogether(const QuadCase& c) {
  PC_DrawQuadScan(&c.t, &c.v[0], &c.v[1], &c.v[2], &c.v[3], c.r, c.g, c.b, c.textured, c.tpage, c.clut, c.semi, c.abr,
                  c.flat2d);
}

// Native pixels [0, kArea) each way hold every quad and its drawing area.
constexpr s32 kArea = 112;

class KS_EDITION_NAME(QuadRows) : public testing::Test {
 protected:
  std::mt19937 rng{2024};
  HiresBlock hires;
  s32 Pick(s32 n) { return static_cast<s32>(rng() % static_cast<u32>(n)); }
  double Coord(s32 lo, s32 n) { return lo + Pick(n) + (Pick(4) == 0 ? 0.5 : 0.0); }

  QuadCase RandomCase() {
    QuadCase c{};
    c.t = Pick(3) == 0 ? Hires(2 + Pick(2)) : Native();
    c.t.clipX = Pick(30), c.t.clipY = Pick(30);
    c.t.clipW = 20 + Pick(70), c.t.clipH = Pick(4) == 0 ? 1 + Pick(6) : 20 + Pick(70);  // thin bands too
    c.t.offsetX = Pick(9) - 4, c.t.offsetY = Pick(9) - 4;
    c.t.dither = Pick(2);
    if (Pick(6) == 0) {
      c.t.windowMaskX = Pick(32), c.t.windowMaskY = Pick(32), c.t.windowOffsetX = Pick(32), c.t.windowOffsetY = Pick(32);
    }
    if (Pick(2) == 0) {
      // Sprites and upright quads: corners in the order of a sprite, texture
      // sizes 1:1 or scaled.
      const double x0 = Coord(-8, 90), y0 = Coord(-8, 90), w = 1 + Pick(40), h = 1 + Pick(40);
      const double u0 = Pick(200), v0 = Pick(200);
      const double uw = Pick(3) == 0 ? Pick(60) : w, vh = Pick(3) == 0 ? Pick(60) : h;
      c.v[0] = {x0, y0, u0, v0}, c.v[1] = {x0 + w, y0, u0 + uw, v0};
      c.v[2] = {x0, y0 + h, u0, v0 + vh}, c.v[3] = {x0 + w, y0 + h, u0 + uw, v0 + vh};
    } else {
      for (RasterVertex& p : c.v) p = {Coord(-10, 110), Coord(-10, 110), double(Pick(256)), double(Pick(256))};
    }
    c.textured = Pick(5) != 0;
    // Mostly pages and palettes away from the drawing; some inside it, which
    // must keep the order of drawing one triangle after the other.
    const bool inside = Pick(5) == 0;
    c.tpage = (Pick(3) << 7) | (inside ? 0 : 8 + Pick(8)) | (Pick(2) << 4);
    c.clut = inside ? Pick(4) : ((300 + Pick(200)) << 6) | Pick(64);
    const s32 colours[] = {128, 0, 255, 64, 200, 300};
    const bool plain = Pick(2) == 0;
    c.r = plain ? 128 : colours[Pick(6)], c.g = plain ? 128 : colours[Pick(5)], c.b = plain ? 128 : colours[Pick(5)];
    c.semi = Pick(2), c.abr = Pick(4), c.flat2d = Pick(2);
    return c;
  }

  // The pixels the quad may reach (the native area, or its scaled copy),
  // copied out of or back into the target's memory.
  template <class Copy>
  void EachRow(const QuadCase& c, Copy copy) const {
    const s32 s = c.t.hires ? c.t.scale : 1, pitch = c.t.hires ? kVramWidth * s : kVramWidth;
    u16* mem = c.t.hires ? gHiresVram : gVram;
    for (s32 y = 0; y < kArea * s; y++) copy(mem + y * pitch, static_cast<size_t>(y) * kArea * s, kArea * s);
  }
  void Save(const QuadCase& c, std::vector<u16>* area) const {
    const s32 s = c.t.hires ? c.t.scale : 1;
    area->resize(static_cast<size_t>(kArea * s) * kArea * s);
    EachRow(c, [&](u16* row, size_t at, s32 n) { std::copy_n(row, n, area->data() + at); });
  }
  void Restore(const QuadCase& c, const std::vector<u16>& area) const {
    EachRow(c, [&](u16* row, size_t at, s32 n) { std::copy_n(area.data() + at, n, row); });
  }
};

TEST_F(KS_EDITION_NAME(QuadRows), PixelsMatchDrawingOneTriangleAfterTheOther) {
  for (u16& p : gVram) p = Pick(6) == 0 ? 0 : static_cast<u16>(rng());  // some transparent texels
  for (u16& p : hires.pixels) p = static_cast<u16>(rng());
  std::vector<u16> before, expected, got;
  for (s32 level = kRasterSimdPortable; level <= PC_RasterSimdBest(); level++) {
    ASSERT_EQ(PC_SetRasterSimdLevel(level), level);
    for (int trial = 0; trial < 2000; trial++) {
      const QuadCase c = RandomCase();
      Save(c, &before);
      DrawOneTriangleThenTheOther(c);
      Save(c, &expected);
      Restore(c, before);
      DrawTogether(c);
      Save(c, &got);
      Restore(c, before);  // the next case draws over the same texels
      if (got == expected) continue;
      for (size_t i = 0; i < got.size(); i++) {
        ASSERT_EQ(got[i], expected[i]) << "trial " << trial << " level " << level << " pixel " << i << " hires "
                                       << c.t.hires << " textured " << c.textured << " tpage " << c.tpage << " semi "
                                       << c.semi << " abr " << c.abr << " corners (" << c.v[0].x << "," << c.v[0].y
                                       << ") (" << c.v[1].x << "," << c.v[1].y << ") (" << c.v[2].x << ","
                                       << c.v[2].y << ") (" << c.v[3].x << "," << c.v[3].y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
