// The raster command queue and the band worker threads of the
// high-resolution pass.
#include "host/gpu/raster_queue.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/gpu/raster.h"
#include "host/gpu/raster_pixel.h"
#include "host/gpu/raster_span_simd.h"
#include "host/present/hd_upload.h"
#include "host/present/window.h"
#include "host/start/switches.h"

namespace KS_EDITION_NS {

RasterQueue gRasterQueue = {nullptr, 0, 0};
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
    void* grown = realloc(q.commands, static_cast<size_t>(capacity) * sizeof(RasterCommand));
    if (!grown) return nullptr;  // the old array and capacity stay
    q.commands = static_cast<RasterCommand*>(grown);
    q.capacity = static_cast<s32>(capacity);
  }
  return &q.commands[q.count++];
}

void PC_RasterQueueReset() { gRasterQueue.count = 0; }

void PC_RasterQueuePolygon(const RasterTarget* target, const RasterVertex* v0, const RasterVertex* v1,
                           const RasterVertex* v2, const RasterVertex* v3, s32 r, s32 g, s32 b, s32 textured,
                           s32 tpage, s32 clut, s32 semi, s32 abr) {
  RasterCommand* c = PC_RasterQueueAlloc();
  if (!c) return;
  c->kind = kRasterPolygon;
  c->vertices[0] = *v0, c->vertices[1] = *v1, c->vertices[2] = *v2, c->vertices[3] = *v3;
  c->rectX = c->rectY = c->rectW = c->rectH = 0;
  c->r = r, c->g = g, c->b = b;
  c->textured = textured, c->tpage = tpage, c->clut = clut, c->semi = semi, c->abr = abr;
  c->target = *target;
  PolygonRows(c);
}

void PC_RasterQueueRect(const RasterTarget* target, s32 x, s32 y, s32 w, s32 h, s32 r, s32 g, s32 b) {
  RasterCommand* c = PC_RasterQueueAlloc();
  if (!c) return;
  c->kind = kRasterRect;
  c->vertices[0] = c->vertices[1] = c->vertices[2] = c->vertices[3] = RasterVertex{};
  c->rectX = x, c->rectY = y, c->rectW = w, c->rectH = h;
  c->r = r, c->g = g, c->b = b;
  c->textured = c->tpage = c->clut = c->semi = c->abr = 0;
  c->target = *target;
  const s64 top = static_cast<s64>(target->offsetY) + y;
  c->rowTop = ClampRow(top);
  c->rowEnd = ClampRow(top + std::max<s64>(h, 0));
}

void PC_RasterRunBand(s32 firstRow, s32 rowCount) {
  const s64 bandEnd = static_cast<s64>(firstRow) + rowCount;
  for (s32 i = 0; i < gRasterQueue.count; i++) {
    const RasterCommand& c = gRasterQueue.commands[i];
    // A command whose rows miss the band would draw nothing in it.
    if (c.rowEnd <= firstRow || c.rowTop >= bandEnd) continue;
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

void* PC_RasterWorker(void* index) {
  RasterPool& p = gRasterPool;
  const s32 i = static_cast<s32>(reinterpret_cast<intptr_t>(index));
  s32 seen = 0;
  for (;;) {
    pthread_mutex_lock(&p.mutex);
    while (p.generation == seen) pthread_cond_wait(&p.startCond, &p.mutex);
    const s32 current = p.generation;
    const RasterBand band = p.bands[i];
    pthread_mutex_unlock(&p.mutex);
    PC_RasterRunBand(band.firstRow, band.rowCount);
    pthread_mutex_lock(&p.mutex);
    if (++p.doneCount == p.workerCount) pthread_cond_signal(&p.doneCond);
    pthread_mutex_unlock(&p.mutex);
    seen = current;
  }
  return nullptr;
}

s32 PC_RasterThreadCount() {
  if (gRasterThreadCount > 0) return gRasterThreadCount;
  const s32 cpus = std::clamp(PC_GetCpuCount(), 1, kRasterMaxThreads);
  const char* v = ks::EnvValue("KS_RASTER_THREADS");
  s32 n = cpus;
  if (v) {
    const long long value = strtoll(v, nullptr, 10);  // not a number: 0
    if (value > kRasterMaxThreads) n = kRasterMaxThreads;
    else if (value >= 1) n = static_cast<s32>(value);
  }
  gRasterThreadCount = n;
  fprintf(stderr, "[raster] hi-res worker threads: %d%s\n", n, v ? " (KS_RASTER_THREADS)" : " (auto)");
  return n;
}

void PC_RasterSplitBands(s32 firstRow, s32 rowCount, s32 workers, RasterBand* bands) {
  const s32 q = rowCount / (workers + 1), m = rowCount % (workers + 1);
  s32 row = firstRow;
  for (s32 i = 0; i < workers; i++) {
    bands[i] = {row, q + (i < m ? 1 : 0)};
    row += bands[i].rowCount;
  }
  bands[workers] = {row, q};  // the extra rows always went to the first bands
}

void PC_RasterFlush(s32 firstRow, s32 rowCount) {
  const s32 n = PC_RasterThreadCount();
  if (gRasterQueue.count == 0) return;
  if (n <= 1 || rowCount < 2 * n ||
      (gRasterQueue.count < kRasterThreadedMinCommands && PC_HdReplacementCount() == 0)) {
    PC_RasterRunBand(firstRow, rowCount);
    return;
  }
  PC_RasterAccurate();  // read here, so that no worker reads them first
  PC_RasterSimdLevel();
  RasterPool& p = gRasterPool;
  if (!p.started) StartPool(n);
  const s32 w = p.workerCount;
  RasterBand split[kRasterMaxThreads];
  PC_RasterSplitBands(firstRow, rowCount, w, split);
  if (w > 0) {
    pthread_mutex_lock(&p.mutex);
    for (s32 i = 0; i < w; i++) p.bands[i] = split[i];
    p.generation++;
    p.doneCount = 0;
    pthread_cond_broadcast(&p.startCond);
    pthread_mutex_unlock(&p.mutex);
  }
  PC_RasterRunBand(split[w].firstRow, split[w].rowCount);
  if (w > 0) {
    pthread_mutex_lock(&p.mutex);
    while (p.doneCount < w) pthread_cond_wait(&p.doneCond, &p.mutex);
    pthread_mutex_unlock(&p.mutex);
  }
}

}  // namespace KS_EDITION_NS
