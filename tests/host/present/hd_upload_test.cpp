// HD upload regions: the table and its overlap rule, the lookup the
// rasteriser asks, drawing from a loaded image, the image readers and the
// dumps for pack makers. Images are loaded synchronously here; the loader
// thread has its own tests.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/gpu/pixel.h"
#include "host/gpu/raster.h"
#include "host/platform/platform.h"
#include "tests/host/gpu/gpu_test.h"
#include "tests/host/present/hd_test.h"
#include "tests/support/held_bytes.h"

#define INSTANTIATE(prefix, suite, ...) INSTANTIATE_TEST_SUITE_P(prefix, suite, __VA_ARGS__)

namespace KS_EDITION_NS {
namespace {
using namespace hdtest;

#define HdFixture KS_EDITION_NAME(HdFixture)

// Images come from the KS_HD_PACK folder and load at once.
class HdFixture : public testing::Test {
 protected:
  void SetUp() override {
    ResetHd();
    std::fill(gVram, gVram + kVramPixels, 0);
    std::filesystem::create_directories(images_);
  }
  void TearDown() override { ResetHd(); }
  void AddImage(u64 hash, int w, int h, const std::vector<u32>& rgba, const char* ext = "webp") {
    const std::string path = images_ + "/" + HashName(hash) + "." + ext;
    kstest::WriteFile(path, std::string(ext) == "hdi" ? HdiBytes(w, h, rgba) : WebpBytes(w, h, rgba));
  }
  u64 HashOf(std::vector<u16> words) { return PC_HdUploadHash(words.data(), static_cast<s64>(words.size())); }

