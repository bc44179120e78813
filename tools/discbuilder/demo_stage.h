// The demo discs' stages: battle maps 0 (the dojo's trial), 8, 10, 11, 12 and
// 43 and scene maps 13, 15, 44, 45, 46 and 62 with their
// meshes, stage records, texture pages and the shared colour tables and
// interface pages; and the sprite-table rows of the demo data files.
// Synthetic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// The mesh's 304-byte tile record: 22 vertices {x, y, z, pad}, then the
// faces' texture words, their vertex indices, the face count and the level.
inline constexpr std::size_t kTileBytes = 304, kTileTexturesAt = 176, kTileFacesAt = 212, kTileFaceCountAt = 302,
                             kTileLevelAt = 303;

struct StageFile {
  int row;
  std::vector<std::uint8_t> bytes;
  std::int32_t buffer;  // 1 the load buffer, 2 the work buffer
};

// The decoded mesh of a demo map (304-byte tiles, row after row), and every
// stage file of the demo maps.
std::vector<std::uint8_t> DemoMapMesh(int map);
// The same landscape generator on any mesh size (benchmarks, tests).
std::vector<std::uint8_t> SyntheticMapMesh(int map, int rows, int columns);
std::vector<StageFile> DemoStageFiles();
// The colour tables (disc file 646), effect palettes included.
std::vector<std::uint8_t> DemoColourTables();
// Fills the demo data file's sprite-table records and paints the paging
// arrow into its interface pictures; other ids are left alone.
void DemoSpriteTableRecord(const std::string& id, std::vector<std::uint8_t>* bytes);

}  // namespace ksdisc
