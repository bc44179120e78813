// Memory-card files on host files: the save folder, create/read/write/seek/
// close, the handle limit, the directory listing, and a save that survives a
// failed or interrupted write.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/balance/tactical_mode.h"
#include "host/start/card.h"
#include "host/start/kernel.h"
#include "tests/support/test_support.h"

using kstest::FileExists;
using kstest::ReadFile;
using kstest::ScopedEnv;
using kstest::TempDir;
using kstest::WriteFile;

// Tests the memory-card calls on host files: open, read, write, seek and close by handle, the
// choice of save folder, the firstfile/nextfile listing, and the card service calls. The fixture
// points KS_DEPLOY_DIR at one temporary folder and the working directory at another, so each test
// can tell where a save lands. It also opens and enables the card IoEnd event, which failed opens
// fire and TestEvent consumes. A created file leaves the existing save untouched until a
// successful close. The death tests check this by breaking a write inside a forked child and then
// reading the old save in the parent.
#define Card KS_EDITION_NAME(Card)
#define CardDeath KS_EDITION_NAME(CardDeath)
#define CardFolder KS_EDITION_NAME(CardFolder)

namespace KS_EDITION_NS {
namespace {

// The on-disk name the game's save gets in the saves folder, which differs per edition.
const std::string kFileName = kJapanese ? "BISLPM-99214KS" : "BASLUS-93120KS";
// The open flags every create in these tests uses. The saves written through it are at most 16384
// bytes, which is two 8,192-byte blocks.
constexpr s32 kCreateTwoBlocks = 0x20004;

class Card : public ::testing::Test {
 protected:
  // deploy stands for the deployment folder named by KS_DEPLOY_DIR; work becomes the working
  // directory, so relative paths the card code makes land there.
  TempDir deploy, work;
  ScopedEnv deployVar{"KS_DEPLOY_DIR", deploy.path().c_str()};
  // Captured when the fixture is built, before SetUp changes directory, so TearDown can put it
  // back.
  std::filesystem::path cwd = std::filesystem::current_path();
  s32 ioEnd = -1;

  void SetUp() override {
    // Death tests fork in place, so the child works on this test's folders.
    GTEST_FLAG_SET(death_test_style, "fast");
    std::filesystem::current_path(work.path());
    // Failed opens signal this event. Enabling it lets TestEvent report it once: it returns 1,
    // then 0 until the next signal.
    ioEnd = OpenEvent(kEventClassSwCard, kEventIoEnd, 0x2000, nullptr);
    EnableEvent(ioEnd);
  }
  void TearDown() override { std::filesystem::current_path(cwd); }

