// The game's movie player against a recording console: the counted start,
// where a movie ends, and stopping.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/movie_feeder.h"
#include "logic/movie/movie_player.h"

namespace KS_EDITION_NS {
namespace {

// What the fake console answers and what it was asked.
struct PlayerConsole {
  // Each fake appends its call here, with its arguments, so a test can compare the exact sequence
  // of calls or use Count to tally one call.
  std::vector<std::string> log;
  bool refuseNop = false, refuseRead2 = false, refusePause = false;
  bool startSyncPending = false;  // the status poll never completes
  s32 syncBits = 0;               // OR-ed into every status (0x10: drive error)
  // Frames the stream hands out in turn (frame number, check word match);
  // past the end the last repeats.
  struct Frame {
    u32 number;
    bool checksMatch;
  };
  std::vector<Frame> frames;
  // The index of the next entry of frames to hand out. It keeps rising past the end, and
  // FakeStGetNext clamps it.
  std::size_t next = 0;
  u32 data[2] = {0x1234, 0x5678};
  StreamFrameHeader header{};
};
// The fakes are plain function pointers with no context argument, so they reach the test's console
// through this global; SetUp sets it and TearDown clears it.
PlayerConsole* gFake = nullptr;

s32 FakeCdControl(u8 command, u8*, u8*) {
  gFake->log.push_back("CdControl(" + std::to_string(command) + ")");
  // Only Nop can be refused; every other command reports success.
  return command == CdlNop && gFake->refuseNop ? 0 : 1;
}
s32 FakeCdControlB(u8 command, u8*, u8*) {
  gFake->log.push_back("CdControlB(" + std::to_string(command) + ")");
  return gFake->refusePause ? 0 : 1;
}
s32 FakeCdSync(s32, u8*) {
  gFake->log.push_back("CdSync");
  // The poll reports 2, or 1 while startSyncPending holds, with syncBits OR-ed in.
  return (gFake->startSyncPending ? 1 : 2) | gFake->syncBits;
}
int FakeCdRead2(s32 mode) {
  gFake->log.push_back("CdRead2(" + std::to_string(mode) + ")");
  return gFake->refuseRead2 ? 0 : 1;
}
int FakeVSync(int) {
  gFake->log.push_back("VSync");
  return 0;
}
s32 FakeStGetNext(u32** data, u32** header) {
  PlayerConsole& f = *gFake;
  // With frames {1, 2, 3}, the fetches return 1, 2, 3, 3, 3 and so on. With no frames, each fetch
  // returns frame 0 with matching check words.
  const PlayerConsole::Frame fr = f.frames.empty() ? PlayerConsole::Frame{0, true}
                                                  : f.frames[std::min(f.next++, f.frames.size() - 1)];
  f.header.frame = fr.number;
  f.header.check0 = f.data[0];
  // Complementing the second check word makes it disagree with data[1], so the frame's checks
  // fail.
  f.header.check1 = fr.checksMatch ? f.data[1] : ~f.data[1];
  *data = f.data;
  *header = reinterpret_cast<u32*>(&f.header);
  return 0;
}
void FakeSerialVol(s16 channel, s16 left, s16 right) {
  gFake->log.push_back("SsSetSerialVol(" + std::to_string(channel) + "," + std::to_string(left) + "," +
                       std::to_string(right) + ")");
}

#define MoviePlayerTest KS_EDITION_NAME(MoviePlayerTest)

class MoviePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gFake = &fake_;
    // Every console hook the player calls now goes to a fake. Clearing gMovieHeader ensures no
    // movie from an earlier test is current.
    gMovieConsole = {FakeCdControl, FakeCdControlB, FakeCdSync, FakeCdRead2, FakeVSync, FakeStGetNext, FakeSerialVol};
    gMovieHeader = nullptr;
  }
  void TearDown() override {
    // Restores the default hooks, so that code run after the fixture uses them again.
    gMovieConsole = kMovieConsoleDefault;
    gFake = nullptr;
  }

  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& s : fake_.log) n += s == call;
    return n;
  }

  PlayerConsole fake_;
};

TEST_F(MoviePlayerTest, StartIssuesTheDriveStepsOnceWhenEachSucceeds) {
  fake_.frames = {{0, true}};
  EXPECT_EQ(PlayMovie(130541, 143, 1), 0);
  const std::vector<std::string> us = {"CdControl(1)", "CdSync",  "CdControl(21)", "CdControl(14)", "CdSync",
                                       "VSync",        "VSync",   "CdRead2(448)",  "CdSync"};
  const std::vector<std::string> jp = {"CdControl(1)", "CdSync", "CdControl(21)", "CdRead2(448)", "CdSync"};
  // The Japanese edition skips CdControl(14), the second poll and the two VSyncs before the read.
  EXPECT_EQ(fake_.log, kJapanese ? jp : us);
  // 130541 + 150 = 29:02:41, in BCD.
  EXPECT_EQ(gMovieStartPos.minute, 0x29);
  EXPECT_EQ(gMovieStartPos.second, 0x02);
  EXPECT_EQ(gMovieStartPos.sector, 0x41);
  EXPECT_EQ(gMovieState.mode, 3);
  EXPECT_EQ(gMovieState.strip.w, 24);
  EXPECT_EQ(gMovieState.displayRect[1].w, 480);
  EXPECT_NE(gMovieHeader, nullptr) << "the first fetch makes the movie current";
}

