#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/config.h"
#include "host/start/config_writer.h"
#include "tests/support/other_process.h"
#include "tests/support/test_support.h"
#include "tools/common/file_faults.h"

using kstest::ReadFile;
using kstest::ScopedEnv;
using kstest::TempDir;
using kstest::WriteFile;

// Suite names differ per edition copy.
#define Ini KS_EDITION_NAME(Ini)
#define IniWriter KS_EDITION_NAME(IniWriter)

namespace KS_EDITION_NS {
namespace {

class Ini : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedEnv deploy{"KS_DEPLOY_DIR", dir.path().c_str()};
  std::string Path() { return dir / "kestrune.ini"; }
  // Reads the file into the environment, returning what was printed.
  std::string Import(const std::string& text) {
    WriteFile(Path(), text);
    testing::internal::CaptureStderr();
    PC_Config();
    return testing::internal::GetCapturedStderr();
  }
  std::string Env(const char* name) {
    const char* v = getenv(name);
    return v ? v : "<unset>";
  }
  // The deployment folder's entries, sorted.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(Ini, ReaderImportsKsKeysTheEnvironmentLacks) {
  ScopedEnv a("KS_SCALE", nullptr), b("KS_FULLSCREEN", "0"), c("KS_LANG", nullptr), d("OTHER", nullptr);
  std::string out = Import(
      "; comment\n"
      "# another\n"
      "  [video]  trailing\n"
      "\t KS_SCALE = 3 ; window\r\n"
      "KS_FULLSCREEN=1\n"
      "KS_SCALE=4\n"
      "OTHER=1\n"
      "[language\n"
      "KS_LANG=fr\n");
  EXPECT_EQ(Env("KS_SCALE"), "3");            // first occurrence wins, comment and CR dropped
  EXPECT_EQ(Env("KS_FULLSCREEN"), "0");       // the environment wins
  EXPECT_EQ(Env("KS_LANG"), "fr");            // sections only group keys
  EXPECT_EQ(Env("OTHER"), "<unset>");         // only KS_ keys
  EXPECT_EQ(out, "PC_Config: KS_SCALE=3 (from kestrune.ini)\nPC_Config: KS_LANG=fr (from kestrune.ini)\n");
}

TEST_F(Ini, ReaderValueRules) {
  struct Case {
    const char* line;
    const char* key;
    const char* value;  // null: not imported
  } cases[] = {
      {"KS_HD_PACK=D:\\hd#2\n", "KS_HD_PACK", "D:\\hd#2"},
      {"KS_HDPACK=#2\n", "KS_HDPACK", nullptr},
      {"ks_scale=3\n", "ks_scale", nullptr},
      {"KS_LANGPACK=C:\\packs;old  \t\n", "KS_LANGPACK", "C:\\packs;old"},
      {"KS_VERBOSE=\n", "KS_VERBOSE", nullptr},
      {"  ;KS_TILELOG=1\n", "KS_TILELOG", nullptr},
      {"[KS_CAM_OSD=1]\n", "KS_CAM_OSD", nullptr},
  };
  for (const Case& c : cases) {
    ScopedEnv clear(c.key, nullptr);
    Import(c.line);
    EXPECT_EQ(Env(c.key), c.value ? c.value : "<unset>") << c.line;
  }
}

TEST_F(Ini, ReaderWithoutFileOrFolderDoesNothing) {
  ScopedEnv a("KS_SCALE", nullptr);
  testing::internal::CaptureStderr();
  PC_Config();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Env("KS_SCALE"), "<unset>");
}

