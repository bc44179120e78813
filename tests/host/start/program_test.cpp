// The built program, run as the player runs it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/start/disc_fixtures.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_hdpack.h"
#include "tools/discbuilder/demo_langpack.h"
#include "tools/discbuilder/demo_movies.h"

namespace {

std::string Program() { return kstest::BuildDir() + "/kestrune"; }

TEST(Program, EmptyDeploymentFolderEndsWithTheNoDiscDialog) {
  kstest::TempDir dir;
  std::string out;
  int status = kstest::RunCommand("env -u KS_DISC_IMAGE -u KS_REGION KS_DEPLOY_DIR='" + dir.path() + "' " + Program(), &out);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("*** Kestrune - no disc image found ***"), std::string::npos) << out;
  EXPECT_NE(out.find("Disc path tried: " + dir.path() + "/game"), std::string::npos) << out;
}

// Runs the program in `dir`; a run that is still going after two minutes is
// stopped by `timeout` with status 124. Runs end on their own (smoke run,
// fatal dialog) within seconds, so the limit only catches a hang, never a
// slow, loaded machine.
int RunProgram(const std::string& dir, const std::string& env, std::string* out) {
  return kstest::RunCommand("cd '" + dir + "' && env -u KS_DISC_IMAGE -u KS_REGION -u KS_GPU_REPLAY KS_DEPLOY_DIR='" +
                                dir + "' " + env + " timeout 120 " + Program(),
                            out);
}

// A bare image of a release with the opening movies' streams, one frame
// each: the boot plays the first movie from the disc.
std::string MakeImageWithMovies(const std::string& path, ksdisc::Release r) {
  ksdisc::DiscBuilder d;
  d.SetBoot(r);
  ksdisc::PutDemoMovieStreams(r == ksdisc::Release::Japan ? 2 : 1, &d, 1);
  return kstest::WriteImage(path, d);
}

const char* kHeadless =
    "PC_Bootstrap: no window -- running headless (reason on the PC_Gpu line above); the game will run normally but "
    "present nothing\n";

TEST(Program, SyntheticImageMountsInItsEditionAndRunsOnHeadless) {
  struct Case {
    const char* env;
    const char* region;
    const char* label;
    int status;  // the smoke run ends at the title
  } cases[] = {
      {"KS_SMOKE=1", "USA/ASIA", "USA (SLUS-93120)", 0},
      {"KS_REGION=jp KS_SMOKE=1", "JAPAN", "Japan (SLPM-99214)", 0},
  };
  for (const Case& c : cases) {
    // Both releases are present; the region setting picks the edition.
    kstest::TempDir dir;
    const std::string usa = MakeImageWithMovies(dir / "game/usa.bin", ksdisc::Release::Usa);
    const std::string japan = MakeImageWithMovies(dir / "game/japan.bin", ksdisc::Release::Japan);
    const std::string image = std::string(c.region) == "JAPAN" ? japan : usa;
    std::string out;
    EXPECT_EQ(RunProgram(dir.path(), c.env, &out), c.status) << out;
    EXPECT_NE(out.find(std::string("PC_RegionMain: region ") + c.region + " ('" + image + "')"), std::string::npos)
        << out;
    EXPECT_NE(out.find("PC_Bootstrap: mounted disc image '" + image + "' [" + c.label + "]\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find(kHeadless), std::string::npos) << out;
  }
}

TEST(Program, IncompleteImageEndsWithTheDialogStatus) {
  // A USA image cut short by one byte past whole sectors: the bootstrap's dialog, status 1.
  kstest::TempDir dir;
  ksdisc::DiscBuilder d;
  d.SetBoot(ksdisc::Release::Usa);
  d.SetSizeAdjust(1);
  kstest::WriteImage(dir / "game/cut.bin", d);
  std::string out;
  EXPECT_EQ(RunProgram(dir.path(), "", &out), 1) << out;
  EXPECT_NE(out.find("*** Kestrune - disc image is incomplete ***"), std::string::npos) << out;
}

TEST(Program, SmokeRunBootsTheDemoDiscsToTheTitleInBothEditions) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err, /*movies=*/true,
                                      /*movieFrames=*/1))
      << err;
  struct Case {
    const char* region;
    const char* line;
  };
  for (const Case& c : {Case{"us", "region USA/ASIA"}, Case{"jp", "region JAPAN"}}) {
    std::string out;
    const int status = kstest::RunCommand("cd '" + dir.path() + "' && env -u KS_DISC_IMAGE -u KS_SMOKE_LINGER KS_REGION=" +
                                              c.region + " KS_DEPLOY_DIR='" + dir.path() +
                                              "' KS_SMOKE=1 timeout 120 " + Program(),
                                          &out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_NE(out.find("SMOKE: reached the title screen after "), std::string::npos) << out;
    EXPECT_NE(out.find(" frames -- boot chain OK"), std::string::npos) << out;
  }
}

