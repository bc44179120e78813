// The sinking floors: on map 28 a plate drops three tiles (column 13, rows
// 13-15) three levels under the camera (kinds 663 and 662); on map 40 four
// by two tiles (columns 16-17, rows 5-8) drop five levels with dust and a
// shake (kinds 703 and 738). Both start when eventStage becomes non-zero
// and, set up after the event, apply its result at once. The sinking
// objects shorten the sprite rectangles of the map's wall pictures as the
// floor goes down.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/render/camera_pose.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_COLUMN_SINK = 662;
inline constexpr u16 KIND_COLUMN_SINK_EVENT = 663;
inline constexpr u16 KIND_BLOCK_SINK_EVENT = 703;
inline constexpr u16 KIND_BLOCK_SINK = 738;

// Kinds 662 and 738.
struct FloorSink {
  SVECTOR gtePos;
  u16 kind;
  s16 remaining;  // depth still to go; then a frame counter
  u16 step;
  s16 step2;  // the speed
  u16 param;
  s16 x, y, z;
  s16 dustCountdown;
  s16 savedPosY;  // camPosY when the sinking began
};
static_assert(IsObjectView<FloorSink>());

// Kind 663.
struct ColumnSinkEvent {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  s16 step2;
  s16 counter;
  s16 x, y, z;  // the look-at point
  CameraPose pose;
  u8 handlerA[58];
  GameObject* link;  // the swing, then the sinking floor (the record's link field)
};
static_assert(IsObjectView<ColumnSinkEvent>());
static_assert(offsetof(ColumnSinkEvent, link) == 96);

// The floors' results at once.
void ApplyColumnSink();
void ApplyBlockSink();

void RunColumnSinkEvent(GameObject* o);  // 663
void RunColumnSink(GameObject* o);       // 662
void RunBlockSinkEvent(GameObject* o);   // 703
void RunBlockSink(GameObject* o);        // 738

}  // namespace KS_EDITION_NS