  kstest::TempDir dir_;
  std::string images_ = dir_ / "images";
  kstest::ScopedEnv deploy_{"KS_DEPLOY_DIR", dir_.path().c_str()};
  kstest::ScopedEnv pack_{"KS_HD_PACK", images_.c_str()};
  kstest::ScopedEnv sync_{"KS_HD_SYNC", "1"};
  kstest::ScopedEnv dump_{"KS_HD_DUMP", nullptr}, raw_{"KS_HD_RAW", nullptr}, verbose_{"KS_VERBOSE", nullptr};
};

TEST(KS_EDITION_NAME(HdHash), WordsInTheirOrderNotTheRectangle) {
  const u16 words[] = {0x1234, 0xFFFF, 0x0000};
  EXPECT_EQ(PC_HdUploadHash(words, 3), 0x65fa9f9736e0b59aull);
  EXPECT_EQ(PC_HdUploadHash(words, 0), 0x14650fb0739d0383ull);
  const u16 swapped[] = {0xFFFF, 0x1234, 0x0000};
  EXPECT_NE(PC_HdUploadHash(swapped, 3), PC_HdUploadHash(words, 3));
}

TEST_F(HdFixture, UploadWithAnImageBecomesALiveLoadedRegion) {
  const u64 hash = HashOf(Words(16, 8, 0x0101));
  AddImage(hash, 64, 16, Solid(64, 16, Rgba(255, 0, 0)));
  testing::internal::CaptureStderr();
  {
    kstest::ScopedEnv verbose("KS_VERBOSE", "1");
    Upload(32, 4, 16, 8, Words(16, 8, 0x0101));
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[HD] REPLACED " + HashName(hash) + " rect=(32,4) 16x8w hd=64x16 src=" + images_ + " (sync)\n");
  ASSERT_EQ(gHdRegionCount, 1);
  const HdRegion& r = gHdRegions[0];
  EXPECT_EQ(r.hash, hash);
  EXPECT_EQ(r.x, 32);
  EXPECT_EQ(r.w, 16);
  EXPECT_EQ(r.live, 1);
  EXPECT_EQ(r.hdWidth, 64);
  ASSERT_NE(r.hdPixels.load(), nullptr);
  EXPECT_EQ(r.hdPixels.load()[0], 31);
  EXPECT_EQ(r.sourceDir, PC_HdPackEnvDir());
  EXPECT_EQ(gHdReplacementCount, 1);
  // A picture with no image gets no region while nothing is dumped.
  Upload(200, 0, 4, 4, Words(4, 4, 7));
  EXPECT_EQ(gHdRegionCount, 1);
}

TEST_F(HdFixture, OverlapRuleRetiresAndRevivesRegions) {
  const auto p = Words(16, 16, 1), q = Words(16, 16, 2);
  AddImage(HashOf(p), 32, 32, Solid(32, 32, Rgba(0, 255, 0)));
  AddImage(HashOf(q), 32, 32, Solid(32, 32, Rgba(0, 0, 255)));
  const u64 hp = Upload(0, 0, 16, 16, p);
  const HdRegion* rp = RegionOf(hp);
  ASSERT_NE(rp, nullptr);
  EXPECT_EQ(rp->live, 1);
  Upload(0, 0, 0, 16, Words(1, 16, 9));  // empty: neither hashes nor retires
  Upload(0, 0, 16, -1, Words(1, 1, 9));
  EXPECT_EQ(rp->live, 1);
  const u64 hq = Upload(8, 8, 16, 16, q);  // over part of P
  const HdRegion* rq = RegionOf(hq);
  ASSERT_NE(rq, nullptr);
  EXPECT_EQ(rp->live, 0);
  EXPECT_EQ(rq->live, 1);
  Upload(300, 300, 16, 16, p);  // P's content elsewhere: its region keeps its first rectangle
  EXPECT_EQ(rp->live, 1);
  EXPECT_EQ(rp->x, 0);
  EXPECT_EQ(rq->live, 1);
  Upload(20, 20, 2, 2, Words(2, 2, 3));  // a picture without an image still retires Q
  EXPECT_EQ(rq->live, 0);
  EXPECT_EQ(rp->live, 1);
  EXPECT_EQ(gHdRegionCount, 2);
}

TEST_F(HdFixture, WithNoSourceUploadsOnlyRetire) {
  kstest::ScopedEnv noPack("KS_HD_PACK", nullptr);
  const std::string backgrounds = dir_ / ("hdpacks/" + std::string(kHdSerial) + "/backgrounds");
  kstest::WriteFile(dir_ / ("hdpacks/" + std::string(kHdSerial) + "/manifest.json"),
                    "{\"game\": \"" + std::string(kHdSerial) + "\", \"packVersion\": 2}");
  const auto p = Words(8, 8, 5);
  images_ = backgrounds;
  AddImage(HashOf(p), 16, 16, Solid(16, 16, Rgba(9, 9, 9)));
  testing::internal::CaptureStderr();
  const u64 hp = Upload(0, 0, 8, 8, p);
  testing::internal::GetCapturedStderr();
  const HdRegion* rp = RegionOf(hp);
  ASSERT_NE(rp, nullptr);
  EXPECT_EQ(rp->sourceDir, std::string_view(gHdPack.backgroundsDir));
  gHdPackOption = 0;  // the HD PACK row switched off
  Upload(4, 4, 2, 2, Words(2, 2, 1));
  EXPECT_EQ(rp->live, 0);
  Upload(0, 0, 8, 8, p);  // its own content, but no source is on
  EXPECT_EQ(rp->live, 0);
  gHdPackOption = 1;
  Upload(0, 0, 8, 8, p);
  EXPECT_EQ(rp->live, 1);
  EXPECT_NE(rp->hdPixels.load(), nullptr);  // kept from before
}

TEST_F(HdFixture, RegionCapWarnsOnceWhenEveryRegionIsLiveAndUploadsStillRetire) {
  kstest::ScopedEnv dump("KS_HD_DUMP", (dir_ / "dump").c_str());
  for (int i = 0; i < HD_MAX_REGIONS; i++) Upload(i % 1000, i / 1000, 1, 1, Words(1, 1, static_cast<u16>(i + 1)));
  ASSERT_EQ(gHdRegionCount, HD_MAX_REGIONS);
  testing::internal::CaptureStderr();
  const u64 none = Upload(0, 0, 1, 1, Words(1, 1, 9000));  // every region live: no record to take
  const u64 taken = Upload(1, 0, 1, 1, Words(1, 1, 9001));  // region 0 is retired now: its record is taken
  Upload(2, 0, 1, 1, Words(1, 1, 3));  // region 3 exists: found, no warning
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[HD] region cap 512 hit -- raise HD_MAX_REGIONS\n");
  EXPECT_EQ(gHdRegionCount, HD_MAX_REGIONS);
  EXPECT_EQ(RegionOf(none), nullptr);
  EXPECT_EQ(RegionOf(taken), &gHdRegions[0]);
  EXPECT_EQ(gHdRegions[0].live, 1);
  EXPECT_EQ(gHdRegions[0].x, 1);
  EXPECT_EQ(gHdRegions[1].live, 0);  // retired by the upload that took region 0's record
  EXPECT_EQ(gHdRegions[2].live, 1);
}

TEST_F(HdFixture, WebpFirstHdiWhenItFails) {
  const auto p = Words(4, 4, 1), q = Words(4, 4, 2);
  AddImage(HashOf(p), 8, 8, Solid(8, 8, Rgba(255, 0, 0)));
  AddImage(HashOf(p), 8, 8, Solid(8, 8, Rgba(0, 255, 0)), "hdi");
  kstest::WriteFile(images_ + "/" + HashName(HashOf(q)) + ".webp", "RIFF\x10\0\0\0WEBPVP8 junk");
  AddImage(HashOf(q), 8, 8, Solid(8, 8, Rgba(0, 255, 0)), "hdi");
  const HdRegion* rp = RegionOf(Upload(0, 0, 4, 4, p));
  const HdRegion* rq = RegionOf(Upload(10, 0, 4, 4, q));
  ASSERT_TRUE(rp && rq);
  EXPECT_EQ(rp->hdPixels.load()[0], MakePixel(31, 0, 0));
  EXPECT_EQ(rq->hdPixels.load()[0], MakePixel(0, 31, 0));
}

TEST_F(HdFixture, FailedSynchronousLoadLeavesNoRegion) {
  const auto p = Words(4, 4, 1);
  kstest::WriteFile(images_ + "/" + HashName(HashOf(p)) + ".hdi", "HDI1\x02\0\0\0\x02\0\0\0short");
  Upload(0, 0, 4, 4, p);
  EXPECT_EQ(gHdRegionCount, 0);
  EXPECT_EQ(gHdReplacementCount, 0);
}

// ---- memory held by images ----

// Decoded images stay within the bound: retired regions give theirs up
// first, the longest retired first; live regions keep theirs, and an image
// that does not fit beside them waits until it does.
TEST_F(HdFixture, RetiredImagesMakeRoomAndLiveOnesKeepTheirs) {
  constexpr int kSide = 32;  // 2 KiB of console pixels an image
  gHdHeldLimit = 3 * kSide * kSide * 2;
  std::vector<std::vector<u16>> p;
  for (u16 i = 0; i < 7; i++) {
    p.push_back(Words(16, 16, static_cast<u16>(100 + i)));
    AddImage(HashOf(p[i]), kSide, kSide, Solid(kSide, kSide, Rgba(8 * i, 0, 0)), "hdi");
  }
  const auto loaded = [](u64 hash) {
    const HdRegion* r = RegionOf(hash);
    return r && r->hdPixels.load() != nullptr;
  };
  testing::internal::CaptureStderr();
  const u64 h0 = Upload(0, 0, 16, 16, p[0]), h1 = Upload(100, 0, 16, 16, p[1]), h2 = Upload(200, 0, 16, 16, p[2]);
  const u64 h3 = Upload(0, 0, 16, 16, p[3]);    // retires P0, whose image makes room
  const u64 h4 = Upload(100, 0, 16, 16, p[4]);  // the same for P1
  EXPECT_FALSE(loaded(h0));
  EXPECT_FALSE(loaded(h1));
  EXPECT_TRUE(loaded(h2) && loaded(h3) && loaded(h4));
  const u64 h5 = Upload(300, 0, 16, 16, p[5]);  // three live images fill the bound: P5 waits
  EXPECT_FALSE(loaded(h5));
  EXPECT_TRUE(loaded(h2) && loaded(h3) && loaded(h4));
  EXPECT_EQ(RegionOf(h5)->live, 1);
  Upload(0, 0, 16, 16, p[0]);  // P0 again: read again, in place of the retired P3
  EXPECT_TRUE(loaded(h0));
  EXPECT_FALSE(loaded(h3));
  Upload(200, 0, 16, 16, Words(16, 16, 7));  // a picture without an image retires P2
  Upload(300, 0, 16, 16, p[5]);              // now P5 fits
  EXPECT_TRUE(loaded(h5) && loaded(h0) && loaded(h4));
  EXPECT_FALSE(loaded(h2));
  EXPECT_LE(PC_HdHeldBytes(), gHdHeldLimit);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[HD] decoded images reached 0 MiB -- releasing retired images first\n");
}

// Six hundred distinct uploads, each with a 2048 x 2048 image: past 512 the
// table takes retired regions' records, the images held stay within the
// documented bound, and every live region keeps its image. What the uploads
// took from the system (heap and blocks) is weighed after the first few
// images and after all of them: beyond the images the module counts as held,
// nothing it keeps grows with the number of images.
TEST_F(HdFixture, SixHundredLargeImagesStayWithinTheBound) {
  constexpr int kUploads = 600, kSlots = 16, kSide = 2048;
  // One image file; every upload's name is a link to it.
  const std::string image = dir_ / "large.hdi";
  kstest::WriteFile(image, HdiBytes(kSide, kSide, Solid(kSide, kSide, Rgba(200, 100, 50))));
  std::vector<u64> hashes;
  for (int i = 0; i < kUploads; i++) {
    const auto words = Words(16, 16, static_cast<u16>(1000 + i));
    hashes.push_back(HashOf(words));
    ASSERT_EQ(symlink(image.c_str(), (images_ + "/" + HashName(hashes.back()) + ".hdi").c_str()), 0);
  }
  testing::internal::CaptureStderr();
  const auto taken = [] { return kstest::HeapBytes() + static_cast<long long>(platform::BlockBytes()); };
  const long long before = taken();
  const auto upload = [](int i) { Upload(64 * (i % kSlots), 0, 16, 16, Words(16, 16, static_cast<u16>(1000 + i))); };
  for (int i = 0; i < kSlots; i++) upload(i);
  const long long fewHeld = PC_HdHeldBytes(), fewTaken = taken() - before;
  for (int i = kSlots; i < kUploads; i++) upload(i);
  const long long allHeld = PC_HdHeldBytes(), allTaken = taken() - before;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fewHeld, s64{kSlots} * kSide * kSide * 2);  // console pixels, two bytes each
  EXPECT_LE(allHeld, kHdHeldBytesMax);
  // Less than one image of slack: a single image kept past its release fails.
  EXPECT_LE(allTaken - allHeld, fewTaken - fewHeld + (1 << 20))
      << "taken beyond the held images: " << (fewTaken - fewHeld) << " B after " << kSlots << " images, "
      << (allTaken - allHeld) << " B after " << kUploads;
  EXPECT_EQ(gHdRegionCount, HD_MAX_REGIONS);
  for (int i = kUploads - kSlots; i < kUploads; i++) {
    const HdRegion* r = RegionOf(hashes[i]);
    ASSERT_NE(r, nullptr) << i;
    EXPECT_EQ(r->live, 1) << i;
    EXPECT_NE(r->hdPixels.load(), nullptr) << i;
    EXPECT_EQ(r->hdWidth, kSide) << i;
  }
  EXPECT_EQ(said, "[HD] decoded images reached 256 MiB -- releasing retired images first\n");
}

// ---- lookup ----

// One loaded, live region at words (64..95, 0..15): texels 128..191 of the
// 8-bit page at x = 0.
struct LookupCase {
  const char* name;
  int tpageMode;  // 0 4-bit, 1 8-bit, 2 15-bit
  s32 uMin, uMax, vMin, vMax;
  bool found;
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class KS_EDITION_NAME(HdLookup) : public HdFixture, public testing::WithParamInterface<LookupCase> {
 protected:
  void AddRegion(s32 live, bool loaded) {
    HdRegion& r = gHdRegions[gHdRegionCount++];
    r.hash = 1, r.x = 64, r.y = 0, r.w = 32, r.h = 16, r.live = live;
    r.hdWidth = 128, r.hdHeight = 32;
    r.sourceDir = images_.c_str();
    if (loaded) r.hdPixels.store(pixels_.data());
    gHdReplacementCount++;
  }
  // The regions hold this test's own pixels, which the reset must not release.
  void TearDown() override {
    for (HdRegion& r : gHdRegions) r.hdPixels.store(nullptr);
    HdFixture::TearDown();
  }
  std::vector<u16> pixels_ = std::vector<u16>(128 * 32, 0x1234);
};

TEST_P(KS_EDITION_NAME(HdLookup), BoxMeetsRegion) {
  const LookupCase& c = GetParam();
  gInternalScale = 2;
  AddRegion(1, true);
  const HdRegion* r = PC_HdRegionLookup(GetTPage(c.tpageMode, 0, 0, 0), c.uMin, c.uMax, c.vMin, c.vMax);
  EXPECT_EQ(r, c.found ? &gHdRegions[0] : nullptr);
}

INSTANTIATE(Cases, KS_EDITION_NAME(HdLookup),
            testing::Values(LookupCase{"Inside", 1, 130, 150, 2, 10, true},
                            LookupCase{"EndsOnFirstWord", 1, 0, 128, 0, 0, true},
                            LookupCase{"EndsBeforeFirstWord", 1, 0, 127, 0, 0, false},
                            LookupCase{"StartsOnLastWord", 1, 191, 255, 15, 40, true},
                            LookupCase{"StartsPastLastWord", 1, 192, 255, 0, 15, false},
                            LookupCase{"BelowLastRow", 1, 130, 150, 16, 20, false},
                            LookupCase{"FourBitPage", 0, 130, 150, 2, 10, false},
                            LookupCase{"FifteenBitPage", 2, 130, 150, 2, 10, false}),
            [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST_F(KS_EDITION_NAME(HdLookup), PendingDeadAndScaleOneSkipped) {
  const s32 tpage = GetTPage(1, 0, 0, 0);
  gInternalScale = 2;
  AddRegion(0, true);   // dead
  AddRegion(1, false);  // pending
  EXPECT_EQ(PC_HdRegionLookup(tpage, 130, 140, 0, 4), nullptr);
  AddRegion(1, true);
  EXPECT_EQ(PC_HdRegionLookup(tpage, 130, 140, 0, 4), &gHdRegions[2]);
  // At scale 1 only a language pack's regions are replaced; there is none here.
  gInternalScale = 1;
  EXPECT_EQ(PC_HdRegionLookup(tpage, 130, 140, 0, 4), nullptr);
  gInternalScale = 2;
  gHdPack.hdPackEnv = "";  // replacement switched off: the same
  EXPECT_EQ(PC_HdRegionLookup(tpage, 130, 140, 0, 4), nullptr);
}

// ---- drawing ----

TEST_F(HdFixture, ScaleTwoTriangleDrawsTheHdImageAndLeavesVideoMemory) {
  using namespace gputest;
  // An 8-bit picture of 64 x 16 texels (32 x 16 words) at (64, 0), palette at row 500.
  std::vector<u16> words(32 * 16);
  for (int i = 0; i < 32 * 16; i++) words[i] = static_cast<u16>(((2 * i) & 0xFF) | (((2 * i + 1) & 0xFF) << 8));
  for (int i = 0; i < 256; i++) Vram(i, 500) = MakePixel(i & 31, 0, 20);
  // The HD image: 128 x 32 distinct colours, blue 4..7 (the palette's is 20).
  std::vector<u32> rgba(128 * 32);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 128; x++) rgba[y * 128 + x] = Rgba((x % 32) << 3, y << 3, (4 + x / 32) << 3);
  AddImage(HashOf(words), 128, 32, rgba);
  Upload(64, 0, 32, 16, words);
  gInternalScale = 2;
  HiresBlock hires;
  const std::vector<u16> before(gVram, gVram + kVramPixels);
  const RasterTarget t = Hires(2);
  const RasterVertex a = {0, 0, 128, 0}, b = {64, 0, 192, 0}, c = {0, 16, 128, 16}, d = {64, 16, 192, 16};
  const s32 tpage8 = GetTPage(1, 0, 0, 0), clut = GetClut(0, 500);
  PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 1, tpage8, clut, 0, 0);
  std::set<u16> seen;
  for (int y = 0; y < 32; y++) {
    for (int x = 0; x < 128; x++) {
      const u16 p = hires.At(2, x, y);
      ASSERT_TRUE(PixelBlue(p) >= 4 && PixelBlue(p) <= 7) << x << "," << y;  // every pixel from the HD image
      seen.insert(p);
    }
  }
  EXPECT_GT(seen.size(), 64u * 16u);  // finer than the texels it replaces
  EXPECT_TRUE(std::equal(before.begin(), before.end(), gVram));
  // A native target never samples it either.
  const RasterTarget native = Native();
  PC_DrawPolygon(&native, &a, &b, &c, &d, 128, 128, 128, 1, tpage8, clut, 0, 0);
  EXPECT_EQ(PixelBlue(Vram(5, 5)), 20u);
}

// ---- conversion and readers ----

TEST(KS_EDITION_NAME(HdConvert), AlphaAndBlack) {
  const struct {
    u32 rgba;
    u16 pixel;
  } cases[] = {
      {Rgba(0, 0, 0), 0x0421},       {Rgba(7, 7, 7), 0x0421},          {Rgba(255, 255, 255, 127), 0},
      {Rgba(0, 0, 0, 0), 0},         {Rgba(0, 0, 0, 128), 0x0421},     {Rgba(255, 255, 255), 0x7FFF},
      {Rgba(248, 0, 0), 31},         {Rgba(0, 8, 0, 200), 1 << 5},     {Rgba(0, 0, 255), 31 << 10},
      {Rgba(200, 100, 50), MakePixel(25, 12, 6)},
  };
  // The cases four times over: the converter's wide steps and its tail.
  std::vector<u32> in;
  for (int round = 0; round < 4; round++)
    for (const auto& c : cases) in.push_back(c.rgba);
  u16* out = PC_HdConvertRgba(in.data(), static_cast<s32>(in.size()));
  ASSERT_NE(out, nullptr);
  const size_t n = std::size(cases);
  for (size_t i = 0; i < in.size(); i++) EXPECT_EQ(out[i], cases[i % n].pixel) << i << " " << std::hex << cases[i % n].rgba;
  free(out);
}

struct ReaderCase {
  const char* name;
  const char* ext;
  std::string bytes;  // "sparse:N:HEADER" makes a sparse file of N bytes starting with HEADER
  int width, height;  // 0: refused
};
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class KS_EDITION_NAME(HdReaders) : public testing::TestWithParam<ReaderCase> {};

std::string HdiHeader(u32 w, u32 h) { return HdiBytes(w, h, {}); }

TEST_P(KS_EDITION_NAME(HdReaders), LimitsAndDamage) {
  const ReaderCase& c = GetParam();
  // 128 MiB through the sanitizers: once is enough, both editions share the reader.
  if (kJapanese && std::string(c.name) == "HdiLargest") GTEST_SKIP() << "read by the other edition's copy";
  kstest::TempDir dir;
  const u64 hash = 0xabcdef0123456789ull;
  const std::string path = dir / (HashName(hash) + "." + c.ext);
  if (c.bytes.rfind("sparse:", 0) == 0) {
    const size_t colon = c.bytes.find(':', 7);
    kstest::WriteFile(path, c.bytes.substr(colon + 1));
    std::filesystem::resize_file(path, std::stoull(c.bytes.substr(7, colon - 7)));
  } else {
    kstest::WriteFile(path, c.bytes);
  }
  int w = -7, h = -7;
  u32* rgba = std::string(c.ext) == "hdi" ? PC_HdReadHdi(dir.path().c_str(), hash, &w, &h)
                                          : PC_HdReadWebp(dir.path().c_str(), hash, &w, &h);
  EXPECT_EQ(rgba != nullptr, c.width != 0);
  EXPECT_EQ(w, c.width ? c.width : -7);  // sizes written only on success
  EXPECT_EQ(h, c.width ? c.height : -7);
  free(rgba);
  EXPECT_EQ(PC_HdImageExists(dir.path().c_str(), hash), 1);
  EXPECT_EQ(PC_HdImageExists(dir.path().c_str(), hash + 1), 0);
}

const std::string kLargest = "sparse:" + std::to_string(12 + 8192ull * 4096 * 4) + ":" + HdiHeader(8192, 4096);

INSTANTIATE(
    Cases, KS_EDITION_NAME(HdReaders),
    testing::Values(ReaderCase{"HdiSmall", "hdi", HdiBytes(2, 1, {Rgba(1, 2, 3), Rgba(4, 5, 6)}), 2, 1},
                    ReaderCase{"HdiTrailingBytesIgnored", "hdi", HdiBytes(1, 1, {Rgba(1, 2, 3)}) + "tail", 1, 1},
                    ReaderCase{"HdiLargest", "hdi", kLargest, 8192, 4096},
                    ReaderCase{"HdiTooWide", "hdi", "sparse:100000:" + HdiHeader(8193, 1), 0, 0},
                    ReaderCase{"HdiTooTall", "hdi", "sparse:100000:" + HdiHeader(1, 8193), 0, 0},
                    ReaderCase{"HdiTooManyPixels", "hdi", HdiHeader(8192, 4097), 0, 0},
                    ReaderCase{"HdiZeroWidth", "hdi", HdiHeader(0, 4), 0, 0},
                    ReaderCase{"HdiBadMagic", "hdi", "HDI2" + HdiBytes(1, 1, {0}).substr(4), 0, 0},
                    ReaderCase{"HdiShortPixels", "hdi", HdiBytes(2, 2, {1, 2, 3}), 0, 0},
                    ReaderCase{"HdiShortHeader", "hdi", "HDI1\x01\0", 0, 0},
                    ReaderCase{"WebpSmall", "webp", WebpBytes(3, 2, Solid(3, 2, Rgba(1, 2, 3))), 3, 2},
                    ReaderCase{"WebpWidest", "webp", WebpBytes(8192, 1, Solid(8192, 1, Rgba(1, 2, 3))), 8192, 1},
                    ReaderCase{"WebpTooWide", "webp", WebpBytes(8193, 1, Solid(8193, 1, Rgba(1, 2, 3))), 0, 0},
                    ReaderCase{"WebpEmpty", "webp", "", 0, 0},
                    ReaderCase{"WebpDamaged", "webp", WebpBytes(3, 2, Solid(3, 2, Rgba(1, 2, 3))).substr(0, 20), 0, 0},
                    ReaderCase{"WebpLargerThanAnyImage", "webp",
                               "sparse:" + std::to_string(kHdWebpMaxBytes + 1) + ":" +
                                   WebpBytes(3, 2, Solid(3, 2, Rgba(1, 2, 3))),
                               0, 0}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// ---- dumps ----

TEST_F(HdFixture, EachRegionDumpedOnceInsideVideoMemory) {
  using namespace gputest;
  kstest::ScopedEnv noPack("KS_HD_PACK", nullptr);
  const std::string dumps = dir_ / "dumps";
  kstest::ScopedEnv dump("KS_HD_DUMP", dumps.c_str());
  kstest::ScopedEnv raw("KS_HD_RAW", "");
  // 8-bit words at the right edge: 16 of the 32 words lie past column 1023.
  std::vector<u16> words(32 * 2);
  for (size_t i = 0; i < words.size(); i++) words[i] = static_cast<u16>(0x0100 | (i & 0xFF));  // texels i, 1
  // The palette at column 1008, row 511: entries 16 and up lie past the edge.
  for (int i = 0; i < 16; i++) Vram(1008 + i, 511) = MakePixel(i, 31, 0);
  const u64 hash = Upload(1008, 100, 32, 2, words);
  ASSERT_EQ(gHdRegionCount, 1);  // a dump-only region
  EXPECT_EQ(gHdRegions[0].hdPixels.load(), nullptr);
  const std::string rawPath = dumps + "/" + HashName(hash) + "_32x2.raw";
  EXPECT_EQ(kstest::ReadFile(rawPath), std::string(reinterpret_cast<const char*>(words.data()), words.size() * 2));

  const RasterTarget t = Native(0, 0, 64, 64);
  const RasterVertex a = {0, 0, 96, 100}, b = {8, 0, 104, 100}, c = {0, 2, 96, 102}, d = {8, 2, 104, 102};
  const s32 tpage = GetTPage(1, 0, 960, 0), clut = GetClut(1008, 511);
  testing::internal::CaptureStderr();
  PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 1, tpage, clut, 0, 0);
  PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 1, tpage, clut, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[HD] DUMP " + HashName(hash) + " 64x2 tp1 clut(1008,511)\n");
  const std::string ppm = kstest::ReadFile(dumps + "/" + HashName(hash) + "_64x2.ppm");
  const std::string header = "P6\n64 2\n255\n";
  ASSERT_EQ(ppm.size(), header.size() + 64 * 2 * 3);
  EXPECT_EQ(ppm.substr(0, header.size()), header);
  auto texel = [&](int x, int y) { return ppm.substr(header.size() + (y * 64 + x) * 3, 3); };
  EXPECT_EQ(texel(0, 0), std::string("\x00\xf8\x00", 3));  // palette entry 0
  EXPECT_EQ(texel(1, 0), std::string("\x08\xf8\x00", 3));  // entry 1
  EXPECT_EQ(texel(6, 0), std::string("\x18\xf8\x00", 3));  // word 3: entry 3
  EXPECT_EQ(texel(40, 0), std::string(3, '\0'));           // word 20 lies past column 1023
  EXPECT_EQ(texel(10, 1), std::string(3, '\0'));           // word 37's low byte: entry 37, past the edge
  EXPECT_EQ(texel(11, 1), std::string("\x08\xf8\x00", 3));  // its high byte: entry 1
}

TEST_F(HdFixture, DumpPathTooLongIsRefusedNotCut) {
  using namespace gputest;
  kstest::ScopedEnv noPack("KS_HD_PACK", nullptr);
  std::string dumps = dir_.path();
  while (dumps.size() < 570) dumps += "/" + std::string(std::min<size_t>(100, 575 - dumps.size()), 'd');
  std::filesystem::create_directories(dumps);
  kstest::ScopedEnv dump("KS_HD_DUMP", dumps.c_str());
  kstest::ScopedEnv raw("KS_HD_RAW", "1");
  const u64 hash = Upload(0, 100, 4, 2, Words(4, 2, 0x0101));
  const RasterTarget t = Native(0, 0, 64, 64);
  const RasterVertex a = {0, 0, 0, 100}, b = {8, 0, 8, 100}, c = {0, 2, 0, 102}, d = {8, 2, 8, 102};
  testing::internal::CaptureStderr();
  PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 1, GetTPage(1, 0, 0, 0), GetClut(0, 500), 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[HD] dump path too long for " + HashName(hash) + "\n");
  EXPECT_TRUE(std::filesystem::is_empty(dumps));
  EXPECT_EQ(gHdRegions[0].dumped.load(), 1);
}

}  // namespace
}  // namespace KS_EDITION_NS
