// Movie subtitles: each cue's box is blacked out and its UTF-8 text drawn in
// a 1-bit font from the glyph services, enlarged by a whole factor that
// follows the picture height, word-wrapped, centred both ways. The 16 x 15
// font is used when it has every character of the cue, else the 8 x 9 font;
// characters neither has are hollow boxes.
#include "host/present/subtitle_draw.h"

#include <cstring>

#include "host/present/osd.h"
#include "host/present/present_buffer.h"

namespace KS_EDITION_NS {

namespace {

struct SubtitleFontStyle {
  s32 glyphWidth;      // columns examined in a glyph row
  s32 glyphRows;
  s32 rowBytes;
  s32 gap;             // after each glyph
  s32 spaceAdvance;
  s32 missingWidth;    // of the hollow box
  s32 lineAdvance;
  s32 glyphHeight;     // also the hollow box's
  s32 referenceHeight; // picture height at which the factor is 1
};
constexpr SubtitleFontStyle kStyles[2] = {
    {8, 9, 1, 1, 3, 6, 11, 9, 240},
    {16, 15, 2, 2, 6, 10, 18, 15, 320},
};

struct SubtitleGlyphSlot {
  const u8* glyph;
  s32 firstColumn;
  s32 inkWidth;
  s32 advance;
  bool isSpace;
};

struct SubtitleRow {
  s32 firstSlot, endSlot, width;
};

constexpr int kMaxSlots = 192;
constexpr int kMaxRows = 8;
constexpr int kInk = 235;

SubtitleGlyphSlot gSlots[kMaxSlots];
SubtitleRow gRows[kMaxRows];

struct LineSpan {
  int first, count;
};

using GlyphFn = const u8* (*)(u32);

u32 RowPattern(const SubtitleFontStyle& s, const u8* glyph, int r) {
  return s.rowBytes == 1 ? static_cast<u32>(glyph[r]) << 8 : (static_cast<u32>(glyph[2 * r]) << 8) | glyph[2 * r + 1];
}

// Fills the slots from the cue's lines; returns the characters other than
// spaces that have no glyph. `lines` gets each line's slots.
int Layout(const SubtitleCue& cue, const SubtitleFontStyle& s, GlyphFn glyphOf, LineSpan lines[SUBTITLE_LINES],
           int* lineCount) {
  int used = 0, missing = 0;
  const int n = cue.lineCount < SUBTITLE_LINES ? cue.lineCount : SUBTITLE_LINES;
  *lineCount = n;
  for (int i = 0; i < n; ++i) {
    // A copy with room after it, so a sequence at the line's end cannot read on.
    u8 text[SUBTITLE_LINE_BYTES + 4] = {};
    memcpy(text, cue.lines[i], SUBTITLE_LINE_BYTES);
    lines[i].first = used;
    int at = 0;
    while (at < SUBTITLE_LINE_BYTES && text[at] && used < kMaxSlots) {
      u32 code = text[at];
      int length = 1;
      if (code >= 0xC2) {
        u32 decoded = 0;
        const int k = gSubtitleDecodeUtf8(text + at, &decoded);
        if (k > 0) {
          code = decoded;
          length = k;
        }
      }
      at += length;
      SubtitleGlyphSlot& slot = gSlots[used++];
      slot = {};
      if (code == ' ') {
        slot.isSpace = true;
        slot.advance = s.spaceAdvance;
        continue;
      }
      slot.glyph = glyphOf(code);
      if (!slot.glyph) {
        missing++;
        slot.advance = s.gap + s.missingWidth;
        continue;
      }
      u32 ink = 0;
      for (int r = 0; r < s.glyphRows; ++r) ink |= RowPattern(s, slot.glyph, r);
      int first = -1, last = -1;
      for (int col = 0; col < s.glyphWidth; ++col) {
        if (ink & (0x8000u >> col)) {
          if (first < 0) first = col;
          last = col;
        }
      }
      if (first >= 0) {
        slot.firstColumn = first;
        slot.inkWidth = last - first + 1;
        slot.advance = s.gap + slot.inkWidth;
      } else {
        slot.advance = s.gap + 2;
      }
    }
    lines[i].count = used - lines[i].first;
  }
  return missing;
}

// Breaks the lines into rows no wider than the limit; returns the row count.
int BreakRows(const LineSpan* lines, int lineCount, const SubtitleFontStyle& s, s32 v, s64 limit) {
  int rows = 0;
  for (int i = 0; i < lineCount && rows < kMaxRows; ++i) {
    int n = lines[i].first;
    const int end = n + lines[i].count;
    while (n < end && rows < kMaxRows) {
      s64 sum = 0;
      int lastSpace = -1, rowEnd = end, next = end;
      for (int j = n; j < end; ++j) {
        sum += static_cast<s64>(v) * gSlots[j].advance;
        if (gSlots[j].isSpace) lastSpace = j;
        if (j > n && sum > limit) {
          if (lastSpace > n) {
            rowEnd = lastSpace;
            next = lastSpace + 1;
          } else {
            rowEnd = j;
            next = j;
          }
          break;
        }
      }
      while (rowEnd > n && gSlots[rowEnd - 1].isSpace) rowEnd--;
      if (rowEnd > n) {
        s64 width = 0;
        for (int j = n; j < rowEnd; ++j) width += static_cast<s64>(v) * gSlots[j].advance;
        gRows[rows++] = {n, rowEnd, static_cast<s32>(width - static_cast<s64>(v) * s.gap)};
      }
      n = next;
      while (n < end && gSlots[n].isSpace) n++;
    }
  }
  return rows;
}

void InkBlock(int W, int H, s64 x, s64 y, s32 v) {
  u8* pixels = gPresentBuffer.pixels;
  for (s64 py = y; py < y + v; ++py) {
    if (py < 0 || py >= H) continue;
    for (s64 px = x; px < x + v; ++px) {
      if (px < 0 || px >= W) continue;
      u8* p = pixels + PC_PresentPixelOffset(W, H, static_cast<int>(px), static_cast<int>(py));
      p[0] = p[1] = p[2] = kInk;
    }
  }
}

int Clamp32(s64 v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int>(v); }

}  // namespace

void PC_PresentDrawCue(const SubtitleCue* cue, int W, int H) {
  if (!cue || !gPresentBuffer.pixels || W <= 0 || H <= 0) return;
  // The box, from 320 x 240 units to the picture.
  const s64 x0 = static_cast<s64>(cue->x) * W / 320;
  const s64 y0 = static_cast<s64>(cue->y) * H / 240;
  const s64 bw = (static_cast<s64>(cue->x) + cue->w) * W / 320 - x0;
  const s64 bh = (static_cast<s64>(cue->y) + cue->h) * H / 240 - y0;
  PC_OsdFillRect(W, H, Clamp32(x0), Clamp32(y0), Clamp32(bw), Clamp32(bh), 0, 0, 0, 255);
  if (cue->lineCount < 1) return;

  LineSpan lines[SUBTITLE_LINES];
  int lineCount = 0;
  const SubtitleFontStyle* style = &kStyles[1];
  if (Layout(*cue, *style, gSubtitleWideGlyph, lines, &lineCount) > 0) {
    style = &kStyles[0];
    Layout(*cue, *style, gSubtitleTextGlyph, lines, &lineCount);
  }
  const SubtitleFontStyle& s = *style;
  s32 v = H / s.referenceHeight;
  if (v < 1) v = 1;
  const s64 L = static_cast<s64>(s.lineAdvance) * v;
  const s64 G = static_cast<s64>(s.glyphHeight) * v;

  const int rows = BreakRows(lines, lineCount, s, v, bw - 6 * static_cast<s64>(v));
  if (rows == 0) return;
  s64 top = y0 + (bh - ((rows - 1) * L + G)) / 2;
  if (top < y0) top = y0;
  for (int r = 0; r < rows; ++r, top += L) {
    const SubtitleRow& row = gRows[r];
    s64 pen = x0 + (bw - row.width) / 2;
    if (pen < x0) pen = x0;
    for (int j = row.firstSlot; j < row.endSlot; ++j) {
      const SubtitleGlyphSlot& slot = gSlots[j];
      if (slot.isSpace) {
        // nothing drawn
      } else if (slot.glyph) {
        for (int gr = 0; gr < s.glyphRows; ++gr) {
          const u32 pattern = RowPattern(s, slot.glyph, gr);
          for (int k = 0; k < slot.inkWidth; ++k) {
            if (pattern & (0x8000u >> (slot.firstColumn + k))) InkBlock(W, H, pen + k * v, top + gr * v, v);
          }
        }
      } else {
        const s64 boxW = static_cast<s64>(s.missingWidth) * v;
        PC_OsdFillRect(W, H, Clamp32(pen), Clamp32(top), Clamp32(boxW), Clamp32(G), kInk, kInk, kInk, 255);
        PC_OsdFillRect(W, H, Clamp32(pen + v), Clamp32(top + v), Clamp32(boxW - 2 * v), Clamp32(G - 2 * v), 0, 0,
                       0, 255);
      }
      pen += static_cast<s64>(v) * slot.advance;
    }
  }
}

}  // namespace KS_EDITION_NS
