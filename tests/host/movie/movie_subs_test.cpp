// Movie subtitles: cue files, the language pack's cue section, the choice
// between them and the cues active on a frame.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/movie/movie_subs.h"
#include "tests/support/held_bytes.h"
#include "tests/support/test_support.h"

// Every use of MovieSubs below, including the suite name given to TEST_F, becomes whatever
// KS_EDITION_NAME yields for it.
#define MovieSubs KS_EDITION_NAME(MovieSubs)

namespace KS_EDITION_NS {
namespace {

// The movie id used throughout; the cue texts write it as "lba 1fded" (hex, with or without 0x),
// and the loader prints it back the same way.
constexpr s32 kMovie = 0x1fded;

// Each test begins and ends with the subtitle state reset, so cues selected or loaded in one test
// cannot be seen by the next.
class MovieSubs : public ::testing::Test {
 protected:
  void SetUp() override {
    PC_MovieSubsReset();
    // Pack entries pile up across PC_MovieSubsLoadPackSection calls, and the reset does not clear
    // this count, so it is zeroed here.
    gPackSubtitleCount = 0;  // each test starts with an empty pack table
  }
  void TearDown() override { PC_MovieSubsReset(); }

  // Loads `text` as a cue file for `id`; returns what was printed.
  std::string Load(const std::string& text, s32 id = kMovie) {
    // The same path is overwritten on each load, and the case table swaps its "@" marker for it.
    path_ = dir_ / "cues.txt";
    kstest::WriteFile(path_, text);
    ::testing::internal::CaptureStderr();
    // The id passed here must match the file's lba line, or nothing is loaded and nothing is
    // printed.
    PC_MovieSubsLoadFile(path_.c_str(), id);
    return ::testing::internal::GetCapturedStderr();
  }

