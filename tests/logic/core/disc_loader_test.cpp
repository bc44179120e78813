// The game disc loader on a synthetic disc: the read job's steps, chunked
// reads, the sound-bank and music loaders, the loading animation and the
// refusal of loads that could never finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/sound/vab_bank.h"
#include "host/start/cdrom.h"
#include "host/start/disc_image.h"
#include "host/start/initial_data.h"
#include "host/start/vsync.h"
#include "logic/core/disc_loader.h"
#include "logic/core/display_buffers.h"
#include "logic/core/frame_trace.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/sound/sound_loaders.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/disc_builder.h"

namespace KS_EDITION_NS {
namespace {

constexpr int kSmallFile = 300;   // 1 sector into the load buffer
constexpr int kLargeFile = 301;   // 130 sectors, read in chunks
constexpr int kEmptyFile = 302;   // no sectors
constexpr int kBankHeader = 29;   // sound bank row 1
constexpr int kBankBody = 30;
constexpr int kTrackFile = 45 + 3;  // music track row 3

// The i / 2048 term makes each sector differ: i * 7 alone repeats every 256 bytes, so with seed 2
// byte 2048 would equal byte 0, whereas here it is 3 rather than 2, and a chunk copied from the
// wrong offset is caught.
std::vector<u8> Pattern(std::size_t n, u8 seed) {
  std::vector<u8> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<u8>(seed + i * 7 + i / 2048);
  return v;
}

#define DiscLoaderTest KS_EDITION_NAME(DiscLoaderTest)

class DiscLoaderTest : public ::testing::Test {
 protected:
  // Order matters: Place fills the layout rows that BuildDiscFileTable reads, and the image must
  // be written before PC_OpenDiscImage opens it; the boot release follows kJapanese so the disc
  // matches the edition under test.
  void SetUp() override {
    std::memset(&gState, 0, sizeof gState);
    small_ = Pattern(2048, 1);
    large_ = Pattern(130 * 2048, 2);
    track_ = Pattern(3 * 2048, 3);
    ksdisc::DiscBuilder disc;
    disc.SetBoot(kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa);
    Place(&disc, kSmallFile, 20000, small_, kDiscBufferLoad);
    Place(&disc, kLargeFile, 20100, large_, kDiscBufferLoad);
    Place(&disc, kBankHeader, 20300, ksdisc::SyntheticVabHeader(1024), kDiscBufferNone);
    Place(&disc, kBankBody, 20310, large_, kDiscBufferLoad);
    Place(&disc, kTrackFile, 20500, track_, kDiscBufferNone);
    std::string err;
    ASSERT_TRUE(disc.Write(dir_ / "disc.bin", &err)) << err;
    BuildDiscFileTable();
    ASSERT_TRUE(PC_OpenDiscImage((dir_ / "disc.bin").c_str()));
    StopAllStreams();
  }

  void Place(ksdisc::DiscBuilder* disc, int row, s32 sector, const std::vector<u8>& bytes, s32 buffer) {
    disc->PutFile(static_cast<std::uint32_t>(sector), bytes);
    // A row holds the start sector, the whole number of sectors (size / 2048) and the buffer the
    // file is read into.
    gDiscFileLayout[row] = {sector, static_cast<s32>(bytes.size() / 2048), buffer};
  }

