// ks-stage loads the demo maps from either edition's demo disc, or a mesh
// block given on the command line, and decodes sheet blocks; its output
// formats are fixed.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/support/text_lines.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_stage.h"
#include "tools/discbuilder/lz_encode.h"

namespace {

std::string Tool() { return kstest::BuildDir() + "/tools/stage/ks-stage"; }

// Standard output alone; the status in *status.
std::string RunStage(const std::string& args, int* status, const std::string& env = "") {
  std::string out;
  *status = kstest::RunCommand("{ " + env + " " + Tool() + " " + args + " 2>/dev/null; }", &out);
  return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

int Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}

// The tile line the demo mesh must give: textured faces numbered from 400.
std::string ExpectedTile(int map, int columns, int r, int c, const std::string& normals) {
  const std::vector<std::uint8_t> mesh = ksdisc::DemoMapMesh(map);
  const std::size_t at = (static_cast<std::size_t>(r) * columns + c) * 304;
  const int faces = mesh[at + 302];
  int level = 0;
  for (int v = 0; v < 22; ++v) level = std::max(level, (-Le16(mesh, at + v * 8 + 2) + 15) >> 4);
  std::string sprites;
  for (int f = 0; f < faces; ++f) {
    const int n = Le16(mesh, at + 176 + 2 * f);
    sprites += (f ? "," : "") + std::to_string(n ? n + 400 : 0);
  }
  return "tile " + std::to_string(r) + "," + std::to_string(c) + " faces=" + std::to_string(faces) +
         " level=" + std::to_string(level) + " sprites=" + sprites + " normals=" + normals;
}

TEST(KsStage, DemoMapsInBothEditions) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err)) << err;
  struct Case {
    int map, columns;
    const char* bounds;
    const char* normals;  // of tile 0,0's faces
  } cases[] = {
      {10, 28, "bounds maxRow=15 maxColumn=15 centreRow=7 centreColumn=7 mesh=16x28 view=16x16", "0,0,0"},
      {8, 24, "bounds maxRow=23 maxColumn=23 centreRow=10 centreColumn=10 mesh=24x24 view=21x21", "0,0,0"},
      // A scene map; its corner tile stands a step high, with two walls.
      {44, 28, "bounds maxRow=21 maxColumn=27 centreRow=13 centreColumn=13 mesh=22x28 view=22x28", "0,3,2,0,0"},
  };
  for (const Case& c : cases) {
    std::string first;
    for (const char* edition : {"us", "jp"}) {
      int status = -1;
      const std::string out = RunStage(std::string("map --edition ") + edition + " " + std::to_string(c.map) +
                                      " --tile 0,0 --tile 3,5",
                                  &status, "KS_DEPLOY_DIR=" + dir.path());
      ASSERT_EQ(status, 0) << edition << " map " << c.map;
      const std::vector<std::string> lines = kstest::SplitLines(out);
      ASSERT_EQ(lines.size(), 1u + 30u + 2u) << edition << " map " << c.map;
      EXPECT_EQ(lines[0], c.bounds);
      std::string frame = "row -1:";
      for (int k = 0; k < 65; ++k) frame += " 127/255";
      EXPECT_EQ(lines[1], frame);
      EXPECT_EQ(lines[30].rfind("row 28: 127/255", 0), 0u);
      // Tile 0,0: its top and an untextured triangle, both facing up; a degenerate face.
      EXPECT_EQ(lines[31], ExpectedTile(c.map, c.columns, 0, 0, c.normals));
      EXPECT_EQ(lines[32].rfind("tile 3,5 faces=", 0), 0u);
      if (first.empty()) first = out;
      EXPECT_EQ(out, first) << "both editions load the same stage";
    }
  }
}

TEST(KsStage, MeshFromAFile) {
  kstest::TempDir dir;
  // Two tiles of map 10's demo mesh; the rest of the map is empty.
  std::vector<std::uint8_t> mesh = ksdisc::DemoMapMesh(10);
  mesh.resize(2 * 304);
  WriteFile(dir / "mesh.bin", ksdisc::LzBlock(ksdisc::EncodeMeshLz(mesh)));
  int status = -1;
  const std::vector<std::string> lines = kstest::SplitLines(RunStage("map 10 --mesh " + (dir / "mesh.bin") + " --tile 0,1", &status));
  ASSERT_EQ(status, 0);
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[2].rfind("row 0: 0/2 0/2 0/9 0/9", 0), 0u) << lines[2];
  EXPECT_EQ(lines[31], ExpectedTile(10, 28, 0, 1, "0"));
  // A tile outside the mesh, a missing file.
  RunStage("map 10 --mesh " + (dir / "mesh.bin") + " --tile 16,0", &status);
  EXPECT_EQ(status, 1);
  RunStage("map 10 --mesh " + (dir / "none.bin"), &status);
  EXPECT_EQ(status, 1);
}

TEST(KsStage, SheetBlock) {
  kstest::TempDir dir;
  std::vector<std::uint8_t> sheet(45056);
  for (std::size_t i = 0; i < sheet.size(); ++i) sheet[i] = static_cast<std::uint8_t>((i / 7) ^ (i >> 9));
  WriteFile(dir / "sheet.lz", ksdisc::LzBlock(ksdisc::EncodeSheetLz(sheet)));
  int status = -1;
  const std::string out = RunStage("sheet --edition jp " + (dir / "sheet.lz") + " " + (dir / "out.bin"), &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(out.rfind("frames=", 0), 0u) << out;
  std::ifstream in(dir / "out.bin", std::ios::binary);
  std::vector<std::uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, sheet);
}

// A FIFO or a device as the input would block the tool or grow it by
// gigabytes; a block past 1 MiB is none (sparse here). Refused at once.
TEST(KsStage, RefusesFifosDevicesAndOversizedBlocksAtOnce) {
  kstest::TempDir dir;
  const std::string fifo = dir / "fifo", huge = dir / "huge";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  WriteFile(huge, ksdisc::LzBlock(ksdisc::EncodeMeshLz(ksdisc::DemoMapMesh(10))));
  ASSERT_EQ(truncate(huge.c_str(), (1 << 20) + 1), 0);
  struct Case {
    std::string args, line;
  } cases[] = {
      {"map 10 --mesh /dev/zero", "ks-stage: cannot open /dev/zero: not a regular file"},
      {"map 10 --mesh " + fifo, "ks-stage: cannot open " + fifo + ": not a regular file"},
      {"map 10 --mesh " + huge, "ks-stage: cannot open " + huge + ": larger than 1048576 bytes"},
      {"sheet /dev/zero " + (dir / "out.bin"), "ks-stage: cannot open /dev/zero: not a regular file"},
      {"sheet " + fifo + " " + (dir / "out.bin"), "ks-stage: cannot open " + fifo + ": not a regular file"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(kstest::RunCommand("timeout 60 " + Tool() + " " + c.args, &out), 2) << c.args;
    EXPECT_EQ(out, c.line + "\n") << c.args;
  }
  EXPECT_FALSE(kstest::FileExists(dir / "out.bin"));
}

TEST(KsStage, RefusesBadArguments) {
  for (const char* args : {"", "map", "map x", "map 10 --tile 3", "map --edition xx 10", "sheet a", "stage 3"}) {
    int status = -1;
    RunStage(args, &status);
    EXPECT_EQ(status, 2) << args;
  }
}

}  // namespace
