// The synthetic traces. Primitives and words are built with the console
// calls of the USA/Asia copy (GetTPage, GetClut, SetDrawMode, ...), records
// with the trace format's own writer.
#include "tools/tracegen/trace_gen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/gpu/libgpu.h"
#include "host/gpu/pixel.h"
#include "host/gpu/trace_format.h"

namespace kstrace {

namespace {

using namespace KS_EDITION_NS;

class Builder {
 public:
  Builder() {
    file_ = open_memstream(&buffer_, &size_);
    if (!file_) abort();
    PC_GpuTraceWriteMagic(file_);
  }
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  void DrawEnv(int x, int y, int w, int h, bool dither) {
    DRAWENV env;
    SetDefDrawEnv(&env, x, y, w, h);
    env.dtd = dither ? 1 : 0;
    Record(kTraceDrawEnv, nullptr, 0, &env, sizeof env);
  }
  void Clear(RECT r, u8 red, u8 green, u8 blue) {
    const u8 rgb[3] = {red, green, blue};
    Record(kTraceClear, &r, sizeof r, rgb, sizeof rgb);
  }
  void Load(RECT r, const std::vector<u16>& pixels) {
    Record(kTraceLoad, &r, sizeof r, pixels.data(), static_cast<u32>(pixels.size() * 2));
  }
  void Move(RECT r, s32 x, s32 y) {
    const s32 to[2] = {x, y};
    Record(kTraceMove, &r, sizeof r, to, sizeof to);
  }
  // Any primitive struct; the header is the kind its code byte decodes to.
  template <class T>
  void Prim(const T& p) {
    const u8 code = reinterpret_cast<const u8*>(&p)[7];
    const u32 kind = (code == 0x2c || code == 0x2e) ? 2 : (code & 0x7f);
    const u8 header[4] = {static_cast<u8>(kind), 0, 0, 0};
    Record(kTracePrim, header, sizeof header, &p, sizeof p);
    prims_++;
  }
  void Frame() { Record(kTraceFrame, nullptr, 0, nullptr, 0); }
  std::string Finish() {
    fclose(file_);
    std::string bytes(buffer_, size_);
    free(buffer_);
    return bytes;
  }

 private:
  void Record(u8 op, const void* h, u32 hlen, const void* p, u32 plen) {
    if (!PC_GpuTraceWriteRecord(file_, op, h, hlen, p, plen)) abort();
  }
  FILE* file_ = nullptr;
  char* buffer_ = nullptr;
  size_t size_ = 0;
  int prims_ = 0;
};

// The console's random numbers: the same sequence everywhere.
struct Rand {
  u32 seed;
  int Next() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) & 0x7fff);
  }
  int Range(int lo, int hi) { return lo + Next() % (hi - lo + 1); }
};

// 4096 = one turn; result 4096 = 1.0 (integer approximation, deterministic).
s32 Sin(s32 a) {
  a &= 4095;
  const bool negative = a >= 2048;
  const s64 x = a & 2047;
  const s64 t = x * (2048 - x);
  const s32 v = static_cast<s32>(4096 * 16 * t / (5LL * 2048 * 2048 - 4 * t));
  return negative ? -v : v;
}
s32 Cos(s32 a) { return Sin(a + 1024); }

RECT Rect(int x, int y, int w, int h) {
  return {static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(w), static_cast<s16>(h)};
}

// A 16-colour palette: entry 0 transparent, `semiFrom` and above with bit 15 set.
std::vector<u16> Palette(Rand& rnd, int entries, int semiFrom) {
  std::vector<u16> p(entries);
  for (int i = 1; i < entries; i++) {
    // One draw per statement: the order of a call's arguments is not fixed,
    // and the trace must not depend on the compiler.
    const int r = rnd.Range(0, 31);
    const int g = rnd.Range(0, 31);
    const int b = rnd.Range(0, 31);
    p[i] = MakePixel(r, g, b) | (i >= semiFrom ? kPixelMask : 0);
    if (p[i] == 0) p[i] = 1;
  }
  return p;
}

// A texture of `halfwords` x `rows` pixels of random indices or colours, with
// runs so that it is not pure noise.
std::vector<u16> Texture(Rand& rnd, int halfwords, int rows) {
  std::vector<u16> t(static_cast<size_t>(halfwords) * rows);
  u16 v = 0;
  for (size_t i = 0; i < t.size(); i++) {
    if (rnd.Next() % 4 == 0) {
      const int hi = rnd.Next();
      const int lo = rnd.Next();
      v = static_cast<u16>(hi * 3 + lo);
    }
    t[i] = v;
  }
  return t;
}

