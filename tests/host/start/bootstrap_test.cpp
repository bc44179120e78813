// The edition bootstrap: every fatal dialog of both editions, the mounted
// and headless lines, the unknown-release warning, and the two diagnostic
// services (verbose switch, UI log).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/edition.h"
#include "editions/editions.h"
#include "host/platform/verbose.h"
#include "tests/host/start/disc_fixtures.h"

using ksdisc::BootVariant;
using ksdisc::Release;
using kstest::Literal;
using kstest::MakeImage;
using kstest::ScopedEnv;
using kstest::TempDir;

// Runs PC_Bootstrap against disc images made in a temporary folder and checks each outcome by its
// stderr text and exit code. Fatal dialogs exit with code 1, a GPU replay named in the
// configuration exits with code 2, and a good image prints a mount line and a headless line. The
// same source builds once per edition: the KS_EDITION_NAME macros give each edition its own suite
// names, and kJapanese picks that edition's expected text. Death tests use the fast style, so the
// forked child sees the fixture's folder and environment. The DiagServices tests check the verbose
// switch and the UI log on their own.
#define Bootstrap KS_EDITION_NAME(Bootstrap)
#define BootstrapDeath KS_EDITION_NAME(BootstrapDeath)
#define DiagServices KS_EDITION_NAME(DiagServices)

