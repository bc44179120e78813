// The save backups on a deployment folder holding the demo's save files:
// names made and checked, the list and its marks, restores refused for every
// kind of damage, inspection in both layouts, deletes, and the copy.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/platform/clock.h"
#include "pc/menu/save_backup.h"
#include "tests/logic/saves/save_fixture.h"
#include "tests/support/other_process.h"
#include "tests/support/test_support.h"
#include "tools/common/file_faults.h"
#include "tools/discbuilder/demo_saves.h"

// Tests the save backup functions against a deployment folder that holds both editions' demo save
// files, with the wall clock fixed through platform::SetWallClock and TZ set to UTC so that stamps
// are known. BackupFolder builds the folder, reads the live file into demo, and gives paths into
// saves and its .archive folder; Flipped and WithDirectoryByte make changed or damaged copies of
// demo. The tests cover which names PC_BackupNameValid accepts and that refused names cause no
// file operation, how SaveBackupCreate names backups made within one second, what SaveBackupList
// returns and in what order, each damage SaveBackupRestore refuses, what PC_SaveInspect shows,
// deletion, and SafeCopyFile. Most failures are checked by their exact BackupFault reason text.
#define SaveBackupNames KS_EDITION_NAME(SaveBackupNames)
#define SaveBackupCreate_ KS_EDITION_NAME(SaveBackupCreate)
#define SaveBackupList_ KS_EDITION_NAME(SaveBackupList)
#define SaveBackupRestore_ KS_EDITION_NAME(SaveBackupRestore)
#define SaveBackupInspect KS_EDITION_NAME(SaveBackupInspect)
#define SaveBackupDelete_ KS_EDITION_NAME(SaveBackupDelete)
#define SaveBackupCopy KS_EDITION_NAME(SaveBackupCopy)

namespace KS_EDITION_NS {
namespace {

using kstest::FileExists;
using kstest::ReadFile;
using kstest::WriteFile;
using savetest::At;

// The live save's file name depends on the edition; the other edition's name is an invalid backup
// prefix here and also a file in the other layout.
const std::string kSave = kJapanese ? "BISLPM-99214KS" : "BASLUS-93120KS";
const std::string kOtherSave = kJapanese ? "BASLUS-93120KS" : "BISLPM-99214KS";
constexpr std::int64_t kMay6 = 1714979289;  // 2024-05-06 07:08:09 UTC

// The fake wall clock; SetUp resets it because it is a global kept between tests, and tests move
// it to change the next backup's stamp.
std::int64_t gFakeWall = kMay6;
std::int64_t FakeWall() { return gFakeWall; }

// A deployment folder with both editions' demo saves, the calendar clock
// held at kMay6 in UTC.
class BackupFolder : public ::testing::Test {
 protected:
  kstest::TempDir deploy;
  kstest::ScopedEnv deployVar{"KS_DEPLOY_DIR", deploy.path().c_str()};
  // With TZ at UTC, local time and UTC agree; tzset in SetUp rereads it after this member has been
  // built.
  kstest::ScopedEnv zone{"TZ", "UTC"};
  std::string demo;  // the live file as the demo wrote it

  void SetUp() override {
    tzset();
    std::string err;
    // Writes both editions' demo saves into saves; some tests read the other edition's file back
    // as a foreign layout.
    ASSERT_TRUE(ksdisc::WriteDemoSaves(deploy.path(), &err)) << err;
    // Read after writing, so demo holds exactly the live file's bytes.
    demo = ReadFile(Live());
    gFakeWall = kMay6;
    platform::SetWallClock(FakeWall);
  }
  // Puts the real clock back so later tests are not held at kMay6.
  void TearDown() override { platform::SetWallClock(nullptr); }

  std::string Saves() { return deploy / "saves"; }
  std::string Live() { return deploy / ("saves/" + kSave); }
  std::string Archive() { return deploy / "saves/.archive"; }
  std::string Backup(const std::string& name) { return Archive() + "/" + name; }
  void PutBackup(const std::string& name, const std::string& bytes) { WriteFile(Backup(name), bytes); }
  // Sets both the access and the modification time; the list's order follows the modification
  // time.
  void SetMtime(const std::string& name, std::int64_t seconds) {
    const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Backup(name).c_str(), times, 0), 0);
  }
  // "NAME DATE same|differs" per entry, in the list's order.
  std::vector<std::string> Listed() {
    BackupEntry* entries = nullptr;
    // The array comes back for the caller to release with std::free; on a return of -1 the loop
    // does not run.
    const s32 n = SaveBackupList(&entries);
    std::vector<std::string> out;
    for (s32 i = 0; i < n; ++i)
      out.push_back(std::string(entries[i].name) + " " + entries[i].dateText + (entries[i].sameAsLive ? " same" : " differs"));
    std::free(entries);
    EXPECT_GE(n, 0);
    return out;
  }
  std::set<std::string> Hidden(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      const std::string n = e.path().filename().string();
      // Names starting with a dot are temporaries and crash leftovers; .archive is the backup
      // folder itself, so it is skipped.
      if (n[0] == '.' && n != ".archive") names.insert(n);
    }
    return names;
  }
};

