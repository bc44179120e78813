// HD pack discovery: pack folders beside the program, what the probe prints
// and what the rest of the system is told.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/gpu/hd_pack.h"
#include "pc/menu/options_overlay.h"
#include "tests/support/test_support.h"

// Forwards to INSTANTIATE_TEST_SUITE_P so that a KS_EDITION_NAME(...) suite argument is
// macro-expanded before gtest pastes it into its generated names; passed directly, the pasting
// would use the unexpanded tokens.
#define INSTANTIATE(prefix, suite, ...) INSTANTIATE_TEST_SUITE_P(prefix, suite, __VA_ARGS__)

namespace KS_EDITION_NS {
namespace {

// The serial this build accepts; Fill puts it wherever a case writes "@".
const std::string kSerial = kHdSerial;
// The other edition's serial, chosen by kJapanese, so OtherEditionsPack can show that a manifest
// for the sibling edition is refused as the wrong game.
const std::string kOtherSerial = kJapanese ? "SLUS-93120" : "SLPM-99214";

// Builds a manifest whose first member is "game", then any extra members. For example,
// Manifest("X", "\"count\": 3") gives {, then "game": "X", and "count": 3, each on its own line,
// then }. The game text is inserted without escaping.
std::string Manifest(const std::string& game, const std::string& rest = "") {
  std::string m = "{\n  \"game\": \"" + game + "\"";
  // With no extra members the comma is left out, so the text stays well-formed JSON.
  if (!rest.empty()) m += ",\n  " + rest;
  return m + "\n}\n";
}

// Gives the fixture an edition-specific name, so each edition's copy of these tests gets its own
// suite name.
#define HdPackFixture KS_EDITION_NAME(HdPackFixture)

// A deployment folder with a fresh pack state; the HD switches unset.
class HdPackFixture : public testing::Test {
 protected:
  // Runs after the members below are built, so the deployment folder and the unset HD variables
  // are already in place when the pack state is cleared.
  void SetUp() override {
    // Clearing gHdPack also clears its probed flag, so the next status or probe call reads the
    // folders again.
    gHdPack = {};
    gHdPackOption = 0;
  }
  // Paths are relative to the temporary deployment folder.
  void Write(const std::string& rel, const std::string& text) { kstest::WriteFile(dir_ / rel, text); }
  // Returns exactly what one PC_HdPackProbe call printed to standard error.
  std::string Probe() {
    testing::internal::CaptureStderr();
    PC_HdPackProbe();
    return testing::internal::GetCapturedStderr();
  }
  // Must be declared before deploy_, which reads dir_.path() while it is being constructed.
  kstest::TempDir dir_;
  kstest::ScopedEnv deploy_{"KS_DEPLOY_DIR", dir_.path().c_str()};
  // Unsets every HD switch, so variables from the caller's environment cannot change what the
  // probe decides.
  kstest::ScopedEnv hdpack_{"KS_HDPACK", nullptr}, hdPackDir_{"KS_HD_PACK", nullptr},
      videos_{"KS_HD_VIDEOS", nullptr};
};

// One folder layout and KS_HDPACK value, together with the probe's expected verdict, status text
// and log.
struct PackCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // under the deployment folder; "@" is the serial
  const char* hdpackOption;                                // KS_HDPACK, or null
  // Expected PC_HdPackValid result.
  bool valid;
  const char* status;  // PC_HdPackStatusText
  std::string log;     // the whole standard-error output; "@" is the serial, "#" the deployment folder
};

// Makes gtest print only the case name, not the file contents, in failure messages.
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

// Replaces every "@" with the serial, then every "#" with deploy. Each find starts again from the
// front, so this relies on the serial having no "@" and deploy having no "#". For example,
// "hdpacks/@/manifest.json" becomes hdpacks/, then the serial, then /manifest.json.
std::string Fill(std::string s, const std::string& deploy) {
  for (size_t at; (at = s.find('@')) != std::string::npos;) s.replace(at, 1, kSerial);
  for (size_t at; (at = s.find('#')) != std::string::npos;) s.replace(at, 1, deploy);
  return s;
}

// One test per PackCase, each run on a fresh HdPackFixture.
class KS_EDITION_NAME(PackFolders) : public HdPackFixture, public testing::WithParamInterface<PackCase> {};

TEST_P(KS_EDITION_NAME(PackFolders), ProbeDecidesAndReports) {
  const PackCase& c = GetParam();
  // The file paths are relative and no file text uses "#", so an empty deployment path is enough
  // here.
  for (const auto& [rel, text] : c.files) Write(Fill(rel, ""), Fill(text, ""));
  // Shadows the fixture's unset KS_HDPACK for this case only.
  kstest::ScopedEnv option("KS_HDPACK", c.hdpackOption);
  // The log names absolute paths, so "#" is filled with the real temporary folder.
  EXPECT_EQ(Probe(), Fill(c.log, dir_.path()));
  EXPECT_EQ(PC_HdPackValid(), c.valid ? 1 : 0);
  const char* status = PC_HdPackStatusText();
  EXPECT_STREQ(status, c.status);
  // Unset is on; a value is on when the number it starts with is not 0.
  const bool on = c.valid && (!c.hdpackOption || std::atoi(c.hdpackOption) != 0);
  // The probe stores the switch it derived. For example, "0abc" and "" both give atoi 0, so off;
  // "1" gives on. An invalid pack is always off.
  EXPECT_EQ(gHdPackOption, on ? 1 : 0);
  // KS_HD_PACK is unset here, so PC_HdPackEnabled follows gHdPackOption.
  EXPECT_EQ(PC_HdPackEnabled(), on ? 1 : 0);
  // A second probe neither reads nor prints again.
  EXPECT_EQ(Probe(), "");
}

// The ON line for a serial-folder manifest that declares count 3 and no videos.
const std::string kValidLine = "[HD] pack detected + valid: #/hdpacks/@/backgrounds (3 backgrounds, 0 videos) -> ON\n";

// A few cases in this list need explaining. NoValueBorrowedFromTheFirstManifest is v0 because the
// gameless manifest's packVersion 2 is discarded. In MoviesAnywhereInTheName, 100.mp4 and
// 200.mp4.bak count as movies, but 300.MP4 and notes.txt do not, so 2 are found against 3
// declared. In GameBeyondTheSearchedText, the "game" key straddles byte 8191. The lambda turns
// each case's name into its test name.
INSTANTIATE(
    Cases, KS_EDITION_NAME(PackFolders),
    testing::Values(
        PackCase{"NoFolder", {}, nullptr, false, "NO PACK", ""},
        PackCase{"ManifestWithoutGame", {{"hdpacks/manifest.json", "{\"packVersion\": 2}"}}, nullptr, false, "NO PACK",
                 ""},
        PackCase{"SerialFolder",
                 {{"hdpacks/@/manifest.json", Manifest("@", "\"packVersion\": 2, \"count\": 3, \"videos\": 0")}},
                 nullptr, true, nullptr, kValidLine},
        PackCase{"FallsBackToHdpacks",
                 {{"hdpacks/@/manifest.json", "{\"game\": \"\", \"packVersion\": 2}"},
                  {"hdpacks/manifest.json", Manifest("@", "\"packVersion\": 3, \"count\": 7")}},
                 nullptr, true, nullptr,
                 "[HD] pack detected + valid: #/hdpacks/backgrounds (7 backgrounds, 0 videos) -> ON\n"},
        PackCase{"SerialFolderWins",
                 {{"hdpacks/@/manifest.json", Manifest("@", "\"packVersion\": 2, \"count\": 3")},
                  {"hdpacks/manifest.json", Manifest("OTHER")}},
                 nullptr, true, nullptr, kValidLine},
        // Nothing read from a manifest without a game is kept for the next one.
        PackCase{"NoValueBorrowedFromTheFirstManifest",
                 {{"hdpacks/@/manifest.json", "{\"packVersion\": 2, \"videos\": 4}"},
                  {"hdpacks/manifest.json", Manifest("@")}},
                 nullptr, false, "OUTDATED PACK",
                 "[HD] pack manifest is v0; this build needs v2 -- regenerate it with "
                 "tools/hdpack/ks_hdpack_manifest (or download the current pack)\n"},
        PackCase{"OptionOff",
                 {{"hdpacks/@/manifest.json", Manifest("@", "\"packVersion\": 2, \"count\": 3")}}, "0", true, nullptr,
                 "[HD] pack detected + valid: #/hdpacks/@/backgrounds (3 backgrounds, 0 videos) (off, persisted)\n"},
        PackCase{"OptionLeadingZero",
                 {{"hdpacks/@/manifest.json", Manifest("@", "\"packVersion\": 2, \"count\": 3")}}, "0abc", true,
                 nullptr,
                 "[HD] pack detected + valid: #/hdpacks/@/backgrounds (3 backgrounds, 0 videos) (off, persisted)\n"},
        PackCase{"OptionEmpty",
                 {{"hdpacks/@/manifest.json", Manifest("@", "\"packVersion\": 2, \"count\": 3")}}, "", true, nullptr,
                 "[HD] pack detected + valid: #/hdpacks/@/backgrounds (3 backgrounds, 0 videos) (off, persisted)\n"},
        PackCase{"OptionOn", {{"hdpacks/@/manifest.json", Manifest("@", "\"packVersion\": 2, \"count\": 3")}}, "1",
                 true, nullptr, kValidLine},
        PackCase{"OutdatedWithoutVersion", {{"hdpacks/@/manifest.json", Manifest("@")}}, nullptr, false,
                 "OUTDATED PACK",
                 "[HD] pack manifest is v0; this build needs v2 -- regenerate it with "
                 "tools/hdpack/ks_hdpack_manifest (or download the current pack)\n"},
        PackCase{"OutdatedVersion1", {{"hdpacks/@/manifest.json", Manifest("@", "\"packVersion\": 1")}}, nullptr,
                 false, "OUTDATED PACK",
                 "[HD] pack manifest is v1; this build needs v2 -- regenerate it with "
                 "tools/hdpack/ks_hdpack_manifest (or download the current pack)\n"},
        PackCase{"OtherGameVersion1", {{"hdpacks/manifest.json", Manifest("SOME-GAME", "\"packVersion\": 1")}},
                 nullptr, false, "WRONG GAME",
                 "[HD] pack present but for 'SOME-GAME' (this build is @) -> HD PACK unavailable\n"},
        PackCase{"OtherGameVersion2", {{"hdpacks/manifest.json", Manifest("SOME-GAME", "\"packVersion\": 2")}},
                 nullptr, false, "WRONG GAME",
                 "[HD] pack present but for 'SOME-GAME' (this build is @) -> HD PACK unavailable\n"},
        PackCase{"GameComparedCaseSensitively",
                 {{"hdpacks/manifest.json", Manifest(kJapanese ? "slpm-99214" : "slus-93120", "\"packVersion\": 2")}},
                 nullptr, false, "WRONG GAME",
                 std::string("[HD] pack present but for '") + (kJapanese ? "slpm-99214" : "slus-93120") +
                     "' (this build is @) -> HD PACK unavailable\n"},
        PackCase{"GameComparedInFull", {{"hdpacks/manifest.json", Manifest("@ ", "\"packVersion\": 2")}}, nullptr,
                 false, "WRONG GAME", "[HD] pack present but for '@ ' (this build is @) -> HD PACK unavailable\n"},
        PackCase{"OtherEditionsPack", {{"hdpacks/manifest.json", Manifest(kOtherSerial, "\"packVersion\": 2")}},
                 nullptr, false, "WRONG GAME",
                 "[HD] pack present but for '" + kOtherSerial + "' (this build is @) -> HD PACK unavailable\n"},
        // Only the first 8191 bytes are searched.
        PackCase{"GameBeyondTheSearchedText",
                 {{"hdpacks/manifest.json", std::string(8191 - 6, ' ') + Manifest("@", "\"packVersion\": 2")}},
                 nullptr, false, "NO PACK", ""},
        PackCase{"GameJustInsideTheSearchedText",
                 {{"hdpacks/manifest.json", std::string(8191 - 21, ' ') + "{\"game\": \"@\"}"}}, nullptr, false,
                 "OUTDATED PACK",
                 "[HD] pack manifest is v0; this build needs v2 -- regenerate it with "
                 "tools/hdpack/ks_hdpack_manifest (or download the current pack)\n"},
        // A videos count the folder does not bear out is reported; the pack stays usable.
        PackCase{"MoviesAnywhereInTheName",
                 {{"hdpacks/@/manifest.json", Manifest("@", "\"packVersion\": 2, \"count\": 3, \"videos\": 3")},
                  {"hdpacks/@/videos/100.mp4", "m"},
                  {"hdpacks/@/videos/200.mp4.bak", "m"},
                  {"hdpacks/@/videos/300.MP4", "m"},
                  {"hdpacks/@/videos/notes.txt", "t"}},
                 nullptr, true, nullptr,
                 "[HD] videos/: 2 file(s) but the manifest declares 3 -- FMVs missing from the pack?\n"
                 "[HD] pack detected + valid: #/hdpacks/@/backgrounds (3 backgrounds, 3 videos) -> ON\n"},
        PackCase{"MoviesAsDeclared",
                 {{"hdpacks/@/manifest.json", Manifest("@", "\"packVersion\": 2, \"count\": 3, \"videos\": 1")},
                  {"hdpacks/@/videos/100.mp4", "m"}},
                 nullptr, true, nullptr,
                 "[HD] pack detected + valid: #/hdpacks/@/backgrounds (3 backgrounds, 1 videos) -> ON\n"}),
    [](const testing::TestParamInfo<PackCase>& info) { return std::string(info.param.name); });

// A 100-character game is reported as its first 79 characters and still counts as the wrong game.
TEST_F(HdPackFixture, GameIsReadUpTo79Characters) {
  Write("hdpacks/manifest.json", Manifest(std::string(100, 'G')));
  const std::string log = Probe();
  EXPECT_NE(log.find("for '" + std::string(79, 'G') + "' "), std::string::npos) << log;
  EXPECT_STREQ(PC_HdPackStatusText(), "WRONG GAME");
}

TEST_F(HdPackFixture, ManifestKeysNeedTheirQuotesAndColon) {
  // The buffer PC_HdReadManifest writes the game into.
  char game[kHdGameSize];
  const std::string path = dir_ / "m.json";
  struct Case {
    std::string text;
    int names;
    const char* game;
    s32 version, count;
  };
  // A key is matched only with its quotes and a colon, so "game:" and "packVersion" followed by a
  // space then 5 are skipped. Values may have spaces and a plus sign before them, as in +7. An
  // unterminated game value runs to the end of the text. Only the first "game" is kept, so A wins
  // over B. A count too large for s32, such as 99999999999, is clamped to 2147483647.
  const Case cases[] = {
      {"{game: \"X\", \"count\": -4, \"packVersion\" 5}", 0, "", 0, -4},
      {"{\"game\" \"X\", \"packVersion\":  +7}", 0, "", 7, 0},
      {"{\"game\": \"unterminated", 1, "unterminated", 0, 0},
      {"\"game\":\"A\" \"game\":\"B\" \"count\":99999999999", 1, "A", 0, 2147483647},
  };
  // The file is rewritten for each case. Version and count drop back to 0 between reads: the
  // second case's count is 0 after the first case's -4.
  for (const Case& c : cases) {
    kstest::WriteFile(path, c.text);
    EXPECT_EQ(PC_HdReadManifest(path.c_str(), game), c.names) << c.text;
    EXPECT_STREQ(game, c.game) << c.text;
    EXPECT_EQ(gHdPack.packVersion, c.version) << c.text;
    EXPECT_EQ(gHdPack.manifestCount, c.count) << c.text;
  }
  // A missing file reports no names and leaves the game as an empty string.
  EXPECT_EQ(PC_HdReadManifest((dir_ / "missing.json").c_str(), game), 0);
  EXPECT_STREQ(game, "");
}

// A named pipe in place of manifest.json is not read, so the probe returns at once and prints
// nothing.
TEST_F(HdPackFixture, ManifestThatIsNotAFileIsNoPack) {
  std::filesystem::create_directories(dir_ / "hdpacks");
  ASSERT_EQ(mkfifo((dir_ / "hdpacks/manifest.json").c_str(), 0600), 0);
  EXPECT_EQ(Probe(), "");
  EXPECT_STREQ(PC_HdPackStatusText(), "NO PACK");
}

// KS_HD_PACK alone turns replacement on; the images folder need not even exist.
TEST_F(HdPackFixture, EnvironmentPackTurnsReplacementOnWithoutAPack) {
  kstest::ScopedEnv pack("KS_HD_PACK", (dir_ / "images").c_str());
  EXPECT_EQ(PC_HdPackEnabled(), 1);
  EXPECT_EQ(gHdPack.probed, 0);  // no probe was needed
  // The environment folder counts as an image source.
  EXPECT_EQ(PC_HdAnySource(), 1);
  EXPECT_STREQ(PC_HdPackEnvDir(), (dir_ / "images").c_str());
  // It gives no movies: those need KS_HD_VIDEOS or a pack with the option on.
  EXPECT_EQ(PC_HdVideosDir(), nullptr);
  // Set after the previous call, and seen immediately, so the variable is not cached.
  kstest::ScopedEnv videos("KS_HD_VIDEOS", "/movies");
  EXPECT_STREQ(PC_HdVideosDir(), "/movies");
}

// An empty KS_HD_PACK counts as unset for switching on, yet PC_HdPackEnvDir returns "" rather than
// null.
TEST_F(HdPackFixture, EmptyEnvironmentPackIsNotASource) {
  kstest::ScopedEnv pack("KS_HD_PACK", "");
  EXPECT_EQ(PC_HdPackEnabled(), 0);
  EXPECT_EQ(PC_HdAnySource(), 0);
  EXPECT_STREQ(PC_HdPackEnvDir(), "");
}

TEST_F(HdPackFixture, VideosFolderFollowsTheSwitchThenTheOption) {
  // A valid v2 pack in the serial folder, with the option unset so the probe turns it on.
  Write("hdpacks/" + kSerial + "/manifest.json", Manifest(kSerial, "\"packVersion\": 2"));
  // The option is 0 before the probe: no movies, and nothing probed for them.
  EXPECT_EQ(PC_HdVideosDir(), nullptr);
  // PC_HdVideosDir checks the option first and returns before probing.
  EXPECT_EQ(gHdPack.probed, 0);
  Probe();
  const std::string packVideos = dir_ / ("hdpacks/" + kSerial + "/videos");
  // After the probe, the answer is the pack's videos folder, even though that folder was never
  // created.
  EXPECT_EQ(PC_HdVideosDir(), packVideos);
  {
    kstest::ScopedEnv videos("KS_HD_VIDEOS", "/elsewhere");  // read at every call, ahead of the pack
    EXPECT_STREQ(PC_HdVideosDir(), "/elsewhere");
  }
  {
    // An empty KS_HD_VIDEOS falls through to the pack's folder.
    kstest::ScopedEnv videos("KS_HD_VIDEOS", "");
    EXPECT_EQ(PC_HdVideosDir(), packVideos);
  }
  gHdPackOption = 0;  // the overlay switched the row off
  EXPECT_EQ(PC_HdVideosDir(), nullptr);
  // Both answers follow gHdPackOption at call time, with no new probe.
  EXPECT_EQ(PC_HdPackEnabled(), 0);
  gHdPackOption = 1;
  EXPECT_EQ(PC_HdPackEnabled(), 1);
}

TEST_F(HdPackFixture, PackChangedAfterTheProbeIsNotSeen) {
  // This first status query runs the probe over an empty deployment folder and caches its verdict.
  EXPECT_STREQ(PC_HdPackStatusText(), "NO PACK");
  Write("hdpacks/manifest.json", Manifest(kSerial, "\"packVersion\": 2"));
  // The manifest written after the probe is ignored; only a reset of gHdPack, as in SetUp, would
  // make it visible.
  EXPECT_STREQ(PC_HdPackStatusText(), "NO PACK");
  EXPECT_EQ(PC_HdPackValid(), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
