// ks-mapview draws a demo map's terrain in either edition: a picture that
// the terrain covers, with nothing left out of the quad budget.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/lz_encode.h"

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

// A flat mesh block, every tile at ground level with `faces` copies of its
// textured top.
std::string FlatMeshBlock(int rows, int columns, int faces) {
  constexpr int kTileBytes = 304;
  std::vector<std::uint8_t> mesh(static_cast<std::size_t>(rows) * columns * kTileBytes, 0);
  auto put16 = [&](std::size_t at, int v) {
    mesh[at] = static_cast<std::uint8_t>(v);
    mesh[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const std::size_t at = (static_cast<std::size_t>(r) * columns + c) * kTileBytes;
      for (int v = 0; v < 4; ++v) {  // corners 0..3: x grows with bit 0, z with bit 1
        put16(at + v * 8, (c + (v & 1)) * 32);
        put16(at + v * 8 + 4, (r + (v >> 1)) * 32);
      }
      for (int f = 0; f < faces; ++f) {
        put16(at + 176 + 2 * f, 5);
        const std::uint8_t around[4] = {0, 2, 3, 1};  // faces up
        std::memcpy(&mesh[at + 212 + 4 * f], around, 4);
      }
      mesh[at + 302] = static_cast<std::uint8_t>(faces);
    }
  const std::vector<std::uint8_t> block = ksdisc::LzBlock(ksdisc::EncodeMeshLz(mesh));
  return std::string(block.begin(), block.end());
}

// Map 10's 16 x 28 mesh with its 16 x 16 view, loaded after the stage's
// pages as the battle loads it: every tile of the view is drawn once, in the
// window and in the whole-map mode; six faces a tile fill the 1,300-quad
// pool and the rest are counted as dropped.
TEST(KsMapView, EveryTileOfAFlatMeshOnce) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err)) << err;
  const std::string env = "KS_DEPLOY_DIR=" + dir.path();
  struct Case {
    int faces, quads, dropped;
  };
  for (const Case& c : {Case{1, 256, 0}, Case{6, 1300, 236}}) {
    const std::string mesh = dir / ("flat" + std::to_string(c.faces) + ".bin");
    kstest::WriteFile(mesh, FlatMeshBlock(16, 28, c.faces));
    for (const char* edition : {"us", "jp"})
      for (const char* mode : {"", " --whole"}) {
        int status = -1;
        const std::string args = std::string("--edition ") + edition + " --map 10 --mesh " + mesh + mode;
        const std::string out = MapView(args, &status, env);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out, "quads=" + std::to_string(c.quads) + " dropped=" + std::to_string(c.dropped) + "\n")
            << edition << mode << " with " << c.faces << " faces a tile";
      }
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
