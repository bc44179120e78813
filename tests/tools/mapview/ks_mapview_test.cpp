// ks-mapview draws a demo map's terrain in either edition: a picture that
// the terrain covers, with nothing left out of the quad budget.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"

namespace {

std::string MapView(const std::string& args, int* status, const std::string& env) {
  std::string out;
  *status = kstest::RunCommand("{ " + env + " " + kstest::BuildDir() + "/tools/mapview/ks-mapview " + args +
                                   " 2>/dev/null; }",
                               &out);
  return out;
}

// The share of the picture's pixels that are not black.
double CoveredShare(const std::string& ppm) {
  const std::string header = "P6\n320 240\n255\n";
  if (ppm.compare(0, header.size(), header) != 0 || ppm.size() != header.size() + 320 * 240 * 3) return -1;
  int covered = 0;
  for (std::size_t i = header.size(); i < ppm.size(); i += 3)
    covered += ppm[i] != 0 || ppm[i + 1] != 0 || ppm[i + 2] != 0;
  return covered / (320.0 * 240.0);
}

TEST(KsMapView, DemoMapEightInBothEditions) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err)) << err;
  const std::string env = "KS_DEPLOY_DIR=" + dir.path();
  for (const char* edition : {"us", "jp"}) {
    int status = -1;
    const std::string ppm = dir / (std::string(edition) + ".ppm");
    const std::string out = MapView(std::string("--edition ") + edition + " --map 8 --ppm " + ppm, &status, env);
    ASSERT_EQ(status, 0) << edition;
    int quads = 0, dropped = -1;
    ASSERT_EQ(std::sscanf(out.c_str(), "quads=%d dropped=%d", &quads, &dropped), 2) << out;
    EXPECT_GT(quads, 400) << edition;
    EXPECT_EQ(dropped, 0) << edition;
    EXPECT_GT(CoveredShare(kstest::ReadFile(ppm)), 0.9) << edition << ": the terrain fills the picture";

    // The whole map at the far zoom: more tiles, still drawn.
    const std::string whole = MapView(std::string("--edition ") + edition + " --map 8 --whole --zoom 896", &status, env);
    ASSERT_EQ(status, 0);
    int wholeQuads = 0;
    ASSERT_EQ(std::sscanf(whole.c_str(), "quads=%d dropped=%d", &wholeQuads, &dropped), 2) << whole;
    EXPECT_GT(wholeQuads, quads) << edition;
  }
}

TEST(KsMapView, BadArgumentsAndMissingDisc) {
  kstest::TempDir dir;
  int status = -1;
  for (const char* args : {"", "--map", "--map 8 --edition xx", "--map 300", "--map 8 --zoom 0", "--map 8 extra"}) {
    MapView(args, &status, "");
    EXPECT_EQ(status, 2) << args;
  }
  MapView("--map 8", &status, "KS_DEPLOY_DIR=" + dir.path());
  EXPECT_EQ(status, 1) << "no disc in an empty folder";
}

}  // namespace
