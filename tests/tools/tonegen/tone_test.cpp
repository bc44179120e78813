// ks-tone renders a test tone through the real voice path into a WAV file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/types.h"
#include "tests/support/test_support.h"

namespace {

u32 Le(const std::string& b, size_t at, int bytes) {
  u32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<u8>(b[at + i]);
  return v;
}

s16 Sample(const std::string& b, size_t index) { return static_cast<s16>(Le(b, 44 + 2 * index, 2)); }

std::string Tool() { return kstest::BuildDir() + "/tools/tonegen/ks-tone"; }

TEST(TonegenTool, WritesA44kStereoToneThatIsNotSilent) {
  kstest::TempDir dir;
  const std::string wav = dir / "tone.wav";
  std::string output;
  ASSERT_EQ(kstest::RunCommand(Tool() + " " + wav + " --seconds 1 --hz 440", &output), 0) << output;
  const std::string b = kstest::ReadFile(wav);
  ASSERT_GT(b.size(), 44u);
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le(b, 20, 2), 1u);  // PCM
  EXPECT_EQ(Le(b, 22, 2), 2u);  // stereo
  EXPECT_EQ(Le(b, 24, 4), 44100u);
  EXPECT_EQ(Le(b, 34, 2), 16u);
  EXPECT_EQ(b.substr(36, 4), "data");
  const u32 bytes = Le(b, 40, 4);
  ASSERT_EQ(bytes, b.size() - 44);
  const size_t frames = bytes / 4;
  ASSERT_GE(frames, 44100u);

  // The held part: loud, and a 440 Hz tone crosses zero 880 times a second.
  int peak = 0, crossings = 0;
  for (size_t f = 4410; f < 4410 + 44100 / 2; ++f) {
    const s16 left = Sample(b, 2 * f);
    peak = std::max(peak, std::abs(static_cast<int>(left)));
    crossings += (left < 0) != (Sample(b, 2 * f + 2) < 0);
    EXPECT_EQ(left, Sample(b, 2 * f + 1)) << "frame " << f;  // centred: both sides alike
  }
  EXPECT_GT(peak, 8000);
  EXPECT_NEAR(crossings, 440, 4);
  // The release fades out to silence at the end.
  EXPECT_EQ(Sample(b, 2 * (frames - 1)), 0);
}

TEST(TonegenTool, RefusesBadArguments) {
  kstest::TempDir dir;
  EXPECT_EQ(kstest::RunCommand(Tool(), nullptr), 2);
  // Out of range, not a number, or not wholly a number: the usage, status 2, no file.
  for (const char* args : {"--hz 5000", "--hz nan", "--hz -nan", "--hz inf", "--hz 440x", "--seconds nan",
                           "--seconds inf", "--seconds 1e400", "--seconds 0", "--seconds 601", "--seconds 2s",
                           "--hz 0x1p9"}) {
    std::string out;
    EXPECT_EQ(kstest::RunCommand(Tool() + " " + (dir / "x.wav") + " " + args, &out), 2) << args;
    EXPECT_NE(out.find("usage: ks-tone"), std::string::npos) << args << "\n" << out;
    EXPECT_FALSE(kstest::FileExists(dir / "x.wav")) << args;
  }
  std::string out;
  kstest::RunCommand(Tool() + " " + (dir / "x.wav") + " --hz nan", &out);
  EXPECT_NE(out.find("ks-tone: --hz must lie between 11 and 1378"), std::string::npos) << out;
}

}  // namespace