// Special files where the program expects regular ones: a FIFO would block
// the start on its open and /dev/zero would never end. Each is refused with
// the usual message, and the run ends within seconds on the no-disc dialog.
TEST(Program, FifosAndDevicesAreRefusedWithoutHanging) {
  kstest::TempDir dir;
  std::filesystem::create_directories(dir / "game");
  std::filesystem::create_directories(dir / "data");
  for (const char* fifo : {"game/disc.bin", "kestrune.ini", "data/edition-us.dat", "fifo.bin"})
    ASSERT_EQ(mkfifo((dir / fifo).c_str(), 0644), 0) << fifo;
  ASSERT_EQ(symlink("/dev/zero", (dir / "data/edition-jp.dat").c_str()), 0);
  std::string out;
  EXPECT_EQ(RunProgram(dir.path(), "KS_DISC_IMAGE='" + (dir / "fifo.bin") + "'", &out), 1) << out;
  for (const std::string& line : {
           "PC_Config: '" + (dir / "kestrune.ini") + "' is not a regular file -- ignored",
           "PC_InitialData: no data file '" + (dir / "data/edition-us.dat") + "' (Invalid argument)",
           "PC_InitialData: no data file '" + (dir / "data/edition-jp.dat") + "' (Invalid argument)",
           "PC_RegionMain: KS_DISC_IMAGE '" + (dir / "fifo.bin") + "' is not a recognized Kestrune disc",
           std::string("*** Kestrune - no disc image found ***")})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // Without the variable the FIFO in the game folder is probed, and refused, the same way.
  EXPECT_EQ(RunProgram(dir.path(), "", &out), 1) << out;
  EXPECT_NE(out.find("*** Kestrune - no disc image found ***"), std::string::npos) << out;
}

// How often `line` is in `text`.
int Count(const std::string& text, const std::string& line) {
  int n = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++n;
  return n;
}

