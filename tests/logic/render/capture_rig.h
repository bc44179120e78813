// A battle fixture whose objects draw into a frame the test reads back
// (ot_capture.h): the rig the tests of drawn kinds build on.
#pragma once

#include <string>
#include <vector>

#include "base/edition.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/stage/scene_helpers.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {

struct CaptureRig {
  BattleFixture f;
  // Loads the fixture, then the camera that puts the world origin at depth 300.
  bool Load(const std::string& text) {
    if (!f.Load(text)) return false;
    SetUpCaptureCamera(300);
    return true;
  }
  // One frame; the quads it linked.
  std::vector<LinkedQuad> Frame() {
    StartCaptureFrame();
    f.RunFrames(1);
    return CaptureOt(gPrimBuffer->ot);
  }
  // A new object of `kind` at (x, y, z).
  GameObject* Spawn(u16 kind, int x, int y, int z) { return SpawnAtPoint(kind, x, y, z); }
};

}  // namespace KS_EDITION_NS
