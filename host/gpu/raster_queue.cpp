// The raster command queue and the band worker threads of the
// high-resolution pass.
#include "host/gpu/raster_queue.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/gpu/frame_hooks.h"
#include "host/gpu/hd_upload.h"
#include "host/gpu/hires_vram.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/raster.h"
#include "host/gpu/raster_areas.h"
#include "host/gpu/raster_pixel.h"
#include "host/gpu/raster_span_simd.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

RasterQueue gRasterQueue = {nullptr, nullptr, 0, 0, 0, 0, kRasterNoOrder};
RasterPool gRasterPool = {};
s32 gRasterThreadCount = -1;

namespace {

s32 ClampRow(long double v) {
  if (v <= INT_MIN) return INT_MIN;
  if (v >= INT_MAX) return INT_MAX;
  return static_cast<s32>(v);
}

// Native rows a polygon can touch under either rasteriser, one row of margin
// each way: the scan-line path rounds positions, the bounding-box path takes
// floor and ceiling; both add the offset.
void PolygonRows(RasterCommand* c) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (const RasterVertex& v : c->vertices) {
    if (std::isnan(v.y)) {
      c->rowTop = INT_MIN, c->rowEnd = INT_MAX;
      return;
    }
    lo = std::min(lo, v.y), hi = std::max(hi, v.y);
  }
  const long double oy = c->target.offsetY;
  c->rowTop = ClampRow(std::floor(static_cast<long double>(lo)) + oy - 1);
  c->rowEnd = ClampRow(std::ceil(static_cast<long double>(hi)) + oy + 2);
}

// Video memory the frame's native commands write and read, collected while
// none of them reads what one writes.
VramBlocks gNativeWrites, gNativeReads;

// Notes what native command `index` writes and reads; the first that meets
// what the others read or write starts the part drawn in order.
void TrackNative(s32 index, const VramRect& write, const VramRect* reads, int readCount) {
  RasterQueue& q = gRasterQueue;
  if (q.nativeOrderedFrom != kRasterNoOrder) return;
  bool meets = PC_BlocksMeet(&gNativeReads, write);
  for (int i = 0; i < readCount && !meets; i++) {
    const VramRect& r = reads[i];
    meets = PC_BlocksMeet(&gNativeWrites, r) || PC_RectsMeet(r, write);
  }
  if (meets) {
    q.nativeOrderedFrom = index;
    return;
  }
  PC_BlocksAdd(&gNativeWrites, write);
  for (int i = 0; i < readCount; i++) PC_BlocksAdd(&gNativeReads, reads[i]);
}

enum : s32 { kDrawNative = 1, kDrawHires = 2 };

// Native commands from this index on are left out of the bands (set by the
// calling thread before it wakes the band threads).
s32 gBandNativeEnd = kRasterNoOrder;

// Draws the commands of the kinds in `which` that meet the band, in order.
void RunBandOf(s32 which, s32 firstRow, s32 rowCount) {
  const s64 bandEnd = static_cast<s64>(firstRow) + rowCount;
  const RasterQueue& q = gRasterQueue;
  for (s32 i = 0; i < q.count; i++) {
    const RasterCommandRows& k = q.rows[i];
    // A command whose rows miss the band would draw nothing in it.
    if (k.rowEnd <= firstRow || k.rowTop >= bandEnd) continue;
    if (k.hires ? !(which & kDrawHires) : (!(which & kDrawNative) || i < q.nativeFrom || i >= gBandNativeEnd)) {
      continue;
    }
    const RasterCommand& c = q.commands[i];
    RasterTarget t = c.target;
    t.clipY = firstRow;
    t.clipH = rowCount;
    if (c.kind == kRasterPolygon) {
      PC_DrawPolygon(&t, &c.vertices[0], &c.vertices[1], &c.vertices[2], &c.vertices[3], c.r, c.g, c.b, c.textured,
                     c.tpage, c.clut, c.semi, c.abr);
    } else {
      PC_DrawFillRect(&t, c.rectX, c.rectY, c.rectW, c.rectH, c.r, c.g, c.b);
    }
  }
}

