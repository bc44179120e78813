// Crash safety of every writer of player files (a backup made, a backup
// restored, a card slot saved, a kestrune.ini key written): the file
// operations in a durable order, a failure at each operation in turn, and
// the process ended at each operation in turn.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/menu/save_backup.h"
#include "host/platform/clock.h"
#include "host/start/config_writer.h"
#include "logic/core/game_state.h"
#include "logic/saves/card_layer.h"
#include "logic/saves/save_dump.h"
#include "logic/saves/save_inspect.h"
#include "tests/logic/saves/save_fixture.h"
#include "tests/support/test_support.h"
#include "tools/common/file_faults.h"
#include "tools/discbuilder/demo_saves.h"

#define DurableWrites KS_EDITION_NAME(DurableWrites)

namespace KS_EDITION_NS {
namespace {

using kstest::FileExists;
using kstest::ReadFile;
using kstest::WriteFile;
using kstools::FileFaults;
using savetest::At;

const std::string kSaveName = kJapanese ? "BISLPM-99214KS" : "BASLUS-93120KS";
const std::string kBackupName = kSaveName + ".20240506-070809";  // made at kNow
constexpr std::int64_t kNow = 1714979289;                        // 2024-05-06 07:08:09 UTC
const std::string kIniBefore = "[video]\nKS_SCALE=2\n";

std::int64_t HeldWall() { return kNow; }

enum class Writer { BackupCreate, BackupRestore, CardSlot, IniKey };

struct WriterCase {
  const char* what;
  Writer writer;
};
const WriterCase kWriters[] = {
    {"backup create", Writer::BackupCreate},
    {"backup restore", Writer::BackupRestore},
    {"card slot save", Writer::CardSlot},
    {"kestrune.ini write", Writer::IniKey},
};

class DurableWrites : public ::testing::Test {
 protected:
  savetest::SaveFolder folder;  // one deployment for the whole test: the card keeps its path
  kstest::ScopedEnv zone{"TZ", "UTC"};
  std::string demo, older;

  void SetUp() override {
    tzset();
    platform::SetWallClock(HeldWall);
    savetest::PointSaveAreas();
    std::memset(&gState, 0, sizeof gState);
    OpenCardEvents();
  }
  void TearDown() override { platform::SetWallClock(nullptr); }

  std::string Deploy() { return folder.deploy.path(); }
  std::string Archive() { return folder.dir() + "/.archive"; }
  std::string Ini() { return Deploy() + "/kestrune.ini"; }
  std::string Target(Writer w) {
    if (w == Writer::BackupCreate) return Archive() + "/" + kBackupName;
    return w == Writer::IniKey ? Ini() : folder.file();
  }
  bool IsSave(Writer w) { return w != Writer::IniKey; }

  // The files as they are before the writer runs.
  void Prepare(Writer w) {
    std::filesystem::remove_all(folder.dir());
    std::filesystem::remove(Ini());
    std::filesystem::remove(Deploy() + "/kestrune.ini.tmp");
    std::string err;
    ASSERT_TRUE(ksdisc::WriteDemoSaves(Deploy(), &err)) << err;
    demo = ReadFile(folder.file());
    // The live file of the restore: a whole save that differs from the backup.
    older = demo;
    older[At(SlotOffset(0)) + SB_GOLD] ^= 0x21;
    StoreCheckWord(reinterpret_cast<u8*>(older.data()) + At(SlotOffset(0)), STORY_BLOCK_BYTES);
    if (w == Writer::BackupRestore) {
      WriteFile(Archive() + "/" + kBackupName, demo);
      WriteFile(folder.file(), older);
    }
    if (w == Writer::IniKey) WriteFile(Ini(), kIniBefore);
  }
  // The target's bytes before the writer runs; empty when it does not exist.
  std::string Before(Writer w) {
    if (w == Writer::BackupCreate) return "";
    if (w == Writer::BackupRestore) return older;
    return w == Writer::IniKey ? kIniBefore : demo;
  }
  bool Run(Writer w) {
    switch (w) {
      case Writer::BackupCreate: return SaveBackupCreate() == 1;
      case Writer::BackupRestore: return SaveBackupRestore(kBackupName.c_str()) == 1;
      case Writer::CardSlot: {
        u8 block[STORY_BLOCK_BYTES];
        std::memcpy(block, demo.data() + At(SlotOffset(1)), sizeof block);
        block[SB_GOLD] ^= 0x42;
        return WriteSaveSlot(1, block) == CARD_OK;
      }
      case Writer::IniKey: return PC_ConfigWriteKey("video", "KS_SCALE", "3") == 1;
    }
    return false;
  }
  // The temporary files left in the folders the writers use.
  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    for (const std::string& dir : {Deploy(), folder.dir(), Archive()}) {
      if (!std::filesystem::is_directory(dir)) continue;
      for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if ((n[0] == '.' && n != ".archive") || n.find(".tmp") != std::string::npos) names.push_back(n);
      }
    }
    return names;
  }
  // The target holds `bytes` whole (absent for empty), and a save passes
  // every check of ks-savedump.
  void ExpectTarget(Writer w, const std::string& bytes, const std::string& where) {
    if (bytes.empty()) {
      EXPECT_FALSE(FileExists(Target(w))) << where;
      return;
    }
    const std::string now = ReadFile(Target(w));
    EXPECT_EQ(now, bytes) << where;
    if (!IsSave(w)) return;
    const std::string dump = DumpSaveFile(reinterpret_cast<const u8*>(now.data()), now.size());
    EXPECT_NE(dump, "") << where;
    EXPECT_EQ(dump.find("bad"), std::string::npos) << where << "\n" << dump;
    EXPECT_EQ(dump.find("missing"), std::string::npos) << where << "\n" << dump;
  }
  // One whole run, recorded: the operations, the target afterwards and the
  // 1-based position of the rename onto the target.
  struct Recorded {
    std::vector<FileFaults::Op> ops;
    std::string after;
    std::size_t rename = 0;
  };
  void Record(const WriterCase& c, Recorded* r) {
    Prepare(c.writer);
    FileFaults recorder(FileFaults::Action::None, 0, true);
    ASSERT_TRUE(Run(c.writer)) << c.what;
    r->ops = recorder.Log();
    r->after = ReadFile(Target(c.writer));
    for (std::size_t i = 0; i < r->ops.size() && r->rename == 0; ++i)
      if (r->ops[i].name == "rename" && r->ops[i].path.ends_with(" -> " + Target(c.writer))) r->rename = i + 1;
    ASSERT_GT(r->rename, 0u) << c.what;
  }
  // Each writer with its files prepared afresh for each of its operations k
  // in turn: check(writer, k, k at or before the rename, the target after a
  // whole run, where).
  template <typename Check>
  void ForEachOperation(const char* how, Check check) {
    for (const WriterCase& c : kWriters) {
      Recorded r;
      ASSERT_NO_FATAL_FAILURE(Record(c, &r));
      for (std::size_t k = 1; k <= r.ops.size(); ++k) {
        Prepare(c.writer);
        check(c.writer, k, k <= r.rename, r.after,
              std::string(c.what) + ", " + how + " " + r.ops[k - 1].name + " " + std::to_string(k));
      }
    }
  }
};

