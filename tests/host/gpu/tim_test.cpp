/*
 * Builds TIM images in memory and checks that OpenTIM and ReadTIM report the colour table and
 * image rectangles, with pointers into the caller's buffer at the right offsets, and that
 * LoadImage copies those pixels into video memory. MakeTim writes an id word and a flags word,
 * then each block as its length, its RECT and its pixels padded to 4 bytes. Tests give a block a
 * wrong length or rectangle to make ReadTIM return null, with a zero image rectangle and a null
 * pixel pointer.
 */
#include "tests/host/gpu/gpu_test.h"

#include <cstring>
#include <vector>

#include "host/gpu/libgpu.h"

namespace KS_EDITION_NS {
namespace {

// One block: {length, RECT, pixels}. `length` 0 means the exact length.
struct Block {
  RECT rect;
  u32 length = 0;
  std::vector<u16> pixels;
};

Block MakeBlock(RECT r, u16 first) {
  Block b{r, 0, {}};
  // Pixels are numbered from `first` in row order, so a 4x2 block from 100 holds 100 to 107, which
  // the first test reads back at both ends of the rectangle.
  for (int i = 0; i < r.w * r.h; i++) b.pixels.push_back(static_cast<u16>(first + i));
  return b;
}

void Append(std::vector<u8>& out, const void* p, size_t n) {
  const u8* b = static_cast<const u8*>(p);
  out.insert(out.end(), b, b + n);
}

// Builds a TIM in a u32 buffer (the game loads TIMs word-aligned).
std::vector<u32> MakeTim(u32 flags, const std::vector<Block>& blocks) {
  std::vector<u8> bytes;
  const u32 id = 0x10;
  Append(bytes, &id, 4);
  Append(bytes, &flags, 4);
  for (const Block& b : blocks) {
    // The 12 header bytes plus 2 per pixel, rounded up to a multiple of 4: a 3x1 block gives (12 +
    // 6 + 3) & ~3 = 20, the step checked by ParseBlockReturnsTheNextBlock.
    const u32 exact = static_cast<u32>(12 + b.pixels.size() * 2 + 3) & ~3u;
    const u32 length = b.length ? b.length : exact;
    Append(bytes, &length, 4);
    Append(bytes, &b.rect, 8);
    Append(bytes, b.pixels.data(), b.pixels.size() * 2);
    // Padding always follows the exact size, so a wrong `length` changes only the header word,
    // never where the bytes lie.
    bytes.resize(bytes.size() + (exact - 12 - b.pixels.size() * 2));
  }
  std::vector<u32> words((bytes.size() + 3) / 4);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  return words;
}

// A null `a` compares unequal, so an unreported table fails this check.
bool SameRect(const RECT* a, RECT b) { return a && a->x == b.x && a->y == b.y && a->w == b.w && a->h == b.h; }

TEST(KS_EDITION_NAME(Tim), ImageWithoutClut) {
  const RECT pr = {320, 0, 4, 2};
  std::vector<u32> tim = MakeTim(2, {MakeBlock(pr, 100)});
  OpenTIM(tim.data());
  TIM_IMAGE img;
  ASSERT_EQ(ReadTIM(&img), &img);
  EXPECT_EQ(img.mode, 2u);
  EXPECT_EQ(img.crect, nullptr);
  EXPECT_EQ(img.caddr, nullptr);
  EXPECT_TRUE(SameRect(img.prect, pr));
  // Pixels start after the 8-byte file header and the block's 12-byte header.
  EXPECT_EQ(reinterpret_cast<u8*>(img.paddr), reinterpret_cast<u8*>(tim.data()) + 8 + 12);

  LoadImage(img.prect, img.paddr);
  EXPECT_EQ(gVram[320], 100);
  EXPECT_EQ(gVram[kVramWidth + 323], 107);

  TIM_IMAGE again;
  ASSERT_EQ(ReadTIM(&again), &again);  // ReadTIM does not advance
  EXPECT_EQ(again.paddr, img.paddr);
}

TEST(KS_EDITION_NAME(Tim), ImageWithClut) {
  const RECT cr = {768, 248, 16, 1}, pr = {640, 0, 8, 4};
  std::vector<u32> tim = MakeTim(8 | 0, {MakeBlock(cr, 1), MakeBlock(pr, 50)});
  OpenTIM(tim.data());
  TIM_IMAGE img;
  ASSERT_EQ(ReadTIM(&img), &img);
  EXPECT_TRUE(SameRect(img.crect, cr));
  EXPECT_EQ(reinterpret_cast<u8*>(img.caddr), reinterpret_cast<u8*>(tim.data()) + 8 + 12);
  EXPECT_TRUE(SameRect(img.prect, pr));
  // The 16-entry colour table block takes 12 + 32 = 44 bytes, so the image block starts 44 bytes
  // after the file header.
  EXPECT_EQ(reinterpret_cast<u8*>(img.paddr), reinterpret_cast<u8*>(tim.data()) + 8 + 44 + 12);
  u16 first;
  std::memcpy(&first, img.paddr, 2);
  EXPECT_EQ(first, 50);
}

struct BadTim {
  const char* what;
  u32 flags;
  RECT clut;     // used when flags has bit 3
  RECT image;
  u32 clutLength;
  u32 imageLength;
};

class KS_EDITION_NAME(TimRefused) : public testing::TestWithParam<BadTim> {};

TEST_P(KS_EDITION_NAME(TimRefused), ReadTimReturnsNullWithAZeroImageRect) {
  const BadTim& c = GetParam();
  std::vector<Block> blocks;
  if (c.flags & 8) {
    Block b = MakeBlock(c.clut, 1);
    b.length = c.clutLength;
    blocks.push_back(b);
  }
  // Pixels are sized from the image rectangle only when it is positive and modest; otherwise one
  // pixel is written. The real, bad rectangle is then put back in the header.
  Block b = MakeBlock(c.image.w > 0 && c.image.h > 0 && c.image.w * c.image.h < 70000 ? c.image : RECT{0, 0, 1, 1}, 1);
  b.rect = c.image;
  b.length = c.imageLength;
  blocks.push_back(b);
  std::vector<u32> tim = MakeTim(c.flags, blocks);
  OpenTIM(tim.data());
  TIM_IMAGE img;
  // Filling with 0x11 shows that ReadTIM writes the checked fields, rather than them being left at
  // zero.
  std::memset(&img, 0x11, sizeof img);
  EXPECT_EQ(ReadTIM(&img), nullptr) << c.what;
  EXPECT_TRUE(SameRect(img.prect, RECT{0, 0, 0, 0})) << c.what;
  EXPECT_EQ(img.paddr, nullptr) << c.what;
  // A colour table that parsed stays reported even when the image block fails.
  EXPECT_EQ(img.caddr != nullptr, c.clutLength == 0 && (c.flags & 8)) << c.what;
}

void PrintTo(const BadTim& c, std::ostream* os) { *os << c.what; }

const RECT kClut = {768, 248, 16, 1};
// A length of 0 uses the exact length, so only the rectangle is wrong. "Cut short" declares 12 +
// 512 − 4 bytes for a 16x16 image.
KS_INSTANTIATE_TEST_SUITE_P(
    Cases, KS_EDITION_NAME(TimRefused),
    testing::Values(BadTim{"block of length 8", 2, {}, {0, 0, 4, 4}, 0, 8},
                    BadTim{"cut short: fewer bytes than w x h pixels", 2, {}, {0, 0, 16, 16}, 0, 12 + 16 * 16 * 2 - 4},
                    BadTim{"length not a multiple of 4", 2, {}, {0, 0, 2, 1}, 0, 18},
                    BadTim{"too large: over 128 KiB", 2, {}, {0, 0, 256, 256}, 0, 12 + 256 * 256 * 2},
                    BadTim{"rectangle past the right edge", 2, {}, {1020, 0, 8, 1}, 0, 0},
                    BadTim{"rectangle past the bottom", 2, {}, {0, 510, 1, 4}, 0, 0},
                    BadTim{"negative position", 2, {}, {-1, 0, 4, 1}, 0, 0},
                    BadTim{"zero width", 2, {}, {0, 0, 0, 4}, 0, 0},
                    BadTim{"bad colour table", 8, kClut, {0, 0, 4, 4}, 16, 0},
                    BadTim{"good colour table, bad image", 8, kClut, {0, 0, 4, 4}, 0, 20}));

TEST(KS_EDITION_NAME(Tim), ParseBlockReturnsTheNextBlock) {
  std::vector<u32> tim = MakeTim(0, {MakeBlock({0, 0, 3, 1}, 7)});
  RECT r;
  u32* pixels;
  u32* block = tim.data() + 2;
  EXPECT_EQ(PC_ParseTimBlock(block, &r, &pixels), block + 20 / 4);
  EXPECT_EQ(pixels, block + 3);
}

}  // namespace
}  // namespace KS_EDITION_NS
