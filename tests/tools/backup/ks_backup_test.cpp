// ks-backup on a deployment holding the demo's save files: the lines it
// prints, its statuses, a restore ended at each file operation in turn, and
// a restore and a save (ks-savedump write) at once. The archive calls of the
// USA/Asia edition check what a run left.
#define KS_EDITION_US 1
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "host/start/config_writer.h"
#include "logic/units/save_file.h"
#include "pc/menu/save_backup.h"
#include "tests/logic/saves/save_fixture.h"
#include "tests/support/running_tool.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/demo_saves.h"

namespace {

using kstest::ReadFile;
using kstest::WriteFile;

const std::string kUsSave = "BASLUS-93120KS";

class SaveBackupTool : public ::testing::Test {
 protected:
  kstest::TempDir deploy;
  std::string demo;

  void SetUp() override {
    std::string err;
    ASSERT_TRUE(ksdisc::WriteDemoSaves(deploy.path(), &err)) << err;
    demo = ReadFile(Live());
  }
  std::string Live() { return deploy / ("saves/" + kUsSave); }
  std::string Archive() { return deploy / "saves/.archive"; }
  std::string Run(const std::string& args, int* status) {
    return kstest::RunTool("tools/backup/ks-backup", args, status);
  }
  std::string RunIn(const std::string& commands, int* status, const std::string& options = "") {
    return Run(options + " " + deploy.path() + " " + commands, status);
  }
};

using SaveBackupToolFaults = SaveBackupTool;  // a suite of its own: long, run beside the others
using SaveBackupToolRaces = SaveBackupTool;   // the same

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    out.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

TEST_F(SaveBackupTool, TwoBackupsOfTheDemoSaveAreListedAsTheLiveFile) {
  int status = -1;
  const std::vector<std::string> lines = Lines(RunIn("create create list", &status));
  EXPECT_EQ(status, 0);
  ASSERT_EQ(lines.size(), 5u);
  const std::regex created("created (BASLUS-93120KS\\.[0-9]{8}-[0-9]{6})(-001)?");
  std::smatch first, second;
  ASSERT_TRUE(std::regex_match(lines[0], first, created)) << lines[0];
  ASSERT_TRUE(std::regex_match(lines[1], second, created)) << lines[1];
  EXPECT_FALSE(first[2].matched);
  // Within one second the second name takes the counter; else a later stamp.
  if (second[1] == first[1]) EXPECT_TRUE(second[2].matched) << lines[1];
  else EXPECT_GT(second[1].str(), first[1].str());
  EXPECT_EQ(lines[2], "count 2");
  const std::regex listed("backup (BASLUS-93120KS\\.[0-9-]+) \"[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}\" same");
  std::smatch a, b;
  ASSERT_TRUE(std::regex_match(lines[3], a, listed)) << lines[3];
  ASSERT_TRUE(std::regex_match(lines[4], b, listed)) << lines[4];
  // Newest first: the second backup, with the later time or the larger name.
  EXPECT_EQ(a[1].str(), lines[1].substr(8));
  EXPECT_EQ(b[1].str(), lines[0].substr(8));
}

TEST_F(SaveBackupTool, CommandsPrintTheirOutcomeAndTheRunItsStatus) {
  const std::string name = kUsSave + ".20240101-101010";
  WriteFile(Archive() + "/" + name, demo);
  WriteFile(Archive() + "/" + kUsSave + ".cut", demo.substr(0, 384 + 2048 + 300));
  int status = -1;
  EXPECT_EQ(RunIn("inspect " + name + " inspect " + kUsSave + ".cut restore " + name + " delete notes.txt delete " +
                      name + " list",
                  &status),
            "slot 1 \"CHAP. 1 SCT. 1  L2    1:05\"\n"
            "slot 2 \"CHAP. 6 SCT. 4  L20  20:00\"\n"
            "slot 3 \"CHAP. 3 SCT. 0  L10  12:00\"\n"
            "invalid BASLUS-93120KS.cut: cut short: the file ends inside slot 2\n"
            "restored BASLUS-93120KS.20240101-101010\n"
            "refused notes.txt: name: not a backup name\n"
            "deleted BASLUS-93120KS.20240101-101010\n"
            "count 1\n"
            "backup BASLUS-93120KS.cut \"cut\" differs\n");
  EXPECT_EQ(status, 1);
  // A backup cut inside a used slot never replaces the live file.
  EXPECT_EQ(RunIn("restore " + kUsSave + ".cut", &status),
            "refused BASLUS-93120KS.cut: cut short: the file ends inside slot 2\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadFile(Live()), demo);
  EXPECT_EQ(RunIn("list", &status), "count 1\nbackup BASLUS-93120KS.cut \"cut\" differs\n");
  EXPECT_EQ(status, 0);

  // The Japanese edition's file and its captions; Tactical Mode's own folder.
  std::string out = RunIn("create", &status, "--edition jp");
  EXPECT_EQ(status, 0);
  ASSERT_EQ(out.rfind("created BISLPM-99214KS.", 0), 0u) << out;
  EXPECT_EQ(RunIn("inspect " + out.substr(8, out.size() - 9), &status, "--edition jp"),
            "slot 1 \"1-1 L2   1:05\"\nslot 2 \"6-4 L20 20:00\"\nslot 3 \"3-0 L10 12:00\"\n");
  EXPECT_EQ(RunIn("create", &status, "--tactical"), "failed: file error: BASLUS-93120KS: No such file or directory\n");
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(std::filesystem::is_directory(deploy / "saves_tactical"));
}

// Every writer of a player's files keeps who may read them: the story save
// and the in-battle save (ks-savedump write, the game's card writer), a
// restore and a backup (ks-backup; a backup takes the card's permissions),
// and a kestrune.ini key (the options' writer), each from a file of mode
// 0600 and of 0640, and, run by root, of another owner and group. A new
// kestrune.ini takes what the umask gives. Every temporary was made 0644.
TEST_F(SaveBackupTool, EveryWriterKeepsWhoMayReadWhatItReplaces) {
  const std::string ini = deploy / "kestrune.ini", backup = Archive() + "/" + kUsSave + ".20240101-101010";
  int status = -1;
  ASSERT_EQ(kstest::RunTool("tools/savedump/ks-savedump", "write " + deploy.path() + " 0 1", &status),
            "saved slot 0\n");
  const std::string other = ReadFile(Live());
  ASSERT_NE(other, demo);
  enum class File { Card, NewBackup, Ini };
  struct Writer {
    const char* what;
    File file;
    std::function<std::string()> run;  // what it said that it did
  };
  const Writer writers[] = {
      {"story save", File::Card,
       [&] { return kstest::RunTool("tools/savedump/ks-savedump", "write " + deploy.path() + " 2 0", &status); }},
      {"in-battle save", File::Card,
       [&] { return kstest::RunTool("tools/savedump/ks-savedump", "write " + deploy.path() + " battle 0", &status); }},
      {"restore", File::Card, [&] { return RunIn("restore " + kUsSave + ".20240101-101010", &status); }},
      {"backup", File::NewBackup, [&] { return RunIn("create", &status); }},
      {"kestrune.ini", File::Ini,
       [&] {
         kstest::ScopedEnv here("KS_DEPLOY_DIR", deploy.path().c_str());
         status = us::PC_ConfigWriteKey("video", "KS_SCALE", "3") == us::kConfigWritten ? 0 : 1;
         return std::string();
       }},
  };
  struct Owner {
    mode_t mode;
    uid_t uid;
    gid_t gid;
  };
  std::vector<Owner> owners = {{0600, geteuid(), getegid()}, {0640, geteuid(), getegid()}};
  if (geteuid() == 0) owners.push_back({0640, 4242, 4343});
  auto identity = [](const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::string("missing");
    char text[64];
    std::snprintf(text, sizeof text, "mode %04o owner %u group %u", static_cast<unsigned>(st.st_mode & 07777),
                  static_cast<unsigned>(st.st_uid), static_cast<unsigned>(st.st_gid));
    return std::string(text);
  };
  for (const Writer& w : writers) {
    for (const Owner& o : owners) {
      std::filesystem::remove_all(Archive());
      WriteFile(Live(), other);
      WriteFile(backup, demo);
      WriteFile(ini, "[video]\nKS_SCALE=2\n");
      const std::string held = w.file == File::Ini ? ini : Live();
      for (const std::string& f : {held, backup}) {
        ASSERT_EQ(chmod(f.c_str(), o.mode), 0);
        ASSERT_EQ(chown(f.c_str(), o.uid, o.gid), 0);
      }
      const std::string before = identity(held), bytes = ReadFile(held);
      const std::string where = std::string(w.what) + " from " + before;
      if (w.file == File::NewBackup) std::filesystem::remove(backup);
      const std::string said = w.run();
      EXPECT_EQ(status, 0) << where << ": " << said;
      std::string written = held;
      if (w.file == File::NewBackup) {
        for (const auto& e : std::filesystem::directory_iterator(Archive())) written = e.path();
        ASSERT_NE(written, held) << where << ": " << said;
      } else {
        EXPECT_NE(ReadFile(held), bytes) << where;
      }
      EXPECT_EQ(identity(written), before) << where;
    }
  }
  // A file made afresh: what the umask gives.
  std::filesystem::remove(ini);
  const mode_t mask = umask(002);
  {
    kstest::ScopedEnv here("KS_DEPLOY_DIR", deploy.path().c_str());
    EXPECT_EQ(us::PC_ConfigWriteKey("video", "KS_SCALE", "3"), us::kConfigWritten);
  }
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat(ini.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST_F(SaveBackupTool, BadArgumentsEndWithStatusTwo) {
  const std::string dir = deploy.path();
  const std::string cases[] = {"",
                               dir,
                               dir + " unknown",
                               dir + " restore",
                               "--edition xx " + dir + " list",
                               "--fail-at 0 " + dir + " list",
                               "--fail-at 1 --kill-at 2 " + dir + " list",
                               "--kill-at x " + dir + " list",
                               dir + "/saves/" + kUsSave + " list",
                               dir + "/none list"};
  for (const std::string& args : cases) {
    int status = -1;
    EXPECT_EQ(Run(args, &status), "") << args;
    EXPECT_EQ(status, 2) << args;
  }
}

TEST_F(SaveBackupTool, AFailedOperationFailsTheCreateUntilTheFileIsInPlace) {
  int status = -1;
  int k = 1, notDurable = 0;
  const std::regex inPlace(
      "created BASLUS-93120KS\\.[0-9]{8}-[0-9]{6}, not made durable: file error: \\.archive: Input/output error\n");
  for (; k < 100; ++k) {
    const std::string out = RunIn("create", &status, "--fail-at " + std::to_string(k));
    if (status == 0) break;
    EXPECT_EQ(status, 1) << k;
    if (std::regex_match(out, inPlace)) {
      // The archive's sync, after the rename: the backup is there, whole,
      // and the run is no plain success.
      ++notDurable;
      EXPECT_EQ(RunIn("list", &status).substr(0, 8), "count 1\n") << k;
      std::filesystem::remove_all(Archive());
      continue;
    }
    EXPECT_TRUE(out.rfind("failed: file error: ", 0) == 0 && out.ends_with(": Input/output error\n")) << k << ": " << out;
    // Nothing is left behind: no backup, no temporary copy.
    EXPECT_TRUE(!std::filesystem::exists(Archive()) || std::filesystem::is_empty(Archive())) << k;
  }
  EXPECT_GT(k, 10);  // mkdir, the opens, reads, writes, flush, sync, closes, rename, sync
  EXPECT_EQ(notDurable, 1);
  EXPECT_EQ(RunIn("list", &status).substr(0, 8), "count 1\n");
}

// Each command with a failure at each of its file operations in turn, until
// a run gets through as a clean one does: every failure is reported (status
// 1, the command's failure line naming the error), or, once the live file is
// in place, said to be not made durable; the live file is the old one or the
// backup, whole.
TEST_F(SaveBackupToolFaults, EveryFailedOperationOfACommandIsReported) {
  const std::string name = kUsSave + ".20240101-101010";
  std::string older = demo;
  older[384 + 1024 + us::SB_GOLD] ^= 0x11;
  us::StoreCheckWord(reinterpret_cast<u8*>(older.data()) + 384 + 1024, us::STORY_BLOCK_BYTES);
  const std::string io = ": Input/output error\n";
  const struct {
    std::string command, clean, failed;  // failed: how a failure line starts
    int fewest;                          // operations the command makes at least
  } cases[] = {
      {"restore " + name, "restored " + name + "\n", "refused " + name + ": file error: ", 12},
      {"list", "count 1\nbackup " + name + " \"2024-01-01 10:10\" differs\n", "failed: file error: ", 6},
      {"inspect " + name,
       "slot 1 \"CHAP. 1 SCT. 1  L2    1:05\"\nslot 2 \"CHAP. 6 SCT. 4  L20  20:00\"\n"
       "slot 3 \"CHAP. 3 SCT. 0  L10  12:00\"\n",
       "invalid " + name + ": file error: ", 6},
      {"delete " + name, "deleted " + name + "\n", "refused " + name + ": file error: ", 1},
  };
  for (const auto& c : cases) {
    int status = -1, k = 1, notDurable = 0;
    for (; k < 100; ++k) {
      WriteFile(Archive() + "/" + name, demo);
      WriteFile(Live(), older);
      const std::string out = RunIn(c.command, &status, "--fail-at " + std::to_string(k));
      const std::string where = c.command + " failing at " + std::to_string(k) + ": " + out;
      const std::string live = ReadFile(Live());
      EXPECT_TRUE(live == older || live == demo) << where;
      if (status == 0) {
        EXPECT_EQ(out, c.clean) << where;
        break;
      }
      EXPECT_EQ(status, 1) << where;
      if (out == "restored " + name + ", not made durable: file error: saves" + io) {
        ++notDurable;
        EXPECT_EQ(live, demo) << where;
        continue;
      }
      EXPECT_TRUE(out.rfind(c.failed, 0) == 0 && out.ends_with(io) && out.find('\n') == out.size() - 1) << where;
      EXPECT_EQ(live, older) << where;
      EXPECT_EQ(ReadFile(Archive() + "/" + name), demo) << where;
    }
    EXPECT_GT(k, c.fewest) << c.command;
    EXPECT_EQ(notDurable, c.command.rfind("restore", 0) == 0 ? 1 : 0) << c.command;
  }
}

// The archive a link to a folder outside the deployment, and a backup with a
// valid head and a 2 GiB tail: every command refuses them with one line, and
// nothing outside changes.
TEST_F(SaveBackupTool, ArchiveLinksAndHugeFilesAreRefused) {
  kstest::TempDir outside;
  WriteFile(outside / ("folder/" + kUsSave + ".20240101-101010"), demo);
  std::filesystem::create_directory_symlink(outside / "folder", Archive());
  const std::string linked = "file kind: .archive is a link, not a folder (not followed)";
  const std::string name = kUsSave + ".20240101-101010";
  const struct {
    std::string command, out;
  } refusals[] = {
      {"create", "failed: " + linked + "\n"},
      {"list", "failed: " + linked + "\n"},
      {"restore " + name, "refused " + name + ": " + linked + "\n"},
      {"inspect " + name, "invalid " + name + ": " + linked + "\n"},
      {"delete " + name, "refused " + name + ": " + linked + "\n"},
  };
  for (const auto& r : refusals) {
    int status = -1;
    std::string both;
    status = kstest::RunCommand(kstest::BuildDir() + "/tools/backup/ks-backup " + deploy.path() + " " + r.command, &both);
    EXPECT_EQ(status, 1) << r.command;
    // One line on standard output and the archive's own line on standard error.
    EXPECT_EQ(RunIn(r.command, &status), r.out) << r.command;
    EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), 2) << r.command << ": " << both;
  }
  EXPECT_EQ(std::vector<std::string>({name}), [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(outside / "folder")) names.push_back(e.path().filename());
    return names;
  }());
  EXPECT_EQ(ReadFile(outside / ("folder/" + name)), demo);
  EXPECT_EQ(ReadFile(Live()), demo);

  std::filesystem::remove(Archive());
  const std::string huge = kUsSave + ".20240202-202020";
  WriteFile(Archive() + "/" + huge, demo);
  ASSERT_EQ(truncate((Archive() + "/" + huge).c_str(), 2LL << 30), 0);  // sparse
  const std::string size = "size: " + huge + " holds 2147483648 bytes, more than a save file (16384)";
  int status = -1;
  EXPECT_EQ(RunIn("restore " + huge + " inspect " + huge + " list", &status),
            "refused " + huge + ": " + size + "\ninvalid " + huge + ": " + size + "\ncount 0\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadFile(Live()), demo);
}

// A restore ended at each of its file operations in turn, until one run gets
// through: after every run the live file is the old one or the backup, whole.
TEST_F(SaveBackupTool, RestoreEndedAtEachOperationLeavesOneWholeFile) {
  int status = -1;
  const std::string made = RunIn("create", &status);
  ASSERT_EQ(status, 0) << made;
  const std::string name = made.substr(8, made.size() - 9);
  std::string older = demo;
  older[384 + 1024 + us::SB_GOLD] ^= 0x11;
  us::StoreCheckWord(reinterpret_cast<u8*>(older.data()) + 384 + 1024, us::STORY_BLOCK_BYTES);
  WriteFile(Live(), older);

  kstest::ScopedEnv deployVar("KS_DEPLOY_DIR", deploy.path().c_str());
  int k = 1;
  for (; k < 100; ++k) {
    RunIn("restore " + name, &status, "--kill-at " + std::to_string(k));
    const std::string live = ReadFile(Live());
    EXPECT_TRUE(live == older || live == demo) << k;
    us::BackupEntry* entries = nullptr;
    const s32 n = us::SaveBackupList(&entries);
    ASSERT_EQ(n, 1) << k;
    EXPECT_EQ(std::string(entries[0].name), name);
    std::free(entries);
    if (status == 0) break;
    ASSERT_EQ(status, 9) << k;
  }
  EXPECT_GT(k, 10);
  EXPECT_EQ(ReadFile(Live()), demo);
}

// A save of the game (ks-savedump write: the save screen's write of a story
// slot, or of the in-battle save) and a restore of a backup (ks-backup), in
// two processes: one held at each of its file operations in turn (its test
// pause) while the other runs until it ends or says it waits for the card;
// then the held one goes on. Each time both succeed and the card is whole,
// every caption over its own game, and is the one the last of them leaves:
// the restored card, or the save's result over it. Without one lock over a
// save's read of the directory and its rename, a restore in between had the
// save's directory written over the restored games, or was lost under the
// save's rename. A holder that ends while another waits lets go.
TEST_F(SaveBackupToolRaces, ASaveAndARestoreAtOnceLeaveOneWholeCard) {
  const std::string savedump = kstest::BuildDir() + "/tools/savedump/ks-savedump write ";
  const std::string backup = kstest::BuildDir() + "/tools/backup/ks-backup ";
  const std::string waits = "PC_Card: waiting for another program writing '" + deploy.path() + "/saves'\n";
  // The backup: the demo's card after slot 2's game was saved into slot 1,
  // so its captions and games differ from the live card's but slot 0's.
  int status = -1;
  ASSERT_EQ(Run(deploy.path() + " create", &status).substr(0, 8), "created ");
  std::string name;
  for (const auto& e : std::filesystem::directory_iterator(Archive())) name = e.path().filename();
  ASSERT_EQ(kstest::RunTool("tools/savedump/ks-savedump", "write " + deploy.path() + " 1 2", &status), "saved slot 1\n");
  const std::string restored = ReadFile(Live());
  WriteFile(Archive() + "/" + name, restored);
  ASSERT_NE(restored, demo);
  ASSERT_EQ(us::savetest::CaptionFaults(restored), "");
  struct Case {
    const char* save;  // ks-savedump write's SLOT FROM
    const char* said;
  } cases[] = {{"2 0", "saved slot 2\n"}, {"battle 0", "saved the in-battle save\n"}};
  for (const Case& c : cases) {
    // The save's result over the restored card, made alone.
    WriteFile(Live(), restored);
    ASSERT_EQ(kstest::RunTool("tools/savedump/ks-savedump", "write " + deploy.path() + " " + c.save, &status), c.said);
    const std::string savedOver = ReadFile(Live());
    ASSERT_EQ(us::savetest::CaptionFaults(savedOver), "");
    // And over the card before the restore: what a restore lost under the
    // save's rename leaves.
    WriteFile(Live(), demo);
    ASSERT_EQ(kstest::RunTool("tools/savedump/ks-savedump", "write " + deploy.path() + " " + c.save, &status), c.said);
    const std::string savedOverOld = ReadFile(Live());
    const std::string save = savedump + deploy.path() + " " + c.save + " 1>&2";
    const std::string restore = backup + deploy.path() + " restore " + name + " 1>&2";
    for (const bool saveHeld : {true, false}) {
      int k = 1;
      for (;; ++k) {
        const std::string where = std::string(c.save) + (saveHeld ? ", the save" : ", the restore") +
                                  " held at file operation " + std::to_string(k);
        WriteFile(Live(), demo);
        int release = -1;
        const std::string pause = "--pause-at " + std::to_string(k) + " ";
        kstest::Running held = kstest::Start(saveHeld ? savedump + pause + deploy.path() + " " + c.save + " 1>&2"
                                                      : backup + pause + deploy.path() + " restore " + name + " 1>&2",
                                             &release);
        ASSERT_GT(held.pid, 0);
        if (!kstest::ReadUntil(&held, "paused at file operation " + std::to_string(k) + "\n")) {
          // Past its last operation: it ran through alone.
          close(release);
          close(held.err);
          EXPECT_EQ(kstest::WaitFor(held.pid), 0) << where << ": " << held.said;
          break;
        }
        kstest::Running other = kstest::Start(saveHeld ? restore : save, nullptr);
        ASSERT_GT(other.pid, 0);
        const bool waited = kstest::ReadUntil(&other, waits);
        close(release);
        kstest::ReadUntil(&held, "\x01");  // to its end
        kstest::ReadUntil(&other, "\x01");
        close(held.err);
        close(other.err);
        EXPECT_EQ(kstest::WaitFor(held.pid), 0) << where << ": " << held.said;
        EXPECT_EQ(kstest::WaitFor(other.pid), 0) << where << ": " << other.said;
        const std::string card = ReadFile(Live());
        EXPECT_EQ(us::savetest::CaptionFaults(card), "") << where;
        auto describe = [&](const std::string& bytes) -> std::string {
          return bytes == restored       ? "the restored card"
                 : bytes == savedOver    ? "the save's result over the restored card"
                 : bytes == savedOverOld ? "the save's result over the card before the restore"
                 : bytes == demo         ? "the card before both"
                                         : "another card";
        };
        if (waited) {
          // The other went on last.
          EXPECT_EQ(describe(card), describe(saveHeld ? restored : savedOver)) << where;
        } else {
          EXPECT_TRUE(card == restored || card == savedOver)
              << where << " (the other did not wait for the card): " << describe(card);
        }
      }
      EXPECT_GT(k, 10) << c.save << (saveHeld ? ", the save's" : ", the restore's") << " file operations";
    }
  }
  // A save that ends while it holds the card's lock: the restore waiting for
  // it goes on.
  WriteFile(Live(), demo);
  int release = -1;
  kstest::Running held = kstest::Start(savedump + "--pause-at 3 " + deploy.path() + " 2 0 1>&2", &release);
  ASSERT_GT(held.pid, 0);
  ASSERT_TRUE(kstest::ReadUntil(&held, "paused at file operation 3\n")) << held.said;
  kstest::Running other = kstest::Start(backup + deploy.path() + " restore " + name + " 1>&2", nullptr);
  ASSERT_GT(other.pid, 0);
  EXPECT_TRUE(kstest::ReadUntil(&other, waits)) << other.said;
  kill(held.pid, SIGKILL);
  EXPECT_EQ(kstest::WaitFor(held.pid), 128 + SIGKILL);
  kstest::ReadUntil(&other, "\x01");
  EXPECT_EQ(kstest::WaitFor(other.pid), 0) << other.said;
  close(release);
  close(held.err);
  close(other.err);
  EXPECT_EQ(ReadFile(Live()), restored);
}

}  // namespace