TEST_F(Ini, LineHelpers) {
  const char* comment = nullptr;
  EXPECT_EQ(PC_IniLineHasKey("  ; KS_SCALE = 2 ; default\n", "KS_SCALE", &comment), 1);
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(std::string(comment), "; default\n");
  EXPECT_EQ(PC_IniLineHasKey("KS_SCALE2=1", "KS_SCALE", nullptr), 0);
  EXPECT_EQ(PC_IniLineHasKey("KS_SCALE=C:\\a#b", "KS_SCALE", &comment), 1);
  EXPECT_EQ(std::string(comment), "#b");  // the writer's comment rule: any mark after '='
  char name[128];
  EXPECT_EQ(PC_IniSectionName(" [Video] x", name), 1);
  EXPECT_STREQ(name, "Video");
  EXPECT_EQ(PC_IniSectionName("[]", name), 1);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(PC_IniSectionName("[open", name), 0);
  std::string longName = "[" + std::string(200, 'n') + "]";
  EXPECT_EQ(PC_IniSectionName(longName.c_str(), name), 1);
  EXPECT_EQ(std::string(name).size(), 127u);
}

// A line longer than the reader takes is ignored whole, with one line naming
// it: read in pieces, the tail of a comment became a setting and a long value
// was cut to another path.
TEST_F(Ini, ReaderIgnoresLongLinesWholeAndNamesThem) {
  ScopedEnv a("KS_SMOKE_LINGER", nullptr), b("KS_LANGPACK", nullptr), c("KS_SCALE", nullptr), d("KS_HD_PACK", nullptr);
  const std::string longComment = "; " + std::string(1990, 'x') + " KS_SMOKE_LINGER=150\n";
  const std::string longValue = "KS_LANGPACK=/packs/" + std::string(2000, 'p') + "\n";
  const std::string limit = "KS_HD_PACK=" + std::string(kIniLineMax - 11, 'h') + "\r\n";  // exactly the limit
  const std::string out = Import("KS_SCALE=2\n" + longComment + longValue + limit + "[" + std::string(600, 's') + "]\n");
  EXPECT_EQ(Env("KS_SMOKE_LINGER"), "<unset>");
  EXPECT_EQ(Env("KS_LANGPACK"), "<unset>");
  EXPECT_EQ(Env("KS_SCALE"), "2");
  EXPECT_EQ(Env("KS_HD_PACK"), std::string(kIniLineMax - 11, 'h'));
  EXPECT_EQ(out,
            "PC_Config: KS_SCALE=2 (from kestrune.ini)\n"
            "PC_Config: kestrune.ini line 2 is longer than 511 characters -- ignored\n"
            "PC_Config: kestrune.ini line 3 is longer than 511 characters -- ignored\n"
            "PC_Config: KS_HD_PACK=" + std::string(kIniLineMax - 11, 'h') + " (from kestrune.ini)\n"
            "PC_Config: kestrune.ini line 5 is longer than 511 characters -- ignored\n");
}

// CPU time of this process so far, in seconds.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A million keys: every one imported, the first of a repeated key winning, in
// time linear in the file (setenv per key made it quadratic: minutes). The
// cost is compared with a tenth of the file read in the same process: ten
// times the keys must cost well under the hundred times a quadratic reader
// takes, on a fast machine or a slow one.
TEST_F(Ini, ReaderCostOfAMillionKeysIsLinearInTheFile) {
  struct Run {
    const char* prefix;
    int keys;
    double seconds;
    std::string said;
  } runs[] = {{"KS_T", 100000, 0, ""}, {"KS_K", 1000000, 0, ""}};
  for (Run& run : runs) {
    std::string text;
    text.reserve(static_cast<size_t>(run.keys) * 14);
    for (int i = 0; i < run.keys; ++i)
      text += run.prefix + std::to_string(i) + "=" + std::to_string(i % 7 + 1) + "\n";
    text += std::string(run.prefix) + "0=9\n";
    WriteFile(Path(), text);
    const double start = CpuSeconds();
    testing::internal::CaptureStderr();
    PC_Config();
    run.said = testing::internal::GetCapturedStderr();
    run.seconds = CpuSeconds() - start;
  }
  for (const Run& run : runs) {
    const std::string p = run.prefix, last = std::to_string(run.keys - 1);
    EXPECT_EQ(Env((p + "0").c_str()), "1") << p;
    EXPECT_EQ(Env((p + last).c_str()), std::to_string((run.keys - 1) % 7 + 1)) << p;
    EXPECT_NE(run.said.find("PC_Config: " + p + "99=2 (from kestrune.ini)\nPC_Config: " +
                            std::to_string(run.keys - 100) + " more keys from kestrune.ini (not listed)\n"),
              std::string::npos)
        << p;
  }
  const Run& tenth = runs[0];
  const Run& whole = runs[1];
  // Linear: about 10. Quadratic: 100.
  EXPECT_LT(whole.seconds, 30 * tenth.seconds)
      << whole.seconds << " s of CPU for " << whole.keys << " keys, " << tenth.seconds << " s for " << tenth.keys;
  // The environment still takes changes as usual.
  ScopedEnv later("KS_K5", "x");
  EXPECT_EQ(Env("KS_K5"), "x");
}

