// The card layer on a real save folder: missing and short files, the first
// write, the header kept, failed writes that keep the file, the directory
// rebuilt from intact slots, free blocks, and the loads.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/edition.h"
#include "logic/units/party_roster.h"
#include "logic/core/game_state.h"
#include "host/start/card.h"
#include "logic/saves/battle_save.h"
#include "logic/saves/card_layer.h"
#include "logic/saves/save_dump.h"
#include "tests/logic/saves/save_fixture.h"
#include "tests/support/other_process.h"
#include "tools/common/file_faults.h"

#define CardLayer KS_EDITION_NAME(CardLayer)

namespace KS_EDITION_NS {
namespace {

using kstest::ReadFile;
using kstest::WriteFile;
using savetest::At;

class CardLayer : public ::testing::Test {
 protected:
  savetest::SaveFolder folder;

  void SetUp() override {
    savetest::PointSaveAreas();
    std::memset(&gState, 0, sizeof gState);
    gCardHeaderImage[HEADER_TACTICAL_BYTE] = 0;
    OpenCardEvents();
  }

  std::string File() { return ReadFile(folder.file()); }
  void Corrupt(std::size_t at) {
    std::string bytes = File();
    ASSERT_LT(at, bytes.size());
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    WriteFile(folder.file(), bytes);
  }
  // Saves the live state into a story slot as the save screen does.
  void SaveStory(int slot, u8 chapter, u32 frames) {
    gState.chapter = chapter;
    gState.frameCounter = frames;
    ASSERT_EQ(SaveToSlot(slot), CARD_OK);
  }
  int TempFilesLeft() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.dir()))
      n += e.path().filename().string()[0] == '.';
    return n;
  }
};

TEST_F(CardLayer, CardIsReadyAndFormattingReportsFailure) {
  EXPECT_EQ(WaitCardEvent(), CARD_READY);
  EXPECT_EQ(WaitCardEvent(), CARD_READY);
  EXPECT_EQ(cardError, CARD_READY);
  EXPECT_EQ(FormatCard(), 1);
  EXPECT_EQ(cardError, 0);
  EXPECT_EQ(WaitCardEvent(), CARD_READY);
}

TEST_F(CardLayer, MissingFileIsOneAndLeavesTheDirectoryAlone) {
  std::memset(gSaveDirectory, 0x5A, DIRECTORY_BYTES);
  std::memset(gSaveBlock, 0x33, STORY_BLOCK_BYTES);
  EXPECT_EQ(LoadSaveDirectory(), CARD_NO_FILE);
  for (int i = 0; i < DIRECTORY_BYTES; ++i) ASSERT_EQ(gSaveDirectory[i], 0x5A) << i;
  u8 slot[STORY_BLOCK_BYTES];
  EXPECT_EQ(ReadSaveSlot(0, slot), CARD_NO_FILE);
  EXPECT_EQ(LoadBattleSave(), CARD_NO_FILE);
  EXPECT_EQ(LoadFromSlot(2), CARD_NO_FILE);
  EXPECT_EQ(gSaveBlock[0], 0x33);
  EXPECT_EQ(gState.primary, 0u);
  EXPECT_FALSE(kstest::FileExists(folder.file()));
}

TEST_F(CardLayer, HeaderOnlyFileReadsAsDamaged) {
  std::filesystem::create_directories(folder.dir());
  WriteFile(folder.file(), std::string(gCardHeaderImage.begin(), gCardHeaderImage.end()));
  SaveDirectory d;
  EXPECT_EQ(ReadSaveDirectory(&d), CARD_BAD_CHECK);
  u8 slot[STORY_BLOCK_BYTES];
  EXPECT_EQ(ReadSaveSlot(1, slot), CARD_BAD_CHECK);
  EXPECT_EQ(ReadBattleBlock(BattleRecordArea()), CARD_BAD_CHECK);
}

