/*
 * Turns scene scripts into the layout scene_file.h describes: a 16-bit count, then 4-byte
 * little-endian records. BuildSceneFile ends each script itself, while BuildRawSceneFile writes
 * the records as given and leaves any ending to the caller.
 */
#include "tools/discbuilder/scene_file.h"

#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

// The signed argument is cast to u16 so its two's-complement bits go out unchanged: -1 is written
// FF FF.
void PutRecord(std::vector<std::uint8_t>& out, const SceneRecord& r) {
  AppendLe16(out, r.op);
  AppendLe16(out, static_cast<std::uint16_t>(r.arg));
}

}  // namespace

std::vector<std::uint8_t> BuildSceneFile(const std::vector<SceneScript>& scripts) {
  std::vector<std::uint8_t> out;
  AppendLe16(out, static_cast<std::uint16_t>(scripts.size()));
  for (const SceneScript& s : scripts) {
    for (const SceneRecord& r : s) PutRecord(out, r);
    PutRecord(out, {SCENE_SCRIPT_END, 0});
  }
  return out;
}

std::vector<std::uint8_t> BuildRawSceneFile(int count, const SceneScript& records) {
  std::vector<std::uint8_t> out;
  AppendLe16(out, static_cast<std::uint16_t>(count));
  for (const SceneRecord& r : records) PutRecord(out, r);
  return out;
}

}  // namespace ksdisc
