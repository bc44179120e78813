#include "logic/text/text_boxes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/gpu/libgpu.h"
#include "logic/core/service_trace.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

u8* gGlyphRows[GLYPH_ROW_COUNT];
const u8* gWindowTexts[WINDOW_TEXT_COUNT];
u8 gBoxRows[16][BOX_ROW_BYTES];
u8 gBoxLists[2][BOX_LIST_BYTES];

namespace {

// Frame pieces: top-left, top, top-right, left, right, bottom-left, bottom,
// bottom-right, then the inside.
constexpr u8 kPlain[9] = {0x9C, 0x9D, 0x9E, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3, 0x01};
constexpr u8 kAlternative[9] = {0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x01};
constexpr u8 kEmptyCell = 0x00;
constexpr int kPlainSplit = 30, kOrnateSplit = 31;
constexpr int kMaxListRows = BOX_LIST_BYTES - 2;

struct Run {
  u8 code, count;
};
struct FixedRow {
  u8 id, half;
  Run runs[12];
};

// The fixed rows, wide form; the Japanese edition narrows rows 90-104.
constexpr FixedRow kFixedRows[] = {
    {1, 0, {{0x9C, 1}, {0x9D, 10}, {0x9E, 1}}},
    {2, 1, {{0x9F, 1}, {0x01, 10}, {0xA0, 1}}},
    {3, 0, {{0x9F, 1}, {0x01, 10}, {0xA0, 1}}},
    {12, 0, {{0xA1, 1}, {0xA2, 10}, {0xA3, 1}}},
    {75, 1, {{0x9F, 1}, {0x01, 24}, {0xA0, 1}}},
    {76, 0, {{0x9F, 1}, {0x01, 24}, {0xA0, 1}}},
    {77, 0, {{0x9C, 1}, {0x9D, 14}, {0x9E, 1}}},
    {78, 0, {{0x9F, 1}, {0x01, 14}, {0xA0, 1}}},
    {79, 0, {{0xA1, 1}, {0xA2, 14}, {0xA3, 1}}},
    {80, 0, {{0xB4, 3}, {0xBE, 1}, {0xB4, 3}}},
    {81, 0, {{0x9C, 1}, {0x9D, 24}, {0x9E, 1}}},
    {82, 1, {{0x9F, 1}, {0x01, 24}, {0xA0, 1}}},
    {83, 0, {{0x9F, 1}, {0x01, 24}, {0xA0, 1}}},
    {84, 0, {{0x9F, 1}, {0x01, 5}, {0x4B, 1}, {0x53, 1}, {0x01, 13}, {0x65, 1}, {0x01, 3}, {0xA0, 1}}},
    {85, 0, {{0x9F, 1}, {0x01, 3}, {0x63, 1}, {0x01, 1}, {0xD1, 1}, {0xD2, 1}, {0x01, 13}, {0x65, 1}, {0x03, 1},
             {0x02, 2}, {0xA0, 1}}},
    {86, 0, {{0xA1, 1}, {0xA2, 24}, {0xA3, 1}}},
    {87, 1, {{0x9F, 1}, {0x01, 24}, {0xA0, 1}}},
    {88, 0, {{0x9F, 1}, {0x01, 24}, {0xA0, 1}}},
    {89, 0, {{0x9F, 1}, {0x01, 3}, {0x63, 1}, {0x01, 1}, {0x4B, 1}, {0x53, 1}, {0x01, 13}, {0x65, 1}, {0x01, 3},
             {0xA0, 1}}},
    {90, 0, {{0x9C, 1}, {0x9D, 27}, {0x9E, 1}}},
    {91, 0, {{0x9F, 1}, {0x01, 27}, {0xA0, 1}}},
    {92, 0, {{0x9F, 1}, {0x01, 7}, {0x4F, 1}, {0x48, 1}, {0x59, 1}, {0x48, 1}, {0x4F, 1}, {0x01, 15}, {0xA0, 1}}},
    {93, 0, {{0x9F, 1}, {0x01, 1}, {0x4B, 1}, {0x53, 1}, {0x01, 4}, {0x65, 1}, {0x01, 4}, {0xD7, 1}, {0xD8, 1},
             {0x01, 13}, {0xA0, 1}}},
    {94, 0, {{0x9F, 1}, {0x01, 1}, {0x50, 1}, {0x53, 1}, {0x01, 4}, {0x65, 1}, {0x01, 19}, {0xA0, 1}}},
    {95, 0, {{0x9F, 1}, {0x01, 1}, {0xD1, 1}, {0xD2, 1}, {0x01, 7}, {0xD9, 1}, {0x60, 1}, {0x01, 15}, {0xA0, 1}}},
    {96, 0, {{0x9F, 1}, {0x01, 1}, {0xD3, 1}, {0xD4, 1}, {0x01, 24}, {0xA0, 1}}},
    {97, 0, {{0x9F, 1}, {0x01, 1}, {0x44, 1}, {0x57, 1}, {0x01, 7}, {0xDA, 1}, {0x60, 1}, {0x01, 15}, {0xA0, 1}}},
    {98, 0, {{0x9F, 1}, {0x01, 1}, {0x47, 1}, {0x49, 1}, {0x01, 24}, {0xA0, 1}}},
    {99, 0, {{0x9F, 1}, {0x01, 1}, {0xD5, 1}, {0xD6, 1}, {0x01, 7}, {0xDB, 1}, {0x60, 1}, {0x01, 15}, {0xA0, 1}}},
    {100, 0, {{0xA1, 1}, {0xA2, 27}, {0xA3, 1}}},
    {101, 0, {{0x9F, 1}, {0x01, 27}, {0xA0, 1}}},
    {102, 0, {{0x9F, 1}, {0x01, 27}, {0xA0, 1}}},
    {103, 1, {{0x9F, 1}, {0x01, 27}, {0xA0, 1}}},
    {104, 0, {{0x9F, 1}, {0x01, 27}, {0xA0, 1}}},
};
constexpr int kFixedRowCount = sizeof kFixedRows / sizeof kFixedRows[0];
// Rows 4, 6, 8, 10 start as copies of row 2 and rows 5, 7, 9, 11 of row 3;
// each has its own bytes, as the member panel writes a different item into each.
constexpr int kRepeatOfRow2[] = {4, 6, 8, 10};
constexpr int kRepeatOfRow3[] = {5, 7, 9, 11};

u8 gFixedRowBytes[kFixedRowCount][BOX_ROW_BYTES];
u8 gRepeatRowBytes[8][BOX_ROW_BYTES];

constexpr u8 kList1[] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0};
constexpr u8 kList2[] = {1, 81, 87, 88, 89, 86, 0};
constexpr u8 kList26[] = {1, 81, 75, 76, 76, 86, 0};
constexpr u8 kList27[] = {1, 77, 78, 79, 0};
constexpr u8 kList28[] = {1, 80, 0};
constexpr u8 kList29[] = {1, 81, 82, 83, 84, 86, 0};
constexpr u8 kList31[] = {1, 81, 82, 83, 84, 85, 86, 0};
constexpr u8 kList32[] = {1, 90, 101, 102, 103, 104, 92, 91, 93, 94, 95, 96, 97, 98, 99, 91, 100, 0};

