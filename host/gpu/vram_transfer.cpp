// Transfers between memory and video memory. Rectangles may reach outside
// video memory; the pixels that would fall outside are skipped.
#include <algorithm>
#include <cstring>

#include "host/gpu/frame_hooks.h"
#include "host/gpu/hd_upload.h"
#include "host/gpu/hires_vram.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/texel_watch.h"
#include "host/gpu/trace.h"
#include "host/gpu/vram_clip.h"

namespace KS_EDITION_NS {

alignas(64) u16 gVram[kVramPixels];

static bool Inside(int x, int y) { return x >= 0 && x < kVramWidth && y >= 0 && y < kVramHeight; }

int LoadImage(const RECT* rect, u32* pixels) {
  const int x = rect->x, y = rect->y, w = rect->w, h = rect->h;
  auto* src = reinterpret_cast<u16*>(pixels);
  PC_GpuTraceArm();
  gGpuStampFontSheet(x, y, w, h, src);
  if (w > 0 && h > 0) PC_GpuTraceWrite('L', rect, sizeof *rect, src, static_cast<u32>(w * h * 2));
  const VramClip c = ClipToVram(x, y, w, h);
  PC_NoteVramWrite(x, y, w, h);
  if (c.c0 < c.c1) {
    // Source rows keep their full width w whatever part of them is copied.
    for (int row = c.r0; row < c.r1; row++) {
      std::memcpy(&gVram[(y + row) * kVramWidth + x + c.c0], &src[static_cast<size_t>(row) * w + c.c0],
                  static_cast<size_t>(c.c1 - c.c0) * sizeof(u16));
    }
  }
  PC_HiresMirrorRect(x, y, w, h);
  if (!PC_GpuTraceReplaying()) PC_HdOnLoadImage(rect, src);
  return 0;
}

int StoreImage(const RECT* rect, u32* pixels) {
  auto* dst = reinterpret_cast<u16*>(pixels);
  for (int row = 0; row < rect->h; row++) {
    for (int col = 0; col < rect->w; col++) {
      const int vx = rect->x + col, vy = rect->y + row;
      dst[row * rect->w + col] = Inside(vx, vy) ? gVram[vy * kVramWidth + vx] : 0;
    }
  }
  return 0;
}

int MoveImage(const RECT* rect, int x, int y) {
  const s32 dest[2] = {x, y};
  PC_GpuTraceWrite('M', rect, sizeof *rect, dest, sizeof dest);
  PC_NoteVramWrite(x, y, rect->w, rect->h);
  // Only the columns and rows whose source and destination both lie inside
  // are visited, worked out in 64 bits: a destination anywhere in the int
  // range cannot overflow, and pixels that land nowhere cost nothing.
  const s64 sx = rect->x, sy = rect->y, dx = x, dy = y;
  const s64 c0 = std::max({s64{0}, -sx, -dx}), c1 = std::min<s64>({rect->w, kVramWidth - sx, kVramWidth - dx});
  const s64 r0 = std::max({s64{0}, -sy, -dy}), r1 = std::min<s64>({rect->h, kVramHeight - sy, kVramHeight - dy});
  // In place and in increasing order, as the console does: an overlapping move
  // reads pixels that it has already written.
  for (s64 row = r0; row < r1; row++) {
    const s64 from = (sy + row) * kVramWidth + sx, to = (dy + row) * kVramWidth + dx;
    for (s64 col = c0; col < c1; col++) gVram[to + col] = gVram[from + col];
  }
  // Only what moved is mirrored: a destination pixel whose source lies
  // outside keeps its value, and its high-resolution detail with it.
  if (c0 < c1 && r0 < r1)
    PC_HiresMirrorRect(static_cast<int>(dx + c0), static_cast<int>(dy + r0), static_cast<int>(c1 - c0),
                       static_cast<int>(r1 - r0));
  else
    PC_HiresEnsure();  // as every transfer does
  return 0;
}

int ClearImage(const RECT* rect, u8 r, u8 g, u8 b) {
  const u8 colour[3] = {r, g, b};
  PC_GpuTraceWrite('C', rect, sizeof *rect, colour, sizeof colour);
  PC_NoteVramWrite(rect->x, rect->y, rect->w, rect->h);
  PC_VramFill(rect->x, rect->y, rect->w, rect->h, r, g, b);
  return 0;
}

}  // namespace KS_EDITION_NS