  kstest::TempDir dir_;
  std::string path_;
};

// Little-endian section builder.
struct Section {
  // The bytes are built in the order written; each helper returns the builder so the calls can be
  // chained.
  std::vector<u8> b;
  // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
  Section& U32(u32 v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<u8>(v >> (8 * i)));
    return *this;
  }
  // Only the low 16 bits of v are written.
  Section& U16(u32 v) {
    b.push_back(static_cast<u8>(v));
    b.push_back(static_cast<u8>(v >> 8));
    return *this;
  }
  Section& U8(u32 v) {
    b.push_back(static_cast<u8>(v));
    return *this;
  }
  // A line is one length byte followed by its bytes, with no terminator. A 160-byte line therefore
  // takes 161 bytes.
  Section& Text(const std::string& t) {
    U8(static_cast<u32>(t.size()));
    b.insert(b.end(), t.begin(), t.end());
    return *this;
  }
  // Fixed fields take 17 bytes (two u32 frames, four u16 geometry values, one u8 line count), then
  // each line follows. With the 12-byte header of movie count, id and cue count, a first cue's
  // lines start at byte 29, and a {"a"} cue is 19 bytes.
  Section& Cue(s32 start, s32 end, u32 x, u32 y, u32 w, u32 h, std::vector<std::string> lines) {
    U32(static_cast<u32>(start)).U32(static_cast<u32>(end)).U16(x).U16(y).U16(w).U16(h).U8(static_cast<u32>(lines.size()));
    for (const auto& l : lines) Text(l);
    return *this;
  }
};

// Returns what the section parser printed, so each case can compare the exact message and byte
// offset.
std::string LoadPack(const Section& s) {
  ::testing::internal::CaptureStderr();
  PC_MovieSubsLoadPackSection(s.b.data(), static_cast<u32>(s.b.size()));
  return ::testing::internal::GetCapturedStderr();
}

TEST_F(MovieSubs, CueFiles) {
  const std::string longText(200, 'a');
  const std::string junk175(175, 'x');
  struct Case {
    const char* name;
    std::string text;
    int cues;  // -1: nothing loaded
    std::string output;  // "@" stands for the file's path
    // The expected line count of each kept cue, in file order.
    std::vector<int> lineCounts;
  } cases[] = {
      {"one cue", "lba 1fded\ncue 1 10 0 200 320 40\ntext Hello\ntext World\nend\n", 1,
       "PC_MovieSubs: 1 cues loaded for movie 1fded\n", {2}},
      {"0x prefix and CR LF", "lba 0x1FDED\r\ncue 3 4 10 10 100 20\r\ntext a\r\nend\r\n", 1,
       "PC_MovieSubs: 1 cues loaded for movie 1fded\n", {1}},
      {"lba line may come last", "cue 3 4 10 10 100 20\ntext a\nend\nlba 1fded\n", 1,
       "PC_MovieSubs: 1 cues loaded for movie 1fded\n", {1}},
      {"whole screen from frame 0", "lba 1fded\ncue 0 5 0 0 320 240\ntext a\nend\n", 1,
       "PC_MovieSubs: 1 cues loaded for movie 1fded\n", {1}},
      {"x 1 at full width rejects the file", "lba 1fded\ncue 1 2 0 0 10 10\ntext a\nend\ncue 0 5 1 0 320 240\ntext b\nend\n",
       -1, "PC_MovieSubs: @:5: cue geometry out of bounds -- file rejected\n", {}},
      {"start after end rejects the file", "lba 1fded\ncue 6 5 0 0 10 10\n", -1,
       "PC_MovieSubs: @:2: cue geometry out of bounds -- file rejected\n", {}},
      {"height 0 rejects the file", "lba 1fded\ncue 1 5 0 239 10 0\n", -1,
       "PC_MovieSubs: @:2: cue geometry out of bounds -- file rejected\n", {}},
      {"five numbers open no cue", "lba 1fded\ncue 1 5 0 0 10\ntext a\nend\n", 0,
       "PC_MovieSubs: 0 cues loaded for movie 1fded\n", {}},
      {"a cue without text is dropped", "lba 1fded\ncue 1 5 0 0 10 10\nend\ncue 1 5 0 0 10 10\ntext \nend\n", 1,
       "PC_MovieSubs: 1 cues loaded for movie 1fded\n", {1}},
      {"at most four lines", "lba 1fded\ncue 1 5 0 0 10 10\ntext 1\ntext 2\ntext 3\ntext 4\ntext 5\nend\n", 1,
       "PC_MovieSubs: 1 cues loaded for movie 1fded\n", {4}},
      {"another cue line discards the open one", "lba 1fded\ncue 1 5 0 0 10 10\ntext a\ncue 2 6 0 0 10 10\ntext b\nend\n",
       1, "PC_MovieSubs: 1 cues loaded for movie 1fded\n", {1}},
      {"keywords are case-sensitive", "lba 1fded\nCUE 1 5 0 0 10 10\ncue 1 5 0 0 10 10\nText a\ntext b\nEND\nend\n", 1,
       "PC_MovieSubs: 1 cues loaded for movie 1fded\n", {1}},
      {"another movie's file", "lba 1fdee\ncue 1 5 0 0 10 10\ntext a\nend\n", -1, "", {}},
      {"no lba line", "cue 1 5 0 0 10 10\ntext a\nend\n", -1, "", {}},
      // A line longer than one read is consumed whole: its tail ("end") does
      // not close the cue, and line numbers stay those of the file.
      {"long line read whole", "lba 1fded\ncue 1 5 0 0 10 10\ntext a\n" + junk175 + "end\ntext b\nend\n", 1,
       "PC_MovieSubs: 1 cues loaded for movie 1fded\n", {2}},
      {"line numbers after a long line", "lba 1fded\n" + junk175 + "cue 1 1 0 0 10 10\ncue 0 5 400 0 10 10\n", -1,
       "PC_MovieSubs: @:3: cue geometry out of bounds -- file rejected\n", {}},
      {"long text keeps 159 bytes", "lba 1fded\ncue 1 5 0 0 10 10\ntext " + longText + "\nend\n", 1,
       "PC_MovieSubs: 1 cues loaded for movie 1fded\n", {1}},
  };
  for (const Case& c : cases) {
    // Each case must start clean. A rejected file must leave movieId at -1 and cues null, not the
    // previous case's cues.
    PC_MovieSubsReset();
    std::string expected = c.output;
    const std::string out = Load(c.text);
    // path_ is known only after Load, so the marker is replaced afterwards.
    if (auto at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, path_);
    EXPECT_EQ(out, expected) << c.name;
    if (c.cues < 0) {
      EXPECT_EQ(gSubtitles.movieId, -1) << c.name;
      EXPECT_EQ(gSubtitles.cues, nullptr) << c.name;
      continue;
    }
    EXPECT_EQ(gSubtitles.movieId, kMovie) << c.name;
    // Cues read from a file belong to the subtitle state. Cues taken from the pack show 0 here.
    EXPECT_EQ(gSubtitles.ownsCues, 1) << c.name;
    ASSERT_EQ(gSubtitles.cueCount, c.cues) << c.name;
    for (int i = 0; i < c.cues; ++i) EXPECT_EQ(gSubtitles.cues[i].lineCount, c.lineCounts[i]) << c.name;
  }
}

// What cannot be a cue file is refused at once with the usual line: a FIFO
// (in the folder or named directly) would block the movie's start, a device
// would never end, and a file past 1 MiB, such as one of 2,000,000 cues
// (54 MB, which held 1.36 GB), is not read at all.
TEST_F(MovieSubs, FifosDevicesAndOversizedFilesAreRefused) {
  // The folder form looks up "<id in hex>.txt", so a FIFO with that name stands where the cue file
  // would be.
  const std::string folder = dir_ / "subs";
  const std::string fifo = folder + "/1fded.txt";
  std::filesystem::create_directories(folder);
  // mode 0644 lets the loader open it; without a FIFO the first two cases test nothing.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string huge = dir_ / "huge.txt";
  {
    std::string thousand;
    for (int i = 0; i < 1000; ++i) thousand += "cue 1 2 0 0 10 10\ntext " + std::to_string(i) + "\nend\n";
    std::ofstream f(huge, std::ios::binary);
    f << "lba 1fded\n";
    for (int i = 0; i < 2000; ++i) f << thousand;
  }
  struct Case {
    std::string source;  // KS_MOVIE_SUBS
    // The path named in the message. For a folder source, this is the file built inside it.
    std::string refused;
  } cases[] = {
      {folder, fifo}, {fifo, fifo}, {"/dev/zero", "/dev/zero"}, {huge, huge},
  };
  for (const Case& c : cases) {
    PC_MovieSubsReset();
    kstest::ScopedEnv env("KS_MOVIE_SUBS", c.source.c_str());
    // Heap use is measured around the select call, so any buffer kept from the refused source
    // would show up as growth.
    const long long before = kstest::HeapBytes();
    ::testing::internal::CaptureStderr();
    PC_MovieSubsSelect(kMovie);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "PC_MovieSubs: cannot open " + c.refused + "\n") << c.source;
    // Nothing of it is kept: less than one cue file at its largest.
    EXPECT_LT(kstest::HeapBytes() - before, SUBTITLE_FILE_MAX_BYTES) << c.source;
    EXPECT_EQ(PC_MovieSubsPresent(), 0) << c.source;
  }
}

