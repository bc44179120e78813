// The queue of one frame's primitives, replayed at the end of the frame in
// bands of rows by a small pool of worker threads and the calling thread:
// every primitive for the high-resolution pass, and, when several threads
// draw, the native primitives too. The pool also fills and mirrors large
// rectangles of video memory.
#pragma once

#include <pthread.h>

#include <atomic>

#include "base/edition.h"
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

// What a band needs to know of a command to pass it by: kept apart from the
// commands, so that a band reads a few bytes per command it does not draw.
struct RasterCommandRows {
  s32 rowTop, rowEnd;  // as in RasterCommand
  s32 hires;           // the command's target is the high-resolution memory
};

struct RasterQueue {
  RasterCommand* commands;  // heap array, never freed
  RasterCommandRows* rows;  // one per command, the same capacity
  s32 count;                // commands queued this frame
  s32 capacity;
  s32 nativeCount;          // commands of them with a native target
  s32 nativeFrom;           // native commands before this index are drawn already
  // The first native command that reads video memory a native command of
  // the frame writes (itself included), or writes what one of them reads;
  // kRasterNoOrder when there is none. The native commands before it may be
  // drawn in bands; it and those after it are drawn in order on one thread.
  s32 nativeOrderedFrom;
};
extern RasterQueue gRasterQueue;

inline constexpr s32 kRasterQueueFirstCapacity = 8192;
inline constexpr s32 kRasterNoOrder = 0x7FFFFFFF;
inline constexpr int kRasterMaxThreads = 32;
// Below this many commands a frame is drawn on the calling thread alone
// (unless HD replacements exist).
inline constexpr s32 kRasterThreadedMinCommands = 64;

struct RasterBand {
  s32 firstRow, rowCount;  // native rows
};

// Work over a band of native rows.
using RasterJob = void (*)(s32 firstRow, s32 rowCount);

// The band threads, created on the first threaded flush and kept until the
// process ends. Plain POSIX objects with static storage and no destructor:
// the workers wait on them for ever, and the process may exit from any frame.
struct RasterPool {
  s32 started;
  s32 workerCount;  // threads actually running, at most 31
  pthread_t threads[kRasterMaxThreads];
  // The current generation's work: `job` over `chunks` bands of the rows,
  // taken one at a time by whichever thread is free (nextChunk).
  RasterJob job;
  s32 firstRow, rowCount, chunks;
  std::atomic<s32> nextChunk;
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
// Both return false when the command could not be queued.
bool PC_RasterQueuePolygon(const RasterTarget* target, const RasterVertex* v0, const RasterVertex* v1,
                           const RasterVertex* v2, const RasterVertex* v3, s32 r, s32 g, s32 b, s32 textured,
                           s32 tpage, s32 clut, s32 semi, s32 abr);
bool PC_RasterQueueRect(const RasterTarget* target, s32 x, s32 y, s32 w, s32 h, s32 r, s32 g, s32 b);

// Draws the queue (native commands not drawn yet, then or alongside the
// high-resolution ones), restricted to the native rows given; the queue is
// kept. The high-resolution pass reads its texels from gVram after every
// native command of the frame is drawn, as when it ran alone.
void PC_RasterFlush(s32 firstRow, s32 rowCount);
// The same for a frame without the high-resolution pass (its thread count
// is not reported).
void PC_RasterFlushNatives(s32 firstRow, s32 rowCount);
// Draws the native commands not drawn yet, in order, on the calling thread.
void PC_RasterDrawQueuedNatives(s32 firstRow, s32 rowCount);
// Runs job over rows [firstRow, firstRow + rowCount) split into `chunks`
// bands, on the workers and the calling thread (which returns when all are
// done); with one thread, or a single chunk, on the calling thread alone.
void PC_RasterRunShared(RasterJob job, s32 firstRow, s32 rowCount, s32 chunks);
// The body of worker thread `index` (passed as the pointer value).
void* PC_RasterWorker(void* index);

// The band thread count n, read on the first call (KS_RASTER_THREADS or the
// CPU count), with its one line on standard error.
s32 PC_RasterThreadCount();
// The same count, decided (but not reported) by whichever call comes first.
s32 PC_RasterThreadCountQuiet();
// True when the native primitives of a frame are queued and drawn in bands
// (several threads, the high-resolution pass in use, and DrawOTag's sink the
// rasteriser's own).
bool PC_RasterDeferNatives();
// Splits rowCount rows from firstRow into workers + 1 bands: bands[0 ..
// workers - 1] for the workers (the first rowCount mod (workers + 1) of them
// one row longer), bands[workers] for the calling thread.
void PC_RasterSplitBands(s32 firstRow, s32 rowCount, s32 workers, RasterBand* bands);
// Band i of rowCount rows from firstRow cut into `parts` bands, the first
// rowCount mod parts of them one row longer.
RasterBand PC_RasterBandOf(s32 firstRow, s32 rowCount, s32 parts, s32 i);

}  // namespace KS_EDITION_NS
