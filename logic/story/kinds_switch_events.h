// The switch events' kinds for the kind table: plates and the camera swing,
// drawbridges, collapsing columns, the floodgate, the lift and the gates.
#pragma once

#include "logic/core/game_object.h"
#include "logic/story/collapsing_columns.h"
#include "logic/story/drawbridge.h"
#include "logic/story/floodgate.h"
#include "logic/story/lift.h"
#include "logic/story/plate_switches.h"
#include "logic/story/switch_gates.h"

namespace KS_EDITION_NS {

constexpr void AddSwitchEventKinds(ObjectKindArray& t) {
  t[KIND_EVENT_CAMERA_SWING] = RunEventCameraSwing;
  t[KIND_PLATE_SWITCH_26] = RunPlateSwitch;
  t[KIND_PLATE_SWITCH_29] = RunPlateSwitch;
  t[KIND_BRIDGE_PLATE_SWITCH] = RunBridgePlateSwitch;
  t[KIND_DRAWBRIDGE] = RunDrawbridge;
  t[KIND_COLUMN_COLLAPSE] = RunColumnCollapse;
  t[KIND_COLUMN_SWEEP] = RunColumnSweep;
  t[KIND_FLOODGATE_SWITCH] = RunFloodgateSwitch;
  t[KIND_FLOODGATE] = RunFloodgate;
  t[KIND_FLOOD_WATER] = RunFloodWater;
  t[KIND_LIFT_CONTROL] = RunLiftControl;
  t[KIND_LIFT_PLATFORM] = RunLiftPlatform;
  t[KIND_LIFT_RIDE_A_FIRST] = RunLiftRide;
  t[KIND_LIFT_RIDE_B_FIRST] = RunLiftRide;
  t[KIND_LIFT_LEVER] = RunLiftLever;
  t[KIND_SWITCH_GATES] = RunSwitchGates;
  t[KIND_GATE_LOWERER] = RunGateLowerer;
}

}  // namespace KS_EDITION_NS
