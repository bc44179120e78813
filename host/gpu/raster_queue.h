// The queue of one frame's primitives for the high-resolution pass, replayed
// at the end of the frame in bands of rows by a small pool of worker threads
// and the calling thread.
#pragma once

#include <pthread.h>

#include "editions/edition.h"
#include "host/gpu/gpu_types.h"

namespace KS_EDITION_NS {

enum : u32 { kRasterPolygon = 0, kRasterRect = 1 };

// One queued primitive.
struct RasterCommand {
  u32 kind;                    // kRasterPolygon or kRasterRect
  RasterVertex vertices[4];    // polygon corners P0..P3
  s32 rectX, rectY, rectW, rectH;  // rectangle in native pixels
  s32 r, g, b;
  s32 textured, tpage, clut, semi, abr;
  RasterTarget target;  // the high-resolution target of the frame it was queued in
  // Native rows [rowTop, rowEnd) outside which the command draws nothing
  // (with a row of margin): a band that does not meet them skips it.
  s32 rowTop, rowEnd;
};

struct RasterQueue {
  RasterCommand* commands;  // heap array, never freed
  s32 count;                // commands queued this frame
  s32 capacity;
};
extern RasterQueue gRasterQueue;

inline constexpr s32 kRasterQueueFirstCapacity = 8192;
inline constexpr int kRasterMaxThreads = 32;
// Below this many commands a frame is drawn on the calling thread alone
// (unless HD replacements exist).
inline constexpr s32 kRasterThreadedMinCommands = 64;

struct RasterBand {
  s32 firstRow, rowCount;  // native rows
};

// The band threads, created on the first threaded flush and kept until the
// process ends. Plain POSIX objects with static storage and no destructor:
// the workers wait on them for ever, and the process may exit from any frame.
struct RasterPool {
  s32 started;
  s32 workerCount;  // threads actually running, at most 31
  pthread_t threads[kRasterMaxThreads];
  RasterBand bands[kRasterMaxThreads];
  pthread_mutex_t mutex;
  pthread_cond_t startCond;
  pthread_cond_t doneCond;
  s32 generation;  // bumped once per threaded flush
  s32 doneCount;   // workers finished with the current generation
};
extern RasterPool gRasterPool;

// Band threads n, calling thread included (1..32); -1 until the first flush.
extern s32 gRasterThreadCount;

// A free command slot at the end of the queue (count already advanced), or
// null when the array cannot grow (the command is then dropped).
RasterCommand* PC_RasterQueueAlloc();
void PC_RasterQueueReset();
void PC_RasterQueuePolygon(const RasterTarget* target, const RasterVertex* v0, const RasterVertex* v1,
                           const RasterVertex* v2, const RasterVertex* v3, s32 r, s32 g, s32 b, s32 textured,
                           s32 tpage, s32 clut, s32 semi, s32 abr);
void PC_RasterQueueRect(const RasterTarget* target, s32 x, s32 y, s32 w, s32 h, s32 r, s32 g, s32 b);

// Draws the queue into the high-resolution memory, restricted to the native
// rows given; the queue is kept.
void PC_RasterFlush(s32 firstRow, s32 rowCount);
// Draws every queued command into its own target, restricted to the given native rows.
void PC_RasterRunBand(s32 firstRow, s32 rowCount);
// The body of worker thread `index` (passed as the pointer value).
void* PC_RasterWorker(void* index);

// The band thread count n, read on the first call (KS_RASTER_THREADS or the
// CPU count), with its one line on standard error.
s32 PC_RasterThreadCount();
// Splits rowCount rows from firstRow into workers + 1 bands: bands[0 ..
// workers - 1] for the workers (the first rowCount mod (workers + 1) of them
// one row longer), bands[workers] for the calling thread.
void PC_RasterSplitBands(s32 firstRow, s32 rowCount, s32 workers, RasterBand* bands);

}  // namespace KS_EDITION_NS