void RunHiresBand(s32 firstRow, s32 rowCount) { RunBandOf(kDrawHires, firstRow, rowCount); }
void RunNativeBand(s32 firstRow, s32 rowCount) { RunBandOf(kDrawNative, firstRow, rowCount); }

// Takes bands of the current generation until none is left.
void TakeChunks() {
  RasterPool& p = gRasterPool;
  for (;;) {
    const s32 i = p.nextChunk.fetch_add(1, std::memory_order_relaxed);
    if (i >= p.chunks) return;
    const RasterBand band = PC_RasterBandOf(p.firstRow, p.rowCount, p.chunks, i);
    p.job(band.firstRow, band.rowCount);
  }
}

s32 gThreadsReported = 0;

void StartPool(s32 n) {
  RasterPool& p = gRasterPool;
  pthread_mutex_init(&p.mutex, nullptr);
  pthread_cond_init(&p.startCond, nullptr);
  pthread_cond_init(&p.doneCond, nullptr);
  p.generation = 0;
  p.doneCount = 0;
  p.workerCount = 0;
  for (s32 i = 0; i < n - 1; i++) {
    // A worker that cannot be created shrinks the pool; nothing is reported.
    if (pthread_create(&p.threads[i], nullptr, PC_RasterWorker, reinterpret_cast<void*>(static_cast<intptr_t>(i))) !=
        0) {
      break;
    }
    p.workerCount = i + 1;
  }
  p.started = 1;
}

}  // namespace

RasterCommand* PC_RasterQueueAlloc() {
  RasterQueue& q = gRasterQueue;
  if (q.count == q.capacity) {
    const s64 capacity = q.capacity ? static_cast<s64>(q.capacity) * 2 : kRasterQueueFirstCapacity;
    if (capacity > INT_MAX) return nullptr;
    void* rows = realloc(q.rows, static_cast<size_t>(capacity) * sizeof(RasterCommandRows));
    if (!rows) return nullptr;  // the old arrays and capacity stay (rows may have grown)
    q.rows = static_cast<RasterCommandRows*>(rows);
    void* grown = realloc(q.commands, static_cast<size_t>(capacity) * sizeof(RasterCommand));
    if (!grown) return nullptr;
    q.commands = static_cast<RasterCommand*>(grown);
    q.capacity = static_cast<s32>(capacity);
  }
  // Rows that no band meets until the caller fills the command in.
  q.rows[q.count] = {0, 0, 0};
  return &q.commands[q.count++];
}

void PC_RasterQueueReset() {
  RasterQueue& q = gRasterQueue;
  q.count = q.nativeCount = q.nativeFrom = 0;
  q.nativeOrderedFrom = kRasterNoOrder;
  PC_BlocksClear(&gNativeWrites);
  PC_BlocksClear(&gNativeReads);
}

bool PC_RasterQueuePolygon(const RasterTarget* target, const RasterVertex* v0, const RasterVertex* v1,
                           const RasterVertex* v2, const RasterVertex* v3, s32 r, s32 g, s32 b, s32 textured,
                           s32 tpage, s32 clut, s32 semi, s32 abr) {
  RasterCommand* c = PC_RasterQueueAlloc();
  if (!c) return false;
  if (!target->hires) {
    gRasterQueue.nativeCount++;
    if (gRasterQueue.nativeOrderedFrom == kRasterNoOrder) {
      const RasterVertex* const corners[4] = {v0, v1, v2, v3};
      VramRect reads[kMaxTextureRects];
      const int readCount = textured ? PC_TextureReadRects(target, corners, tpage, clut, reads) : 0;
      TrackNative(gRasterQueue.count - 1, PC_PolygonWriteRect(target, corners), reads, readCount);
    }
  }
  c->kind = kRasterPolygon;
  c->vertices[0] = *v0, c->vertices[1] = *v1, c->vertices[2] = *v2, c->vertices[3] = *v3;
  c->rectX = c->rectY = c->rectW = c->rectH = 0;
  c->r = r, c->g = g, c->b = b;
  c->textured = textured, c->tpage = tpage, c->clut = clut, c->semi = semi, c->abr = abr;
  c->target = *target;
  PolygonRows(c);
  gRasterQueue.rows[gRasterQueue.count - 1] = {c->rowTop, c->rowEnd, target->hires};
  return true;
}