POLY_FT4 TexturedQuad(const s16 xy[8], u8 u0, u8 v0, u8 u1, u8 v1, u16 tpage, u16 clut, u8 shade) {
  POLY_FT4 q;
  std::memset(&q, 0, sizeof q);
  SetPolyFT4(&q);
  q.r0 = q.g0 = q.b0 = shade;
  q.x0 = xy[0], q.y0 = xy[1], q.x1 = xy[2], q.y1 = xy[3];
  q.x2 = xy[4], q.y2 = xy[5], q.x3 = xy[6], q.y3 = xy[7];
  q.u0 = u0, q.v0 = v0, q.u1 = u1, q.v1 = v0, q.u2 = u0, q.v2 = v1, q.u3 = u1, q.v3 = v1;
  q.tpage = tpage;
  q.clut = clut;
  return q;
}

POLY_FT4 RectQuad(int x, int y, int w, int h, u8 u, u8 v, u16 tpage, u16 clut, u8 shade) {
  const s16 xy[8] = {static_cast<s16>(x),     static_cast<s16>(y),     static_cast<s16>(x + w), static_cast<s16>(y),
                     static_cast<s16>(x),     static_cast<s16>(y + h), static_cast<s16>(x + w), static_cast<s16>(y + h)};
  return TexturedQuad(xy, u, v, static_cast<u8>(u + w - 1), static_cast<u8>(v + h - 1), tpage, clut, shade);
}

POLY_F4 FlatQuad(const s16 xy[8], u8 r, u8 g, u8 b, bool semi) {
  POLY_F4 q;
  std::memset(&q, 0, sizeof q);
  SetPolyF4(&q);
  SetSemiTrans(&q, semi);
  q.r0 = r, q.g0 = g, q.b0 = b;
  q.x0 = xy[0], q.y0 = xy[1], q.x1 = xy[2], q.y1 = xy[3];
  q.x2 = xy[4], q.y2 = xy[5], q.x3 = xy[6], q.y3 = xy[7];
  return q;
}

SPRT Sprite(int x, int y, int w, int h, u8 u, u8 v, u16 clut, u8 shade, bool semi) {
  SPRT s;
  std::memset(&s, 0, sizeof s);
  SetSprt(&s);
  SetSemiTrans(&s, semi);
  s.r0 = s.g0 = s.b0 = shade;
  s.x0 = static_cast<s16>(x), s.y0 = static_cast<s16>(y), s.w = static_cast<s16>(w), s.h = static_cast<s16>(h);
  s.u0 = u, s.v0 = v;
  s.clut = clut;
  return s;
}

TILE Tile(int x, int y, int w, int h, u8 r, u8 g, u8 b) {
  TILE t;
  std::memset(&t, 0, sizeof t);
  SetTile(&t);
  t.r0 = r, t.g0 = g, t.b0 = b;
  t.x0 = static_cast<s16>(x), t.y0 = static_cast<s16>(y), t.w = static_cast<s16>(w), t.h = static_cast<s16>(h);
  return t;
}

DR_MODE Mode(u16 tpage, bool dither, const RECT* window = nullptr) {
  DR_MODE m;
  SetDrawMode(&m, 0, dither ? 1 : 0, tpage, window);
  return m;
}

}  // namespace

