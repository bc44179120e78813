/*
 * Tests how named globals are filled from the records of an encoded initial-data file. Each record
 * is matched to a global by name and copied in only when its size equals the global's. Unknown or
 * wrongly sized records are reported on stderr and skipped. A damaged file, or one from the other
 * edition, is refused whole with -1 and leaves every global untouched. The last test loads a
 * synthetic demo deployment end to end and expects no complaint.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editions/region_main.h"
#include "host/start/initial_data.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/disc_builder.h"

using ksdisc::DataRecord;

namespace {

// Both arrays start as 0xEE, so any byte a test still finds as 0xEE was never written. The list
// gives each global's record name and its size in bytes.
struct Globals {
  std::uint8_t small[4];
  std::uint16_t table[3];
  ks::InitialDataGlobal list[2] = {{"gSmall", small, sizeof small}, {"gTable", table, sizeof table}};
  Globals() {
    memset(small, 0xEE, sizeof small);
    memset(table, 0xEE, sizeof table);
  }
};

// Returns the number of records applied, or -1 when the whole file is refused.
int Apply(Globals& g, const std::vector<std::uint8_t>& bytes, ks::Edition e = ks::Edition::UsaAsia) {
  return ks::ApplyInitialData(bytes.data(), bytes.size(), e, g.list, 2, "test.dat");
}

TEST(InitialData, FillsEachGlobalFromItsRecord) {
  Globals g;
  auto file = ksdisc::EncodeDataFile(1, "synthetic", {{"gTable", {1, 0, 2, 0, 3, 0}}, {"gSmall", {9, 8, 7, 6}}});
  // Records are found by name, not by position: gTable comes first in the file.
  EXPECT_EQ(Apply(g, file), 2);
  // The six bytes 1,0,2,0,3,0 fill the three u16 entries, and reading them as 1 and 3 takes the
  // low byte first.
  EXPECT_EQ(g.table[0], 1);
  EXPECT_EQ(g.table[2], 3);
  EXPECT_EQ(g.small[3], 6);
}

TEST(InitialData, WrongSizeAndUnknownRecordsAreRefusedAndNothingIsWrittenPastAGlobal) {
  Globals g;
  testing::internal::CaptureStderr();
  auto file = ksdisc::EncodeDataFile(1, "", {{"gSmall", {1, 2, 3, 4, 5, 6, 7, 8}}, {"gOther", {1}}, {"gTable", {1, 0, 2, 0, 3, 0}}});
  // Only gTable counts. The 8-byte gSmall record and the unknown gOther are skipped, but they do
  // not stop the records after them.
  EXPECT_EQ(Apply(g, file), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("record 'gSmall' holds 8 bytes but gSmall is 4 bytes -- refused"), std::string::npos) << err;
  EXPECT_NE(err.find("unknown record 'gOther'"), std::string::npos) << err;
  EXPECT_EQ(g.small[0], 0xEE);
  EXPECT_EQ(g.table[1], 2);
}

struct BadCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  ks::Edition edition;
  const char* message;
};

// Drops the last `drop` bytes; `drop` must not exceed the size, or the unsigned subtraction wraps.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> v, std::size_t drop) {
  v.resize(v.size() - drop);
  return v;
}

TEST(InitialData, DamagedFilesAreRefusedWholeAndLeaveTheGlobalsAlone) {
  const auto good = ksdisc::EncodeDataFile(1, "x", {{"gSmall", {1, 2, 3, 4}}, {"gTable", {1, 0, 2, 0, 3, 0}}});
  std::vector<std::uint8_t> badMagic = good;
  badMagic[0] = 'X';
  std::vector<std::uint8_t> extra = good;
  extra.push_back(0);
  // Cutting one byte leaves the second record short. Cutting all but 10 bytes leaves too little
  // even for the header, so the file reads as no initial-data file at all.
  const BadCase cases[] = {
      {"empty", {}, ks::Edition::UsaAsia, "is not an initial-data file"},
      {"bad magic", badMagic, ks::Edition::UsaAsia, "is not an initial-data file"},
      {"other edition", good, ks::Edition::Japan, "holds data of the USA/ASIA edition, not the JAPAN edition"},
      {"truncated record", Cut(good, 1), ks::Edition::UsaAsia, "truncated or damaged at record 2 of 2"},
      {"truncated header", Cut(good, good.size() - 10), ks::Edition::UsaAsia, "is not an initial-data file"},
      {"stray bytes", extra, ks::Edition::UsaAsia, "stray bytes"},
  };
  for (const BadCase& c : cases) {
    Globals g;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Apply(g, c.bytes, c.edition), -1) << c.name;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
    // gSmall comes first in the file, so its untouched byte shows the damage is found before any
    // record is copied.
    EXPECT_EQ(g.small[0], 0xEE) << c.name;
  }
}

TEST(InitialData, MissingFileSaysSoOnce) {
  kstest::TempDir dir;
  Globals g;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ks::LoadInitialDataFile((dir / "none.dat").c_str(), ks::Edition::Japan, g.list, 2), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("PC_InitialData: no data file"), std::string::npos);
  EXPECT_NE(err.find("the JAPAN edition's tables start at zero"), std::string::npos);
  // A missing file is a single line on stderr, which also says the tables start at zero.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

// Writes a USA demo deployment and points KS_DEPLOY_DIR at it, so PC_LoadInitialData reads its
// files from there.
TEST(InitialData, SyntheticDemoFilesMatchBothEditionsExactly) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa}, &err)) << err;
  kstest::ScopedEnv deploy("KS_DEPLOY_DIR", dir.path().c_str());
  testing::internal::CaptureStderr();
  PC_LoadInitialData();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // nothing refused, nothing missing
  EXPECT_NE(kstest::ReadFile(dir / "data/edition-us.dat").find(ksdisc::kSyntheticLabel), std::string::npos);
}

}  // namespace
