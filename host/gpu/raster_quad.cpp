// Quads of the scan-line rasteriser drawn row by row. A quad is two
// triangles; drawn one after the other, most rows of a sprite or an upright
// quad become two short spans that meet. Here both triangles walk down
// together and a row whose two spans meet with the same texture values is
// one span: half the span calls, and spans long enough for the vector loops.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/gpu/libgpu.h"
#include "host/gpu/raster.h"

namespace KS_EDITION_NS {

namespace {

// One half of a triangle as rows [top, end) walked downwards, its edges at
// the current row (32.32, wrapping arithmetic).
struct RowRun {
  s32 top, end;
  u64 edge[2], step[2];
};

// The rows and edges a half walks, downwards. An upward half reaches row y
// with its start less (firstRow - y) steps: the same values, found from the
// top.
RowRun Downward(const TriangleHalf& h) {
  RowRun run;
  for (int e = 0; e < 2; e++) run.step[e] = static_cast<u64>(h.edgeStep[e]);
  if (!h.upward) {
    run.top = h.firstRow, run.end = h.endRow;
    for (int e = 0; e < 2; e++) run.edge[e] = static_cast<u64>(h.edgeX[e]);
  } else {
    run.top = h.endRow, run.end = h.firstRow;
    const u64 rows = h.firstRow > h.endRow ? static_cast<u64>(static_cast<s64>(h.firstRow) - h.endRow) : 0;
    for (int e = 0; e < 2; e++) run.edge[e] = static_cast<u64>(h.edgeX[e]) - run.step[e] * rows;
  }
  return run;
}

// Moves a run's first row down to `row` (when it starts above it).
void StartAt(RowRun* run, s32 row) {
  if (run->top >= row || run->end <= run->top) return;
  const u64 skip = static_cast<u64>(static_cast<s64>(std::min(row, run->end)) - run->top);
  for (int e = 0; e < 2; e++) run->edge[e] += run->step[e] * skip;
  run->top = std::min(row, run->end);
}

// start + length held to the int range.
s32 ClipEnd(s32 start, s32 length) {
  return static_cast<s32>(std::clamp<s64>(static_cast<s64>(start) + length, INT32_MIN, INT32_MAX));
}

// True when a textured quad into video memory may read texels or palette
// entries where it draws: the drawing area cut to the quad's columns and
// rows, a pixel of margin each way.
bool QuadSamplesItself(const RasterTarget* t, const RasterVertex* const p[4], s32 tpage, s32 clut) {
  if (t->hires) return false;
  double x0 = p[0]->x, x1 = x0, y0 = p[0]->y, y1 = y0;
  for (int i = 1; i < 4; i++) {
    x0 = std::min(x0, p[i]->x), x1 = std::max(x1, p[i]->x);
    y0 = std::min(y0, p[i]->y), y1 = std::max(y1, p[i]->y);
  }
  s32 left = t->clipX, top = t->clipY, right = ClipEnd(t->clipX, t->clipW), bottom = ClipEnd(t->clipY, t->clipH);
  // Far or odd corners (not a number) keep the whole drawing area.
  constexpr double kFar = 1 << 24;
  if (x0 > -kFar && x1 < kFar && y0 > -kFar && y1 < kFar) {
    left = std::max<s64>(left, static_cast<s64>(std::floor(x0)) + t->offsetX - 1);
    right = std::min<s64>(right, static_cast<s64>(std::ceil(x1)) + t->offsetX + 2);
    top = std::max<s64>(top, static_cast<s64>(std::floor(y0)) + t->offsetY - 1);
    bottom = std::min<s64>(bottom, static_cast<s64>(std::ceil(y1)) + t->offsetY + 2);
  }
  return PC_TextureMeetsRect(tpage, clut, left, top, right, bottom);
}

constexpr s32 kBatchRows = 64;

// Spans of one triangle waiting for its batch loop.
struct SpanBatchList {
  explicit SpanBatchList(const RasterSpanState* s) : st(s), count(0) {}  // rows left unset
  const RasterSpanState* st;
  s32 count;
  SpanRow rows[kBatchRows];
  // Columns [x0, x1) inside the drawing area and memory; u and v of the row.
  void Add(s32 y, s32 x0, s32 x1, u32 uRow, u32 vRow) {
    if (x0 >= x1) return;
    rows[count++] = {y, x0, x1, uRow + static_cast<u32>(st->dudx) * static_cast<u32>(x0),
                     vRow + static_cast<u32>(st->dvdx) * static_cast<u32>(x0)};
  }
  void Flush() {
    if (count > 0) st->batch(st, rows, count);
    count = 0;
  }
};

void WalkTriangle(const TriangleSetup& t) {
  TriangleHalf h0 = t.half[0], h1 = t.half[1];
  PC_WalkEdges(&t.st, &h0, t.uOrigin, t.vOrigin);
  PC_WalkEdges(&t.st, &h1, t.uOrigin, t.vOrigin);
}

}  // namespace

bool PC_TextureMeetsRect(s32 tpage, s32 clut, s32 left, s32 top, s32 right, s32 bottom) {
  // True when a line of `width` halfwords from (colStart, rowStart) on each
  // of `rows` rows (a line passing column 1023 continues on the next row,
  // the last row wraps to row 0) meets the rectangle [x0, x1) x [y0, y1).
  auto blockMeets = [](s32 rowStart, s32 colStart, s32 width, s32 rows, s32 x0, s32 y0, s32 x1, s32 y1) {
    const bool over = colStart + width > kVramWidth;
    const s32 c0 = over ? 0 : colStart, c1 = over ? kVramWidth : colStart + width;
    if (x0 >= c1 || x1 <= c0) return false;
    const s32 last = rowStart + rows;  // the row a passing line reaches, at most
    auto meets = [&](s32 a, s32 b) { return a < y1 && b >= y0; };  // rows a..b inclusive
    return meets(rowStart, std::min(last, kVramHeight - 1)) || (last >= kVramHeight && meets(0, last - kVramHeight));
  };
  const s32 x0 = std::max(left, 0), y0 = std::max(top, 0);
  const s32 x1 = std::min(right, kVramWidth), y1 = std::min(bottom, kVramHeight);
  if (x0 >= x1 || y0 >= y1) return false;
  const s32 mode = (tpage >> 7) & 3;
  const s32 width = mode == 0 ? 64 : (mode == 1 ? 128 : 256);
  if (blockMeets((tpage & 0x10) * 16, (tpage & 0xF) * 64, width, 256, x0, y0, x1, y1)) return true;
  return mode < 2 && blockMeets((clut >> 6) & 0x1FF, (clut & 0x3F) * 16, mode == 0 ? 16 : 256, 1, x0, y0, x1, y1);
}

bool PC_SamplesDrawArea(const RasterTarget* t, s32 tpage, s32 clut) {
  if (t->hires) return false;  // the high-resolution memory holds no texels
  return PC_TextureMeetsRect(tpage, clut, t->clipX, t->clipY, ClipEnd(t->clipX, t->clipW), ClipEnd(t->clipY, t->clipH));
}

void PC_DrawQuadScan(const RasterTarget* target, const RasterVertex* p0, const RasterVertex* p1,
                     const RasterVertex* p2, const RasterVertex* p3, s32 r, s32 g, s32 b, s32 textured, s32 tpage,
                     s32 clut, s32 semi, s32 abr, s32 flat2d) {
  TriangleSetup first, second;
  const bool a = PC_SetUpTriangle(target, p0, p1, p2, r, g, b, textured, tpage, clut, semi, abr, flat2d, &first);
  // A quad that reads its own drawing area sees the first triangle's pixels
  // from the second: it is drawn one triangle after the other.
  const RasterVertex* const corners[4] = {p0, p1, p2, p3};
  if (textured && QuadSamplesItself(target, corners, tpage, clut)) {
    if (a) WalkTriangle(first);
    if (PC_SetUpTriangle(target, p1, p2, p3, r, g, b, textured, tpage, clut, semi, abr, flat2d, &second)) {
      WalkTriangle(second);
    }
    return;
  }
  const bool bDrawn = PC_SetUpTriangle(target, p1, p2, p3, r, g, b, textured, tpage, clut, semi, abr, flat2d, &second);
  if (!a && !bDrawn) return;
  if (!a || !bDrawn) {
    WalkTriangle(a ? first : second);
    return;
  }
  // Every other pixel is written by one triangle only, and a pixel of both
  // is written by the first, then the second, as before: rows are apart.
  const RasterSpanState& sa = first.st;
  const RasterSpanState& sb = second.st;
  if (!sa.mem) return;
  // Rows outside the drawing area or the target's memory draw nothing.
  const s32 rowLo = std::max(sa.clipTop, 0);
  const s32 rowHi = static_cast<s32>(std::min<s64>(static_cast<s64>(sa.clipBottom) + 1, sa.memHeight));
  if (rowLo >= rowHi) return;
  RowRun runs[2][2] = {{Downward(first.half[0]), Downward(first.half[1])},
                       {Downward(second.half[0]), Downward(second.half[1])}};
  for (auto& pair : runs) {
    for (RowRun& run : pair) StartAt(&run, rowLo);
  }
  auto runAt = [](RowRun* pair, s32 y) -> RowRun* {
    for (int i = 0; i < 2; i++) {
      if (y >= pair[i].top && y < pair[i].end) return &pair[i];
    }
    return nullptr;
  };
  // One span serves both only with the same loop and texture values per
  // column; with the same texture origins and row steps that holds on every row.
  const bool joinable = sa.kernel == sb.kernel && !sa.hdPixels && !sb.hdPixels && sa.dudx == sb.dudx &&
                        sa.dvdx == sb.dvdx;
  const bool sameRows = joinable && first.uOrigin == second.uOrigin && first.vOrigin == second.vOrigin &&
                        sa.dudy == sb.dudy && sa.dvdy == sb.dvdy;
  const s32 colLo = std::max(sa.clipLeft, 0);
  const s32 colHi = static_cast<s32>(std::min<s64>(static_cast<s64>(sa.clipRight) + 1, sa.memWidth));
  SpanBatchList listA(&sa), listB(&sb);
  // The quad in pieces of rows where each triangle stays in one half (or in
  // none): a piece ends where a half starts or ends.
  for (s32 y0 = rowLo, y1; y0 < rowHi; y0 = y1) {
    y1 = rowHi;
    for (auto& pair : runs) {
      for (const RowRun& run : pair) {
        if (run.end <= run.top) continue;
        if (run.top > y0) y1 = std::min(y1, run.top);
        else if (run.end > y0) y1 = std::min(y1, run.end);
      }
    }
    RowRun* ra = runAt(runs[0], y0);
    RowRun* rb = runAt(runs[1], y0);
    if (!ra && !rb) continue;
    for (s32 y = y0; y < y1; y++) {
      s32 a0 = 0, a1 = 0, b0 = 0, b1 = 0;
      if (ra) {
        a0 = static_cast<s32>(static_cast<s64>(ra->edge[0]) >> 32), a1 = static_cast<s32>(static_cast<s64>(ra->edge[1]) >> 32);
        ra->edge[0] += ra->step[0], ra->edge[1] += ra->step[1];
      }
      if (rb) {
        b0 = static_cast<s32>(static_cast<s64>(rb->edge[0]) >> 32), b1 = static_cast<s32>(static_cast<s64>(rb->edge[1]) >> 32);
        rb->edge[0] += rb->step[0], rb->edge[1] += rb->step[1];
      }
      const u32 ua = first.uOrigin + static_cast<u32>(sa.dudy) * static_cast<u32>(y);
      const u32 va = first.vOrigin + static_cast<u32>(sa.dvdy) * static_cast<u32>(y);
      const u32 ub = second.uOrigin + static_cast<u32>(sb.dudy) * static_cast<u32>(y);
      const u32 vb = second.vOrigin + static_cast<u32>(sb.dvdy) * static_cast<u32>(y);
      if (ra && rb && joinable && a0 <= a1 && b0 <= b1 && (a1 == b0 || b1 == a0) &&
          (sameRows || (ua == ub && va == vb))) {
        listA.Add(y, std::max(std::min(a0, b0), colLo), std::min(std::max(a1, b1), colHi), ua, va);
      } else {
        if (ra) listA.Add(y, std::max(a0, colLo), std::min(a1, colHi), ua, va);
        if (rb) listB.Add(y, std::max(b0, colLo), std::min(b1, colHi), ub, vb);
      }
      // The first triangle's spans always go before the second's.
      if (listA.count == kBatchRows || listB.count == kBatchRows) {
        listA.Flush();
        listB.Flush();
      }
    }
  }
  listA.Flush();
  listB.Flush();
}

}  // namespace KS_EDITION_NS
