// The built program replaying generated traces with no disc and no display:
// the result line, the exit status, golden values, and the same value at
// every thread count.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"
#include "tools/tracegen/trace_gen.h"

namespace {

// The small trace's combined values, video memory and high-resolution memory
// hashed (KS_GPU_REPLAY_HASH_HIRES).
constexpr const char* kSmallScale1 = "REPLAY frames=4 combined=93f520357b150601\n";
constexpr const char* kSmallScale2 = "REPLAY frames=4 combined=04858037f6c8ddf4\n";

struct ProgramRun {
  int status;
  std::string out;
};

ProgramRun Replay(const std::string& trace, const std::string& settings) {
  // Standard error is dropped: the result line is the only standard output.
  std::string out;
  const int status = kstest::RunCommand("{ env -u DISPLAY -u KS_DISC_IMAGE -u KS_INTERNAL_SCALE -u KS_RASTER_THREADS -u KS_RASTER_SIMD "
                                        "-u KS_GPU_REPLAY_HASH_HIRES KS_DEPLOY_DIR=/nonexistent KS_GPU_REPLAY='" +
                                            trace + "' " + settings + " " + kstest::BuildDir() + "/kestrune 2>/dev/null; }",
                                        &out);
  return {status, out};
}

class ReplayProgram : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir / name;
    kstest::WriteFile(path, bytes);
    return path;
  }
  kstest::TempDir dir;
};

TEST_F(ReplayProgram, SmallTraceMatchesItsGoldenValuesAtEveryThreadCount) {
  const std::string trace = Write("small.kst", kstrace::MakeSmallTrace());
  for (const char* threads : {"1", "2", "3", "8"}) {
    const std::string t = std::string("KS_RASTER_THREADS=") + threads + " KS_GPU_REPLAY_HASH_HIRES=1";
    const ProgramRun one = Replay(trace, t + " KS_INTERNAL_SCALE=1");
    EXPECT_EQ(one.status, 0) << threads;
    EXPECT_EQ(one.out, kSmallScale1) << threads;
    const ProgramRun two = Replay(trace, t + " KS_INTERNAL_SCALE=2");
    EXPECT_EQ(two.status, 0) << threads;
    EXPECT_EQ(two.out, kSmallScale2) << threads;
  }
}

TEST_F(ReplayProgram, BattleFramesAreTheSameAtEveryScaleAndThreadCount) {
  const std::string trace = Write("battle.kst", kstrace::MakeBattleTrace(4));
  // Video memory alone: the native picture does not depend on the scale.
  const ProgramRun native = Replay(trace, "KS_INTERNAL_SCALE=1");
  ASSERT_EQ(native.status, 0);
  ASSERT_EQ(native.out.substr(0, 15), "REPLAY frames=4");
  // The native pass drawn at once on one thread or in bands, with every
  // span-loop level: the same video memory.
  for (const char* how : {"KS_RASTER_THREADS=1", "KS_RASTER_THREADS=1 KS_RASTER_SIMD=portable",
                          "KS_RASTER_THREADS=4 KS_RASTER_SIMD=sse4.1", "KS_RASTER_THREADS=4 KS_RASTER_SIMD=portable"}) {
    EXPECT_EQ(Replay(trace, std::string(how) + " KS_INTERNAL_SCALE=1").out, native.out) << how;
  }
  for (const char* scale : {"2", "4"}) {
    EXPECT_EQ(Replay(trace, std::string("KS_RASTER_THREADS=3 KS_INTERNAL_SCALE=") + scale).out, native.out) << scale;
    // With the high-resolution memory: one thread or several, the same pixels.
    const std::string hires = std::string("KS_GPU_REPLAY_HASH_HIRES=1 KS_INTERNAL_SCALE=") + scale;
    const ProgramRun single = Replay(trace, hires + " KS_RASTER_THREADS=1");
    EXPECT_NE(single.out, native.out);
    EXPECT_EQ(Replay(trace, hires + " KS_RASTER_THREADS=3").out, single.out) << scale;
    EXPECT_EQ(Replay(trace, hires + " KS_RASTER_THREADS=8").out, single.out) << scale;
    EXPECT_EQ(Replay(trace, hires + " KS_RASTER_THREADS=3 KS_RASTER_SIMD=portable").out, single.out) << scale;
  }
}

TEST_F(ReplayProgram, NoTraceNoFramesNoSuccess) {
  EXPECT_EQ(Replay(dir / "missing.kst", "").status, 2);
  const ProgramRun empty = Replay(Write("magic.kst", "KST1"), "");
  EXPECT_EQ(empty.status, 2);
  EXPECT_EQ(empty.out, "REPLAY frames=0 combined=14650fb0739d0383\n");
}

}  // namespace