TEST_F(CardLayer, FirstSlotWriteCreatesTheFileWithTheHeader) {
  u8 block[STORY_BLOCK_BYTES];
  for (int i = 0; i < STORY_BLOCK_BYTES; ++i) block[i] = static_cast<u8>(i * 7);
  ASSERT_EQ(WriteSaveSlot(1, block), CARD_OK);
  const std::string file = File();
  ASSERT_EQ(file.size(), At(SlotOffset(1)) + STORY_BLOCK_WRITE);
  EXPECT_EQ(file.substr(0, SAVE_HEADER_SIZE), std::string(gCardHeaderImage.begin(), gCardHeaderImage.end()));
  // The block after its check word, then zero padding.
  EXPECT_EQ(file.substr(At(SlotOffset(1)) + 4, 764), std::string(reinterpret_cast<char*>(block) + 4, 764));
  EXPECT_EQ(file.substr(At(SlotOffset(1)) + 768), std::string(128, '\0'));

  u8 back[STORY_BLOCK_BYTES];
  EXPECT_EQ(ReadSaveSlot(1, back), CARD_OK);
  EXPECT_EQ(std::memcmp(back + 4, block + 4, 764), 0);
  // The directory was not written by the slot write.
  SaveDirectory d;
  EXPECT_EQ(ReadSaveDirectory(&d), CARD_BAD_CHECK);
}

TEST_F(CardLayer, HeaderIsWrittenOnlyWhenTheFileIsCreated) {
  gCardHeaderImage[HEADER_TACTICAL_BYTE] = 'T';
  ResetSaveSlots();
  ASSERT_EQ(StoreSaveDirectory(), CARD_OK);
  gCardHeaderImage[HEADER_TACTICAL_BYTE] = 0;
  SaveStory(0, 1, 100);
  ASSERT_EQ(StoreSaveDirectory(), CARD_OK);
  ASSERT_EQ(SaveInBattle(), CARD_OK);
  const std::string file = File();
  EXPECT_EQ(file[HEADER_TACTICAL_BYTE], 'T');
  EXPECT_EQ(file.size(), At(BATTLE_BLOCK_OFFSET) + BATTLE_BLOCK_WRITE);
}

TEST_F(CardLayer, FailedWriteKeepsTheFileByteForByte) {
  SaveStory(0, 1, 100);
  ResetSaveSlots();
  ASSERT_EQ(StoreSaveDirectory(), CARD_OK);
  const std::string before = File();
  signal(SIGXFSZ, SIG_IGN);
  struct Case {
    const char* what;
    rlim_t fileLimit;
    int slot;
  } cases[] = {
      {"the file must grow past the limit", before.size() + 100, 2},
      {"the copy of the file cannot be made", before.size() - 1, 0},
  };
  for (const Case& c : cases) {
    rlimit limit{c.fileLimit, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    gState.chapter = 9;
    EXPECT_EQ(SaveToSlot(c.slot), CARD_ERROR) << c.what;
    EXPECT_EQ(File(), before) << c.what;
    EXPECT_EQ(TempFilesLeft(), 0) << c.what;
  }
  rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &unlimited);
  EXPECT_EQ(SaveToSlot(2), CARD_OK);
}

