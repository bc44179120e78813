/*
 * Checks the disc probe on images built by the fixtures: ProbeDiscImage returns 1 for the USA and
 * Asia releases and 2 for Japan and writes the serial, or returns 0 and leaves the buffer as it
 * was. ScanDiscFolder fills the shared discSlots table, one path per slot, over any number of
 * folders.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/start/disc_probe.h"
#include "tests/host/start/disc_fixtures.h"

using ksdisc::BootVariant;
using ksdisc::Release;

namespace {

// One row: expect is the probe's return value, serial what the buffer must hold afterwards.
struct ProbeCase {
  const char* name;
  Release release;
  BootVariant variant;
  int expect;
  const char* serial;
};

// Lets gtest print a failing case by its name.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class Probe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(Probe, IdentifiesByBootExecutableAndBootFileName) {
  const ProbeCase& c = GetParam();
  kstest::TempDir dir;
  std::string path = kstest::MakeImage(dir / "d.bin", c.release, c.variant);
  // Ten characters and the terminator, as in "SLUS-93120"; the "unchanged" text shows whether a
  // refused image wrote to the buffer.
  char serial[11] = "unchanged";
  EXPECT_EQ(ProbeDiscImage(path.c_str(), serial), c.expect);
  EXPECT_STREQ(serial, c.serial);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, Probe,
    ::testing::Values(ProbeCase{"Usa", Release::Usa, BootVariant::Normal, 1, "SLUS-93120"},
                      ProbeCase{"Asia", Release::Asia, BootVariant::Normal, 1, "SCPS-97305"},
                      ProbeCase{"Japan", Release::Japan, BootVariant::Normal, 2, "SLPM-99214"},
                      ProbeCase{"UsaUnknownName", Release::Usa, BootVariant::UnknownName, 0, "unchanged"},
                      ProbeCase{"JapanUnknownName", Release::Japan, BootVariant::UnknownName, 0, "unchanged"},
                      ProbeCase{"UsaNoBootExe", Release::Usa, BootVariant::NoBootExe, 0, "unchanged"},
                      ProbeCase{"JapanNoBootExe", Release::Japan, BootVariant::NoBootExe, 0, "unchanged"}),
    [](const ::testing::TestParamInfo<ProbeCase>& i) { return std::string(i.param.name); });

TEST(ProbeFiles, MissingShortAndEmptyFilesAreNotRecognised) {
  kstest::TempDir dir;
  char serial[11] = "";
  EXPECT_EQ(ProbeDiscImage((dir / "absent.bin").c_str(), serial), 0);
  kstest::WriteFile(dir / "empty.bin", "");
  EXPECT_EQ(ProbeDiscImage((dir / "empty.bin").c_str(), serial), 0);
  // The boot executable is there but the image ends before the boot-file name.
  ksdisc::DiscBuilder d;
  d.SetBoot(Release::Usa);
  d.SetSizeAdjust(-static_cast<std::int64_t>(ksdisc::kRawSectorSize));
  std::string err;
  ASSERT_TRUE(d.Write(dir / "cut.bin", &err)) << err;
  EXPECT_EQ(ProbeDiscImage((dir / "cut.bin").c_str(), serial), 0);
}

TEST(ProbeFiles, ScanFillsEachSlotOnceAcrossFolders) {
  kstest::TempDir a, b;
  kstest::MakeImage(a / "z.bin", Release::Usa);
  kstest::MakeImage(b / "a.bin", Release::Usa);
  kstest::MakeImage(b / "j.BiN", Release::Japan);
  // The slots outlive each scan, so they are zeroed before counting what these scans fill.
  memset(discSlots, 0, sizeof discSlots);
  ScanDiscFolder(a.path().c_str());
  // b/a.bin is also USA, but the slot already holds a/z.bin and keeps it; j.BiN is found although
  // its extension is mixed case.
  ScanDiscFolder(b.path().c_str());
  ScanDiscFolder((a / "missing").c_str());  // unreadable folders are skipped
  EXPECT_EQ(std::string(discSlots[kSlotUsa]), a / "z.bin");
  // No Asia image was made, so that slot stays empty.
  EXPECT_EQ(std::string(discSlots[kSlotAsia]), "");
  EXPECT_EQ(std::string(discSlots[kSlotJapan]), b / "j.BiN");
}

}  // namespace
