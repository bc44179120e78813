// The texel sweep on a ledger of a few cells and quads handed to it as the
// ordering-table walk hands them over: what it names and what it lets pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/gpu/libgpu.h"
#include "logic/core/draw_tags.h"
#include "logic/core/game_state.h"
#include "tests/logic/flow/texel_sweep.h"

#define TexelSweepTest KS_EDITION_NAME(TexelSweepTest)

namespace KS_EDITION_NS {
namespace {

using ksdisc::TexelCell;
using ksdisc::TexelUser;

constexpr int kEffectPage = 21;  // video memory (320, 256)
constexpr u16 kPageWord = 5 | 1 << 4;   // page 21, 4 bits a texel, opaque
constexpr int kRowY = 500;                           // a colour row at video memory (0, 500)
constexpr u16 kRowWord = static_cast<u16>(kRowY << 6);

// A 4 x 4 cell of page 21 at (u, v) for `sprites`: a ring of ink 12 over a
// ground of ink 0.
TexelCell Ring(int u, int v, std::vector<int> sprites) {
  TexelCell c{kEffectPage, 4, u, v, 4, 4, TexelUser::kSprite, std::move(sprites), "a ring", "", {}, 0};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) c.texels.push_back((x == 0 || x == 3 || y == 0 || y == 3) ? 12 : 0);
  return c;
}

std::vector<TexelCell> Ledger() {
  return {Ring(0, 0, {7}), Ring(4, 0, {8, 9}),
          ksdisc::FilledCell(kEffectPage, 4, 0, 16, 16, 16, TexelUser::kSprite, {}, "stripes", "the stage"),
          ksdisc::FilledCell(kEffectPage, 8, 0, 64, 32, 32, TexelUser::kPicture, {}, "a picture", "the screen")};
}

// Puts the ledger's texels into video memory, a colour row whose ink 0 is
// `ground`, and the page's writes counted.
void PaintVram(const std::vector<TexelCell>& ledger, u16 ground) {
  for (const TexelCell& c : ledger)
    for (int y = 0; y < c.h && !c.texels.empty(); ++y)
      for (int x = 0; x < c.w; ++x) {
        u16& w = gVram[(256 + c.v + y) * kVramWidth + 320 + (c.u + x) / 4];
        const int shift = 4 * ((c.u + x) % 4);
        w = static_cast<u16>((w & ~(15 << shift)) | c.texels[static_cast<std::size_t>(y * c.w + x)] << shift);
      }
  gVram[kRowY * kVramWidth] = ground;
  PC_NoteVramWrite(320, 256, 64, 256);
  PC_NoteVramWrite(0, kRowY, 16, 1);
}

TexelRead Quad(int u0, int v0, int u1, int v1, int semi = 0, u16 tpage = kPageWord) {
  return {tpage, kRowWord, u0, v0, u1, v1, semi};
}

u32 Sprite(int id) { return DrawTag(DRAW_TAG_SPRITE, static_cast<u32>(id)); }

std::string Joined(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += f + "\n";
  return out;
}

// Each quad alone: whether the sweep names it, and by what words.
TEST(TexelSweepTest, NamesQuadsThatReadTexelsNotPaintedForTheirDrawer) {
  struct Case {
    const char* what;
    u32 tag;
    TexelRead read;
    u16 ground;       // ink 0's colour in the quad's row
    const char* named;  // a part of the fault's line; null: no fault
  };
  const u16 kBlack = 0x8000, kClear = 0;
  const u32 kPictureTag = DrawTag(DRAW_TAG_PICTURE, 0), kFrameTag = DrawTag(DRAW_TAG_UNIT_FRAME, 36);
  const Case cases[] = {
      {"its own cell", Sprite(7), Quad(0, 0, 3, 3), kClear, nullptr},
      {"a cell it shares", Sprite(9), Quad(4, 0, 7, 3), kClear, nullptr},
      {"part of its own cell", Sprite(8), Quad(5, 1, 6, 2), kClear, nullptr},
      {"two cells, one another's", Sprite(7), Quad(0, 0, 7, 3), kClear,
       "texel (4, 0) is not in a cell painted for it: there the ledger has a ring at (4, 0) 4 x 4, for sprites 8, 9"},
      {"another sprite's cell", Sprite(30), Quad(0, 0, 3, 3), kClear, "a ring at (0, 0) 4 x 4, for sprites 7"},
      {"a cell painted for nothing", Sprite(7), Quad(0, 16, 15, 31), kClear,
       "stripes at (0, 16) 16 x 16, for no sprite, filled by the stage"},
      {"nothing painted", Sprite(7), Quad(100, 100, 115, 115), kClear, "the demo paints nothing there"},
      {"the picture's own cell", kPictureTag, Quad(0, 64, 31, 95, 0, kPageWord | 1 << 7), kClear, nullptr},
      {"a 4-bit read of the 8-bit picture", Sprite(7), Quad(0, 64, 15, 79), kClear,
       "a picture at (0, 64) 32 x 32, for the full-screen pictures, filled by the screen (page 21"},
      {"a unit's frame in the effect page", kFrameTag, Quad(0, 0, 3, 3), kClear, "unit frame 36 (colour set 0) reads"},
      {"untagged", 0, Quad(0, 0, 3, 3), kClear, "a quad no drawer tagged reads"},
      {"a ground of black, opaque", Sprite(7), Quad(0, 0, 3, 3), kBlack,
       "shows the see-through ground (ink 0) of a ring at (0, 0) 4 x 4, for sprites 7 as colour 0x8000"},
      {"a ground of black, added", Sprite(7), Quad(0, 0, 3, 3, 1, kPageWord | 1 << 5), kBlack, nullptr},
      {"a ground of black, averaged", Sprite(7), Quad(0, 0, 3, 3, 1, kPageWord), kBlack, "semi-transparent in mode 0"},
      {"the ring alone, no ground in the rectangle", Sprite(7), Quad(0, 0, 3, 0), kBlack, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<TexelCell> ledger = Ledger();
    TexelSweep sweep(ledger);
    sweep.Start();
    PaintVram(ledger, c.ground);
    sweep.Read(c.tag, c.read);
    sweep.Stop();
    const std::string faults = Joined(sweep.Faults());
    if (!c.named) {
      EXPECT_EQ(faults, "");
    } else {
      EXPECT_NE(faults.find(c.named), std::string::npos) << faults;
      EXPECT_EQ(sweep.Faults().size(), 1u) << faults;
    }
  }
}

// A cell whose texels video memory no longer holds is named on the screen
// that shows it, once a screen, and passes again once they are back; a
// quad met again is judged from what was found the first time.
TEST(TexelSweepTest, NamesACellOverwrittenInVideoMemoryOnEachScreenThatShowsIt) {
  const std::vector<TexelCell> ledger = Ledger();
  TexelSweep sweep(ledger);
  sweep.Start();
  PaintVram(ledger, 0);
  gState.primary = 30;
  gState.mapNum = 10;
  sweep.Read(Sprite(7), Quad(0, 0, 3, 3));
  EXPECT_EQ(Joined(sweep.Faults()), "");
  // Another picture over the page: the ring's top row reads ink 5.
  const RECT r{320, 256, 1, 1};
  u16 word = 0x5555;
  LoadImage(&r, reinterpret_cast<u32*>(&word));
  for (int i = 0; i < 3; ++i) sweep.Read(Sprite(7), Quad(0, 0, 3, 3));
  ASSERT_EQ(sweep.Faults().size(), 1u) << Joined(sweep.Faults());
  EXPECT_NE(sweep.Faults()[0].find("state 30, map 10: sprite 7 reads a ring at (0, 0) 4 x 4, for sprites 7 of page 21"),
            std::string::npos)
      << sweep.Faults()[0];
  EXPECT_NE(sweep.Faults()[0].find("4 of 16 differ (the first at (0, 0): ink 5 where the demo paints 12)"),
            std::string::npos)
      << sweep.Faults()[0];
  gState.primary = 6;
  sweep.Read(Sprite(7), Quad(0, 0, 3, 3));
  EXPECT_EQ(sweep.Faults().size(), 2u) << "named again on another screen";
  PaintVram(ledger, 0);
  gState.primary = 7;
  sweep.Read(Sprite(7), Quad(0, 0, 3, 3));
  EXPECT_EQ(sweep.Faults().size(), 2u) << Joined(sweep.Faults());
  EXPECT_EQ(sweep.FaultyDrawers(), 1u);
  EXPECT_EQ(sweep.FaultyScreens(), 2u);
  EXPECT_EQ(sweep.Reads(), 6);
  EXPECT_EQ(sweep.DistinctReads(), 1u);
  sweep.Stop();
}

// The sweep is the watch the ordering-table walk calls, with the tag the
// drawers put on each quad: a tagged quad's texels are judged, an untagged
// one is named, and a quad drawn with the sweep stopped is not seen.
TEST(TexelSweepTest, JudgesTheQuadsTheWalkDrawsWithTheirTags) {
  const std::vector<TexelCell> ledger = Ledger();
  TexelSweep sweep(ledger);
  sweep.Start();
  PaintVram(ledger, 0);
  static OtToken table[4];
  ClearOTag(table, 4);
  POLY_FT4 own{}, untagged{};
  for (POLY_FT4* q : {&own, &untagged}) {
    SetPolyFT4(q);
    q->tpage = kPageWord;
    q->clut = kRowWord;
    q->u0 = q->u2 = 0;
    q->u1 = q->u3 = 3;
    q->v0 = q->v1 = 0;
    q->v2 = q->v3 = 3;
    q->x1 = q->x3 = 4;
    q->y2 = q->y3 = 4;
  }
  PC_TagQuad(&own, Sprite(7));
  AddPrim(&table[1], &own);
  AddPrim(&table[2], &untagged);
  DrawOTag(table);
  EXPECT_EQ(sweep.Reads(), 2);
  ASSERT_EQ(sweep.Faults().size(), 1u) << Joined(sweep.Faults());
  EXPECT_NE(sweep.Faults()[0].find("a quad no drawer tagged reads texels (0, 0)-(3, 3) of page 21"), std::string::npos)
      << sweep.Faults()[0];
  sweep.Stop();
  DrawOTag(table);
  EXPECT_EQ(sweep.Reads(), 2);
}

}  // namespace
}  // namespace KS_EDITION_NS