bool PC_RasterQueueRect(const RasterTarget* target, s32 x, s32 y, s32 w, s32 h, s32 r, s32 g, s32 b) {
  RasterCommand* c = PC_RasterQueueAlloc();
  if (!c) return false;
  if (!target->hires) {
    gRasterQueue.nativeCount++;
    TrackNative(gRasterQueue.count - 1, PC_FillWriteRect(target, x, y, w, h), nullptr, 0);
  }
  c->kind = kRasterRect;
  c->vertices[0] = c->vertices[1] = c->vertices[2] = c->vertices[3] = RasterVertex{};
  c->rectX = x, c->rectY = y, c->rectW = w, c->rectH = h;
  c->r = r, c->g = g, c->b = b;
  c->textured = c->tpage = c->clut = c->semi = c->abr = 0;
  c->target = *target;
  const s64 top = static_cast<s64>(target->offsetY) + y;
  c->rowTop = ClampRow(top);
  c->rowEnd = ClampRow(top + std::max<s64>(h, 0));
  gRasterQueue.rows[gRasterQueue.count - 1] = {c->rowTop, c->rowEnd, target->hires};
  return true;
}


void PC_RasterDrawQueuedNatives(s32 firstRow, s32 rowCount) {
  RunBandOf(kDrawNative, firstRow, rowCount);
  gRasterQueue.nativeFrom = gRasterQueue.count;
}

void* PC_RasterWorker(void* index) {
  RasterPool& p = gRasterPool;
  (void)index;
  s32 seen = 0;
  for (;;) {
    pthread_mutex_lock(&p.mutex);
    while (p.generation == seen) pthread_cond_wait(&p.startCond, &p.mutex);
    const s32 current = p.generation;
    pthread_mutex_unlock(&p.mutex);
    TakeChunks();
    pthread_mutex_lock(&p.mutex);
    if (++p.doneCount == p.workerCount) pthread_cond_signal(&p.doneCond);
    pthread_mutex_unlock(&p.mutex);
    seen = current;
  }
  return nullptr;
}

s32 PC_RasterThreadCount() {
  const s32 n = PC_RasterThreadCountQuiet();
  if (!gThreadsReported) {
    gThreadsReported = 1;
    fprintf(stderr, "[raster] hi-res worker threads: %d%s\n", n,
            ks::EnvValue("KS_RASTER_THREADS") ? " (KS_RASTER_THREADS)" : " (auto)");
  }
  return n;
}

s32 PC_RasterThreadCountQuiet() {
  if (gRasterThreadCount > 0) return gRasterThreadCount;
  const s32 cpus = std::clamp(gGpuCpuCount(), 1, kRasterMaxThreads);
  // 0, negative or not a number: as many as the process has CPUs.
  const s32 n = ks::EnvLeadingInt("KS_RASTER_THREADS", 0);
  gRasterThreadCount = n > 0 ? std::min(n, kRasterMaxThreads) : cpus;
  return gRasterThreadCount;
}

bool PC_RasterDeferNatives() {
  // A native frame alone is under a millisecond of drawing: waking the band
  // threads, setting triangles up again in every band and sharing the
  // picture between caches cost more than they save. Beside the
  // high-resolution pass the natives share its bands.
  return gRasterSink.polygon == PC_DrawPolygon && gRasterSink.fillRect == PC_DrawFillRect &&
         PC_RasterThreadCountQuiet() > 1 && PC_HiresActive();
}

