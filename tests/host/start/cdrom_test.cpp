// The disc image reader and the console CD-ROM calls: addresses, sector
// checks and their dialogs, the drive-time model on a test clock, the drive
// commands and their logs.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/cdrom.h"
#include "host/start/disc_image.h"
#include "tests/host/start/disc_fixtures.h"
#include "tests/support/fake_clock.h"

using ksdisc::Release;
using kstest::Literal;
using kstest::ScopedEnv;
using kstest::TempDir;

// Tests the disc image reader and the CD-ROM calls built on it. The images are made by
// DiscBuilder, and the tests inspect the gDiscImage fields that CdControl, CdRead and CdReadSync
// update. Each data sector carries a numbering pattern, so a copied buffer shows which sector it
// came from. Damaged or truncated images end the process with a dialog, so those reads run in
// fast-style death tests after the image is opened in the parent. CdTiming moves the clock by hand
// and turns on KS_CD_LOG to check the seek, start-latency and transfer figures of the drive-time
// model and the countdown that CdReadSync reports.
#define CdAddress KS_EDITION_NAME(CdAddress)
#define CdRom KS_EDITION_NAME(CdRom)
#define CdRomDeath KS_EDITION_NAME(CdRomDeath)
#define CdTiming KS_EDITION_NAME(CdTiming)

namespace KS_EDITION_NS {
namespace {


// Data sectors whose bytes name their sector: byte k of sector n is (n + k) & 0xff.
void PutNumberedSectors(ksdisc::DiscBuilder* d, std::uint32_t lba, std::uint32_t count) {
  // One buffer holds all count sectors back to back, and it is written with a single PutData
  // starting at lba.
  std::vector<std::uint8_t> bytes(std::size_t(count) * 2048);
  for (std::uint32_t s = 0; s < count; ++s) {
    // For example, byte 200 of sector 100 is (100 + 200) & 0xff = 44.
    for (std::uint32_t k = 0; k < 2048; ++k) bytes[std::size_t(s) * 2048 + k] = std::uint8_t(lba + s + k);
  }
  d->PutData(lba, bytes.data(), bytes.size());
}

std::vector<std::uint8_t> NumberedSector(std::uint32_t lba) {
  std::vector<std::uint8_t> out(2048);
  for (std::uint32_t k = 0; k < 2048; ++k) out[k] = std::uint8_t(lba + k);
  return out;
}

// Converts the sector to a BCD position and sets it as the place the next CdRead starts.
void SetLocation(s32 sector) {
  CdlLOC loc;
  CdIntToPos(sector, &loc);
  ASSERT_EQ(CdControl(CdlSetloc, reinterpret_cast<u8*>(&loc), nullptr), 1);
}

TEST(CdAddress, SectorsCarryTheirBcdAddressAndConvertBack) {
  struct Case {
    s32 sector;
    u8 minute, second, frame;
  } cases[] = {{0, 0x00, 0x02, 0x00}, {4350, 0x01, 0x00, 0x00}, {16, 0x00, 0x02, 0x16}, {449849, 0x99, 0x59, 0x74}};
  for (const Case& c : cases) {
    // The garbage start values show that the call overwrites every field, track included.
    CdlLOC loc = {1, 2, 3, 4};
    EXPECT_EQ(CdIntToPos(c.sector, &loc), &loc);
    EXPECT_EQ(loc.minute, c.minute) << c.sector;
    EXPECT_EQ(loc.second, c.second) << c.sector;
    EXPECT_EQ(loc.sector, c.frame) << c.sector;
    EXPECT_EQ(loc.track, 0) << c.sector;
  }
  // A sector near the top of the range (a damaged table) adds its lead-in
  // without overflowing; the address wraps as the console's does.
  CdlLOC top;
  // INT32_MAX + 150 = 2147483797. That is 28633117 seconds with 22 frames left over, and 28633117
  // seconds leave 37 seconds past the minute, so the BCD values are 0x37 and 0x22.
  CdIntToPos(INT32_MAX, &top);
  EXPECT_EQ(top.second, 0x37);
  EXPECT_EQ(top.sector, 0x22);
  // Every seventh sector from the first lead-in sector to the last valid one must convert back to
  // itself.
  for (s32 n = -150; n < 449850; n += 7) {
    CdlLOC loc;
    CdIntToPos(n, &loc);
    ASSERT_EQ(CdPosToInt(loc.minute, loc.second, loc.sector), n);
  }
}

class CdRom : public ::testing::Test {
 protected:
  TempDir dir;
  ksdisc::DiscBuilder disc;
  // Eight sectors of room filled with 0xee, so any byte a read did not write still shows 0xee.
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(8 * 2048, 0xee);