using SaveBackupNames = BackupFolder;
using SaveBackupCreate_ = BackupFolder;
using SaveBackupList_ = BackupFolder;
using SaveBackupRestore_ = BackupFolder;
using SaveBackupInspect = BackupFolder;
using SaveBackupDelete_ = BackupFolder;
using SaveBackupCopy = BackupFolder;

// The demo file with byte `at` changed.
std::string Flipped(std::string bytes, std::size_t at) {
  // XOR with 0x40 flips one bit, so the byte always changes, breaking a check word or a header.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
  return bytes;
}

// The demo file with directory byte `at` set to `value` and the directory's
// check word made good again.
std::string WithDirectoryByte(std::string bytes, std::size_t at, u8 value) {
  bytes[At(DIRECTORY_OFFSET) + at] = static_cast<char>(value);
  // The check word is recomputed so only the intended byte differs; the tests treat bytes 4, 5 and
  // 6 as the three slots' used marks and byte 7 as the in-battle save's.
  StoreCheckWord(reinterpret_cast<u8*>(bytes.data()) + At(DIRECTORY_OFFSET), DIRECTORY_BYTES);
  return bytes;
}

TEST_F(SaveBackupNames, OnlyArchiveNamesPass) {
  // kSave, a dot and filler make 63 characters, the longest name that passes; one more character
  // is refused.
  const std::string longest = kSave + "." + std::string(63 - kSave.size() - 1, 'x');
  struct Case {
    std::string name;
    s32 valid;
  } cases[] = {
      {kSave + ".20240506-070809", 1},
      {kSave + ".20240506-070809-001", 1},
      {kSave + ".my_copy-2.b", 1},
      {longest, 1},
      {longest + "x", 0},  // 64 characters
      {kSave, 0},
      {kSave + "x.20240506", 0},
      {kOtherSave + ".20240506-070809", 0},
      {kSave + ".with space", 0},
      {kSave + "..", 0},
      {kSave + ".a..b", 0},
      {kSave + "./x", 0},
      {kSave + ".x/../../" + kSave, 0},
      {kSave + ".20240506-070809.tmp.123", 0},
      {kSave + ".caf\xc3\xa9", 0},
      {"", 0},
  };
  // Refused: no suffix, a prefix not ended by a dot, the other edition's prefix, blanks, "..",
  // slashes, the ".tmp." form of temporaries, bytes past ASCII, the empty name and null.
  for (const Case& c : cases) EXPECT_EQ(PC_BackupNameValid(c.name.c_str()), c.valid) << c.name;
  EXPECT_EQ(PC_BackupNameValid(nullptr), 0);
}

TEST_F(SaveBackupNames, RefusedNamesNeverReachTheDisk) {
  PutBackup(kSave + ".x", demo);
  WriteFile(deploy / "notes.txt", "mine");
  const std::string refused[] = {"notes.txt", "../" + kSave, kSave + ".x/../../" + kSave, kSave + ".with space",
                                 "../../notes.txt", kSave};
  for (const std::string& name : refused) {
    // Records each file operation without failing any, so a count of 0 shows that every call
    // refuses the name before touching the disk.
    kstools::FileFaults counted(kstools::FileFaults::Action::None, 0, true);
    BackupFault why{};
    SaveInspectSlots slots{};
    EXPECT_EQ(SaveBackupDelete(name.c_str(), &why), 0) << name;
    EXPECT_STREQ(why.reason, "name: not a backup name");
    EXPECT_EQ(SaveBackupRestore(name.c_str(), &why), 0) << name;
    EXPECT_EQ(PC_SaveInspect(name.c_str(), &slots, &why), 0) << name;
    EXPECT_EQ(counted.Count(), 0) << name;
  }
  // Neither the outside file nor the live save changed.
  EXPECT_EQ(ReadFile(deploy / "notes.txt"), "mine");
  EXPECT_EQ(ReadFile(Live()), demo);
}

