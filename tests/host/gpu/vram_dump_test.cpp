/*
 * Tests the video-memory dump that frame drawing through DrawOTag performs. KS_VRAM_DUMP sets how
 * many frames lie between dumps, KS_VRAM_DUMP_MAX caps their number, and KS_VRAM_DUMP_DIR sets the
 * folder. Each dump is a binary PPM of the whole 1024x512 memory, named by dump index and frame
 * number and announced on standard error along with any failure. A requested one-off dump is also
 * checked, and so is the PPM writer on its own against devices, missing folders and links.
 */
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/gpu/pixel.h"
#include "host/gpu/ppm_write.h"
#include "host/gpu/vram_dump.h"
#include "tests/host/gpu/gpu_test.h"
#include "tests/support/test_support.h"

namespace KS_EDITION_NS {
namespace {
using namespace gputest;

class KS_EDITION_NAME(VramDump) : public testing::Test {
 protected:
  // The period is left to each test, so a test that sets no KS_VRAM_DUMP gets no dumps.
  void SetUp() override { setenv("KS_VRAM_DUMP_DIR", dir.path().c_str(), 1); }
  // Runs n frames and returns what they printed.
  std::string Frames(int n) {
    testing::internal::CaptureStderr();
    OtToken link = 0;
    // Each DrawOTag call with a zero token counts as one frame.
    for (int i = 0; i < n; i++) DrawOTag(&link);
    return testing::internal::GetCapturedStderr();
  }
  std::string Name(int index, int frame) {
    char buf[64];
    // For example, Name(1, 11) is "ks_vram_00001_f000011.ppm" in the temporary folder.
    snprintf(buf, sizeof buf, "ks_vram_%05d_f%06d.ppm", index, frame);
    return dir / buf;
  }
  kstest::TempDir dir;
};

TEST_F(KS_EDITION_NAME(VramDump), EveryFrameWritesTheWholeVideoMemory) {
  setenv("KS_VRAM_DUMP", "1", 1);
  Vram(0, 0) = 0x7FFF;
  Vram(1, 0) = 0x8000;
  Vram(1023, 511) = MakePixel(1, 2, 3);
  const std::string out = Frames(2);
  EXPECT_EQ(out, "[vramdump] armed: every 1 frame(s), max=capped, dir=" + dir.path() +
                     " (~1.5 MB/frame)\n[vramdump] wrote " + Name(0, 1) + "\n[vramdump] wrote " + Name(1, 2) + "\n");
  const std::string ppm = kstest::ReadFile(Name(0, 1));
  const std::string header = "P6\n1024 512\n255\n";
  ASSERT_EQ(ppm.size(), header.size() + 1024 * 512 * 3);
  EXPECT_EQ(ppm.compare(0, header.size(), header), 0);
  const u8* px = reinterpret_cast<const u8*>(ppm.data() + header.size());
  // Each 5-bit channel is shifted left by 3, so 31 becomes 248 (0xF8). The top bit of 0x8000 is
  // not a colour, so that pixel is black.
  EXPECT_EQ(std::string(px, px + 6), std::string("\xF8\xF8\xF8\0\0\0", 6));  // 0x7FFF, then 0x8000
  const u8* last = px + (1024 * 512 - 1) * 3;
  // MakePixel(1,2,3) becomes 8, 16, 24 for the same reason.
  EXPECT_EQ(last[0], 8);
  EXPECT_EQ(last[1], 16);
  EXPECT_EQ(last[2], 24);
}

TEST_F(KS_EDITION_NAME(VramDump), PeriodAndLimit) {
  // With a period of 10, dumps fall on frames 1, 11 and 21. A maximum of 2 stops the third.
  setenv("KS_VRAM_DUMP", "10", 1);
  setenv("KS_VRAM_DUMP_MAX", "2", 1);
  const std::string out = Frames(25);
  EXPECT_NE(out.find("every 10 frame(s), max=capped"), std::string::npos);
  EXPECT_TRUE(kstest::FileExists(Name(0, 1)));
  EXPECT_TRUE(kstest::FileExists(Name(1, 11)));
  EXPECT_FALSE(kstest::FileExists(Name(2, 21)));
}

TEST_F(KS_EDITION_NAME(VramDump), NoLimitSaysUnlimited) {
  setenv("KS_VRAM_DUMP", "3", 1);
  // A maximum of 0 lifts the cap, and a period of 3 dumps on frames 1 and 4.
  setenv("KS_VRAM_DUMP_MAX", "0", 1);
  EXPECT_NE(Frames(4).find("max=UNLIMITED"), std::string::npos);
  EXPECT_TRUE(kstest::FileExists(Name(1, 4)));
}

class KS_EDITION_NAME(VramDumpOff) : public testing::TestWithParam<const char*> {};

TEST_P(KS_EDITION_NAME(VramDumpOff), NoDumpsAndNoArmingLine) {
  kstest::TempDir dir;
  setenv("KS_VRAM_DUMP_DIR", dir.path().c_str(), 1);
  if (GetParam()) setenv("KS_VRAM_DUMP", GetParam(), 1);
  testing::internal::CaptureStderr();
  OtToken link = 0;
  DrawOTag(&link);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(kstest::FileExists(dir / "ks_vram_00000_f000001.ppm"));
}

// Unset, zero, negative and non-numeric periods all leave dumping off, with no arming line.
KS_INSTANTIATE_TEST_SUITE_P(Values, KS_EDITION_NAME(VramDumpOff),
                            testing::Values(nullptr, "0", "-3", "x"));

TEST(KS_EDITION_NAME(VramDumpCwd), EmptyDirMeansTheWorkingDirectory) {
  kstest::TempDir dir;
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  setenv("KS_VRAM_DUMP", "1", 1);
  // An empty folder means the working directory, and the file names are then printed without a
  // folder.
  setenv("KS_VRAM_DUMP_DIR", "", 1);
  testing::internal::CaptureStderr();
  OtToken link = 0;
  DrawOTag(&link);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("dir=cwd"), std::string::npos);
  EXPECT_NE(out.find("[vramdump] wrote ks_vram_00000_f000001.ppm\n"), std::string::npos);
  EXPECT_TRUE(kstest::FileExists(dir / "ks_vram_00000_f000001.ppm"));
  ASSERT_EQ(chdir(old), 0);
}

TEST_F(KS_EDITION_NAME(VramDump), FailedWriteIsReportedAsFailed) {
  setenv("KS_VRAM_DUMP", "1", 1);
  // Files may not grow past 64 KiB: the dump can be created but not written.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 65536;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string out = Frames(1);
  // The limit is restored before the checks, so a failed check cannot leave it in force.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(out.find("[vramdump] wrote"), std::string::npos) << out;
  EXPECT_NE(out.find("[vramdump] write failed: " + Name(0, 1) + ": File too large\n"), std::string::npos) << out;
}

TEST_F(KS_EDITION_NAME(VramDump), UncreatableFileIsReportedWithItsReason) {
  setenv("KS_VRAM_DUMP", "1", 1);
  setenv("KS_VRAM_DUMP_DIR", (dir / "missing/folder").c_str(), 1);
  const std::string out = Frames(1);
  EXPECT_EQ(out.find("wrote"), std::string::npos);
  // A missing folder is reported with the system's reason for ENOENT.
  EXPECT_NE(out.find("[vramdump] cannot create " + (dir / "missing/folder") + "/ks_vram_00000_f000001.ppm: " +
                     std::strerror(ENOENT) + "\n"),
            std::string::npos)
      << out;
}

// A folder whose dump names run past 511 characters: each dump is refused
// with its line; cut to 511 they would name the file at that length, which
// the picture would replace.
TEST_F(KS_EDITION_NAME(VramDump), ANameTooLongIsRefusedNeverCut) {
  setenv("KS_VRAM_DUMP", "1", 1);
  const std::string file = kstest::FileWithPathLength(dir.path(), 511, "the player's file\n");
  setenv("KS_VRAM_DUMP_DIR", file.c_str(), 1);
  const std::string out = Frames(1);
  EXPECT_TRUE(kstest::ReadFile(file) == "the player's file\n") << "the file at 511 characters was replaced";
  EXPECT_NE(out.find("[vramdump] cannot create " + file +
                     "/ks_vram_00000_f000001.ppm: the name is longer than 511 characters\n"),
            std::string::npos)
      << out;
}

// Setting the request dumps once with no KS_VRAM_DUMP. The index starts at 90000 and the request
// is cleared afterwards.
TEST_F(KS_EDITION_NAME(VramDump), RequestedDumpCountsFromNinetyThousand) {
  gVramDumpRequest = 1;
  Frames(1);
  EXPECT_TRUE(kstest::FileExists(Name(90000, 1)));
  EXPECT_EQ(gVramDumpRequest, 0);
}

// A picture goes through the writer: never into a device (the full device
// included) nor a missing folder, and never through a link at its name.
TEST(KS_EDITION_NAME(Ppm), NeverIntoADeviceAMissingFolderOrThroughALink) {
  const u16 pixels[4] = {1, 2, 3, 4};
  EXPECT_EQ(PC_WritePpm15("/dev/full", pixels, 2, 2, 2), PpmResult::kNotCreated);
  EXPECT_EQ(PC_WritePpm15("/nonexistent-folder/x.ppm", pixels, 2, 2, 2), PpmResult::kNotCreated);
  kstest::TempDir dir;
  const std::string victim = dir / "victim", link = dir / "x.ppm";
  kstest::WriteFile(victim, "the link's target\n");
  std::filesystem::create_symlink(victim, link);
  // Writing to the link's name succeeds, but the target keeps its text while the name now holds a
  // PPM: the link itself is replaced.
  EXPECT_EQ(PC_WritePpm15(link.c_str(), pixels, 2, 2, 2), PpmResult::kWritten);
  EXPECT_EQ(kstest::ReadFile(victim), "the link's target\n");
  EXPECT_EQ(kstest::ReadFile(link).substr(0, 2), "P6");
}

}  // namespace
}  // namespace KS_EDITION_NS
