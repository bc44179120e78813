// RotMatrix on its float and table-exact paths, the table file, and the check
// and A/B modes. The switches are read once per process, so every test sets
// its variables before its first RotMatrix (each test runs in its own process).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/gte/gte.h"
#include "tests/host/gte/gte_test_util.h"

namespace KS_EDITION_NS {
namespace {

using gtetest::CountOf;
using gtetest::RoundedEntry;
using gtetest::kIdentity;
using gtetest::Rows;
using gtetest::RowsOf;
using gtetest::WriteTable;

// Angle 512 about x is an eighth of a turn; its sine and cosine, 4096 x 0.7071, give 2896.
const Rows kFloat512 = {{{4096, 0, 0}, {0, 2896, -2896}, {0, 2896, 2896}}};
// (1, 1, 1): the two paths differ in the last digit.
const Rows kFloat111 = {{{4095, -6, 6}, {6, 4095, -6}, {-6, 6, 4095}}};
// The table path's matrix for (1, 1, 1). Its m[0][0] differs from the float path by 1, the figure
// CheckModeReportsTheWorstDifference expects.
const Rows kExact111 = {{{4096, -6, 6}, {7, 4095, -6}, {-6, 7, 4096}}};
// (300, -700, 1500): the largest difference is 2, at m[2][0].
const Rows kFloatMixed = {{{-1302, -1455, -3600}, {3800, -1256, -867}, {-796, -3616, 1749}}};
// At m[2][0], -798 against the float -796 is the difference of 2 that check mode reports.
const Rows kExactMixed = {{{-1303, -1456, -3600}, {3801, -1257, -868}, {-798, -3617, 1749}}};

// Runs RotMatrix under whatever switches the test has set. t[0] is preset to 123 to show the
// translation is left alone, and the returned pointer must be the matrix passed in.
Rows Rotate(int x, int y, int z) {
  const SVECTOR r{static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(z), 0};
  MATRIX m{};
  m.t[0] = 123;
  EXPECT_EQ(RotMatrix(&r, &m), &m);
  EXPECT_EQ(m.t[0], 123);  // only the 3 x 3 part is written
  return RowsOf(m);
}

// Calls the table path directly, apart from the KS_GTE_* variables; tests call it only after
// PC_GteLoadSinCosTable has returned 1.
Rows Exact(int x, int y, int z) {
  MATRIX m{};
  PC_GteRotMatrixExact(static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(z), &m);
  return RowsOf(m);
}

class KS_EDITION_NAME(GteRotation) : public ::testing::Test {
 protected:
  void SetUp() override {
    // All four switches start unset, so only the ones a test sets take effect.
    gtetest::ClearRotationSwitches();
  }
  // Each call rewrites the same "good" file with rounded entries and returns its path.
  std::string GoodTable() { return WriteTable("good", RoundedEntry); }
};

// With no variable set, RotMatrix takes the float path and prints nothing.
TEST_F(KS_EDITION_NAME(GteRotation), FloatPathWithoutTable) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Rotate(0, 0, 0), kIdentity);
  EXPECT_EQ(Rotate(512, 0, 0), kFloat512);
  EXPECT_EQ(Rotate(1, 1, 1), kFloat111);
  EXPECT_EQ(Rotate(300, -700, 1500), kFloatMixed);
  // -6.28 truncates toward zero.
  EXPECT_EQ(Rotate(0, 0, 1), (Rows{{{4095, -6, 0}, {6, 4095, 0}, {0, 0, 4096}}}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(KS_EDITION_NAME(GteRotation), ExactPathFromTable) {
  // KS_GTE_EXACT alone selects the table path; (512, 0, 0) still matches the float result because
  // the rounded table holds the same 2896.
  setenv("KS_GTE_EXACT", GoodTable().c_str(), 1);
  // Set, but not consulted while the exact path runs.
  setenv("KS_GTE_EXACT_CHECK", GoodTable().c_str(), 1);
  setenv("KS_GTE_AB", GoodTable().c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Rotate(0, 0, 0), kIdentity);
  EXPECT_EQ(Rotate(512, 0, 0), kFloat512);
  EXPECT_EQ(Rotate(1, 1, 1), kExact111);
  EXPECT_EQ(Rotate(300, -700, 1500), kExactMixed);
  // Loaded once: later paths are not looked at.
  EXPECT_EQ(PC_GteLoadSinCosTable("/nonexistent/table.bin"), 1);
  // Even a null path returns 1 once a table is in place.
  EXPECT_EQ(PC_GteLoadSinCosTable(nullptr), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The 40 bytes past the 16384 the table needs are ignored, and the file loads without a message.
TEST_F(KS_EDITION_NAME(GteRotation), LongerTableFileIsAccepted) {
  setenv("KS_GTE_EXACT", WriteTable("long", RoundedEntry, 16384 + 40).c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Rotate(1, 1, 1), kExact111);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(KS_EDITION_NAME(GteRotation), ExactLookUpOfNegativeAndLargeAngles) {
  // Entry 1024 is a quarter turn; entry 3072 (where -1024 & 4095 would land)
  // holds values no angle should read.
  const std::string path = WriteTable("marked", [](int i) -> std::array<int, 2> {
    if (i == 1024) return {4096, 0};
    if (i == 3072) return {1000, 2000};
    return RoundedEntry(i);
  });
  // The table is loaded directly rather than through KS_GTE_EXACT, so Exact reads this marked
  // table.
  ASSERT_EQ(PC_GteLoadSinCosTable(path.c_str()), 1);
  // -1024 reads entry 1024 with the sine negated.
  EXPECT_EQ(Exact(-1024, 0, 0), (Rows{{{4096, 0, 0}, {0, 0, 4096}, {0, -4096, 0}}}));
  // A positive angle is masked to 12 bits; -32768 reads entry 0.
  EXPECT_EQ(Exact(4096 + 512, 0, 0), kFloat512);
  EXPECT_EQ(Exact(-32768, 0, 0), kIdentity);
}

TEST_F(KS_EDITION_NAME(GteRotation), ExactPathTakesExtremeTablesAsTheyStand) {
  // Products of such values pass 32 bits and wrap; every element keeps its
  // low 16 bits.
  const std::string path = WriteTable("extreme", [](int) -> std::array<int, 2> { return {30000, 30000}; });
  ASSERT_EQ(PC_GteLoadSinCosTable(path.c_str()), 1);
  EXPECT_EQ(Exact(1, 1, 1),
            (Rows{{{23118, -23119, 30000}, {-5953, -13347, -23119}, {-13347, -5953, 23118}}}));
  EXPECT_EQ(Exact(-1, -1, -1),
            (Rows{{{23118, 23118, -30000}, {13339, -5954, 23118}, {-5961, 13346, 23118}}}));
}

TEST_F(KS_EDITION_NAME(GteRotation), ExactPathWithMostNegativeTableEntries) {
  // Every sine and cosine is -32768, and the angles and their negations give the same matrix.
  const std::string path = WriteTable("min", [](int) -> std::array<int, 2> { return {-32768, -32768}; });
  ASSERT_EQ(PC_GteLoadSinCosTable(path.c_str()), 1);
  const Rows expected = {{{0, 0, -32768}, {0, 0, 0}, {0, 0, 0}}};
  EXPECT_EQ(Exact(1, 1, 1), expected);
  EXPECT_EQ(Exact(-1, -1, -1), expected);  // a negated sine of 32768 is stored as -32768
}

// One badly supplied table file and the single message it should cause.
struct BadTableCase {
  const char* name;
  int bytes;  // -1: no file at all
  const char* message;  // expected once, or "" for none
};

// gtest prints each case by its name.
void PrintTo(const BadTableCase& c, std::ostream* os) { *os << c.name; }

class KS_EDITION_NAME(GteBadTable) : public ::testing::TestWithParam<BadTableCase> {
 protected:
  void SetUp() override {
    gtetest::ClearRotationSwitches();
  }
};

// Each bad file is tried three times, yet any message appears once and the float result is kept
// every time. A negative byte count with a message names a file in an empty temporary folder. With
// no message the path stays empty, so KS_GTE_EXACT is set to the empty string and is passed over
// with no output.
TEST_P(KS_EDITION_NAME(GteBadTable), ReportedOnceAndTheFloatPathRuns) {
  const BadTableCase& c = GetParam();
  kstest::TempDir empty;
  std::string path;
  if (c.bytes >= 0)
    path = WriteTable(c.name, RoundedEntry, static_cast<std::size_t>(c.bytes));
  else if (*c.message)
    path = empty / "no_such_table.bin";
  setenv("KS_GTE_EXACT", path.c_str(), 1);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Rotate(1, 1, 1), kFloat111);
  const std::string err = testing::internal::GetCapturedStderr();
  if (*c.message) {
    std::string line = "PC_Gte: " + std::string(c.message) + "\n";
    // Puts the actual path where the message text has %s.
    line.replace(line.find("%s"), 2, path);
    EXPECT_EQ(err, line);
  } else {
    EXPECT_EQ(err, "");
  }
}

// 16384 bytes hold 4096 entries of two 16-bit values, so 16383 is one byte short, and 0 bytes is
// also reported as short.
GTE_INSTANTIATE_TEST_SUITE_P(
    Files, KS_EDITION_NAME(GteBadTable),
    ::testing::Values(BadTableCase{"missing", -1, "cannot open sin/cos table '%s' -- staying on the float path"},
                      BadTableCase{"short", 16000, "sin/cos table '%s' is short -- staying on the float path"},
                      BadTableCase{"oneshort", 16383, "sin/cos table '%s' is short -- staying on the float path"},
                      BadTableCase{"empty_file", 0, "sin/cos table '%s' is short -- staying on the float path"},
                      BadTableCase{"empty_value", -1, ""}),
    [](const ::testing::TestParamInfo<BadTableCase>& info) { return std::string(info.param.name); });

// Check mode returns the float matrix and prints a line only when the largest element difference
// grows: 1 at m[0][0] on call 1, then 2 at m[2][0] on call 2.
TEST_F(KS_EDITION_NAME(GteRotation), CheckModeReportsTheWorstDifference) {
  setenv("KS_GTE_EXACT_CHECK", GoodTable().c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Rotate(1, 1, 1), kFloat111);
  // The loaded table turns the A/B mode on as well; it keeps the float matrix.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "PC_Gte[check] new worst |float-exact| = 1 at m[0][0], angles (1,1,1), call 1\n"
            "PC_Gte: equal-cost A/B active, keeping the FLOAT matrix\n");

  testing::internal::CaptureStderr();
  EXPECT_EQ(Rotate(300, -700, 1500), kFloatMixed);
  EXPECT_EQ(Rotate(1, 1, 1), kFloat111);  // no worse: no line
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "PC_Gte[check] new worst |float-exact| = 2 at m[2][0], angles (300,-700,1500), call 2\n");

  testing::internal::CaptureStderr();
  // Calls 4 to 20001 bring a single summary at call 20000 and nothing at 20001.
  for (int call = 4; call <= 20001; ++call) Rotate(0, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "PC_Gte[check] 20000 calls, worst |float-exact| so far = 2 (of 4096)\n");
}

// The short exact table is reported once and the float path runs, while the check table is loaded
// on its own and still reports the difference of 1.
TEST_F(KS_EDITION_NAME(GteRotation), ShortExactTableThenGoodCheckTable) {
  const std::string shortPath = WriteTable("short", RoundedEntry, 16000);
  setenv("KS_GTE_EXACT", shortPath.c_str(), 1);
  setenv("KS_GTE_EXACT_CHECK", GoodTable().c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Rotate(1, 1, 1), kFloat111);
  EXPECT_EQ(Rotate(1, 1, 1), kFloat111);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountOf(err, "is short"), 1);
  EXPECT_EQ(CountOf(err, "PC_Gte[check] new worst |float-exact| = 1"), 1);
}

// One setting of KS_GTE_AB_USE and which matrix it should keep.
struct AbCase {
  const char* name;
  const char* use;  // null: KS_GTE_AB_USE unset
  bool keepsExact;
};

void PrintTo(const AbCase& c, std::ostream* os) { *os << c.name; }

class KS_EDITION_NAME(GteAb) : public ::testing::TestWithParam<AbCase> {};

// With KS_GTE_AB set, "exact" or "Exact" keeps the table's matrix, while unset, empty or any other
// value keeps the float one. The choice is announced in one line across both calls.
TEST_P(KS_EDITION_NAME(GteAb), KeepsTheChosenMatrix) {
  // Cleared in the body because this fixture has no SetUp.
  gtetest::ClearRotationSwitches();
  const AbCase& c = GetParam();
  setenv("KS_GTE_AB", WriteTable("ab", RoundedEntry).c_str(), 1);
  if (c.use) setenv("KS_GTE_AB_USE", c.use, 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Rotate(1, 1, 1), c.keepsExact ? kExact111 : kFloat111);
  EXPECT_EQ(Rotate(300, -700, 1500), c.keepsExact ? kExactMixed : kFloatMixed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string("PC_Gte: equal-cost A/B active, keeping the ") + (c.keepsExact ? "EXACT" : "FLOAT") +
                " matrix\n");
}

// The names become the test names, one per setting.
GTE_INSTANTIATE_TEST_SUITE_P(Use, KS_EDITION_NAME(GteAb),
                         ::testing::Values(AbCase{"unset", nullptr, false}, AbCase{"exact", "exact", true},
                                           AbCase{"Exact", "Exact", true}, AbCase{"float", "float", false},
                                           AbCase{"empty", "", false}, AbCase{"other", "x", false}),
                         [](const ::testing::TestParamInfo<AbCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace KS_EDITION_NS
