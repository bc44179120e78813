// The sinking events' kinds for the kind table: the rising land and its
// ramps, the row shifter, the sinking floors, platform, edge, bridge and the
// sluice.
#pragma once

#include "logic/core/game_object.h"
#include "logic/story/rising_land.h"
#include "logic/story/row_shifter.h"
#include "logic/story/collapsing_edge.h"
#include "logic/story/sinking_floors.h"
#include "logic/story/sinking_platform.h"
#include "logic/story/sinking_bridge.h"
#include "logic/story/sluice.h"

namespace KS_EDITION_NS {

constexpr void AddSinkingEventKinds(ObjectKindArray& t) {
  t[KIND_RISING_LAND] = RunRisingLand;
  t[KIND_SEA_SURFACE] = RunSeaSurface;
  t[KIND_RAMP_RISE] = RunRampRise;
  t[KIND_ROW_SHIFTER] = RunRowShifter;
  t[KIND_ROW_SHIFTER_SCENE] = RunRowShifterScene;
  t[KIND_COLUMN_SINK_EVENT] = RunColumnSinkEvent;
  t[KIND_COLUMN_SINK] = RunColumnSink;
  t[KIND_BLOCK_SINK_EVENT] = RunBlockSinkEvent;
  t[KIND_BLOCK_SINK] = RunBlockSink;
  t[KIND_PLATFORM_SINK_EVENT] = RunPlatformSinkEvent;
  t[KIND_PLATFORM_SINK_SCENE] = RunPlatformSinkStep;
  t[KIND_PLATFORM_SINK_STEP] = RunPlatformSinkStep;
  t[KIND_EDGE_COLLAPSE] = RunEdgeCollapse;
  t[KIND_BRIDGE_SINK] = RunBridgeSink;
  t[KIND_SLUICE_EVENT] = RunSluiceEvent;
  t[KIND_WALL_RAISE] = RunWallRaise;
  t[KIND_WATER_SHEET] = RunWaterSheet;
  t[KIND_SWEPT_UNIT] = RunSweptUnit;
}

}  // namespace KS_EDITION_NS