std::string MakeSmallTrace(int frames) {
  Builder t;
  Rand rnd{20240611};
  const RECT all = Rect(0, 0, 1024, 512);
  t.Clear(all, 0, 0, 0);
  // Palettes: 16 entries at (0, 480) and (16, 480), 256 entries at (0, 481).
  t.Load(Rect(0, 480, 16, 1), Palette(rnd, 16, 12));
  t.Load(Rect(16, 480, 16, 1), Palette(rnd, 16, 4));
  t.Load(Rect(0, 481, 256, 1), Palette(rnd, 256, 200));
  // A 4-bit 64 x 64 texture at (640, 0), an 8-bit 32 x 32 one at (704, 0),
  // a 15-bit 32 x 32 one at (768, 0).
  t.Load(Rect(640, 0, 16, 64), Texture(rnd, 16, 64));
  t.Load(Rect(704, 0, 16, 32), Texture(rnd, 16, 32));
  std::vector<u16> direct = Texture(rnd, 32, 32);
  for (size_t i = 0; i < direct.size(); i += 7) direct[i] |= kPixelMask;
  t.Load(Rect(768, 0, 32, 32), direct);
  t.Move(Rect(640, 0, 8, 8), 656, 64);

  const u16 page4 = GetTPage(0, 1, 640, 0), page8 = GetTPage(1, 0, 704, 0), page15 = GetTPage(2, 2, 768, 0);
  const u16 clutA = GetClut(0, 480), clutB = GetClut(16, 480), clut8 = GetClut(0, 481);
  for (int n = 0; n < frames; n++) {
    const int frame = n % 4;  // the four frames' scene, again and again
    const int buffer = (frame & 1) * 256;
    t.DrawEnv(0, buffer, 320, 240, frame != 2);
    t.Clear(Rect(0, buffer, 320, 240), static_cast<u8>(frame * 40), 0, 64);
    const int d = frame * 7;
    t.Prim(Mode(page4, true));
    const s16 rotated[8] = {static_cast<s16>(40 + d), 20, 150, static_cast<s16>(30 + d), 30, 140,
                            static_cast<s16>(160 - d), 150};
    t.Prim(TexturedQuad(rotated, 0, 0, 63, 63, page4, clutA, 128));
    t.Prim(Sprite(200 + d, 10, 16, 24, 250, 8, clutB, 100, false));  // u0 + w passes 255
    const s16 flat[8] = {100, 100, 220, 100, 100, 200, 220, 200};
    t.Prim(FlatQuad(flat, 200, 40, 40, true));  // blended with the draw mode's abr 1
    POLY_FT4 q8 = RectQuad(10 + d, 150, 32, 32, 0, 0, page8, clut8, 128);
    q8.code = 0x2e;  // the console's own code: semi-transparent textured quad (abr 0 of its tpage)
    t.Prim(q8);
    POLY_FT4 q15 = RectQuad(250, 120 - d, 32, 32, 0, 0, page15, 0, 160);
    q15.code = 0x2c;
    t.Prim(q15);
    q15.code = kPrimPolyFT4 | kPrimSemiBit;
    q15.x0 = q15.x2 = static_cast<s16>(q15.x0 + 20);
    q15.x1 = q15.x3 = static_cast<s16>(q15.x1 + 20);
    t.Prim(q15);  // 15-bit, blended with abr 2 of its tpage where texels have bit 15
    t.Prim(Tile(5, 5, 30, 12, 255, 255, 0));
    const RECT window = Rect(8, 8, 248, 248);  // mask 1, offset 1
    t.Prim(Mode(GetTPage(0, 3, 640, 0), false, &window));
    t.Prim(Sprite(60, 180 + frame, 40, 40, 0, 0, clutA, 128, true));
    t.Prim(FlatQuad(flat, 0, 255, 0, true));  // abr 3 now
    const s16 huge[8] = {-300, -200, 900, -150, -250, 700, 880, 650};
    t.Prim(FlatQuad(huge, 10, 10, 10, true));  // far beyond the drawing area: clipped
    GpuPrimitive unknown = {0, 1, 2, 3, 9};
    t.Prim(unknown);
    t.Frame();
    if (frame == 1) t.Load(Rect(0, 480, 16, 1), Palette(rnd, 16, 8));
  }
  return t.Finish();
}

