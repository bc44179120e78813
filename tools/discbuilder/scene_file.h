// Scene files as the scene actors read them: a signed 16-bit actor count,
// then each actor's script of 4-byte records {u16 opcode, s16 argument},
// little-endian, back to back.
#pragma once

#include <cstdint>
#include <vector>

namespace ksdisc {

struct SceneRecord {
  std::uint16_t op;
  std::int16_t arg;
};
using SceneScript = std::vector<SceneRecord>;

inline constexpr std::uint16_t SCENE_SCRIPT_END = 99;

// Every script ended with an opcode-99 record; the count is the number of
// scripts.
std::vector<std::uint8_t> BuildSceneFile(const std::vector<SceneScript>& scripts);
// The count and the records exactly as given (nothing appended).
std::vector<std::uint8_t> BuildRawSceneFile(int count, const SceneScript& records);

}  // namespace ksdisc
