// The sinking bridge of map 35: a plate at (row 8, column 18) sinks the
// two-tile-wide bridge of rows 7 and 8, columns 9-13, into the water. Kind
// 652 swings the camera to the plate, focuses on the bridge and then, with
// nobody on it, breaks it at once throwing tile chunks while the camera
// turns; with units on it, each unit is dealt with first (action 32,
// unitFallAck), dust rises and the bridge breaks while the camera pulls
// back. Set up after the event, the plate and the bridge are down at once.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/camera_pose.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_BRIDGE_SINK = 652;

// The broken-bridge tile, source of every chunk and of the spare row's
// copies: initial data ("gBridgeTemplate"), its vertices round the origin.
extern MapTile gBridgeTemplate;

struct BridgeSink {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  s16 step2;
  s16 counter;
  s16 x, y, z;  // the focus point
  s16 unitsFlag;
  s16 scanColumn;
  s16 scanRow;
  s16 dustCountdown;
  s16 frameCount;
  CameraPose pose;
  u8 handlerA[48];
  GameObject* link;  // the swing (the record's link field)
};
static_assert(IsObjectView<BridgeSink>());
static_assert(offsetof(BridgeSink, link) == 96);

// The tile's top two levels and its first side 1.5 levels down, water
// (terrain 4, texture 405), its height and level recomputed.
void SinkTileIntoWater(int row, int column);

void RunBridgeSink(GameObject* o);  // 652

}  // namespace KS_EDITION_NS
