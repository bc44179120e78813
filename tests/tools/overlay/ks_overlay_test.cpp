// ks-overlay on the demo deployment: the settings it starts from, the file
// it leaves, a return to the title, the quit panel's picture, the camera
// line, Escape's exit, bad arguments, links planted at the settings file's
// temporary, and the process ended at each file operation of a change.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"

namespace {

class OptionsOverlayTool : public ::testing::Test {
 protected:
  kstest::TempDir dir;
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err)) << err;
  }
  // Standard output of a run in the deployment folder; the status in *status.
  std::string Run(const std::string& env, const std::string& args, int* status) {
    std::string out;
    *status = kstest::RunCommand("{ cd " + dir.path() + " && env -u KS_SCALE -u KS_INTERNAL_SCALE -u KS_HDPACK" +
                                     " -u KS_REGION KS_DEPLOY_DIR=" + dir.path() + " " + env + " " +
                                     kstest::BuildDir() + "/tools/overlay/ks-overlay " + args + " 2>/dev/null; }",
                                 &out);
    return out;
  }
  static bool Has(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }

  // A run as Run's, with standard error kept apart, after `before` was given
  // the process id the tool runs under (its temporary files are named after
  // it).
  int RunKnowingPid(const std::vector<std::string>& args, const std::function<void(pid_t)>& before, std::string* out,
                    std::string* err) {
    int gate[2], outPipe[2], errPipe[2];
    if (pipe(gate) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return -1;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
      close(gate[1]);
      dup2(outPipe[1], 1);
      dup2(errPipe[1], 2);
      char go = 0;
      if (read(gate[0], &go, 1) != 1 || chdir(dir.path().c_str()) != 0) _exit(127);
      for (const char* name : {"KS_SCALE", "KS_INTERNAL_SCALE", "KS_HDPACK", "KS_REGION"}) unsetenv(name);
      setenv("KS_DEPLOY_DIR", dir.path().c_str(), 1);
      const std::string tool = kstest::BuildDir() + "/tools/overlay/ks-overlay";
      std::vector<char*> argv{const_cast<char*>(tool.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(tool.c_str(), argv.data());
      _exit(127);
    }
    close(gate[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    before(child);
    const char go = 1;
    const bool started = write(gate[1], &go, 1) == 1;
    close(gate[1]);
    auto drain = [](int fd, std::string* text) {
      char buffer[4096];
      ssize_t n;
      while ((n = read(fd, buffer, sizeof buffer)) > 0) text->append(buffer, static_cast<std::size_t>(n));
      close(fd);
    };
    drain(outPipe[0], out);  // the tool's output is small: standard error fits its pipe meanwhile
    drain(errPipe[0], err);
    int status = 0;
    waitpid(child, &status, 0);
    return started && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

using OptionsOverlayToolKills = OptionsOverlayTool;  // a suite of its own: long, run beside the others

TEST_F(OptionsOverlayTool, HdPackRaisesTheScalesInTheFile) {
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    std::remove((dir / "kestrune.ini").c_str());
    int status = -1;
    const std::string out = Run("KS_SCALE=1 KS_INTERNAL_SCALE=1 KS_HDPACK=0",
                                std::string("--edition ") + edition + " open down right", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.rfind("overlay open page 0 title \"OPTIONS\"\n", 0), 0u) << out;
    EXPECT_TRUE(Has(out, "row 1 \"HD PACK\" \"ON\" cursor")) << out;
    EXPECT_TRUE(Has(out, "row 2 \"INTERNAL RES\" \"X2\"")) << out;
    EXPECT_TRUE(Has(out, "row 3 \"WINDOW SCALE\" \"X2\"")) << out;
    EXPECT_TRUE(Has(out, "row 0 \"TACTICAL MODE\" \"OFF\" dimmed")) << out;
    const std::string ini = kstest::ReadFile(dir / "kestrune.ini");
    EXPECT_NE(ini.find("[video]\nKS_INTERNAL_SCALE=2\nKS_SCALE=2\nKS_HDPACK=1\n"), std::string::npos) << ini;
    EXPECT_EQ(out.substr(out.size() - 15), "game primary 7\n");
  }
}

TEST_F(OptionsOverlayTool, ReturnToTitleThroughTheDialogAndOnePass) {
  int status = -1;
  std::string out = Run("", "--primary 7 open up circle", &status);
  EXPECT_TRUE(Has(out, "dialog \"RETURN TO TITLE?\" \"UNSAVED PROGRESS LOST\"")) << out;
  EXPECT_TRUE(Has(out, "answer 0 \"RETURN TO TITLE\" selected")) << out;
  EXPECT_TRUE(Has(out, "answer 1 \"CANCEL\"")) << out;
  out = Run("", "--primary 7 open up circle circle pass", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "overlay closed page 2 title \"OPTIONS\"\ngame primary 51\n");
}

TEST_F(OptionsOverlayTool, QuitPanelPictureTopRowFirst) {
  int status = -1;
  const std::string out = Run("", "--ppm q.ppm --width 320 --height 240 escape", &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Has(out, "dialog \"QUIT THE GAME?\" \"UNSAVED PROGRESS LOST\"")) << out;
  EXPECT_TRUE(Has(out, "answer 0 \"NO\" selected")) << out;
  const std::string ppm = kstest::ReadFile(dir / "q.ppm");
  const std::string header = "P6\n320 240\n255\n";
  ASSERT_EQ(ppm.size(), header.size() + 320 * 240 * 3);
  ASSERT_EQ(ppm.substr(0, header.size()), header);
  auto at = [&](int x, int y) {
    const std::size_t i = header.size() + (static_cast<std::size_t>(y) * 320 + x) * 3;
    return std::to_string(static_cast<unsigned char>(ppm[i])) + "," +
           std::to_string(static_cast<unsigned char>(ppm[i + 1])) + "," +
           std::to_string(static_cast<unsigned char>(ppm[i + 2]));
  };
  EXPECT_EQ(at(0, 0), "64,64,64");
  EXPECT_EQ(at(150, 100), "31,34,40");
  EXPECT_EQ(at(90, 81), "87,102,126");
  EXPECT_EQ(at(89, 81), "91,107,133");
  EXPECT_EQ(at(100, 124), "78,92,113");
  EXPECT_EQ(at(92, 129), "46,54,69");
}

TEST_F(OptionsOverlayTool, EscapeAtTheTitleEndsWithStatusZero) {
  int status = -1;
  EXPECT_EQ(Run("", "--primary 51 escape", &status), "");
  EXPECT_EQ(status, 0);
  const std::string out = Run("", "--primary 51 --camera -32768 -32768 -32768 -32768 255", &status);
  EXPECT_TRUE(Has(out, "camera \"PIT:-32768 YAW:-32768 X:-32768 Z:-32768 FRD:255\"")) << out;
}

TEST_F(OptionsOverlayTool, BadArgumentsAreRefused) {
  for (const char* args : {"jump", "--primary 99", "--edition eu open", "--camera 1 2 3", "--ppm x.ppm open",
                           "--camera 0 0 0 0 256", "--fail-at 0 open", "--kill-at 1 --fail-at 2 open",
                           "--kill-at x open"}) {
    int status = -1;
    Run("", args, &status);
    EXPECT_EQ(status, 2) << args;
  }
}

// A link planted where a change writes the settings file's temporary copy,
// by someone who may write into the deployment: nothing outside it changes,
// the change is refused with one line and the row keeps the file's value.
TEST_F(OptionsOverlayTool, LinksAtTheSettingsTemporaryAreRefused) {
  kstest::TempDir outside;
  const std::string victim = outside / "victim";
  kstest::WriteFile(victim, "the player's own file\n");
  kstest::WriteFile(dir / "kestrune.ini", "[video]\nKS_SCALE=2\nKS_INTERNAL_SCALE=2\n");  // no cascade
  // The name the writer once used is never opened.
  std::filesystem::create_symlink(victim, dir / "kestrune.ini.tmp");
  int status = -1;
  std::string out = Run("", "open down down down right", &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Has(out, "row 3 \"WINDOW SCALE\" \"X3\" cursor")) << out;
  EXPECT_EQ(kstest::ReadFile(victim), "the player's own file\n");
  EXPECT_EQ(kstest::ReadFile(dir / "kestrune.ini"), "[video]\nKS_SCALE=3\nKS_INTERNAL_SCALE=2\n");

  // The name it uses now: refused.
  out.clear();
  std::string err;
  status = RunKnowingPid({"open", "down", "down", "down", "right"},
                         [&](pid_t pid) {
                           std::filesystem::create_symlink(victim, dir / (".kestrune.ini.tmp." + std::to_string(pid)));
                         },
                         &out, &err);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Has(out, "row 3 \"WINDOW SCALE\" \"X3\" cursor")) << out;  // the file's value
  EXPECT_TRUE(Has(out, "status \"SETTING NOT SAVED: UNSAFE FILE\"")) << out;
  EXPECT_EQ(kstest::ReadFile(victim), "the player's own file\n");
  EXPECT_EQ(kstest::ReadFile(dir / "kestrune.ini"), "[video]\nKS_SCALE=3\nKS_INTERNAL_SCALE=2\n");
  std::string refusals;
  for (std::size_t at = 0, end; (end = err.find('\n', at)) != std::string::npos; at = end + 1)
    if (err.compare(at, 28, "PC_Config: kestrune.ini not ") == 0) refusals += err.substr(at, end + 1 - at);
  EXPECT_NE(refusals.find(" is a link (refused)\n"), std::string::npos) << err;
  EXPECT_EQ(std::count(refusals.begin(), refusals.end(), '\n'), 1) << err;
}

// A change ended at each of its file operations in turn, until one run gets
// through: after every run kestrune.ini holds its old or its new text,
// whole. A failure at the first and at the last operation shows on the
// message line, with the row at the file's value.
TEST_F(OptionsOverlayToolKills, EndedAtEachOperationTheSettingsFileIsWhole) {
  const std::string before = "[video]\nKS_SCALE=2\n; the player's note\n";
  const std::string after = "[video]\nKS_SCALE=3\n; the player's note\n";
  const std::string env = "KS_INTERNAL_SCALE=2";  // no cascade: one write
  int status = -1, k = 1;
  for (; k < 50; ++k) {
    kstest::WriteFile(dir / "kestrune.ini", before);
    // What the last end left is removed by the next write, one operation more.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with(".kestrune.ini.tmp.")) std::filesystem::remove(e.path());
    Run(env, "--kill-at " + std::to_string(k) + " open down down down right", &status);
    const std::string ini = kstest::ReadFile(dir / "kestrune.ini");
    EXPECT_TRUE(ini == before || ini == after) << k << ": " << ini;
    if (status == 0) {
      EXPECT_EQ(ini, after);
      break;
    }
    ASSERT_EQ(status, 9) << k;
  }
  const int operations = k - 1;
  EXPECT_GT(operations, 6);  // read the old file, write the new one, flush, sync, close, rename, sync the folder
  const struct {
    int at;
    const char* value;
    const char* status;
    const std::string& file;
  } fails[] = {{1, "X2", "SETTING NOT SAVED: DISK ERROR", before},
               {operations, "X3", "SETTING SAVED, NOT SYNCED", after}};
  for (const auto& f : fails) {
    kstest::WriteFile(dir / "kestrune.ini", before);
    const std::string out = Run(env, "--fail-at " + std::to_string(f.at) + " open down down down right", &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Has(out, std::string("row 3 \"WINDOW SCALE\" \"") + f.value + "\" cursor")) << f.at << ": " << out;
    EXPECT_TRUE(Has(out, std::string("status \"") + f.status + "\"")) << f.at << ": " << out;
    EXPECT_EQ(kstest::ReadFile(dir / "kestrune.ini"), f.file) << f.at;
  }
}

}  // namespace
