// Edition choice, disc search and the start-up short-circuits, each run of the
// entry in a child process (the entry ends the process).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "editions/region_main.h"
#include "tests/host/start/disc_fixtures.h"

using ksdisc::Release;
using kstest::MakeImage;
using kstest::TempDir;

namespace {

// Handed to PC_SetEditionLauncher in the child, so a launch prints one LAUNCH line and ends the
// process instead of starting the game. The line carries the edition, the image path,
// KS_DISC_BOOTED ("-" when unset) and whether each region's disc-id variable was set.
void RecordLaunch(ks::Edition e, const char* path) {
  const char* booted = getenv("KS_DISC_BOOTED");
  fprintf(stderr, "LAUNCH %s %s booted=%s us=%s asia=%s jp=%s\n", e == ks::Edition::Japan ? "jp" : "us", path,
          booted ? booted : "-", getenv("KS_DISC_ID_US") ? "y" : "n", getenv("KS_DISC_ID_ASIA") ? "y" : "n",
          getenv("KS_DISC_ID_JP") ? "y" : "n");
  // _exit skips stdio flushing, so the line is flushed here or the parent might never read it.
  fflush(stderr);
  // The exit status tells the parent which edition was launched: 11 for USA/Asia, 12 for Japan, as
  // ChoiceCase::status expects.
  _exit(e == ks::Edition::Japan ? 12 : 11);
}

// The child's exit status (-1 when it did not exit normally, as on a signal) and everything it
// wrote to standard error.
struct EntryRun {
  int status;
  std::string err;
};

// Runs PC_RegionMain in a child with the given variables (null value =
// unset) and the deployment folder.
EntryRun RunEntry(const std::string& deploy, std::vector<std::pair<const char*, const char*>> env = {}) {
  // The pipe carries the child's standard error back to the parent.
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  // Flushed before fork so output still buffered in the parent is not written a second time by the
  // child.
  fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // The child's standard error now goes into the pipe, so both the entry's messages and the
    // LAUNCH line are captured.
    dup2(fds[1], 2);
    // Every variable the entry reads is cleared first, so the parent's environment cannot sway the
    // choice. The case's pairs are applied after KS_DEPLOY_DIR, so they can also unset a variable
    // (a null value).
    for (const char* v : {"KS_DISC_IMAGE", "KS_REGION", "KS_DISC_ID", "KS_GPU_REPLAY", "APPIMAGE",
                          "KS_DISC_ID_US", "KS_DISC_ID_ASIA", "KS_DISC_ID_JP", "KS_DISC_BOOTED"}) {
      unsetenv(v);
    }
    setenv("KS_DEPLOY_DIR", deploy.c_str(), 1);
    for (auto& [k, v] : env) {
      if (v) setenv(k, v, 1);
      else unsetenv(k);
    }
    // Set before the entry runs, so whichever edition it picks ends in RecordLaunch.
    PC_SetEditionLauncher(RecordLaunch);
    char arg0[] = "kestrune";
    char* argv[] = {arg0, nullptr};
    PC_RegionMain(1, argv);
    // Reached only if PC_RegionMain returns; status 99 lets a test tell that apart from a launch
    // or a fatal exit.
    _exit(99);
  }
  // The parent closes its write end so read returns 0 once the child has exited.
  close(fds[1]);
  // The pipe is read to its end before waitpid; waiting first could hang a child whose output
  // fills the pipe.
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// The line expected when discs of both regions are found and no region decides between them.
const char* kBoth = "both regions' discs found";

// usa, asia and japan choose which images are made under game/; region and discId fill KS_REGION
// and KS_DISC_ID, with null leaving them unset.
struct ChoiceCase {
  const char* name;
  bool usa, asia, japan;
  const char* region;
  const char* discId;
  int status;           // 11 USA/Asia launched, 12 Japan launched, 1 fatal
  const char* expect;   // image launched (file name) or fatal reason
  bool bothLine;
};

// Lets gtest print a failing case by its name rather than by its bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class EditionChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Fatal cases (status 1) also check the banner and the folder that was searched.
TEST_P(EditionChoice, FollowsTheChoiceTable) {
  const ChoiceCase& c = GetParam();
  TempDir dir;
  if (c.usa) MakeImage(dir / "game/usa.bin", Release::Usa);
  if (c.asia) MakeImage(dir / "game/asia.bin", Release::Asia);
  if (c.japan) MakeImage(dir / "game/japan.bin", Release::Japan);
  EntryRun r = RunEntry(dir.path(), {{"KS_REGION", c.region}, {"KS_DISC_ID", c.discId}});
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_TRUE(Has(r.err, c.expect)) << r.err;
  EXPECT_EQ(Has(r.err, kBoth), c.bothLine) << r.err;
  if (c.status == 1) {
    EXPECT_TRUE(Has(r.err, "*** Kestrune - no disc image found ***")) << r.err;
    EXPECT_TRUE(Has(r.err, "Disc path tried: " + dir.path() + "/game")) << r.err;
  }
}

// In UsaAndJapanNoRegion no region is given, so USA/Asia launches (11) with SLUS-93120 booted and
// both US and JP disc ids set. The kBoth line is printed. An unrecognised region such as "x" is
// treated the same way.
INSTANTIATE_TEST_SUITE_P(
    Table, EditionChoice,
    ::testing::Values(
        ChoiceCase{"UsaAndAsiaPicksUsa", true, true, false, nullptr, nullptr, 11, "usa.bin booted=SLUS-93120", false},
        ChoiceCase{"DiscIdPicksAsia", true, true, false, nullptr, "SCPS-97305", 11, "asia.bin booted=SCPS-97305", false},
        ChoiceCase{"DiscIdAsiaButOnlyUsa", true, false, false, nullptr, "SCPS-97305", 11, "usa.bin", false},
        ChoiceCase{"OnlyAsia", false, true, false, nullptr, nullptr, 11, "asia.bin", false},
        ChoiceCase{"UsaAndJapanNoRegion", true, false, true, nullptr, nullptr, 11, "usa.bin booted=SLUS-93120 us=y asia=n jp=y", true},
        ChoiceCase{"UsaAndJapanRegionJapan", true, false, true, "Japan", nullptr, 12, "japan.bin booted=SLPM-99214", false},
        ChoiceCase{"UsaAndJapanRegionUs", true, false, true, "us", nullptr, 11, "usa.bin", false},
        ChoiceCase{"UsaAndJapanRegionOther", true, false, true, "x", nullptr, 11, "usa.bin", true},
        ChoiceCase{"OnlyJapanRegionUs", false, false, true, "us", nullptr, 1, "KS_REGION=us is set but no USA/Asia disc was found.", false},
        ChoiceCase{"OnlyJapanRegionOther", false, false, true, "x", nullptr, 12, "japan.bin", false},
        ChoiceCase{"OnlyJapanNoRegion", false, false, true, nullptr, nullptr, 12, "japan.bin", false},
        ChoiceCase{"OnlyUsaRegionJapan", true, false, false, "jp", nullptr, 1, "KS_REGION=jp is set but no Japanese disc was found.", false},
        ChoiceCase{"NothingAtAll", false, false, false, nullptr, nullptr, 1, "No recognized disc image was found.", false},
        ChoiceCase{"NothingRegionUs", false, false, false, "U", nullptr, 1, "KS_REGION=us is set but no USA/Asia disc was found.", false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& i) { return std::string(i.param.name); });

// The root image and game/c.bin are both valid, yet game/b.bin is launched: the game folder is
// searched before the deployment folder, and b.bin is taken before c.bin.
TEST(DiscSearch, GameFolderWinsOverTheDeploymentFolderAndFirstNameWinsInOneFolder) {
  TempDir dir;
  MakeImage(dir / "a-root.bin", Release::Usa);
  MakeImage(dir / "game/b.bin", Release::Usa);
  MakeImage(dir / "game/c.bin", Release::Usa);
  EntryRun r = RunEntry(dir.path());
  EXPECT_EQ(r.status, 11);
  EXPECT_TRUE(Has(r.err, "LAUNCH us " + dir.path() + "/game/b.bin")) << r.err;
  EXPECT_TRUE(Has(r.err, "PC_RegionMain: region USA/ASIA ('" + dir.path() + "/game/b.bin')")) << r.err;
}

// Neither x.bin.bak nor .bi is probed, so the first run is fatal; GAME.BIN is accepted.
TEST(DiscSearch, ProbesOnlyNamesEndingInBinInAnyCase) {
  TempDir dir;
  MakeImage(dir / "game/x.bin.bak", Release::Usa);
  MakeImage(dir / "game/.bi", Release::Usa);
  EXPECT_EQ(RunEntry(dir.path()).status, 1);
  MakeImage(dir / "game/GAME.BIN", Release::Usa);
  EntryRun r = RunEntry(dir.path());
  EXPECT_EQ(r.status, 11);
  EXPECT_TRUE(Has(r.err, "GAME.BIN")) << r.err;
}

// The Asia image outside the deployment folder is launched even though game/usa.bin exists.
TEST(DiscSearch, DiscImageVariableIsTheOnlyCandidate) {
  TempDir dir, elsewhere;
  MakeImage(dir / "game/usa.bin", Release::Usa);
  std::string asia = MakeImage(elsewhere / "mine.bin", Release::Asia);
  EntryRun r = RunEntry(dir.path(), {{"KS_DISC_IMAGE", asia.c_str()}});
  EXPECT_EQ(r.status, 11);
  EXPECT_TRUE(Has(r.err, "LAUNCH us " + asia)) << r.err;
}

// The named file does not exist, and game/usa.bin is still not used. The result is a log line plus
// an extra paragraph in the fatal text; with KS_REGION=jp set, the region's message is expected
// instead.
TEST(DiscSearch, RejectedDiscImageVariableGivesTheExtraParagraph) {
  TempDir dir;
  MakeImage(dir / "game/usa.bin", Release::Usa);
  std::string bad = dir / "nothing-here.bin";
  EntryRun r = RunEntry(dir.path(), {{"KS_DISC_IMAGE", bad.c_str()}});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "PC_RegionMain: KS_DISC_IMAGE '" + bad + "' is not a recognized Kestrune disc\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "No recognized disc image was found.")) << r.err;
  EXPECT_TRUE(Has(r.err, "KS_DISC_IMAGE '" + bad + "' is set but is not a recognized Kestrune disc.")) << r.err;

  EntryRun jp = RunEntry(dir.path(), {{"KS_DISC_IMAGE", bad.c_str()}, {"KS_REGION", "jp"}});
  EXPECT_EQ(jp.status, 1);
  EXPECT_TRUE(Has(jp.err, "KS_REGION=jp is set but no Japanese disc was found.")) << jp.err;
}

// An image whose boot executable has an unknown name is not recognised, so nothing is launched.
TEST(DiscSearch, BootExecutableWithAnUnknownNameIsNotRecognised) {
  TempDir dir;
  MakeImage(dir / "game/odd.bin", Release::Usa, ksdisc::BootVariant::UnknownName);
  EntryRun r = RunEntry(dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "No recognized disc image was found.")) << r.err;
}

// A 5000-character KS_DEPLOY_DIR yields no search, and the fatal text reports the path as unknown.
TEST(DiscSearch, NoDeploymentFolderMeansNoSearchAndUnknownPath) {
  TempDir dir;
  std::string tooLong(5000, 'x');  // cannot be the deployment folder
  EntryRun r = RunEntry(tooLong);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "Disc path tried: (unknown)")) << r.err;
}