  std::string SavePath() { return deploy / ("saves/" + kFileName); }
  // Writes `bytes` as a new card file through the card calls.
  s32 Save(const std::string& bytes, const char* name = kSaveFileName) {
    const s32 h = CardOpen(name, kCreateTwoBlocks);
    EXPECT_GE(h, 0);
    EXPECT_EQ(CardWrite(h, bytes.data(), static_cast<s32>(bytes.size())), static_cast<s32>(bytes.size()));
    return CardClose(h);
  }
  // Lists every entry, hidden ones included, so a leftover temporary file would show up.
  std::set<std::string> FolderEntries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }
};
using CardDeath = Card;

TEST_F(Card, CreateWritesTheSaveInTheDeploymentFolderWhenClosed) {
  // InitCARD makes the saves folder in the deployment folder.
  EXPECT_EQ(InitCARD(1), 0);
  EXPECT_TRUE(std::filesystem::is_directory(deploy / "saves"));
  WriteFile(SavePath(), std::string(16384, 'o'));  // the player's previous save

  const s32 h = CardOpen(kSaveFileName, kCreateTwoBlocks);
  // Handle 0 is expected because no other handle is open.
  ASSERT_EQ(h, 0);
  const std::string fresh(16384, 'n');
  EXPECT_EQ(CardWrite(h, fresh.data(), 8192), 8192);
  EXPECT_EQ(ReadFile(SavePath()), std::string(16384, 'o'));  // untouched until the new save is complete
  EXPECT_EQ(CardWrite(h, fresh.data() + 8192, 8192), 8192);
  // Origin 1 seeks from the current position; after two 8192-byte writes it is 16384.
  EXPECT_EQ(CardSeek(h, 0, 1), 16384);
  char probe[4];
  // A handle opened for creating returns 0 bytes from CardRead instead of -1.
  EXPECT_EQ(CardRead(h, probe, 4), 0);  // a created file is written, not read
  EXPECT_EQ(CardClose(h), 0);

  EXPECT_EQ(ReadFile(SavePath()), fresh);
  EXPECT_EQ(FolderEntries(deploy / "saves"), std::set<std::string>{kFileName});  // no temporary file left
  EXPECT_EQ(TestEvent(ioEnd), 0);  // a successful open fires nothing
  // Because the deployment folder has a saves folder, nothing is made in the working directory.
  EXPECT_FALSE(FileExists(work / "saves"));
}

TEST_F(Card, CreateMakesTheSaveFolderAndAnEmptyCloseLeavesAnEmptyFile) {
  // The deployment folder exists but has no saves folder, so the create must make it.
  WriteFile(deploy / "placeholder", "");
  ASSERT_FALSE(FileExists(deploy / "saves"));
  EXPECT_EQ(CardClose(CardOpen(kSaveFileName, kCreateTwoBlocks)), 0);
  EXPECT_TRUE(FileExists(SavePath()));
  EXPECT_EQ(std::filesystem::file_size(SavePath()), 0u);
}

TEST_F(Card, ReadWriteAndSeekOnAnExistingFile) {
  // The file holds "0123456789". Seeking to 4 and writing "ab" leaves the position at 6 and the
  // file as "0123ab6789". Seeking -3 from the current position gives 3, and the read from there is
  // "3ab6789".
  ASSERT_EQ(Save("0123456789"), 0);
  s32 h = CardOpen(kSaveFileName, kCardWrite);
  ASSERT_GE(h, 0);
  EXPECT_EQ(CardSeek(h, 4, 0), 4);
  EXPECT_EQ(CardWrite(h, "ab", 2), 2);
  EXPECT_EQ(CardSeek(h, -3, 1), 3);
  char buf[16] = {};
  EXPECT_EQ(CardRead(h, buf, 16), 7);  // fewer at the end of the file
  EXPECT_EQ(std::string(buf, 7), "3ab6789");
  EXPECT_EQ(CardSeek(h, 0, 2), 10);
  // Going back 11 from 10 would be -1. The call fails and the position stays at 10, as the next
  // call shows.
  EXPECT_EQ(CardSeek(h, -11, 1), -1);  // before the start: the position stays
  EXPECT_EQ(CardSeek(h, 0, 1), 10);
  EXPECT_EQ(CardClose(h), 0);

  h = CardOpen(kSaveFileName, kCardRead);
  ASSERT_GE(h, 0);
  // Origin 2 is the end: 10 - 2 = 8, so the next two bytes are "89".
  EXPECT_EQ(CardSeek(h, -2, 2), 8);
  EXPECT_EQ(CardRead(h, buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "89");
  EXPECT_EQ(CardWrite(h, "x", 1), 0);  // opened for reading
  EXPECT_EQ(CardClose(h), 0);
  EXPECT_EQ(ReadFile(SavePath()), "0123ab6789");
}

TEST_F(Card, BadHandlesAreRefused) {
  char buf[4];
  // 0 is refused because no handle is open yet; 8 and up are outside the eight slots, which are
  // numbered 0 to 7.
  for (s32 h : {-1, 0, 7, 8, 100}) {
    EXPECT_EQ(CardClose(h), -1) << h;
    EXPECT_EQ(CardRead(h, buf, 4), -1) << h;
    EXPECT_EQ(CardWrite(h, buf, 4), -1) << h;
    EXPECT_EQ(CardSeek(h, 0, 0), -1) << h;
  }
  const s32 h = CardOpen(kSaveFileName, kCreateTwoBlocks);
  EXPECT_EQ(CardClose(h), 0);
  EXPECT_EQ(CardClose(h), -1);  // already closed
}

TEST_F(Card, MissingFileFiresTheIoEndEventOnce) {
  EXPECT_EQ(CardOpen(kSaveFileName, kCardRead), -1);
  // The failed open signals once; the second TestEvent sees it already consumed.
  EXPECT_EQ(TestEvent(ioEnd), 1);
  EXPECT_EQ(TestEvent(ioEnd), 0);
  EXPECT_EQ(CardOpen(kSaveFileName, kCardWrite), -1);
  EXPECT_EQ(TestEvent(ioEnd), 1);
}

TEST_F(Card, NamesThatLeaveTheSaveFolderAreRefused) {
  WriteFile(deploy / "outside", "keep");
  // Parent references, subfolders, absolute paths and backslashes are all refused, and so is a
  // bare "../outside" without a device prefix.
  for (const char* name : {"bu00:../outside", "bu00:..", "bu00:sub/file", "bu00:/tmp/x", "bu00:a\\b", "../outside"}) {
    for (s32 flags : {kCardRead, kCardWrite, kCreateTwoBlocks}) {
      EXPECT_EQ(CardOpen(name, flags), -1) << name << " " << flags;
      // Each refusal signals IoEnd like any other failed open.
      EXPECT_EQ(TestEvent(ioEnd), 1) << name;  // released like any failed open
    }
  }
  EXPECT_EQ(ReadFile(deploy / "outside"), "keep");
  EXPECT_EQ(FolderEntries(deploy / "saves"), std::set<std::string>{});
  // The device part is not checked; a plain name without one is fine.
  EXPECT_EQ(Save("x", "bu10:OTHER"), 0);
  EXPECT_EQ(Save("y", "PLAIN"), 0);
  EXPECT_EQ(ReadFile(deploy / "saves/OTHER"), "x");
  EXPECT_EQ(ReadFile(deploy / "saves/PLAIN"), "y");
}

TEST_F(Card, EightHandlesAtMostAndTheLowestFreeIsReused) {
  ASSERT_EQ(Save("data"), 0);
  std::vector<s32> handles;
  for (int i = 0; i < 8; ++i) handles.push_back(CardOpen(kSaveFileName, kCardRead));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(handles[i], i);
  // A ninth open fails while all eight slots are in use, and this failure does not signal IoEnd.
  EXPECT_EQ(CardOpen(kSaveFileName, kCardRead), -1);
  EXPECT_EQ(TestEvent(ioEnd), 0);  // no event when the handles run out
  EXPECT_EQ(CardClose(5), 0);
  EXPECT_EQ(CardClose(2), 0);
  // Slots 2 and 5 are free, and the lowest free slot is used first, so this gets 2 and the next
  // open gets 5.
  EXPECT_EQ(CardOpen(kSaveFileName, kCardRead), 2);
  EXPECT_EQ(CardOpen(kSaveFileName, kCreateTwoBlocks), 5);
}

TEST_F(Card, TacticalModeHasItsOwnSaveFolder) {
  ASSERT_EQ(Save("plain"), 0);
  // Any non-zero gTacticalMode, 1 or 2 here, selects saves_tactical. 0 selects saves, and both
  // saves stay side by side.
  gTacticalMode = 1;
  EXPECT_EQ(std::string(PC_CardSaveDir()), deploy / "saves_tactical");
  ASSERT_EQ(Save("tactical"), 0);
  gTacticalMode = 0;
  EXPECT_EQ(std::string(PC_ResolveSaveDir()), deploy / "saves");
  gTacticalMode = 2;
  EXPECT_EQ(std::string(PC_ResolveSaveDir()), deploy / "saves_tactical");
  EXPECT_EQ(ReadFile(deploy / ("saves/" + kFileName)), "plain");
  EXPECT_EQ(ReadFile(deploy / ("saves_tactical/" + kFileName)), "tactical");
}

TEST_F(Card, SaveFolderInTheWorkingDirectoryIsUsedWhenTheDeploymentHasNone) {
  std::filesystem::create_directory(work / "saves");
  // When the deployment folder has no saves folder but the working directory does, the relative
  // path "saves" is used and the deployment folder gets none.
  EXPECT_EQ(std::string(PC_ResolveSaveDir()), "saves");
  ASSERT_EQ(Save("here"), 0);
  EXPECT_EQ(ReadFile(work / ("saves/" + kFileName)), "here");
  EXPECT_FALSE(FileExists(deploy / "saves"));
}

TEST_F(Card, ListingShowsRegularFilesOnlyWithTheirSize) {
  ASSERT_EQ(Save(std::string(16384, 's')), 0);
  std::filesystem::create_directory(deploy / "saves/.archive");
  std::filesystem::create_directory(deploy / "saves/folder");
  WriteFile(deploy / "saves/.hidden", "h");
  // This 25-character name shows up cut to its first 19 characters in the listing.
  WriteFile(deploy / "saves/ABCDEFGHIJKLMNOPQRSTUVWXY", std::string(100, 'l'));  // 25 characters

  CardDirEntry entry;
  std::map<std::string, s32> listed;
  for (CardDirEntry* e = firstfile("bu00:*", &entry); e; e = nextfile(&entry)) {
    // Each step returns the caller's entry, filled in, not a separate record.
    EXPECT_EQ(e, &entry);
    EXPECT_EQ(e->attr, 0u);
    EXPECT_EQ(e->next, nullptr);
    EXPECT_EQ(e->head, 0u);
    listed[e->name] = e->size;
  }
  // The directories, the dot-folder and the dot-file .hidden are all left out, even though .hidden
  // is a regular file.
  EXPECT_EQ(listed, (std::map<std::string, s32>{{kFileName, 16384}, {"ABCDEFGHIJKLMNOPQRS", 100}}));
  EXPECT_EQ(nextfile(&entry), nullptr);  // the listing is closed
  // Free blocks as the game counts them: 15 minus the 8,192-byte blocks.
  s32 used = 0;
  for (CardDirEntry* e = firstfile("bu00:*", &entry); e; e = nextfile(&entry)) used += e->size / 8192;
  // The save counts 16384 / 8192 = 2 blocks and the 100-byte file counts 100 / 8192 = 0, so 15 - 2
  // = 13 blocks are free.
  EXPECT_EQ(15 - used, 13);
}

TEST_F(Card, ListingOfAMissingFolderIsEmpty) {
  gTacticalMode = 1;
  // Removes the tactical folder so the listing starts on a folder that does not exist.
  std::filesystem::remove_all(PC_ResolveSaveDir());
  CardDirEntry entry;
  EXPECT_EQ(firstfile("bu00:*", &entry), nullptr);
  EXPECT_EQ(nextfile(&entry), nullptr);
}

TEST_F(CardDeath, SaveSurvivesAFailedWrite) {
  const std::string old(16384, 'o');
  // Makes the save this test's failed write must leave in place.
  ASSERT_EQ(Save(old), 0);
  // The disk fills up half-way through the new save.
  EXPECT_EXIT(
      {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 8192;
        setrlimit(RLIMIT_FSIZE, &limit);
        const s32 h = CardOpen(kSaveFileName, kCreateTwoBlocks);
        const std::string fresh(16384, 'n');
        CardWrite(h, fresh.data(), 16384);
        fprintf(stderr, "close=%d\n", CardClose(h));
        exit(0);
      },
      testing::ExitedWithCode(0), "PC_Card: could not write '.*': File too large -- the previous file is kept\nclose=-1\n");
  // Only 8192 of the 16384 bytes fit, so the write fails with "File too large" and close returns
  // -1. The old save is still there and no other file is left in the folder.
  EXPECT_EQ(ReadFile(SavePath()), old);
  EXPECT_EQ(FolderEntries(deploy / "saves"), std::set<std::string>{kFileName});
}

TEST_F(CardDeath, SaveSurvivesACrashBeforeTheFileIsClosed) {
  const std::string old(16384, 'o');
  ASSERT_EQ(Save(old), 0);
  // _exit ends the child without closing the handle or running exit handlers, the same as a crash
  // in the middle of a save.
  EXPECT_EXIT(
      {
        const s32 h = CardOpen(kSaveFileName, kCreateTwoBlocks);
        CardWrite(h, std::string(16384, 'n').data(), 16384);
        _exit(3);
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(ReadFile(SavePath()), old);
  // A leftover unfinished save is never listed.
  CardDirEntry entry;
  int count = 0;
  for (CardDirEntry* e = firstfile("bu00:*", &entry); e; e = nextfile(&entry)) {
    // Only the complete old save is listed, at its full 16384 bytes; the unfinished file from the
    // child is not.
    EXPECT_EQ(std::string(e->name), kFileName);
    EXPECT_EQ(e->size, 16384);
    ++count;
  }
  EXPECT_EQ(count, 1);
}

TEST_F(Card, CardServiceCallsCompleteAtOnce) {
  EXPECT_EQ(CardFormat("bu00:"), 0);
  _bu_init();
  // The info and clear requests return 0 and signal IoEnd at once, so each TestEvent sees exactly
  // one.
  EXPECT_EQ(_card_info(0), 0);
  EXPECT_EQ(TestEvent(ioEnd), 1);
  EXPECT_EQ(_card_clear(0), 0);
  EXPECT_EQ(TestEvent(ioEnd), 1);
}

TEST(CardFolder, MakeDirectoryAnswersWhetherTheFolderExists) {
  TempDir dir;
  // Making a folder that already exists also returns 0.
  EXPECT_EQ(PC_MakeDirectory((dir / "new").c_str()), 0);
  EXPECT_EQ(PC_MakeDirectory((dir / "new").c_str()), 0);
  WriteFile(dir / "file", "f");
  // A file at the path, or a missing parent, gives -1; parents are not created.
  EXPECT_EQ(PC_MakeDirectory((dir / "file").c_str()), -1);
  EXPECT_EQ(PC_MakeDirectory((dir / "no/such/parent").c_str()), -1);
}

}  // namespace
}  // namespace KS_EDITION_NS