// Files the reader must not take: a FIFO would block the start, a file past
// the limit would be read for minutes. The writer leaves both alone.
TEST_F(Ini, SpecialAndOversizedFilesAreRefusedByBothSides) {
  ScopedEnv a("KS_SCALE", nullptr);
  ASSERT_EQ(mkfifo(Path().c_str(), 0644), 0);
  testing::internal::CaptureStderr();
  PC_Config();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "PC_Config: '" + Path() + "' is not a regular file -- ignored\n");
  EXPECT_EQ(PC_ConfigWriteKey("video", "KS_SCALE", "2"), 0);
  struct stat st{};
  ASSERT_EQ(stat(Path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  unlink(Path().c_str());

  WriteFile(Path(), "KS_SCALE=3\n");
  ASSERT_EQ(truncate(Path().c_str(), kIniMaxBytes + 1), 0);  // sparse: costs no disk
  testing::internal::CaptureStderr();
  PC_Config();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "PC_Config: '" + Path() + "' is larger than 16 MiB -- ignored\n");
  EXPECT_EQ(Env("KS_SCALE"), "<unset>");
  EXPECT_EQ(PC_ConfigWriteKey("video", "KS_SCALE", "2"), 0);
  ASSERT_EQ(stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_size, kIniMaxBytes + 1);
}