// The save screen's writes -- a story slot (the directory with its caption,
// then the slot) and the in-battle save (the directory marking it, then
// slot 3 and the battle block) -- failed, or ended as by a crash, at each of
// their file operations in turn. They reach the file in one rename: the file
// is always the whole old one or the whole new one; a failure reported to
// the game leaves the old one (only a failed folder sync after the rename
// succeeds, said not durable), the directory in memory is the card's again,
// and each failure is said on standard error. The next write removes what
// an ended one left behind.
TEST_F(CardLayer, TheSaveScreensWriteIsWholeOldOrWholeNewAtEveryOperation) {
  using Faults = kstools::FileFaults;
  SaveStory(0, 1, 100);
  SaveStory(1, 2, 200);
  ResetSaveSlots();
  DirectoryArea()->slotUsed[0] = DirectoryArea()->slotUsed[1] = 1;
  ASSERT_EQ(StoreSaveDirectory(), CARD_OK);
  const std::string before = File();
  SaveDirectory was;
  std::memcpy(&was, DirectoryArea(), sizeof was);
  struct Case {
    const char* what;
    int slot;  // -1: the in-battle save
  } cases[] = {{"story slot 1", 1}, {"in-battle save", -1}};
  for (const Case& c : cases) {
    // The game of chapter 5 saved into slot 1, or its battle.
    auto write = [&] {
      std::memcpy(DirectoryArea(), &was, sizeof was);
      gState.chapter = 5;
      gState.frameCounter = 500;
      PackSaveData();
      gState.turnNumber = 4;
      if (c.slot >= 0) {
        SaveSlotCaption(c.slot);
        DirectoryArea()->slotUsed[c.slot] = 1;
      } else {
        DirectoryArea()->inBattle = 1;
      }
      return StoreDirectoryThenSave(c.slot, was);
    };
    WriteFile(folder.file(), before);
    std::vector<Faults::Op> ops;
    {
      Faults recorder(Faults::Action::None, 0, true);
      ASSERT_EQ(write(), CARD_OK) << c.what;
      ops = recorder.Log();
    }
    const std::string after = File();
    ASSERT_NE(after, before) << c.what;
    std::size_t rename = 0;
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (ops[i].name != "rename") continue;
      EXPECT_EQ(rename, 0u) << c.what << ": a second replacement at operation " << i + 1;
      EXPECT_TRUE(ops[i].path.ends_with(" -> " + folder.file())) << ops[i].path;
      rename = i + 1;
    }
    ASSERT_GT(rename, 0u) << c.what;
    int notDurable = 0;
    for (std::size_t k = 1; k <= ops.size(); ++k) {
      const std::string where = std::string(c.what) + ", " + ops[k - 1].name + " " + std::to_string(k);
      WriteFile(folder.file(), before);
      PC_CardTakeNotDurable();
      s32 r;
      testing::internal::CaptureStderr();
      {
        Faults faults(Faults::Action::Fail, static_cast<long>(k));
        r = write();
      }
      const std::string log = testing::internal::GetCapturedStderr();
      EXPECT_NE(log.find("PC_Card: "), std::string::npos) << where;
      EXPECT_NE(log.find(std::strerror(EIO)), std::string::npos) << where << ": " << log;
      if (r == CARD_OK) {
        EXPECT_EQ(ops[k - 1].name, "syncFolder") << where;
        EXPECT_TRUE(PC_CardTakeNotDurable()) << where;
        EXPECT_EQ(File(), after) << where;
        ++notDurable;
        continue;
      }
      EXPECT_EQ(File(), before) << where;
      // After the check word, which only the card's copy holds.
      EXPECT_EQ(std::memcmp(gSaveDirectory + 4, before.data() + At(DIRECTORY_OFFSET) + 4, DIRECTORY_BYTES - 4), 0)
          << where;
      EXPECT_EQ(TempFilesLeft(), 0) << where;
    }
    EXPECT_EQ(notDurable, 1) << c.what;  // the folder's sync after the one rename
    for (std::size_t k = 1; k <= ops.size(); ++k) {
      const std::string where = std::string(c.what) + ", ended at " + ops[k - 1].name + " " + std::to_string(k);
      WriteFile(folder.file(), before);
      {
        Faults faults(Faults::Action::Halt, static_cast<long>(k));
        write();
      }
      EXPECT_EQ(File(), k <= rename ? before : after) << where;
      // Whatever the end left is gone after the next write.
      WriteFile(folder.file(), before);
      EXPECT_EQ(write(), CARD_OK) << where;
      EXPECT_EQ(File(), after) << where;
      EXPECT_EQ(TempFilesLeft(), 0) << where;
    }
  }
}

