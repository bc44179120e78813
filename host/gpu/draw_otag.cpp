// DrawOTag: walks an ordering table through the token registry, decodes each
// primitive and draws it into gVram (at once, or queued and drawn in bands
// at the end of the walk when several threads draw), queues it for the
// high-resolution pass when that is in use, then ends the frame.
#include <cstdio>
#include <cstring>

#include "host/gpu/frame_hooks.h"
#include "host/gpu/gpu_log.h"
#include "host/gpu/hires_vram.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/raster.h"
#include "host/gpu/raster_queue.h"
#include "host/gpu/texel_watch.h"
#include "host/gpu/trace.h"
#include "host/gpu/vram_dump.h"

namespace KS_EDITION_NS {

// Set only by DR_MODE primitives and never reset by DrawOTag, so a mode set in one frame holds
// into the next until another DR_MODE changes it.
GpuDrawMode gDrawMode;
// Raised once per DrawOTag call, before the tile log starts its frame; being unsigned, it wraps to
// 0 after 2^32 frames.
u32 gGpuFrame = 0;
// Only natives drawn at once pass through these pointers; queued natives and the high-resolution
// copies go through the raster queue instead.
RasterSink gRasterSink = {PC_DrawPolygon, PC_DrawFillRect};

namespace {

// Table entries and primitives both count: at most this many links per call.
constexpr u32 kWalkGuard = 1000001;
// How many links ReportCycle prints after the walk guard runs out.
constexpr int kCycleTailLines = 12;

// Each message is printed once per process, not once per frame: later bad walks drop their rest
// silently.
bool gInvalidLinkReported = false;
bool gCycleReported = false;

// Primitives live in game memory of any alignment; copy before reading.
template <class T>
T Load(const void* p) {
  // A memcpy reads any alignment without breaking aliasing rules, and the caller gets a local
  // copy.
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Clip and drawing offset come from gDrawEnv, dither and texture window from gDrawMode; native
// targets pass hires 0 and scale 1, high-resolution ones hires 1 and the frame's scale.
RasterTarget MakeTarget(s32 hires, s32 scale) {
  return {gDrawEnv.clip.x,          gDrawEnv.clip.y,          gDrawEnv.clip.w,
          gDrawEnv.clip.h,          gDrawEnv.ofs[0],          gDrawEnv.ofs[1],
          gDrawMode.dither,         gDrawMode.windowMaskX,    gDrawMode.windowMaskY,
          gDrawMode.windowOffsetX,  gDrawMode.windowOffsetY,  hires,
          scale};
}

// Read once at the start of DrawOTag, so every primitive in one walk sees the same values; only
// deferNatives can change mid-walk.
struct WalkFrame {
  s32 scale;      // internal scale read at the start of the call
  bool capture;   // the tile log prints this frame
  bool deferNatives;  // native primitives are queued, not drawn at once
};

// A native primitive the queue could not take: the ones queued before it
// are drawn first, then it and the rest of the frame at once.
void StopDeferring(WalkFrame& f) {
  // Flushing the queue over the clip band first lands the earlier primitives before this one,
  // which is then drawn at once, so draw order is kept; deferral stays off for the rest of the
  // call.
  PC_RasterDrawQueuedNatives(gDrawEnv.clip.y, gDrawEnv.clip.h);
  f.deferNatives = false;
}

void ApplyDrawMode(const void* p) {
  const DR_MODE m = Load<DR_MODE>(p);
  // The three mode bytes form a little-endian number: bytes 0x21, 0x04, 0x00 give 0x0421, and if
  // kDrModeWindow is among its bits the window masks become 1 and 1, the offsets 1 and 0.
  const u32 mode = m.mode[0] | (m.mode[1] << 8) | (static_cast<u32>(m.mode[2]) << 16);
  gDrawMode.tpage = m.tpage;
  // Bits 5-6 of the page: tpage 0x0060 gives abr 3. F4 and SPRT draw with it; FT4 takes it from
  // its own tpage.
  gDrawMode.abr = static_cast<s32>((m.tpage >> 5) & 3);
  gDrawMode.dither = (mode & kDrModeDither) ? 1 : 0;
  // Without the window bit the previous window settings stay as they were.
  if (mode & kDrModeWindow) {
    gDrawMode.windowMaskX = static_cast<s32>(mode & 31);
    gDrawMode.windowMaskY = static_cast<s32>((mode >> 5) & 31);
    gDrawMode.windowOffsetX = static_cast<s32>((mode >> 10) & 31);
    gDrawMode.windowOffsetY = static_cast<s32>((mode >> 15) & 31);
  }
}

void DrawQuad(WalkFrame& f, const char* label, const RasterVertex v[4], const GpuPrimitive& h, s32 textured,
              s32 tpage, s32 clut, s32 semi, s32 abr) {
  if (f.capture) {
    const s32 corners[8] = {static_cast<s32>(v[0].x), static_cast<s32>(v[0].y), static_cast<s32>(v[1].x),
                            static_cast<s32>(v[1].y), static_cast<s32>(v[2].x), static_cast<s32>(v[2].y),
                            static_cast<s32>(v[3].x), static_cast<s32>(v[3].y)};
    PC_TileLogPrim(label, corners, tpage, clut, semi, abr, h.r0, h.g0, h.b0);
  }
  const bool hires = PC_HiresActive() != 0;
  const RasterTarget native = MakeTarget(0, 1);
  // When the queue refuses this quad, StopDeferring turns deferral off, so the check below draws
  // it at once right after the flushed ones.
  if (f.deferNatives &&
      !PC_RasterQueuePolygon(&native, &v[0], &v[1], &v[2], &v[3], h.r0, h.g0, h.b0, textured, tpage, clut, semi, abr)) {
    StopDeferring(f);
  }
  if (!f.deferNatives) {
    gRasterSink.polygon(&native, &v[0], &v[1], &v[2], &v[3], h.r0, h.g0, h.b0, textured, tpage, clut, semi, abr);
  }
  // The high-resolution copy is always queued, whichever way the native one went, and is drawn by
  // PC_RasterFlush at the end of the walk.
  if (hires) {
    const RasterTarget high = MakeTarget(1, f.scale);
    PC_RasterQueuePolygon(&high, &v[0], &v[1], &v[2], &v[3], h.r0, h.g0, h.b0, textured, tpage, clut, semi, abr);
  }
}

// The same three paths as DrawQuad for a filled rectangle; the log gets zero page, palette, blend
// and rate, and corners in SPRT's vertex order.
void DrawTile(WalkFrame& f, const void* p) {
  const TILE t = Load<TILE>(p);
  if (f.capture) {
    const s32 x1 = t.x0 + t.w, y1 = t.y0 + t.h;
    const s32 corners[8] = {t.x0, t.y0, x1, t.y0, t.x0, y1, x1, y1};
    PC_TileLogPrim("TILE", corners, 0, 0, 0, 0, t.r0, t.g0, t.b0);
  }
  const bool hires = PC_HiresActive() != 0;
  const RasterTarget native = MakeTarget(0, 1);
  if (f.deferNatives && !PC_RasterQueueRect(&native, t.x0, t.y0, t.w, t.h, t.r0, t.g0, t.b0)) StopDeferring(f);
  if (!f.deferNatives) gRasterSink.fillRect(&native, t.x0, t.y0, t.w, t.h, t.r0, t.g0, t.b0);
  if (hires) {
    const RasterTarget high = MakeTarget(1, f.scale);
    PC_RasterQueueRect(&high, t.x0, t.y0, t.w, t.h, t.r0, t.g0, t.b0);
  }
}

// The texels a textured quad's corners span, to the watch.
void WatchQuad(const POLY_FT4& q, s32 semi) {
  // The box spans the min and max of the four corners: u 10, 40, 10, 40 and v 5, 5, 30, 30 give u
  // 10..40 and v 5..30, both inclusive.
  const s32 us[4] = {q.u0, q.u1, q.u2, q.u3}, vs[4] = {q.v0, q.v1, q.v2, q.v3};
  TexelRead r{q.tpage, q.clut, us[0], vs[0], us[0], vs[0], semi};
  for (int i = 1; i < 4; ++i) {
    r.u0 = us[i] < r.u0 ? us[i] : r.u0;
    r.u1 = us[i] > r.u1 ? us[i] : r.u1;
    r.v0 = vs[i] < r.v0 ? vs[i] : r.v0;
    r.v1 = vs[i] > r.v1 ? vs[i] : r.v1;
  }
  gTexelWatch(PC_QuadTag(q), r);
}

void DrawPrimitive(WalkFrame& f, const void* p, GpuDecodedKind k) {
  // Every kind takes its colour r0, g0, b0 from this common head.
  const GpuPrimitive h = Load<GpuPrimitive>(p);
  switch (k.kind) {
    case kPrimPolyF4: {
      const POLY_F4 q = Load<POLY_F4>(p);
      // A flat quad has no texture coordinates; it blends with the rate of the current draw mode.
      const RasterVertex v[4] = {{double(q.x0), double(q.y0), 0, 0},
                                 {double(q.x1), double(q.y1), 0, 0},
                                 {double(q.x2), double(q.y2), 0, 0},
                                 {double(q.x3), double(q.y3), 0, 0}};
      DrawQuad(f, "F4", v, h, 0, 0, 0, k.semi, gDrawMode.abr);
      break;
    }
    case kPrimPolyFT4: {
      const POLY_FT4 q = Load<POLY_FT4>(p);
      if (gTexelWatch) WatchQuad(q, k.semi);
      const RasterVertex v[4] = {{double(q.x0), double(q.y0), double(q.u0), double(q.v0)},
                                 {double(q.x1), double(q.y1), double(q.u1), double(q.v1)},
                                 {double(q.x2), double(q.y2), double(q.u2), double(q.v2)},
                                 {double(q.x3), double(q.y3), double(q.u3), double(q.v3)}};
      DrawQuad(f, "FT4", v, h, 1, q.tpage, q.clut, k.semi, (q.tpage >> 5) & 3);
      break;
    }
    case kPrimSprt: {
      // Integer sums, not reduced to 8 bits: u0 + w may pass 255.
      const SPRT s = Load<SPRT>(p);
      // Example: u0 250, w 16 gives u1 266, the right edge of the quad, while the watch gets
      // 250..265 inclusive; the watch is skipped for an empty sprite.
      const s32 x1 = s.x0 + s.w, y1 = s.y0 + s.h, u1 = s.u0 + s.w, v1 = s.v0 + s.h;
      if (gTexelWatch && s.w > 0 && s.h > 0)
        gTexelWatch(PC_PrimTag(p), {static_cast<u16>(gDrawMode.tpage), s.clut, s.u0, s.v0, u1 - 1, v1 - 1, k.semi});
      const RasterVertex v[4] = {{double(s.x0), double(s.y0), double(s.u0), double(s.v0)},
                                 {double(x1), double(s.y0), double(u1), double(s.v0)},
                                 {double(s.x0), double(y1), double(s.u0), double(v1)},
                                 {double(x1), double(y1), double(u1), double(v1)}};
      DrawQuad(f, "SPRT", v, h, 1, static_cast<s32>(gDrawMode.tpage), s.clut, k.semi, gDrawMode.abr);
      break;
    }
    case kPrimTile: DrawTile(f, p); break;
    // A DR_MODE affects only the primitives that follow it in the walk.
    case kPrimDrMode: ApplyDrawMode(p); break;
    default: break;  // unknown kinds and kind 0 are skipped
  }
}

// Starts at the link the walk would have followed next and prints up to kCycleTailLines links,
// stopping early at a zero link or one that does not resolve.
void ReportCycle(OtToken link) {
  fprintf(stderr, "[libgpu] OT walk exceeded 1M steps -- CYCLIC ordering table; dropping the rest of the frame. "
                  "Chain tail:\n");
  for (int line = 0; line < kCycleTailLines && link != 0; line++) {
    void* p = PC_OtTokenResolve(link);
    if (!p) {
      fprintf(stderr, "  tok=%u UNRESOLVED\n", link);
      return;
    }
    const bool entry = gOtTokenRegistry.kind[link] == kOtTableEntry;
    // A table entry is a single link word: nothing beyond it is read.
    const u8 code = entry ? 0 : static_cast<const u8*>(p)[7];
    const u32 type = entry ? 0 : GpuDecodeKind(code).kind;
    fprintf(stderr, "  tok=%u %s addr=%p type=0x%02x code=0x%02x\n", link, entry ? "bucket" : "prim", p, type, code);
    // Follows the same link word the walk follows.
    link = Load<OtToken>(p);
  }
}

}  // namespace

void DrawOTag(OtToken* ot) {
  // The table's first word is the head token; a zero link ends the walk.
  OtToken link = *ot;
  WalkFrame f;
  f.scale = PC_GetInternalScale();
  PC_GpuTraceArm();
  gGpuFrame++;
  f.capture = PC_TileLogBeginFrame();
  f.deferNatives = PC_RasterDeferNatives();
  PC_HiresEnsure();
  // Cleared before any primitive is queued, so nothing queued in the previous frame is drawn
  // again.
  PC_RasterQueueReset();
  const bool timing = PC_RasterTimeOn();
  if (timing) PC_RasterTimeStart();
  const bool primLog = PC_GpuPrimLogOn();

  // Every link, table entry or primitive, uses up one step: at most kWalkGuard links are handled
  // before the walk is taken to be cyclic.
  for (u32 steps = kWalkGuard; link != 0;) {
    void* p = PC_OtTokenResolve(link);
    // An unresolvable token ends the walk; what was drawn so far stays, and the flush and present
    // below still run.
    if (!p) {
      if (!gInvalidLinkReported) {
        gInvalidLinkReported = true;
        fprintf(stderr,
                "[libgpu] OT walk aborted: link %u is not a valid token (raw pointer written to a tag?). "
                "Everything after this point in the ordering table is being DROPPED.\n",
                link);
      }
      break;
    }
    // The next link is read before the primitive is drawn.
    const OtToken next = Load<OtToken>(p);
    // A table entry is only a link word; primitives are decoded from their code byte at offset 7.
    if (gOtTokenRegistry.kind[link] != kOtTableEntry) {
      const GpuDecodedKind k = GpuDecodeKind(static_cast<const u8*>(p)[7]);
      PC_GpuTraceWritePrim(k.kind, p);
      // Only semi-transparent primitives, kind 0 and kinds above kPrimDrMode reach the primitive
      // log.
      if (primLog && (k.semi || k.kind == 0 || k.kind > kPrimDrMode)) PC_GpuPrimLogLine(p, k.kind, k.semi);
      DrawPrimitive(f, p, k);
    }
    link = next;
    if (--steps == 0) {
      if (!gCycleReported) {
        gCycleReported = true;
        ReportCycle(link);
      }
      break;
    }
  }

  PC_GpuTraceEndFrame();
  // With high resolution in use PC_RasterFlush draws the queue; otherwise only deferred natives
  // are waiting; with neither, everything was already drawn.
  if (PC_HiresActive()) {
    PC_RasterFlush(gDrawEnv.clip.y, gDrawEnv.clip.h);
  } else if (f.deferNatives) {
    PC_RasterFlushNatives(gDrawEnv.clip.y, gDrawEnv.clip.h);
  }
  if (timing) PC_RasterTimeEnd(f.scale);
  // The camera line is formatted after drawing, before the video memory dump and the present.
  gDrawOTagCameraOsd();
  PC_VramDumpStep();
  const RECT& d = gDispEnv.disp;
  // The display area comes from gDispEnv; without high resolution the whole gVram goes to the
  // present, its width as stride and its height as rows.
  if (PC_HiresActive()) {
    PC_PresentHires(d.x, d.y, d.w, d.h);
  } else {
    gGpuPresentFrame(gVram, kVramWidth, kVramHeight, d.x, d.y, d.w, d.h);
  }
}

}  // namespace KS_EDITION_NS