// A cue file keeps at most as many cues as a pack's movie may have.
TEST_F(MovieSubs, CueFileKeepsAtMost512Cues) {
  std::string text = "lba 1fded\n";
  for (int i = 1; i <= 600; ++i) text += "cue " + std::to_string(i) + " " + std::to_string(i) + " 0 0 10 10\ntext c\nend\n";
  const std::string out = Load(text);
  // The warning comes once, at the end line of the 513th cue. The remaining 87 cues print nothing
  // more.
  EXPECT_EQ(out, "PC_MovieSubs: " + path_ + ":" + std::to_string(1 + 3 * 513) +
                     ": more than 512 cues -- the rest ignored\nPC_MovieSubs: 512 cues loaded for movie 1fded\n");
  ASSERT_EQ(gSubtitles.cueCount, SUBTITLE_FILE_MAX_CUES);
  // Cue 512 starts at frame 512, which shows that the first 512 cues are kept in file order.
  EXPECT_EQ(gSubtitles.cues[511].startFrame, 512);
}

TEST_F(MovieSubs, CueFieldsAndTextsAreKept) {
  // The UTF-8 bytes of the first line are kept as they are. The 200-byte second line is cut to 159
  // bytes.
  Load("lba 1fded\ncue 7 19 12 200 296 36\ntext Caf\xc3\xa9 au lait\ntext " + std::string(200, 'q') + "\nend\n");
  ASSERT_EQ(gSubtitles.cueCount, 1);
  const SubtitleCue& c = gSubtitles.cues[0];
  EXPECT_EQ(c.startFrame, 7);
  EXPECT_EQ(c.endFrame, 19);
  EXPECT_EQ(c.x, 12);
  EXPECT_EQ(c.y, 200);
  EXPECT_EQ(c.w, 296);
  EXPECT_EQ(c.h, 36);
  EXPECT_STREQ(c.lines[0], "Caf\xc3\xa9 au lait");
  EXPECT_EQ(std::string(c.lines[1]), std::string(159, 'q'));
  // Line slots past lineCount are empty strings.
  EXPECT_EQ(c.lines[2][0], '\0');
}

