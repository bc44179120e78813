// Crash safety of every writer of player files (a backup made, a backup
// restored, a card slot saved, a kestrune.ini key written): the file
// operations in a durable order, a failure at each operation in turn, the
// process ended at each operation in turn, and links or foreign files
// planted where a writer puts its temporary file or finds its folder.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/platform/clock.h"
#include "host/start/card.h"
#include "host/start/config_writer.h"
#include "logic/core/game_state.h"
#include "logic/saves/card_layer.h"
#include "logic/saves/save_dump.h"
#include "logic/saves/save_inspect.h"
#include "pc/menu/save_backup.h"
#include "tests/logic/saves/save_fixture.h"
#include "tests/support/test_support.h"
#include "tools/common/file_faults.h"
#include "tools/discbuilder/demo_saves.h"

#define DurableWrites KS_EDITION_NAME(DurableWrites)
#define PlantedFiles KS_EDITION_NAME(PlantedFiles)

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
 public:  // the planted-file cases reach the folders too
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
    // What an ended run left (the next write would remove it first, one
    // operation more).
    for (const auto& e : std::filesystem::directory_iterator(Deploy()))
      if (e.path().filename().string().starts_with(".kestrune.ini.tmp.")) std::filesystem::remove_all(e.path());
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
  // What the writer reported: failed, done, or done but not made durable.
  enum class Said { Failed, Done, NotDurable };
  Said Report(Writer w) {
    switch (w) {
      case Writer::BackupCreate:
      case Writer::BackupRestore: {
        const s32 r = w == Writer::BackupCreate ? SaveBackupCreate() : SaveBackupRestore(kBackupName.c_str());
        return r == BACKUP_NOT_DURABLE ? Said::NotDurable : r == 1 ? Said::Done : Said::Failed;
      }
      case Writer::CardSlot: {
        u8 block[STORY_BLOCK_BYTES];
        std::memcpy(block, demo.data() + At(SlotOffset(1)), sizeof block);
        block[SB_GOLD] ^= 0x42;
        PC_CardTakeNotDurable();
        if (WriteSaveSlot(1, block) != CARD_OK) return Said::Failed;
        return PC_CardTakeNotDurable() ? Said::NotDurable : Said::Done;
      }
      case Writer::IniKey: {
        const int r = PC_ConfigWriteKey("video", "KS_SCALE", "3");
        return r == kConfigWrittenNotDurable ? Said::NotDurable : r == kConfigWritten ? Said::Done : Said::Failed;
      }
    }
    return Said::Failed;
  }
  bool Run(Writer w) { return Report(w) == Said::Done; }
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
  // whole run, where, the operation's name).
  template <typename Check>
  void ForEachOperation(const char* how, Check check) {
    for (const WriterCase& c : kWriters) {
      Recorded r;
      ASSERT_NO_FATAL_FAILURE(Record(c, &r));
      for (std::size_t k = 1; k <= r.ops.size(); ++k) {
        Prepare(c.writer);
        check(c.writer, k, k <= r.rename, r.after,
              std::string(c.what) + ", " + how + " " + r.ops[k - 1].name + " " + std::to_string(k), r.ops[k - 1].name);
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
    // Beside its target, hidden, named after the process.
    EXPECT_EQ(tmp.substr(0, tmp.rfind('/')), Target(c.writer).substr(0, Target(c.writer).rfind('/'))) << c.what;
    if (c.writer == Writer::IniKey) EXPECT_EQ(tmpName, ".kestrune.ini.tmp." + std::to_string(getpid()));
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
                                  const std::string& where, const std::string& op) {
    Said said;
    {
      FileFaults faults(FileFaults::Action::Fail, static_cast<long>(k));
      said = Report(w);
    }
    // No failed operation passes for a plain success; the folder's sync,
    // right after the rename, leaves the new file in place, not durable.
    EXPECT_NE(said, Said::Done) << where;
    if (beforeRename) {
      EXPECT_EQ(said, Said::Failed) << where;
    } else if (op == "syncFolder") {
      EXPECT_EQ(said, Said::NotDurable) << where;
    }
    ExpectTarget(w, beforeRename ? Before(w) : after, where);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << where;
  });
}

