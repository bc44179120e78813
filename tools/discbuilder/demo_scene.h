// The demo discs' story scenes: the scene files of story steps 0, 1, 2, 18
// and 12 (disc files 376, 500, 501, 512 and 508, loaded into the scene buffer)
// with their message files (351, 400, 401, 412 and 408; Shift-JIS on the
// Japanese disc), also
// copied to DIR/samples/ for ks-scene-trace. Synthetic.
//
// Adding a scene: give its scene file a row here (kDemoSceneRows, a case in
// DemoSceneFile) with one script per actor of the step's list or cast
// (ks-story row STEP prints the count), and its message file to
// DemoSceneFiles; put the stage files of the step's map on the disc
// (demo_stage.cpp) when they are not there yet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/demo_stage.h"

namespace ksdisc {

inline constexpr int kDemoSceneFileRow = 376;  // story step 0
inline constexpr int kDemoSceneRows[] = {376, 500, 501, 512, 508};

// The scene file of disc file `row` (one of kDemoSceneRows); empty for any
// other row.
//   376 (step 0, six actors): two meet while the camera follows, speak in
//       portrait panels, ask a question whose answer picks the next line,
//       others join under a screen tint and rain, a wall of the rim sinks
//       and comes back, the music changes, the rain stops, a fade ends it.
//   500 (step 1, fourteen actors): raiders close in on three heroes, words
//       are exchanged, a notice announces the battle, a fade to white.
//   501 (step 2, six actors): after the battle the map dims under a ring of
//       flames round the leader that closes in and fades, the map comes
//       back, two speak; the villagers come back, one dropping an
//       obstacle, one trailing debris, one with a hill raised under it.
//   512 (step 18, eight actors, map 15): the land beyond row 11 slides in
//       over the sea with two of the party on it, and two ramps rise.
//   508 (step 12, seven actors, map 13): three actors each call for one
//       more column of the causeway to fall (demo_switch_events.cpp).
std::vector<std::uint8_t> DemoSceneFile(int row = kDemoSceneFileRow);
// The scene files and the message files of an edition's disc (1 USA/Asia, 2 Japan).
std::vector<StageFile> DemoSceneFiles(int edition);
// DIR/samples/scene_<row>.bin for every demo scene.
bool WriteDemoSceneSamples(const std::string& dir, std::string* err);

}  // namespace ksdisc