TEST_F(SaveBackupNames, ListOrderIsNewestFirstThenTheLargerName) {
  BackupEntry e[5] = {};
  const struct {
    const char* name;
    s64 mtime;
  } rows[] = {{"B.1", 100}, {"B.3", 50}, {"B.2", 100}, {"B.0", 300}, {"B.2-001", 100}};
  for (int i = 0; i < 5; ++i) {
    std::snprintf(e[i].name, sizeof e[i].name, "%s", rows[i].name);
    e[i].mtime = rows[i].mtime;
  }
  std::qsort(e, 5, sizeof e[0], CompareBackupEntries);
  std::vector<std::string> order;
  for (const BackupEntry& b : e) order.push_back(b.name);
  // Newest modification time first; equal times go to the larger name, and "B.2-001" is larger
  // than "B.2" because it only adds characters, so a later same-second counter sorts first.
  EXPECT_EQ(order, (std::vector<std::string>{"B.0", "B.2-001", "B.2", "B.1", "B.3"}));
  // CompareBackupEntries takes pointers as qsort does, and an entry compared with itself gives 0.
  EXPECT_EQ(CompareBackupEntries(&e[0], &e[0]), 0);
}

TEST_F(SaveBackupCreate_, SameSecondNamesGetCountersAndSortByTimeThenName) {
  const std::string stamp = kSave + ".20240506-070809";
  char made[3][BACKUP_NAME_SIZE] = {};
  // Three creates in the same fake second: the first takes the bare stamp, each later one the next
  // free -NNN counter.
  for (auto& name : made) ASSERT_EQ(SaveBackupCreate(name), 1);
  EXPECT_EQ(std::string(made[0]), stamp);
  EXPECT_EQ(std::string(made[1]), stamp + "-001");
  EXPECT_EQ(std::string(made[2]), stamp + "-002");
  // Each backup is a byte-for-byte copy of the live file.
  for (const auto& name : made) EXPECT_EQ(ReadFile(Backup(name)), demo);
  // Real file times may differ between the three, so they are made equal to reach the name
  // tie-break.
  for (const auto& name : made) SetMtime(name, kMay6);
  // The date text is built from the stamp in the name, and all three match the live file.
  EXPECT_EQ(Listed(), (std::vector<std::string>{stamp + "-002 2024-05-06 07:08 same", stamp + "-001 2024-05-06 07:08 same",
                                                stamp + " 2024-05-06 07:08 same"}));
  SetMtime(stamp, kMay6 + 1);  // the later file comes first whatever its name
  EXPECT_EQ(Listed().front(), stamp + " 2024-05-06 07:08 same");

  // One day and 61 seconds on, 07:08:09 becomes 07:09:10 of the next day, and the counter starts
  // again from the bare stamp.
  gFakeWall = kMay6 + 3600 * 24 + 61;
  char next[BACKUP_NAME_SIZE];
  ASSERT_EQ(SaveBackupCreate(next), 1);
  EXPECT_EQ(std::string(next), kSave + ".20240507-070910");
}

TEST_F(SaveBackupCreate_, SecondWithEveryCounterTakenFails) {
  const std::string stamp = kSave + ".20240506-070809";
  // The bare stamp holds "x", so the test can see afterwards that it was not overwritten.
  PutBackup(stamp, "x");
  char counter[8];
  // Counters -001 to -999 are all taken, using up the whole second.
  for (int n = 1; n <= 999; ++n) {
    std::snprintf(counter, sizeof counter, "-%03d", n);
    PutBackup(stamp + counter, "");
  }
  BackupFault why{};
  // A null name buffer is accepted when the caller does not want the name.
  EXPECT_EQ(SaveBackupCreate(nullptr, &why), 0);
  EXPECT_STREQ(why.reason, "name: every name of this second is taken");
  // The failure overwrote nothing and left no hidden temporary behind.
  EXPECT_EQ(ReadFile(Backup(stamp)), "x");
  EXPECT_TRUE(Hidden(Archive()).empty());
}

TEST_F(SaveBackupCreate_, WithoutALiveRegularFileNothingIsMade) {
  BackupFault why{};
  std::filesystem::remove(Live());
  // A missing live file is a file error carrying the system's message, and a folder in its place
  // is refused by kind; in neither case is the archive made.
  EXPECT_EQ(SaveBackupCreate(nullptr, &why), 0);
  EXPECT_EQ(std::string(why.reason), "file error: " + kSave + ": No such file or directory");
  std::filesystem::create_directory(Live());
  EXPECT_EQ(SaveBackupCreate(nullptr, &why), 0);
  EXPECT_EQ(std::string(why.reason), "file kind: " + kSave + " is not a regular file");
  EXPECT_FALSE(FileExists(Archive()));
}

