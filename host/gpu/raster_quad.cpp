// Quads of the scan-line rasteriser drawn row by row. A quad is two
// triangles; drawn one after the other, most rows of a sprite or an upright
// quad become two short spans that meet. Here both triangles walk down
// together and a row whose two spans meet with the same texture values is
// one span: half the span calls, and spans long enough for the vector loops.
#include <algorithm>
#include <cstdint>

#include "host/gpu/libgpu.h"
#include "host/gpu/raster.h"
#include "host/gpu/raster_areas.h"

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

// True when a textured quad into video memory may read texels or palette
// entries where it draws.
bool QuadSamplesItself(const RasterTarget* t, const RasterVertex* const p[4], s32 tpage, s32 clut) {
  if (t->hires) return false;  // the high-resolution memory holds no texels
  const VramRect drawn = PC_PolygonWriteRect(t, p);
  auto meets = [&](const VramRect* read, int n) {
    for (int i = 0; i < n; i++) {
      if (PC_RectsMeet(read[i], drawn)) return true;
    }
    return false;
  };
  // The whole page and palette first: far from the drawing, as they mostly
  // are, the quad's own texel area need not be worked out.
  VramRect read[kMaxTextureRects];
  if (!meets(read, PC_TexelRects(tpage, clut, 0, 255, 0, 255, read))) return false;
  return meets(read, PC_TextureReadRects(t, p, tpage, clut, read));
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