TEST_F(MoviePlayerTest, StartGivesUpAfterSeventeenCountedTries) {
  struct Case {
    const char* what;
    void (*refuse)(PlayerConsole&);
    const char* call;
    int us, jp;  // times the refused call is made
  };
  const Case cases[] = {
      {"Nop always refused", [](PlayerConsole& f) { f.refuseNop = true; }, "CdControl(1)", 17, 17},
      // The first refusal of the status poll is free.
      {"status never complete", [](PlayerConsole& f) { f.startSyncPending = true; }, "CdSync", 18, 18},
      // The two waits before the read have already counted in the USA/Asia edition.
      {"read always refused", [](PlayerConsole& f) { f.refuseRead2 = true; }, "CdRead2(448)", 16, 18},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh console, so neither a refusal nor the log carries over to the
    // next case.
    fake_ = PlayerConsole{};
    c.refuse(fake_);
    StartMovieRead(&gMovieStartPos);
    EXPECT_EQ(Count(c.call), kJapanese ? c.jp : c.us) << c.what;
  }
}

TEST_F(MoviePlayerTest, DriveErrorAbandonsTheStartAndEndsTheMovie) {
  // Every status poll now carries the drive-error bit.
  fake_.syncBits = 0x10;
  PlayMovie(1000, 10, 1);
  EXPECT_EQ(Count("CdSync"), 2) << "one poll at the start, one before the fetch";
  EXPECT_EQ(Count("CdControl(21)"), 0) << "no seek after a drive error";
  // A return of 1 ends the movie, as the loops in the tests below treat it.
  EXPECT_EQ(DecodeMovieFrame(), 1);
}

TEST_F(MoviePlayerTest, MovieOfLimitLEndsAtDecodeCallFourLMinusOneOnTheStreamCadence) {
  // Restores the real stream fetch in place of the fake, so frames advance at the stream's own
  // pace.
  gMovieConsole.stGetNext = StGetNext;  // the PC stream: a new frame every fourth fetch
  constexpr s32 kLimit = 5;
  PlayMovie(1000, kLimit, 1);
  int call = 0;
  s32 result = 0;
  // The cap of 100 calls stops the loop even if the movie never ends.
  while (result == 0 && call < 100) {
    result = DecodeMovieFrame();
    ++call;
  }
  // With a limit of 5, the movie ends on call 19.
  EXPECT_EQ(call, 4 * kLimit - 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(gMovieHighestFrame, static_cast<u32>(kLimit));
}

TEST_F(MoviePlayerTest, BadFramesEndTheMovieBeforeItsLimit) {
  struct Case {
    const char* what;
    std::vector<PlayerConsole::Frame> frames;  // the first is PlayMovie's fetch
    int endsAtCall;
  };
  const Case cases[] = {
      {"frame number going back", {{1, true}, {2, true}, {3, true}, {2, true}}, 3},
      {"check words differing from the data", {{1, true}, {2, true}, {3, false}}, 2},
      {"frame number repeating is no step back", {{1, true}, {2, true}, {2, true}, {3, true}, {90, true}}, 4},
  };
  // PlayMovie consumes the first frame, so the decode calls see the rest. For example, the
  // going-back case gives 2, 3 and 2, and the movie ends on that third call. The repeated 2 in the
  // last case does not end the movie; it runs on to the fourth call, whose frame is 90 against a
  // limit of 50.
  for (const Case& c : cases) {
    fake_ = PlayerConsole{};
    fake_.frames = c.frames;
    PlayMovie(1000, 50, 1);
    int call = 0;
    s32 result = 0;
    while (result == 0 && call < 20) {
      result = DecodeMovieFrame();
      ++call;
    }
    EXPECT_EQ(call, c.endsAtCall) << c.what;
    EXPECT_EQ(result, 1) << c.what;
  }
}

TEST_F(MoviePlayerTest, StopMovieMutesAndPausesOnlyAPlayingMovie) {
  StopMovie();
  EXPECT_TRUE(fake_.log.empty()) << "no movie: neither the XA volume nor the drive is touched";

  fake_.frames = {{1, true}};
  PlayMovie(1000, 50, 1);
  fake_.log.clear();
  StopMovie();
  // Stopping mutes serial channel 0 and then issues CdControlB(9).
  EXPECT_EQ(fake_.log, (std::vector<std::string>{"SsSetSerialVol(0,0,0)", "CdControlB(9)"}));
  EXPECT_EQ(gMovieHeader, nullptr);
  fake_.log.clear();
  StopMovie();
  EXPECT_TRUE(fake_.log.empty()) << "stopped once is stopped";
}

TEST_F(MoviePlayerTest, DriveThatNeverPausesDoesNotHangTheStop) {
  fake_.frames = {{1, true}};
  fake_.refusePause = true;
  PlayMovie(1000, 50, 1);
  StopMovieStream();
  // A refused pause is retried MOVIE_START_TRIES times and then abandoned, and the movie is still
  // cleared.
  EXPECT_EQ(Count("CdControlB(9)"), MOVIE_START_TRIES);
  EXPECT_EQ(gMovieHeader, nullptr);
}

}  // namespace
}  // namespace KS_EDITION_NS