TEST_F(SaveBackupCreate_, CrashLeftoversAreRemovedAndNeverListed) {
  std::filesystem::create_directories(Archive());
  // Hidden temporaries of this save, ending in kstest::kEndedPid, put in both the archive and the
  // save folder.
  const std::string stale[] = {"." + kSave + ".20200101-000000.tmp." + kstest::kEndedPid,
                               "." + kSave + ".tmp." + kstest::kEndedPid};
  for (const std::string& s : stale) {
    WriteFile(Archive() + "/" + s, "half");
    WriteFile(Saves() + "/" + s, "half");
  }
  // A leftover of the old, visible temporary names, and one of another file.
  PutBackup(kSave + ".20200101-000000.tmp.99", demo);
  // A leftover of the other save is not this save's to remove.
  PutBackup("." + kOtherSave + ".tmp.5", "other");
  // A create clears this save's leftovers in the archive only.
  ASSERT_EQ(SaveBackupCreate(), 1);
  EXPECT_EQ(Hidden(Archive()), std::set<std::string>{"." + kOtherSave + ".tmp.5"});
  // The old visible ".tmp." name fails the name check, so it is never listed.
  EXPECT_EQ(Listed(), std::vector<std::string>{kSave + ".20240506-070809 2024-05-06 07:08 same"});
  EXPECT_EQ(Hidden(Saves()).size(), 2u);  // restore clears the save folder's
  // A restore clears the leftovers in the save folder.
  ASSERT_EQ(SaveBackupRestore((kSave + ".20240506-070809").c_str()), 1);
  EXPECT_TRUE(Hidden(Saves()).empty());
}

TEST_F(SaveBackupList_, MissingArchiveIsEmptyAndAnUnreadableOneFails) {
  // The pointer starts non-null so the test sees SaveBackupList set it to nullptr itself.
  BackupEntry* entries = reinterpret_cast<BackupEntry*>(this);
  // No archive folder means an empty list, not a failure.
  EXPECT_EQ(SaveBackupList(&entries), 0);
  EXPECT_EQ(entries, nullptr);
  // A regular file where the folder should be makes the list fail with -1.
  WriteFile(Archive(), "not a folder");
  BackupFault why{};
  entries = reinterpret_cast<BackupEntry*>(this);
  EXPECT_EQ(SaveBackupList(&entries, &why), -1);
  EXPECT_EQ(entries, nullptr);
  EXPECT_STREQ(why.reason, "file error: .archive: Not a directory");
  // A null output pointer is refused.
  EXPECT_EQ(SaveBackupList(nullptr), -1);
}

TEST_F(SaveBackupList_, OnlyRegularFilesWithBackupNamesAreListed) {
  PutBackup(kSave + ".20240101-101010", demo);
  PutBackup(kSave + ".mycopy", demo + "x");
  // A name need not hold a stamp; any suffix that passes the name check is a backup.
  PutBackup(kSave + ".a-stamp-that-is-long-and-no-date", demo);
  for (const std::string& odd : {kSave + ".with space", kSave + ".a..b", kOtherSave + ".20240101-101010",
                                 std::string("notes.txt"), "." + kSave + ".hidden"})
    PutBackup(odd, demo);
  // A folder and a symlink with valid names are skipped; only regular files are listed.
  std::filesystem::create_directories(Backup(kSave + ".20240202-101010"));
  std::filesystem::create_symlink(Live(), Backup(kSave + ".20240303-101010"));
  // The times are set far in the past, yet the first line's date text still matches the stamp in
  // its name; names without a stamp show their suffix, cut to 23 characters.
  SetMtime(kSave + ".20240101-101010", 300);
  // .mycopy has one extra byte, so it differs from the live file.
  SetMtime(kSave + ".mycopy", 200);
  SetMtime(kSave + ".a-stamp-that-is-long-and-no-date", 100);
  EXPECT_EQ(Listed(), (std::vector<std::string>{kSave + ".20240101-101010 2024-01-01 10:10 same",
                                                kSave + ".mycopy mycopy differs",
                                                kSave + ".a-stamp-that-is-long-and-no-date a-stamp-that-is-long-an same"}));
}

TEST_F(SaveBackupList_, SameAsLiveFollowsTheLiveFile) {
  ASSERT_EQ(SaveBackupCreate(), 1);
  // One byte shorter and one byte longer both count as different.
  PutBackup(kSave + ".short", demo.substr(0, demo.size() - 1));
  PutBackup(kSave + ".long", demo + std::string(1, '\0'));
  SetMtime(kSave + ".short", 2);
  SetMtime(kSave + ".long", 1);
  const std::string made = kSave + ".20240506-070809 2024-05-06 07:08";
  EXPECT_EQ(Listed(), (std::vector<std::string>{made + " same", kSave + ".short short differs",
                                                kSave + ".long long differs"}));
  // The game saves again: the backup no longer matches.
  WriteFile(Live(), Flipped(demo, At(SlotOffset(0)) + 8));
  // Once one byte of the live file changes, the backup made from it no longer matches.
  EXPECT_EQ(Listed().front(), made + " differs");
  // A live file past the compared length marks nothing, even an equal copy.
  const std::string big = demo + std::string(BACKUP_COMPARE_LIMIT + 1 - demo.size(), '\0');
  WriteFile(Live(), big);
  PutBackup(kSave + ".big", big);
  for (const std::string& line : Listed()) EXPECT_EQ(line.substr(line.size() - 7), "differs") << line;
  // One byte less is compared whole.
  WriteFile(Live(), big.substr(0, BACKUP_COMPARE_LIMIT));
  // At exactly the limit both files are read whole, and .big is the only match; the demo-sized
  // backups differ from it.
  PutBackup(kSave + ".big", big.substr(0, BACKUP_COMPARE_LIMIT));
  int same = 0;
  for (const std::string& line : Listed()) same += line.ends_with(" same");
  EXPECT_EQ(same, 1);
}

