/*
 * Tests loaders that copy graphics files into video memory, reading the results back pixel by
 * pixel with StoreImage. SetUp clears all 1024x512 pixels, so any pixel a loader skips reads 0.
 * The tests cover the page file chosen for each map, colour tables and their semi-transparency
 * bit, the palette and page words worked out from them, the one-time conversion of the sprite
 * tables, the font cells, a stage's sprite record, and the interface pages. Most tests build a
 * file in memory; one reads the colour tables from the demo disc through LoadColourTables.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "logic/render/graphics_loads.h"
#include "logic/render/sprite_tables.h"
#include "tests/support/screen_harness.h"
#include "tools/discbuilder/demo_stage.h"

#define GraphicsLoads KS_EDITION_NAME(GraphicsLoads)

namespace KS_EDITION_NS {
namespace {

// Reads back one 1x1 rectangle; a pixel is 16 bits, so only the low half of the word is kept.
u16 Pixel(int x, int y) {
  RECT r = {static_cast<s16>(x), static_cast<s16>(y), 1, 1};
  u32 v = 0;
  StoreImage(&r, &v);
  return static_cast<u16>(v);
}

// Writes v little-endian, the byte order that the file tests assume.
void Put16(std::vector<u8>& b, std::size_t at, u16 v) {
  b[at] = static_cast<u8>(v);
  b[at + 1] = static_cast<u8>(v >> 8);
}

class GraphicsLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    RECT all = {0, 0, 1024, 512};
    ClearImage(&all, 0, 0, 0);
  }
};

// Maps past the last listed one, such as 200, get the same files as map 69.
TEST_F(GraphicsLoads, PageFilesPerMap) {
  struct Case {
    int map, page, type;
  } cases[] = {{0, 229, 283}, {8, 217, 277}, {10, 216, 276}, {14, 218, 279}, {32, 226, 281},
               {33, 227, 279}, {39, 232, 277}, {43, 230, 282}, {63, 215, 281}, {68, 227, 283},
               {69, 216, 282}, {200, 216, 282}};
  for (const Case& c : cases) {
    EXPECT_EQ(StagePageFile(c.map), c.page) << c.map;
    EXPECT_EQ(StageTypePageFile(c.map), c.type) << c.map;
  }
}

// Each row is 16 colours of 2 bytes, and colour c of row r holds r * 16 + c. Rows stack 16 high
// from (640, 496), so row 107, colour 1 lands at x 640 + 96 + 1 = 737, y 496 + 11 = 507. The file
// has 210 rows, but only 208 are loaded.
TEST_F(GraphicsLoads, ColourTablesMarkSemiTransparency) {
  std::vector<u8> file(210 * 32, 0);
  for (int r = 0; r < 210; ++r)
    for (int c = 1; c < 16; ++c) Put16(file, r * 32 + 2 * c, static_cast<u16>(r * 16 + c));
  Put16(file, 20 * 32, 0x0123);  // row 20, colour 0: non-zero
  UploadColourTables(file.data(), file.size());
  struct Case {
    const char* what;
    int row, colour;
    u16 value;
  } cases[] = {
      {"row 0, colour 0 stays zero", 0, 0, 0},
      {"row 0, a colour gets bit 15", 0, 5, 0x8005},
      {"row 15", 15, 15, 0x8000 | (15 * 16 + 15)},
      {"rows 16..25: colour 0 whatever it is", 16, 0, 0x8000},
      {"rows 16..25: non-zero colour 0 too", 20, 0, 0x8123},
      {"rows 16..25: other colours untouched", 25, 3, 25 * 16 + 3},
      {"row 26 again marks non-zero colours", 26, 0, 0},
      {"row 107", 107, 1, 0x8000 | (107 * 16 + 1)},
      {"rows 108 on are loaded as they are", 108, 1, 108 * 16 + 1},
      {"row 207, the last loaded", 207, 2, (207 * 16 + 2) & 0xFFFF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pixel(640 + 16 * (c.row / 16) + c.colour, 496 + c.row % 16), c.value) << c.what;
  EXPECT_EQ(Pixel(640 + 16 * 13, 496), 0) << "row 208 is not loaded";
  // Palette and page words.
  EXPECT_EQ(gPaletteCluts[0], GetClut(640, 496));
  // Palette 37 is column 37 / 16 = 2 and row 37 % 16 = 5, so its CLUT sits at (640 + 32, 496 + 5).
  EXPECT_EQ(gPaletteCluts[37], GetClut(672, 501));
  EXPECT_EQ(gBlendTpages[2][17], GetTPage(0, 2, 64, 256));
  EXPECT_EQ(SheetTpages[2 * 7 + 1], GetTPage(0, 0, 64 * 13, 0)) << "set 7's second sheet page is column 13";
}

// The start-up load on the demo disc: the colour-table file is read whole
// and every loaded row reaches video memory.
TEST_F(GraphicsLoads, ColourTablesFromTheDisc) {
  // The disc's colour-table file must be exactly 208 rows of 32 bytes, the count the loader takes.
  std::vector<std::uint8_t> file;
  for (const ksdisc::StageFile& f : ksdisc::DemoStageFiles())
    if (f.row == COLOUR_TABLES_FILE) file = f.bytes;
  ASSERT_EQ(file.size(), 208u * 32);
  ScreenHarness h;
  h.Reset();
  RECT all = {0, 0, 1024, 512};
  ClearImage(&all, 0, 0, 0);
  // stderr is captured so the test can check that the loader never reports a row as left out.
  testing::internal::CaptureStderr();
  LoadColourTables();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("left out"), std::string::npos) << err;
  for (int row : {0, 107, 108, 207})
    for (int colour : {0, 1, 15}) {
      const u16 word = static_cast<u16>(file[row * 32 + 2 * colour] | file[row * 32 + 2 * colour + 1] << 8);
      // Rows 16..25 follow a colour-0 rule of their own; the rows sampled here avoid them, so the
      // simple bit-15 rule is enough for the expected value.
      const u16 marked = row < 108 && word != 0 ? static_cast<u16>(word | 0x8000) : word;
      EXPECT_EQ(Pixel(640 + 16 * (row / 16) + colour, 496 + row % 16), marked) << "row " << row << " colour " << colour;
    }
}

TEST_F(GraphicsLoads, InitialSpriteTablesAreConvertedOnce) {
  // Clearing the flag lets the first upload turn the palette index 3 into a CLUT word at y 496 + 3
  // = 499.
  gSpriteTablesConverted = 0;
  gSpriteCluts[12] = 3;  // palette index 3
  gSpriteTpageIndex[12] = 20;
  std::vector<u8> file(208 * 32, 0);
  UploadColourTables(file.data(), file.size());
  EXPECT_EQ(gSpriteCluts[12], GetClut(640, 499));
  EXPECT_EQ(gSpriteTpages[12], GetTPage(0, 0, 256, 256));
  const s16 once = gSpriteCluts[12];
  // A second upload must leave the converted words alone; without the flag, the word itself would
  // be read as a palette index.
  UploadColourTables(file.data(), file.size());
  EXPECT_EQ(gSpriteCluts[12], once) << "a word is not taken for an index again";
}

// Each 4x16 cell of the 64x256 file holds its own index plus 1. The cells are dealt into columns
// 64 pixels apart: nine cells from (700, 352) down to y 480, then nine at x 764. From cell 18 they
// run in columns of 15 from (828, 0), and cell 78 starts a second band at y 256. The test checks
// each cell's top-left and bottom-right pixels.
TEST_F(GraphicsLoads, FontAreaCellsAreDealtOut) {
  std::vector<u8> file(64 * 256 * 2);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 64; ++x) Put16(file, (y * 64 + x) * 2, static_cast<u16>((y / 16) * 16 + x / 4 + 1));
  UploadFontArea(file.data(), file.size());
  struct Case {
    int cell, x, y;
  } cases[] = {{0, 700, 352},    {8, 700, 480},   {9, 764, 352},    {17, 764, 480},  {18, 828, 0},
               {32, 828, 224},   {33, 892, 0},    {77, 1020, 224},  {78, 828, 256},  {137, 1020, 480}};
  for (const Case& c : cases) {
    EXPECT_EQ(Pixel(c.x, c.y), c.cell + 1) << "cell " << c.cell;
    EXPECT_EQ(Pixel(c.x + 3, c.y + 15), c.cell + 1) << "cell " << c.cell;
  }
  // Besides the dealt-out cells, 1, the value of the file's first pixel, is also expected at (704,
  // 0).
  EXPECT_EQ(Pixel(704, 0), 1) << "the page itself stays";
}

// The record holds 4 rectangle bytes for each sprite id from 400, so id 656 starts at (656 - 400)
// * 4 = 1024. Then comes one palette byte per id from 1028, then colour tables of 32 bytes from
// 1285. Palette 33 gives a CLUT at (672, 497), where table 1's colour 1 (0x1234) lands at x 673.
// An out-of-range palette leaves the CLUT at 0, and the page word comes from gBlendTpages[0]
// through the sprite's page index.
TEST_F(GraphicsLoads, StageRecordGivesFaceSpritesTheirRectanglesAndColours) {
  const int map = 3;
  std::vector<u8> file((map + 1) * STAGE_RECORD_BYTES, 0);
  u8* rec = &file[map * STAGE_RECORD_BYTES];
  rec[0] = 10, rec[1] = 20, rec[2] = 31, rec[3] = 47;  // id 400
  rec[1024] = 1, rec[1025] = 2, rec[1026] = 3, rec[1027] = 4;  // id 656
  rec[1028] = 33;   // id 400: palette 33, a stage colour table
  rec[1284] = 200;  // id 656: no such palette
  rec[1285 + 2 * 17] = 0x34, rec[1285 + 2 * 17 + 1] = 0x12;  // table 1, colour 1
  gSpriteTpageIndex[400] = 5;
  gBlendTpages[0][5] = 0x1234;
  UploadStageRecord(file.data(), file.size(), map);
  EXPECT_EQ(SpriteRect[400].u, 10);
  EXPECT_EQ(SpriteRect[400].h, 47);
  EXPECT_EQ(SpriteRect[656].w, 3);
  EXPECT_EQ(gSpriteCluts[400], GetClut(672, 497));
  EXPECT_EQ(gSpriteCluts[656], 0);
  EXPECT_EQ(gSpriteTpages[400], 0x1234);
  EXPECT_EQ(Pixel(673, 497), 0x1234);
  // A map whose record is not in the file changes nothing.
  SpriteRect[400].u = 99;
  // The record of map 4 would start at the end of the file, so nothing is read.
  UploadStageRecord(file.data(), file.size(), map + 1);
  EXPECT_EQ(SpriteRect[400].u, 99);
}

// Each page is 64 * 256 * 2 = 0x8000 bytes. The pages at offsets 0 and 0x8000 go to (640, 256) and
// (320, 256). The page at 0x10000 is one byte short, so x 384 stays 0.
TEST_F(GraphicsLoads, InterfacePagesOnlyWhereTheFileHasThem) {
  std::vector<u8> file(0x10000 + 64 * 256 * 2 - 1, 0);
  Put16(file, 0, 0x0A0A);
  Put16(file, 0x8000, 0x0B0B);
  Put16(file, 0x10000, 0x0C0C);
  UploadUiPages(file.data(), file.size());
  EXPECT_EQ(Pixel(640, 256), 0x0A0A);
  EXPECT_EQ(Pixel(320, 256), 0x0B0B);
  EXPECT_EQ(Pixel(384, 256), 0) << "the third page is one byte short: left out";
}

}  // namespace
}  // namespace KS_EDITION_NS
