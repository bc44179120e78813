// Every tool that writes a file keeps what it reads and never leaves a half
// file: pointed at one of its inputs (the same path, a hard link, a link),
// at a device, a FIFO or a folder, or cut off midway by a file-size limit,
// it ends with a failure and the folder holds exactly what it held before,
// byte for byte, with no temporary left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "host/platform/file_ops.h"
#include "host/start/krom_layout.h"
#include "tests/support/other_process.h"
#include "tests/support/running_tool.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_hdpack.h"
#include "tools/discbuilder/demo_movies.h"
#include "tools/discbuilder/demo_sound.h"
#include "tools/discbuilder/demo_stage.h"
#include "tools/discbuilder/disc_builder.h"
#include "tools/discbuilder/lz_encode.h"
#include "tools/discbuilder/xa_audio.h"
#include "tools/langpack/langpack_writer.h"

namespace {

namespace fs = std::filesystem;
using kstest::ReadUntil;
using kstest::Running;
using kstest::Start;
using kstest::WaitFor;

std::string Bin(const std::string& tool) { return kstest::BuildDir() + "/tools/" + tool; }

// What a folder holds: each entry's kind and, for a file, its bytes; for a
// link, where it points.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    // By the entry's own name: fs::relative would follow a link to its target's.
    const std::string name = e.path().lexically_relative(dir).string();
    const fs::file_status st = fs::symlink_status(e.path());
    if (fs::is_symlink(st)) out[name] = "link to " + fs::read_symlink(e.path()).string();
    else if (fs::is_regular_file(st)) out[name] = "file " + kstest::ReadFile(e.path().string());
    else if (fs::is_directory(st)) out[name] = "folder";
    else if (fs::is_character_file(st)) out[name] = "device";
    else if (fs::is_fifo(st)) out[name] = "fifo";
    else out[name] = "other";
  }
  return out;
}

// The names whose entries differ between two snapshots, "" when none.
std::string Changes(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  std::string changed;
  for (const auto& [name, what] : before) {
    const auto it = after.find(name);
    if (it == after.end()) changed += name + " is gone; ";
    else if (it->second != what) changed += name + " changed (" + it->second.substr(0, 24) + "); ";
  }
  for (const auto& [name, what] : after)
    if (!before.count(name)) changed += name + " is new; ";
  return changed;
}

// Starts `body` in a child process whose files are limited to `limit` bytes
// (0: no limit), a write past it failing (EFBIG) rather than ending the
// process; the child ends with what `body` returns.
pid_t StartLimited(long limit, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (limit > 0) {
      const rlimit r = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
      setrlimit(RLIMIT_FSIZE, &r);
      signal(SIGXFSZ, SIG_IGN);
    }
    _exit(body());
  }
  return pid;
}


// Runs `command` through the shell with its files limited to `limit` bytes
// (0: no limit); its status, its output in *output (through a pipe, which
// the limit does not cut).
int RunLimited(const std::string& command, long limit, std::string* output) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = StartLimited(limit, [&] {
    close(out[0]);
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[1]);
    const std::string line = "timeout 60 " + command + " </dev/null";
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    return 127;
  });
  close(out[1]);
  output->clear();
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    output->append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  return WaitFor(pid);
}

// A tool that writes a file: how to make its inputs in `dir` (the one an
// output may be pointed at as `in`) and its command line for the output
// `out`. `input` is that input's place in `dir` ("" when the tool reads
// none), `out` the output's (a language pack's strings.bin in its folder),
// `partner` a file written with it; `limit` a size the output passes.
struct Tool {
  const char* name;
  std::string input;
  std::string out;
  std::string partner;
  long limit;
  bool outIsArgument;  // the command names the output itself
  std::function<std::string(const std::string& dir, const std::string& in, const std::string& out)> command;
};

void PutBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  kstest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// A BDF font with a blank glyph at every code the table takes.
std::string BlankFont() {
  std::string bdf = "STARTFONT 2.1\nFONT_ASCENT 14\n";
  for (int row = 1; row <= 94; ++row) {
    for (int cell = 1; cell <= 94; ++cell) {
      if (krom::IndexOf(row, cell) < 0) continue;
      bdf += "STARTCHAR c\nENCODING " + std::to_string(((row + 0x20) << 8) | (cell + 0x20)) +
             "\nBBX 16 16 0 -2\nBITMAP\n";
      for (int r = 0; r < 16; ++r) bdf += "0000\n";
      bdf += "ENDCHAR\n";
    }
  }
  return bdf + "ENDFONT\n";
}

