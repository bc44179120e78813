// The demo discs' story scene: the scene file of story step 0 (disc file
// 376, loaded into the scene buffer), also copied to DIR/samples/ for
// ks-scene-trace. Synthetic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/demo_stage.h"

namespace ksdisc {

inline constexpr int kDemoSceneFileRow = 376;

// Three actors: two walk to meet, waiting on each other's cues, while the
// camera follows, turns and draws back; effect words mark the meeting, and
// the first actor ends the scene.
std::vector<std::uint8_t> DemoSceneFile();
std::vector<StageFile> DemoSceneFiles();
// DIR/samples/scene_376.bin.
bool WriteDemoSceneSample(const std::string& dir, std::string* err);

}  // namespace ksdisc
