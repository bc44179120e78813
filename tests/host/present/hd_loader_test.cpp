// The HD loader thread: asynchronous publication, the KS_HD_SYNC choice, and
// readers on other threads while images are published and regions dumped.
// These tests also run under ThreadSanitizer (KS_TSAN).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/gpu/pixel.h"
#include "host/gpu/raster_pixel.h"
#include "tests/host/present/hd_test.h"

#define INSTANTIATE(prefix, suite, ...) INSTANTIATE_TEST_SUITE_P(prefix, suite, __VA_ARGS__)

namespace KS_EDITION_NS {
namespace {
using namespace hdtest;

// Polls until the loader has finished everything asked. The two minutes only
// guard against a loader that never finishes (so the test names it before the
// runner's own limit kills the process); no machine is that slow with these
// small images, so it is no measure of speed.
bool LoaderDone() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (PC_HdLoaderPending() != 0) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Standard error goes to a file for the scope, which can be read while
// another thread writes to it.
class StderrFile {
 public:
  explicit StderrFile(std::string path) : path_(std::move(path)) {
    fflush(stderr);
    saved_ = dup(2);
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
  }
  ~StderrFile() {
    fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }
  std::string Text() const { return kstest::ReadFile(path_); }

 private:
  std::string path_;
  int saved_;
};

#define HdLoaderFixture KS_EDITION_NAME(HdLoaderFixture)

class HdLoaderFixture : public testing::Test {
 protected:
  void SetUp() override { ResetHd(); }
  void AddWebp(const std::vector<u16>& words, int w, int h, u32 colour) {
    const u64 hash = PC_HdUploadHash(words.data(), static_cast<s64>(words.size()));
    kstest::WriteFile(images_ + "/" + HashName(hash) + ".webp", WebpBytes(w, h, Solid(w, h, colour)));
  }
  kstest::TempDir dir_;
  std::string images_ = dir_ / "images";
  kstest::ScopedEnv deploy_{"KS_DEPLOY_DIR", dir_.path().c_str()};
  kstest::ScopedEnv pack_{"KS_HD_PACK", images_.c_str()};
  kstest::ScopedEnv dump_{"KS_HD_DUMP", nullptr}, verbose_{"KS_VERBOSE", nullptr};
};

TEST_F(HdLoaderFixture, PublishesOffTheMainThread) {
  kstest::ScopedEnv sync("KS_HD_SYNC", nullptr);
  constexpr int kRegions = 24;
  for (int i = 0; i < kRegions; i++) AddWebp(Words(8, 4, static_cast<u16>(i + 1)), 16 + i, 8, Rgba(8 * (i + 1), 0, 0));
  for (int i = 0; i < kRegions; i++) Upload(i * 8, 0, 8, 4, Words(8, 4, static_cast<u16>(i + 1)));
  ASSERT_EQ(gHdRegionCount, kRegions);  // counted at once, pending or loaded
  EXPECT_EQ(gHdReplacementCount, kRegions);
  // Readers on other threads, as the raster bands are: a region they see
  // loaded is always complete.
  std::atomic<bool> stop{false}, torn{false};
  auto reader = [&] {
    const s32 tpage = GetTPage(1, 0, 0, 0);
    while (!stop.load()) {
      for (int i = 0; i < kRegions; i++) {
        const HdRegion& r = gHdRegions[i];
        if (const u16* p = r.hdPixels.load(std::memory_order_acquire)) {
          const bool whole = r.hdWidth == 16 + i && r.hdHeight == 8 && p[r.hdWidth * r.hdHeight - 1] == MakePixel(i + 1, 0, 0);
          if (!whole) torn = true;
        }
      }
      PC_HdRegionLookup(tpage, 0, 255, 0, 3);
    }
  };
  std::thread a(reader), b(reader);
  const bool done = LoaderDone();
  stop = true;
  a.join();
  b.join();
  ASSERT_TRUE(done);
  EXPECT_FALSE(torn.load());
  for (int i = 0; i < kRegions; i++) {
    EXPECT_NE(gHdRegions[i].hdPixels.load(), nullptr) << i;
    EXPECT_EQ(gHdRegions[i].hdWidth, 16 + i);
  }
}

// Uploads go on while the thread publishes: it releases retired images to
// keep within the bound, and records are taken again past 512 while some
// are still queued (a queued record is never taken). At the end the live
// regions hold their images and the bound holds.
TEST_F(HdLoaderFixture, ReleasesRetiredImagesWhileUploadsGoOn) {
  kstest::ScopedEnv sync("KS_HD_SYNC", nullptr);
  constexpr int kUploads = 600, kSlots = 3;
  gHdHeldLimit = 4 * 16 * 8 * 2;  // four of the 16 x 8 images
  for (int i = 0; i < kUploads; i++) AddWebp(Words(8, 4, static_cast<u16>(i + 1)), 16, 8, Rgba(8, 8 * (i % 31), 0));
  StderrFile err(dir_ / "stderr.txt");
  for (int i = 0; i < kUploads; i++) Upload(16 * (i % kSlots), 0, 8, 4, Words(8, 4, static_cast<u16>(i + 1)));
  ASSERT_TRUE(LoaderDone());
  EXPECT_EQ(gHdRegionCount, HD_MAX_REGIONS);
  EXPECT_LE(PC_HdHeldBytes(), gHdHeldLimit);
  s64 held = 0;
  int live = 0;
  for (int i = 0; i < gHdRegionCount; i++) {
    const HdRegion& r = gHdRegions[i];
    if (const u16* p = r.hdPixels.load()) {
      held += static_cast<s64>(r.hdWidth) * r.hdHeight * 2;
      EXPECT_EQ(p[r.hdWidth * r.hdHeight - 1] & 0x1F, 1) << i;  // readable to its end, and whole
    }
    if (r.live) {
      ++live;
      EXPECT_NE(r.hdPixels.load(), nullptr) << i;
    }
  }
  EXPECT_EQ(live, kSlots);
  EXPECT_EQ(held, PC_HdHeldBytes());
  EXPECT_EQ(err.Text().find("FAILED"), std::string::npos) << err.Text();
}

struct SyncCase {
  const char* value;  // KS_HD_SYNC, or null
  bool sync;
};
void PrintTo(const SyncCase& c, std::ostream* os) { *os << (c.value ? c.value : "unset"); }

class KS_EDITION_NAME(HdSyncChoice) : public HdLoaderFixture, public testing::WithParamInterface<SyncCase> {};

// A damaged image tells the two paths apart at once: the synchronous load
// undoes the region, the asynchronous one keeps it and reports later.
TEST_P(KS_EDITION_NAME(HdSyncChoice), DamagedImage) {
  kstest::ScopedEnv sync("KS_HD_SYNC", GetParam().value);
  const auto words = Words(4, 4, 77);
  const u64 hash = PC_HdUploadHash(words.data(), 16);
  kstest::WriteFile(images_ + "/" + HashName(hash) + ".webp", "RIFF....WEBP damaged");
  StderrFile err(dir_ / "stderr.txt");
  Upload(0, 0, 4, 4, words);
  EXPECT_EQ(gHdUpload.sync, GetParam().sync ? 1 : 0);
  EXPECT_EQ(gHdRegionCount, GetParam().sync ? 0 : 1);
  EXPECT_EQ(gHdReplacementCount, GetParam().sync ? 0 : 1);
  if (!GetParam().sync) {
    const std::string line = "[HD] async load FAILED " + HashName(hash) + " (file vanished or bad?)\n";
    ASSERT_TRUE(LoaderDone());
    EXPECT_NE(err.Text().find(line), std::string::npos) << err.Text();
    EXPECT_EQ(gHdRegions[0].hdPixels.load(), nullptr);
    EXPECT_NE(gHdRegions[0].sourceDir, nullptr);
  }
}

INSTANTIATE(Cases, KS_EDITION_NAME(HdSyncChoice),
            testing::Values(SyncCase{nullptr, false}, SyncCase{"0", false}, SyncCase{"", false},
                            SyncCase{"abc", false}, SyncCase{"1", true}, SyncCase{"2", true}));

TEST_F(HdLoaderFixture, RegionDumpedOnceByRacingThreads) {
  const std::string dumps = dir_ / "dumps";
  kstest::ScopedEnv dump("KS_HD_DUMP", dumps.c_str());
  Upload(0, 0, 8, 8, Words(8, 8, 0x0202));
  ASSERT_EQ(gHdRegionCount, 1);
  const s32 tpage = GetTPage(1, 0, 0, 0), clut = GetClut(0, 500);
  testing::internal::CaptureStderr();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++) threads.emplace_back([&] { PC_HdDumpTextured(tpage, clut, 0, 15, 0, 7); });
  for (auto& t : threads) t.join();
  const std::string log = testing::internal::GetCapturedStderr();
  size_t lines = 0;
  for (size_t at = 0; (at = log.find("[HD] DUMP", at)) != std::string::npos; at++) lines++;
  EXPECT_EQ(lines, 1u) << log;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dumps), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace KS_EDITION_NS