// A file at the save file's name larger than a card file can be is never
// copied for a write (a gigabyte's copy at every save, or a full disk): the
// save fails at once with one line and the file stays as it is.
TEST_F(CardLayer, AFileLargerThanACardFileIsLeftAlone) {
  SaveStory(0, 1, 100);
  const std::string small = File();
  struct Case {
    std::uintmax_t size;
    bool written;
  } cases[] = {{kCardFileLimit, true}, {kCardFileLimit + 1u, false}, {std::uintmax_t{1} << 30, false}};
  for (const Case& c : cases) {
    WriteFile(folder.file(), small);
    std::filesystem::resize_file(folder.file(), c.size);  // sparse
    testing::internal::CaptureStderr();
    const s32 r = SaveToSlot(1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::filesystem::file_size(folder.file()), c.size);
    EXPECT_EQ(TempFilesLeft(), 0) << c.size;
    if (c.written) {
      EXPECT_EQ(r, CARD_OK) << c.size << ": " << log;
      continue;
    }
    EXPECT_EQ(r, CARD_ERROR) << c.size;
    EXPECT_EQ(log, "PC_Card: refused to write '" + folder.file() + "': it holds " + std::to_string(c.size) +
                       " bytes, more than a card file (16384)\n");
    struct stat st;
    ASSERT_EQ(stat(folder.file().c_str(), &st), 0);
    EXPECT_LT(st.st_blocks * 512, 1 << 20) << "still sparse";
    std::string head(small.size(), '\0');
    std::FILE* f = std::fopen(folder.file().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fread(head.data(), 1, head.size(), f), head.size());
    std::fclose(f);
    EXPECT_EQ(head, small) << c.size;
  }
}

// A card write first removes the leftovers of the save file's earlier
// temporary files that are plain files of ours, of this process or of one
// that ended; nothing else goes: not the one another running process is
// writing.
TEST_F(CardLayer, AWriteRemovesOnlyPlainLeftoversOfOurs) {
  SaveStory(0, 1, 100);
  const std::string dir = folder.dir(), name = savetest::SaveFileName();
  kstest::TempDir outside;
  kstest::OtherProcess writer;
  WriteFile(outside / "theirs", "x");
  const std::string ended = kstest::kEndedPid, self = std::to_string(static_cast<long>(getpid()));
  const std::vector<std::string> gone = {"." + name + ".tmp." + ended + ".0", "." + name + ".tmp." + self + ".3",
                                         "." + name + ".tmp.999999999999999999999",
                                         "." + name + ".20240506-070809.tmp." + ended};
  for (const std::string& n : gone) WriteFile(dir + "/" + n, "half a save");
  const std::string busy = "." + name + ".tmp." + writer.pid() + ".0";
  WriteFile(dir + "/" + busy, "being written");
  std::filesystem::create_symlink(outside / "theirs", dir + "/." + name + ".tmp.5.0");
  std::filesystem::create_hard_link(outside / "theirs", dir + "/." + name + ".tmp.6.0");
  WriteFile(dir + "/.OTHER-FILE.tmp.1.0", "x");
  ASSERT_EQ(SaveToSlot(1), CARD_OK);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  std::vector<std::string> kept = {"." + name + ".tmp.5.0", "." + name + ".tmp.6.0", busy, ".OTHER-FILE.tmp.1.0", name};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(left, kept);
  EXPECT_EQ(ReadFile(outside / "theirs"), "x");
  EXPECT_EQ(ReadFile(dir + "/" + busy), "being written");
}

