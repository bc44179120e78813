// The demo discs' movie streams through the real feeders and decoder: every
// frame of rows 0-3 decodes, a frame past the stream keeps the picture and
// ends the stream, the XA pump without a sound device reads its 4,500
// sectors from each start without meeting a hole, and with one it finds the
// movie's audio.
#include <gtest/gtest.h>

#include <string>

#include "base/edition.h"
#include "host/present/present.h"
#include "host/start/cdrom.h"
#include "host/start/disc_image.h"
#include "host/start/movie_feeder.h"
#include "host/start/xa_pump.h"
#include "tests/host/start/disc_fixtures.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_movies.h"
#include "tests/host/start/feeder_fakes.h"

#define DemoStreams KS_EDITION_NAME(DemoStreams)

namespace KS_EDITION_NS {
namespace {

int gDecoded = 0;
// Counts the frames after the first of each movie, which the real decoder checks.
int CountingDecode(const u8* data, s32 size, s32 width, s32 height, u16*) {
  gDecoded++;
  return size >= 8 && data[3] == 0x38 && width == ksdisc::kDemoMovieWidth && height == ksdisc::kDemoMovieHeight
             ? 0
             : 1;
}

TEST(DemoStreams, EveryFrameDecodesAndThePumpFindsNoHole) {
  kstest::TempDir dir;
  ksdisc::DiscBuilder disc;
  const int edition = kJapanese ? 2 : 1;
  constexpr int kFrames = 12;  // the demo has 160; a few keep the test short
  ksdisc::BuildDemoDisc(kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa, &disc);
  ksdisc::PutDemoMovieStreams(edition, &disc, kFrames);
  ASSERT_EQ(PC_OpenDiscImage(kstest::WriteImage(dir / "demo.bin", disc).c_str()), 1);
  for (int row = 0; row < ksdisc::kDemoMovieRows; ++row) {
    const s32 start = static_cast<s32>(ksdisc::DemoMovieFirstSector(edition, row));
    CdlLOC loc;
    CdIntToPos(start, &loc);
    CdControl(CdlSetloc, reinterpret_cast<u8*>(&loc), nullptr);
    PC_SetMovieFrame15(nullptr, 0, 0);
    gMovieOutput = kMovieOutputDefault;
    // An output that hears nothing: the pump reads on its whole miss limit,
    // which must find no hole in the disc.
    gXaOutput.queueSector = [](const u8*, s32, s32) { return 0; };
    ASSERT_EQ(CdRead2(0x1C0), 1);
    ASSERT_EQ(gPresentSource.frame15, gMovieFrame15) << "row " << row;  // the real decoder took frame 1
    gMovieOutput.decode = CountingDecode;
    gDecoded = 0;
    for (s32 n = 2; n <= kFrames + 3; ++n) {
      PC_SetMovieFrame15(nullptr, 0, 0);
      PC_ReadMovieFrame(n);
      // Past the stream nothing new is shown: the last picture stays, and
      // the stream reports its end (the game then ends the movie).
      EXPECT_EQ(gPresentSource.frame15, n <= kFrames ? gMovieFrame15 : nullptr) << "row " << row << " frame " << n;
      EXPECT_EQ(PC_MovieStreamEnded(), n > kFrames ? 1 : 0) << "row " << row << " frame " << n;
    }
    EXPECT_EQ(gDecoded, kFrames - 1) << row;
    int passes = 0;
    while (gDiscImage.xaActive && passes < 100) {
      PC_PumpXa();
      passes++;
    }
    EXPECT_EQ(gDiscImage.xaActive, 0) << row;
    EXPECT_GE(gDiscImage.xaCursor, start + 4499) << row;
    CdControl(CdlPause, nullptr, nullptr);
  }
  gMovieOutput = kMovieOutputDefault;
  gXaOutput = kXaOutputDefault;

  // With a sound device the movie's own audio sectors are queued.
  fakes::Installed installed;
  CdlLOC loc;
  CdIntToPos(static_cast<s32>(ksdisc::DemoMovieFirstSector(edition, 0)), &loc);
  CdControl(CdlSetloc, reinterpret_cast<u8*>(&loc), nullptr);
  ASSERT_EQ(CdRead2(0x1C0), 1);
  PC_PumpXa();
  // One audio sector after every eight video sectors of the short stream.
  ASSERT_FALSE(fakes::gXaFake.taken.empty());
  EXPECT_EQ(fakes::gXaFake.taken[0], static_cast<s32>(ksdisc::DemoMovieFirstSector(edition, 0)) + 8);
}

}  // namespace
}  // namespace KS_EDITION_NS