  void SetUp() override {
    // Death tests fork in place, so the child sees this test's image.
    GTEST_FLAG_SET(death_test_style, "fast");
    disc.SetBoot(kOwnRelease);
    // Sectors 100 to 111 hold the numbered data; most tests read inside that range.
    PutNumberedSectors(&disc, 100, 12);
  }
  std::string Mount(const std::string& name = "disc.bin") {
    const std::string path = kstest::WriteImage(dir / name, disc);
    // Every test that mounts expects the open to succeed, so a bad image fails at the mount.
    EXPECT_EQ(PC_OpenDiscImage(path.c_str()), 1);
    return path;
  }
  // CdRead takes a u32 pointer, so the byte buffer is handed over as one.
  u32* Buffer() { return reinterpret_cast<u32*>(buffer.data()); }
  std::vector<std::uint8_t> Sector(int i) {
    return {buffer.begin() + i * 2048, buffer.begin() + (i + 1) * 2048};
  }
};
using CdRomDeath = CdRom;

TEST_F(CdRom, ReadCopiesTheDataBytesAndLeavesThePositionWhereItWas) {
  Mount();
  SetLocation(103);
  ASSERT_EQ(CdRead(3, Buffer(), 0), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Sector(i), NumberedSector(103 + i)) << i;
  EXPECT_EQ(buffer[3 * 2048], 0xee);  // nothing past the sectors asked for
  // sector stays where Setloc put it, and headSector ends one past the last sector read, so a
  // second read from the same place gets 103 again.
  EXPECT_EQ(gDiscImage.sector, 103);
  EXPECT_EQ(gDiscImage.headSector, 106);
  ASSERT_EQ(CdRead(1, Buffer(), 0), 1);
  EXPECT_EQ(Sector(0), NumberedSector(103));
}

TEST_F(CdRom, OffsetsPastFourGigabytesReachTheirSector) {
  // Sector 2,000,000 starts at byte 4,704,000,000: 32-bit offsets wrap there.
  PutNumberedSectors(&disc, 2000000, 1);
  Mount("big.bin");
  gDiscImage.sector = 2000000;
  ASSERT_EQ(CdRead(1, Buffer(), 0), 1);
  EXPECT_EQ(Sector(0), NumberedSector(2000000));
  std::uint8_t raw[2352];
  ASSERT_TRUE(PC_ReadRawSector(2000000, raw));
  EXPECT_FALSE(PC_ReadRawSector(2000001, raw));
  // The image ends after this single sector, so it holds 2000001 sectors.
  EXPECT_EQ(PC_DiscImageSize(), 2000001LL * 2352);
}

TEST_F(CdRom, RefusedReadsReportMinusOne) {
  // With no image open, CdRead returns 0 and CdReadSync returns -1.
  EXPECT_EQ(CdRead(1, Buffer(), 0), 0);  // no image open
  EXPECT_EQ(CdReadSync(1, nullptr), -1);
  Mount();
  SetLocation(100);
  ASSERT_EQ(CdRead(1, Buffer(), 0), 1);
  // A count of 0 or a negative count is refused, and CdReadSync then reports -1 even though an
  // earlier read succeeded.
  EXPECT_EQ(CdRead(0, Buffer(), 0), 0);
  EXPECT_EQ(CdReadSync(1, nullptr), -1);
  EXPECT_EQ(CdRead(-2, Buffer(), 0), 0);
  EXPECT_EQ(buffer[0], std::uint8_t(100));  // untouched since the good read
}

TEST_F(CdRom, ReleaseIsIdentifiedByBootExecutableAndName) {
  struct Case {
    Release release;
    ksdisc::BootVariant variant;
    int expected;
  } cases[] = {
      {Release::Usa, ksdisc::BootVariant::Normal, kReleaseUsa},
      {Release::Asia, ksdisc::BootVariant::Normal, kReleaseAsia},
      {Release::Japan, ksdisc::BootVariant::Normal, kReleaseJapan},
      {Release::Usa, ksdisc::BootVariant::UnknownName, kReleaseUnknown},
      {Release::Japan, ksdisc::BootVariant::UnknownName, kReleaseUnknown},
      {Release::Usa, ksdisc::BootVariant::NoBootExe, kReleaseUnknown},
  };
  EXPECT_EQ(PC_IdentifyRelease(), kReleaseUnknown);  // nothing open
  EXPECT_EQ(PC_DiscBootsHere(), 0);
  int i = 0;
  for (const Case& c : cases) {
    const std::string path = kstest::MakeImage(dir / ("r" + std::to_string(i++) + ".bin"), c.release, c.variant);
    ASSERT_EQ(PC_OpenDiscImage(path.c_str()), 1);
    EXPECT_EQ(PC_IdentifyRelease(), c.expected) << path;
    // A disc boots here only if it is in this build's family, Japan for the Japanese build and USA
    // or Asia for the others, and has a boot executable. An unknown name still boots.
    const bool ownFamily = (c.release == Release::Japan) == kJapanese;
    EXPECT_EQ(PC_DiscBootsHere(), ownFamily && c.variant != ksdisc::BootVariant::NoBootExe ? 1 : 0) << path;
  }
  // A USA-layout boot sector with an unknown name still counts as Japanese
  // when the Japanese layout matches.
  ksdisc::DiscBuilder both;
  both.SetBoot(Release::Usa, ksdisc::BootVariant::UnknownName);
  both.SetBoot(Release::Japan);
  ASSERT_EQ(PC_OpenDiscImage(kstest::WriteImage(dir / "both.bin", both).c_str()), 1);
  // With both boot layouts written, the Japanese one is recognised even though the USA layout is
  // there too.
  EXPECT_EQ(PC_IdentifyRelease(), kReleaseJapan);
}

TEST_F(CdRom, OpeningKeepsThePathCutForTheDialogs) {
  const std::string longPath = dir.path() + "/" + std::string(200, 'a') + "/" + std::string(200, 'b') + "/" +
                               std::string(200, 'c') + "/" + std::string(200, 'd') + "/" + std::string(200, 'e') +
                               "/x.bin";
  ASSERT_GT(longPath.size(), 1023u);
  kstest::WriteImage(longPath, disc);
  EXPECT_EQ(PC_OpenDiscImage(longPath.c_str()), 1);
  // The stored path keeps the first 1023 characters of a longer path.
  EXPECT_EQ(std::string(gDiscImage.path), longPath.substr(0, 1023));
  EXPECT_EQ(PC_OpenDiscImage((dir / "missing.bin").c_str()), 0);
  EXPECT_EQ(PC_DiscImageIsOpen(), 0);
  // A failed open still records the path for the dialogs, but reports the image as closed with
  // size -1.
  EXPECT_EQ(std::string(gDiscImage.path), dir / "missing.bin");
  EXPECT_EQ(PC_DiscImageSize(), -1);
}

// The damaged-image dialog: file, sector and the mounted release.
std::string Damaged(s32 sector, const std::string& reason, const std::string& release, const std::string& path) {
  return Literal("\n*** Kestrune - disc image is corrupted ***\nThe disc image is DAMAGED: sector " +
                 std::to_string(sector) + " " + reason +
                 ".\n\nThis usually means a bad or incomplete copy (the game would otherwise hang here).\nRe-copy or "
                 "re-dump your Kestrune " +
                 release +
                 " disc, then verify the file: its size\nmust be an exact multiple of 2352 bytes.\nDisc path tried: " +
                 path + "\n");
}

TEST_F(CdRomDeath, DamagedSectorsEndTheProgramNamingFileSectorAndRelease) {
  struct Case {
    const char* name;
    void (*damage)(ksdisc::DiscBuilder*);
    s32 failing;
    const char* reason;
  } cases[] = {
      {"sync", [](ksdisc::DiscBuilder* d) { d->DamageSector(105, ksdisc::Damage::ZeroSync); }, 105,
       "has no CD sync pattern (zeroed or garbage data)"},
      {"address", [](ksdisc::DiscBuilder* d) { d->DamageSector(106, ksdisc::Damage::WrongAddress); }, 106,
       "carries the wrong sector address (image shifted or spliced)"},
      {"hole", [](ksdisc::DiscBuilder* d) { d->SetMinSectors(20000); }, 112,
       "has no CD sync pattern (zeroed or garbage data)"},
  };
  const std::string release = kJapanese ? "Japan (SLPM-99214)" : "USA (SLUS-93120)";
  for (const Case& c : cases) {
    // Each case damages its own copy, so the fixture's disc stays whole for the next case.
    ksdisc::DiscBuilder d = disc;
    c.damage(&d);
    const std::string path = kstest::WriteImage(dir / (std::string(c.name) + ".bin"), d);
    ASSERT_EQ(PC_OpenDiscImage(path.c_str()), 1);
    // Reading 9 sectors from 104 covers 104 to 112, and the dialog names the first bad one. In the
    // hole case the data ends at 111 and the image is padded to 20000 sectors, so 112 exists but
    // has no sync pattern.
    EXPECT_EXIT(
        {
          SetLocation(104);
          CdRead(9, Buffer(), 0);
        },
        testing::ExitedWithCode(1), Damaged(c.failing, c.reason, release, path))
        << c.name;
  }
}

TEST_F(CdRomDeath, ImageEndingBeforeTheDataIsReportedTruncated) {
  const std::string path = Mount();
  // Sector 111 keeps 1352 of its 2352 bytes, and reading 110 and 111 reaches the cut.
  ASSERT_EQ(truncate(path.c_str(), 111 * 2352 + 1352), 0);  // sector 111 is cut short
  SetLocation(110);
  EXPECT_EXIT(CdRead(2, Buffer(), 0), testing::ExitedWithCode(1),
              Literal("The disc image is DAMAGED: sector 111 is missing (the image ends before data the game needs -- "
                      "truncated).") +
                  "(.|\n)*" + Literal("\nDisc path tried: " + path + "\n"));
}

TEST_F(CdRomDeath, DamageMessageNamesTheMountedRelease) {
  std::vector<std::pair<Release, std::string>> cases;
  if (kJapanese) {
    cases = {{Release::Japan, "Japan (SLPM-99214)"}};
  } else {
    cases = {{Release::Usa, "USA (SLUS-93120)"}, {Release::Asia, "Asia (SCPS-97305)"}};
  }
  for (const auto& [release, label] : cases) {
    ksdisc::DiscBuilder d;
    d.SetBoot(release);
    PutNumberedSectors(&d, 100, 2);
    d.DamageSector(101, ksdisc::Damage::ZeroSync);
    const std::string path = kstest::WriteImage(dir / (label + ".bin"), d);
    ASSERT_EQ(PC_OpenDiscImage(path.c_str()), 1);
    EXPECT_EXIT(
        {
          SetLocation(100);
          CdRead(2, Buffer(), 0);
        },
        testing::ExitedWithCode(1), Literal("your Kestrune " + label + " disc,"))
        << label;
  }
  // An image that is none of the three names this edition's releases.
  ksdisc::DiscBuilder odd;
  // A known layout with an unknown name gets the name of the edition's whole family in the dialog.
  odd.SetBoot(kOwnRelease, ksdisc::BootVariant::UnknownName);
  odd.DamageSector(100, ksdisc::Damage::WrongAddress);
  ASSERT_EQ(PC_OpenDiscImage(kstest::WriteImage(dir / "odd.bin", odd).c_str()), 1);
  EXPECT_EXIT(
      {
        SetLocation(100);
        CdRead(1, Buffer(), 0);
      },
      testing::ExitedWithCode(1),
      Literal(kJapanese ? "your Kestrune Japan (SLPM-99214) disc,"
                        : "your Kestrune USA (SLUS-93120) / Asia (SCPS-97305) disc,"));
}

TEST_F(CdRom, CommandsOutsideTheTableAreRefusedAndSyncIsAlwaysComplete) {
  Mount();
  SetLocation(105);
  // Codes outside the command table return 0 even with a plausible position parameter, and they
  // leave sector and mode unchanged.
  for (int code : {0, 3, 4, 5, 7, 8, 11, 12, 15, 16, 20, 22, 255}) {
    u8 param[4] = {0x00, 0x02, 0x10, 0};
    EXPECT_EQ(CdControl(static_cast<u8>(code), param, nullptr), 0) << code;
  }
  EXPECT_EQ(gDiscImage.sector, 105);
  EXPECT_EQ(gDiscImage.mode, 0);
  for (int code : {1, 9, 10}) EXPECT_EQ(CdControlB(static_cast<u8>(code), nullptr, nullptr), 1) << code;
  u8 result = 0x55;
  // CdSync returns 2 and writes a result of 0; with a null result pointer it still returns 2.
  EXPECT_EQ(CdSync(0, &result), 2);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(CdSync(1, nullptr), 2);
}

TEST_F(CdRom, ModeFilterAndXaPositioning) {
  Mount();
  u8 mode = CdlModeRT | CdlModeSpeed;
  EXPECT_EQ(CdControl(CdlSetmode, &mode, nullptr), 1);
  EXPECT_EQ(gDiscImage.mode, mode);
  u8 filter[2] = {1, 7};
  EXPECT_EQ(CdControl(CdlSetfilter, filter, nullptr), 1);
  EXPECT_EQ(CdControl(CdlSetfilter, nullptr, nullptr), 1);  // no parameter: no change
  EXPECT_EQ(gDiscImage.xaFile, 1);
  EXPECT_EQ(gDiscImage.xaChannel, 7);

  CdlLOC loc;
  CdIntToPos(5000, &loc);
  // In real-time mode a seek also sets xaBase and xaCursor to the target and leaves streaming off.
  EXPECT_EQ(CdControl(CdlSeekL, reinterpret_cast<u8*>(&loc), nullptr), 1);
  EXPECT_EQ(gDiscImage.sector, 5000);
  EXPECT_EQ(gDiscImage.xaBase, 5000);
  EXPECT_EQ(gDiscImage.xaCursor, 5000);
  EXPECT_EQ(gDiscImage.xaActive, 0);
  gDiscImage.xaHeard = 1;
  gDiscImage.xaCursor = 5010;  // the pump has moved on
  EXPECT_EQ(CdControl(CdlReadN, nullptr, nullptr), 1);
  EXPECT_EQ(gDiscImage.xaActive, 1);
  EXPECT_EQ(gDiscImage.xaCursor, 5010);  // ReadN does not move the cursor
  EXPECT_EQ(gDiscImage.xaHeard, 1);      // same track: the queued sound is kept
  CdIntToPos(6000, &loc);
  // A ReadN that gives a new position moves xaBase there and clears xaHeard, so sound queued for
  // the old track is not kept.
  EXPECT_EQ(CdControl(CdlReadN, reinterpret_cast<u8*>(&loc), nullptr), 1);
  EXPECT_EQ(gDiscImage.xaBase, 6000);
  EXPECT_EQ(gDiscImage.xaHeard, 0);
  EXPECT_EQ(CdControl(CdlPause, nullptr, nullptr), 1);
  EXPECT_EQ(gDiscImage.xaActive, 0);
  EXPECT_EQ(gDiscImage.xaBase, 6000);  // no movie streaming: the base stays
  // Unlike Pause, Init also resets xaBase to -1.
  EXPECT_EQ(CdControl(CdlInit, nullptr, nullptr), 1);
  EXPECT_EQ(gDiscImage.xaBase, -1);

  // Without real-time mode a seek only positions.
  mode = 0;
  CdControl(CdlSetmode, &mode, nullptr);
  CdIntToPos(7000, &loc);
  CdControl(CdlSeekL, reinterpret_cast<u8*>(&loc), nullptr);
  EXPECT_EQ(gDiscImage.sector, 7000);
  // xaBase stays -1 from the Init above, because a seek without CdlModeRT does not set it.
  EXPECT_EQ(gDiscImage.xaBase, -1);
}

TEST_F(CdRom, PauseAndInitialiseEndAMovieStream) {
  Mount();
  for (u8 command : {CdlPause, CdlInit}) {
    gDiscImage.movieStreaming = 1;
    gDiscImage.hdActive = 1;
    gDiscImage.hdBase = 300;
    gDiscImage.xaBase = 300;
    gDiscImage.readEnd = 5000;
    // Each command is tried on the same fake movie state and must clear streaming, the header
    // stream and the pending read.
    EXPECT_EQ(CdControl(command, nullptr, nullptr), 1);
    EXPECT_EQ(gDiscImage.movieStreaming, 0) << int(command);
    EXPECT_EQ(gDiscImage.hdActive, 0) << int(command);
    EXPECT_EQ(gDiscImage.hdBase, -1) << int(command);
    EXPECT_EQ(gDiscImage.xaBase, -1) << int(command);
    EXPECT_EQ(gDiscImage.readEnd, 0u) << int(command);  // the drive is idle
  }
}

// The drive-time model against a hand-driven clock; each read's figures are
// also visible in the KS_CD_LOG line.
class CdTiming : public CdRom {
 protected:
  // The clock starts at 1000 ms and moves only when a test sets it.
  kstest::FakeClock clock{1000};
  // The log is written as ks_cd_log.txt in the working directory, which SetUp moves into the test
  // folder.
  ScopedEnv log{"KS_CD_LOG", "1"};
  std::filesystem::path cwd = std::filesystem::current_path();
  void SetUp() override {
    CdRom::SetUp();
    // Adds sectors 3100 to 3111 for the long-jump case, before any test mounts the image.
    PutNumberedSectors(&disc, 3100, 12);
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override { std::filesystem::current_path(cwd); }
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::string text = kstest::ReadFile(dir / "ks_cd_log.txt");
    // Splits on newlines; text after the last newline is not returned as a line.
    for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
      lines.push_back(text.substr(at, nl - at));
    }
    return lines;
  }
  void Read(s32 sector, s32 count, s32 mode = 0) {
    SetLocation(sector);
    ASSERT_EQ(CdRead(count, Buffer(), mode), 1);
  }
};

TEST_F(CdTiming, FirstReadPaysTheSpinUpAndSyncCountsDownToZero) {
  // KS_FAST_BOOT "0" turns off the division by 16 so the full figures show.
  ScopedEnv fast("KS_FAST_BOOT", "0");
  Mount();
  Read(100, 1);
  // seek 0.5905 minimum + jitter 21468 / 33868.8 + 1000 spin-up, 13.33 per sector.
  ASSERT_EQ(LogLines().size(), 1u);
  // The seek is 0.5905 + 21468 / 33868.8 (about 0.634) + 1000 = 1001.22, and with 13.33 for the
  // transfer the read takes 1014.56 ms.
  EXPECT_EQ(LogLines()[0],
            "t=1000     #1    lba=100     sectors=1     speed=1x seek=1001.22 start=  0.00 xfer=   13.33 read= "
            "1014.56 | cum reads=1    sectors=1       ms=  1014.56");
  // The read ends at 2014 ms. The count is the time left over 13.33 ms per sector, rounded up: at
  // 1000, 1014 / 13.33 gives 77; at 1013, 1001 ms left gives 76; at 2013, 1 ms left gives 1.
  EXPECT_EQ(CdReadSync(1, nullptr), 77);
  clock.SetMs(1013);
  EXPECT_EQ(CdReadSync(1, nullptr), 76);
  clock.SetMs(2013);
  EXPECT_EQ(CdReadSync(1, nullptr), 1);
  clock.SetMs(2014);
  EXPECT_EQ(CdReadSync(1, nullptr), 0);
  // Once the read has finished, readEnd is cleared and later syncs keep returning 0.
  EXPECT_EQ(gDiscImage.readEnd, 0u);
  EXPECT_EQ(CdReadSync(1, nullptr), 0);
}

TEST_F(CdTiming, StartLatencySkipsAndLongJumps) {
  ScopedEnv fast("KS_FAST_BOOT", "0");
  Mount();
  Read(100, 1);  // ends at 2014
  clock.SetMs(2114);
  Read(101, 1);  // consecutive, 100 ms after the end: 45 ms start latency
  // The read started at 2114 and takes 59.22 ms, so it ends at 2173. 59 / 13.33 rounds up to 5.
  EXPECT_EQ(CdReadSync(1, nullptr), 5);  // 59 ms left
  clock.SetMs(2172);
  EXPECT_EQ(CdReadSync(1, nullptr), 1);
  clock.SetMs(2173);
  EXPECT_EQ(CdReadSync(1, nullptr), 0);
  clock.SetMs(2373);
  // Sectors 102 to 106 are skipped. The seek is 54.58, about four sector times of 13.33 plus the
  // base seek, and there is no start latency 200 ms after the last read ended.
  Read(107, 1);  // a skip of 5 sectors adds four sector times; 200 ms after: no latency
  clock.SetMs(2440 + 145);
  // The read at 107 ended at 2440, so this one starts 145 ms later with no latency. The
  // 3000-sector jump from 108 adds 300 ms, giving a seek of 309.36.
  Read(3108, 1);  // a jump of 3000 sectors adds 300 ms; 145 ms after: no latency
  Read(3109, 1);  // issued while the last read still runs: no latency
  // CdlModeSpeed gives 2x, so two sectors take the same 13.33 ms transfer that one sector takes at
  // 1x.
  Read(3110, 2, CdlModeSpeed);

  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 6u);
  const char* expected[] = {
      "lba=100     sectors=1     speed=1x seek=1001.22 start=  0.00 xfer=   13.33 read= 1014.56",
      "lba=101     sectors=1     speed=1x seek=   0.89 start= 45.00 xfer=   13.33 read=   59.22",
      "lba=107     sectors=1     speed=1x seek=  54.58 start=  0.00 xfer=   13.33 read=   67.91",
      "lba=3108    sectors=1     speed=1x seek= 309.36 start=  0.00 xfer=   13.33 read=  322.70",
      "lba=3109    sectors=1     speed=1x seek=   1.09 start=  0.00 xfer=   13.33 read=   14.42",
      "lba=3110    sectors=2     speed=2x seek=   1.06 start=  0.00 xfer=   13.33 read=   14.40",
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
  }
  // Six reads of 1 + 1 + 1 + 1 + 1 + 2 sectors give cum sectors=7.
  EXPECT_NE(lines[5].find("| cum reads=6    sectors=7       ms="), std::string::npos) << lines[5];
}