RasterBand PC_RasterBandOf(s32 firstRow, s32 rowCount, s32 parts, s32 i) {
  const s32 q = rowCount / parts, m = rowCount % parts;
  return {firstRow + i * q + std::min(i, m), q + (i < m ? 1 : 0)};
}

void PC_RasterSplitBands(s32 firstRow, s32 rowCount, s32 workers, RasterBand* bands) {
  // The extra rows always go to the first bands, so the calling thread's
  // band (the last) is never the longer one.
  for (s32 i = 0; i <= workers; i++) bands[i] = PC_RasterBandOf(firstRow, rowCount, workers + 1, i);
}

void PC_RasterRunShared(RasterJob job, s32 firstRow, s32 rowCount, s32 chunks) {
  const s32 n = PC_RasterThreadCountQuiet();
  if (n <= 1 || chunks <= 1 || rowCount < 2) {
    job(firstRow, rowCount);
    return;
  }
  PC_RasterAccurate();  // read here, so that no worker reads them first
  PC_RasterSimdLevel();
  RasterPool& p = gRasterPool;
  if (!p.started) StartPool(n);
  const s32 w = p.workerCount;
  if (w == 0) {
    job(firstRow, rowCount);
    return;
  }
  pthread_mutex_lock(&p.mutex);
  p.job = job;
  p.firstRow = firstRow, p.rowCount = rowCount, p.chunks = std::min(chunks, rowCount);
  p.nextChunk.store(0, std::memory_order_relaxed);
  p.generation++;
  p.doneCount = 0;
  pthread_cond_broadcast(&p.startCond);
  pthread_mutex_unlock(&p.mutex);
  TakeChunks();
  pthread_mutex_lock(&p.mutex);
  while (p.doneCount < w) pthread_cond_wait(&p.doneCond, &p.mutex);
  pthread_mutex_unlock(&p.mutex);
}

namespace {

void FlushQueue(s32 firstRow, s32 rowCount, s32 n) {
  RasterQueue& q = gRasterQueue;
  if (q.count == 0) return;
  const bool natives = q.nativeFrom < q.count && q.nativeCount > 0;
  const bool hires = q.count > q.nativeCount;
  const bool shared =
      n > 1 && rowCount >= 2 * n && (q.count >= kRasterThreadedMinCommands || PC_HdReplacementCount() != 0);
  // A few bands per thread, handed out as threads come free, keep every
  // thread busy when the picture's work is uneven.
  auto run = [&](RasterJob job, s32 which) {
    if (shared) {
      PC_RasterRunShared(job, firstRow, rowCount, std::min(rowCount / 2, 4 * n));
    } else {
      RunBandOf(which, firstRow, rowCount);
    }
  };
  if (natives) {
    if (q.nativeOrderedFrom < q.count) {
      // The natives before the first that must keep its order go in bands;
      // it and the rest in order on this thread.
      if (q.nativeOrderedFrom > q.nativeFrom) {
        gBandNativeEnd = q.nativeOrderedFrom;
        run(RunNativeBand, kDrawNative);
        gBandNativeEnd = kRasterNoOrder;
        q.nativeFrom = q.nativeOrderedFrom;
      }
      PC_RasterDrawQueuedNatives(firstRow, rowCount);
    } else {
      run(RunNativeBand, kDrawNative);
      q.nativeFrom = q.count;
    }
  }
  // The high-resolution pass reads the texels every native left, after the
  // last of them is drawn.
  if (hires) run(RunHiresBand, kDrawHires);
}

}  // namespace

void PC_RasterFlush(s32 firstRow, s32 rowCount) { FlushQueue(firstRow, rowCount, PC_RasterThreadCount()); }

void PC_RasterFlushNatives(s32 firstRow, s32 rowCount) {
  FlushQueue(firstRow, rowCount, PC_RasterThreadCountQuiet());
}

}  // namespace KS_EDITION_NS