struct WriteCase {
  const char* name;
  const char* before;  // null: no file
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

const std::string kLongCommented = "; KS_SCALE=2 ; " + std::string(600, 'c') + "\n";
const std::string kLongSection = "[video" + std::string(600, ' ') + "]\n";
const std::string kLongLinesBeforeText = "[video]\n" + kLongCommented + kLongSection + "KS_A=1";
const std::string kLongLinesAfterText = "[video]\n" + kLongCommented + kLongSection + "KS_A=1\nKS_SCALE=5\n";
const char* const kLongLinesBefore = kLongLinesBeforeText.c_str();
const char* const kLongLinesAfter = kLongLinesAfterText.c_str();
const std::string kLongCommentValueText(480, '5');
const char* const kLongCommentValue = kLongCommentValueText.c_str();
const char* const kLongCommentBefore = "KS_SCALE=2 ; a comment of some forty characters or so\n";
const std::string kLongCommentAfterText = "KS_SCALE=" + kLongCommentValueText + "\n";
const char* const kLongCommentAfter = kLongCommentAfterText.c_str();

class IniWriter : public Ini, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWriter, RewritesTheFileAsExpected) {
  const WriteCase& c = GetParam();
  if (c.before) WriteFile(Path(), c.before);
  EXPECT_EQ(PC_ConfigWriteKey(c.section, c.key, c.value), 1);
  EXPECT_EQ(ReadFile(Path()), c.after);
  EXPECT_EQ(Names(), std::vector<std::string>{"kestrune.ini"});  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriter,
    ::testing::Values(
        WriteCase{"ReplacesFirstMatchOnly", "KS_SCALE=2\nKS_SCALE=4\n", "video", "KS_SCALE", "5",
                  "KS_SCALE=5\nKS_SCALE=4\n"},
        WriteCase{"UncommentsAndKeepsTheComment", "[video]\n; KS_SCALE=2 ; default  \r\nKS_X=1\n", "video", "KS_SCALE",
                  "5", "[video]\nKS_SCALE=5    ; default\nKS_X=1\n"},
        WriteCase{"AddsAtEndOfFirstSectionOfThatName", "[video]\nKS_A=1\n[camera]\nKS_B=1\n[video]\nKS_C=1\n",
                  "video", "KS_SCALE", "5", "[video]\nKS_A=1\nKS_SCALE=5\n[camera]\nKS_B=1\n[video]\nKS_C=1\n"},
        WriteCase{"SectionNamesIgnoreCase", "[VIDEO]\nKS_A=1", "video", "KS_SCALE", "5",
                  "[VIDEO]\nKS_A=1\nKS_SCALE=5\n"},
        WriteCase{"MissingFile", nullptr, "video", "KS_SCALE", "5", "\n[video]\nKS_SCALE=5\n"},
        WriteCase{"MissingFileNoSection", nullptr, nullptr, "KS_SCALE", "5", "KS_SCALE=5\n"},
        WriteCase{"NewSectionAfterUnterminatedLastLine", "KS_A=1", "region", "KS_REGION", "jp",
                  "KS_A=1\n\n[region]\nKS_REGION=jp\n"},
        WriteCase{"EmptySectionNameIsNeverFound", "[]\nKS_A=1\n", "", "KS_B", "2", "[]\nKS_A=1\nKS_B=2\n"},
        // Lines the reader ignores are copied whole and never matched.
        WriteCase{"LongLinesCopiedNotMatched", kLongLinesBefore, "video", "KS_SCALE", "5", kLongLinesAfter},
        WriteCase{"CommentDroppedWhenTheLineWouldGrowTooLong", kLongCommentBefore, "video", "KS_SCALE",
                  kLongCommentValue, kLongCommentAfter}),
    [](const ::testing::TestParamInfo<WriteCase>& i) { return std::string(i.param.name); });

TEST_F(Ini, WriterRefusesLineBreaksAndNulAndKeepsTheFile) {
  WriteFile(Path(), "KS_A=1\n");
  EXPECT_EQ(PC_ConfigWriteKey("video", "KS_A", "2\nKS_GPU_REPLAY=/tmp/x"), 0);
  EXPECT_EQ(PC_ConfigWriteKey("video", "KS_A", "2\r"), 0);
  EXPECT_EQ(PC_ConfigWriteKey("video", "KS_A\n", "2"), 0);
  EXPECT_EQ(PC_ConfigWriteKey("vid\neo", "KS_A", "2"), 0);
  EXPECT_EQ(PC_ConfigWriteKeyView("video", "KS_A", std::string_view("2\0x", 3)), 0);
  EXPECT_EQ(PC_ConfigWriteKey("video", nullptr, "2"), 0);
  EXPECT_EQ(PC_ConfigWriteKey("video", "KS_A", nullptr), 0);
  // A value whose line the reader would ignore at the next start.
  EXPECT_EQ(PC_ConfigWriteKey("video", "KS_A", std::string(kIniLineMax - 4, '9').c_str()), 0);
  EXPECT_EQ(ReadFile(Path()), "KS_A=1\n");
  EXPECT_EQ(PC_ConfigWriteKey("video", "KS_A", std::string(kIniLineMax - 5, '9').c_str()), 1);
  EXPECT_EQ(ReadFile(Path()), "KS_A=" + std::string(kIniLineMax - 5, '9') + "\n");
}