TEST_F(SaveBackupList_, ManyBackupsAllListedNewestFirst) {
  std::vector<std::string> expected;
  // Forty backups with rising times; each name goes to the front of expected, so the list must run
  // newest first with none dropped.
  for (int i = 0; i < 40; ++i) {
    const std::string name = kSave + ".copy" + std::to_string(i);
    PutBackup(name, demo);
    SetMtime(name, 1000 + i);
    expected.insert(expected.begin(), name + " copy" + std::to_string(i) + " same");
  }
  EXPECT_EQ(Listed(), expected);
}

// The backups restore refuses, and the damage it may overlook: the live
// file is replaced only by a whole save of this edition's layout. A live
// file that restore would refuse is not backed up, for the same reason.
TEST_F(SaveBackupRestore_, EveryDamageOfAUsedBlockIsRefused) {
  // The other edition's file, refused for its layout.
  const std::string other = ReadFile(deploy / ("saves/" + kOtherSave));
  // Byte positions of slots 2 and 3, the in-battle slot and the battle block in this edition's
  // layout.
  const std::size_t slot2 = At(SlotOffset(1)), slot3 = At(SlotOffset(2)), battleSlot = At(SlotOffset(BATTLE_SLOT));
  const std::size_t battle = At(BATTLE_BLOCK_OFFSET);
  // With directory byte 7 cleared, the in-battle save is not marked, so damage to it is not
  // checked.
  const std::string noBattle = WithDirectoryByte(demo, 7, 0);
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;  // empty: restored
  } cases[] = {
      {"slot 2 used with a bad check word", Flipped(demo, slot2 + 100), "slot 2: check word differs"},
      {"cut inside used slot 2", demo.substr(0, slot2 + 300), "cut short: the file ends inside slot 2"},
      {"cut at the end of slot 2's check word range", demo.substr(0, slot2 + 767),
       "cut short: the file ends inside slot 2"},
      {"damaged directory", Flipped(demo, At(DIRECTORY_OFFSET) + 20), "directory: check word differs"},
      {"cut inside the directory", demo.substr(0, At(DIRECTORY_OFFSET) + 50),
       "cut short: the file ends inside the directory"},
      {"not a save file", Flipped(demo, 1), "header: not a save file"},
      {"three bytes", demo.substr(0, 3), "header: not a save file"},
      {"one byte", demo.substr(0, 1), "header: not a save file"},
      {"no bytes", "", "header: not a save file"},
      {"in-battle story block damaged", Flipped(demo, battleSlot + 10), "in-battle save: check word differs"},
      {"battle block damaged", Flipped(demo, battle + 3000), "in-battle save: check word differs"},
      {"cut inside the battle block", demo.substr(0, battle + 1000),
       "cut short: the file ends inside the in-battle save"},
      {"the other edition's file", other,
       std::string("other edition: the backup has the ") + (kJapanese ? "USA/Asia layout" : "Japanese layout")},
      {"an unused slot damaged", Flipped(WithDirectoryByte(demo, 6, 0), slot3 + 5), ""},
      {"a battle block nobody marked", Flipped(noBattle, battle + 3000), ""},
      {"ending after its last used block", noBattle.substr(0, slot3 + STORY_BLOCK_BYTES), ""},
  };
  // Each case gets its own backup name, so an earlier case's file cannot be restored by mistake.
  int n = 0;
  for (const Case& c : cases) {
    // A fresh live file for each case, so a refused restore must leave exactly demo.
    WriteFile(Live(), demo);
    const std::string name = kSave + ".case" + std::to_string(n++);
    PutBackup(name, c.bytes);
    BackupFault why{};
    const s32 restored = SaveBackupRestore(name.c_str(), &why);
    // A file ending 767 bytes into slot 2 still ends inside it; damage in an unused slot, damage
    // in an unmarked battle block, and a file cut right after its last used block are all
    // restored.
    EXPECT_EQ(restored, c.reason.empty() ? 1 : 0) << c.what;
    if (!c.reason.empty()) EXPECT_EQ(std::string(why.reason), c.reason) << c.what;
    // A refused restore leaves the live file as it was, and a successful one copies the backup
    // whole; either way no hidden temporary is left in saves.
    EXPECT_EQ(ReadFile(Live()), c.reason.empty() ? c.bytes : demo) << c.what;
    EXPECT_TRUE(Hidden(Saves()).empty()) << c.what;

    // The same bytes as the live file: create refuses them for the same reason, and makes a backup
    // whenever restore would accept it.
    WriteFile(Live(), c.bytes);
    // The archive is removed so the list afterwards holds only this case's backup.
    std::filesystem::remove_all(Archive());
    why = {};
    char made[BACKUP_NAME_SIZE] = {};
    EXPECT_EQ(SaveBackupCreate(made, &why), c.reason.empty() ? 1 : 0) << c.what;
    std::string reason = c.reason;
    // The other-edition message names the live file instead of the backup; "the backup" is 10
    // characters.
    if (reason.rfind("other edition", 0) == 0) reason.replace(reason.find("the backup"), 10, "the live file");
    if (c.reason.empty())
      EXPECT_EQ(ReadFile(Backup(made)), c.bytes) << c.what;
    else
      EXPECT_EQ(std::string(why.reason), reason) << c.what;
    EXPECT_EQ(Listed().size(), c.reason.empty() ? 1u : 0u) << c.what;
  }
}