const std::vector<Tool>& Tools() {
  static const std::vector<Tool> tools = {
      {"ks-xa-render", "in.raw", "out.wav", "", 16384, true,
       [](const std::string&, const std::string& in, const std::string& out) {
         ksdisc::DiscBuilder disc;
         ksdisc::XaRegion r;
         r.coding = ksdisc::kXaHalfRate;
         r.sectorsPerChannel = 1;
         ksdisc::PutXaRegion(&disc, r);
         std::string err;
         EXPECT_TRUE(disc.Write(in, &err)) << err;
         return Bin("xarender/ks-xa-render") + " " + in + " " + out;
       }},
      {"ks-seqrender", "samples/us/track0.seq", "out.wav", "", 16384, true,
       [](const std::string& dir, const std::string&, const std::string& out) {
         std::string err;
         EXPECT_TRUE(ksdisc::WriteDemoSamples(dir, &err)) << err;
         const std::string s = dir + "/samples/us/";
         return Bin("seqrender/ks-seqrender") + " " + s + "bank1.vh " + s + "bank1.vb " + s + "track0.seq " + out +
                " --offset 1360 --seconds 1";
       }},
      {"ks-mkdisc --file", "f.bin", "out.bin", "", 16384, true,
       [](const std::string&, const std::string& in, const std::string& out) {
         kstest::WriteFile(in, "a host file");
         return Bin("discbuilder/ks-mkdisc") + " --file 30:" + in + " " + out;
       }},
      {"ks-mkdisc --data", "", "out.dat", "", 16384, true,
       [](const std::string&, const std::string&, const std::string& out) {
         return Bin("discbuilder/ks-mkdisc") + " --data us " + out;
       }},
      {"ks-stage sheet", "sheet.lz", "out.bin", "", 16384, true,
       [](const std::string&, const std::string& in, const std::string& out) {
         std::vector<std::uint8_t> sheet(45056);
         for (std::size_t i = 0; i < sheet.size(); ++i) sheet[i] = static_cast<std::uint8_t>((i / 7) ^ (i >> 9));
         PutBytes(in, ksdisc::LzBlock(ksdisc::EncodeSheetLz(sheet)));
         return Bin("stage/ks-stage") + " sheet " + in + " " + out;
       }},
      {"ks-mapview --ppm", "mesh.lz", "out.ppm", "", 16384, true,
       [](const std::string&, const std::string& in, const std::string& out) {
         std::vector<std::uint8_t> mesh = ksdisc::DemoMapMesh(10);
         mesh.resize(2 * 304);
         PutBytes(in, ksdisc::LzBlock(ksdisc::EncodeMeshLz(mesh)));
         return "env -u KS_DEPLOY_DIR " + Bin("mapview/ks-mapview") + " --map 10 --mesh " + in + " --ppm " + out;
       }},
      {"ks-subtitle", "", "out.ppm", "", 16384, true,
       [](const std::string&, const std::string&, const std::string& out) {
         return Bin("subtitle/ks-subtitle") + " 320 240 0 0 320 60 " + out + " 'A LINE'";
       }},
      {"ks-tone", "", "out.wav", "", 16384, true,
       [](const std::string&, const std::string&, const std::string& out) {
         return Bin("tonegen/ks-tone") + " " + out + " --seconds 0.2";
       }},
      {"ks-tracegen battle", "", "out.kst", "", 16384, true,
       [](const std::string&, const std::string&, const std::string& out) {
         return Bin("tracegen/ks-tracegen") + " battle " + out + " 2";
       }},
      {"ks-tracegen cut", "in.kst", "out.kst", "", 1024, true,
       [](const std::string&, const std::string& in, const std::string& out) {
         std::string text;
         EXPECT_EQ(kstest::RunCommand(Bin("tracegen/ks-tracegen") + " small " + in, &text), 0) << text;
         return Bin("tracegen/ks-tracegen") + " cut " + in + " " + out + " 1";
       }},
      // The pack's strings.bin is the output pointed at the section's file.
      {"ks-mklang", "section.bin", "pack/strings.bin", "pack/manifest.json", 1024, false,
       [](const std::string& dir, const std::string& in, const std::string&) {
         fs::create_directories(dir + "/pack");
         kstest::WriteFile(in, std::string(4096, 'S'));
         return Bin("langpack/ks-mklang") + " " + dir + "/pack --raw 7:1:" + in;
       }},
      {"ks_hdpack_manifest", "", "pack/manifest.json", "", 16, false,
       [](const std::string& dir, const std::string&, const std::string&) {
         fs::create_directories(dir + "/pack/backgrounds");
         return Bin("hdpack/ks_hdpack_manifest") + " --game SLUS-93120 " + dir + "/pack";
       }},
      {"ks-mdec", "f.bin", "out.ppm", "", 256, true,
       [](const std::string&, const std::string& in, const std::string& out) {
         kstest::WriteFile(in, std::string("\x00\x00\x00\x38\x01\x00\x02\x00\x20\x0a\x19\xa2\x92\x21\x21\x19\x00\x92", 18));
         return Bin("mdec/ks-mdec") + " " + in + " 16 16 " + out;
       }},
      {"ks-kromfont", "font.bdf", "out.cpp", "", 16384, true,
       [](const std::string&, const std::string& in, const std::string& out) {
         static const std::string font = BlankFont();
         kstest::WriteFile(in, font);
         return Bin("kromfont/ks-kromfont") + " " + in + " " + out;
       }},
  };
  return tools;
}

const Tool& ToolNamed(const std::string& name) {
  for (const Tool& t : Tools())
    if (t.name == name) return t;
  ADD_FAILURE() << "no tool " << name;
  return Tools()[0];
}

// Where the output is put, and what the run must end with: 2 when the
// output is refused, 1 when the write fails.
enum class Place { SamePath, HardLink, SymLink, Midway, Device, Fifo, Folder, FolderSlash };
struct Case {
  const char* what;
  Place place;
  int status;
};
constexpr Case kCases[] = {
    {"the output is the input", Place::SamePath, 2},
    {"the output is a hard link to the input", Place::HardLink, 2},
    {"the output is a link to the input", Place::SymLink, 2},
    {"the write fails midway", Place::Midway, 1},
    {"the output is a device", Place::Device, 2},
    {"the output is a FIFO", Place::Fifo, 2},
    {"the output is a folder", Place::Folder, 2},
    {"the output names a folder", Place::FolderSlash, 2},
};

bool PointsAtInput(Place p) { return p == Place::SamePath || p == Place::HardLink || p == Place::SymLink; }

