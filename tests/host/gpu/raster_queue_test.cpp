// The raster command queue, the band split, the threading thresholds and the
// pixels drawn by the band threads.
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/gpu/pixel.h"
#include "host/gpu/raster.h"
#include "host/gpu/raster_pixel.h"
#include "host/gpu/raster_queue.h"
#include "host/present/window.h"
#include "tests/host/gpu/gpu_test.h"
#include "tests/support/test_support.h"

namespace KS_EDITION_NS {
namespace {
using namespace gputest;

struct SplitCase {
  s32 firstRow, rowCount, workers;
  std::vector<RasterBand> bands;  // the workers' bands, then the calling thread's
};

class KS_EDITION_NAME(BandSplit) : public testing::TestWithParam<SplitCase> {};

TEST_P(KS_EDITION_NAME(BandSplit), ExtraRowsGoToTheFirstBands) {
  const SplitCase& c = GetParam();
  RasterBand bands[kRasterMaxThreads];
  PC_RasterSplitBands(c.firstRow, c.rowCount, c.workers, bands);
  for (s32 i = 0; i <= c.workers; i++) {
    EXPECT_EQ(bands[i].firstRow, c.bands[i].firstRow) << i;
    EXPECT_EQ(bands[i].rowCount, c.bands[i].rowCount) << i;
  }
}

KS_INSTANTIATE_TEST_SUITE_P(
    Cases, KS_EDITION_NAME(BandSplit),
    testing::Values(SplitCase{0, 240, 3, {{0, 60}, {60, 60}, {120, 60}, {180, 60}}},
                    SplitCase{0, 239, 3, {{0, 60}, {60, 60}, {120, 60}, {180, 59}}},
                    SplitCase{256, 10, 2, {{256, 4}, {260, 3}, {263, 3}}},
                    SplitCase{16, 241, 7, {{16, 31}, {47, 30}, {77, 30}, {107, 30}, {137, 30}, {167, 30}, {197, 30},
                                           {227, 30}}},
                    SplitCase{0, 5, 0, {{0, 5}}}));

// A textured page and palette in gVram for the commands to sample.
void FillTextures() {
  for (int y = 0; y < 256; y++)
    for (int x = 512; x < 640; x++) Vram(x, y) = static_cast<u16>((x * 2654435761u + y * 40503u) >> 7);
  for (int i = 0; i < 256; i++) Vram(i, 500) = static_cast<u16>(i == 0 ? 0 : (i * 131) | (i % 3 ? 0 : 0x8000));
}

RasterTarget FrameTarget(s32 scale) {
  RasterTarget t = Hires(scale);
  t.clipX = 0, t.clipY = 16, t.clipW = 320, t.clipH = 240;
  t.offsetX = 0, t.offsetY = 16;
  t.dither = 1;
  return t;
}

// Queues n commands of every kind for target `base`, many of them across
// band boundaries.
void QueueBusyFrame(const RasterTarget& base, int n) {
  u32 seed = 99;
  auto next = [&](int lo, int hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + static_cast<int>((seed >> 16) % static_cast<u32>(hi - lo + 1));
  };
  RasterTarget t = base;
  for (int i = 0; i < n; i++) {
    t.dither = i % 5 == 0;
    t.windowMaskX = i % 7 == 0 ? 3 : 0;
    const int x = next(-40, 330), y = next(-40, 250), w = next(1, 90), h = next(1, 70);
    if (i % 6 == 5) {
      PC_RasterQueueRect(&t, x, y, w, h, next(0, 255), next(0, 255), next(0, 255));
      continue;
    }
    const RasterVertex v0 = {double(x), double(y), double(next(0, 40)), double(next(0, 40))};
    const RasterVertex v1 = {double(x + w), double(y + next(-20, 20)), double(next(40, 255)), double(next(0, 40))};
    const RasterVertex v2 = {double(x + next(-20, 20)), double(y + h), double(next(0, 40)), double(next(40, 255))};
    const RasterVertex v3 = {double(x + w), double(y + h), double(next(40, 256)), double(next(40, 256))};
    const s32 tpage = (next(0, 2) << 7) | (next(0, 3) << 5) | 8;
    PC_RasterQueuePolygon(&t, &v0, &v1, &v2, &v3, next(0, 255), next(0, 255), next(0, 255), i % 4 != 0, tpage,
                          (500 << 6), i % 3 == 0, next(0, 3));
  }
}

void QueueBusyFrame(s32 scale, int n) { QueueBusyFrame(FrameTarget(scale), n); }

// Every queued command drawn in order straight into the memory, with the
// frame's clip: the picture the bands must reproduce.
std::vector<u16> DrawnDirectly(s32 scale) {
  std::fill(gHiresVram, gHiresVram + kHiresPixels, 0x0421);
  for (s32 i = 0; i < gRasterQueue.count; i++) {
    const RasterCommand& c = gRasterQueue.commands[i];
    if (c.kind == kRasterPolygon) {
      PC_DrawPolygon(&c.target, &c.vertices[0], &c.vertices[1], &c.vertices[2], &c.vertices[3], c.r, c.g, c.b,
                     c.textured, c.tpage, c.clut, c.semi, c.abr);
    } else {
      PC_DrawFillRect(&c.target, c.rectX, c.rectY, c.rectW, c.rectH, c.r, c.g, c.b);
    }
  }
  std::vector<u16> picture(gHiresVram, gHiresVram + static_cast<size_t>(scale) * scale * kVramPixels);
  std::fill(gHiresVram, gHiresVram + kHiresPixels, 0x0421);
  return picture;
}

void ExpectSamePicture(const std::vector<u16>& want) {
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < want.size(); i++) {
    if (gHiresVram[i] != want[i] && differ++ == 0) first = i;
  }
  EXPECT_EQ(differ, 0u) << "first at pixel " << first;
}

void FlushQuietly(s32 firstRow, s32 rowCount) {
  testing::internal::CaptureStderr();
  PC_RasterFlush(firstRow, rowCount);
  testing::internal::GetCapturedStderr();
}

class KS_EDITION_NAME(BandThreads) : public testing::Test {
 protected:
  void SetUp() override { FillTextures(); }
  HiresBlock block;
  kstest::ScopedEnv threads{"KS_RASTER_THREADS", "4"};
};

TEST_F(KS_EDITION_NAME(BandThreads), PictureIsTheSameAsDrawnInOnePiece) {
  for (s32 scale : {2, 3, 4}) {
    PC_RasterQueueReset();
    QueueBusyFrame(scale, 700);
    const std::vector<u16> want = DrawnDirectly(scale);
    FlushQuietly(16, 240);
    ASSERT_EQ(gRasterPool.started, 1);
    EXPECT_EQ(gRasterPool.workerCount, 3);
    ExpectSamePicture(want);
  }
  // A band count that does not divide the rows, in a later generation.
  PC_RasterQueueReset();
  QueueBusyFrame(2, 300);
  const std::vector<u16> want = DrawnDirectly(2);
  FlushQuietly(16, 239);
  ExpectSamePicture(std::vector<u16>(want.begin(), want.begin() + 2048 * 2 * 255));
}

TEST_F(KS_EDITION_NAME(BandThreads), SimplePathPictureIsTheSameToo) {
  gRasterAccurate = 0;
  QueueBusyFrame(3, 200);
  const std::vector<u16> want = DrawnDirectly(3);
  FlushQuietly(16, 240);
  EXPECT_EQ(gRasterPool.started, 1);
  ExpectSamePicture(want);
}

TEST_F(KS_EDITION_NAME(BandThreads), SmallFramesAndFewRowsStayOnTheCallingThread) {
  QueueBusyFrame(2, 100);
  FlushQuietly(16, 7);  // fewer than 2 rows per thread
  EXPECT_EQ(gRasterPool.started, 0);
  PC_RasterQueueReset();
  QueueBusyFrame(2, kRasterThreadedMinCommands - 1);
  const std::vector<u16> want = DrawnDirectly(2);
  FlushQuietly(16, 240);
  EXPECT_EQ(gRasterPool.started, 0);
  ExpectSamePicture(want);
  PC_RasterQueueReset();
  QueueBusyFrame(2, kRasterThreadedMinCommands);
  FlushQuietly(16, 240);
  EXPECT_EQ(gRasterPool.started, 1);
}

// Native commands drawn in bands give the video memory they give drawn one
// by one; from the first command that samples what the frame draws (a
// picture drawn and then used as a texture in the same frame) they are
// drawn in order: at the start of the frame, at its end after a busy frame
// drawn in bands, or nowhere.
TEST_F(KS_EDITION_NAME(BandThreads), NativeCommandsMatchDrawingThemAtOnce) {
  enum Sampling { kNone, kFirst, kLast };
  for (const Sampling sampling : {kNone, kFirst, kLast}) {
    // The texels live at x 512..639 of rows 0..255, the palette in row 500.
    const RasterTarget t = sampling != kNone ? Native(0, 0, 1024, 512) : Native(0, 16, 320, 240, 0, 16);
    PC_RasterQueueReset();
    // Rows 128..255 of the page are painted, then sampled by a quad in the
    // top rows: in bands the quad would not wait for the paint.
    auto paintAndSample = [&] {
      PC_RasterQueueRect(&t, 512, 128, 256, 128, 250, 10, 10);
      const RasterVertex a = {0, 0, 0, 128}, b = {100, 0, 255, 128}, c = {0, 60, 0, 255}, d = {100, 60, 255, 255};
      PC_RasterQueuePolygon(&t, &a, &b, &c, &d, 128, 128, 128, 1, (2 << 7) | 8, 500 << 6, 0, 0);
    };
    if (sampling == kFirst) paintAndSample();
    // The busy frame draws over x 0..330 and samples x 512..639 and row 500.
    QueueBusyFrame(t, 700);
    const s32 busyEnd = gRasterQueue.count;
    if (sampling == kLast) paintAndSample();
    const std::vector<u16> before(gVram, gVram + kVramPixels);
    for (s32 i = 0; i < gRasterQueue.count; i++) {
      const RasterCommand& c = gRasterQueue.commands[i];
      if (c.kind == kRasterPolygon) {
        PC_DrawPolygon(&c.target, &c.vertices[0], &c.vertices[1], &c.vertices[2], &c.vertices[3], c.r, c.g, c.b,
                       c.textured, c.tpage, c.clut, c.semi, c.abr);
      } else {
        PC_DrawFillRect(&c.target, c.rectX, c.rectY, c.rectW, c.rectH, c.r, c.g, c.b);
      }
    }
    const std::vector<u16> want(gVram, gVram + kVramPixels);
    ASSERT_NE(want, before);
    std::copy(before.begin(), before.end(), gVram);
    EXPECT_EQ(gRasterQueue.nativeCount, gRasterQueue.count);
    // The first to keep its order: the quad that samples the paint, or,
    // after a busy frame that samples the page, the paint itself.
    const s32 ordered[] = {kRasterNoOrder, 1, busyEnd};
    EXPECT_EQ(gRasterQueue.nativeOrderedFrom, ordered[sampling]);
    testing::internal::CaptureStderr();
    PC_RasterFlushNatives(t.clipY, t.clipH);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no hi-res pass, nothing to report
    EXPECT_EQ(gRasterPool.started, 1);
    size_t differ = 0;
    for (s32 i = 0; i < kVramPixels; i++) differ += gVram[i] != want[i];
    EXPECT_EQ(differ, 0u) << "sampling case " << sampling;
    std::copy(before.begin(), before.end(), gVram);
  }
}

TEST(KS_EDITION_NAME(RasterThreads), OneThreadNeverStartsAWorker) {
  kstest::ScopedEnv threads("KS_RASTER_THREADS", "1");
  HiresBlock block;
  QueueBusyFrame(2, 200);
  FlushQuietly(16, 240);
  EXPECT_EQ(gRasterPool.started, 0);
}

struct ThreadCase {
  const char* value;
  s32 threads;  // 0: the CPU count
  const char* source;
};

class KS_EDITION_NAME(RasterThreadCount) : public testing::TestWithParam<ThreadCase> {};

TEST_P(KS_EDITION_NAME(RasterThreadCount), FirstFlushDecidesAndSaysSoOnce) {
  kstest::ScopedEnv threads("KS_RASTER_THREADS", GetParam().value);
  const s32 cpus = std::clamp(PC_GetCpuCount(), 1, 32);
  const s32 want = GetParam().threads ? GetParam().threads : cpus;
  testing::internal::CaptureStderr();
  PC_RasterFlush(0, 240);  // an empty queue: the line, then nothing to draw
  PC_RasterFlush(0, 240);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[raster] hi-res worker threads: " + std::to_string(want) + GetParam().source + "\n");
  EXPECT_EQ(gRasterThreadCount, want);
}

KS_INSTANTIATE_TEST_SUITE_P(
    Values, KS_EDITION_NAME(RasterThreadCount),
    testing::Values(ThreadCase{"1", 1, " (KS_RASTER_THREADS)"}, ThreadCase{"7", 7, " (KS_RASTER_THREADS)"},
                    ThreadCase{"32", 32, " (KS_RASTER_THREADS)"}, ThreadCase{"100", 32, " (KS_RASTER_THREADS)"},
                    ThreadCase{"0", 0, " (KS_RASTER_THREADS)"}, ThreadCase{"-2", 0, " (KS_RASTER_THREADS)"},
                    ThreadCase{"abc", 0, " (KS_RASTER_THREADS)"}, ThreadCase{nullptr, 0, " (auto)"}));

TEST(KS_EDITION_NAME(RasterQueue), GrowsByDoublingAndKeepsItsArray) {
  const RasterTarget t = Hires(2);
  for (int i = 0; i < 8192; i++) PC_RasterQueueRect(&t, i, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(gRasterQueue.capacity, 8192);
  PC_RasterQueueRect(&t, 8192, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(gRasterQueue.capacity, 16384);
  EXPECT_EQ(gRasterQueue.count, 8193);
  EXPECT_EQ(gRasterQueue.commands[0].rectX, 0);
  EXPECT_EQ(gRasterQueue.commands[8192].rectX, 8192);
  PC_RasterQueueReset();
  EXPECT_EQ(gRasterQueue.count, 0);
  EXPECT_EQ(gRasterQueue.capacity, 16384);
}

TEST(KS_EDITION_NAME(RasterQueueDeath), ExitWhileWorkersWaitEndsNormally) {
  // Exit can come from any frame: the objects the workers wait on must
  // outlive them, so the process ends without hanging or a sanitizer report.
  EXPECT_EXIT(
      {
        alarm(120);  // a hang at exit fails the test instead of stalling it; no exit takes that long
        setenv("KS_RASTER_THREADS", "4", 1);
        HiresBlock block;
        QueueBusyFrame(2, 100);
        PC_RasterFlush(16, 240);
        PC_RasterFlush(16, 240);
        if (gRasterPool.workerCount != 3) _exit(3);
        exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace KS_EDITION_NS