void BuildFixedRow(const FixedRow& f, u8* out) {
  Run runs[12];
  std::memcpy(runs, f.runs, sizeof runs);
  int n = 0;
  while (n < 12 && runs[n].count) ++n;
  if (kJapanese && f.id >= 90 && f.id <= 104) {
    // One cell narrower: the labels of rows 95, 97 and 99 start 3 cells
    // later with the run after them 4 shorter; elsewhere the last run
    // before the right-hand piece loses a cell.
    if (f.id == 95 || f.id == 97 || f.id == 99) {
      runs[4].count = static_cast<u8>(runs[4].count + 3);
      runs[7].count = static_cast<u8>(runs[7].count - 4);
    } else {
      runs[n - 2].count = static_cast<u8>(runs[n - 2].count - 1);
    }
  }
  int at = 0;
  out[at++] = f.half;
  for (int r = 0; r < n; ++r)
    for (int k = 0; k < runs[r].count && at < BOX_ROW_BYTES - 1; ++k) out[at++] = runs[r].code;
  out[at] = GLYPH_ROW_END;
}

bool SetUpRows() {
  for (int i = 0; i < kFixedRowCount; ++i) {
    BuildFixedRow(kFixedRows[i], gFixedRowBytes[i]);
    gGlyphRows[kFixedRows[i].id] = gFixedRowBytes[i];
  }
  int copy = 0;
  for (int id : kRepeatOfRow2) {
    std::memcpy(gRepeatRowBytes[copy], gGlyphRows[2], BOX_ROW_BYTES);
    gGlyphRows[id] = gRepeatRowBytes[copy++];
  }
  for (int id : kRepeatOfRow3) {
    std::memcpy(gRepeatRowBytes[copy], gGlyphRows[3], BOX_ROW_BYTES);
    gGlyphRows[id] = gRepeatRowBytes[copy++];
  }
  for (int i = 0; i < 16; ++i) {
    gBoxRows[i][0] = 0;
    gBoxRows[i][1] = GLYPH_ROW_END;
    gGlyphRows[BOX_ROW_FIRST + i] = gBoxRows[i];
  }
  gWindowTexts[1] = kList1;
  gWindowTexts[2] = gWindowTexts[30] = kList2;
  gWindowTexts[26] = kList26;
  gWindowTexts[27] = kList27;
  gWindowTexts[28] = kList28;
  gWindowTexts[29] = kList29;
  gWindowTexts[31] = kList31;
  gWindowTexts[32] = kList32;
  gWindowTexts[50] = gBoxLists[0];
  gWindowTexts[51] = gBoxLists[1];
  return true;
}

