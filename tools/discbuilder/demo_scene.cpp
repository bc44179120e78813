#include "tools/discbuilder/demo_scene.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/discbuilder/disc_builder.h"
#include "tools/discbuilder/scene_file.h"

namespace ksdisc {

namespace {

// Opcodes the demo scene uses.
enum : std::uint16_t {
  WAIT_CUE = 1, SET_ANIM = 2, WALK_TO_X = 3, WALK_TO_Z = 4, SET_WALK_STEP = 7, SET_FACING = 8, WAIT_ARRIVAL = 9,
  WAIT_FRAMES = 11, CAMERA_FOLLOW = 13, CAMERA_UNFOLLOW = 14, RAISE_CUE = 17, EASE_CAMERA_DISTANCE = 20,
  SET_X = 21, SET_Z = 22, WALK_BY_Z = 24, SHOW = 27, HIDE = 28, SET_YAW = 36, TURN_TO_YAW = 37, SET_LOOK_X = 38,
  MOVE_LOOK_Z = 43, SET_CAMERA_DISTANCE = 45, SOUND = 61, END_SCENE = 64,
};

// Effect words of the demo's effect table (rows 1 and 3).
constexpr std::int16_t kMeetSound = 0x0501;
constexpr std::int16_t kAnswerSound = 0x0503;

constexpr int kSceneBuffer = 3;

}  // namespace

std::vector<std::uint8_t> DemoSceneFile() {
  const SceneScript first = {
      {SET_X, 640}, {SET_Z, 640}, {SET_FACING, 1}, {SET_WALK_STEP, 16}, {CAMERA_FOLLOW, 0}, {SET_YAW, 0},
      {SET_CAMERA_DISTANCE, 600}, {WAIT_FRAMES, 20}, {WALK_TO_X, 1152}, {WAIT_ARRIVAL, 0}, {SOUND, kMeetSound},
      {RAISE_CUE, 1}, {WAIT_CUE, 2}, {TURN_TO_YAW, 1}, {WAIT_FRAMES, 30}, {CAMERA_UNFOLLOW, 0},
      {SET_LOOK_X, 1280}, {MOVE_LOOK_Z, 1024}, {RAISE_CUE, 3}, {WAIT_CUE, 4}, {END_SCENE, 0},
  };
  const SceneScript second = {
      {SET_X, 1664}, {SET_Z, 640}, {SET_FACING, 3}, {SET_WALK_STEP, 16}, {WAIT_CUE, 1}, {WALK_TO_X, 1408},
      {WAIT_ARRIVAL, 0}, {SOUND, kAnswerSound}, {SET_ANIM, 1}, {RAISE_CUE, 2}, {WAIT_CUE, 3}, {WALK_BY_Z, 256},
      {WAIT_ARRIVAL, 0}, {RAISE_CUE, 4},
  };
  const SceneScript third = {
      {SET_X, 1280}, {SET_Z, 1280}, {HIDE, 0}, {WAIT_CUE, 3}, {SHOW, 0}, {EASE_CAMERA_DISTANCE, 900},
      {SET_WALK_STEP, 8}, {WALK_TO_Z, 1024}, {WAIT_ARRIVAL, 0},
  };
  return BuildSceneFile({first, second, third});
}

std::vector<StageFile> DemoSceneFiles() { return {{kDemoSceneFileRow, DemoSceneFile(), kSceneBuffer}}; }

bool WriteDemoSceneSample(const std::string& dir, std::string* err) {
  const std::string folder = dir + "/samples";
  if (!MakeDirs(folder)) {
    if (err) *err = "cannot create " + folder + ": " + std::strerror(errno);
    return false;
  }
  const std::string path = folder + "/scene_" + std::to_string(kDemoSceneFileRow) + ".bin";
  const std::vector<std::uint8_t> bytes = DemoSceneFile();
  FILE* out = std::fopen(path.c_str(), "wb");
  bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok && err) *err = "cannot write " + path;
  return ok;
}

}  // namespace ksdisc