std::string MakeBattleTrace(int frames) {
  Builder t;
  Rand rnd{7};
  // Video memory: drawing buffers at (0, 0) and (0, 256); the background, a
  // 320 x 240 15-bit picture, at (640, 256); terrain, units, icons and the
  // font in 4-bit pages from (320, 0); palettes from row 480.
  t.Clear(Rect(0, 0, 1024, 512), 0, 0, 0);
  std::vector<u16> background(320 * 240);
  for (int y = 0; y < 240; y++) {
    for (int x = 0; x < 320; x++) {
      const int sky = 31 - y / 10;
      background[y * 320 + x] = MakePixel((x / 12 + y / 30) & 15, sky / 2 + ((x ^ y) & 3), sky);
    }
  }
  t.Load(Rect(640, 256, 320, 240), background);
  const int kPalettes = 16;
  for (int i = 0; i < kPalettes; i++) t.Load(Rect(i * 16, 480, 16, 1), Palette(rnd, 16, i < 12 ? 16 : 10));
  t.Load(Rect(320, 0, 64, 256), Texture(rnd, 64, 256));  // terrain: 8 x 8 tiles of 32 x 32 texels
  t.Load(Rect(384, 0, 64, 256), Texture(rnd, 64, 256));  // units and icons
  std::vector<u16> font(64 * 64);
  for (size_t i = 0; i < font.size(); i++) font[i] = static_cast<u16>((rnd.Next() & 1) ? 0x1111 * 3 : 0);
  t.Load(Rect(448, 0, 64, 64), font);  // 256 glyphs of 8 x 8

  const u16 terrainPage = GetTPage(0, 0, 320, 0), unitPage = GetTPage(0, 0, 384, 0), fontPage = GetTPage(0, 0, 448, 0);
  const u16 glowPage = GetTPage(0, 1, 384, 0), panelPage = GetTPage(0, 0, 320, 0);
  const u16 bgLeft = GetTPage(2, 0, 640, 256), bgRight = GetTPage(2, 0, 896, 256);

  // The map: 20 x 20 tiles with heights.
  constexpr int kMap = 20;
  s32 height[kMap + 1][kMap + 1];
  for (int z = 0; z <= kMap; z++) {
    for (int x = 0; x <= kMap; x++) height[z][x] = (Sin(x * 300) + Cos(z * 420)) / 64 + rnd.Range(0, 6);
  }
  struct Unit {
    int tx, tz, frame;
  };
  std::vector<Unit> units(48);
  for (Unit& u : units) u = {rnd.Range(1, kMap - 2), rnd.Range(1, kMap - 2), rnd.Range(0, 7)};

  std::vector<u16> water(16 * 16);
  for (int frame = 0; frame < frames; frame++) {
    const int buffer = (frame & 1) * 256;
    t.DrawEnv(0, buffer, 320, 240, true);
    t.Clear(Rect(0, buffer, 320, 240), 0, 0, 0);
    // Animated water texels and a cycling palette, as a battle map uploads them.
    for (int i = 0; i < 256; i++) water[i] = static_cast<u16>(0x1111 * ((i + frame) % 7 + 1));
    t.Load(Rect(376, 240, 4, 16), std::vector<u16>(water.begin(), water.begin() + 64));
    t.Load(Rect(240, 480, 16, 1), Palette(rnd, 16, 16));

    // Background, scrolled with the camera.
    const s32 yaw = frame * 12, pitch = 700;
    const int scroll = (frame * 2) % 64;
    t.Prim(Mode(bgLeft, false));
    t.Prim(RectQuad(-scroll, 0, 256, 240, 0, 0, bgLeft, 0, 128));
    t.Prim(RectQuad(256 - scroll, 0, 64 + scroll, 240, 0, 0, bgRight, 0, 128));

    // Terrain, far to near: each tile projected with the moving camera.
    t.Prim(Mode(terrainPage, true));
    const s32 cy = Cos(yaw), sy = Sin(yaw), cp = Cos(pitch), sp = Sin(pitch);
    const s32 camX = kMap * 128 + Sin(frame * 9) / 8, camZ = kMap * 128;
    auto project = [&](int gx, int gz, s16* sx, s16* sy2, s32* depth) {
      const s64 wx = gx * 256 - camX, wz = gz * 256 - camZ, wy = -height[gz][gx] * 16;
      const s64 rx = (wx * cy - wz * sy) / 4096, rz = (wx * sy + wz * cy) / 4096;
      const s64 ry = (wy * cp - rz * sp) / 4096, rd = (wy * sp + rz * cp) / 4096 + 5200;
      const s64 d = rd < 256 ? 256 : rd;
      *sx = static_cast<s16>(160 + rx * 300 / d);
      *sy2 = static_cast<s16>(120 + ry * 300 / d);
      *depth = static_cast<s32>(d);
    };
    struct Tile3 {
      s32 depth;
      s16 xy[8];
      int tile;
    };
    std::vector<Tile3> tiles;
    for (int gz = 0; gz < kMap; gz++) {
      for (int gx = 0; gx < kMap; gx++) {
        Tile3 q;
        s32 d[4];
        project(gx, gz, &q.xy[0], &q.xy[1], &d[0]);
        project(gx + 1, gz, &q.xy[2], &q.xy[3], &d[1]);
        project(gx, gz + 1, &q.xy[4], &q.xy[5], &d[2]);
        project(gx + 1, gz + 1, &q.xy[6], &q.xy[7], &d[3]);
        s16 minX = q.xy[0], maxX = q.xy[0], minY = q.xy[1], maxY = q.xy[1];
        for (int k = 1; k < 4; k++) {
          minX = std::min(minX, q.xy[2 * k]), maxX = std::max(maxX, q.xy[2 * k]);
          minY = std::min(minY, q.xy[2 * k + 1]), maxY = std::max(maxY, q.xy[2 * k + 1]);
        }
        if (maxX < 0 || minX >= 320 || maxY < 0 || minY >= 240) continue;  // off screen
        q.depth = d[0] + d[1] + d[2] + d[3];
        q.tile = (gx * 7 + gz * 3) % 64;
        tiles.push_back(q);
      }
    }
    // Far to near (the ordering table's order), stable for equal depths.
    for (size_t i = 1; i < tiles.size(); i++) {
      for (size_t j = i; j > 0 && tiles[j - 1].depth < tiles[j].depth; j--) std::swap(tiles[j - 1], tiles[j]);
    }
    for (const Tile3& q : tiles) {
      const u8 u = static_cast<u8>((q.tile % 8) * 32), v = static_cast<u8>((q.tile / 8) * 32);
      const u8 shade = static_cast<u8>(96 + (q.tile * 5) % 48);
      t.Prim(TexturedQuad(q.xy, u, v, static_cast<u8>(u + 31), static_cast<u8>(v + 31), terrainPage,
                          GetClut((q.tile % 4) * 16, 480), shade));
    }

    // Units standing on their tiles, with a blended shadow under each.
    t.Prim(Mode(unitPage, false));
    for (size_t i = 0; i < units.size(); i++) {
      const Unit& u = units[i];
      s16 sx, sy2;
      s32 depth;
      project(u.tx, u.tz, &sx, &sy2, &depth);
      const int f = (u.frame + frame / 8) % 8;
      t.Prim(FlatQuad(std::array<s16, 8>{static_cast<s16>(sx - 10), static_cast<s16>(sy2 - 2), static_cast<s16>(sx + 10),
                                         static_cast<s16>(sy2 - 2), static_cast<s16>(sx - 10), static_cast<s16>(sy2 + 3),
                                         static_cast<s16>(sx + 10), static_cast<s16>(sy2 + 3)}
                          .data(),
                      0, 0, 0, true));
      t.Prim(Sprite(sx - 12, sy2 - 30, 24, 32, static_cast<u8>(f * 24), static_cast<u8>((i % 4) * 32),
                    GetClut(static_cast<int>(4 + i % 8) * 16, 480), 128, false));
    }
    // Spell effects: additive glows that grow and move.
    t.Prim(Mode(glowPage, false));
    for (int e = 0; e < 24; e++) {
      const int size = 24 + (e * 13 + frame * 3) % 72;
      const int ex = 160 + Sin(e * 170 + frame * 40) * 120 / 4096 - size / 2;
      const int ey = 110 + Cos(e * 230 + frame * 25) * 80 / 4096 - size / 2;
      POLY_FT4 glow = RectQuad(ex, ey, size, size, 192, 192, glowPage, GetClut(13 * 16, 480), 128);
      glow.u1 = glow.u3 = 255, glow.v2 = glow.v3 = 255;
      SetSemiTrans(&glow, 1);
      t.Prim(glow);
    }
    // Status panels: black fills, blended frames, icons and text.
    t.Prim(Mode(panelPage, false));
    const int panels[4][4] = {{4, 176, 150, 60}, {166, 176, 150, 60}, {4, 4, 120, 28}, {220, 4, 96, 20}};
    for (const auto& p : panels) {
      t.Prim(Tile(p[0], p[1], p[2], 2, 200, 200, 220));
      const s16 box[8] = {static_cast<s16>(p[0]),        static_cast<s16>(p[1] + 2), static_cast<s16>(p[0] + p[2]),
                          static_cast<s16>(p[1] + 2),    static_cast<s16>(p[0]),     static_cast<s16>(p[1] + p[3]),
                          static_cast<s16>(p[0] + p[2]), static_cast<s16>(p[1] + p[3])};
      t.Prim(FlatQuad(box, 0, 0, 80, true));
    }
    t.Prim(Mode(unitPage, false));
    for (int i = 0; i < 60; i++) {
      t.Prim(Sprite(8 + (i % 15) * 20, 180 + (i / 15) * 14, 16, 12, static_cast<u8>((i % 8) * 16), 224,
                    GetClut((i % 16) * 16, 480), 128, false));
    }
    t.Prim(Mode(fontPage, false));
    for (int i = 0; i < 880; i++) {
      // Text lines over the panels and a scrolling battle log.
      const int line = i / 40, col = i % 40;
      const int x = 6 + col * 7 + (line % 2) * 3, y = 6 + line * 10 + ((line >= 4) ? 40 : 0);
      const int glyph = (i * 37 + frame / 4 + line) % 256;
      t.Prim(Sprite(x, y % 236, 8, 8, static_cast<u8>((glyph % 32) * 8), static_cast<u8>((glyph / 32) * 8),
                    GetClut(14 * 16, 480), 128, false));
    }
    // A fade band across the bottom of the picture.
    const s16 fade[8] = {0, 200, 320, 200, 0, 240, 320, 240};
    t.Prim(Mode(GetTPage(0, 2, 448, 0), false));  // subtractive
    t.Prim(FlatQuad(fade, 16, 16, 16, true));
    t.Frame();
  }
  return t.Finish();
}

}  // namespace kstrace