const bool kRowsReady = SetUpRows();

void MoveCell(int code, bool half, int x, int y) {
  RECT r = {static_cast<s16>(FONT_SHEET_X + 2 * (code & 31)),
            static_cast<s16>(FONT_SHEET_Y + 9 * (code >> 5) + (half ? 5 : 0)), 2, static_cast<s16>(half ? 4 : 9)};
  MoveImage(&r, x, y);
}

// One cell's width (2 words) of the sheet's first pixel line. The line was
// once copied 4 words wide at each cell, each copy covering the next cell
// but the last, which wrote 2 words past the row: a box ending at a page's
// edge (the terrain label at text x 396) put them into the first face
// cell of the page beside it, a see-through notch at the face's left edge.
void FillLine(int x, int y) {
  RECT r = {FONT_SHEET_X, FONT_SHEET_Y, 2, 1};
  MoveImage(&r, x, y);
}

// Two lines under the last row from the sheet's first pixel line, no wider
// than the row; 0xFE starts doubling each cell, 0xFD (and 0xFE 0xFD) ends it.
void FillBelow(const u8* row, int x0, int line) {
  int x = x0;
  bool doubling = false;
  for (int i = 1; i < BOX_ROW_BYTES && row[i] != GLYPH_ROW_END;) {
    const u8 c = row[i];
    if (c == 0xFD || (c == 0xFE && i + 1 < BOX_ROW_BYTES && row[i + 1] == 0xFD)) {
      FillLine(x, line);
      x += 2;
      doubling = false;
      i += c == 0xFD ? 1 : 2;
      if (i < BOX_ROW_BYTES && row[i] != GLYPH_ROW_END) ++i;  // the byte after 0xFD goes with it
      continue;
    }
    if (c == 0xFE) {
      doubling = true;
      ++i;
      continue;
    }
    FillLine(x, line);
    if (doubling) FillLine(x + 2, line);
    x += doubling ? 4 : 2;
    ++i;
  }
}

int PageBase(int pageIndex) {
  switch (pageIndex) {
    case 9: return 576;
    case 14: return 896;
    case 15: return 960;
    default: return 512;
  }
}

// Appends {flag 0, cells..., 0xFF} for one part of a grid row.
void WriteRow(u8* out, const u8* cells, int count) {
  out[0] = 0;
  for (int i = 0; i < count; ++i) out[1 + i] = cells[i];
  out[1 + count] = GLYPH_ROW_END;
}

// The rows of one part (cells [from, from + count) of each grid row) as
// distinct glyph rows from `firstRow` on (at most `rowCap`), and its list.
bool WritePart(const u8 (*grid)[BOX_ROW_BYTES], int rows, int from, int count, int firstRow, int rowCap,
               u8* list) {
  int ids[kMaxListRows];
  int distinct = 0;
  for (int r = 0; r < rows; ++r) {
    int found = -1;
    for (int d = 0; d < distinct && found < 0; ++d) {
      const u8* have = gBoxRows[firstRow - BOX_ROW_FIRST + d] + 1;
      if (std::memcmp(have, grid[r] + from, static_cast<std::size_t>(count)) == 0) found = d;
    }
    if (found < 0) {
      if (distinct == rowCap) return false;
      found = distinct++;
      WriteRow(gBoxRows[firstRow - BOX_ROW_FIRST + found], grid[r] + from, count);
    }
    ids[r] = firstRow + found;
  }
  list[0] = 0;
  for (int r = 0; r < rows; ++r) list[1 + r] = static_cast<u8>(ids[r]);
  list[1 + rows] = 0;
  return true;
}