namespace KS_EDITION_NS {
namespace {

// The foreign release for this build is USA in the Japanese build and Japan in the others. Asia is
// added only in the wrong-region test, because it sits in the USA/Asia family.
const Release kOtherRelease = kJapanese ? Release::Usa : Release::Japan;

// Builds the exact dialog block PC_Bootstrap prints before exiting. Literal is needed because
// EXPECT_EXIT treats its third argument as a regex, so dots, parentheses and the path must match
// as written.
std::string FatalText(const std::string& title, const std::string& message, const std::string& path) {
  return Literal("\n*** " + title + " ***\n" + message + "\nDisc path tried: " + path + "\n");
}

// Used for boots that return normally; the captured text holds every stderr line, including the
// PC_Gpu line that the headless message refers to.
std::string RunBootstrap(const std::string& path) {
  testing::internal::CaptureStderr();
  PC_Bootstrap(path.c_str());
  return testing::internal::GetCapturedStderr();
}

class Bootstrap : public ::testing::Test {
 protected:
  // Death tests fork in place, so the child sees this test's folder.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
  // A fresh folder per test, so image paths in the expected text differ between tests and cannot
  // collide.
  TempDir dir;
  // Unsets KS_GPU_REPLAY for each test, so a value in the runner's environment cannot send
  // PC_Bootstrap down the replay path shown in the GpuReplay test.
  ScopedEnv replay{"KS_GPU_REPLAY", nullptr};
};
using BootstrapDeath = Bootstrap;

TEST_F(BootstrapDeath, MissingImageShowsTheEditionsNotFoundDialog) {
  // The "game" folder is never created, so this path cannot be opened.
  const std::string path = dir / "game/none.bin";
  const char* text =
      kJapanese ? "Could not open a game disc image.\n\nPut your Kestrune Japan (SLPM-99214) .bin file in a \"game\" "
                  "folder next to the executable (or right beside it), or set the disc path via KS_DISC_IMAGE in "
                  "kestrune.ini (or the environment)."
                : "Could not open a game disc image.\n\nPut your Kestrune USA (SLUS-93120) / Asia (SCPS-97305) .bin "
                  "file in a \"game\" folder next to the executable (or right beside it), or set the disc path via "
                  "KS_DISC_IMAGE in kestrune.ini (or the environment).";
  EXPECT_EXIT(PC_Bootstrap(path.c_str()), testing::ExitedWithCode(1),
              FatalText("Kestrune - disc image not found", text, path));
}

// The image is valid except for its length: SetSizeAdjust(1) leaves the size at a whole number of
// 2352-byte sectors plus 1, which is what the truncation check rejects.
TEST_F(BootstrapDeath, ImageOfWholeSectorsPlusOneByteIsIncomplete) {
  ksdisc::DiscBuilder d;
  d.SetBoot(kOwnRelease);
  d.SetSizeAdjust(1);
  const std::string path = kstest::WriteImage(dir / "cut.bin", d);
  EXPECT_EXIT(PC_Bootstrap(path.c_str()), testing::ExitedWithCode(1),
              FatalText("Kestrune - disc image is incomplete",
                        "This disc image looks TRUNCATED: its size is not a whole number of raw CD sectors (2352 "
                        "bytes), which usually means the file was only partially copied or downloaded.\n\nRe-copy or "
                        "re-dump your Kestrune disc and try again.",
                        path));
}

TEST_F(BootstrapDeath, OtherEditionsReleaseIsTheWrongRegion) {
  const char* text =
      kJapanese ? "This is the USA/Asia Kestrune disc, but this build runs the JAPANESE (SLPM-99214) game.\n\nSupply "
                  "a Kestrune Japan (SLPM-99214) .bin, or use the USA/Asia build with this disc."
                : "This is the JAPANESE Kestrune disc (SLPM-99214), but this build runs the USA/Asia game.\n\nSupply "
                  "a Kestrune USA (SLUS-93120) or Asia (SCPS-97305) .bin, or use the Japanese-region build with this "
                  "disc.";
  std::vector<Release> others = {kOtherRelease};
  // The Japanese build must reject both USA and Asia discs; the USA/Asia build rejects only Japan,
  // since Asia is one of its own.
  if (kJapanese) others.push_back(Release::Asia);
  for (Release r : others) {
    // Each image is named after its serial, and the serial is streamed into the failure message,
    // so a failing case names its release.
    const std::string path = MakeImage(dir / (std::string(ksdisc::ReleaseSerial(r)) + ".bin"), r);
    EXPECT_EXIT(PC_Bootstrap(path.c_str()), testing::ExitedWithCode(1),
                FatalText("Kestrune - wrong region disc", text, path))
        << ksdisc::ReleaseSerial(r);
  }
}

TEST_F(BootstrapDeath, EmptyImageOrOneWithoutBootExecutableIsTheWrongDisc) {
  const char* text =
      kJapanese ? "This does not look like a Kestrune disc image: the boot executable signature is missing.\n\nUse a "
                  "raw .bin dump of Kestrune Japan (SLPM-99214) -- not a different game or a .cue/.iso file."
                : "This does not look like a Kestrune disc image: the boot executable signature is missing.\n\nUse a "
                  "raw .bin dump of Kestrune USA (SLUS-93120) / Asia (SCPS-97305) -- not a different game or a "
                  ".cue/.iso file.";
  // A zero-byte file and an own-release image lacking the boot executable must both produce the
  // same wrong-disc dialog, not the truncation dialog.
  const std::string empty = dir / "empty.bin";
  kstest::WriteFile(empty, "");
  const std::string noExe = MakeImage(dir / "noexe.bin", kOwnRelease, BootVariant::NoBootExe);
  for (const std::string& path : {empty, noExe}) {
    EXPECT_EXIT(PC_Bootstrap(path.c_str()), testing::ExitedWithCode(1),
                FatalText("Kestrune - wrong disc image", text, path))
        << path;
  }
}

TEST_F(BootstrapDeath, GpuReplayFromTheConfigurationReplacesTheBootstrap) {
  // No disc is opened: the replay's own status ends the process.
  ScopedEnv trace("KS_GPU_REPLAY", (dir / "missing.kst").c_str());
  // The replay file does not exist, and exit code 2 comes from the replay itself. The empty
  // pattern matches any stderr, so only the exit code is checked.
  EXPECT_EXIT(PC_Bootstrap((dir / "no-disc.bin").c_str()), testing::ExitedWithCode(2), "");
}

TEST_F(Bootstrap, OwnReleaseMountsWithItsLabelAndRunsHeadless) {
  std::vector<std::pair<Release, std::string>> cases = {{kOwnRelease, ""}};
  // The Japanese build has one case, Japan. Other builds replace the list and check that USA and
  // Asia each get their own label.
  if (kJapanese) cases[0].second = "Japan (SLPM-99214)";
  else cases = {{Release::Usa, "USA (SLUS-93120)"}, {Release::Asia, "Asia (SCPS-97305)"}};
  for (const auto& [release, label] : cases) {
    const std::string path = MakeImage(dir / (label + ".bin"), release);
    const std::string out = RunBootstrap(path);
    // The label in brackets must be the one for the mounted release, right after the quoted path.
    EXPECT_NE(out.find("PC_Bootstrap: mounted disc image '" + path + "' [" + label + "]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("PC_Gpu: "), std::string::npos) << out;
    // Under the test there is no window, so every successful boot must take the headless path.
    EXPECT_NE(out.find("PC_Bootstrap: no window -- running headless (reason on the PC_Gpu line above); the game will "
                       "run normally but present nothing\n"),
              std::string::npos)
        << out;
    // A recognised release must not print the unknown-release warning.
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
  }
}

TEST_F(Bootstrap, ImageThatBootsButIsNoKnownReleaseWarnsAndRunsOn) {
  const std::string path = MakeImage(dir / "odd.bin", kOwnRelease, BootVariant::UnknownName);
  const std::string out = RunBootstrap(path);
  const std::string warning =
      kJapanese ? "PC_Bootstrap: WARNING: this disc boots like Kestrune Japan (SLPM-99214) but is not a recognized "
                  "release -- expect incorrect behavior.\n"
                : "PC_Bootstrap: WARNING: this disc boots like Kestrune USA (SLUS-93120) / Asia (SCPS-97305) but is "
                  "not a recognized release -- expect incorrect behavior.\n";
  // The unknown name gives the label "[unrecognized]". The warning must follow on the very next
  // line, naming the edition's family, and the boot then goes on to headless.
  EXPECT_NE(out.find("PC_Bootstrap: mounted disc image '" + path + "' [unrecognized]\n" + warning), std::string::npos)
      << out;
  EXPECT_NE(out.find("running headless"), std::string::npos) << out;
}

TEST(DiagServices, VerboseIsOnForANonZeroNumberOnly) {
  // The answer is read once; each value runs in its own child.
  struct Case {
    const char* value;
    int expected;
  } cases[] = {{nullptr, 0}, {"0", 0}, {"abc", 0}, {"2", 1}, {"1", 1}};
  // Each value runs in its own child, because the answer is read once per process. The child reads
  // PC_Verbose, flips KS_VERBOSE, and reads again. It exits with 10 plus the first answer when the
  // second read agrees, and 99 when it does not. For "2", the first read gives 1, KS_VERBOSE
  // becomes "0", and the second read still gives 1, so the exit code is 11. For "abc", the first
  // read gives 0 and the exit code is 10.
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          ScopedEnv v("KS_VERBOSE", c.value);
          const int first = PC_Verbose();
          setenv("KS_VERBOSE", first ? "0" : "1", 1);  // later changes are not seen
          exit(first == PC_Verbose() ? 10 + first : 99);
        },
        testing::ExitedWithCode(10 + c.expected), "")
        << (c.value ? c.value : "(unset)");
  }
}

// Runs `rows` calls of PC_UiLog in a fresh folder with KS_UI_LOG set to
// `value`; returns the log file's text, or "<none>".
std::string UiLogAfter(const char* value, int rows) {
  // The log is written as ks_ui_log.txt in the working directory, so the working directory is
  // moved into a fresh folder to keep runs apart.
  TempDir dir;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  {
    // The scope restores KS_UI_LOG before the file is read, so later tests do not inherit it.
    ScopedEnv v("KS_UI_LOG", value);
    for (int i = 0; i < rows; ++i) PC_UiLog("prim2", i, -1, 2, 3, 4, 5, 6, -7);
  }
  fflush(nullptr);  // the log stays open; its tail may still be buffered
  // The working directory is restored before reading; dir gives absolute paths, so the read does
  // not depend on it.
  std::filesystem::current_path(cwd);
  return kstest::FileExists(dir / "ks_ui_log.txt") ? kstest::ReadFile(dir / "ks_ui_log.txt") : "<none>";
}

TEST(DiagServices, UiLogSetToOneWritesTheHeaderAndAtMost4001Rows) {
  const std::string log = UiLogAfter("1", 4100);
  // rfind at position 0 is a prefix test: the header must come first, then row 0, then the start
  // of row 1.
  EXPECT_EQ(log.rfind("tag,a,b,c,d,e,f,g,h\nprim2,0,-1,2,3,4,5,6,-7\nprim2,1,-1,", 0), 0u) << log.substr(0, 80);
  // The log gets 4100 calls but keeps 4001 rows, numbered 0 to 4000. With the header line that
  // makes 4002 newlines.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1 + 4001);
  EXPECT_NE(log.find("\nprim2,4000,-1,2,3,4,5,6,-7\n"), std::string::npos);
  EXPECT_EQ(log.find("prim2,4001,"), std::string::npos);
}

TEST(DiagServices, UiLogSetToAnythingButOneWritesNoFile) {
  EXPECT_EQ(UiLogAfter("yes", 10), "<none>");
}

}  // namespace
}  // namespace KS_EDITION_NS