TEST_F(CdTiming, FastBootDividesTheModelBySixteenAndDropsTheStartLatency) {
  ScopedEnv fast("KS_FAST_BOOT", nullptr);  // unset means on
  Mount();
  Read(100, 1);
  // 1001.22 / 16 = 62.58 for the seek and 13.33 / 16 = 0.83 for the transfer, so the read takes
  // 63.41 ms. With 63 ms left, 63 / 0.83 rounds up to 76.
  EXPECT_EQ(CdReadSync(1, nullptr), 76);  // 63 ms left at 0.83 ms per sector
  clock.SetMs(1062);
  // The read ends at 1063, so at 1062 1 ms is left and 1 / 0.83 rounds up to 2.
  EXPECT_EQ(CdReadSync(1, nullptr), 2);
  clock.SetMs(1063);
  EXPECT_EQ(CdReadSync(1, nullptr), 0);
  clock.SetMs(1163);
  Read(101, 1);
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("seek=  62.58 start=  0.00 xfer=    0.83 read=   63.41"), std::string::npos) << lines[0];
  // In the test without fast boot, a read 100 ms after the last one ended got 45 ms of start
  // latency; with fast boot it gets none.
  EXPECT_NE(lines[1].find("start=  0.00 xfer=    0.83"), std::string::npos) << lines[1];
}

TEST_F(CdTiming, XaLogRecordsReadsAndSeeks) {
  ScopedEnv xa("KS_XA_LOG", "1");
  Mount();
  u8 mode = CdlModeRT;
  CdControl(CdlSetmode, &mode, nullptr);
  CdlLOC loc;
  CdIntToPos(5000, &loc);
  CdControl(CdlSeekL, reinterpret_cast<u8*>(&loc), nullptr);
  clock.SetMs(1234);
  CdControl(CdlReadN, nullptr, nullptr);
  // Each line gives the time, the command, the target, the base and filter values, and the
  // real-time flag. The seek is logged as new while the base is still -1. The ReadN at the 5000
  // base the seek set is logged as a same-track replay.
  EXPECT_EQ(kstest::ReadFile(dir / "ks_xa_log.txt"),
            "t=  1000 SeekL lba=5000 base=-1 file=-1 chan=-1 rt=1 (new/seek)\n"
            "t=  1234 ReadN lba=5000 base=5000 file=-1 chan=-1 rt=1 (same-track replay)\n");
}

}  // namespace
}  // namespace KS_EDITION_NS
