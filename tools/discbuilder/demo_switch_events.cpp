#include "tools/discbuilder/demo_switch_events.h"

#include <cstddef>

#include "tools/discbuilder/demo_stage.h"
#include "tools/discbuilder/le_bytes.h"
#include "tools/discbuilder/scene_file.h"

namespace ksdisc {

namespace switch_demo {

// Written into every vertex's unused fourth word: "PH", a placeholder.
constexpr std::uint16_t kPlaceholderMark = 0x4850;

// A placeholder box one tile wide, `depth` geometry units deep, laid around
// the origin: its top (face 0) at y 0, four sides, in the mesh's layout.
void PutPlaceholderBox(std::uint8_t* t, int depth, int topTexture) {
  const int corners[4][2] = {{-16, -16}, {16, -16}, {-16, 16}, {16, 16}};
  auto vertex = [t](int i, int x, int y, int z) {
    std::uint8_t* v = t + 8 * i;
    PutLe16(v, x);
    PutLe16(v + 2, y);
    PutLe16(v + 4, z);
    PutLe16(v + 6, kPlaceholderMark);
  };
  for (int i = 0; i < 22; ++i) vertex(i, 0, 0, 0);
  for (int i = 0; i < 4; ++i) vertex(i, corners[i][0], 0, corners[i][1]);
  // Side k (1..4) owns vertices 4k..4k+3: two top corners, then them at depth.
  const int sides[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  for (int k = 1; k <= 4; ++k)
    for (int j = 0; j < 4; ++j) {
      const int c = sides[k - 1][j % 2];
      vertex(4 * k + j, corners[c][0], j < 2 ? 0 : depth, corners[c][1]);
    }
  for (int face = 0; face < 5; ++face) {
    for (int j = 0; j < 4; ++j) t[kTileFacesAt + 4 * face + j] = static_cast<std::uint8_t>(face == 0 ? j : 4 * face + j);
    PutLe16(t + kTileTexturesAt + 2 * face, face == 0 ? topTexture : 0x0237);
  }
  t[kTileFaceCountAt] = 5;
  t[kTileLevelAt] = 0;
}

}  // namespace switch_demo

bool DemoSwitchEventRecord(const std::string& id, std::vector<std::uint8_t>* bytes) {
  if (id != "gFallingTileTemplates") return false;
  if (bytes->size() != 2 * kTileBytes) return true;
  switch_demo::PutPlaceholderBox(bytes->data(), 64, 0x01C4);               // rows 2 and 5
  switch_demo::PutPlaceholderBox(bytes->data() + kTileBytes, 48, 0x01C4);  // rows 3 and 4
  return true;
}

namespace switch_demo {

// The scene instructions step 12's scene uses.
enum : std::uint16_t {
  kWaitCue = 1, kSetAnim = 2, kSetFacing = 8, kWaitFrames = 11, kCameraFollow = 13, kRaiseCue = 17, kSetX = 21,
  kSetZ = 22, kSpawnLinked = 29, kOpenPanel = 30, kClosePanel = 31, kTextWindow1 = 32, kWaitTextClosed = 34,
  kSetYaw = 36, kSetDistance = 45, kPortraitUpper = 49, kEndScene = 64, kFadeToBlack = 67,
};
constexpr std::int16_t kStepEventStage = 753;  // raises eventStage: one more column falls

}  // namespace switch_demo

std::vector<std::uint8_t> DemoColumnsScene() {
  using namespace switch_demo;
  // Seven actors on the strip of map 13 (rows 2-5), west of the columns
  // that fall (21, 20, 19); three of them each call for one more collapse.
  std::vector<SceneScript> s;
  s.push_back({{kSetX, 4224}, {kSetZ, 1152}, {kSetFacing, 1}, {kCameraFollow, 0}, {kSetYaw, 1},
               {kSetDistance, 900}, {kWaitFrames, 30}, {kRaiseCue, 1}, {kWaitCue, 4}, {kWaitFrames, 30},
               {kOpenPanel, 0}, {kPortraitUpper, 1}, {kTextWindow1, 1}, {kWaitTextClosed, 0}, {kClosePanel, 0},
               {kFadeToBlack, 8}, {kWaitFrames, 40}, {kEndScene, 0}});
  for (int i = 0; i < 3; ++i)
    s.push_back({{kSetX, static_cast<std::int16_t>(3968 - 256 * i)}, {kSetZ, static_cast<std::int16_t>(640 + 256 * i)},
                 {kSetFacing, 1}, {kWaitCue, static_cast<std::int16_t>(1 + i)}, {kSetAnim, 2},
                 {kSpawnLinked, kStepEventStage}, {kWaitFrames, 40}, {kSetAnim, 0},
                 {kRaiseCue, static_cast<std::int16_t>(2 + i)}});
  for (int i = 0; i < 3; ++i)
    s.push_back({{kSetX, static_cast<std::int16_t>(2944 - 256 * i)}, {kSetZ, static_cast<std::int16_t>(896 + 256 * i)},
                 {kSetFacing, 1}});
  return BuildSceneFile(s);
}

std::vector<std::string> DemoColumnsSceneLines() {
  return {"Aren: The old causeway is falling away! -synthetic-"};
}

}  // namespace ksdisc
