#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/edition.h"
#include "host/start/config.h"
#include "host/start/config_writer.h"
#include "tests/support/test_support.h"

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

struct WriteCase {
  const char* name;
  const char* before;  // null: no file
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class IniWriter : public Ini, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWriter, RewritesTheFileAsExpected) {
  const WriteCase& c = GetParam();
  if (c.before) WriteFile(Path(), c.before);
  EXPECT_EQ(PC_ConfigWriteKey(c.section, c.key, c.value), 1);
  EXPECT_EQ(ReadFile(Path()), c.after);
  EXPECT_FALSE(kstest::FileExists(dir / "kestrune.ini.tmp"));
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
        WriteCase{"EmptySectionNameIsNeverFound", "[]\nKS_A=1\n", "", "KS_B", "2", "[]\nKS_A=1\nKS_B=2\n"}),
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
  EXPECT_EQ(ReadFile(Path()), "KS_A=1\n");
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

TEST_F(Ini, WriterOnAFullDiskKeepsTheOldFile) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  WriteFile(Path(), "KS_A=1\n");
  // The temporary file is a link to /dev/full: every write fails.
  ASSERT_EQ(symlink("/dev/full", (dir / "kestrune.ini.tmp").c_str()), 0);
  EXPECT_EQ(PC_ConfigWriteKey("video", "KS_A", std::string(8192, '9').c_str()), 0);
  EXPECT_EQ(ReadFile(Path()), "KS_A=1\n");
}

TEST_F(Ini, WrittenValueIsReadAtTheNextStart) {
  ScopedEnv clear("KS_REGION", nullptr);
  ASSERT_EQ(PC_ConfigWriteKey("region", "KS_REGION", "jp"), 1);
  testing::internal::CaptureStderr();
  PC_Config();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Env("KS_REGION"), "jp");
}

}  // namespace
}  // namespace KS_EDITION_NS
