// The demo's movies: pictures the decoder reads back, the movie table's rows,
// and the cue folder and HD movie that ks-mkdisc --demo writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/movie/hd_video.h"
#include "host/movie/mdec.h"
#include "host/movie/movie_subs.h"
#include "host/present/present.h"
#include "host/start/cdrom.h"
#include "host/start/disc_image.h"
#include "host/start/movie_feeder.h"
#include "logic/flow/movie_state.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/demo_hdpack.h"
#include "tools/discbuilder/demo_movies.h"

#define DemoMovies KS_EDITION_NAME(DemoMovies)

namespace KS_EDITION_NS {
namespace {

constexpr int kEdition = kJapanese ? 2 : 1;

TEST(DemoMovies, RowsAreTheMovieTables) {
  for (int row = 0; row < ksdisc::kDemoMovieRows; ++row) {
    EXPECT_EQ(static_cast<s32>(ksdisc::DemoMovieFirstSector(kEdition, row)), MovieTable[ksdisc::DemoMovieTableRow(row)].startSector) << row;
    EXPECT_EQ(ksdisc::DemoMovieFrames(kEdition, row), MovieTable[ksdisc::DemoMovieTableRow(row)].frameLimit) << row;
  }
}

// Decoded frames look like their pictures, and they move.
TEST(DemoMovies, FramesDecodeToTheirPictures) {
  constexpr int W = ksdisc::kDemoMovieWidth, H = ksdisc::kDemoMovieHeight;
  std::vector<u16> previous;
  for (int frame : {1, 2, 57}) {
    const std::vector<u8> f = ksdisc::DemoMovieFrame(0, frame);
    EXPECT_LE(f.size(), 16u * 2016u) << "a frame must fit its sectors";
    std::vector<u16> px(W * H, 0xFFFF);
    ASSERT_EQ(PC_MdecDecodeFrame(f.data(), static_cast<int>(f.size()), W, H, px.data()), 0);
    const std::vector<u8> rgb = ksdisc::DemoMoviePicture(0, frame, W, H);
    long off = 0;
    for (int i = 0; i < W * H; ++i)
      for (int ch = 0; ch < 3; ++ch) off += std::abs((px[i] >> (5 * ch) & 31) - rgb[i * 3 + ch] / 8) > 4;
    EXPECT_LT(off, W * H * 3 / 50) << "frame " << frame;  // under 2% of the values far off
    EXPECT_NE(px, previous);
    previous = px;
  }
}

// The demo disc's stream of the first movie through the movie feeder and
// the decoder: each frame shows its own picture, and after the stream's last
// frame the picture stays.
TEST(DemoMovies, StreamsPlayThroughTheFeeder) {
  constexpr int W = ksdisc::kDemoMovieWidth, H = ksdisc::kDemoMovieHeight;
  kstest::TempDir dir;
  ksdisc::DiscBuilder disc;
  disc.SetBoot(kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa);
  ksdisc::PutDemoMovieStreams(kEdition, &disc, 3);
  std::string err;
  ASSERT_TRUE(disc.Write(dir / "demo.bin", &err)) << err;
  ASSERT_EQ(PC_OpenDiscImage((dir / "demo.bin").c_str()), 1);
  kstest::ScopedEnv noHd("KS_HD_VIDEOS", nullptr);
  kstest::ScopedEnv noSubs("KS_MOVIE_SUBS", nullptr);
  gMovieOutput = kMovieOutputDefault;

  CdlLOC loc;
  CdIntToPos(MovieTable[0].startSector, &loc);
  CdControl(CdlSetloc, reinterpret_cast<u8*>(&loc), nullptr);
  ASSERT_EQ(CdRead2(0x1C0), 1);  // shows frame 1
  for (int frame : {1, 2, 3, 4}) {
    if (frame > 1) PC_ReadMovieFrame(frame);
    ASSERT_NE(gPresentSource.frame15, nullptr) << frame;
    ASSERT_EQ(gPresentSource.width, W);
    ASSERT_EQ(gPresentSource.height, H);
    // Frame 4 is past the stream: frame 3 stays.
    const std::vector<u8> rgb = ksdisc::DemoMoviePicture(0, frame < 3 ? frame : 3, W, H);
    long off = 0;
    for (int i = 0; i < W * H; ++i)
      for (int ch = 0; ch < 3; ++ch) off += std::abs((gPresentSource.frame15[i] >> (5 * ch) & 31) - rgb[i * 3 + ch] / 8) > 4;
    EXPECT_LT(off, W * H * 3 / 50) << "frame " << frame;
  }
  PC_SetMovieFrame15(nullptr, 0, 0);
}

TEST(DemoMovies, CueFolderAndHdMovieOfTheFirstMovie) {
  kstest::TempDir dir;
  const ksdisc::Release release = kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa;
  std::string err;
  constexpr int kPictures = 6;  // the demo has one per movie frame; a few keep the test short
  ASSERT_TRUE(ksdisc::WriteDemoMovieExtras(dir.path(), {release}, &err, kPictures)) << err;
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(MovieTable[0].startSector));

  kstest::ScopedEnv env("KS_MOVIE_SUBS", (dir / ksdisc::kDemoSubtitlesDir).c_str());
  PC_MovieSubsReset();
  PC_MovieSubsSelect(MovieTable[0].startSector);
  // The Japanese edition's subtitle drawer has no glyphs: its movie has no cues.
  EXPECT_EQ(gSubtitles.cueCount, kJapanese ? 0 : 3);
  PC_MovieSubsSetFrame(MovieTable[0].frameLimit);
  const SubtitleCue* cues[2];
  EXPECT_EQ(PC_MovieSubsActiveCues(cues, 2), kJapanese ? 0 : 1);  // the last cue lasts to the end
  PC_MovieSubsReset();

  const std::string pack = ksdisc::DemoHdPackDir(dir.path(), kEdition);
  EXPECT_NE(kstest::ReadFile(pack + "/manifest.json").find("\"videos\": 1"), std::string::npos);
  const std::string mp4 = pack + "/videos/" + hex + ".mp4";
  ASSERT_EQ(PC_HdVideoOpen(mp4.c_str()), 1);
  int w = 0, h = 0;
  EXPECT_NE(PC_HdVideoFrame(kPictures + 10, &w, &h), nullptr);
  EXPECT_EQ(gHdVideo.decodedIndex, kPictures - 1);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  PC_HdVideoClose();
}

}  // namespace
}  // namespace KS_EDITION_NS