// Frames are inclusive at both ends: the 10..10 cue shows only on frame 10. Cues are returned in
// file order and capped by the room argument.
TEST_F(MovieSubs, ActiveCuesFollowTheFrame) {
  Load("lba 1fded\n"
       "cue 10 10 0 0 10 10\ntext ten\nend\n"
       "cue 20 30 0 0 10 10\ntext a\nend\n"
       "cue 25 40 0 0 10 10\ntext b\nend\n"
       "cue 22 28 0 0 10 10\ntext c\nend\n");
  // Sized for the largest room used in the cases.
  const SubtitleCue* out[4];
  struct Case {
    s32 frame;
    int room;
    std::vector<std::string> firstLines;
  } cases[] = {
      {0, 2, {}},         {9, 2, {}},          {10, 2, {"ten"}}, {11, 2, {}},
      {26, 2, {"a", "b"}},  // three overlap: the first two in file order
      {26, 4, {"a", "b", "c"}}, {26, 1, {"a"}}, {35, 2, {"b"}},  {-1, 2, {}},
  };
  for (const Case& c : cases) {
    PC_MovieSubsSetFrame(c.frame);
    const int n = PC_MovieSubsActiveCues(out, c.room);
    std::vector<std::string> got;
    for (int i = 0; i < n; ++i) got.push_back(out[i]->lines[0]);
    EXPECT_EQ(got, c.firstLines) << "frame " << c.frame << " room " << c.room;
  }
  // After a reset, no cue is active on a frame that matched before, and no source is present.
  PC_MovieSubsReset();
  PC_MovieSubsSetFrame(10);
  EXPECT_EQ(PC_MovieSubsActiveCues(out, 2), 0);
  EXPECT_EQ(PC_MovieSubsPresent(), 0);
}

TEST_F(MovieSubs, SelectChoosesTheSource) {
  // The pack has cues for the movie.
  Section pack;
  // A movie count of 1, then the record: movie id, cue count 1, and one cue.
  pack.U32(1).U32(kMovie).U32(1).Cue(1, 9, 0, 0, 10, 10, {"from the pack"});
  LoadPack(pack);
  const std::string folder = dir_ / "subs";
  kstest::WriteFile(folder + "/1fded.txt", "lba 1fded\ncue 1 9 0 0 10 10\ntext from the file\nend\n");

  {
    // With the variable unset, cues come from the pack and stay owned by the pack table.
    kstest::ScopedEnv env("KS_MOVIE_SUBS", nullptr);
    PC_MovieSubsSelect(kMovie);
    ASSERT_EQ(PC_MovieSubsPresent(), 1);
    EXPECT_EQ(gSubtitles.ownsCues, 0);
    EXPECT_STREQ(gSubtitles.cues[0].lines[0], "from the pack");
    PC_MovieSubsSelect(0x1234);  // a movie the pack does not know
    EXPECT_EQ(PC_MovieSubsPresent(), 0);
  }
  {
    // A folder source wins over the pack even though the pack knows this movie.
    kstest::ScopedEnv env("KS_MOVIE_SUBS", folder.c_str());
    PC_MovieSubsSelect(kMovie);
    ASSERT_EQ(PC_MovieSubsPresent(), 1);
    EXPECT_EQ(gSubtitles.ownsCues, 1);
    EXPECT_STREQ(gSubtitles.cues[0].lines[0], "from the file");
    // The same movie again keeps its cues without reading the file.
    PC_MovieSubsSetFrame(5);
    std::remove((folder + "/1fded.txt").c_str());
    PC_MovieSubsSelect(kMovie);
    EXPECT_EQ(PC_MovieSubsPresent(), 1);
    // Reselecting keeps the cues but sets the frame back to 0.
    EXPECT_EQ(gSubtitles.currentFrame, 0);
    // A folder without the movie's file: no cues, the pack is not asked.
    PC_MovieSubsSelect(0x2000);
    EXPECT_EQ(PC_MovieSubsPresent(), 0);
    PC_MovieSubsSelect(kMovie);
    // The file is gone, so kMovie now finds nothing. The pack's cues for it are not used while the
    // folder is set.
    EXPECT_EQ(PC_MovieSubsPresent(), 0);
  }
  {
    const std::string file = dir_ / "one.txt";
    kstest::WriteFile(file, "lba 1fded\ncue 1 9 0 0 10 10\ntext single\nend\n");
    // A single file serves only the movie named on its lba line.
    kstest::ScopedEnv env("KS_MOVIE_SUBS", file.c_str());
    PC_MovieSubsSelect(kMovie);
    ASSERT_EQ(PC_MovieSubsPresent(), 1);
    EXPECT_STREQ(gSubtitles.cues[0].lines[0], "single");
    PC_MovieSubsSelect(0x2000);  // the file is for another movie
    EXPECT_EQ(PC_MovieSubsPresent(), 0);
  }
  {
    const std::string missing = dir_ / "missing.txt";
    kstest::ScopedEnv env("KS_MOVIE_SUBS", missing.c_str());
    ::testing::internal::CaptureStderr();
    PC_MovieSubsSelect(kMovie);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "PC_MovieSubs: cannot open " + missing + "\n");
    EXPECT_EQ(PC_MovieSubsPresent(), 0);
  }
}

