// ks-mdec runs the game's decoder on one frame file and writes a PPM.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

std::string Tool() { return kstest::BuildDir() + "/tools/mdec/ks-mdec"; }

// Both frames are built with explicit lengths because they contain zero bytes, where a C string
// would stop.
const std::string kTenBitFrame("\x00\x00\x00\x38\x01\x00\x02\x00\x20\x0a\x19\xa2\x92\x21\x21\x19\x00\x92", 18);
const std::string kDiffFrame("\x00\x00\x00\x38\x01\x00\x03\x00\xba\xea\xcd\xae\x48\x29", 14);

TEST(MdecTool, ReferenceFramesGiveTheirColour) {
  // Each frame, decoded as 16 x 16, must give 160,136,168 in every pixel. ASSERT stops at the
  // first wrong pixel instead of reporting all 256.
  for (const std::string& frame : {kTenBitFrame, kDiffFrame}) {
    kstest::TempDir dir;
    kstest::WriteFile(dir / "f.bin", frame);
    std::string out;
    // The arguments are the input frame, width, height and output PPM. A good decode prints
    // "result 0" and exits 0.
    ASSERT_EQ(kstest::RunCommand(Tool() + " " + (dir / "f.bin") + " 16 16 " + (dir / "f.ppm"), &out), 0) << out;
    EXPECT_EQ(out, "result 0\n");
    const std::string ppm = kstest::ReadFile(dir / "f.ppm");
    const std::string header = "P6\n16 16\n255\n";
    ASSERT_EQ(ppm.size(), header.size() + 16 * 16 * 3);
    EXPECT_EQ(ppm.substr(0, header.size()), header);
    for (std::size_t i = header.size(); i < ppm.size(); i += 3) {
      ASSERT_EQ(static_cast<unsigned char>(ppm[i]), 160) << i;
      ASSERT_EQ(static_cast<unsigned char>(ppm[i + 1]), 136) << i;
      ASSERT_EQ(static_cast<unsigned char>(ppm[i + 2]), 168) << i;
    }
  }
}

TEST(MdecTool, FailuresAndBadArguments) {
  kstest::TempDir dir;
  std::string badMagic = kTenBitFrame;
  // Changing the fourth byte makes the tool report result -2. Keeping only the first seven bytes
  // gives result -1. Both exit with status 1.
  badMagic[3] = 0x37;
  kstest::WriteFile(dir / "bad.bin", badMagic);
  kstest::WriteFile(dir / "short.bin", kTenBitFrame.substr(0, 7));
  kstest::WriteFile(dir / "good.bin", kTenBitFrame);
  // A FIFO and a device would block the tool or grow it without end; a frame
  // past 64 MiB is none (sparse here). Each is refused at once.
  ASSERT_EQ(mkfifo((dir / "fifo.bin").c_str(), 0644), 0);
  kstest::WriteFile(dir / "huge.bin", kTenBitFrame);
  // 64 << 20 is 67108864, so one byte more makes the file just too large while it uses no disk
  // blocks.
  ASSERT_EQ(truncate((dir / "huge.bin").c_str(), (64 << 20) + 1), 0);
  struct Case {
    std::string args;
    int status;
    std::string firstLine;  // "" when the output is not checked
  } cases[] = {
      {(dir / "bad.bin") + " 16 16 " + (dir / "o1.ppm"), 1, "result -2"},
      {(dir / "short.bin") + " 16 16 " + (dir / "o2.ppm"), 1, "result -1"},
      {(dir / "good.bin") + " 0 16 " + (dir / "o3.ppm"), 2, ""},
      {(dir / "good.bin") + " 16 x " + (dir / "o4.ppm"), 2, ""},
      {(dir / "missing.bin") + " 16 16 " + (dir / "o5.ppm"), 1,
       "ks-mdec: cannot open " + (dir / "missing.bin") + ": No such file or directory"},
      {(dir / "good.bin") + " 16 16", 2, ""},
      {"/dev/zero 16 16 " + (dir / "o7.ppm"), 2, "ks-mdec: cannot open /dev/zero: not a regular file"},
      {(dir / "fifo.bin") + " 16 16 " + (dir / "o8.ppm"), 2,
       "ks-mdec: cannot open " + (dir / "fifo.bin") + ": not a regular file"},
      {(dir / "huge.bin") + " 16 16 " + (dir / "o9.ppm"), 2,
       "ks-mdec: cannot open " + (dir / "huge.bin") + ": larger than 67108864 bytes"},
  };
  // n follows the cases, so case k checks that o<k>.ppm was never written. The case with no output
  // path checks o6.ppm, which no argument names.
  int n = 0;
  for (const Case& c : cases) {
    std::string out;
    // timeout stops a tool that blocks on the FIFO or keeps reading /dev/zero from hanging the
    // test. Its exit status would then differ from the expected one.
    EXPECT_EQ(kstest::RunCommand("timeout 60 " + Tool() + " " + c.args, &out), c.status) << c.args << "\n" << out;
    if (!c.firstLine.empty()) EXPECT_EQ(out.substr(0, out.find('\n')), c.firstLine) << c.args;
    EXPECT_FALSE(kstest::FileExists(dir / ("o" + std::to_string(++n) + ".ppm"))) << c.args;
  }
}

}  // namespace