// The readers of a movie's start and of the language pack, fed FIFOs and a
// device: the pack's manifest and strings.bin, the HD movie, the cue file in
// the cue folder, and /dev/zero as the cue source. Each would block the start
// or the movie, or never end; each is refused with one line, the disc's
// movie plays and the run reaches the title.
TEST(Program, FifosForPackMovieAndCueFilesAreRefusedAndTheDemoMoviePlays) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err,
                                      /*movies=*/true, /*movieFrames=*/1) &&
              ksdisc::WriteDemoMovieExtras(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err, 1))
      << err;
  const std::string packs = dir / "langpacks/";
  std::filesystem::copy(packs + ksdisc::kDemoLangPackName, packs + "fifo-strings");
  std::filesystem::copy(packs + ksdisc::kDemoLangPackName, packs + "fifo-manifest");
  for (const std::string& fifo : {packs + "fifo-strings/strings.bin", packs + "fifo-manifest/manifest.json"}) {
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0) << fifo;
  }
  struct Edition {
    const char* region;
    int edition;
  };
  for (const Edition e : {Edition{"us", 1}, Edition{"jp", 2}}) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", ksdisc::DemoMovieFirstSector(e.edition, 0));
    const std::string movie = ksdisc::DemoHdPackDir(dir.path(), e.edition) + "/videos/" + hex + ".mp4";
    const std::string cues = dir / (std::string(ksdisc::kDemoSubtitlesDir) + "/" + hex + ".txt");
    for (const std::string& fifo : {movie, cues}) {
      std::filesystem::remove(fifo);
      ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0) << fifo;
    }
    const bool usa = e.edition == 1;
    struct Run {
      std::string env;
      std::vector<std::string> refusals;
    } runs[] = {
        {"KS_LANG=fifo-strings KS_MOVIE_SUBS='" + (dir / ksdisc::kDemoSubtitlesDir) + "'",
         {"PC_MovieSubs: cannot open " + cues + "\n"}},
        // Refused at each movie's start: the first opening movie ends with
        // its one picture, before the smoke run's first START, and the
        // second one starts too.
        {"KS_LANG=fifo-manifest KS_MOVIE_SUBS=/dev/zero",
         {"PC_MovieSubs: cannot open /dev/zero\n", "PC_MovieSubs: cannot open /dev/zero\n"}},
    };
    if (usa) {
      runs[0].refusals.push_back("[lang] no pack at " + packs + "fifo-strings/strings.bin\n");
      runs[1].refusals.push_back("[lang] " + packs +
                                 "fifo-manifest: no manifest.json -- not a language pack (or built by a "
                                 "pre-manifest tool; rebuild it)\n");
    }
    for (Run& run : runs) {
      run.refusals.push_back("[HDvideo] " + movie + " is not a regular file -- the disc's movie plays\n");
      std::string out;
      const int status = kstest::RunCommand("cd '" + dir.path() + "' && env -u KS_DISC_IMAGE -u KS_SMOKE_LINGER -u KS_LANGPACK -u KS_HD_VIDEOS KS_REGION=" +
                                                e.region + " KS_DEPLOY_DIR='" + dir.path() + "' KS_SMOKE=1 KS_VERBOSE=1 " +
                                                run.env + " timeout 120 " + Program(),
                                            &out);
      EXPECT_EQ(status, 0) << out;
      for (const std::string& line : run.refusals)
        EXPECT_EQ(Count(out, line), std::count(run.refusals.begin(), run.refusals.end(), line)) << line << out;
      EXPECT_EQ(Count(out, std::string("[HDvideo] movie baseLBA=0x") + hex + " -> native MDEC\n"), 1) << out;
      EXPECT_NE(out.find("SMOKE: reached the title screen after "), std::string::npos) << out;
    }
  }
}

// kestrune.ini beside the program moves the deployment folder: the editions'
// data files then come from there too, with the discs, so the demo boots.
TEST(Program, DeploymentFolderFromTheIniHoldsTheDataFiles) {
  kstest::TempDir exeDir, deploy;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(deploy.path(), {ksdisc::Release::Usa}, &err, /*movies=*/true, /*movieFrames=*/1))
      << err;
  std::filesystem::copy_file(Program(), exeDir / "kestrune");
  kstest::WriteFile(exeDir / "kestrune.ini", "KS_DEPLOY_DIR=" + deploy.path() + "\n");
  std::string out;
  const int status = kstest::RunCommand("cd '" + exeDir.path() +
                                            "' && env -u KS_DISC_IMAGE -u KS_REGION -u KS_GPU_REPLAY -u KS_DEPLOY_DIR "
                                            "-u KS_SMOKE_LINGER KS_SMOKE=1 timeout 120 ./kestrune",
                                        &out);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("PC_Config: KS_DEPLOY_DIR=" + deploy.path() + " (from kestrune.ini)"), std::string::npos) << out;
  EXPECT_EQ(out.find("PC_InitialData: no data file"), std::string::npos) << out;
  EXPECT_NE(out.find("SMOKE: reached the title screen after "), std::string::npos) << out;
}