TEST_F(Ini, WriterInAReadOnlyFolderFailsAndKeepsTheFile) {
  if (geteuid() == 0) {
    // root ignores folder permissions; a missing folder fails the same way.
    ScopedEnv gone("KS_DEPLOY_DIR", (dir / "no-such-folder").c_str());
    EXPECT_EQ(PC_ConfigWriteKey("video", "KS_A", "2"), 0);
    return;
  }
  WriteFile(Path(), "KS_A=1\n");
  chmod(dir.path().c_str(), 0555);
  EXPECT_EQ(PC_ConfigWriteKey("video", "KS_A", "2"), 0);
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(ReadFile(Path()), "KS_A=1\n");
}

// A full or failing disk at each file operation of a write in turn: until
// the rename the old file stays whole and no temporary file is left; the
// folder's sync, after it, leaves the new file reported as not made
// durable. Each says why in one line, and gives its errno.
TEST_F(Ini, WriterOnAFullDiskKeepsTheOldFile) {
  const std::string before = "KS_A=1\n", value(500, '9'), after = "KS_A=" + value + "\n";
  std::vector<kstools::FileFaults::Op> ops;
  {
    WriteFile(Path(), before);
    kstools::FileFaults recorder(kstools::FileFaults::Action::None, 0, true);
    ASSERT_EQ(PC_ConfigWriteKey("video", "KS_A", value.c_str()), kConfigWritten);
    ops = recorder.Log();
  }
  ASSERT_FALSE(ops.empty());
  ASSERT_EQ(ops.back().name, "syncFolder");
  for (const int error : {ENOSPC, EIO}) {
    for (std::size_t k = 1; k <= ops.size(); ++k) {
      const std::string where = std::string(std::strerror(error)) + " at " + ops[k - 1].name + " " + std::to_string(k);
      WriteFile(Path(), before);
      int err = 0, result = -1;
      testing::internal::CaptureStderr();
      {
        kstools::FileFaults faults(kstools::FileFaults::Action::Fail, static_cast<long>(k), false, error);
        result = PC_ConfigWriteKey("video", "KS_A", value.c_str(), &err);
      }
      const std::string log = testing::internal::GetCapturedStderr();
      const bool last = k == ops.size();
      EXPECT_EQ(result, last ? kConfigWrittenNotDurable : kConfigNotWritten) << where;
      EXPECT_EQ(ReadFile(Path()), last ? after : before) << where;
      EXPECT_EQ(err, error) << where;
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << where << ": " << log;
      EXPECT_NE(log.find(std::strerror(error)), std::string::npos) << where << ": " << log;
      EXPECT_EQ(Names(), std::vector<std::string>{"kestrune.ini"}) << where;
    }
  }
}

// A write ended at any of its file operations (as by a crash) may leave
// its temporary file; the next write, of another run, removes it. Only
// plain files of ours named as a temporary of kestrune.ini go.
TEST_F(Ini, TheNextWriteRemovesWhatAnEndedOneLeft) {
  long count = 0;
  {
    kstools::FileFaults counter;
    ASSERT_EQ(PC_ConfigWriteKey("video", "KS_A", "1"), kConfigWritten);
    count = counter.Count();
  }
  for (long k = 1; k <= count; ++k) {
    {
      kstools::FileFaults faults(kstools::FileFaults::Action::Halt, k);
      testing::internal::CaptureStderr();
      PC_ConfigWriteKey("video", "KS_A", "2");
      testing::internal::GetCapturedStderr();
    }
    // Another run's name for what this one left.
    for (const std::string& n : Names())
      if (n.starts_with(".kestrune.ini.tmp."))
        std::filesystem::rename(dir / n, dir / (".kestrune.ini.tmp." + kstest::kEndedPid));
    ASSERT_EQ(PC_ConfigWriteKey("video", "KS_A", "3"), kConfigWritten) << k;
    EXPECT_EQ(Names(), std::vector<std::string>{"kestrune.ini"}) << "ended at " << k;
  }
  TempDir outside;
  WriteFile(outside / "theirs", "x");
  std::filesystem::create_symlink(outside / "theirs", dir / ".kestrune.ini.tmp.77");
  std::filesystem::create_directory(dir / ".kestrune.ini.tmp.78");
  WriteFile(dir / ".other.ini.tmp.79", "x");
  WriteFile(dir / "kestrune.ini.tmp.80", "x");  // not hidden: no name of ours
  WriteFile(dir / (".kestrune.ini.tmp." + kstest::kEndedPid), "x");
  // Another running process's temporary is its writer's, not a leftover.
  kstest::OtherProcess writer;
  WriteFile(dir / (".kestrune.ini.tmp." + writer.pid()), "x");
  ASSERT_EQ(PC_ConfigWriteKey("video", "KS_A", "4"), kConfigWritten);
  std::vector<std::string> kept = {".kestrune.ini.tmp.77", ".kestrune.ini.tmp.78", ".kestrune.ini.tmp." + writer.pid(),
                                   ".other.ini.tmp.79", "kestrune.ini", "kestrune.ini.tmp.80"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(), kept);
  EXPECT_EQ(ReadFile(outside / "theirs"), "x");
}

