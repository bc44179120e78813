/*
 * Loads the battle's textures and colour tables from disc files into video memory. Each Load
 * function reads one disc file through ReadFile and passes the buffer and its size to an Upload
 * function. The Upload functions copy rectangles into video memory through UploadPart, which skips
 * any part the buffer does not fully hold. UploadColourTables also fills gBlendTpages and
 * gPaletteCluts, and PageWord and PaletteClut read these two tables when UploadStageRecord and the
 * first colour-table load turn sprite indexes into clut and page words.
 */
#include "logic/render/graphics_loads.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "host/gpu/libgpu.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_state.h"
#include "logic/render/sprite_tables.h"

namespace KS_EDITION_NS {

u8 gSpriteTablesConverted;

namespace {

constexpr int kColourRowBytes = 32;  // 16 colours
constexpr int kColourRowsFixed = 108;
constexpr int kColourRowsLoaded = 208;
constexpr int kSheetCellWords = 4;
constexpr int kSheetCellRows = 16;

// A disc file read into its table row's buffer; null when it cannot be read.
u8* ReadFile(int file, std::size_t* bytes) {
  *bytes = 0;
  // A file number out of range, or a file DiscFileReadable refuses, gives null with bytes left at
  // 0, and every upload then treats its parts as missing.
  if (file < 0 || file >= DISC_FILE_COUNT) return nullptr;
  const DiscFileRow& row = DiscFileTable[file];
  if (!DiscFileReadable(file, row.sectorCount, "graphics load")) return nullptr;
  // The size is the whole sector count times the sector size, so every bounds check below is
  // against whole sectors.
  LoadDiscFile(file, 1);
  *bytes = static_cast<std::size_t>(row.sectorCount) * DISC_SECTOR_SIZE;
  return row.buffer;
}

// Uploads `rect` from `at` bytes into the file when the file holds all of it.
bool UploadPart(const u8* file, std::size_t bytes, std::size_t at, RECT rect, const char* what) {
  // Two bytes per pixel: a 64x256 page needs 32768 bytes.
  const std::size_t need = static_cast<std::size_t>(rect.w) * rect.h * 2;
  // A null file comes with bytes 0 and fails here too; the message gives how many bytes lie past
  // `at`.
  if (!file || at + need > bytes) {
    fprintf(stderr, "[graphics] %s: the file holds %zu of the %zu bytes needed -- left out\n", what,
            bytes > at ? bytes - at : 0, need);
    return false;
  }
  // Pixels may start at any byte; the transfer reads aligned words.
  static u16 staging[64 * 256];
  // The staging array holds 16384 pixels, the size of a 64x256 rectangle, which is the largest
  // rectangle passed to it here.
  std::memcpy(staging, file + at, need);
  LoadImage(&rect, reinterpret_cast<u32*>(staging));
  return true;
}

// A palette index out of range gives 0.
s16 PaletteClut(int index) { return index >= 0 && index < PALETTE_CLUT_COUNT ? gPaletteCluts[index] : 0; }
// The column is wrapped by a mask, and the word is always taken from blend rate 0.
s16 PageWord(int column) { return gBlendTpages[0][column & (TPAGE_COLUMNS - 1)]; }

// The disc file of each map's own texture page, indexed by map number 0..68.
constexpr u16 kStagePages[69] = {
    229, 230, 228, 217, 220, 217, 216, 216, 217, 216, 216, 216, 217, 216, 218, 219, 217, 217,  // 0..17
    220, 220, 221, 217, 222, 222, 217, 220, 217, 223, 224, 225, 224, 223, 226, 227, 219, 228,  // 18..35
    229, 230, 231, 232, 220, 216, 233, 230, 221, 234, 223, 235, 235, 223, 235, 235, 212, 212,  // 36..53
    223, 212, 213, 213, 213, 214, 214, 221, 213, 215, 216, 216, 220, 220, 227};               // 54..68
constexpr int kStagePageAbove = 216;

}  // namespace

// Maps outside 0..68 fall back to file 216.
int StagePageFile(int map) { return map >= 0 && map < 69 ? kStagePages[map] : kStagePageAbove; }

int StageTypePageFile(int map) {
  switch (map) {
    case 10: case 16: case 24: case 29: return 276;
    case 8: case 13: case 15: case 30: case 34: case 39: return 277;
    case 12: case 19: case 26: case 35: case 42: return 278;
    case 14: case 18: case 28: case 33: case 36: return 279;
    case 22: case 23: case 37: return 280;
    case 11: case 17: case 25: case 32: case 38: case 40: case 41: case 63: return 281;
    case 0: case 1: case 2: case 3: case 4: case 5: case 21: case 58: case 64: case 65: case 66: case 67:
    case 68:
      return 283;
    // Any map not listed uses file 282.
    default: return 282;
  }
}

void UploadStagePage(const u8* file, std::size_t bytes) {
  UploadPart(file, bytes, 0, {320, 0, 64, 256}, "stage page");
  DrawSync(0);
}

void UploadStageRecord(const u8* file, std::size_t bytes, int map) {
  // Records lie back to back at a fixed size: map 3 starts at 3 * 1797 = 5391.
  const std::size_t at = static_cast<std::size_t>(map) * STAGE_RECORD_BYTES;
  if (!file || map < 0 || at + STAGE_RECORD_BYTES > bytes) {
    fprintf(stderr, "[graphics] stage record of map %d is not in the %zu-byte file -- left out\n", map, bytes);
    return;
  }
  const u8* rec = file + at;
  constexpr int kFaceSprites = LAST_FACE_SPRITE - FIRST_FACE_SPRITE + 1;  // 257
  // The layout of a record as read here: 257 sprite rectangles (1028 bytes, so 4 bytes each), then
  // one palette byte per face sprite from 1028, then 16 x 16 colour pixels from 1285 (512 bytes),
  // which end exactly at 1797.
  std::memcpy(&SpriteRect[FIRST_FACE_SPRITE], rec, kFaceSprites * sizeof(SpriteRectEntry));
  for (int i = 0; i < kFaceSprites; ++i) gSpriteCluts[FIRST_FACE_SPRITE + i] = rec[1028 + i];
  UploadPart(rec, STAGE_RECORD_BYTES, 1285, {672, 496, 16, 16}, "stage colour tables");
  DrawSync(0);
  // The 16 rows at y 496..511 of x 672 become palette slots 32..47, which the face sprites'
  // palette bytes can index.
  for (int i = 0; i < 16; ++i) gPaletteCluts[32 + i] = static_cast<s16>(GetClut(672, 496 + i));
  for (int id = FIRST_FACE_SPRITE; id <= LAST_FACE_SPRITE; ++id) {
    gSpriteCluts[id] = PaletteClut(gSpriteCluts[id]);
    gSpriteTpages[id] = PageWord(gSpriteTpageIndex[id]);
  }
}

void LoadStageTextures() {
  std::size_t bytes;
  const u8* page = ReadFile(StagePageFile(gState.mapNum), &bytes);
  UploadStagePage(page, bytes);
  const u8* records = ReadFile(STAGE_RECORDS_FILE, &bytes);
  UploadStageRecord(records, bytes, gState.mapNum);
}

void UploadStageTypePage(const u8* file, std::size_t bytes) {
  UploadPart(file, bytes, 0, {384, 0, 64, 256}, "stage-type page");
}

void LoadStageTypeFiles() {
  std::size_t bytes;
  const u8* page = ReadFile(StageTypePageFile(gState.mapNum), &bytes);
  UploadStageTypePage(page, bytes);
}

void UploadUiPages(const u8* file, std::size_t bytes) {
  struct Page {
    std::size_t at;
    RECT rect;
  };
  static const Page kPages[] = {{0x00000, {640, 256, 64, 96}},
                                {0x08000, {320, 256, 64, 256}},
                                {0x10000, {384, 256, 64, 256}},
                                {0x18000, {448, 256, 64, 256}},
                                {0x20000, {384, 0, 64, 256}}};
  // Each part is checked on its own, so a short file still uploads the parts it holds; the parts
  // lie 0x8000 bytes apart, one 64x256 page each.
  for (const Page& p : kPages) UploadPart(file, bytes, p.at, p.rect, "interface page");
}

void LoadUiTextures() {
  DrawSync(0);
  std::size_t bytes;
  const u8* file = ReadFile(UI_TEXTURES_FILE, &bytes);
  UploadUiPages(file, bytes);
  DrawSync(0);
}

void UploadFontArea(const u8* file, std::size_t bytes) {
  // The cells are moved only when the whole sheet is in video memory.
  if (!UploadPart(file, bytes, 0, {704, 0, 64, 256}, "font area")) return;
  DrawSync(0);
  // The 4 x 16-word cells are dealt out in reading order, 16 to a row.
  int cell = 0;
  // Cell k is read from x 704 + 4 * (k % 16), y 16 * (k / 16); for example, cell 17 comes from
  // (708, 16).
  auto move = [&](int x, int y) {
    RECT src = {static_cast<s16>(704 + kSheetCellWords * (cell % 16)), static_cast<s16>(kSheetCellRows * (cell / 16)),
                kSheetCellWords, kSheetCellRows};
    MoveImage(&src, x, y);
    ++cell;
  };
  // 18 cells go to the columns at x 700 and 764 from y 352, then 120 go to the four columns from x
  // 828 in both halves; the last cell, 137, is read from (740, 128).
  for (int x : {700, 764})
    for (int k = 0; k < 9; ++k) move(x, 352 + kSheetCellRows * k);
  for (int top : {0, 256})
    for (int x : {828, 892, 956, 1020})
      for (int k = 0; k < 15; ++k) move(x, top + kSheetCellRows * k);
}

void LoadFontArea() {
  DrawSync(0);
  std::size_t bytes;
  const u8* file = ReadFile(FONT_AREA_FILE, &bytes);
  UploadFontArea(file, bytes);
}

void UploadColourTables(u8* file, std::size_t bytes) {
  // Columns 0..15 lie in the top half of video memory and later columns in the bottom half, 64
  // apart: column 5 gives x 320, y 0.
  for (int r = 0; r < BLEND_RATES; ++r)
    for (int p = 0; p < TPAGE_COLUMNS; ++p)
      gBlendTpages[r][p] = static_cast<s16>(GetTPage(0, r, 64 * (p % 16), p < 16 ? 0 : 256));
  // A null file gives zero rows, so nothing is marked and the uploads below log their misses.
  const std::size_t rows = file ? bytes / kColourRowBytes : 0;
  // Every non-zero colour is drawn with semi-transparency allowed, except in
  // rows 16..25, where colour 0 alone is marked, whatever it is.
  for (std::size_t r = 0; r < rows && r < kColourRowsFixed; ++r)
    for (int c = 0; c < 16; ++c) {
      // Colours are little-endian 16-bit words; the mark sets bit 15 through the high byte, so
      // colour 0 of row 16 becomes 0x8000.
      u8* p = file + r * kColourRowBytes + 2 * c;
      const u16 v = static_cast<u16>(p[0] | p[1] << 8);
      const bool mark = r >= 16 && r <= 25 ? c == 0 : v != 0;
      if (mark) p[1] = static_cast<u8>(p[1] | 0x80);
    }
  DrawSync(0);
  // There are 13 uploads of 16 rows of 512 bytes each, side by side from x 640; rows 108..207 are
  // uploaded unmarked.
  for (int k = 0; k < kColourRowsLoaded / 16; ++k)
    UploadPart(file, bytes, static_cast<std::size_t>(k) * 16 * kColourRowBytes,
               {static_cast<s16>(640 + 16 * k), 496, 16, 16}, "colour tables");
  DrawSync(0);
  // This uses the same layout as the uploads: palette 20 is at (656, 497).
  for (int i = 0; i < PALETTE_CLUT_COUNT; ++i)
    gPaletteCluts[i] = static_cast<s16>(GetClut(640 + 16 * (i / 16), 496 + i % 16));
  // The initial tables hold palette indexes and page columns; the first load
  // of the run turns them into the words the drawers use.
  if (!gSpriteTablesConverted) {
    // The flag is set here, so later loads skip this conversion and do not convert words again.
    gSpriteTablesConverted = 1;
    for (int id = 0; id < SPRITE_ID_COUNT; ++id) {
      gSpriteCluts[id] = PaletteClut(gSpriteCluts[id]);
      gSpriteTpages[id] = PageWord(gSpriteTpageIndex[id]);
    }
  }
  // The sheet pages are rebuilt from their own index table on every load.
  for (int i = 0; i < SHEET_PAGE_ENTRIES; ++i) SheetTpages[i] = PageWord(SheetPageIndex[i]);
}

void LoadColourTables() {
  DrawSync(0);
  std::size_t bytes;
  u8* file = ReadFile(COLOUR_TABLES_FILE, &bytes);  // before `bytes` is read
  UploadColourTables(file, bytes);
}


}  // namespace KS_EDITION_NS