TEST_F(MovieSubs, PackSections) {
  // 159 bytes is the longest line accepted; 160 bytes fails.
  const std::string t160(160, 't'), t159(159, 't');
  struct Case {
    const char* name;
    Section s;
    std::string output;
    int movies;  // entries added
  };
  std::vector<Case> cases;
  // The table holds 32 movies, so a section claiming 33 is refused before any record is read.
  cases.push_back({"33 movies claimed", Section().U32(33), "[lang] cues: 33 movies claimed -- truncated/hostile section, ignored\n", 0});
  // Three bytes cannot hold the movie count, so the section is skipped silently.
  cases.push_back({"too short", Section().U8(1).U8(0).U8(0), "", 0});
  cases.push_back({"no movies", Section().U32(0), "[lang] cues: subtitles for 0 video(s) loaded\n", 0});
  {
    Section s;
    s.U32(2).U32(100).U32(1).Cue(1, 5, 0, 0, 10, 10, {"a"});
    // The second record starts right after the first 31 bytes (4 + 8 + 19). Its zero cue count is
    // reported 8 bytes further on, after the id and count fields.
    const std::size_t second = s.b.size();
    s.U32(200).U32(0);
    cases.push_back({"second cue count 0", s,
                     "[lang] cues: malformed section at byte " + std::to_string(second + 8) + " -- remaining movies ignored\n", 1});
  }
  // Above the 512-cue limit per movie; the offset is the one after the count field.
  cases.push_back({"cue count 513", Section().U32(1).U32(100).U32(513),
                   "[lang] cues: malformed section at byte 12 -- remaining movies ignored\n", 0});
  // The record cannot hold its 8-byte header, so the error names the record's start, byte 4.
  cases.push_back({"record cut short", Section().U32(1).U32(100).U8(1),
                   "[lang] cues: malformed section at byte 4 -- remaining movies ignored\n", 0});
  // Only 8 of a cue's 17 fixed bytes are present, so the error names the cue's start, byte 12.
  cases.push_back({"cue cut short", Section().U32(1).U32(100).U32(1).U32(1).U32(2),
                   "[lang] cues: malformed section at byte 12 -- remaining movies ignored\n", 0});
  // Field checks fail after the 17 fixed bytes are read, hence byte 12 + 17 = 29.
  cases.push_back({"five lines", Section().U32(1).U32(100).U32(1).Cue(1, 5, 0, 0, 10, 10, {"1", "2", "3", "4", "5"}),
                   "[lang] cues: malformed section at byte 29 -- remaining movies ignored\n", 0});
  // Pack cues must start at frame 1 or later, whereas a cue file accepts frame 0.
  cases.push_back({"start frame 0", Section().U32(1).U32(100).U32(1).Cue(0, 5, 0, 0, 10, 10, {"a"}),
                   "[lang] cues: malformed section at byte 29 -- remaining movies ignored\n", 0});
  cases.push_back({"end before start", Section().U32(1).U32(100).U32(1).Cue(6, 5, 0, 0, 10, 10, {"a"}),
                   "[lang] cues: malformed section at byte 29 -- remaining movies ignored\n", 0});
  // 300 + 21 = 321 passes the 320-pixel width. The bottom case gives 230 + 11 = 241, past 240.
  cases.push_back({"box past the right edge", Section().U32(1).U32(100).U32(1).Cue(1, 5, 300, 0, 21, 10, {"a"}),
                   "[lang] cues: malformed section at byte 29 -- remaining movies ignored\n", 0});
  cases.push_back({"box past the bottom", Section().U32(1).U32(100).U32(1).Cue(1, 5, 0, 230, 10, 11, {"a"}),
                   "[lang] cues: malformed section at byte 29 -- remaining movies ignored\n", 0});
  // The length byte at 29 is read before the length is refused, hence byte 30.
  cases.push_back({"line of 160 bytes", Section().U32(1).U32(100).U32(1).Cue(1, 5, 0, 0, 10, 10, {t160}),
                   "[lang] cues: malformed section at byte 30 -- remaining movies ignored\n", 0});
  {
    Section s;
    s.U32(1).U32(100).U32(1).Cue(1, 5, 0, 0, 10, 10, {"abc"});
    // Dropping the last text byte leaves "abc" one byte short of its stated length.
    s.b.pop_back();
    cases.push_back({"text past the end", s, "[lang] cues: malformed section at byte 30 -- remaining movies ignored\n", 0});
  }
  {
    Section s;
    s.U32(1).U32(100).U32(1).Cue(1, 5, 0, 0, 10, 10, {"abc", "d"});
    // Removes "d" and its length byte. After "abc" ends at byte 32, the next length byte is
    // missing at 33.
    s.b.resize(s.b.size() - 2);
    cases.push_back({"no length byte left", s, "[lang] cues: malformed section at byte 33 -- remaining movies ignored\n", 0});
  }
  // The boxes touch the edges exactly (0 + 320, 319 + 1). A cue may start and end on the same
  // frame, and an empty line is kept.
  cases.push_back({"full-size cue", Section().U32(1).U32(100).U32(2).Cue(1, 5, 0, 0, 320, 240, {t159, "", "x", "y"}).Cue(5, 5, 319, 239, 1, 1, {"z"}),
                   "[lang] cues: subtitles for 1 video(s) loaded\n", 1});

  for (Case& c : cases) {
    // Each case counts only its own entries, since sections add to the table rather than replace
    // it.
    gPackSubtitleCount = 0;
    EXPECT_EQ(LoadPack(c.s), c.output) << c.name;
    EXPECT_EQ(gPackSubtitleCount, c.movies) << c.name;
  }
  // The last case's contents.
  ASSERT_EQ(gPackSubtitleCount, 1);
  const SubtitleMovie& m = gPackSubtitles[0];
  EXPECT_EQ(m.movieId, 100);
  ASSERT_EQ(m.cueCount, 2);
  EXPECT_EQ(std::string(m.cues[0].lines[0]), t159);
  EXPECT_STREQ(m.cues[0].lines[1], "");
  EXPECT_STREQ(m.cues[0].lines[3], "y");
  EXPECT_EQ(m.cues[0].lineCount, 4);
  EXPECT_EQ(m.cues[1].x, 319);
  EXPECT_STREQ(m.cues[1].lines[0], "z");
}

TEST_F(MovieSubs, PackSectionsAddUpToThirtyTwoMovies) {
  Section s;
  s.U32(30);
  // Each record is 27 bytes: 8 for id and count, plus a 19-byte cue.
  for (u32 i = 0; i < 30; ++i) s.U32(1000 + i).U32(1).Cue(1, 2, 0, 0, 10, 10, {"a"});
  EXPECT_EQ(LoadPack(s), "[lang] cues: subtitles for 30 video(s) loaded\n");
  Section more;
  more.U32(3);
  for (u32 i = 0; i < 3; ++i) more.U32(2000 + i).U32(1).Cue(1, 2, 0, 0, 10, 10, {"b"});
  // Two fit; the third record finds the table full (its offset + 8).
  EXPECT_EQ(LoadPack(more), "[lang] cues: malformed section at byte " + std::to_string(4 + 2 * 27 + 8) +
                                " -- remaining movies ignored\n");
  EXPECT_EQ(gPackSubtitleCount, 32);
  // The two records that fitted were kept, in section order, after the earlier 30.
  EXPECT_EQ(gPackSubtitles[31].movieId, 2001);
}

}  // namespace
}  // namespace KS_EDITION_NS
