// ks-mkdisc's command line: a bad argument gets the usage and status 2, and
// writes nothing.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

std::string Tool() { return kstest::BuildDir() + "/tools/discbuilder/ks-mkdisc"; }

TEST(MkdiscTool, BadArgumentsGetTheUsage) {
  kstest::TempDir dir;
  const std::string out = dir / "out.bin";
  for (const char* args : {"--data xx", "--data", "--damage abc:sync", "--damage :sync", "--damage 12:wrong",
                           "--damage 99999999999:sync", "--file abc:x.bin", "--file 12:", "--file 12",
                           "--sectors ten", "--sectors -5", "--size-adjust 1k", "--release mars", "--bogus",
                           "--sectors 4294967296", "--sectors 99999999999999999999", "--sectors ' 5'",
                           "--size-adjust 9223372036854775808", "--movie-frames 0", "--movie-frames 161",
                           "--movie-frames 16"}) {
    std::string text;
    EXPECT_EQ(kstest::RunCommand(Tool() + " " + args + " " + out, &text), 2) << args;
    EXPECT_NE(text.find("usage:"), std::string::npos) << args << "\n" << text;
    // The output path is named last on every command line, so this check shows that a rejected
    // argument stops the tool before it creates anything.
    EXPECT_FALSE(kstest::FileExists(out)) << args;
  }
  std::string text;
  // The usage text must list the `--file LBA:PATH` option, which the bad `--file` cases above also
  // exercise.
  kstest::RunCommand(Tool() + " --bogus", &text);
  EXPECT_NE(text.find("[--file LBA:PATH]"), std::string::npos) << text;
}

TEST(MkdiscTool, WellFormedArgumentsStillWork) {
  kstest::TempDir dir;
  kstest::WriteFile(dir / "f.bin", "abc");
  std::string text;
  // Each of the two runs writes to its own file under `dir`, so the second run's output cannot be
  // mistaken for the first's.
  EXPECT_EQ(kstest::RunCommand(Tool() + " --data jp " + (dir / "jp.dat"), &text), 0) << text;
  EXPECT_NE(kstest::ReadFile(dir / "jp.dat").find("SYNTHETIC TEST DATA"), std::string::npos);
  EXPECT_EQ(kstest::RunCommand(Tool() + " --damage 20:sync --file 30:" + (dir / "f.bin") + " --sectors 40 " +
                                   (dir / "d.bin"),
                               &text),
            0)
      << text;
  // The image must be made of whole 2352-byte sectors and hold at least the 40 sectors asked for;
  // for example 40 × 2352 gives 94080 bytes, so it may be larger but never shorter.
  const std::size_t size = kstest::ReadFile(dir / "d.bin").size();
  EXPECT_EQ(size % 2352u, 0u);
  EXPECT_GE(size, 40u * 2352u);
}

}  // namespace
