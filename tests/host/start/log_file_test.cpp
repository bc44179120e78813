// The logs written a line at a time (platform::OpenLogFile): a file of their
// own is emptied or added to, while a link, a FIFO, a folder or a file the
// process reads is refused in one line and left exactly as it was; an
// earlier run's log is removed only when it is no input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/platform/log_file.h"
#include "host/platform/platform.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(LogFile, WritesItsOwnFileAndRefusesEveryOtherKind) {
  enum class Put { Nothing, OldLog, Link, Fifo, Folder, Input, MissingFolder };
  const struct {
    const char* what;
    Put put;
    bool append;
    const char* refusal;  // null: opened (or, for a missing folder, silently not)
    const char* after;    // the log's bytes after one line is written
  } cases[] = {
      {"a new log", Put::Nothing, false, nullptr, "line\n"},
      {"an earlier run's log", Put::OldLog, false, nullptr, "line\n"},
      {"a log added to", Put::OldLog, true, nullptr, "old\nline\n"},
      {"a link", Put::Link, false, "it is a link", nullptr},
      {"a link, added to", Put::Link, true, "it is a link", nullptr},
      {"a FIFO", Put::Fifo, false, "it is a FIFO", nullptr},
      {"a folder", Put::Folder, false, "it is a folder", nullptr},
      {"a file the process reads", Put::Input, false, "it is a file this program reads", nullptr},
      {"a file the process reads, added to", Put::Input, true, "it is a file this program reads", nullptr},
      {"a missing folder", Put::MissingFolder, false, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kstest::TempDir dir;
    std::string log = dir / "ks_test_log.txt";
    const std::string victim = dir / "victim";
    kstest::WriteFile(victim, "kept\n");
    switch (c.put) {
      case Put::Nothing: break;
      case Put::OldLog: kstest::WriteFile(log, "old\n"); break;
      case Put::Link: fs::create_symlink(victim, log); break;
      case Put::Fifo: ASSERT_EQ(mkfifo(log.c_str(), 0644), 0); break;
      case Put::Folder: fs::create_directory(log); break;
      case Put::Input: {
        fs::create_hard_link(victim, log);
        FILE* in = platform::OpenInputFile(victim.c_str(), platform::InputKind::RegularFile);
        ASSERT_NE(in, nullptr);
        std::fclose(in);
        break;
      }
      case Put::MissingFolder: log = dir / "missing/ks_test_log.txt"; break;
    }
    testing::internal::CaptureStderr();
    bool refused = false;
    FILE* f = platform::OpenLogFile(log.c_str(), c.append, &refused);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(refused, c.refusal != nullptr);
    if (c.refusal) {
      EXPECT_EQ(f, nullptr);
      EXPECT_EQ(err, "[log] not writing '" + log + "': " + c.refusal + "\n");
    } else {
      EXPECT_EQ(err, "");
    }
    if (f) {
      std::fputs("line\n", f);
      std::fclose(f);
    }
    if (c.after) EXPECT_EQ(kstest::ReadFile(log), c.after);
    EXPECT_EQ(kstest::ReadFile(victim), "kept\n");
    if (c.put == Put::Link) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(log)));
  }
}

TEST(LogFile, AnEarlierRunsLogIsRemovedUnlessTheProcessReadsIt) {
  kstest::TempDir dir;
  const std::string plain = dir / "plain.txt", link = dir / "link.txt", input = dir / "input.txt",
                    victim = dir / "victim", folder = dir / "folder";
  kstest::WriteFile(plain, "old\n");
  kstest::WriteFile(victim, "kept\n");
  kstest::WriteFile(input, "read\n");
  fs::create_symlink(victim, link);
  fs::create_directory(folder);
  FILE* in = platform::OpenInputFile(input.c_str(), platform::InputKind::RegularFile);
  ASSERT_NE(in, nullptr);
  std::fclose(in);
  for (const std::string& p : {plain, link, input, folder}) platform::DiscardLogFile(p.c_str());
  EXPECT_FALSE(kstest::FileExists(plain));
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
  EXPECT_EQ(kstest::ReadFile(victim), "kept\n");
  EXPECT_EQ(kstest::ReadFile(input), "read\n");
  EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
