// ks-overlay on the demo deployment: the settings it starts from, the file
// it leaves, a return to the title, the quit panel's picture, the camera
// line, Escape's exit, and bad arguments.
#include <gtest/gtest.h>

#include <string>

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
};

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
                           "--camera 0 0 0 0 256"}) {
    int status = -1;
    Run("", args, &status);
    EXPECT_EQ(status, 2) << args;
  }
}

}  // namespace