TEST_F(SaveBackupRestore_, OnlyRegularFilesOfTheArchiveAreRead) {
  std::filesystem::create_directories(Archive());
  // A FIFO, a folder and a symlink to a file outside the archive all carry valid backup names.
  ASSERT_EQ(mkfifo(Backup(kSave + ".fifo").c_str(), 0644), 0);
  std::filesystem::create_directories(Backup(kSave + ".folder"));
  const std::string outside = deploy / "elsewhere";
  // The outside file is a damaged demo, yet the reason given is the link's kind, so the link is
  // refused before any content check.
  WriteFile(outside, Flipped(demo, At(SlotOffset(0)) + 8));
  std::filesystem::create_symlink(outside, Backup(kSave + ".link"));
  const struct {
    std::string name, reason;
  } cases[] = {
      {kSave + ".fifo", "file kind: " + kSave + ".fifo is not a regular file"},
      {kSave + ".folder", "file kind: " + kSave + ".folder is not a regular file"},
      {kSave + ".link", "file kind: " + kSave + ".link is not a regular file"},
      {kSave + ".missing", "file error: " + kSave + ".missing: No such file or directory"},
  };
  for (const auto& c : cases) {
    BackupFault why{};
    SaveInspectSlots slots{};
    // Restore and inspect refuse with the same reason; the missing name gives the system's
    // message.
    EXPECT_EQ(SaveBackupRestore(c.name.c_str(), &why), 0) << c.name;
    EXPECT_EQ(std::string(why.reason), c.reason);
    EXPECT_EQ(PC_SaveInspect(c.name.c_str(), &slots, &why), 0) << c.name;
    EXPECT_EQ(std::string(why.reason), c.reason);
  }
  EXPECT_EQ(ReadFile(Live()), demo);
}

// No save file is larger than the card file that holds it: a valid head with
// a long tail (sparse, so it costs no disk) is no backup, whatever reads it,
// and a live file that large is not backed up.
TEST_F(SaveBackupRestore_, FilesLargerThanASaveFileAreRefused) {
  // 2 GiB set by truncate; the file is sparse, so it takes no disk space.
  const long long kTwoGiB = 2LL << 30;
  // Padded with zeros to exactly BACKUP_SIZE_LIMIT, which passes; .over is one byte more.
  const std::string whole = demo + std::string(BACKUP_SIZE_LIMIT - demo.size(), '\0');  // exactly the limit
  PutBackup(kSave + ".whole", whole);
  PutBackup(kSave + ".over", whole + std::string(1, '\0'));
  PutBackup(kSave + ".huge", demo);
  ASSERT_EQ(truncate(Backup(kSave + ".huge").c_str(), kTwoGiB), 0);
  SetMtime(kSave + ".whole", 1);
  const struct {
    std::string name;
    long long bytes;
  } large[] = {{kSave + ".over", BACKUP_SIZE_LIMIT + 1}, {kSave + ".huge", kTwoGiB}};
  for (const auto& c : large) {
    // The message gives the file's size and the limit, 16384.
    const std::string reason =
        "size: " + c.name + " holds " + std::to_string(c.bytes) + " bytes, more than a save file (16384)";
    BackupFault why{};
    SaveInspectSlots slots{};
    EXPECT_EQ(PC_SaveInspect(c.name.c_str(), &slots, &why), 0) << c.name;
    EXPECT_EQ(std::string(why.reason), reason);
    why = {};
    EXPECT_EQ(SaveBackupRestore(c.name.c_str(), &why), 0) << c.name;
    EXPECT_EQ(std::string(why.reason), reason);
    u8 directory[DIRECTORY_BYTES];
    why = {};
    // SaveFileValidate applies the same limit.
    EXPECT_EQ(SaveFileValidate(Backup(c.name).c_str(), directory, nullptr, &why), 0) << c.name;
    EXPECT_EQ(std::string(why.reason), reason);
  }
  EXPECT_EQ(ReadFile(Live()), demo);
  // The list leaves them out, one line each on standard error.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Listed(), std::vector<std::string>{kSave + ".whole whole differs"});
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  // One at the limit is a save like any other.
  ASSERT_EQ(SaveBackupRestore((kSave + ".whole").c_str()), 1);
  EXPECT_EQ(ReadFile(Live()), whole);
  // A live file past the limit is not copied into the archive.
  ASSERT_EQ(truncate(Live().c_str(), kTwoGiB), 0);
  BackupFault why{};
  EXPECT_EQ(SaveBackupCreate(nullptr, &why), 0);
  EXPECT_EQ(std::string(why.reason),
            "size: " + kSave + " holds " + std::to_string(kTwoGiB) + " bytes, more than a save file (16384)");
  EXPECT_EQ(Listed().size(), 1u);
}