void SetSprite(int id, int u, int v, int w, int h, int page) {
  SpriteRect[id] = {static_cast<u8>(u), static_cast<u8>(v), static_cast<u8>(w), static_cast<u8>(h)};
  gSpriteTpageIndex[id] = static_cast<s16>(page);
  gSpriteTpages[id] = gBlendTpages[0][page];
}

}  // namespace

void NumberToGlyphDigits(int n, u8* out) {
  if (n < 0) n = 0;
  if (n > 999) n = 999;
  const int digits[3] = {n / 100, n / 10 % 10, n % 10};
  bool lead = true;
  for (int i = 0; i < 3; ++i) {
    lead = lead && digits[i] == 0 && i < 2;
    out[i] = lead ? 0x01 : static_cast<u8>(0xB4 + digits[i]);
  }
}

void ComposeWindowText(const u8* rowList, int spriteId) {
  if (!rowList || spriteId < 0 || spriteId >= SPRITE_ID_COUNT) return;
  const SpriteRectEntry& s = SpriteRect[spriteId];
  const int x0 = PageBase(gSpriteTpageIndex[spriteId]) + (s.u >> 2);
  int y = s.v;
  const u8* last = nullptr;
  for (int i = 1; i <= kMaxListRows && rowList[i] != 0; ++i) {
    const u8* row = gGlyphRows[rowList[i]];
    if (!row) continue;
    const bool half = row[0] != 0;
    int x = x0;
    for (int k = 1; k < BOX_ROW_BYTES && row[k] != GLYPH_ROW_END; ++k, x += 2) MoveCell(row[k], half, x, y);
    y += half ? 4 : 9;
    last = row;
  }
  if (last) {
    FillBelow(last, x0, y);
    FillBelow(last, x0, y + 1);
  }
  DrawSync(0);
}

