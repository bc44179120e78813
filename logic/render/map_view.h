// Where a battle map's view starts and what part of it is visible: the
// start tile and camera quadrant of each map, the visible tile window's
// origin and the map scale vector.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int STAGE_COUNT = 44;  // maps 0..43

// Per map: the cursor's start row and start column, and the start camera
// quadrant 0..3 (the camera starts at yaw quadrant x 1024 + 512). Built in.
struct StageStart {
  u8 row;
  u8 column;
  u8 quadrant;
};
static_assert(sizeof(StageStart) == 3);
extern StageStart StageStartTable[STAGE_COUNT];

// Origin column and row of the visible tile window.
extern s32 winOriginX;
extern s32 winOriginZ;
// The scale the map camera applies while gState.mapScaleEn is set (4096 is
// 1, the start value).
extern s32 mapScaleX;
extern s32 mapScaleY;
extern s32 mapScaleZ;

// A world coordinate's tile column or row: its signed high byte.
inline int TileOf(s16 coordinate) { return coordinate >> 8; }
// 1 when the object's tile lies outside the visible window (columns
// winOriginX .. winOriginX + viewColumns - 1, rows likewise), else 0.
int IsOutsideViewWindow(const GameObject* o);
int IsTileOutsideViewWindow(int row, int column);

}  // namespace KS_EDITION_NS