// Puts the case's thing at the output's place `out`, the input at `in`.
void Prepare(const Tool& t, Place place, const std::string& dir, const std::string& in, const std::string& out) {
  switch (place) {
    case Place::SamePath: break;
    case Place::HardLink: fs::create_hard_link(in, out); break;
    case Place::SymLink: fs::create_symlink(in, out); break;
    case Place::Midway:
      kstest::WriteFile(out, "the old output\n");
      if (!t.partner.empty()) kstest::WriteFile(dir + "/" + t.partner, "the old partner\n");
      break;
    case Place::Device: EXPECT_EQ(mknod(out.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << out; break;
    case Place::Fifo: EXPECT_EQ(mkfifo(out.c_str(), 0644), 0) << out; break;
    case Place::Folder:
    case Place::FolderSlash: fs::create_directory(out); break;
  }
}

// Runs every tool with each case of `places`.
void RunCases(std::initializer_list<Place> places) {
  if (geteuid() != 0) GTEST_SKIP() << "a device node is made only as root";
  for (const Tool& t : Tools()) {
    for (const Case& c : kCases) {
      if (std::find(places.begin(), places.end(), c.place) == places.end()) continue;
      if (PointsAtInput(c.place) && t.input.empty()) continue;
      // A folder by its name, or by a name ending in "/" where the command
      // names the output: the one check all share, tried on a few.
      const bool folderRow = t.name == std::string("ks-xa-render") || t.name == std::string("ks-mkdisc --data") ||
                             t.name == std::string("ks-mklang");
      if ((c.place == Place::Folder || c.place == Place::FolderSlash) && !folderRow) continue;
      if (c.place == (t.outIsArgument ? Place::Folder : Place::FolderSlash)) continue;
      SCOPED_TRACE(std::string(t.name) + ": " + c.what);
      kstest::TempDir dir;
      std::string in = dir / t.input, out = dir / t.out;
      fs::create_directories(fs::path(out).parent_path());
      // The same path: the tool's output names its input (for a pack, the
      // section is read from the pack's own strings.bin).
      if (c.place == Place::SamePath) {
        if (t.outIsArgument) out = in;
        else in = out;
      }
      const std::string command = t.command(dir.path(), in, c.place == Place::FolderSlash ? out + "/" : out);
      Prepare(t, c.place, dir.path(), in, out);
      const auto before = Snapshot(dir.path());
      std::string output;
      const int status = RunLimited(command, c.place == Place::Midway ? t.limit : 0, &output);
      EXPECT_EQ(status, c.status) << output;
      EXPECT_EQ(Changes(before, Snapshot(dir.path())), "") << output;
      // Cut off by the size limit, every tool says so.
      if (c.place == Place::Midway)
        EXPECT_NE(output.find("cannot write '" + out + "': " + std::strerror(EFBIG)), std::string::npos) << output;
    }
  }
}

TEST(ToolWritesInputs, NeverOverAnInputByAnyName) { RunCases({Place::SamePath, Place::HardLink, Place::SymLink}); }

TEST(ToolWritesMidway, AWriteThatFailsMidwayLeavesTheOldOutput) { RunCases({Place::Midway}); }

TEST(ToolWritesKinds, NeverIntoADeviceAFifoOrAFolder) {
  RunCases({Place::Device, Place::Fifo, Place::Folder, Place::FolderSlash});
}

// A link at the output is replaced by the new file, never written through;
// an output's name may be as long as a name can be, whatever its temporary's.
TEST(ToolWritesLinks, ALinkAtTheOutputIsReplacedAndLongNamesAreWritten) {
  const struct {
    const char* what;
    std::string out;
    std::function<std::string(const std::string& dir, const std::string& out)> command;
  } cases[] = {
      {"ks_hdpack_manifest", "pack/manifest.json",
       [](const std::string& dir, const std::string&) {
         return Bin("hdpack/ks_hdpack_manifest") + " --game SLUS-93120 " + dir + "/pack";
       }},
      {"ks-mkdisc --data", "out.dat",
       [](const std::string&, const std::string& out) { return Bin("discbuilder/ks-mkdisc") + " --data us " + out; }},
      {"ks-tracegen cut", std::string(249, 'c'),
       [](const std::string& dir, const std::string& out) {
         std::string text;
         EXPECT_EQ(kstest::RunCommand(Bin("tracegen/ks-tracegen") + " small " + dir + "/in.kst", &text), 0) << text;
         return Bin("tracegen/ks-tracegen") + " cut " + dir + "/in.kst " + out + " 1";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kstest::TempDir dir;
    const std::string out = dir / c.out, victim = dir / "victim";
    fs::create_directories(fs::path(out).parent_path());
    kstest::WriteFile(victim, "the link's target\n");
    fs::create_symlink(victim, out);
    std::string text;
    EXPECT_EQ(kstest::RunCommand(c.command(dir.path(), out), &text), 0) << text;
    EXPECT_EQ(kstest::ReadFile(victim), "the link's target\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out)));
    EXPECT_GT(fs::file_size(out), 0u);
  }
}

// The clean-up before a write removes the leftovers of ended writers of the
// same output, exactly ".NAME.tmp.<process id>" (or with a writer's counter
// after it), and nothing else: not another file's, not a name whose id is no
// number, not the file the tool reads, whatever its name.
TEST(ToolWritesCleanUp, TheCleanUpRemovesOnlyItsOwnTemporaries) {
  const std::string tool = Bin("tracegen/ks-tracegen");
  const std::string ended = kstest::kEndedPid;
  const struct {
    const char* what;
    std::string planted;
    bool input;  // the planted file is the tool's input
    bool kept;
  } cases[] = {
      {"another file's temporary", ".O.kst.backup.tmp." + ended, false, true},
      {"an id that is no number", ".O.kst.tmp.keep", false, true},
      {"an id followed by more than a counter", ".O.kst.tmp." + ended + ".x", false, true},
      {"the input named like a temporary", ".O.kst.tmp." + ended, true, true},
      {"a leftover of an ended writer", ".O.kst.tmp." + ended, false, false},
      {"a leftover with a writer's counter", ".O.kst.tmp." + ended + ".3", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kstest::TempDir dir;
    const std::string planted = dir / c.planted, out = dir / "O.kst";
    const std::string in = c.input ? planted : dir / "in.kst";
    std::string text;
    ASSERT_EQ(kstest::RunCommand(tool + " small " + planted, &text), 0) << text;
    ASSERT_EQ(kstest::RunCommand(tool + " small " + in, &text), 0) << text;
    const std::string bytes = kstest::ReadFile(planted);
    EXPECT_EQ(kstest::RunCommand(tool + " cut " + in + " " + out + " 1", &text), 0) << text;
    EXPECT_TRUE(kstest::FileExists(out));
    EXPECT_EQ(kstest::FileExists(planted), c.kept);
    if (c.kept && kstest::FileExists(planted)) EXPECT_EQ(kstest::ReadFile(planted), bytes);
  }
}


// What a folder holds, for a deployment whose disc images are too large to
// read whole: a large file by its size, inode and change times (the writers
// replace a file by a rename, never write into it, so a file kept is one
// whose inode and times are kept), a small one by its bytes.
std::map<std::string, std::string> LightSnapshot(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = e.path().lexically_relative(dir).string();
    struct stat st {};
    lstat(e.path().c_str(), &st);
    if (!S_ISREG(st.st_mode)) out[name] = S_ISDIR(st.st_mode) ? "folder" : S_ISLNK(st.st_mode) ? "link" : "other";
    else if (st.st_size <= (1 << 16)) out[name] = "file " + kstest::ReadFile(e.path().string());
    else
      out[name] = "file of " + std::to_string(st.st_size) + " bytes, inode " + std::to_string(st.st_ino) + ", " +
                  std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ", " +
                  std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
  }
  return out;
}

// The lines of `output` that start with `start`.
std::vector<std::string> LinesStarting(const std::string& output, const std::string& start) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < output.size()) {
    std::size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    if (output.compare(at, start.size(), start) == 0) lines.push_back(output.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The lines of `output` that start with `tool` + ":".
std::vector<std::string> ToolLines(const std::string& output, const std::string& tool) {
  return LinesStarting(output, tool + ":");
}

// Every file the process has read is an input of every write, whichever
// reader opened it: the deployment's disc image and data file (the mount),
// its settings and its HD pack's manifest are never replaced by a picture,
// though the tool names none of them; nor are the files of the deployment
// it mounts but never reads (the player's card and a backup of it, a
// movie's cue file). Refused with one line, status 2, and the deployment
// as it was.
TEST(ToolWritesEveryInput, NoFileOfTheDeploymentBecomesAPicture) {
  if (geteuid() != 0) GTEST_SKIP() << "as the other rows of the table";
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err)) << err;
  kstest::WriteFile(dir / "kestrune.ini", "[display]\nscale=2\n");
  const std::string card = "saves/BASLUS-93120KS", backup = "saves/.archive/BASLUS-93120KS.20240101-120000";
  const std::string cue = std::string(ksdisc::kDemoSubtitlesDir) + "/1fded.txt";
  kstest::WriteFile(dir / backup, kstest::ReadFile(dir / card));
  kstest::WriteFile(dir / cue, "THE PLAYER'S OWN CUES\n");
  const std::string env = "env -C " + dir.path() + " -u KS_SCALE -u KS_INTERNAL_SCALE -u KS_HDPACK -u KS_REGION" +
                          " KS_DEPLOY_DIR=" + dir.path() + " ";
  const struct {
    const char* tool;
    std::function<std::string(const std::string& out)> command;
  } tools[] = {
      {"ks-mapview", [&](const std::string& out) { return env + Bin("mapview/ks-mapview") + " --map 10 --ppm " + out; }},
      {"ks-overlay",
       [&](const std::string& out) {
         return env + Bin("overlay/ks-overlay") + " --ppm " + out + " --width 64 --height 48 open";
       }},
  };
  const std::string files[] = {"game/kestrune-demo-usa.bin", "data/edition-us.dat", "kestrune.ini",
                                "hdpacks/SLUS-93120/manifest.json", card, backup, cue};
  const auto before = LightSnapshot(dir.path());
  for (const auto& t : tools) {
    for (const std::string& file : files) {
      SCOPED_TRACE(std::string(t.tool) + " over " + file);
      ASSERT_TRUE(kstest::FileExists(dir / file));
      std::string output;
      EXPECT_EQ(RunLimited(t.command(dir / file), 0, &output), 2) << output;
      const std::vector<std::string> lines = ToolLines(output, t.tool);
      EXPECT_EQ(lines.size(), 1u) << output;
      if (!lines.empty())
        EXPECT_NE(lines[0].find("cannot write '" + (dir / file) + "': it is the input"), std::string::npos) << lines[0];
      EXPECT_EQ(Changes(before, LightSnapshot(dir.path())), "") << output;
    }
  }
}

// ks-fx reads its fixture and writes its frames into a folder: a fixture
// named as a frame is refused (status 2, one line, nothing written), and a
// fixture named as a frame's temporary left by an ended writer is kept by
// the clean-up, while the frames are written whole.
TEST(ToolWritesEveryInput, AFixtureIsNeverAFrameNorCleanedUp) {
  const std::string fixture = kstest::SourceDir() + "/tools/fx/examples/one-unit.txt";
  const struct {
    const char* what;
    std::string name;
    int status;
  } cases[] = {
      {"the fixture is named as the first frame", "frame_0001.ppm", 2},
      {"the fixture is named as an ended writer's temporary", ".frame_0001.ppm.tmp." + kstest::kEndedPid, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kstest::TempDir dir;
    const std::string in = dir / c.name;
    kstest::WriteFile(in, kstest::ReadFile(fixture));
    const auto before = Snapshot(dir.path());
    std::string output;
    EXPECT_EQ(RunLimited(Bin("fx/ks-fx") + " effect " + in + " 72 --frames 2 --ppm " + dir.path(), 0, &output),
              c.status)
        << output;
    const auto after = Snapshot(dir.path());
    if (c.status == 2) {
      EXPECT_EQ(ToolLines(output, "ks-fx").size(), 1u) << output;
      EXPECT_EQ(Changes(before, after), "") << output;
    } else {
      EXPECT_EQ(Changes(before, after), "frame_0001.ppm is new; frame_0002.ppm is new; ") << output;
      EXPECT_EQ(fs::file_size(dir / "frame_0002.ppm"), fs::file_size(dir / "frame_0001.ppm"));
    }
  }
}

// ks-mkdisc --demo writes its whole folder: a text it is given to check
// that lies in that folder (where a cue file of the demo's goes) is
// refused before anything is written, and one that is a file of the demo's
// by another name (a hard link) by the writer when it comes to it.
TEST(ToolWritesEveryInput, AnExtraTextIsNeverAFileTheDemoWrites) {
  kstest::TempDir dir;
  const std::string demo = dir / "demo", text = demo + "/subtitles/1fded.txt";
  fs::create_directories(demo + "/subtitles");
  kstest::WriteFile(text, "THE PLAYER'S OWN CUE\n");
  const auto before = Snapshot(dir.path());
  std::string output;
  EXPECT_EQ(RunLimited(Bin("discbuilder/ks-mkdisc") + " --demo " + demo + " --release usa --extra-text subtitle:" + text,
                       0, &output),
            2)
      << output;
  const std::vector<std::string> lines = ToolLines(output, "ks-mkdisc");
  ASSERT_EQ(lines.size(), 1u) << output;
  EXPECT_NE(lines[0].find("its --extra-text input '" + text + "' is in it"), std::string::npos) << lines[0];
  EXPECT_EQ(Changes(before, Snapshot(dir.path())), "");
}

// Runs `command` through the shell in a process of its own where `dir` is
// a fresh file system of 64 KiB (a disk that fills up); its status, its
// output in *output and what `dir` held after it in *left. -1 when the
// system does not let this process make one.
int RunOnSmallDisk(const std::string& command, const std::string& dir, std::string* output, std::string* left) {
  kstest::TempDir logDir;
  const std::string log = logDir / "log", listing = logDir / "listing";
  const pid_t pid = fork();
  if (pid == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
      _exit(125);
    const std::string line = "timeout 60 " + command + " >" + log + " 2>&1 </dev/null; s=$?; ls -A " + dir + " >" +
                             listing + "; exit $s";
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  *output = kstest::ReadFile(log);
  *left = kstest::FileExists(listing) ? kstest::ReadFile(listing) : "";
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return code == 125 ? -1 : code;
}

// The reason of a write that fails is named: the file-size limit (a stream
// drops the errno of its failed write) and a full disk (a short write sets
// none), never "Success" nor a word that says nothing; nothing is left.
TEST(ToolWritesReasons, AFailedWriteSaysWhy) {
  const struct {
    const char* what;
    const char* args;
    bool smallDisk;  // else a file-size limit of 4 KiB
    int reason;
  } cases[] = {
      {"a data file past the size limit", "--data us", false, EFBIG},
      {"a disc image on a full disk", "--sectors 100", true, ENOSPC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kstest::TempDir dir;
    const std::string out = dir / "out.bin", command = Bin("discbuilder/ks-mkdisc") + " " + c.args + " " + out;
    std::string output, left;
    const int status = c.smallDisk ? RunOnSmallDisk(command, dir.path(), &output, &left) : RunLimited(command, 4096, &output);
    if (status < 0) {
      std::printf("skipped: no file system of our own can be made here\n");
      continue;
    }
    EXPECT_EQ(status, 1) << output;
    EXPECT_EQ(ToolLines(output, "ks-mkdisc"),
              std::vector<std::string>{"ks-mkdisc: cannot write '" + out + "': " + std::strerror(c.reason)})
        << output;
    EXPECT_EQ(left, "") << "what the full disk kept";
    EXPECT_FALSE(kstest::FileExists(out));
  }
}

// A write that cannot be made says why, in one line, and the tool ends with
// the status docs/input-files.md gives: 2 for the caller's mistake (an
// output onto a device or under a file, an empty name), 1 for a failure;
// a recording or a dump that fails says the system's reason and the tool
// goes on (status 0).
TEST(ToolWritesReasons, EachRefusalAndFailureHasItsLineAndStatus) {
  const struct {
    const char* what;
    // The command for the folder `dir` (a mesh of the map in it).
    std::function<std::string(const std::string& dir)> command;
    long limit;  // the files' size limit, 0: none
    int status;
    const char* prefix;  // the line, the only one the run says with this start
    std::string line;    // the line, "*" for any text; DIR the folder
  } cases[] = {
      {"KS_GPU_RECORD into a missing folder",
       [](const std::string& dir) { return "KS_GPU_RECORD=" + dir + "/missing/t.kst KS_GPU_RECORD_FRAMES=1 "; }, 0, 0,
       "[trace] cannot", "[trace] cannot open 'DIR/missing/t.kst' for recording: No such file or directory"},
      {"a VRAM dump into a missing folder",
       [](const std::string& dir) { return "KS_VRAM_DUMP=1 KS_VRAM_DUMP_MAX=1 KS_VRAM_DUMP_DIR=" + dir + "/missing "; },
       0, 0, "[vramdump] cannot", "[vramdump] cannot create DIR/missing/ks_vram_00000_f*.ppm: No such file or directory"},
      {"a VRAM dump past the file-size limit",
       [](const std::string& dir) { return "KS_VRAM_DUMP=1 KS_VRAM_DUMP_MAX=1 KS_VRAM_DUMP_DIR=" + dir + " "; },
       1 << 20,  // the picture of the screen fits, the whole memory's does not
       0, "[vramdump] write", "[vramdump] write failed: DIR/ks_vram_00000_f*.ppm: File too large"},
      {"ks-mapview --ppm with no name", [](const std::string&) { return std::string(); }, 0, 2, "ks-mapview:",
       "ks-mapview: --ppm needs a file name"},
      {"ks-mapview --mesh with no name", [](const std::string&) { return std::string(); }, 0, 2, "ks-mapview:",
       "ks-mapview: --mesh needs a file name"},
      {"ks-mklang onto a device", [](const std::string&) { return Bin("langpack/ks-mklang") + " /dev/null"; }, 0, 2,
       "ks-mklang:", "ks-mklang: cannot write into '/dev/null': it is a device"},
      {"ks-mklang under a file",
       [](const std::string& dir) { return Bin("langpack/ks-mklang") + " " + dir + "/mesh.lz/pack"; }, 0, 2,
       "ks-mklang:", "ks-mklang: cannot write into 'DIR/mesh.lz/pack': 'DIR/mesh.lz' is not a folder"},
      {"ks-mkdisc --demo onto a device",
       [](const std::string&) { return Bin("discbuilder/ks-mkdisc") + " --release usa --demo /dev/null"; }, 0, 2,
       "ks-mkdisc:", "ks-mkdisc: cannot write into '/dev/null': it is a device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kstest::TempDir dir;
    std::string command = c.command(dir.path());
    // The map viewer's rows: the command so far is its environment.
    if (command.empty() || command.back() == ' ') {
      const std::string mapview = ToolNamed("ks-mapview --ppm").command(dir.path(), dir / "mesh.lz", dir / "out.ppm");
      command = "env " + command + mapview;
      if (std::string(c.what).find("--ppm") != std::string::npos) command += " --ppm ''";
      if (std::string(c.what).find("--mesh") != std::string::npos) command += " --mesh ''";
    } else {
      ToolNamed("ks-mapview --ppm").command(dir.path(), dir / "mesh.lz", dir / "out.ppm");  // the file under the pack
    }
    std::string output;
    EXPECT_EQ(RunLimited(command, c.limit, &output), c.status) << output;
    std::string line = c.line;
    for (std::size_t at; (at = line.find("DIR")) != std::string::npos;) line.replace(at, 3, dir.path());
    const std::vector<std::string> lines = LinesStarting(output, c.prefix);
    EXPECT_EQ(lines.size(), 1u) << output;
    if (lines.empty()) continue;
    // The one "*" (a frame number) stands for any text.
    const std::size_t star = std::min(line.find('*'), line.size());
    const std::string head = line.substr(0, star), tail = star < line.size() ? line.substr(star + 1) : "";
    EXPECT_TRUE(star == line.size() ? lines[0] == line
                                    : lines[0].size() >= head.size() + tail.size() && lines[0].rfind(head, 0) == 0 &&
                                          lines[0].compare(lines[0].size() - tail.size(), tail.size(), tail) == 0)
        << lines[0] << "\nexpected " << line;
  }
}

// One writer of a language pack at a time: two writers of one pack at
// once (ks-mklang's own WritePack, each in a process of its own), each with
// its own strings and a manifest naming them, leave one whole pack every
// round, never one's manifest beside the other's strings. The renames are
// paced so that, without the lock, the second writer's files would go in
// between the first one's strings and its manifest (syncs skipped: only
// the order of the renames matters here).
int gWriter = 0;
TEST(ToolWritesSets, TwoWritersOfAPackLeaveOneWholePack) {
  kstest::TempDir dir;
  const std::string pack = dir / "pack";
  static platform::FileOps paced;
  paced = platform::RealFileOps();
  paced.sync = [](std::FILE*) { return 0; };
  paced.syncFolder = [](const char*) { return 0; };
  paced.rename = [](const char* from, const char* to) {
    const std::string target = to;
    const bool manifest = target.size() >= 13 && target.compare(target.size() - 13, 13, "manifest.json") == 0;
    if (gWriter == 0 && manifest) usleep(20000);  // the first writer's manifest goes in late
    if (gWriter == 1 && !manifest) usleep(4000);  // the second writer starts a little after
    return platform::RealFileOps().rename(from, to);
  };
  constexpr int kRounds = 20;
  int mixed = 0, failed = 0;
  for (int round = 0; round < kRounds; ++round) {
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
      writers[w] = fork();
      if (writers[w] == 0) {
        close(gate[1]);
        char go;
        if (read(gate[0], &go, 1) != 0) _exit(3);  // both start when the gate closes
        gWriter = w;
        platform::SetFileOps(&paced);
        const char mark = static_cast<char>('A' + w);
        std::string err;
        _exit(kslang::WritePack(pack, kslang::Manifest("SLUS-93120", 1, std::string(1, mark), "1"),
                                kslang::Bytes(512, static_cast<std::uint8_t>(mark)), &err, {}));
      }
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t p : writers) {
      int status = -1;
      waitpid(p, &status, 0);
      failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    const std::string manifest = kstest::ReadFile(pack + "/manifest.json");
    const std::string strings = kstest::ReadFile(pack + "/strings.bin");
    const bool a = manifest.find("\"A\"") != std::string::npos, b = manifest.find("\"B\"") != std::string::npos;
    mixed += a == b || strings.empty() || strings[0] != (a ? 'A' : 'B');
  }
  EXPECT_EQ(mixed, 0) << "rounds of " << kRounds << " whose pack mixed two writers' files";
  EXPECT_EQ(failed, 0);
  for (const auto& e : fs::directory_iterator(pack))
    EXPECT_TRUE(e.path().filename() == "manifest.json" || e.path().filename() == "strings.bin") << e.path();
}

// Two ks-mkdisc --demo at once onto one folder leave one whole demo, the
// second one's, as a demo made alone: never one's discs beside the other's
// HD movies. The first is held between its discs and its movies (the tool's
// test pause) while the second starts; the second either waits for the
// folder (it says so) or, without the lock, writes its whole demo then,
// under the first one's movies.
TEST(ToolWritesSets, TwoDemosAtOnceLeaveOneWholeDemo) {
  kstest::TempDir dir;
  const std::string tool = Bin("discbuilder/ks-mkdisc") + " --release usa --demo ";
  const std::string alone = dir / "alone", race = dir / "race";
  std::string output;
  ASSERT_EQ(kstest::RunCommand(tool + alone + " --movie-frames 3 2>&1", &output), 0) << output;

  int release = -1;
  Running first = Start("env KS_MKDISC_TEST_PAUSE=1 " + tool + race + " --movie-frames 2", &release);
  ASSERT_GT(first.pid, 0);
  ASSERT_TRUE(ReadUntil(&first, "ks-mkdisc: paused\n")) << first.said;
  Running second = Start(tool + race + " --movie-frames 3", nullptr);
  ASSERT_GT(second.pid, 0);
  const bool waited = ReadUntil(&second, "ks-mkdisc: waiting for another writer of '" + race + "'\n");
  close(release);
  ReadUntil(&first, "\x01");  // to its end
  ReadUntil(&second, "\x01");
  close(first.err);
  close(second.err);
  EXPECT_EQ(WaitFor(first.pid), 0) << first.said;
  EXPECT_EQ(WaitFor(second.pid), 0) << second.said;
  EXPECT_TRUE(waited) << second.said;
  // Byte for byte (diff: the demo's files are tens of megabytes).
  EXPECT_EQ(kstest::RunCommand("diff -rq " + alone + " " + race + " 2>&1", &output), 0)
      << "the demo against the second one's made alone:\n" << output;
}

// A demo cut short midway (a file-size limit between the sizes of the two
// discs: the new USA disc goes in, the Japanese one cannot) is never taken
// for a demo: the folder is the old demo as it was, or it carries the mark
// that run.sh refuses to play and the next --demo sees, writing the demo
// whole again and taking the mark away.
TEST(ToolWritesSets, ADemoCutMidwayIsNeverTakenForADemo) {
  kstest::TempDir dir;
  const std::string demo = dir / "demo", tool = Bin("discbuilder/ks-mkdisc") + " --demo " + demo;
  const std::string mark = demo + "/" + ksdisc::kDemoUnfinishedMark;
  std::string output;
  ASSERT_EQ(kstest::RunCommand(tool + " --movie-frames 2 2>&1", &output), 0) << output;
  const auto usa = fs::file_size(demo + "/game/kestrune-demo-usa.bin");
  const auto japan = fs::file_size(demo + "/game/kestrune-demo-japan.bin");
  ASSERT_LT(usa, japan);
  const auto before = LightSnapshot(demo);
  // Written afresh, not copied from the tests' cache of demos.
  EXPECT_EQ(RunLimited("env -u KS_DEMO_CACHE " + tool + " --movie-frames 3", static_cast<long>((usa + japan) / 2),
                       &output),
            1)
      << output;
  const std::string changes = Changes(before, LightSnapshot(demo));
  const bool marked = kstest::FileExists(mark);
  EXPECT_TRUE(changes.empty() || marked) << "the folder holds neither demo, unmarked: " << changes << "\n" << output;
  ASSERT_EQ(kstest::RunCommand(tool + " --movie-frames 3 2>&1", &output), 0) << output;
  EXPECT_EQ(output.find("holds a demo cut short: writing it whole again") != std::string::npos, marked) << output;
  EXPECT_FALSE(kstest::FileExists(mark));
}

// A demo folder a player has used: a story slot saved over the shipped one,
// settings changed, the other edition's card replaced by a link to another
// file of the player's. --demo again, written afresh, through an empty
// cache and through the cache it filled, keeps each as it was (the cached
// copy had put the shipped cards back and written the Japanese one
// through the link) while its own files come back whole.
TEST(ToolWritesSets, DemoAgainKeepsThePlayersCardsSettingsAndLinks) {
  kstest::TempDir dir;
  const std::string demo = dir / "demo", cache = dir / "cache";
  const std::string tool = Bin("discbuilder/ks-mkdisc") + " --release usa --movie-frames 1 --demo " + demo;
  const std::string card = demo + "/saves/BASLUS-93120KS", link = demo + "/saves/BISLPM-99214KS";
  const std::string ini = demo + "/kestrune.ini", notes = dir / "notes.txt", data = demo + "/data/edition-us.dat";
  std::string output, err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(demo, {ksdisc::Release::Usa}, &err)) << err;
  const std::string shippedCard = kstest::ReadFile(card), shippedData = kstest::ReadFile(data);
  ASSERT_EQ(kstest::RunCommand(Bin("savedump/ks-savedump") + " write " + demo + " 0 1 2>&1", &output), 0) << output;
  const std::string saved = kstest::ReadFile(card);
  ASSERT_NE(saved, shippedCard);
  ASSERT_EQ(chmod(card.c_str(), 0600), 0);
  kstest::WriteFile(ini, "[video]\nKS_SCALE=3\n");
  kstest::WriteFile(notes, "the player's notes\n");
  fs::remove(link);
  fs::create_symlink(notes, link);
  const struct {
    const char* what;
    std::string cacheVars;
  } cases[] = {
      {"written afresh", "env -u KS_DEMO_CACHE "},
      {"through an empty cache", "env -u KS_DEMO_CACHE_SHARED KS_DEMO_CACHE=" + cache + " "},
      {"through the cache it filled", "env -u KS_DEMO_CACHE_SHARED KS_DEMO_CACHE=" + cache + " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kstest::WriteFile(data, "a damaged data file");
    ASSERT_EQ(kstest::RunCommand(c.cacheVars + tool + " 2>&1", &output), 0) << output;
    EXPECT_TRUE(kstest::ReadFile(data) == shippedData) << "the demo's own files are written again";
    EXPECT_TRUE(kstest::ReadFile(card) == saved) << "the player's saved card";
    struct stat st {};
    ASSERT_EQ(stat(card.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(kstest::ReadFile(ini), "[video]\nKS_SCALE=3\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(kstest::ReadFile(notes), "the player's notes\n");
  }
  EXPECT_TRUE(fs::is_directory(cache)) << "the cache rows went through the cache";
}

// Writes that go on as a program runs, or through a library, go through the
// writer (the demo's HD movie, which FFmpeg writes, and a GPU trace) or by
// its rules (a log written line by line): never through a link at their
// name, never into a file the program reads, and never a half file in the
// place of a good one.

// The demo's HD movie (one edition, `pictures` pictures) into `dir`, in a
// child process whose files may not pass `limit` bytes (0: no limit); its
// status, its message in *message.
int WriteDemoMovie(const std::string& dir, int pictures, long limit, std::string* message) {
  kstest::TempDir logDir;
  const std::string log = logDir / "message";
  const int status = WaitFor(StartLimited(limit, [&] {
    std::string err;
    const bool ok = ksdisc::WriteDemoMovieExtras(dir, {ksdisc::Release::Usa}, &err, pictures);
    kstest::WriteFile(log, err);  // short: within any limit above
    return ok ? 0 : 1;
  }));
  *message = kstest::FileExists(log) ? kstest::ReadFile(log) : "";
  return status;
}

TEST(ToolWritesAround, TheHdMovieIsWrittenWholeBesideALinkOrNotAtAll) {
  kstest::TempDir dir;
  std::string message;
  const std::string movie = ksdisc::DemoHdPackDir(dir.path(), 1) + "/videos/1fded.mp4";
  {
    SCOPED_TRACE("a link at the movie's name");
    const std::string victim = dir / "victim";
    kstest::WriteFile(victim, "the link's target\n");
    fs::create_directories(fs::path(movie).parent_path());
    fs::create_symlink(victim, movie);
    EXPECT_EQ(WriteDemoMovie(dir.path(), 2, 0, &message), 0) << message;
    EXPECT_EQ(kstest::ReadFile(victim), "the link's target\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(movie)));
    EXPECT_EQ(kstest::ReadFile(movie).substr(4, 4), "ftyp");
    fs::remove(victim);
  }
  {
    SCOPED_TRACE("a full disk");
    const std::size_t good = fs::file_size(movie);
    const auto before = Snapshot(dir.path());
    // Every file but a movie of more pictures fits.
    ASSERT_EQ(WriteDemoMovie(dir.path(), 40, static_cast<long>(good) + 4096, &message), 1);
    EXPECT_EQ(message, "cannot write '" + movie + "': File too large");
    EXPECT_EQ(Changes(before, Snapshot(dir.path())), "");
  }
}

// A tool that runs the game's graphics (ks-mapview) with KS_GPU_RECORD, and
// one that runs its sequencer (ks-seqrender) with KS_SEQ_LOG, whose file
// name is fixed (ks_seq_log.txt in the working folder): pointed at a file
// the tool reads, each leaves it as it was; through a link, the trace
// replaces the link and the log is not written, the link's target as it was;
// the log's name a second name of another file of the folder, that file as
// it was.
TEST(ToolWritesAround, TheTraceAndTheLogNeverWriteOverAnInputOrThroughALink) {
  enum class At { Input, Link, OtherName };
  const struct {
    const char* what;
    At at;
    std::string name;  // the trace's or the log's place in the folder
    std::function<std::string(const std::string& dir, const std::string& name)> command;
  } cases[] = {
      // The recording starts before the mesh is read and ends with the
      // tool, after it (its budget is never reached), or after one frame,
      // before it (the tool names the mesh as its input at start).
      {"KS_GPU_RECORD onto the mesh it draws", At::Input, "mesh.lz",
       [](const std::string& dir, const std::string& name) {
         return "env -u KS_DEPLOY_DIR KS_GPU_RECORD=" + dir + "/" + name + " KS_GPU_RECORD_FRAMES=1000 " +
                ToolNamed("ks-mapview --ppm").command(dir, dir + "/mesh.lz", dir + "/out.ppm");
       }},
      {"KS_GPU_RECORD onto the mesh, ended before the mesh is read", At::Input, "mesh.lz",
       [](const std::string& dir, const std::string& name) {
         return "env -u KS_DEPLOY_DIR KS_GPU_RECORD=" + dir + "/" + name + " KS_GPU_RECORD_FRAMES=1 " +
                ToolNamed("ks-mapview --ppm").command(dir, dir + "/mesh.lz", dir + "/out.ppm");
       }},
      {"KS_GPU_RECORD through a link", At::Link, "trace.kst",
       [](const std::string& dir, const std::string& name) {
         return "env -u KS_DEPLOY_DIR KS_GPU_RECORD=" + dir + "/" + name + " KS_GPU_RECORD_FRAMES=1000 " +
                ToolNamed("ks-mapview --ppm").command(dir, dir + "/mesh.lz", dir + "/out.ppm");
       }},
      {"KS_SEQ_LOG onto the sequence it plays", At::Input, "ks_seq_log.txt",
       [](const std::string& dir, const std::string&) {
         return "cd " + dir + " && KS_SEQ_LOG=1 " + ToolNamed("ks-seqrender").command(dir, "", dir + "/out.wav");
       }},
      {"KS_SEQ_LOG through a link", At::Link, "ks_seq_log.txt",
       [](const std::string& dir, const std::string&) {
         return "cd " + dir + " && KS_SEQ_LOG=1 " + ToolNamed("ks-seqrender").command(dir, "", dir + "/out.wav");
       }},
      {"KS_SEQ_LOG a second name of a file not read", At::OtherName, "ks_seq_log.txt",
       [](const std::string& dir, const std::string&) {
         return "cd " + dir + " && KS_SEQ_LOG=1 " + ToolNamed("ks-seqrender").command(dir, "", dir + "/out.wav");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kstest::TempDir dir;
    const std::string place = dir / c.name, victim = dir / "victim";
    const std::string command = c.command(dir.path(), c.name);  // makes the inputs
    const bool log = c.name == "ks_seq_log.txt";
    if (c.at == At::Input) {
      // The log's fixed name is a hard link to the sequence the tool reads.
      if (log) fs::create_hard_link(dir / "samples/us/track0.seq", place);
    } else {
      kstest::WriteFile(victim, "the link's target\n");
      if (c.at == At::Link) fs::create_symlink(victim, place);
      else fs::create_hard_link(victim, place);
    }
    const std::string output = dir / (log ? "out.wav" : "out.ppm");
    const auto before = Snapshot(dir.path());
    std::string text;
    EXPECT_EQ(kstest::RunCommand(command + " 2>&1", &text), 0) << text;
    auto after = Snapshot(dir.path());
    const std::string outName = fs::path(output).filename().string();
    EXPECT_EQ(after[outName].substr(0, 5), "file ") << "the tool's own output";
    after.erase(outName);
    if (c.at == At::Link && !log) {
      // The trace is whole, in the link's place.
      EXPECT_EQ(after[c.name].substr(0, 9), "file KST1") << text;
      after[c.name] = before.at(c.name);
    }
    EXPECT_EQ(Changes(before, after), "") << text;
    EXPECT_NE(text.find(log ? "[log] not writing '" + c.name + "'" : c.at == At::Input ? "[trace] not recording" : ""),
              std::string::npos)
        << text;
  }
}

// What a tool reads counts as its input from its start, however it is
// named: ks-battle's fixture, read after the boot's frames, under a GPU
// trace of two frames; the disc image and data file of a deployment named
// through /proc, as ks-mapview's picture; an HD movie of the folder
// KS_HD_VIDEOS names, never played, and a cue file of the deployment's
// subtitles folder, which no variable names, as the trace; a library's settings
// file named by the environment, as the trace, the picture or ks-tone's
// sound (the library starts after the tool's output is opened). Each is
// refused with one line and kept byte for byte.
TEST(ToolWritesEveryInput, NamedDeployedAndLibraryFilesSurviveTheWrites) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir / "demo", {ksdisc::Release::Usa}, &err)) << err;
  kstest::WriteFile(dir / "fix.txt", kstest::ReadFile(kstest::SourceDir() + "/tools/fx/examples/one-unit.txt"));
  kstest::WriteFile(dir / "library.conf", "[general]\nchannels=stereo\n");
  kstest::WriteFile(dir / "videos/1234.mp4", "THE PLAYER'S OWN MOVIE\n");
  const std::string cue = "demo/" + std::string(ksdisc::kDemoSubtitlesDir) + "/1fded.txt";
  kstest::WriteFile(dir / cue, "THE PLAYER'S OWN CUES\n");
  const std::string env = "env -C " + dir.path() +
                          " -u KS_DISC_IMAGE -u KS_GPU_RECORD -u KS_GPU_RECORD_FRAMES -u ALSOFT_CONF "
                          "-u SDL_GAMECONTROLLERCONFIG_FILE -u KS_HD_VIDEOS -u KS_MOVIE_SUBS KS_DEPLOY_DIR=" +
                          (dir / "demo") + " ";
  const std::string mapview = Bin("mapview/ks-mapview") + " --map 10 --ppm ";
  const std::string trace = "[trace] not recording: cannot write '";
  const struct {
    const char* what;
    std::string file;  // in dir, kept as it was
    std::string command;
    int status;
    std::string line;
  } cases[] = {
      {"ks-battle's fixture as a trace of the boot's frames", "fix.txt",
       env + "KS_GPU_RECORD=fix.txt KS_GPU_RECORD_FRAMES=2 " + Bin("battle/ks-battle") + " --fixture fix.txt", 0,
       trace + "fix.txt': it is the input"},
      {"the disc image of a deployment named through /proc/self/cwd", "demo/game/kestrune-demo-usa.bin",
       env + "KS_DEPLOY_DIR=/proc/self/cwd/demo " + mapview + "demo/game/kestrune-demo-usa.bin", 2,
       "ks-mapview: cannot write 'demo/game/kestrune-demo-usa.bin': it is the input"},
      {"the data file of a deployment named through /proc/..", "demo/data/edition-us.dat",
       env + "KS_DEPLOY_DIR=/proc/.." + (dir / "demo") + " " + mapview + (dir / "demo/data/edition-us.dat"), 2,
       "ks-mapview: cannot write '" + (dir / "demo/data/edition-us.dat") + "': it is the input"},
      {"a movie of KS_HD_VIDEOS as the trace", "videos/1234.mp4",
       env + "KS_HD_VIDEOS=videos KS_GPU_RECORD=videos/1234.mp4 " + mapview + "out.ppm", 0,
       trace + "videos/1234.mp4': it is the input"},
      {"the deployment's cue file as the trace", cue, env + "KS_GPU_RECORD=" + cue + " " + mapview + "out.ppm", 0,
       trace + cue + "': it is the input"},
      {"OpenAL's settings file as the trace", "library.conf",
       env + "ALSOFT_CONF=library.conf KS_GPU_RECORD=library.conf " + mapview + "out.ppm", 0,
       trace + "library.conf': it is the input"},
      {"OpenAL's settings file as ks-tone's sound", "library.conf",
       env + "ALSOFT_CONF=library.conf " + Bin("tonegen/ks-tone") + " library.conf --seconds 0.2", 2,
       "ks-tone: cannot write 'library.conf': it is the input"},
      {"SDL's controller mappings as the picture", "library.conf",
       env + "SDL_GAMECONTROLLERCONFIG_FILE=library.conf " + mapview + "library.conf", 2,
       "ks-mapview: cannot write 'library.conf': it is the input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = kstest::ReadFile(dir / c.file);
    ASSERT_FALSE(before.empty());
    std::string output;
    EXPECT_EQ(RunLimited(c.command, 0, &output), c.status) << output;
    EXPECT_EQ(kstest::ReadFile(dir / c.file), before) << output;
    EXPECT_NE(output.find(c.line), std::string::npos) << output;
  }
}

}  // namespace