// Captions as the overlay's font shows them, for both layouts.
const char* const kUsFolded[3] = {"CHAP. 1 SCT. 1  L2    1:05", "CHAP. 6 SCT. 4  L20  20:00", "CHAP. 3 SCT. 0  L10  12:00"};
const char* const kJpFolded[3] = {"1-1 L2   1:05", "6-4 L20 20:00", "3-0 L10 12:00"};

TEST_F(SaveBackupInspect, BothLayoutsShowTheirFoldedCaptions) {
  const std::string other = ReadFile(deploy / ("saves/" + kOtherSave));
  const struct {
    const char* what;
    std::string bytes;
    const char* const* captions;
    s32 used[3];
  } cases[] = {
      {"this edition's file", demo, kJapanese ? kJpFolded : kUsFolded, {1, 1, 1}},
      {"the other edition's file", other, kJapanese ? kUsFolded : kJpFolded, {1, 1, 1}},
      {"slot 2 unused", WithDirectoryByte(demo, 5, 0), kJapanese ? kJpFolded : kUsFolded, {1, 0, 1}},
  };
  // The other edition's file is inspected in its own layout, although restore refuses it.
  for (const auto& c : cases) {
    PutBackup(kSave + ".x", c.bytes);
    SaveInspectSlots slots;
    // Filled with 0x55 so the checks pass only if PC_SaveInspect writes every field.
    std::memset(&slots, 0x55, sizeof slots);
    ASSERT_EQ(PC_SaveInspect((kSave + ".x").c_str(), &slots), 1) << c.what;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(slots.used[k], c.used[k]) << c.what;
      // An unused slot reads empty.
      EXPECT_STREQ(slots.captions[k], c.used[k] ? c.captions[k] : "") << c.what << " slot " << k;
    }
  }
  // A damaged backup shows nothing.
  PutBackup(kSave + ".x", Flipped(demo, At(SlotOffset(0)) + 9));
  SaveInspectSlots slots;
  std::memset(&slots, 0x55, sizeof slots);
  BackupFault why{};
  // A damaged slot 1 fails the whole inspect, and the slots are cleared instead of being left at
  // 0x55.
  EXPECT_EQ(PC_SaveInspect((kSave + ".x").c_str(), &slots, &why), 0);
  EXPECT_STREQ(why.reason, "slot 1: check word differs");
  EXPECT_EQ(slots.used[0], 0);
  EXPECT_STREQ(slots.captions[0], "");
}