TEST_F(DurableWrites, AnEndAtAnyOperationLeavesTheOldOrTheNewFileWhole) {
  ForEachOperation("ended at", [&](Writer w, std::size_t k, bool beforeRename, const std::string& after,
                                   const std::string& where, const std::string&) {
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

// What someone who can write into the deployment may put in a writer's way:
// a link or a foreign file at its temporary file's name, a link in the place
// of the file it copies or of its folder. Each is refused with one line
// (or, for a plain file of ours left by an ended run, removed), and nothing
// outside the deployment changes.
class PlantedFiles : public DurableWrites {
 public:
  kstest::TempDir outside;  // the player's other files
  std::string Victim() { return outside / "victim"; }
  std::string Temporary(Writer w) {
    const std::string pid = std::to_string(getpid());
    switch (w) {
      case Writer::BackupCreate: return Archive() + "/." + kBackupName + ".tmp." + pid;
      case Writer::BackupRestore: return folder.dir() + "/." + kSaveName + ".tmp." + pid;
      case Writer::CardSlot: return folder.dir() + "/." + kSaveName + ".tmp." + pid + ".0";  // the first handle
      case Writer::IniKey: return Deploy() + "/.kestrune.ini.tmp." + pid;
    }
    return "";
  }
  // Every file and link below `outside`, with its bytes or its target.
  std::map<std::string, std::string> Outside() {
    std::map<std::string, std::string> seen;
    for (const auto& e : std::filesystem::recursive_directory_iterator(outside.path())) {
      const std::string p = e.path().string();
      if (e.is_symlink()) seen[p] = "-> " + std::filesystem::read_symlink(e.path()).string();
      else if (e.is_regular_file()) seen[p] = ReadFile(p);
      else seen[p] = "folder";
    }
    return seen;
  }
  // The save folder moved outside, a link left in its place.
  void LinkSaveFolder() {
    std::filesystem::rename(folder.dir(), outside / "saves");
    std::filesystem::create_directory_symlink(outside / "saves", folder.dir());
  }
};

TEST_F(PlantedFiles, LinksAndForeignFilesInAWritersWayAreRefused) {
  WriteFile(Victim(), "the player's own file");
  enum class Outcome { Refused, Written };
  const struct {
    const char* what;
    Writer writer;
    std::function<void(PlantedFiles*)> plant;
    Outcome outcome;
  } cases[] = {
      // A link at each writer's temporary file: followed, it would be overwritten.
      {"link at the backup's temporary", Writer::BackupCreate,
       [](PlantedFiles* t) {
         std::filesystem::create_directories(t->Archive());
         std::filesystem::create_symlink(t->Victim(), t->Temporary(Writer::BackupCreate));
       },
       Outcome::Refused},
      {"link at the restore's temporary", Writer::BackupRestore,
       [](PlantedFiles* t) { std::filesystem::create_symlink(t->Victim(), t->Temporary(Writer::BackupRestore)); },
       Outcome::Refused},
      {"link at the card's temporary", Writer::CardSlot,
       [](PlantedFiles* t) { std::filesystem::create_symlink(t->Victim(), t->Temporary(Writer::CardSlot)); },
       Outcome::Refused},
      {"link at the ini's temporary", Writer::IniKey,
       [](PlantedFiles* t) { std::filesystem::create_symlink(t->Victim(), t->Temporary(Writer::IniKey)); },
       Outcome::Refused},
      {"link to a file not there yet", Writer::IniKey,
       [](PlantedFiles* t) { std::filesystem::create_symlink(t->outside / "new", t->Temporary(Writer::IniKey)); },
       Outcome::Refused},
      {"the full device at the ini's temporary", Writer::IniKey,
       [](PlantedFiles* t) { std::filesystem::create_symlink("/dev/full", t->Temporary(Writer::IniKey)); },
       Outcome::Refused},
      // Foreign files at a temporary's name.
      {"a second name of the player's file", Writer::CardSlot,
       [](PlantedFiles* t) { std::filesystem::create_hard_link(t->Victim(), t->Temporary(Writer::CardSlot)); },
       Outcome::Refused},
      {"a folder", Writer::BackupRestore,
       [](PlantedFiles* t) { std::filesystem::create_directory(t->Temporary(Writer::BackupRestore)); },
       Outcome::Refused},
      {"a FIFO", Writer::IniKey,
       [](PlantedFiles* t) { ASSERT_EQ(mkfifo(t->Temporary(Writer::IniKey).c_str(), 0644), 0); }, Outcome::Refused},
      // A crash's leftover: a plain file of ours goes.
      {"a leftover of ours", Writer::CardSlot,
       [](PlantedFiles* t) { WriteFile(t->Temporary(Writer::CardSlot), "half a save"); }, Outcome::Written},
      {"a leftover of ours", Writer::IniKey,
       [](PlantedFiles* t) { WriteFile(t->Temporary(Writer::IniKey), "KS_"); }, Outcome::Written},
      // Links in the place of a folder or of the file a writer copies.
      {".archive a link to another folder", Writer::BackupCreate,
       [](PlantedFiles* t) {
         std::filesystem::create_directory(t->outside / "folder");
         std::filesystem::create_directory_symlink(t->outside / "folder", t->Archive());
       },
       Outcome::Refused},
      {".archive a link to a folder with a backup", Writer::BackupRestore,
       [](PlantedFiles* t) {
         std::filesystem::rename(t->Archive(), t->outside / "folder");
         std::filesystem::create_directory_symlink(t->outside / "folder", t->Archive());
       },
       Outcome::Refused},
      {"the save folder a link", Writer::CardSlot, [](PlantedFiles* t) { t->LinkSaveFolder(); }, Outcome::Refused},
      {"the save folder a link", Writer::BackupRestore, [](PlantedFiles* t) { t->LinkSaveFolder(); },
       Outcome::Refused},
      {"the save file a link to the player's file", Writer::CardSlot,
       [](PlantedFiles* t) {
         std::filesystem::remove(t->folder.file());
         std::filesystem::create_symlink(t->Victim(), t->folder.file());
       },
       Outcome::Refused},
      {"the save file a link to the player's file", Writer::BackupCreate,
       [](PlantedFiles* t) {
         std::filesystem::remove(t->folder.file());
         std::filesystem::create_symlink(t->Victim(), t->folder.file());
       },
       Outcome::Refused},
      {"kestrune.ini a link to the player's file", Writer::IniKey,
       [](PlantedFiles* t) {
         std::filesystem::remove(t->Ini());
         std::filesystem::create_symlink(t->Victim(), t->Ini());
       },
       Outcome::Refused},
  };
  for (const auto& c : cases) {
    const std::string where = std::string(c.what) + ", " +
                              std::find_if(std::begin(kWriters), std::end(kWriters), [&](const WriterCase& w) {
                                return w.writer == c.writer;
                              })->what;
    std::filesystem::remove_all(outside / "folder");
    std::filesystem::remove_all(outside / "saves");
    std::filesystem::remove(outside / "new");
    if (std::filesystem::is_symlink(folder.dir())) std::filesystem::remove(folder.dir());
    Prepare(c.writer);
    ASSERT_NO_FATAL_FAILURE(c.plant(this)) << where;
    const std::map<std::string, std::string> before = Outside();
    testing::internal::CaptureStderr();
    const bool ok = Run(c.writer);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Outside(), before) << where;
    EXPECT_EQ(ReadFile(Victim()), "the player's own file") << where;
    if (c.outcome == Outcome::Refused) {
      EXPECT_FALSE(ok) << where;
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << where << ":\n" << log;
      if (!std::filesystem::is_symlink(Target(c.writer)) && !std::filesystem::is_symlink(folder.dir()))
        ExpectTarget(c.writer, Before(c.writer), where);
    } else {
      EXPECT_TRUE(ok) << where << ":\n" << log;
      EXPECT_FALSE(std::filesystem::exists(Temporary(c.writer))) << where;
      EXPECT_NE(ReadFile(Target(c.writer)), Before(c.writer)) << where;
    }
  }
}

// A file its user may not write stays as it is: the card made read-only,
// under a story save or a restore, and a read-only kestrune.ini, each
// written by a user without write permission on it (run by root, a child
// that becomes an unprivileged user, the deployment given to it). Each
// writer fails with one line that gives the system's reason, and leaves the
// file, its permissions and the folders as they were. The card was replaced
// without a word.
TEST_F(DurableWrites, AFileItsUserMayNotWriteIsRefusedAndKept) {
  constexpr uid_t kNobody = 65534;
  const bool root = geteuid() == 0;
  // The path down to the deployment must be open to that user: the test's
  // own folders only.
  if (root)
    for (std::filesystem::path p = Deploy(); p.has_relative_path(); p = p.parent_path())
      if (p.filename().string().starts_with("kstest") || p.filename().string().starts_with("ks-test"))
        ASSERT_EQ(chmod(p.c_str(), 0711), 0);
  for (const Writer w : {Writer::CardSlot, Writer::BackupRestore, Writer::IniKey}) {
    const std::string what = std::find_if(std::begin(kWriters), std::end(kWriters), [&](const WriterCase& c) {
                               return c.writer == w;
                             })->what;
    Prepare(w);
    ASSERT_EQ(chmod(Target(w).c_str(), 0444), 0) << what;
    if (root)
      for (const auto& e : std::filesystem::recursive_directory_iterator(Deploy()))
        ASSERT_EQ(lchown(e.path().c_str(), kNobody, kNobody), 0) << what;
    if (root) ASSERT_EQ(chown(Deploy().c_str(), kNobody, kNobody), 0);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(pipeEnds[1], 2);
      close(pipeEnds[0]);
      if (root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(100);
      if (access(Target(w).c_str(), R_OK) != 0) _exit(101);  // the folders are not open to it
      _exit(static_cast<int>(Report(w)));
    }
    close(pipeEnds[1]);
    std::string log;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) log.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << what;
    ASSERT_LT(WEXITSTATUS(status), 100) << what << ": the child could not become the user or reach the folder";
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(Said::Failed)) << what << ":\n" << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << what << ":\n" << log;
    EXPECT_NE(log.find(std::strerror(EACCES)), std::string::npos) << what << ":\n" << log;
    ExpectTarget(w, Before(w), what);
    struct stat st {};
    ASSERT_EQ(stat(Target(w).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u) << what;
    EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << what;
    if (root)
      for (const auto& e : std::filesystem::recursive_directory_iterator(Deploy()))
        lchown(e.path().c_str(), 0, 0);
    chmod(Target(w).c_str(), 0644);
  }
}

// Another user's file at a temporary's name is not removed (only root can
// make one).
TEST_F(PlantedFiles, AnotherUsersFileAtATemporaryIsKept) {
  if (geteuid() != 0) GTEST_SKIP() << "making another user's file needs root";
  for (const WriterCase& c : kWriters) {
    Prepare(c.writer);
    std::filesystem::create_directories(Archive());
    const std::string tmp = Temporary(c.writer);
    WriteFile(tmp, "theirs");
    ASSERT_EQ(chown(tmp.c_str(), 4242, 4242), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Run(c.writer)) << c.what;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("another user's file"), std::string::npos) << c.what << ": " << log;
    EXPECT_EQ(ReadFile(tmp), "theirs") << c.what;
    ExpectTarget(c.writer, Before(c.writer), c.what);
    std::filesystem::remove(tmp);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
