// The push chooser (kind 48) the command menu's Push starts, the stacking
// boxes (kind 46) and the pushable blocks (kind 591) it pushes, and the
// event camera (kind 20) that films a block push.
//
// The chooser and the objects talk through the TileCommand cells: 15 push
// the box of stack level `argument` toward `facing`, 16 a box of that level
// has left (the boxes above fall), 17 and 26 the unit's push gestures (26
// under the event camera), 27 push the block toward `facing`, 28 a unit is
// struck by a sliding block. The chooser reports through actionDone (2
// cancelled, 1 a push started, 99 a box push finished; the event camera
// reports 99 for a block push) and keeps its direction in gState.unitSignal.
#pragma once

#include "base/edition.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr u8 REQUEST_PUSH_BOX = 15;
inline constexpr u8 REQUEST_BOX_LEFT = 16;
inline constexpr u8 REQUEST_PUSH_BLOCK = 27;

// Kind 48. The spawner sets `unit` (as for the facing selector).
struct PushChooser {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;  // the unit sprite's position, y raised by 128
  u16 arrowPhase;
  s16 chosenDirection;
  s8 targetColumn;
  s8 targetRow;
  u8 pushLevel;
  u8 counter;
  BattleUnit* unit;
};
static_assert(IsObjectView<PushChooser>());
static_assert(offsetof(PushChooser, unit) == 32, "where the facing selector keeps its unit");

// Kind 46.
struct StackingBox {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // sub-step of steps 2, 3 and 4
  u16 param;
  s16 x, y, z;  // y: the bottom of the box
  u8 stackLevel;    // 1 on the ground
  u8 savedTerrain;  // the tile's terrain code when this box arrived
  s16 destX, destY, destZ;
  s16 stepX, stepZ;
  s16 fallSpeed;
  s16 fallTarget;
};
static_assert(IsObjectView<StackingBox>());

// Kind 591. `hidden` is the drawers' byte (set once the block is gone).
struct PushBlock {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // sub-step of step 2
  u16 param;
  s16 x, y, z;
  s16 destX, destZ;
  s16 stepX, stepZ;
  s8 prevRow, prevColumn;
  s16 targetYaw, savedYaw;
  u8 counter;  // frames of steps 4 to 6
  u8 unused;
  u8 hidden;
  u8 mirror;
  u8 animStarted;
  u8 handlerC;
  s16 spriteId;
  u16 facing;
  s16 palette;
  u8 animTimer;
  s8 animPos;
  u8 animDone;
  u8 blend;
  s16 depthBias;
  u16 shape;
};
static_assert(IsObjectView<PushBlock>());
static_assert(offsetof(PushBlock, hidden) == offsetof(SpriteDrawFields, hidden) &&
              offsetof(PushBlock, spriteId) == offsetof(SpriteDrawFields, spriteId) &&
              offsetof(PushBlock, shape) == offsetof(SpriteDrawFields, shape));

// Tile helpers of the box and the block. Rows -1..28 and columns -1..63
// have cells in every grid.
inline bool PushOnGrid(int row, int column) { return row >= -1 && row <= TILE_MAP_LAST_ROW && column >= -1 && column < 64; }
inline int PushGroundHeight(int row, int column) { return static_cast<s8>(HeightCell(row, column)[0]); }
inline u8* PushUnitInfo(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }
inline u8& PushStackCount(int row, int column) { return gPropHeightGrid[row * TILE_MAP_COLUMNS + column]; }
inline bool PushSinks(int terrain) { return terrain == 4 || terrain == 6; }
inline s16 PushSlideStep(int from, int to) { return static_cast<s16>(to > from ? 64 : to < from ? -64 : 0); }

// The tile one step from (row, column) toward a 12-bit direction: quadrant
// 0 row + 1, 1 column + 1, 2 row - 1, 3 column - 1; none for 4096 or more.
void StepToward(int direction, int* row, int* column);

void RunPushChooser(GameObject* o);
void RunStackingBox(GameObject* o);
// 1 when the box can move one tile toward the direction in its tile's cell;
// destX/destY/destZ become the target (or the box's own place when not). A
// tile off the mesh blocks.
int PlanBoxPush(StackingBox* box);

void RunPushBlock(GameObject* o);
// 1 when the block can slide at least one tile toward the direction in its
// tile's cell; destX/destZ become the last tile it reaches. A tile off the
// mesh blocks.
int SlideBlock(PushBlock* block);

// The map where the first block pushed starts the map's event.
inline constexpr int BLOCK_TRIGGER_MAP = 40;

}  // namespace KS_EDITION_NS
