// The switch events' kinds for the kind table: plates and the camera swing,
// drawbridges, collapsing columns, the floodgate, the lift and the gates.
#pragma once

#include "logic/core/game_object.h"
#include "logic/story/plate_switches.h"

namespace KS_EDITION_NS {

constexpr void AddSwitchEventKinds(ObjectKindArray& t) {
  t[KIND_EVENT_CAMERA_SWING] = RunEventCameraSwing;
  t[KIND_PLATE_SWITCH_26] = RunPlateSwitch;
  t[KIND_PLATE_SWITCH_29] = RunPlateSwitch;
  t[KIND_BRIDGE_PLATE_SWITCH] = RunBridgePlateSwitch;
}

}  // namespace KS_EDITION_NS