TEST_F(CardLayer, FailedWriteInAReadOnlyFolderKeepsTheFile) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  SaveStory(0, 1, 100);
  const std::string before = File();
  std::filesystem::permissions(folder.dir(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(SaveToSlot(0), CARD_ERROR);
  std::filesystem::permissions(folder.dir(), std::filesystem::perms::owner_all);
  EXPECT_EQ(File(), before);
}

// A save file that is there but cannot be opened is not a missing one: the
// next write would otherwise start a new file over the player's saves.
TEST_F(CardLayer, ASaveFileThatCannotBeOpenedIsNeverStartedAfresh) {
  SaveStory(0, 1, 100);
  const std::string before = File();
  u8 slot[STORY_BLOCK_BYTES];
  {
    kstools::FileFaults faults(kstools::FileFaults::Action::Fail, 1);  // its open fails with EIO
    EXPECT_EQ(ReadSaveSlot(0, slot), CARD_ERROR);
    faults.Arm(kstools::FileFaults::Action::Fail, 1);
    EXPECT_EQ(SaveToSlot(1), CARD_ERROR);
  }
  EXPECT_EQ(File(), before);
  EXPECT_EQ(TempFilesLeft(), 0);
  // Something that is no regular file under the save file's name stays.
  std::filesystem::remove(folder.file());
  ASSERT_EQ(mkfifo(folder.file().c_str(), 0644), 0);
  EXPECT_EQ(ReadSaveSlot(0, slot), CARD_ERROR);
  EXPECT_EQ(SaveToSlot(1), CARD_ERROR);
  EXPECT_TRUE(std::filesystem::is_fifo(folder.file()));
  EXPECT_EQ(TempFilesLeft(), 0);
}

TEST_F(CardLayer, DamagedDirectoryIsRebuiltFromTheIntactSlots) {
  PartyRoster[1].experience.digits[7] = 0;
  SaveStory(0, 2, 216000);
  SaveStory(1, 3, 0);
  SaveStory(2, 4, 7200);
  PackSaveData();
  ASSERT_EQ(SaveInBattle(), CARD_OK);
  ResetSaveSlots();
  ASSERT_EQ(StoreSaveDirectory(), CARD_OK);
  Corrupt(At(DIRECTORY_OFFSET) + 20);
  Corrupt(At(SlotOffset(1)) + 700);

  std::memset(gSaveDirectory, 0, DIRECTORY_BYTES);
  EXPECT_EQ(LoadSaveDirectory(), CARD_OK);
  const SaveDirectory* d = DirectoryArea();
  EXPECT_EQ(d->slotUsed[0], 1);
  EXPECT_EQ(d->slotUsed[1], 0);
  EXPECT_EQ(d->slotUsed[2], 1);
  EXPECT_EQ(d->inBattle, 1);
  EXPECT_STREQ(d->captions[1], kBlankCaption);
  char expected[CAPTION_SIZE];
  BuildSlotCaption(expected, 4, 0, 1, 7200);
  EXPECT_STREQ(d->captions[2], expected);
  if (!kJapanese) EXPECT_STREQ(d->captions[0], "Chap. 2 Sct. 0  L1    1:00");

  // A damaged battle block takes the in-battle flag with it.
  Corrupt(At(BATTLE_BLOCK_OFFSET) + 5000);
  EXPECT_EQ(LoadSaveDirectory(), CARD_OK);
  EXPECT_EQ(DirectoryArea()->inBattle, 0);
  EXPECT_EQ(DirectoryArea()->slotUsed[0], 1);
}

TEST_F(CardLayer, FreeBlocksStayWithinTheCard) {
  std::filesystem::create_directories(folder.dir());
  EXPECT_EQ(CountFreeBlocks(), 15);  // an empty card
  auto header = [](u8 blocks, std::size_t size) {
    std::string h(size, '\0');
    if (size > 3) h[3] = static_cast<char>(blocks);
    return h;
  };
  WriteFile(folder.dir() + "/A", header(2, 16384));
  WriteFile(folder.dir() + "/B", header(3, 8191));
  WriteFile(folder.dir() + "/C", header(9, 3));  // too short for its count
  WriteFile(folder.dir() + "/.hidden", header(9, 81920));
  // The count comes from the sizes, or in the Japanese edition from byte 3.
  EXPECT_EQ(CountFreeBlocks(), kJapanese ? 10 : 13);
  // A huge file fills the card without the count going below zero.
  std::filesystem::resize_file(folder.dir() + "/A", (std::uintmax_t)3 << 30);
  EXPECT_EQ(CountFreeBlocks(), kJapanese ? 10 : 0);
  WriteFile(folder.dir() + "/D", header(200, 128));
  EXPECT_EQ(CountFreeBlocks(), 0);
  // Without room the file is not created.
  u8 block[STORY_BLOCK_BYTES] = {};
  EXPECT_EQ(WriteSaveSlot(0, block), CARD_FULL);
  EXPECT_FALSE(kstest::FileExists(folder.file()));
}

TEST_F(CardLayer, BattleLoadTakesNothingUnlessBothBlocksPass) {
  gState.frameCounter = 4242;
  PackSaveData();  // the block of the battle's start
  gState.turnNumber = 6;
  ASSERT_EQ(SaveInBattle(), CARD_OK);
  Corrupt(At(BATTLE_BLOCK_OFFSET) + 100);

  std::memset(gSaveBlock, 0x11, STORY_BLOCK_BYTES);
  gState.primary = 22;
  EXPECT_EQ(LoadBattleSave(), CARD_BAD_CHECK);
  EXPECT_EQ(gSaveBlock[0], 0x11);
  EXPECT_EQ(gSaveBlock[SB_FRAMES], 0x11);
  EXPECT_EQ(gState.primary, 22u);

  Corrupt(At(BATTLE_BLOCK_OFFSET) + 100);  // mended
  EXPECT_EQ(LoadBattleSave(), CARD_OK);
  EXPECT_EQ(gState.primary, 23u);
  EXPECT_EQ(gSaveBlock[SB_FRAMES], 4242 & 0xFF);
  EXPECT_EQ(gSavedMapObjects.turnNumber, 6);
}

TEST_F(CardLayer, InBattleSaveStoresTheBlockOfTheBattlesStart) {
  gState.frameCounter = 1000;
  gState.resumeState = 0;
  PackSaveData();
  // Battles reuse the work buffer for sprite sheets.
  std::memset(gSaveBlock, 0xEE, STORY_BLOCK_BYTES);
  gState.frameCounter = 5000;
  ASSERT_EQ(SaveInBattle(), CARD_OK);
  u8 slot[STORY_BLOCK_BYTES];
  ASSERT_EQ(ReadSaveSlot(BATTLE_SLOT, slot), CARD_OK);
  EXPECT_EQ(slot[SB_FRAMES] | slot[SB_FRAMES + 1] << 8, 1000);
  EXPECT_EQ(slot[SB_RESUME], 0);
  ASSERT_EQ(ReadBattleBlock(BattleRecordArea()), CARD_OK);
  EXPECT_EQ(BattleRecordArea()->tail.frameCounter, 5000u);
}

TEST_F(CardLayer, ComposedFileIsTheFileTheCardLayerWrites) {
  // The demo saves are composed without the card; they must be what a game
  // that saved the same blocks leaves behind.
  static u8 slots[BATTLE_SLOT + 1][STORY_BLOCK_BYTES];
  const u8* slotPointers[BATTLE_SLOT + 1];
  for (int s = 0; s <= BATTLE_SLOT; ++s) {
    gState.chapter = static_cast<u8>(s + 1);
    gState.gold = 100 * s;
    PackSaveData();
    std::memcpy(slots[s], gSaveBlock, STORY_BLOCK_BYTES);
    slotPointers[s] = slots[s];
    ASSERT_EQ(WriteSaveSlot(s, slots[s]), CARD_OK);
  }
  ResetSaveSlots();
  DirectoryArea()->slotUsed[1] = 1;
  SaveSlotCaption(1);
  ASSERT_EQ(StoreSaveDirectory(), CARD_OK);
  gState.turnNumber = 3;
  PackBattleBlock();
  ASSERT_EQ(WriteBattleBlock(BattleRecordArea()), CARD_OK);
  const std::vector<u8> composed = ComposeSaveFile(DirectoryArea(), slotPointers, BattleRecordArea());
  EXPECT_EQ(File(), std::string(composed.begin(), composed.end()));
}

TEST_F(CardLayer, LoadFromSlotResumesWhereTheSaveWasMade) {
  struct Case {
    u8 resume;
    u32 primary;
  } cases[] = {{0, 31}, {1, 10}, {3, 7}, {9, 40}};
  for (const Case& c : cases) {
    gState.resumeState = c.resume;
    gState.gold = 77;
    gState.soundMode = 1;
    SaveStory(1, 5, 60);
    std::memset(&gState, 0, sizeof gState);
    gState.primary = 40;
    gState.secondary = 3;
    EXPECT_EQ(LoadFromSlot(1), CARD_OK);
    EXPECT_EQ(gState.primary, c.primary) << int(c.resume);
    EXPECT_EQ(gState.secondary, 0u);
    EXPECT_EQ(gState.gold, 77);
    EXPECT_EQ(gState.chapter, 5);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