// Every file of the deployment the game reads counts as its input from the
// start, read yet or not: a GPU trace started at the first upload (before
// the card, the packs or a movie's cues are read), or a log, pointed at one
// by its path or a hard link, is refused with one line, the file is kept
// byte for byte and the run reaches the title. (A deployment named through
// /proc, SDL's mappings and ks-battle's fixture: tool_writes_test.cpp.)
TEST(Program, NoWriterOfTheRunReplacesAFileOfTheDeployment) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa}, &err, /*movies=*/true, /*movieFrames=*/1))
      << err;
  std::filesystem::create_directories(dir / ksdisc::kDemoSubtitlesDir);
  // A later movie's cues, and a pack the player has not chosen: files the
  // smoke run never comes to read.
  const std::string cue = std::string(ksdisc::kDemoSubtitlesDir) + "/1234.txt";
  std::filesystem::copy(dir / "langpacks/synthetic", dir / "langpacks/second");
  kstest::WriteFile(dir / cue, "THE PLAYER'S OWN CUES\n");
  kstest::WriteFile(dir / "library.conf", "[general]\nchannels=stereo\n");
  const std::string pack = ksdisc::DemoHdPackDir(dir.path(), 1);
  std::string picture;
  for (const auto& e : std::filesystem::directory_iterator(pack + "/backgrounds")) picture = e.path().string();
  ASSERT_FALSE(picture.empty());
  const std::string card = "saves/BASLUS-93120KS", randLog = "ks_rand_seed_full_watch_log_pc.csv";
  const std::string trace = "[trace] not recording: cannot write '";
  const struct {
    const char* what;
    std::string file;  // the deployment's file that must stay as it was
    std::string env;
    std::string line;  // the refusal's line
  } cases[] = {
      {"the trace onto the save card", card, "KS_GPU_RECORD=" + (dir / card), trace + (dir / card) + "'"},
      {"the trace onto the HD manifest, ended before the game reads it", pack + "/manifest.json",
       "KS_GPU_RECORD=" + pack + "/manifest.json KS_GPU_RECORD_FRAMES=5", trace + pack + "/manifest.json'"},
      {"the trace onto an HD picture", picture, "KS_GPU_RECORD=" + picture, trace + picture + "'"},
      {"the trace onto another language pack's strings", "langpacks/second/strings.bin",
       "KS_LANG=synthetic KS_GPU_RECORD=" + (dir / "langpacks/second/strings.bin"),
       trace + (dir / "langpacks/second/strings.bin") + "'"},
      {"the trace onto a later movie's cue file", cue,
       "KS_MOVIE_SUBS=" + (dir / ksdisc::kDemoSubtitlesDir) + " KS_GPU_RECORD=" + (dir / cue),
       trace + (dir / cue) + "'"},
      {"the trace onto OpenAL's settings file", "library.conf",
       "ALSOFT_CONF=" + (dir / "library.conf") + " KS_GPU_RECORD=" + (dir / "library.conf"),
       trace + (dir / "library.conf") + "'"},
      {"a log whose name is a hard link to the save card", card, "KS_RAND_LOG=1",
       "[log] not writing '" + randLog + "': it is a file this program reads"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = c.file[0] == '/' ? c.file : dir / c.file;
    const std::string before = kstest::ReadFile(file);
    ASSERT_FALSE(before.empty()) << file;
    std::filesystem::remove(dir / randLog);
    if (c.env == "KS_RAND_LOG=1") std::filesystem::create_hard_link(file, dir / randLog);
    std::string out;
    const int status = kstest::RunCommand(
        "cd '" + dir.path() + "' && env -u KS_DISC_IMAGE -u KS_REGION -u KS_GPU_REPLAY -u KS_SMOKE_LINGER -u KS_LANG " +
            "-u KS_LANGPACK -u KS_MOVIE_SUBS -u KS_GPU_RECORD_FRAMES KS_DEPLOY_DIR='" + dir.path() + "' KS_SMOKE=1 " +
            c.env + " timeout 120 " + Program(),
        &out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(kstest::ReadFile(file), before) << out;
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_NE(out.find("SMOKE: reached the title screen after "), std::string::npos) << out;
  }
}

}  // namespace