TEST_F(DurableWrites, TemporaryIsSyncedBeforeTheRenameAndTheFolderAfter) {
  for (const WriterCase& c : kWriters) {
    Recorded r;
    ASSERT_NO_FATAL_FAILURE(Record(c, &r));
    const std::vector<FileFaults::Op>& ops = r.ops;
    const std::size_t rename = r.rename;
    const std::string& after = r.after;
    const std::string& move = ops[rename - 1].path;
    const std::string tmp = move.substr(0, move.find(" -> "));
    const std::string tmpName = tmp.substr(tmp.rfind('/') + 1);
    // Beside its target; hidden, except the ini's own kestrune.ini.tmp.
    EXPECT_EQ(tmp.substr(0, tmp.rfind('/')), Target(c.writer).substr(0, Target(c.writer).rfind('/'))) << c.what;
    if (c.writer == Writer::IniKey) EXPECT_EQ(tmpName, "kestrune.ini.tmp");
    else EXPECT_EQ(tmpName.rfind("." + kSaveName + ".", 0), 0u) << c.what << ": " << tmpName;
    // Its last write, flush, sync and close come before the rename, in
    // that order; the folder's sync right after it.
    std::vector<std::string> onTmp;
    for (std::size_t i = 0; i + 1 < rename; ++i)
      if (ops[i].path == tmp) onTmp.push_back(ops[i].name);
    ASSERT_GE(onTmp.size(), 4u) << c.what;
    EXPECT_EQ(std::vector<std::string>(onTmp.end() - 3, onTmp.end()),
              (std::vector<std::string>{"flush", "sync", "close"}))
        << c.what;
    EXPECT_EQ(onTmp.front(), "open") << c.what;
    ASSERT_LT(rename, ops.size() + 1) << c.what;
    EXPECT_EQ(ops[rename].name, "syncFolder") << c.what;
    EXPECT_EQ(ops[rename].path, Target(c.writer).substr(0, Target(c.writer).rfind('/'))) << c.what;
    EXPECT_NE(after, Before(c.writer)) << c.what;
    ExpectTarget(c.writer, after, c.what);
    EXPECT_TRUE(Leftovers().empty()) << c.what;
  }
}

TEST_F(DurableWrites, AFailureAtAnyOperationLeavesTheOldFileWhole) {
  ForEachOperation("failing", [&](Writer w, std::size_t k, bool beforeRename, const std::string& after,
                                  const std::string& where) {
    bool ok;
    {
      FileFaults faults(FileFaults::Action::Fail, static_cast<long>(k));
      ok = Run(w);
    }
    if (beforeRename) EXPECT_FALSE(ok) << where;
    ExpectTarget(w, beforeRename ? Before(w) : after, where);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << where;
  });
}

TEST_F(DurableWrites, AnEndAtAnyOperationLeavesTheOldOrTheNewFileWhole) {
  ForEachOperation("ended at", [&](Writer w, std::size_t k, bool beforeRename, const std::string& after,
                                   const std::string& where) {
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FileFaults faults(FileFaults::Action::Kill, static_cast<long>(k));
      _exit(Run(w) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << where;
    EXPECT_EQ(WEXITSTATUS(status), FileFaults::kKillStatus) << where;
    ExpectTarget(w, beforeRename ? Before(w) : after, where);
    if (w == Writer::BackupCreate) {
      // Whatever the crash left, the list shows only whole backups.
      BackupEntry* entries = nullptr;
      EXPECT_EQ(SaveBackupList(&entries), beforeRename ? 0 : 1) << where;
      std::free(entries);
    }
  });
}

}  // namespace
}  // namespace KS_EDITION_NS
