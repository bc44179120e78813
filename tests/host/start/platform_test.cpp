#include <sys/mman.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/platform/input_registry.h"
#include "host/platform/output_file.h"
#include "host/platform/platform.h"
#include "tests/support/test_support.h"

namespace {

TEST(Platform, FixedReservationNeverReplacesAnExistingMapping) {
  // Find a free spot, then ask for it twice.
  void* probe = mmap(nullptr, 1 << 16, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(probe, MAP_FAILED);
  munmap(probe, 1 << 16);
  auto at = reinterpret_cast<std::uintptr_t>(probe);
  int err = -1;
  ASSERT_EQ(platform::ReserveFixed(at, 1 << 16, &err), platform::ReserveOutcome::Granted);
  static_cast<volatile char*>(probe)[100] = 7;  // committed read-write
  EXPECT_NE(platform::ReserveFixed(at, 1 << 16, &err), platform::ReserveOutcome::Granted);
  EXPECT_EQ(static_cast<volatile char*>(probe)[100], 7);
}

TEST(Platform, DurableReplaceSwapsWholeFilesAndFailsCleanly) {
  kstest::TempDir dir;
  kstest::WriteFile(dir / "a.tmp", "new");
  kstest::WriteFile(dir / "a", "old");
  int err = -1;
  ASSERT_EQ(platform::DurableReplace((dir / "a.tmp").c_str(), (dir / "a").c_str(), &err), 0);
  EXPECT_EQ(kstest::ReadFile(dir / "a"), "new");
  EXPECT_FALSE(kstest::FileExists(dir / "a.tmp"));
  EXPECT_NE(platform::DurableReplace((dir / "missing.tmp").c_str(), (dir / "a").c_str(), &err), 0);
  EXPECT_EQ(err, ENOENT);
  EXPECT_EQ(kstest::ReadFile(dir / "a"), "new");
}

TEST(Platform, MakeDirAcceptsAnExistingFolder) {
  kstest::TempDir dir;
  EXPECT_EQ(platform::MakeDir((dir / "x").c_str()), 0);
  EXPECT_EQ(platform::MakeDir((dir / "x").c_str()), 0);
  EXPECT_NE(platform::MakeDir((dir / "no/such/parent").c_str()), 0);
}

// Every file the process opened for reading is an input of every write, by
// any name of it, until the name holds another file; the one file a writer
// updates may be replaced, no other.
TEST(Platform, EveryFileReadIsAnInputOfEveryWrite) {
  kstest::TempDir dir;
  const std::string read = dir / "read.dat", other = dir / "other.dat", link = dir / "link.dat",
                    hard = dir / "hard.dat", replaced = dir / "replaced.dat";
  for (const std::string& path : {read, other, replaced}) kstest::WriteFile(path, "the bytes of " + path);
  std::filesystem::create_symlink(read, link);
  std::filesystem::create_hard_link(read, hard);
  for (const std::string& path : {read, replaced}) {
    std::FILE* f = platform::OpenInputFile(path.c_str(), platform::InputKind::RegularFile);
    ASSERT_NE(f, nullptr) << path;
    std::fclose(f);
  }
  // Another program replaces one by a new file: the name is free again.
  kstest::WriteFile(dir / "new.dat", "another program's file");
  ASSERT_EQ(std::rename((dir / "new.dat").c_str(), replaced.c_str()), 0);

  const struct {
    const char* what;
    std::string out;
    bool update;  // opened as the file its writer updates
    bool refused;
  } cases[] = {
      {"the file read", read, false, true},
      {"a link to it", link, false, true},
      {"a hard link to it", hard, false, true},
      {"a file not read", other, false, false},
      {"a name read whose file another program replaced", replaced, false, false},
      {"the file read, as the one its writer updates", read, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::IsProcessInput(c.out.c_str()), c.refused || c.update);
    const std::string before = kstest::ReadFile(c.out);
    platform::OutputFile out;
    const bool opened = c.update ? platform::OutputOpenToUpdate(&out, c.out.c_str()) : platform::OutputOpen(&out, c.out.c_str());
    EXPECT_EQ(opened, !c.refused);
    if (!opened) {
      EXPECT_TRUE(out.refused);
      EXPECT_EQ(std::string(out.error), "cannot write '" + c.out + "': it is the input '" + read + "'");
      EXPECT_EQ(kstest::ReadFile(c.out), before);
      continue;
    }
    EXPECT_EQ(platform::FileWrite(out.file, "new", 3), 3);
    EXPECT_EQ(platform::OutputCommit(&out, true), platform::kReplaced) << out.error;
    EXPECT_EQ(kstest::ReadFile(c.out), "new");
  }
  // The system's own status files are no one's output, and are not kept.
  std::FILE* f = platform::OpenInputFile("/proc/self/stat", platform::InputKind::RegularFile);
  if (f) std::fclose(f);
  EXPECT_FALSE(platform::IsProcessInput("/proc/self/stat"));
}

// The writers' last step refuses too, whichever writer takes it (the card,
// the settings, the backups use it without the tools' writer): a new file
// never takes the place of one the process read, unless that is the file
// the writer named as the one it updates; a link there is replaced, and the
// file it points at stays.
TEST(Platform, NoWriterRenamesOverAFileTheProcessRead) {
  kstest::TempDir dir;
  const std::string read = dir / "read.dat", updated = dir / "updated.dat", other = dir / "other.dat",
                    link = dir / "link.dat";
  for (const std::string& path : {read, updated, other}) kstest::WriteFile(path, "old " + path);
  std::filesystem::create_symlink(read, link);
  for (const std::string& path : {read, updated}) {
    std::FILE* f = platform::OpenInputFile(path.c_str(), platform::InputKind::RegularFile);
    ASSERT_NE(f, nullptr) << path;
    std::fclose(f);
  }
  platform::NoteProcessUpdate(updated.c_str());
  const struct {
    const char* what;
    std::string target;
    bool replaced;
  } cases[] = {
      {"a file read", read, false},
      {"the file read that its writer updates", updated, true},
      {"a file not read", other, true},
      {"a link to a file read", link, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tmp = c.target + ".tmp";
    std::FILE* f = platform::OpenTemporary(tmp.c_str(), c.target.c_str());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(platform::FileWrite(f, "new", 3), 3);
    const std::string before = kstest::ReadFile(c.target);
    int err = 0;
    const int done = platform::CommitTemporary(f, true, tmp.c_str(), c.target.c_str(), &err);
    EXPECT_FALSE(kstest::FileExists(tmp));
    if (c.replaced) {
      EXPECT_EQ(done, platform::kReplaced) << std::strerror(err);
      EXPECT_EQ(kstest::ReadFile(c.target), "new");
    } else {
      EXPECT_EQ(done, platform::kNotReplaced);
      EXPECT_EQ(err, EPERM);
      EXPECT_EQ(kstest::ReadFile(c.target), before);
    }
  }
  EXPECT_EQ(kstest::ReadFile(read), "old " + read);  // the link's file too
}

}  // namespace
