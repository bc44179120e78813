// ks-seqrender plays the demo disc's music through the real sound library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/types.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"

namespace {

// Reads an unsigned little-endian value of 1 to 4 bytes by folding from the last byte down; bytes
// 0x44 0xAC give 0xAC44, which is 44100.
u32 Le(const std::string& b, size_t at, int bytes) {
  u32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<u8>(b[at + i]);
  return v;
}

// Splits the file into lines with their newlines dropped.
std::vector<std::string> Lines(const std::string& path) {
  std::istringstream in(kstest::ReadFile(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Tool() { return kstest::BuildDir() + "/tools/seqrender/ks-seqrender"; }

// The demo deployment folder (both editions' samples), written once for the
// whole program, from the test run's shared deployments when it has them.
const std::string& Demo() {
  // The lambda runs on the first call only, and its folder is never deleted, so every test shares
  // it; a failed write is recorded as a test failure, yet the path is still returned.
  static kstest::TempDir* dir = [] {
    auto* d = new kstest::TempDir;
    std::string err;
    if (!ksdisc::WriteDemoDeploy(d->path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err)) ADD_FAILURE() << err;
    return d;
  }();
  return dir->path();
}

// Root mean square of the left channel over [from, to) seconds.
double Rms(const std::string& wav, double from, double to) {
  // A 44-byte header comes first, then 4 bytes per frame: two 16-bit channels, left first, read as
  // signed. The window 1 to 2 seconds covers frames 44100 to 88199; a window past the end gives n
  // of 0 and returns 0.0.
  const size_t frames = (wav.size() - 44) / 4;
  double sum = 0;
  size_t n = 0;
  for (size_t f = static_cast<size_t>(from * 44100); f < frames && f < static_cast<size_t>(to * 44100); ++f, ++n) {
    const double s = static_cast<s16>(Le(wav, 44 + 4 * f, 2));
    sum += s * s;
  }
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

TEST(SeqrenderTool, DemoMusicOfBothEditionsIsNotSilent) {
  for (const char* edition : {"us", "jp"}) {
    kstest::TempDir dir;
    const std::string s = Demo() + "/samples/" + edition + "/";
    const std::string wav = dir / "music.wav";
    std::string output;
    // The command runs in the temporary folder so the ks_seq_log.txt that KS_SEQ_LOG asks for
    // lands there; without --offset the tool finds no sequence at byte 0 of track0.seq, as the
    // refusal test shows.
    ASSERT_EQ(kstest::RunCommand("cd " + dir.path() + " && KS_SEQ_LOG=1 " + Tool() + " " + s + "bank1.vh " + s +
                                     "bank1.vb " + s + "track0.seq " + wav + " --offset 1360",
                                 &output),
              0)
        << output;
    const std::string b = kstest::ReadFile(wav);
    ASSERT_GT(b.size(), 44u) << edition;
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // Channel count at byte 22, sample rate at 24, and data size at 40, which must equal every
    // byte after the header.
    EXPECT_EQ(Le(b, 22, 2), 2u);
    EXPECT_EQ(Le(b, 24, 4), 44100u);
    EXPECT_EQ(Le(b, 40, 4), b.size() - 44);
    // Data bytes over 4 per frame over 44100 frames per second: 1,764,000 bytes is 10 seconds.
    const double seconds = static_cast<double>(b.size() - 44) / 4 / 44100;
    EXPECT_GT(seconds, 8.0) << edition << ": the sequence, then its voices' release";
    EXPECT_LT(seconds, 12.0) << edition << ": the render ends once everything is silent";
    // Each of the first eight whole seconds must be loud, and the last 0.2 seconds close to
    // silent.
    for (double t = 0; t < 8; t += 1) EXPECT_GT(Rms(b, t, t + 1), 1000.0) << edition << " second " << t;
    EXPECT_LT(Rms(b, seconds - 0.2, seconds), 100.0) << edition << ": it ends in silence";

    const std::vector<std::string> log = Lines(dir / "ks_seq_log.txt");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "[open] slot=0 ppqn=480 tempo=600000 boundVab=1");
    int notes = 0, playing = 0;
    for (const std::string& line : log) {
      // Note lines count only for bank 1, and voice lines only while the sequence plays; each bool
      // adds 0 or 1.
      notes += line.rfind("[note] vab=1 ", 0) == 0;
      playing += line.rfind("[voices] ", 0) == 0 && line.find(" seqPlaying=1 ") != std::string::npos;
    }
    EXPECT_GT(notes, 20) << edition;
    EXPECT_GT(playing, 5) << edition;
  }
}

// Two repeats roughly double the 8 to 12 seconds of one play; --seconds cuts the render at that
// length with a little slack above, even with --repeat 0.
TEST(SeqrenderTool, RepeatsAndSecondsSetTheLength) {
  const std::string s = Demo() + "/samples/us/";
  const std::string args = s + "bank1.vh " + s + "bank1.vb " + s + "track0.seq ";
  const struct {
    const char* options;
    double minSeconds, maxSeconds;
  } cases[] = {
      {"--offset 1360 --repeat 2", 16.0, 20.0},
      {"--offset 1360 --repeat 0 --seconds 3", 3.0, 3.3},
      {"--offset 1360 --seconds 2.5", 2.5, 2.8},
  };
  for (const auto& c : cases) {
    kstest::TempDir dir;
    std::string output;
    ASSERT_EQ(kstest::RunCommand(Tool() + " " + args + (dir / "m.wav") + " " + c.options, &output), 0) << output;
    const double seconds = static_cast<double>(kstest::ReadFile(dir / "m.wav").size() - 44) / 4 / 44100;
    EXPECT_GE(seconds, c.minSeconds) << c.options;
    EXPECT_LE(seconds, c.maxSeconds) << c.options;
  }
}

// Status 2 with a usage message for a missing output path or a number that is negative, zero,
// unparsable or out of range; 1 when a file is absent, the bank header is refused, or no sequence
// starts at the offset.
TEST(SeqrenderTool, RefusesBadInput) {
  kstest::TempDir dir;
  const std::string s = Demo() + "/samples/us/";
  kstest::WriteFile(dir / "junk", std::string(3000, 'x'));
  const struct {
    std::string args;
    int status;
    const char* message;
  } cases[] = {
      {"", 2, "usage"},
      {s + "bank1.vh " + s + "bank1.vb " + s + "track0.seq", 2, "usage"},
      {s + "bank1.vh " + s + "bank1.vb " + s + "track0.seq out.wav --offset -4", 2, "usage"},
      {s + "bank1.vh " + s + "bank1.vb " + s + "track0.seq out.wav --seconds 0", 2, "usage"},
      // Past what a number holds: never clamped or wrapped into range.
      {s + "bank1.vh " + s + "bank1.vb " + s + "track0.seq out.wav --offset 99999999999999999999", 2, "usage"},
      {s + "bank1.vh " + s + "bank1.vb " + s + "track0.seq out.wav --repeat 4294967297", 2, "usage"},
      {s + "bank1.vh " + s + "bank1.vb " + s + "track0.seq out.wav --seconds 1e999", 2, "usage"},
      {s + "bank1.vh " + s + "bank1.vb " + s + "track0.seq out.wav --seconds 2s", 2, "usage"},
      {s + "missing.vh " + s + "bank1.vb " + s + "track0.seq out.wav", 1, "cannot read"},
      {dir / "junk " + s + "bank1.vb " + s + "track0.seq out.wav", 1, "refused the bank header"},
      {s + "bank1.vh " + s + "bank1.vb " + s + "track0.seq out.wav", 1, "no sequence at byte 0"},
      {s + "bank1.vh " + s + "bank1.vb " + s + "track0.seq out.wav --offset 99999", 1, "past the end"},
  };
  for (const auto& c : cases) {
    std::string output;
    // The run is in the temporary folder, so the relative out.wav lands there; the message may sit
    // anywhere in the captured output.
    EXPECT_EQ(kstest::RunCommand("cd " + dir.path() + " && " + Tool() + " " + c.args, &output), c.status) << c.args;
    EXPECT_NE(output.find(c.message), std::string::npos) << c.args << ": " << output;
  }
}

}  // namespace
