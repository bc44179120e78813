#include "tools/discbuilder/scene_file.h"

namespace ksdisc {

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}

void PutRecord(std::vector<std::uint8_t>& out, const SceneRecord& r) {
  Put16(out, r.op);
  Put16(out, static_cast<std::uint16_t>(r.arg));
}

}  // namespace

std::vector<std::uint8_t> BuildSceneFile(const std::vector<SceneScript>& scripts) {
  std::vector<std::uint8_t> out;
  Put16(out, static_cast<std::uint16_t>(scripts.size()));
  for (const SceneScript& s : scripts) {
    for (const SceneRecord& r : s) PutRecord(out, r);
    PutRecord(out, {SCENE_SCRIPT_END, 0});
  }
  return out;
}

std::vector<std::uint8_t> BuildRawSceneFile(int count, const SceneScript& records) {
  std::vector<std::uint8_t> out;
  Put16(out, static_cast<std::uint16_t>(count));
  for (const SceneRecord& r : records) PutRecord(out, r);
  return out;
}

}  // namespace ksdisc
