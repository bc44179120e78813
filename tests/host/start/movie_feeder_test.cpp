// The movie feeder on small synthetic streams: starting a stream, gathering
// frames from their chunks, rewinds, HD selection, the streaming cadence,
// where a stream runs out and the damaged-image texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/edition.h"
#include "host/present/present.h"
#include "host/start/cdrom.h"
#include "host/start/disc_image.h"
#include "host/start/movie_feeder.h"
#include "tests/host/start/disc_fixtures.h"
#include "tests/host/start/feeder_fakes.h"
#include "tools/discbuilder/streams.h"

using kstest::Literal;
using kstest::ScopedEnv;

#define MovieFeeder KS_EDITION_NAME(MovieFeeder)
#define MovieFeederDeath KS_EDITION_NAME(MovieFeederDeath)

namespace KS_EDITION_NS {
namespace {

constexpr s32 kMovie = 20000;  // past both editions' boot sectors
constexpr int kStart = 0x1C0;  // as the game passes it: double speed, streaming

class MovieFeeder : public FeederTest {
 protected:
  static void Locate(s32 sector) { Command(CdlSetloc, sector); }
  // Starts the movie at `sector` and forgets what the start decoded.
  static void Start(s32 sector) {
    Locate(sector);
    ASSERT_EQ(CdRead2(kStart), 1);
  }
  // The frame numbers found at the start of each decoded frame's chunks.
  static std::vector<int> ChunkMarks(const fakes::DecodeCall& c) {
    std::vector<int> marks;
    for (s32 at = 0; at < c.size; at += MOVIE_CHUNK_BYTES) marks.push_back(c.data[at + 100]);
    return marks;
  }
};
using MovieFeederDeath = MovieFeeder;

std::vector<int> Marks(s32 frame, int chunks) {
  std::vector<int> m;
  for (int k = 0; k < chunks; ++k) m.push_back(ksdisc::FrameDataByte(frame, static_cast<std::uint16_t>(k)));
  return m;
}

TEST_F(MovieFeeder, StartWithoutTheStreamingBitOnlySetsTheMode) {
  ksdisc::PutMovieStream(&disc, kMovie, {.frames = 2});
  Mount();
  Locate(kMovie);
  gDiscImage.xaBase = 77;
  gDiscImage.xaCursor = 78;
  EXPECT_EQ(CdRead2(0x80), 0);
  EXPECT_EQ(gDiscImage.mode, 0x80);
  EXPECT_EQ(gDiscImage.movieStreaming, 0);
  EXPECT_EQ(gDiscImage.xaActive, 0);
  EXPECT_EQ(gDiscImage.xaBase, 77);
  EXPECT_EQ(gDiscImage.xaCursor, 78);
  EXPECT_EQ(fakes::gXaFake.stops, 0);
  EXPECT_TRUE(fakes::gMovieFake.decodes.empty());
}

TEST_F(MovieFeeder, StartShowsFrameOneAndASecondStartKeepsTheSound) {
  ksdisc::PutMovieStream(&disc, kMovie, {.frames = 3, .chunks = 2, .videoPerAudio = 2});
  Mount();
  Start(kMovie);
  EXPECT_EQ(gDiscImage.mode, 0xC0);
  EXPECT_EQ(gDiscImage.movieStreaming, 1);
  EXPECT_EQ(gDiscImage.xaActive, 1);
  EXPECT_EQ(gDiscImage.fastBoot, 0);
  EXPECT_EQ(gDiscImage.xaFile, -1);
  EXPECT_EQ(gDiscImage.xaChannel, -1);
  EXPECT_EQ(fakes::gXaFake.stops, 1);
  ASSERT_EQ(fakes::gMovieFake.decodes.size(), 1u);
  EXPECT_EQ(ChunkMarks(fakes::gMovieFake.decodes[0]), Marks(1, 2));
  EXPECT_EQ(gPresentSource.frame15, gMovieFrame15);
  // Frame 1 is 2 video sectors; the audio sector after them stays ahead.
  EXPECT_EQ(gDiscImage.movieCursor, kMovie + 2);

  gDiscImage.xaCursor = kMovie + 9;  // where the pump has got to
  Start(kMovie);
  EXPECT_EQ(gDiscImage.xaCursor, kMovie + 9);
  EXPECT_EQ(fakes::gXaFake.stops, 1);
  Start(kMovie + 3);
  EXPECT_EQ(gDiscImage.xaCursor, kMovie + 3);
  EXPECT_EQ(fakes::gXaFake.stops, 2);
}

TEST_F(MovieFeeder, AnEarlierFrameRewindsToTheMovieStart) {
  ksdisc::PutMovieStream(&disc, kMovie, {.frames = 10, .chunks = 3, .videoPerAudio = 4});
  Mount();
  Start(kMovie);
  for (s32 n = 2; n <= 9; ++n) PC_ReadMovieFrame(n);
  const s32 afterNine = gDiscImage.movieCursor;
  PC_ReadMovieFrame(5);
  ASSERT_EQ(fakes::gMovieFake.decodes.size(), 10u);
  EXPECT_EQ(ChunkMarks(fakes::gMovieFake.decodes[8]), Marks(9, 3));
  EXPECT_EQ(ChunkMarks(fakes::gMovieFake.decodes[9]), Marks(5, 3));
  EXPECT_EQ(gDiscImage.movieLastFrame, 5);
  EXPECT_LT(gDiscImage.movieCursor, afterNine);
  PC_ReadMovieFrame(6);  // and on from there without another rewind
  EXPECT_EQ(ChunkMarks(fakes::gMovieFake.decodes.back()), Marks(6, 3));
}

TEST_F(MovieFeeder, FramesAreGatheredFromAtMostSixteenChunks) {
  struct Case {
    std::uint16_t chunks;
    s32 size;
    int used;
  } cases[] = {{1, 2016, 1}, {9, 9 * 2016, 9}, {16, 16 * 2016, 16}, {18, 16 * 2016, 16}};
  s32 at = kMovie;
  for (const Case& c : cases) {
    ksdisc::PutMovieStream(&disc, static_cast<std::uint32_t>(at), {.frames = 2, .chunks = c.chunks});
    at += 100;
  }
  Mount();
  at = kMovie;
  for (const Case& c : cases) {
    fakes::gMovieFake.decodes.clear();
    Start(at);
    ASSERT_EQ(fakes::gMovieFake.decodes.size(), 1u) << c.chunks;
    const fakes::DecodeCall& d = fakes::gMovieFake.decodes[0];
    EXPECT_EQ(d.size, c.size) << c.chunks;
    EXPECT_EQ(ChunkMarks(d), Marks(1, c.used)) << c.chunks;
    // The frame is complete at its last chunk: the cursor waits after it.
    EXPECT_EQ(gDiscImage.movieCursor, at + c.chunks) << c.chunks;
    at += 100;
  }
}

TEST_F(MovieFeeder, ALaterFrameEndsTheScanAndIsWhereTheNextOneStarts) {
  // The stream starts at frame 2: asking for frame 1 meets frame 2 first.
  for (std::uint16_t k = 0; k < 2; ++k) {
    ksdisc::PutVideoSector(&disc, kMovie + k, {.frame = 2, .chunk = k, .chunks = 2});
  }
  ksdisc::PutVideoSector(&disc, kMovie + 2, {.frame = 3, .chunk = 0, .chunks = 1});
  Mount();
  Start(kMovie);
  EXPECT_TRUE(fakes::gMovieFake.decodes.empty());
  EXPECT_EQ(gDiscImage.movieCursor, kMovie);
  EXPECT_EQ(gDiscImage.movieLastFrame, 1);
  PC_ReadMovieFrame(2);
  ASSERT_EQ(fakes::gMovieFake.decodes.size(), 1u);
  EXPECT_EQ(ChunkMarks(fakes::gMovieFake.decodes[0]), Marks(2, 2));
}

TEST_F(MovieFeeder, BrokenFramesLeaveTheLastPicture) {
  struct Case {
    const char* name;
    std::vector<ksdisc::VideoSector> sectors;  // frame 2 of the stream
    int decodeResult;
  } cases[] = {
      {"no chunk 0", {{.frame = 2, .chunk = 1, .chunks = 2}}, 0},
      {"width 0", {{.frame = 2, .chunk = 0, .chunks = 1, .width = 0}}, 0},
      {"width 321", {{.frame = 2, .chunk = 0, .chunks = 1, .width = 321}}, 0},
      {"height 241", {{.frame = 2, .chunk = 0, .chunks = 1, .height = 241}}, 0},
      {"not a video sector", {{.frame = 2, .chunk = 0, .chunks = 1, .type = 0x8002}}, 0},
      {"refused by the decoder", {{.frame = 2, .chunk = 0, .chunks = 1}}, 1},
  };
  s32 at = kMovie;
  for (const Case& c : cases) {
    ksdisc::PutVideoSector(&disc, at, {.frame = 1});
    for (std::size_t i = 0; i < c.sectors.size(); ++i) ksdisc::PutVideoSector(&disc, at + 1 + i, c.sectors[i]);
    ksdisc::PutVideoSector(&disc, at + 1 + c.sectors.size(), {.frame = 3});
    at += 10;
  }
  Mount();
  at = kMovie;
  for (const Case& c : cases) {
    fakes::gMovieFake.decodeResult = 0;
    Start(at);
    const std::size_t before = fakes::gMovieFake.decodes.size();
    ASSERT_EQ(gPresentSource.frame15, gMovieFrame15) << c.name;
    const u16 shown = gMovieFrame15[0];
    PC_SetMovieFrame15(nullptr, 0, 0);  // so that a new picture would show
    fakes::gMovieFake.decodeResult = c.decodeResult;
    PC_ReadMovieFrame(2);
    EXPECT_EQ(fakes::gMovieFake.decodes.size(), before + (c.decodeResult ? 1 : 0)) << c.name;
    if (c.decodeResult == 0) EXPECT_EQ(gMovieFrame15[0], shown) << c.name;
    EXPECT_EQ(gPresentSource.frame15, nullptr) << c.name;
    at += 10;
  }
}

TEST_F(MovieFeeder, HdMoviesAreNamedAfterTheirFirstSector) {
  ksdisc::PutMovieStream(&disc, 1732, {.frames = 3});
  ksdisc::PutMovieStream(&disc, 1800, {.frames = 3});
  Mount();
  ScopedEnv verbose("KS_VERBOSE", "1");
  {
    ScopedEnv none("KS_HD_VIDEOS", nullptr);
    testing::internal::CaptureStderr();
    Start(1732);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[HDvideo] movie baseLBA=0x6c4 -> native MDEC\n");
    EXPECT_TRUE(fakes::gMovieFake.opened.empty());
    EXPECT_EQ(gDiscImage.hdActive, 0);
  }
  ScopedEnv videos("KS_HD_VIDEOS", dir.path().c_str());
  fakes::gMovieFake.hdFrames = 2;
  testing::internal::CaptureStderr();
  Start(1732);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[HDvideo] movie baseLBA=0x6c4 -> HD\n");
  EXPECT_EQ(fakes::gMovieFake.opened, std::vector<std::string>{dir / "6c4.mp4"});
  EXPECT_EQ(gDiscImage.hdBase, 1732);
  EXPECT_EQ(gPresentSource.frameRgb, fakes::gMovieFake.rgb);
  const std::size_t nativeBefore = fakes::gMovieFake.decodes.size();
  Start(1732);  // the open movie is kept
  EXPECT_EQ(fakes::gMovieFake.opened.size(), 1u);
  PC_ReadMovieFrame(2);
  EXPECT_EQ(fakes::gMovieFake.hdAsked, (std::vector<s32>{0, 0, 1}));
  EXPECT_EQ(fakes::gMovieFake.decodes.size(), nativeBefore);
  // The player runs dry at frame 3: closed, and frame 3 comes natively.
  PC_ReadMovieFrame(3);
  EXPECT_EQ(gDiscImage.hdActive, 0);
  EXPECT_EQ(gDiscImage.hdBase, -1);
  EXPECT_EQ(fakes::gMovieFake.closes, 1);
  ASSERT_EQ(fakes::gMovieFake.decodes.size(), nativeBefore + 1);
  EXPECT_EQ(ChunkMarks(fakes::gMovieFake.decodes.back()), Marks(3, 1));
  // Another movie closes the open one; a file that does not open plays natively.
  Start(1732);
  fakes::gMovieFake.openSucceeds = false;
  testing::internal::CaptureStderr();
  Start(1800);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[HDvideo] movie baseLBA=0x708 -> native MDEC\n");
  EXPECT_EQ(fakes::gMovieFake.closes, 2);
  EXPECT_EQ(gDiscImage.hdBase, -1);
}

TEST_F(MovieFeeder, AnHdPathLongerThanItsBufferPlaysNatively) {
  ksdisc::PutMovieStream(&disc, 1732, {.frames = 2});
  Mount();
  ScopedEnv verbose("KS_VERBOSE", "1");
  // 1,092 characters of folder: with "/6c4.mp4" 1,100, one more than fits.
  const std::string folder = "/" + std::string(1091, 'v');
  ScopedEnv videos("KS_HD_VIDEOS", folder.c_str());
  testing::internal::CaptureStderr();
  Start(1732);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fakes::gMovieFake.opened.empty());
  EXPECT_NE(err.find("native MDEC"), std::string::npos) << err;
  EXPECT_NE(err.find("too long"), std::string::npos) << err;
  EXPECT_EQ(fakes::gMovieFake.decodes.size(), 1u);
  // One character less fits and is opened as it is.
  ScopedEnv shorter("KS_HD_VIDEOS", folder.substr(0, 1091).c_str());
  Start(1733);
  ASSERT_EQ(fakes::gMovieFake.opened.size(), 1u);
  EXPECT_EQ(fakes::gMovieFake.opened[0], folder.substr(0, 1091) + "/6c5.mp4");
}

TEST_F(MovieFeeder, StGetNextAdvancesOneFrameEveryFourthCall) {
  ksdisc::PutMovieStream(&disc, kMovie, {.frames = 4});
  Mount();
  StSetStream(1, 1, 0xffffffff, nullptr, nullptr);
  Start(kMovie);
  ASSERT_EQ(fakes::gMovieFake.decodes.size(), 1u);
  std::vector<u32> reported;
  for (int call = 1; call <= 8; ++call) {
    u32* data = nullptr;
    u32* header = nullptr;
    EXPECT_EQ(StGetNext(&data, &header), 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], 0u);
    EXPECT_EQ(data[1], 0u);
    const auto* h = reinterpret_cast<const StreamFrameHeader*>(header);
    EXPECT_EQ(h->check0, 0u);
    EXPECT_EQ(h->check1, 0u);
    reported.push_back(h->frame);
    // Frame 1 again at the fourth call, frame 2 at the eighth
    // (frame 1's second reading meets frame 2 first and decodes nothing).
    const std::size_t expected = call < 8 ? 1 : 2;
    EXPECT_EQ(fakes::gMovieFake.decodes.size(), expected) << call;
  }
  EXPECT_EQ(reported, (std::vector<u32>{0, 0, 0, 1, 1, 1, 1, 2}));
  EXPECT_EQ(ChunkMarks(fakes::gMovieFake.decodes.back()), Marks(2, 1));
  StSetStream(0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(gStreamState.streamFrame, 0);
  EXPECT_EQ(gStreamState.streamCalls, 0);
}

// Where a stream runs out before the game's frame limit: the frame after its
// last one finds what follows the movie on the disc, and from then on
// StGetNext hands out no frame (the game's fetch gives up and ends the
// movie). A frame missing in the middle of a stream is not its end.
TEST_F(MovieFeeder, AStreamThatRunsOutReportsNoFurtherFrame) {
  struct Case {
    const char* name;
    void (*put)(ksdisc::DiscBuilder*, std::uint32_t);  // a stream of frames 1..3 (or 1, 2 and 4)
    s32 endsAt;                                        // first frame asked for that finds the end; 0: none
  } cases[] = {
      {"another movie follows",
       [](ksdisc::DiscBuilder* d, std::uint32_t at) {
         const std::uint32_t next = ksdisc::PutMovieStream(d, at, {.frames = 3, .chunks = 2, .videoPerAudio = 3});
         ksdisc::PutMovieStream(d, next, {.frames = 6});
       },
       4},
      {"a frame-0 sector ends it",
       [](ksdisc::DiscBuilder* d, std::uint32_t at) {
         const std::uint32_t next = ksdisc::PutMovieStream(d, at, {.frames = 3});
         ksdisc::PutVideoSector(d, next, {.frame = 0});
       },
       4},
      {"plain data for a whole scan",
       [](ksdisc::DiscBuilder* d, std::uint32_t at) {
         ksdisc::PutMovieStream(d, at, {.frames = 3, .minSectors = MOVIE_SCAN_SECTORS + 10});
       },
       4},
      {"frame 3 missing, frame 4 there",
       [](ksdisc::DiscBuilder* d, std::uint32_t at) {
         ksdisc::PutMovieStream(d, at, {.frames = 2});
         ksdisc::PutVideoSector(d, at + 2, {.frame = 4});
         ksdisc::PutVideoSector(d, at + 3, {.frame = 5});
       },
       0},
  };
  s32 at = kMovie;
  for (const Case& c : cases) {
    c.put(&disc, static_cast<std::uint32_t>(at));
    at += 7000;
  }
  Mount();
  at = kMovie;
  for (const Case& c : cases) {
    Start(at);
    EXPECT_EQ(PC_MovieStreamEnded(), 0) << c.name;
    for (s32 n = 2; n <= 5; ++n) {
      PC_ReadMovieFrame(n);
      EXPECT_EQ(PC_MovieStreamEnded(), c.endsAt && n >= c.endsAt ? 1 : 0) << c.name << ", frame " << n;
    }
    at += 7000;
  }

  // Through StGetNext: frame 3 is the last; the fetch that moves on to frame
  // 4 finds the end and answers 1, and so does every fetch after it, without
  // moving the frame number or reading the disc again.
  StSetStream(1, 1, 0xffffffff, nullptr, nullptr);
  Start(kMovie);
  std::vector<s32> answers;
  for (int call = 1; call <= 18; ++call) {
    u32* data = nullptr;
    u32* header = nullptr;
    answers.push_back(StGetNext(&data, &header));
  }
  std::vector<s32> expected(18, 0);
  for (int call = 16; call <= 18; ++call) expected[call - 1] = 1;
  EXPECT_EQ(answers, expected);
  EXPECT_EQ(gStreamState.streamFrame, 4);
  const s32 cursor = gDiscImage.movieCursor;
  u32* data = nullptr;
  u32* header = nullptr;
  for (int call = 0; call < 8; ++call) EXPECT_EQ(StGetNext(&data, &header), 1);
  EXPECT_EQ(gDiscImage.movieCursor, cursor);
  // A new start, or going back to an earlier frame, plays again.
  Start(kMovie);
  EXPECT_EQ(PC_MovieStreamEnded(), 0);
  PC_ReadMovieFrame(4);
  ASSERT_EQ(PC_MovieStreamEnded(), 1);
  PC_ReadMovieFrame(2);
  EXPECT_EQ(PC_MovieStreamEnded(), 0);
  EXPECT_EQ(ChunkMarks(fakes::gMovieFake.decodes.back()), Marks(2, 2));
  // A paused drive streams nothing, ended or not.
  PC_ReadMovieFrame(4);
  CdControl(CdlPause, nullptr, nullptr);
  EXPECT_EQ(PC_MovieStreamEnded(), 0);
}

TEST_F(MovieFeederDeath, AMovieCutShortEndsTheProgramNamingTheSector) {
  ksdisc::PutMovieStream(&disc, kMovie, {.frames = 3, .chunks = 2});
  disc.SetSizeAdjust(-2352 * 3);  // frame 2's second chunk and frame 3 are gone
  Mount();
  Start(kMovie);
  EXPECT_EXIT(PC_ReadMovieFrame(2), ::testing::ExitedWithCode(1),
              Literal("sector " + std::to_string(kMovie + 3) + " is missing mid-movie (the image ends early -- truncated)."));
}

}  // namespace
}  // namespace KS_EDITION_NS
