// ks-xa-render on small raw sector files written by the disc builder.
#include <gtest/gtest.h>

#include <string>

#include "base/types.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/disc_builder.h"
#include "tools/discbuilder/xa_audio.h"

namespace {

std::string Tool() { return kstest::BuildDir() + "/tools/xarender/ks-xa-render"; }

// Assembles an unsigned little-endian value from `bytes` bytes at offset `at`, walking from the
// highest byte down; for example, the bytes D4 49 00 00 give 0x49D4, which is 18900.
u32 Le(const std::string& b, size_t at, int bytes) {
  u32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<u8>(b[at + i]);
  return v;
}

// Every call writes to "in.raw" inside `dir`, so two inputs need two directories.
std::string WriteSectors(const kstest::TempDir& dir, const ksdisc::DiscBuilder& disc) {
  const std::string path = dir / "in.raw";
  std::string err;
  // EXPECT rather than ASSERT, so the path is still returned and the failure is recorded while the
  // test goes on.
  EXPECT_TRUE(disc.Write(path, &err)) << err;
  return path;
}

TEST(XaRenderTool, RendersTheChosenChannel) {
  kstest::TempDir dir;
  ksdisc::DiscBuilder disc;
  ksdisc::XaRegion r;
  r.coding = ksdisc::kXaHalfRate;  // mono, 18,900 Hz
  r.sectorsPerChannel = 3;
  r.toneHz[2] = 500;
  ksdisc::PutXaRegion(&disc, r);  // 24 sectors, 3 of channel 2
  // One non-audio sector after the 24 audio ones makes 25 sectors in all, which is why each
  // expected line sums to 25 (3 + 22, 24 + 1).
  disc.PutData(24, "data", 4);
  const struct {
    const char* args;
    const char* line;
    // Expected sample frames in the WAV data; each decoded sector adds 4032.
    u32 frames;
  } cases[] = {
      {" --channel 2", "ks-xa-render: 3 sectors decoded, 22 refused", 3 * 4032},
      {" --file 1 --channel 2", "ks-xa-render: 3 sectors decoded, 22 refused", 3 * 4032},
      {"", "ks-xa-render: 24 sectors decoded, 1 refused", 24 * 4032},
  };
  // The input is written once and shared by all cases; out.wav is overwritten on each pass.
  const std::string in = WriteSectors(dir, disc);
  for (const auto& c : cases) {
    std::string out;
    const std::string wav = dir / "out.wav";
    // Standard error is merged into `out` so that the tool's summary line can be searched.
    EXPECT_EQ(kstest::RunCommand(Tool() + " " + in + " " + wav + c.args + " 2>&1", &out), 0) << out;
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    const std::string w = kstest::ReadFile(wav);
    // A 44-byte header is needed before reading the channel count at 22, the rate at 24 and the
    // data size at 40.
    ASSERT_GE(w.size(), 44u);
    EXPECT_EQ(Le(w, 22, 2), 1u);       // channels
    EXPECT_EQ(Le(w, 24, 4), 18900u);  // rate
    // Two bytes per mono frame.
    EXPECT_EQ(Le(w, 40, 4), c.frames * 2) << c.args;
  }
}

TEST(XaRenderTool, RefusesWhatItCannotRender) {
  kstest::TempDir dir;
  ksdisc::DiscBuilder mixed;
  ksdisc::PutXaSector(&mixed, 0, 1, 0, ksdisc::kXaStereo, nullptr);
  ksdisc::PutXaSector(&mixed, 1, 1, 0, 0x00, nullptr);  // mono after stereo
  const std::string mixedIn = WriteSectors(dir, mixed);
  ksdisc::DiscBuilder none;
  none.PutData(0, "data", 4);
  // A separate directory keeps this input from overwriting mixedIn's in.raw.
  kstest::TempDir dir2;
  const std::string noneIn = WriteSectors(dir2, none);
  const std::string fifo = dir / "fifo.raw";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const struct {
    std::string args;
    int status;
    std::string line;
  } cases[] = {
      {mixedIn + " " + (dir / "a.wav"), 1, "sector 1 is 37800 Hz mono, the file is 37800 Hz stereo: stopped"},
      {noneIn + " " + (dir / "b.wav"), 1, "ks-xa-render: 0 sectors decoded, 1 refused"},
      {noneIn + " " + (dir / "c.wav") + " --channel 9x", 2, "usage: ks-xa-render"},
      {noneIn + " " + (dir / "c.wav") + " --channel -2", 2, "usage: ks-xa-render"},
      {noneIn + " " + (dir / "c.wav") + " --file 256", 2, "usage: ks-xa-render"},
      {noneIn + " " + (dir / "c.wav") + " --file 4294967295", 2, "usage: ks-xa-render"},
      {(dir / "missing.raw") + " " + (dir / "d.wav"), 1, "cannot read"},
      // A device would never end, a FIFO would block: refused at once.
      {"/dev/zero " + (dir / "e.wav"), 2, "ks-xa-render: cannot read /dev/zero: not a regular file"},
      {fifo + " " + (dir / "f.wav"), 2, "ks-xa-render: cannot read " + fifo + ": not a regular file"},
  };
  for (const auto& c : cases) {
    std::string out;
    // The timeout bounds a run that would block on the FIFO. Status 1 marks a failed render, and 2
    // marks bad arguments or refused input.
    EXPECT_EQ(kstest::RunCommand("timeout 60 " + Tool() + " " + c.args + " 2>&1", &out), c.status) << c.args;
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
  }
}

}  // namespace
