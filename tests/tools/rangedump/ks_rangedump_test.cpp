// ks-rangedump runs fills and markers on the example maps and prints the
// last layer or path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_support.h"

namespace {

// Builds the path of a map among the examples in the source tree; missing.txt names no file there,
// which the last case needs for status 1.
std::string Example(const std::string& name) {
  return kstest::SourceDir() + "/tools/rangedump/examples/" + name;
}

// Standard output alone; the status in *status.
std::string Dump(const std::string& args, int* status) {
  return kstest::RunTool("tools/rangedump/ks-rangedump", args, status);
}

// Each case pairs arguments with the exact standard output and exit status: 2 with no output for a
// missing, unknown or non-numeric argument, 1 for a map that cannot be read.
TEST(KsRangeDump, LayersPathsAndErrors) {
  struct Case {
    std::string args, expected;
    int status;
  } cases[] = {
      {Example("plain.txt") + " fill 2 2 2", "0 0 2 0 0\n0 2 1 2 0\n2 1 1 1 2\n0 2 1 2 0\n0 0 2 0 0\n", 0},
      {Example("corner.txt") + " flood 0 0 2 trace 0 0", "0 0 255 255 255 255\n", 0},
      {Example("corner.txt") + " flood 0 0 2 trace 2 0", "0 0 255 255 2 0 1 0 255 255\n", 0},
      {Example("archer.txt") + " threat", "0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n1 1 1 1 0 0 0\n0 0 1 0 0 0 0\n", 0},
      {Example("plain.txt") + " within 2 2 0 add 0 0 1", "1 1 0 0 0\n1 0 0 0 0\n0 0 1 0 0\n0 0 0 0 0\n0 0 0 0 0\n",
       0},
      {Example("plain.txt") + " fill 2 2", "", 2},
      {Example("plain.txt") + " walk 2 2 2", "", 2},
      {Example("plain.txt") + " fill 2 x 2", "", 2},
      {Example("missing.txt") + " threat", "", 1},
  };
  for (const Case& k : cases) {
    int status = -1;
    // The arguments follow a failure so the failing case is named.
    EXPECT_EQ(Dump(k.args, &status), k.expected) << k.args;
    EXPECT_EQ(status, k.status) << k.args;
  }
}

}  // namespace
