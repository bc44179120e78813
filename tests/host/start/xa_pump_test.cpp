// The XA pump on small synthetic streams and a fake queue of 24 buffers:
// how much it queues, when a stream ends, the image's end and the CSV log.
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/cdrom.h"
#include "host/start/disc_image.h"
#include "host/start/movie_feeder.h"
#include "host/start/xa_pump.h"
#include "logic/sound/sound_driver.h"
#include "tests/host/start/disc_fixtures.h"
#include "tests/host/start/feeder_fakes.h"
#include "tools/discbuilder/streams.h"

using kstest::Literal;
using kstest::ScopedEnv;

#define XaPump KS_EDITION_NAME(XaPump)
#define XaPumpDeath KS_EDITION_NAME(XaPumpDeath)

namespace KS_EDITION_NS {
namespace {

constexpr s32 kStream = 20000;  // past both editions' boot sectors

class XaPump : public FeederTest {
 protected:
  // The game's way to start an XA track: mode, filter, seek, read.
  static void PlayTrack(s32 sector, u8 file, u8 channel) {
    u8 mode = 0xC0;
    CdControl(CdlSetmode, &mode, nullptr);
    u8 filter[2] = {file, channel};
    CdControl(CdlSetfilter, filter, nullptr);
    Command(CdlSeekL, sector);
    CdControl(CdlReadN, nullptr, nullptr);
  }
  // Pumps until the stream ends (at most `passes` fields); the passes taken.
  static int PumpUntilEnd(int passes) {
    int n = 0;
    while (gDiscImage.xaActive && n < passes) {
      PC_PumpXa();
      n++;
    }
    return n;
  }
};
using XaPumpDeath = XaPump;

TEST_F(XaPump, StreamsEndAfterTheirMissLimits) {
  // Filter file 1, channel 2; everything else on the disc is channel 5.
  const s32 never = kStream, once = kStream + 10000;
  ksdisc::PutXaRun(&disc, never, 4700, 1, 5);
  ksdisc::PutXaRun(&disc, once, 10, 1, 5);
  ksdisc::PutAudioSector(&disc, once + 10, 1, 2);
  ksdisc::PutXaRun(&disc, once + 11, 400, 1, 5);
  Mount();
  struct Case {
    const char* name;
    s32 base;
    s32 endCursor;  // where the cursor stays when the stream ends
    int sectorsRead;
    std::size_t taken;
  } cases[] = {
      {"never heard", never, never + 4499, 4500, 0},
      {"quiet after one sector", once, once + 10 + 150, 161, 1},
  };
  for (const Case& c : cases) {
    fakes::gXaFake = fakes::XaFake{};
    PlayTrack(c.base, 1, 2);
    PumpUntilEnd(100);
    EXPECT_EQ(gDiscImage.xaActive, 0) << c.name;
    EXPECT_EQ(gDiscImage.xaBase, -1) << c.name;
    EXPECT_EQ(gDiscImage.xaCursor, c.endCursor) << c.name;
    EXPECT_EQ(fakes::gXaFake.offered, c.sectorsRead) << c.name;
    EXPECT_EQ(fakes::gXaFake.ends, 1) << c.name;
    EXPECT_EQ(fakes::gXaFake.taken.size(), c.taken) << c.name;
  }
  // One pass reads at most 400 sectors.
  fakes::gXaFake = fakes::XaFake{};
  PlayTrack(never, 1, 2);
  PC_PumpXa();
  EXPECT_EQ(fakes::gXaFake.offered, 400);
  EXPECT_EQ(gDiscImage.xaCursor, never + 400);
  EXPECT_EQ(gDiscImage.xaActive, 1);
}

TEST_F(XaPump, QueuesFourBuffersOutsideMoviesAndTwelveDuringThem) {
  ksdisc::PutXaRun(&disc, kStream, 60, 1, 0);
  ksdisc::PutMovieStream(&disc, kStream + 100, {.frames = 40, .chunks = 2, .videoPerAudio = 3, .file = 1});
  Mount();
  struct Case {
    const char* name;
    bool movie;
    int target;
  } cases[] = {{"XA track", false, 4}, {"movie", true, 12}};
  for (const Case& c : cases) {
    fakes::gXaFake = fakes::XaFake{};
    if (c.movie) {
      Command(CdlSetloc, kStream + 100);
      ASSERT_EQ(CdRead2(0x1C0), 1);
    } else {
      PlayTrack(kStream, 1, 0);
    }
    PC_PumpXa();
    EXPECT_EQ(fakes::gXaFake.queued, c.target) << c.name;
    EXPECT_EQ(fakes::gXaFake.ensures, 1) << c.name;
    const s32 cursor = gDiscImage.xaCursor;
    PC_PumpXa();  // full: nothing more is read
    EXPECT_EQ(gDiscImage.xaCursor, cursor) << c.name;
    fakes::gXaFake.queued -= 2;  // two buffers played
    PC_PumpXa();
    EXPECT_EQ(fakes::gXaFake.queued, c.target) << c.name;
    EXPECT_EQ(gDiscImage.xaActive, 1) << c.name;
  }
  // The movie's audio sectors were taken in order, one after every three video sectors.
  const std::vector<s32>& taken = fakes::gXaFake.taken;
  ASSERT_GE(taken.size(), 2u);
  EXPECT_EQ(taken[0], kStream + 100 + 3);
  EXPECT_EQ(taken[1], kStream + 100 + 7);
}

TEST_F(XaPump, ATrackReachingTheImageEndJustStops) {
  ksdisc::PutXaRun(&disc, kStream, 3, 1, 0);
  Mount();  // the image ends after the run
  PlayTrack(kStream, 1, 0);
  PC_PumpXa();
  EXPECT_EQ(fakes::gXaFake.queued, 3);
  EXPECT_EQ(gDiscImage.xaActive, 0);
  EXPECT_EQ(gDiscImage.xaBase, -1);
  EXPECT_EQ(fakes::gXaFake.ends, 1);
  PC_PumpXa();  // nothing more to read; the queue still plays out
  EXPECT_EQ(fakes::gXaFake.offered, 3);
  EXPECT_EQ(fakes::gXaFake.ensures, 2);
}

TEST_F(XaPump, WithoutSoundOutputATrackEndsAtItsFirstSector) {
  // Channel 5 before the track, then the track, then sectors never written:
  // reading on into them would stop the program as a damaged disc.
  ksdisc::PutXaRun(&disc, kStream, 5, 1, 5);
  ksdisc::PutXaRun(&disc, kStream + 5, 10, 1, 2);
  ksdisc::PutXaRun(&disc, kStream + 5000, 1, 1, 5);
  Mount();
  fakes::gXaFake.noOutput = true;
  PlayTrack(kStream, 1, 2);
  EXPECT_EQ(PumpUntilEnd(100), 1);
  EXPECT_EQ(gDiscImage.xaActive, 0);
  EXPECT_EQ(gDiscImage.xaBase, -1);
  EXPECT_EQ(fakes::gXaFake.offered, 6);
  EXPECT_EQ(fakes::gXaFake.ends, 1);
  // With an output again, the next track plays.
  fakes::gXaFake.noOutput = false;
  PlayTrack(kStream + 5, 1, 2);
  PC_PumpXa();
  EXPECT_EQ(fakes::gXaFake.queued, 4);
}

TEST_F(XaPumpDeath, AMovieWhoseAudioLiesPastTheImageEndEndsTheProgram) {
  // Video only: the pump reaches the end before any audio was heard.
  ksdisc::PutMovieStream(&disc, kStream, {.frames = 5});
  Mount();
  Command(CdlSetloc, kStream);
  ASSERT_EQ(CdRead2(0x1C0), 1);
  EXPECT_EXIT(PC_PumpXa(), ::testing::ExitedWithCode(1),
              Literal("sector " + std::to_string(kStream + 5) +
                      " is missing (a movie's audio stream lies past the image's end -- truncated)."));
}

TEST_F(XaPump, AMovieWhoseAudioWasHeardStopsAtTheImageEnd) {
  ksdisc::PutMovieStream(&disc, kStream, {.frames = 5, .videoPerAudio = 1});
  Mount();
  Command(CdlSetloc, kStream);
  ASSERT_EQ(CdRead2(0x1C0), 1);
  PC_PumpXa();
  EXPECT_EQ(fakes::gXaFake.queued, 5);
  EXPECT_EQ(gDiscImage.xaActive, 0);
  EXPECT_EQ(fakes::gXaFake.ends, 1);
}

TEST_F(XaPump, CsvLogsEveryPassWhileAStreamOrATrackIsAlive) {
  ksdisc::PutXaRun(&disc, kStream, 3, 1, 0);
  Mount();
  const std::string old = std::filesystem::current_path();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  ScopedEnv csv("KS_XA_CSV", "1");
  PC_PumpXa();  // 1: idle, nothing logged
  PlayTrack(kStream, 1, 0);
  gSoundDriver.xaId = 7;
  gSoundDriver.xaDur = 300;
  gSoundDriver.xaStart = 12;
  gSoundDriver.curVol = 96;
  PC_PumpXa();  // 2: reaches the image end: stops
  PC_PumpXa();  // 3: inactive, but the track id is still set
  gSoundDriver.xaId = 0;
  PC_PumpXa();  // 4: the previous call's id was set
  PC_PumpXa();  // 5: nothing alive
  ASSERT_EQ(chdir(old.c_str()), 0);
  std::istringstream in(kstest::ReadFile(dir / "ks_xa_ours.csv"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "frame,t_ms,xaId,xaDur,xaStart,curVol,streaming,queued,srcState,file,chan,cursorLBA");
  auto fields = [](const std::string& line) {
    std::vector<std::string> f;
    std::istringstream s(line);
    for (std::string x; std::getline(s, x, ',');) f.push_back(x);
    f.erase(f.begin() + 1);  // the time
    return f;
  };
  const std::string end = std::to_string(kStream + 3);
  EXPECT_EQ(fields(lines[1]), (std::vector<std::string>{"2", "7", "300", "12", "96", "0", "3", "1", "1", "0", end}));
  EXPECT_EQ(fields(lines[2]), (std::vector<std::string>{"3", "7", "300", "12", "96", "0", "3", "1", "1", "0", end}));
  EXPECT_EQ(fields(lines[3]), (std::vector<std::string>{"4", "0", "300", "12", "96", "0", "3", "1", "1", "0", end}));
}

}  // namespace
}  // namespace KS_EDITION_NS
