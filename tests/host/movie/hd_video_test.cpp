// HD movies on movie files made at test time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/movie/hd_video.h"
#include "host/present/present.h"
#include "tests/support/test_support.h"
#include "tools/mdec/movie_file.h"

#define HdVideo KS_EDITION_NAME(HdVideo)

namespace KS_EDITION_NS {
namespace {

// Picture i is flat grey 30 + 20 i, so a returned picture tells its number.
ksmdec::Picture Grey(int w, int h, int i) {
  ksmdec::Picture p;
  p.width = w;
  p.height = h;
  p.rgb.assign(static_cast<std::size_t>(w) * h * 3, static_cast<std::uint8_t>(30 + 20 * i));
  return p;
}

// Which picture a flat grey RGB24 picture is (-1 when none is close).
int PictureNumber(const u8* px, int w, int h) {
  const u8 v = px[(static_cast<std::size_t>(h / 2) * w + w / 2) * 3 + 1];
  for (int i = 0; i < 12; ++i)
    if (std::abs(v - (30 + 20 * i)) <= 6) return i;
  return -1;
}

class HdVideo : public ::testing::Test {
 protected:
  void TearDown() override {
    PC_HdVideoClose();
    PC_SetMovieFrame15(nullptr, 0, 0);
  }

  std::string Movie(const std::string& name, int w, int h, int pictures, ksmdec::MovieSpec spec = {}) {
    std::vector<ksmdec::Picture> p;
    for (int i = 0; i < pictures; ++i) p.push_back(Grey(w, h, i));
    return Write(name, spec, p);
  }
  std::string Write(const std::string& name, const ksmdec::MovieSpec& spec, const std::vector<ksmdec::Picture>& p) {
    const std::string path = dir_ / name;
    std::string err;
    EXPECT_TRUE(ksmdec::WriteMovie(path, spec, p, &err)) << err;
    return path;
  }

  kstest::TempDir dir_;
};

TEST_F(HdVideo, PicturesComeInOrderAndOnlyAsFarAsAsked) {
  const std::string path = Movie("1fded.mp4", 64, 48, 8);
  ASSERT_EQ(PC_HdVideoOpen(path.c_str()), 1);
  EXPECT_EQ(gHdVideo.width, 64);
  EXPECT_EQ(gHdVideo.height, 48);
  EXPECT_EQ(gHdVideo.stride, 192);
  EXPECT_EQ(gHdVideo.decodedIndex, -1);
  struct Step {
    int ask;
    int decodedAfter;  // pictures converted so far, minus one
    int shown;         // the picture returned
  } steps[] = {
      {0, 0, 0}, {0, 0, 0},  // picture 0 twice: decoded once
      {2, 2, 2}, {5, 5, 5},  // 5 after 2: three more
      {1, 5, 5},             // lower: the last one, unchanged
      {7, 7, 7}, {20, 7, 7},  // past the end: the last one stays
  };
  for (const Step& s : steps) {
    int w = 0, h = 0;
    const u8* px = PC_HdVideoFrame(s.ask, &w, &h);
    ASSERT_NE(px, nullptr) << s.ask;
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_EQ(gHdVideo.decodedIndex, s.decodedAfter) << s.ask;
    EXPECT_EQ(PictureNumber(px, w, h), s.shown) << s.ask;
  }
  EXPECT_EQ(gHdVideo.ended, 1);
  EXPECT_NE(PC_HdVideoFrame(3, nullptr, nullptr), nullptr);  // null size pointers are allowed
}

TEST_F(HdVideo, SoundTrackIsReadAndDropped) {
  ksmdec::MovieSpec spec;
  spec.container = "mov";
  spec.audio = true;
  const std::string path = Movie("sound.mov", 32, 32, 4, spec);
  ASSERT_EQ(PC_HdVideoOpen(path.c_str()), 1);
  int w = 0, h = 0;
  for (int i = 0; i < 4; ++i) {
    const u8* px = PC_HdVideoFrame(i, &w, &h);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(PictureNumber(px, w, h), i);
  }
}

TEST_F(HdVideo, PictureSizeChangesMidStream) {
  ksmdec::MovieSpec spec;
  spec.container = "mov";
  spec.codec = "png";
  const std::string path = Write("sizes.mov", spec, {Grey(32, 16, 0), Grey(32, 16, 1), Grey(48, 24, 2)});
  ASSERT_EQ(PC_HdVideoOpen(path.c_str()), 1);
  int w = 0, h = 0;
  const u8* px = PC_HdVideoFrame(1, &w, &h);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 16);
  PC_SetMovieFrameRgb(px, w, h);  // on screen when the size changes
  px = PC_HdVideoFrame(2, &w, &h);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 24);
  EXPECT_EQ(gHdVideo.stride, 144);
  EXPECT_EQ(PictureNumber(px, w, h), 2);
  // The freed picture is no longer what the present path reads.
  EXPECT_TRUE(gPresentSource.frameRgb == nullptr || gPresentSource.frameRgb == px);
}