// The trace file does not exist, yet the entry neither launches nor returns. It reads no
// configuration and chooses no region, so KS_SCALE from kestrune.ini is never reported.
TEST(Startup, GpuReplayShortCircuitsBeforeConfigurationAndDiscSearch) {
  TempDir dir;
  MakeImage(dir / "game/usa.bin", Release::Usa);
  kstest::WriteFile(dir / "kestrune.ini", "KS_SCALE=3\n");
  std::string trace = dir / "none.kst";
  EntryRun r = RunEntry(dir.path(), {{"KS_GPU_REPLAY", trace.c_str()}, {"KS_SCALE", nullptr}});
  EXPECT_NE(r.status, 11);
  EXPECT_NE(r.status, 99);
  EXPECT_FALSE(Has(r.err, "PC_Config:")) << r.err;
  EXPECT_FALSE(Has(r.err, "PC_RegionMain: region")) << r.err;
}

// With both discs present, the ini file's KS_REGION=jp picks Japan, and the log names the file as
// its source.
TEST(Startup, ConfigurationSuppliesTheRegion) {
  TempDir dir;
  MakeImage(dir / "game/usa.bin", Release::Usa);
  MakeImage(dir / "game/japan.bin", Release::Japan);
  kstest::WriteFile(dir / "kestrune.ini", "[region]\nKS_REGION=jp\n");
  EntryRun r = RunEntry(dir.path());
  EXPECT_EQ(r.status, 12) << r.err;
  EXPECT_TRUE(Has(r.err, "PC_Config: KS_REGION=jp (from kestrune.ini)")) << r.err;
}

}  // namespace