void OpenTextBox(int windowId, int textX, int textY, int width, int height, int screenX, int screenY,
                 int boxStyle, int lineCount) {
  TraceService("OpenTextBox", {windowId, textX, textY, width, height, screenX, screenY, boxStyle, lineCount});
  boxStyle &= 0xFF;
  const bool ornate = boxStyle == 1;
  const u8* pieces = boxStyle == 0 ? kPlain : kAlternative;
  int page, u;
  if (textX >= 0 && textX < 256) page = 8, u = textX;
  else if (textX >= 256 && textX < 512) page = 9, u = textX - 256;
  else if (textX >= 1024 && textX < 1280) page = 15, u = textX - 1024;
  else page = -1, u = 0;
  const int cols = (width & 0xFFFF) >> 3;
  const int rows = (height & 0xFFFF) / 9;
  const int split = ornate ? kOrnateSplit : kPlainSplit;
  const int K = ornate ? (cols < 5 ? 5 : cols) : (cols < 2 ? 2 : cols);
  int N = ornate ? (rows < 6 ? 6 : rows) : (rows < 2 ? 2 : rows);
  if (N > kMaxListRows) N = kMaxListRows;  // a row list holds 30 rows (270 lines)
  const bool isSplit = K > split;
  // The lines it writes: its rows and the two filled below them, or its
  // sprite's height when that is more. They must stay on the page: a row
  // past 255 would land in the textures under the page, and a sprite's
  // line is a byte, so it would show the page's top instead.
  const int lines = std::max(9 * N + 2, height & 0xFFFF);
  const char* refusal = nullptr;
  if (windowId < FIRST_BOX_WINDOW || windowId > LAST_BOX_WINDOW) refusal = "is not a box window (50-70)";
  else if (isSplit && windowId == LAST_BOX_WINDOW) refusal = "is too wide: its second part would be window 71";
  else if (page < 0) refusal = "has its text place outside video memory pages 8, 9 and 15";
  else if (isSplit && page != 8) refusal = "is split but its text place is not on page 8";
  else if (K > split + kOrnateSplit) refusal = "is wider than two sprites";
  else if (textY < 0 || textY + lines > 256) refusal = "has lines outside video memory rows 0-255";
  if (refusal) {
    std::fprintf(stderr, "OpenTextBox: box %d (%d x %d at text %d, %d) %s; nothing is written\n", windowId, width,
                 height, textX, textY, refusal);
    return;
  }
  gWindowLineCount = static_cast<u16>(lineCount & 0xFF);

  // The grid, row by row.
  static u8 grid[kMaxListRows][BOX_ROW_BYTES];
  for (int r = 0; r < N; ++r) {
    u8* g = grid[r];
    if (!ornate) {
      const int left = r == 0 ? 0 : r == N - 1 ? 5 : 3;
      const int mid = r == 0 ? 1 : r == N - 1 ? 6 : 8;
      const int right = r == 0 ? 2 : r == N - 1 ? 7 : 4;
      g[0] = pieces[left];
      for (int c = 1; c < K - 1; ++c) g[c] = pieces[mid];
      g[K - 1] = pieces[right];
      continue;
    }
    std::memset(g, kEmptyCell, static_cast<std::size_t>(K));
    if (r == 0) {
      g[0] = 0xA4, g[1] = 0xA5, g[2] = 0xA6;
    } else if (r == 1) {
      g[0] = 0xA7, g[1] = 0xA8, g[2] = 0xA9;
      for (int c = 3; c < K - 2; ++c) g[c] = kPlain[1];
      g[K - 2] = kPlain[2];
    } else if (r == N - 2) {
      g[1] = kPlain[5];
      for (int c = 2; c < K - 3; ++c) g[c] = kPlain[6];
      g[K - 3] = 0xAE, g[K - 2] = 0xAF, g[K - 1] = 0xB0;
    } else if (r == N - 1) {
      g[K - 3] = 0xB1, g[K - 2] = 0xB2, g[K - 1] = 0xB3;
    } else {
      g[1] = r == 2 ? 0xAA : r == 3 ? 0xAB : kPlain[3];
      for (int c = 2; c < K - 2; ++c) g[c] = kPlain[8];
      g[K - 2] = rows >= 6 && r == N - 4 ? 0xAC : rows >= 6 && r == N - 3 ? 0xAD : kPlain[4];
    }
  }

  const int first = isSplit ? split : K;
  const int firstCap = ornate ? 9 : 3, secondCap = ornate ? 7 : 3;
  const int secondRow = BOX_ROW_FIRST + firstCap;
  if (!WritePart(grid, N, 0, first, BOX_ROW_FIRST, firstCap, gBoxLists[0]) ||
      (isSplit && !WritePart(grid, N, first, K - first, secondRow, secondCap, gBoxLists[1])))
    return;  // the frames above never have more distinct rows than their ids

  // Compose through the scratch sprites, then record the window's sprites
  // (for windows 50 and 51 the scratch sprites are their own).
  PointSpriteAt(BOX_SCRATCH_SPRITE, u, textY, isSplit ? 8 : page);
  ComposeWindowText(gBoxLists[0], BOX_SCRATCH_SPRITE);
  if (isSplit) {
    PointSpriteAt(BOX_SCRATCH_SPRITE + 1, 0, textY, 9);
    ComposeWindowText(gBoxLists[1], BOX_SCRATCH_SPRITE + 1);
  }
  PointSpriteAt(BOX_SCRATCH_SPRITE, u, textY, 8);
  const int sprite = WINDOW_SPRITE_BASE + windowId;
  if (isSplit) {
    SetSprite(sprite, u, textY, split * 8, height, 8);
    SetSprite(sprite + 1, 0, textY, (cols - split) * 8, height, 9);
  } else {
    SetSprite(sprite, u, textY, cols * 8, height, page);
  }
  if (screenX != 0) gWindowPosX[windowId] = static_cast<s16>(screenX);
  if (screenY != 0) gWindowPosY[windowId] = static_cast<s16>(screenY);
  if (isSplit) {
    gWindowPosX[windowId + 1] = static_cast<s16>(screenX + split * 8);
    gWindowPosY[windowId + 1] = static_cast<s16>(screenY);
  }
}

}  // namespace KS_EDITION_NS