TEST_F(HdVideo, FilesThatAreNotPlayed) {
  kstest::WriteFile(dir_ / "text.mp4", "this is not a movie\n");
  // A concat script and a playlist would open other files: refused.
  const std::string inner = Movie("inner.mp4", 32, 32, 2);
  kstest::WriteFile(dir_ / "concat.mp4", "ffconcat version 1.0\nfile 'inner.mp4'\n");
  kstest::WriteFile(dir_ / "list.mp4", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + inner + "\n#EXT-X-ENDLIST\n");
  ksmdec::MovieSpec png;
  png.container = "mov";
  png.codec = "png";
  const std::string wide = Write("wide.mov", png, {Grey(8193, 2, 0)});
  const std::string widest = Write("8192.mov", png, {Grey(8192, 2, 0)});
  struct Case {
    std::string path;
    int result;
  } cases[] = {
      {dir_ / "missing.mp4", 0}, {dir_ / "text.mp4", 0}, {dir_ / "concat.mp4", 0},
      {dir_ / "list.mp4", 0},    {wide, 0},              {widest, 1},
      {inner, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PC_HdVideoOpen(c.path.c_str()), c.result) << c.path;
    EXPECT_EQ(gHdVideo.isOpen, c.result) << c.path;
    if (c.result == 0) {
      EXPECT_EQ(gHdVideo.formatContext, nullptr) << c.path;
      EXPECT_EQ(gHdVideo.pixels, nullptr) << c.path;
      EXPECT_EQ(gHdVideo.width, 0) << c.path;
      EXPECT_EQ(PC_HdVideoFrame(0, nullptr, nullptr), nullptr) << c.path;
    }
  }
}

// A FIFO would block the movie's start for good and a device would never
// end; a file past the limit is not a movie of this game. Each is refused at
// once with one line, and the disc's movie plays. A missing file (no HD
// movie for this one) says nothing.
TEST_F(HdVideo, FifosDevicesAndOversizedFilesAreRefusedWithOneLine) {
  const std::string fifo = dir_ / "fifo.mp4", zero = dir_ / "zero.mp4", huge = Movie("huge.mp4", 32, 32, 2);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  ASSERT_EQ(truncate(huge.c_str(), HD_VIDEO_MAX_BYTES + 1), 0);  // sparse
  const std::string playsDisc = " -- the disc's movie plays\n";
  struct Case {
    std::string path;
    std::string said;
  } cases[] = {
      {fifo, "[HDvideo] " + fifo + " is not a regular file" + playsDisc},
      {zero, "[HDvideo] " + zero + " is not a regular file" + playsDisc},
      {huge, "[HDvideo] " + huge + " is larger than 4 GiB" + playsDisc},
      {dir_ / "missing.mp4", ""},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PC_HdVideoOpen(c.path.c_str()), 0) << c.path;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(gHdVideo.isOpen, 0);
    EXPECT_EQ(gHdVideo.file, nullptr);
  }
  // Exactly at the limit the file is opened (and found not to be a movie past its start).
  const std::string limit = Movie("limit.mp4", 32, 32, 2);
  ASSERT_EQ(truncate(limit.c_str(), HD_VIDEO_MAX_BYTES), 0);
  ::testing::internal::CaptureStderr();
  PC_HdVideoOpen(limit.c_str());
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("larger than"), std::string::npos);
}

TEST_F(HdVideo, ClosedMoviesKeepTheirLastPicture) {
  const std::string path = Movie("a.mp4", 32, 32, 3);
  ASSERT_EQ(PC_HdVideoOpen(path.c_str()), 1);
  int w = 0, h = 0;
  const u8* px = PC_HdVideoFrame(1, &w, &h);
  ASSERT_NE(px, nullptr);
  PC_SetMovieFrameRgb(px, w, h);
  PC_HdVideoClose();
  PC_HdVideoClose();  // the second close does nothing
  EXPECT_EQ(gHdVideo.isOpen, 0);
  EXPECT_EQ(PC_HdVideoFrame(2, nullptr, nullptr), nullptr);
  // Still readable (the address sanitizer would object otherwise) and shown.
  EXPECT_EQ(PictureNumber(px, w, h), 1);
  EXPECT_EQ(gPresentSource.frameRgb, px);
  // A failed open drops the picture, and with it the present source.
  EXPECT_EQ(PC_HdVideoOpen((dir_ / "missing.mp4").c_str()), 0);
  EXPECT_EQ(gPresentSource.frameRgb, nullptr);
  EXPECT_EQ(gHdVideo.pixels, nullptr);
}

}  // namespace
}  // namespace KS_EDITION_NS
