#include "tools/discbuilder/demo_scene.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_switch_events.h"
#include "tools/discbuilder/demo_words.h"
#include "tools/discbuilder/disc_builder.h"
#include "tools/discbuilder/scene_file.h"

namespace ksdisc {

namespace {

// Opcodes the demo scenes use.
enum : std::uint16_t {
  WAIT_CUE = 1, SET_ANIM = 2, WALK_TO_X = 3, WALK_TO_Z = 4, SET_WALK_STEP = 7, SET_FACING = 8, WAIT_ARRIVAL = 9,
  WAIT_ANIM_END = 10, WAIT_FRAMES = 11, JUMP = 12, CAMERA_FOLLOW = 13, CAMERA_UNFOLLOW = 14, RAISE_CUE = 17,
  EASE_CAMERA_DISTANCE = 20, SET_X = 21, SET_Z = 22, WALK_BY_Z = 24, SHOW = 27, HIDE = 28,
  OPEN_PORTRAIT_PANEL = 30, CLOSE_PORTRAIT_PANEL = 31, TEXT_WINDOW_1 = 32, TEXT_WINDOW_2 = 33, WAIT_TEXT_CLOSED = 34,
  SET_YAW = 36, TURN_TO_YAW = 37, SET_LOOK_X = 38, MOVE_LOOK_Z = 43, SET_CAMERA_DISTANCE = 45, PORTRAIT_UPPER = 49,
  PORTRAIT_LOWER = 50, SOUND = 61, MUSIC = 62, END_SCENE = 64, OPEN_PORTRAIT_PANEL_BARE = 66, FADE_TO_BLACK = 67,
  FADE_TO_WHITE = 69, ASK = 72, NOTICE = 73, CLOSE_NOTICE = 81, OPEN_LOWER_PANEL_WINDOWS = 88, SET_MAP_TINT = 107,
  ADD_MAP_TINT = 108, SPAWN_TINT = 116, TINT_UP_SUB = 119, TINT_DOWN_SUB = 120, KILL_TINT = 121,
  SPAWN_LINKED = 29, TILE_LOWER = 83, KILL_KIND = 84,
};

// Effect words of the demo's effect table (rows 1 and 3).
constexpr std::int16_t kMeetSound = 0x0501;
constexpr std::int16_t kAnswerSound = 0x0503;
constexpr std::int16_t kSecondMusic = 30;
// The rain emitter (a shower of drops over the map) and the script tile rows
// that move the -x wall of the rim tile (2, 0) down three levels and back.
constexpr std::int16_t kRain = 676;
constexpr std::int16_t kWallDown = 4, kWallBack = 6;


// Step 0 on map 44 (22 x 28 tiles): the square around (3328, 3072).
std::vector<std::uint8_t> Step0Scene() {
  const SceneScript leader = {
      {SET_X, 2560}, {SET_Z, 2816}, {SET_FACING, 1}, {SET_WALK_STEP, 16}, {CAMERA_FOLLOW, 0}, {SET_YAW, 0},
      {SET_CAMERA_DISTANCE, 600}, {SET_MAP_TINT, 96}, {WAIT_FRAMES, 20}, {SET_ANIM, 1}, {WALK_TO_X, 3328},
      {WAIT_ARRIVAL, 0}, {SET_ANIM, 0}, {SOUND, kMeetSound}, {RAISE_CUE, 1}, {WAIT_CUE, 2},
      {OPEN_PORTRAIT_PANEL, 0}, {PORTRAIT_UPPER, 1}, {TEXT_WINDOW_1, 1}, {WAIT_TEXT_CLOSED, 0},
      {CLOSE_PORTRAIT_PANEL, 0}, {RAISE_CUE, 3}, {WAIT_CUE, 4}, {TURN_TO_YAW, 1}, {CAMERA_UNFOLLOW, 0},
      {SET_LOOK_X, 3200}, {MOVE_LOOK_Z, 3072}, {ADD_MAP_TINT, 32}, {OPEN_PORTRAIT_PANEL_BARE, 0},
      {TEXT_WINDOW_1, 3}, {WAIT_TEXT_CLOSED, 0},
      // The first answer skips the jump after the question.
      {ASK, 4}, {JUMP, 4}, {TEXT_WINDOW_1, 5}, {WAIT_TEXT_CLOSED, 0}, {JUMP, 3}, {TEXT_WINDOW_1, 6},
      {WAIT_TEXT_CLOSED, 0}, {CLOSE_PORTRAIT_PANEL, 0}, {RAISE_CUE, 5}, {SPAWN_TINT, 0}, {TINT_UP_SUB, 16},
      {MUSIC, kSecondMusic}, {WAIT_CUE, 6}, {TINT_DOWN_SUB, 16}, {WAIT_FRAMES, 20}, {KILL_TINT, 0}, {WAIT_CUE, 7},
      {KILL_KIND, kRain}, {FADE_TO_BLACK, 8}, {WAIT_FRAMES, 40}, {END_SCENE, 0},
  };
  const SceneScript second = {
      {SET_X, 4352}, {SET_Z, 2816}, {SET_FACING, 3}, {SET_WALK_STEP, 16}, {WAIT_CUE, 1}, {SET_ANIM, 1},
      {WALK_TO_X, 3584}, {WAIT_ARRIVAL, 0}, {SET_ANIM, 0}, {SOUND, kAnswerSound}, {RAISE_CUE, 2}, {WAIT_CUE, 3},
      {OPEN_PORTRAIT_PANEL, 1}, {PORTRAIT_LOWER, 2}, {TEXT_WINDOW_2, 2}, {WAIT_TEXT_CLOSED, 0},
      {CLOSE_PORTRAIT_PANEL, 1}, {RAISE_CUE, 4}, {WAIT_CUE, 5}, {WALK_BY_Z, 256}, {WAIT_ARRIVAL, 0},
  };
  const SceneScript third = {
      {SET_X, 3328}, {SET_Z, 3840}, {HIDE, 0}, {WAIT_CUE, 5}, {SHOW, 0}, {EASE_CAMERA_DISTANCE, 900},
      {SET_WALK_STEP, 8}, {SET_ANIM, 1}, {WALK_TO_Z, 3328}, {WAIT_ARRIVAL, 0}, {SET_ANIM, 0}, {RAISE_CUE, 6},
  };
  const SceneScript fourth = {
      {SET_X, 2304}, {SET_Z, 3328}, {HIDE, 0}, {WAIT_CUE, 5}, {SHOW, 0}, {SPAWN_LINKED, kRain}, {TILE_LOWER, kWallDown},
      {SET_WALK_STEP, 8}, {WALK_TO_X, 3072}, {WAIT_ARRIVAL, 0}, {TILE_LOWER, kWallBack},
  };
  const SceneScript elder = {
      {SET_X, 3840}, {SET_Z, 3584}, {SET_FACING, 2}, {WAIT_CUE, 6}, {SET_ANIM, 2}, {OPEN_LOWER_PANEL_WINDOWS, 0},
      {TEXT_WINDOW_2, 7}, {WAIT_TEXT_CLOSED, 0}, {CLOSE_PORTRAIT_PANEL, 1}, {RAISE_CUE, 7},
  };
  const SceneScript guard = {
      {SET_X, 3584}, {SET_Z, 2304}, {SET_FACING, 0}, {WAIT_CUE, 6}, {SET_ANIM, 2}, {WAIT_ANIM_END, 0},
      {SET_ANIM, 0},
  };
  return BuildSceneFile({leader, second, third, fourth, elder, guard});
}

// Step 1 on map 10 (rows and columns 0..15): raiders from the far side.
std::vector<std::uint8_t> Step1Scene() {
  std::vector<SceneScript> s;
  s.push_back({{SET_X, 1792}, {SET_Z, 1280}, {SET_FACING, 0}, {CAMERA_FOLLOW, 0}, {SET_YAW, 2},
               {SET_CAMERA_DISTANCE, 700}, {WAIT_FRAMES, 30}, {RAISE_CUE, 1}, {WAIT_CUE, 2},
               {OPEN_PORTRAIT_PANEL, 0}, {PORTRAIT_UPPER, 1}, {TEXT_WINDOW_1, 1}, {WAIT_TEXT_CLOSED, 0},
               {CLOSE_PORTRAIT_PANEL, 0}, {RAISE_CUE, 3}, {WAIT_CUE, 4}, {NOTICE, 3}, {WAIT_FRAMES, 60},
               {CLOSE_NOTICE, 0}, {FADE_TO_WHITE, 16}, {WAIT_FRAMES, 20}, {END_SCENE, 0}});
  s.push_back({{SET_X, 2048}, {SET_Z, 1280}, {SET_FACING, 0}});
  s.push_back({{SET_X, 2304}, {SET_Z, 1280}, {SET_FACING, 0}});
  s.push_back({{SET_X, 2048}, {SET_Z, 3584}, {SET_FACING, 2}, {SET_WALK_STEP, 8}, {WAIT_CUE, 1}, {SET_ANIM, 1},
               {WALK_TO_Z, 2816}, {WAIT_ARRIVAL, 0}, {SET_ANIM, 0}, {RAISE_CUE, 2}, {WAIT_CUE, 3},
               {OPEN_PORTRAIT_PANEL, 1}, {PORTRAIT_LOWER, 3}, {TEXT_WINDOW_2, 2}, {WAIT_TEXT_CLOSED, 0},
               {CLOSE_PORTRAIT_PANEL, 1}, {RAISE_CUE, 4}});
  for (int i = 0; i < 6; ++i) {  // the raiders behind their chief
    const std::int16_t x = static_cast<std::int16_t>(1280 + 256 * i + (i >= 3 ? 256 : 0));
    s.push_back({{SET_X, x}, {SET_Z, 3840}, {SET_FACING, 2}, {SET_WALK_STEP, 8}, {WAIT_CUE, 1}, {SET_ANIM, 1},
                 {WALK_TO_Z, static_cast<std::int16_t>(3072 + 128 * (i % 2))}, {WAIT_ARRIVAL, 0}, {SET_ANIM, 0}});
  }
  for (int i = 0; i < 3; ++i)  // villagers who run
    s.push_back({{SET_X, static_cast<std::int16_t>(1536 + 512 * i)}, {SET_Z, 2304}, {SET_FACING, 3},
                 {SET_WALK_STEP, 16}, {WAIT_CUE, 1}, {SET_ANIM, 1}, {WALK_TO_X, 256}, {WAIT_ARRIVAL, 0}, {HIDE, 0}});
  s.push_back({{HIDE, 0}});
  return BuildSceneFile(s);
}

// Step 2's props: the map dimmed and brought back, a ring of flames that
// closes in and fades as two stage steps raise eventStage, a hill raised
// under a villager, an obstacle dropped where another stood, and debris
// thrown behind a third as it walks until the emitter is killed.
constexpr std::int16_t kMapDim = 536, kMapBack = 535, kFlameRing = 303, kStageStep = 753;
constexpr std::int16_t kHillUnder = 752, kObstacleDrop = 253, kDebrisTrail = 540;

// Step 2 on map 10, after the battle.
std::vector<std::uint8_t> Step2Scene() {
  std::vector<SceneScript> s;
  s.push_back({{SET_X, 2048}, {SET_Z, 2048}, {SET_FACING, 1}, {CAMERA_FOLLOW, 0}, {SET_YAW, 1},
               {SET_CAMERA_DISTANCE, 650}, {WAIT_FRAMES, 20}, {SPAWN_LINKED, kMapDim}, {SPAWN_LINKED, kFlameRing},
               {WAIT_FRAMES, 48}, {SPAWN_LINKED, kStageStep}, {WAIT_FRAMES, 64}, {SPAWN_LINKED, kStageStep},
               {WAIT_FRAMES, 36}, {SPAWN_LINKED, kMapBack}, {OPEN_PORTRAIT_PANEL, 0}, {PORTRAIT_UPPER, 1},
               {TEXT_WINDOW_1, 1}, {WAIT_TEXT_CLOSED, 0}, {CLOSE_PORTRAIT_PANEL, 0}, {RAISE_CUE, 1}, {WAIT_CUE, 2},
               {FADE_TO_BLACK, 8}, {WAIT_FRAMES, 40}, {END_SCENE, 0}});
  s.push_back({{SET_X, 2304}, {SET_Z, 2048}, {SET_FACING, 3}, {WAIT_CUE, 1}, {OPEN_PORTRAIT_PANEL, 1},
               {PORTRAIT_LOWER, 2}, {TEXT_WINDOW_2, 2}, {WAIT_TEXT_CLOSED, 0}, {CLOSE_PORTRAIT_PANEL, 1},
               {RAISE_CUE, 2}});
  for (int i = 0; i < 4; ++i) {  // the villagers come back
    SceneScript v = {{SET_X, static_cast<std::int16_t>(1536 + 256 * i)}, {SET_Z, 512}, {SET_FACING, 0},
                     {SET_WALK_STEP, 8}, {SET_ANIM, 1}, {WALK_TO_Z, static_cast<std::int16_t>(1536 - 128 * (i % 2))},
                     {WAIT_ARRIVAL, 0}, {SET_ANIM, 0}};
    if (i == 0) v.push_back({SPAWN_LINKED, kHillUnder});
    if (i == 1) v.insert(v.begin() + 3, {SPAWN_LINKED, kObstacleDrop});
    if (i == 2) {
      v.insert(v.begin() + 3, {SPAWN_LINKED, kDebrisTrail});
      v.push_back({KILL_KIND, kDebrisTrail});
    }
    s.push_back(v);
  }
  return BuildSceneFile(s);
}

// Step 18 on map 15 (rows and columns 0..20): the land beyond row 11
// slides in over the sea with two of the party on it (kind 89 and the
// markers 755 on their sprites), and the ramps of columns 7 and 14 rise.
constexpr std::int16_t kRisingLand = 89, kLandRider = 755;
constexpr std::int16_t kLandFrames = 840;  // the slide and both ramps

std::vector<std::uint8_t> Step18Scene() {
  std::vector<SceneScript> s;
  s.push_back({{SET_X, 2816}, {SET_Z, 1792}, {SET_FACING, 0}, {CAMERA_FOLLOW, 0}, {SET_YAW, 1},
               {SET_CAMERA_DISTANCE, 800}, {WAIT_FRAMES, 20}, {OPEN_PORTRAIT_PANEL, 0}, {PORTRAIT_UPPER, 1},
               {TEXT_WINDOW_1, 1}, {WAIT_TEXT_CLOSED, 0}, {CLOSE_PORTRAIT_PANEL, 0}, {CAMERA_UNFOLLOW, 0},
               {SPAWN_LINKED, kRisingLand}, {WAIT_FRAMES, kLandFrames}, {OPEN_PORTRAIT_PANEL, 1},
               {PORTRAIT_LOWER, 2}, {TEXT_WINDOW_2, 2}, {WAIT_TEXT_CLOSED, 0}, {CLOSE_PORTRAIT_PANEL, 1},
               {FADE_TO_BLACK, 8}, {WAIT_FRAMES, 40}, {END_SCENE, 0}});
  for (int i = 0; i < 2; ++i)  // on the land that comes
    s.push_back({{SET_X, static_cast<std::int16_t>(2560 + 512 * i)}, {SET_Z, 3584}, {SET_FACING, 2},
                 {SPAWN_LINKED, kLandRider}});
  for (int i = 0; i < 5; ++i)  // the others wait on the shore
    s.push_back({{SET_X, static_cast<std::int16_t>(1280 + 384 * i)}, {SET_Z, 1536}, {SET_FACING, 0}});
  return BuildSceneFile(s);
}

// The scenes' lines, each labelled synthetic in its first; the message
// files break them to the edition's speech box (the Japanese disc has them
// in full-width letters). Message 4 of file 351 is the question's answers
// and message 3 of file 400 the notice: a line each in their own boxes.
std::vector<std::string> Lines(int file) {
  switch (file) {
    case 351:
      return {"Aren: We made it to the square. -synthetic-", "Bel: The others are on their way.",
              "Aren: Shall we wait for them?", "Keep walking\nWait here", "Aren: Then let us go on.",
              "Aren: Then we wait here.", "Elder: Welcome, all of you."};
    case 400:
      return {"Aren: Who goes there? -synthetic-", "Chief: This village is ours now.", "Beat the raiders!"};
    case 401:
      return {"Aren: They have fled. -synthetic-", "Bel: The road north is open."};
    case 408:
      return DemoColumnsSceneLines();
    case 412:
      return {"Aren: The sea... it is moving! -synthetic-", "Bel: A road to the island, and steps up to it."};
    default:
      return {};
  }
}

std::vector<std::uint8_t> SceneMessages(int file, int edition) {
  return SpeechMessageFile(Lines(file), edition, file == 351 ? std::vector<int>{4} : file == 400 ? std::vector<int>{3} : std::vector<int>{});
}

}  // namespace

std::vector<std::uint8_t> DemoSceneFile(int row) {
  switch (row) {
    case 376: return Step0Scene();
    case 500: return Step1Scene();
    case 501: return Step2Scene();
    case 512: return Step18Scene();
    case 508: return DemoColumnsScene();
    default: return {};
  }
}

std::vector<StageFile> DemoSceneFiles(int edition) {
  std::vector<StageFile> files;
  for (int row : kDemoSceneRows) files.push_back({row, DemoSceneFile(row), kSceneBuffer});
  for (int file : {351, 400, 401, 412, 408}) files.push_back({file, SceneMessages(file, edition), kWorkBuffer});
  return files;
}

bool WriteDemoSceneSamples(const std::string& dir, std::string* err) {
  const std::string folder = dir + "/samples";
  if (!MakeDirs(folder)) {
    if (err) *err = "cannot create " + folder + ": " + std::strerror(errno);
    return false;
  }
  for (int row : kDemoSceneRows) {
    const std::string path = folder + "/scene_" + std::to_string(row) + ".bin";
    const std::vector<std::uint8_t> bytes = DemoSceneFile(row);
    if (!WriteWholeFile(path, bytes.data(), bytes.size(), err)) return false;
  }
  return true;
}

}  // namespace ksdisc