  kstest::TempDir dir_;
  kstest::FakeClock clock_;
  std::vector<u8> small_, large_, track_;
};

TEST_F(DiscLoaderTest, ReadIsIssuedInTheEditionsStepAndEndsWhenTheDriveTimeHasPassed) {
  // Marking the buffer with 0xEE shows the first step that copies data, which is the step the read
  // was issued in.
  std::memset(gLoadBuffer, 0xEE, 2048);
  BeginChunkedRead(kSmallFile, 90);  // one chunk: the steps of a plain read
  int issuedAt = 0;
  for (int step = 1; step <= 8 && !issuedAt; ++step) {
    CdReadStep();
    if (gLoadBuffer[0] != 0xEE) issuedAt = step;
  }
  // USA/Asia: set location and mode; synchronise; two waits; the read.
  EXPECT_EQ(issuedAt, kJapanese ? 1 : 5);
  EXPECT_NE(gReadJob.state, READ_IDLE) << "the modelled drive time has not passed yet";
  // Each further step advances the fake clock 16 ms; needing more than one step shows the read
  // ends on modelled drive time rather than on a step count, and 1000 bounds the loop.
  int more = 0;
  while (gReadJob.state != READ_IDLE && more < 1000) {
    clock_.AdvanceMs(16);
    CdReadStep();
    ++more;
  }
  EXPECT_GT(more, 1);
  EXPECT_EQ(gReadJob.state, READ_IDLE);
  EXPECT_EQ(std::memcmp(gLoadBuffer, small_.data(), 2048), 0);
}

TEST_F(DiscLoaderTest, LargeFileIsReadInChunksOfNinetyThenTheRest) {
  // With BANK_CHUNK_SECTORS the 130 sectors come as 90 then 40. The source offset (sectorsDone -
  // chunkSectors) × 2048 is 0 after the first chunk and 90 × 2048 after the second. Between chunks
  // the job stays in READ_CHUNK_DONE, where DiscReadStatus reports 2, until NextReadChunk is
  // called; at the end it reports 0.
  BeginChunkedRead(kLargeFile, BANK_CHUNK_SECTORS);
  std::vector<s32> chunks;
  for (int guard = 0; guard < 10000 && gReadJob.state != READ_IDLE; ++guard) {
    clock_.AdvanceMs(16);
    CdReadStep();
    if (gReadJob.state == READ_CHUNK_DONE || gReadJob.state == READ_IDLE) {
      chunks.push_back(gReadJob.chunkSectors);
      // Every chunk lands at the start of the buffer.
      const std::size_t from = static_cast<std::size_t>(gReadJob.sectorsDone - gReadJob.chunkSectors) * 2048;
      EXPECT_EQ(std::memcmp(gLoadBuffer, large_.data() + from, gReadJob.chunkSectors * 2048u), 0);
      EXPECT_EQ(DiscReadStatus(), gReadJob.state == READ_IDLE ? 0 : 2);
      if (gReadJob.state == READ_CHUNK_DONE) NextReadChunk();
    }
  }
  EXPECT_EQ(chunks, (std::vector<s32>{90, 40}));
  EXPECT_EQ(gReadJob.sectorsDone, 130);
}

TEST_F(DiscLoaderTest, QuietLoadStepsOncePerFieldUntilTheFileIsIn) {
  // With noLoadAnim set the load draws nothing: the listener sees no frame step and no sprite is
  // left in the first spawn slot.
  gState.noLoadAnim = 1;
  std::vector<std::string> steps;
  // The listener lambda captures nothing, so it reaches the vector through a static pointer; the
  // listener is cleared after the load so later tests are not recorded.
  static std::vector<std::string>* sink;
  sink = &steps;
  gFrameStepListener = [](const char* s) { sink->push_back(s); };
  LoadDiscFile(kSmallFile, 1);
  gFrameStepListener = nullptr;
  EXPECT_EQ(std::memcmp(gLoadBuffer, small_.data(), 2048), 0);
  EXPECT_EQ(gReadJob.state, READ_IDLE);
  EXPECT_TRUE(steps.empty()) << "no frame is drawn";
  EXPECT_EQ(ObjectPool[FIRST_SPAWN_SLOT].kind, 0);
}

TEST_F(DiscLoaderTest, AnimatedLoadBlinksItsThirdSpriteEveryFiveFramesAndFreesItsSprites) {
  setenv("KS_FAST_BOOT", "0", 1);  // a slow first read: many frames
  gPrimBuffer = &PrimBuffer[0];
  static std::vector<s16> frames;
  frames.clear();
  // At each VSync the frame of the third loading sprite is recorded.
  gFrameStepListener = [](const char* s) {
    if (std::strcmp(s, "VSync") == 0) frames.push_back(Drawn(&ObjectPool[FIRST_SPAWN_SLOT + 2])->spriteId);
  };
  LoadDiscFile(kSmallFile, 1);
  gFrameStepListener = nullptr;
  ASSERT_GE(frames.size(), 11u);
  for (std::size_t i = 0; i < 11; ++i) {
    const std::size_t frame = i + 1;
    // Counting frames from 1, (frame / 5) % 2 gives 305 for frames 1 to 4, 306 for frames 5 to 9
    // and 305 again for frames 10 and 11.
    EXPECT_EQ(frames[i], (frame / 5) % 2 ? 306 : 305) << "frame " << frame;
  }
  // After the load the first sprite shows 336, and all three sprites have been freed.
  EXPECT_EQ(Drawn(&ObjectPool[FIRST_SPAWN_SLOT])->spriteId, 336);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ObjectPool[FIRST_SPAWN_SLOT + i].kind, 0) << "sprite " << i;
  EXPECT_EQ(std::memcmp(gLoadBuffer, small_.data(), 2048), 0);
}

TEST_F(DiscLoaderTest, SoundBankLoadsItsHeaderAndBodyAndIsNotReloadedWhenItIsTheStageBank) {
  gState.noLoadAnim = 1;
  EXPECT_EQ(LoadSoundBank(1), 1);
  EXPECT_EQ(gSoundBankLoader.state, LOADER_IDLE);
  EXPECT_EQ(gReadJob.state, READ_IDLE);
  EXPECT_EQ(std::memcmp(gSlot1BankHeader, "pBAV", 4), 0);
  EXPECT_EQ(gBankRow, 1);
  WaitSoundBank();  // returns at once: the bank is in

  // Rows 13 and -1 return 0 without loading.
  EXPECT_EQ(LoadSoundBank(13), 0);
  EXPECT_EQ(LoadSoundBank(-1), 0);
  // Rows 0 and 1 reload every time; a stage bank (slot 2) only when it changes.
  EXPECT_EQ(LoadSoundBank(1), 1);
  // Setting gBankRow to 5 makes row 5 the current stage bank, so asking for it returns 0 and reads
  // nothing.
  gBankRow = 5;
  EXPECT_EQ(LoadSoundBank(5), 0);
}

TEST_F(DiscLoaderTest, MusicTrackLoadsOnceAndIgnoresRowsOutsideTheTable) {
  SetMusicTrack(3);
  EXPECT_EQ(gMusicLoader.state, LOADER_IDLE);
  EXPECT_EQ(gMusicRow, 3);
  EXPECT_EQ(std::memcmp(gMusicData, track_.data(), track_.size()), 0);
  // A reread would undo the flipped byte, so it stays flipped only if neither call below reads:
  // row 3 is already the current track and row 38 is ignored, leaving gMusicRow at 3.
  gMusicData[0] ^= 0xFF;
  SetMusicTrack(3);  // the current track: no read
  SetMusicTrack(38);
  EXPECT_EQ(gMusicData[0], track_[0] ^ 0xFF);
  EXPECT_EQ(gMusicRow, 3);
}

TEST_F(DiscLoaderTest, LoadsThatCouldNeverFinishEndAtOnceWithOneLine) {
  gState.noLoadAnim = 1;
  // Row 303 claims 300 sectors, more than the load buffer holds; the table is rebuilt so
  // LoadDiscFile sees it.
  gDiscFileLayout[303] = {20000, 300, kDiscBufferLoad};  // larger than the load buffer
  BuildDiscFileTable();
  struct Case {
    const char* what;
    s32 file;
  };
  // Each case resets the job to idle and expects a single stderr line naming the file, a job still
  // idle and a fake clock that has not moved.
  for (const Case& c : {Case{"no sectors", kEmptyFile}, Case{"outside the table", 712},
                        Case{"outside the table", -1}, Case{"larger than its buffer", 303}}) {
    gReadJob.state = READ_IDLE;
    const u32 ticks = platform::TicksMs();
    testing::internal::CaptureStderr();
    LoadDiscFile(c.file, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    EXPECT_NE(err.find("disc file " + std::to_string(c.file)), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(gReadJob.state, READ_IDLE) << c.what;
    EXPECT_EQ(platform::TicksMs(), ticks) << c.what << ": no frame waited";
  }
}

// A row past the last sector a position can name: the sector is given in
// full (a 32-bit position wrapped 10,000,000 to 640,000) and the data file the
// row came from is named, not the disc; nothing is read.
TEST_F(DiscLoaderTest, RowPastTheLastSectorOfAnyDiscNamesTheDataFile) {
  gState.noLoadAnim = 1;
  // Row 304 starts one sector before kLastDiscSector and runs three sectors, which gives 449848 to
  // 449850 in the message; row 305 starts at a negative sector.
  gDiscFileLayout[303] = {10000000, 1, kDiscBufferLoad};
  gDiscFileLayout[304] = {kLastDiscSector - 1, 3, kDiscBufferLoad};  // its end runs past
  gDiscFileLayout[305] = {-5, 1, kDiscBufferLoad};
  BuildDiscFileTable();
  const struct {
    s32 file;
    std::string sectors;
  } cases[] = {{303, "10000000 to 10000000"}, {304, "449848 to 449850"}, {305, "-5 to -5"}};
  const std::string data = dir_ / "edition.dat";
  // The first pass reads the rows as set above and names the disc file table; the second encodes
  // the same bytes as a DiscFileTable entry of a data file, applies it with the file's path as
  // source and rebuilds the table, so the message names that file. ApplyInitialData returning 1
  // means the one listed global was taken.
  for (const char* source : {static_cast<const char*>(nullptr), data.c_str()}) {
    if (source) {
      // The same table, now taken from a data file.
      const auto* layout = reinterpret_cast<const u8*>(gDiscFileLayout);
      const auto file = ksdisc::EncodeDataFile(kJapanese ? 2 : 1, "test",
                                               {{"DiscFileTable", {layout, layout + sizeof gDiscFileLayout}}});
      const ks::InitialDataGlobal table[] = {{"DiscFileTable", gDiscFileLayout, sizeof gDiscFileLayout}};
      ASSERT_EQ(ks::ApplyInitialData(file.data(), file.size(), kEdition, table, 1, source), 1);
      BuildDiscFileTable();
    }
    const std::string where = source ? "the data file '" + data + "'" : "the disc file table";
    for (const auto& c : cases) {
      gReadJob.state = READ_IDLE;
      testing::internal::CaptureStderr();
      LoadDiscFile(c.file, 0);
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                "LoadDiscFile: disc file " + std::to_string(c.file) + " reads sectors " + c.sectors +
                    ", past the last sector of any disc (449849) -- its row in " + where + " is wrong; not loaded\n");
      EXPECT_EQ(gReadJob.state, READ_IDLE);
    }
  }
}

TEST_F(DiscLoaderTest, BankWithoutABodyOrWithARefusedHeaderEndsAndTheGameGoesOn) {
  gState.noLoadAnim = 1;
  // Both rows are kept so they can be restored; then the body row is emptied.
  const DiscFileLayoutRow header = gDiscFileLayout[kBankHeader], body = gDiscFileLayout[kBankBody];
  gDiscFileLayout[kBankBody] = {};
  BuildDiscFileTable();
  VSync(-1);  // the first call's start-up lines are not what this test counts
  testing::internal::CaptureStderr();
  // Without a body the load returns 0 with one line, the loader is idle, and WaitSoundBank returns
  // instead of waiting.
  EXPECT_EQ(LoadSoundBank(1), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(gSoundBankLoader.state, LOADER_IDLE);
  WaitSoundBank();

  // A header without the bank magic.
  gDiscFileLayout[kBankBody] = body;
  gDiscFileLayout[kBankHeader] = gDiscFileLayout[kSmallFile];
  BuildDiscFileTable();
  testing::internal::CaptureStderr();
  LoadSoundBank(1);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("refused the header"), std::string::npos) << err;
  EXPECT_EQ(gSoundBankLoader.state, LOADER_IDLE);
  EXPECT_EQ(gReadJob.state, READ_IDLE);
  WaitSoundBank();

  // And a sound bank loads as usual afterwards.
  gDiscFileLayout[kBankHeader] = header;
  BuildDiscFileTable();
  EXPECT_EQ(LoadSoundBank(1), 1);
  EXPECT_EQ(gSoundBankLoader.state, LOADER_IDLE);
}

TEST_F(DiscLoaderTest, BankTheLibraryHasCompleteBeforeTheLastChunkEndsTheRead) {
  // A sound library without an audio device takes a body as complete at
  // once; the remaining chunks must not be waited for.
  gSoundBankLoader = {0, 1, kBankHeader, kSmallFile, 0};
  std::memcpy(gSlot1BankHeader, ksdisc::SyntheticVabHeader(1024).data(), 4);
  ASSERT_EQ(SsVabOpenHead(gSlot1BankHeader, 1, sizeof gSlot1BankHeader), 1);  // a one-sector body
  BeginChunkedRead(kLargeFile, BANK_CHUNK_SECTORS);
  gSoundBankLoader.state = 3;
  // The loop runs until the loader is idle; this is expected after the first 90-sector chunk, with
  // the read job also idle, though 40 sectors remain.
  for (int guard = 0; guard < 1000 && gSoundBankLoader.state != LOADER_IDLE; ++guard) {
    clock_.AdvanceMs(16);
    CdReadStep();
  }
  ASSERT_EQ(gSoundBankLoader.state, LOADER_IDLE) << "the first hand-over completes the bank";
  EXPECT_EQ(gReadJob.sectorsDone, BANK_CHUNK_SECTORS) << "after the first chunk";
  EXPECT_EQ(gReadJob.state, READ_IDLE) << "the read job is not left waiting for a hand-over";
}

TEST_F(DiscLoaderTest, MusicTrackWithoutSectorsIsSkipped) {
  // With the track row emptied, SetMusicTrack writes one line and leaves the loader idle and
  // gMusicRow at -1.
  gDiscFileLayout[kTrackFile] = {};
  BuildDiscFileTable();
  testing::internal::CaptureStderr();
  SetMusicTrack(3);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(gMusicLoader.state, LOADER_IDLE);
  EXPECT_EQ(gMusicRow, -1) << "asking again tries again";
}

}  // namespace
}  // namespace KS_EDITION_NS