TEST_F(SaveBackupInspect, CaptionBytesFoldToTheOverlayFont) {
  const struct {
    const char* what;
    std::string caption;  // up to 40 bytes
    std::string shown;
  } cases[] = {
      {"lower case", "chap. 1 sct. 2", "CHAP. 1 SCT. 2"},
      {"full-width forms", "\x82\x60\x82\x8b\x82\x54\x81\x46\x81\x40\x82\x4f", "AK5: 0"},
      {"chapter, section and other kanji", "\x82\x51\x8f\xcd\x82\x52\x90\xdf\x88\xa0Z", "2-3 Z"},
      {"bytes that are no character", "A\x07" "B\x7f" "C\xa0" "D\xfe", "A B C D"},
      {"trailing blanks", "AB  \x81\x40 \x81\x40", "AB"},
      {"forty bytes without an end", std::string(40, 'q'), std::string(39, 'Q')},
      {"a lead byte in the last place", std::string(38, 'r') + "\x82\x60", std::string(38, 'R')},
      {"a lead byte before the end", std::string("S\x82") + '\0' + "T", "S"},
  };
  for (const auto& c : cases) {
    std::string bytes = demo;
    // The caption lies 8 bytes into the directory and is CAPTION_SIZE bytes long; it is zeroed
    // first so each case's bytes end where the case ends.
    char* caption = bytes.data() + At(DIRECTORY_OFFSET) + 8;
    std::memset(caption, 0, CAPTION_SIZE);
    std::memcpy(caption, c.caption.data(), c.caption.size());
    // Directory byte 4 set to 1 marks slot 1 used, and the directory's check word is made good
    // again.
    bytes = WithDirectoryByte(bytes, 4, 1);
    PutBackup(kSave + ".x", bytes);
    SaveInspectSlots slots{};
    ASSERT_EQ(PC_SaveInspect((kSave + ".x").c_str(), &slots), 1) << c.what;
    // Lower case becomes upper case, bytes that are no character become blanks, trailing blanks
    // are dropped, forty bytes with no end show 39, and a lead byte without its second byte ends
    // the caption.
    EXPECT_EQ(std::string(slots.captions[0]), c.shown) << c.what;
  }
}

TEST_F(SaveBackupDelete_, RemovesOnlyTheNamedBackup) {
  PutBackup(kSave + ".a", demo);
  PutBackup(kSave + ".b", demo);
  BackupFault why{};
  // Deletes only the named file; a second delete fails with the system's message.
  EXPECT_EQ(SaveBackupDelete((kSave + ".a").c_str(), &why), 1);
  EXPECT_FALSE(FileExists(Backup(kSave + ".a")));
  EXPECT_TRUE(FileExists(Backup(kSave + ".b")));
  EXPECT_EQ(SaveBackupDelete((kSave + ".a").c_str(), &why), 0);
  EXPECT_EQ(std::string(why.reason), "file error: " + kSave + ".a: No such file or directory");
  EXPECT_EQ(ReadFile(Live()), demo);
}

TEST_F(SaveBackupCopy, CopiesWholeThroughAHiddenTemporaryBeside) {
  std::string big(20000, '\0');
  // 20000 bytes, more than one save file, with a pattern that changes along the file so a
  // misplaced chunk would show.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + i / 251);
  WriteFile(deploy / "source", big);
  WriteFile(deploy / "target", "old");
  // Records each file operation, so the log shows which paths were opened.
  kstools::FileFaults recorded(kstools::FileFaults::Action::None, 0, true);
  ASSERT_EQ(SafeCopyFile((deploy / "source").c_str(), (deploy / "target").c_str()), 1);
  EXPECT_EQ(ReadFile(deploy / "target"), big);
  // The temporary sits beside the target: a dot, the target's name, .tmp. and this process's id.
  const std::string tmp = deploy / (".target.tmp." + std::to_string(getpid()));
  bool openedTemp = false;
  for (const auto& op : recorded.Log()) openedTemp |= op.name == "open" && op.path == tmp;
  EXPECT_TRUE(openedTemp);
  // No temporary is left once the copy is done.
  EXPECT_FALSE(FileExists(tmp));
}

TEST_F(SaveBackupCopy, FailuresLeaveNothingBehind) {
  WriteFile(deploy / "source", "new");
  WriteFile(deploy / "target", "old");
  // A 4200-character folder name makes the target path longer than the system accepts.
  const std::string tooLong = deploy / (std::string(4200, 'd') + "/target");
  const struct {
    const char* what;
    std::string from, to, reason;
  } cases[] = {
      {"a path too long", deploy / "source", tooLong, "file error: target: File name too long"},
      {"no source", deploy / "nothing", deploy / "target", "file error: nothing: No such file or directory"},
      {"no folder for the target", deploy / "source", deploy / "none/target",
       "file error: .target.tmp." + std::to_string(getpid()) + ": No such file or directory"},
  };
  for (const auto& c : cases) {
    kstools::FileFaults counted(kstools::FileFaults::Action::None, 0, true);
    BackupFault why{};
    // A missing target folder shows up when the temporary is opened, so that case's reason names
    // the temporary.
    EXPECT_EQ(SafeCopyFile(c.from.c_str(), c.to.c_str(), &why), 0) << c.what;
    EXPECT_EQ(std::string(why.reason), c.reason) << c.what;
    // A path that is too long is refused before any file operation.
    if (c.to == tooLong) EXPECT_EQ(counted.Count(), 0);
  }
  // The failed copies left the target as it was and left no hidden temporary in deploy.
  EXPECT_EQ(ReadFile(deploy / "target"), "old");
  EXPECT_TRUE(Hidden(deploy.path()).empty());
}

}  // namespace
}  // namespace KS_EDITION_NS