TEST_F(Ini, WrittenValueIsReadAtTheNextStart) {
  ScopedEnv clear("KS_REGION", nullptr);
  ASSERT_EQ(PC_ConfigWriteKey("region", "KS_REGION", "jp"), 1);
  testing::internal::CaptureStderr();
  PC_Config();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Env("KS_REGION"), "jp");
}

// The reader's memory: a block only for keys it imports, every block kept by
// the process (the environment points into them), none made for a file whose
// keys are all refused. A block made and then dropped for a refused key was a
// 64 KiB leak per start.
TEST_F(Ini, ReaderMakesABlockOnlyForKeysItImports) {
  ScopedEnv a("KS_BLOCK_A", nullptr), b("KS_BLOCK_B", nullptr), c("KS_BLOCK_C", "set");
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "KS_BLOCK_MANY_" + std::to_string(i) + "=" + std::string(20, 'v') + "\n";
  struct Case {
    const char* name;
    std::string text;
    std::size_t blocks;
  } cases[] = {
      {"every key set already", "KS_DEPLOY_DIR=elsewhere\nKS_BLOCK_C=file\n", 0},
      {"no KS_ key", "OTHER=1\n[video]\n; KS_BLOCK_A=1\n", 0},
      {"a key, then the same key again", "KS_BLOCK_A=1\nKS_BLOCK_A=2\nKS_DEPLOY_DIR=x\n", 1},
      // 5000 entries of 37 to 40 bytes, some 194 KiB: four 64 KiB blocks;
      // the refusals after them take none.
      {"many keys", many + "KS_BLOCK_A=3\nKS_BLOCK_C=x\n", 4},
  };
  for (const Case& c : cases) {
    const std::size_t before = PC_ConfigImportBlocks();
    Import(c.text);
    EXPECT_EQ(PC_ConfigImportBlocks() - before, c.blocks) << c.name;
  }
  EXPECT_EQ(Env("KS_BLOCK_A"), "1");
  EXPECT_EQ(Env("KS_BLOCK_C"), "set");
  EXPECT_EQ(Env("KS_BLOCK_MANY_4999"), std::string(20, 'v'));
  // A second file once the first's keys are gone takes its own block; the
  // first's stays held, however it is unset.
  unsetenv("KS_BLOCK_A");
  const std::size_t before = PC_ConfigImportBlocks();
  Import("KS_BLOCK_A=4\n");
  EXPECT_EQ(PC_ConfigImportBlocks() - before, 1u);
  EXPECT_EQ(Env("KS_BLOCK_A"), "4");
  for (int i = 0; i < 5000; ++i) unsetenv(("KS_BLOCK_MANY_" + std::to_string(i)).c_str());
}

}  // namespace
}  // namespace KS_EDITION_NS
