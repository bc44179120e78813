/*
 * Runs a scripted collapse of a strip of map columns, one column per request, from
 * COLLAPSE_FIRST_COLUMN leftwards down to COLLAPSE_LAST_COLUMN. Two object kinds share the
 * ColumnCollapse view. RunColumnCollapse turns the camera, issues XA sound commands and lets units
 * standing on the column react before the drop; RunColumnSweep drops the column after two frames.
 * Both compare the stage byte in gState.mapEventBytes with their own collapsed count to start the
 * next column, and clear the busy byte when a column is done or none is left.
 */
#include "logic/story/collapsing_columns.h"

#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/mesh_heights.h"
#include "logic/story/terrain_particles.h"

namespace KS_EDITION_NS {

MapTile gFallingTileTemplates[2];
// There is one buffer per row, and a chunk keeps a pointer to its slot, so refilling a slot
// changes what any chunk still pointing at it draws. Slots 0 and 3 copy template 0; slots 1 and 2
// copy template 1.
MapTile gFallingTiles[COLLAPSE_ROWS];

namespace {

struct ColumnCollapseEntry {
  int row, face, levels;
};
// Rows 2..5 raise face 0 and face 1 by levels × 16: row 2 face 0 by 64, row 3 face 0 by 48, and
// every face 1 by 32.
constexpr ColumnCollapseEntry kColumnCollapseTable[] = {{2, 0, 4}, {2, 1, 2}, {5, 0, 4}, {5, 1, 2},
                                            {3, 0, 3}, {3, 1, 2}, {4, 0, 3}, {4, 1, 2}};

constexpr u8 kCollapseWaterTerrain = 4;
constexpr int kColumnStartX = COLLAPSE_FIRST_COLUMN * 256 + 128;  // 5504
constexpr int kColumnStartZ = 4 * 256 + 128;                      // row 4
constexpr int kTileFallHeight = 512;
constexpr s16 kChunkStartDelay = -16;  // below 0: the copy falls at once
constexpr s16 kCollapseCameraFrames = 48;
constexpr s16 kCollapseSettleFrames = 96;

enum CollapseStep : u16 {
  kWaiting = 1,
  kStart = 2,
  kTakeCamera = 3,
  kCamera = 4,
  kRubbleWait = 5,
  kUnitRows = 6,
  kUnitFallWait = 7,
  kSounds = 8,
  kSettle = 9,
  kReturn = 10,
};

enum SweepStep : u16 { kSweepWaiting = 1, kSweepPass1 = 2, kSweepPass2 = 3, kSweepDrop = 4, kSweepAfter = 5, kSweepNext = 6 };

u8& ColumnByte(int i) { return gState.mapEventBytes[i]; }

// Each cell is two bytes in a row of gTileUnitMap. A non-zero byte 0 is a unit to call in
// kUnitRows, and byte 1 equal to 1 selects the with-units path.
u8* CollapseUnitCell(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }
bool CollapseCellNonZero(const u8* cell) { return cell[0] != 0 || cell[1] != 0; }

void SpawnColumnRubble(int column, int perRow) {
  for (int i = 0; i < COLLAPSE_ROWS; ++i)
    for (int k = 0; k < perRow; ++k) {
      GameObject* r = SpawnObject();
      r->kind = KIND_RUBBLE_BURST;
      r->x = static_cast<s16>(column * 256 + 128);
      r->y = kTileFallHeight;
      r->z = static_cast<s16>(640 + 256 * i);
    }
}

// One collapse's bookkeeping, once the column is down.
void NextCollapseColumn(ColumnCollapse* c) {
  // The strip moves one column left, 256 units in x, and clearing the busy byte answers the
  // request.
  --c->column;
  ++c->collapsed;
  c->x = static_cast<s16>(c->x - 256);
  c->frames = 256;
  ColumnByte(MAP_EVENT_BUSY) = 0;
}

// Step 0 of both kinds: the strip's start, then as many collapses as
// eventStage says have happened, stopping after column 4.
void SetUpColumns(ColumnCollapse* c) {
  c->column = COLLAPSE_FIRST_COLUMN;
  c->x = kColumnStartX;
  c->z = kColumnStartZ;
  c->y = TileHeightAt(4, COLLAPSE_FIRST_COLUMN);
  c->collapsed = 0;
  // This replays, without animation, the collapses already counted in the stage byte. A stage of 2
  // sinks two columns and leaves column at COLLAPSE_FIRST_COLUMN - 2 with collapsed = 2, so the
  // object then waits for stage 3.
  for (int n = ColumnByte(MAP_EVENT_STAGE); n > 0 && c->column >= COLLAPSE_LAST_COLUMN; --n) {
    CollapseColumn(c->column);
    --c->column;
    c->x = static_cast<s16>(c->x - 256);
    ++c->collapsed;
  }
}

// Falling copies of the column's four tiles, marks for the units whose
// ground goes, and the column sunk.
void DropCollapseColumn(ColumnCollapse* c) {
  for (int i = 0; i < COLLAPSE_ROWS; ++i) {
    SpawnFallingTile(COLLAPSE_FIRST_ROW + i, c->column, i);
    if (CollapseCellNonZero(CollapseUnitCell(COLLAPSE_FIRST_ROW + i, c->column)))
      PostTileCommand(COLLAPSE_FIRST_ROW + i, c->column, REQUEST_REMOVE);
  }
  CollapseColumn(c->column);
}

}  // namespace

void CollapseColumn(int column) {
  for (const ColumnCollapseEntry& e : kColumnCollapseTable) {
    MapTile* tile = MapTileAt(e.row, column);
    if (!tile) continue;
    AddFaceHeight(tile, e.face, e.levels * 16);
    tile->faceSprites[0] = COLLAPSED_TOP_TEXTURE;
  }
  // The column to the left becomes exposed, so its tiles in rows 2..5 get side textures. The last
  // column leaves no strip column beside it to dress.
  if (column > COLLAPSE_LAST_COLUMN) {
    constexpr struct {
      int row, face;
      s16 texture;
    } kSides[] = {{2, 4, 0x0237}, {3, 5, 0x0265}, {4, 5, 0x0265}, {5, 4, 0x0237}};
    for (const auto& s : kSides)
      if (MapTile* tile = MapTileAt(s.row, column - 1)) tile->faceSprites[s.face] = s.texture;
  }
  for (int row = COLLAPSE_FIRST_ROW; row < COLLAPSE_FIRST_ROW + COLLAPSE_ROWS; ++row) {
    RefreshTileHeightByte(row, column);
    // The height byte is refreshed first. The terrain byte then becomes 4, the value the rain
    // splashes test for, but only where a tile exists.
    if (MapTileAt(row, column)) HeightCell(row, column)[1] = kCollapseWaterTerrain;
  }
}

GameObject* SpawnFallingTile(int row, int column, int slot) {
  // The slot is masked into the row range, so with four rows a slot of 5 reuses slot 1 and
  // overwrites that row's copy.
  slot &= COLLAPSE_ROWS - 1;
  const MapTile& source = gFallingTileTemplates[slot == 0 || slot == 3 ? 0 : 1];
  gFallingTiles[slot] = source;
  GameObject* o = SpawnObject();
  o->kind = KIND_TILE_CHUNK;
  TileChunk* chunk = ObjectView<TileChunk>(o);
  chunk->source = &gFallingTiles[slot];
  chunk->counter = kChunkStartDelay;
  chunk->x = static_cast<s16>(column * 256 + 128);
  chunk->y = kTileFallHeight;
  chunk->z = static_cast<s16>(row * 256 + 128);
  return o;
}

void RunColumnCollapse(GameObject* o) {
  ColumnCollapse* c = ObjectView<ColumnCollapse>(o);
  MapCameraState& cam = MapCamera;
  const bool units = c->unitsOnColumn != 0;
  switch (c->step) {
    case 0:
      SetUpColumns(c);
      c->step = kWaiting;
      return;
    case kWaiting:
      // Nothing happens until the stage byte passes the collapsed count. Past the last column the
      // request is answered at once and the object stays in this step.
      if (ColumnByte(MAP_EVENT_STAGE) <= c->collapsed) return;
      if (c->column < COLLAPSE_LAST_COLUMN) {
        ColumnByte(MAP_EVENT_BUSY) = 0;  // nothing is left to fall
        return;
      }
      c->unitsOnColumn = 0;
      for (int i = 0; i < COLLAPSE_ROWS; ++i)
        if (CollapseUnitCell(COLLAPSE_FIRST_ROW + i, c->column)[1] == 1) c->unitsOnColumn = 1;
      IssueSoundCommand(PrepareXaWord(c->unitsOnColumn ? XA_COLUMN_WITH_UNITS : XA_COLUMN));
      c->step = kTakeCamera;
      return;
    case kTakeCamera:
      cam.camRot.vy &= 0xFFF;
      SaveCamera(&c->pose);
      // The collapse yaw: the quadrant that hides the fewest tiles around
      // the object's own tile (row 4 of the column), ChooseCameraQuadrant(4,
      // column, 1), brought within half a turn of the saved yaw with
      // UnwrapAngleNear, so that the turn goes the short way (the saved yaw
      // is masked into 0..4095 first).
      c->collapseYaw = UnwrapAngleNear(c->pose.yaw, ChooseCameraQuadrant(4, c->column, 1));
      c->frames = kCollapseCameraFrames;
      battleEventBusy = 1;
      c->step = kCamera;
      return;
    case kCamera:
      EaseField16(&cam.camRot.vy, c->collapseYaw, 2);
      EaseField16(&cam.camRot.vx, 384, 2);
      EaseField32(&cam.camZoom.vz, 768, 2);
      EaseLookAt(c->x, c->y, c->z, 2);
      // frames counts down from 48. The XA word prepared in kWaiting plays when frames reaches 16,
      // which is 32 frames into the camera move.
      if (--c->frames == 16) IssueSoundCommand(PlayXaWord(units ? XA_COLUMN_WITH_UNITS : XA_COLUMN));
      if (c->frames != 0) return;
      // Easing may stop short, so the camera is set exactly to its targets before anything falls.
      SetLookAt(c->x, c->y, c->z);
      cam.camRot.vy = c->collapseYaw;
      cam.camRot.vx = 384;
      cam.camZoom.vz = 768;
      // With units, two rubble bursts are spawned per row and 32 frames pass, then each row's unit
      // is called before the drop. Without units the column drops now and settles for 96 frames.
      if (units) {
        SpawnColumnRubble(c->column, 2);
        c->frames = 32;
        c->step = kRubbleWait;
      } else {
        DropCollapseColumn(c);
        c->frames = kCollapseSettleFrames;
        c->step = kSettle;
      }
      return;
    case kRubbleWait:
      if (--c->frames != 0) return;
      c->rowIndex = 0;
      c->step = kUnitRows;
      return;
    case kUnitRows: {
      const int row = COLLAPSE_FIRST_ROW + c->rowIndex;
      // A row with a unit clears the acknowledgement byte and posts a talk request; kUnitFallWait
      // then holds until that byte becomes non-zero. A row without a unit moves on next frame.
      if (CollapseUnitCell(row, c->column)[0] != 0) {
        ColumnByte(MAP_EVENT_UNIT_FALL_ACK) = 0;
        PostTileCommand(row, c->column, REQUEST_TALK);
        c->step = kUnitFallWait;
        return;
      }
      if (++c->rowIndex < COLLAPSE_ROWS) return;
      IssueSoundCommand(PrepareXaWord(XA_COLUMN));
      c->frames = 0;
      c->step = kSounds;
      return;
    }
    case kUnitFallWait:
      if (ColumnByte(MAP_EVENT_UNIT_FALL_ACK) == 0) return;
      if (++c->rowIndex < COLLAPSE_ROWS) {
        c->step = kUnitRows;
        return;
      }
      IssueSoundCommand(PrepareXaWord(XA_COLUMN));
      c->frames = 0;
      c->step = kSounds;
      return;
    case kSounds:
      // The column XA word plays on frame 40, and the column drops on frame 45.
      if (++c->frames == 40) IssueSoundCommand(PlayXaWord(XA_COLUMN));
      if (c->frames < 45) return;
      DropCollapseColumn(c);
      c->frames = kCollapseSettleFrames;
      c->step = kSettle;
      return;
    case kSettle:
      if (--c->frames != 0) return;
      c->frames = kCollapseCameraFrames;
      c->step = kReturn;
      return;
    case kReturn:
      // Over 48 frames the camera eases back to the saved pose, and is then set to it exactly.
      EaseCamera(&c->pose, 3);
      if (--c->frames != 0) return;
      RestoreCamera(&c->pose);  // battleEventBusy stays: the turn controller clears it
      NextCollapseColumn(c);
      c->step = kWaiting;
      return;
    default:
      return;
  }
}

void RunColumnSweep(GameObject* o) {
  ColumnCollapse* c = ObjectView<ColumnCollapse>(o);
  switch (c->step) {
    case 0:
      SetUpColumns(c);
      c->step = kSweepWaiting;
      return;
    case kSweepWaiting:
      if (ColumnByte(MAP_EVENT_STAGE) <= c->collapsed) return;
      if (c->column < COLLAPSE_LAST_COLUMN) {
        ColumnByte(MAP_EVENT_BUSY) = 0;  // the strip is gone: answer the request
        return;
      }
      c->step = kSweepPass1;
      return;
    case kSweepPass1:
    case kSweepPass2:
      // The two pass steps only advance the step, giving two frames between the request and the
      // drop.
      ++c->step;
      return;
    case kSweepDrop:
      for (int i = 0; i < COLLAPSE_ROWS; ++i)
        if ((ConsoleRand() & 0x800) == 0) SpawnFallingTile(COLLAPSE_FIRST_ROW + i, c->column, i);
      for (int row = COLLAPSE_FIRST_ROW; row < COLLAPSE_FIRST_ROW + COLLAPSE_ROWS; ++row)
        if (CollapseCellNonZero(HeightCell(row, c->column))) PostTileCommand(row, c->column, REQUEST_REMOVE);
      SpawnColumnRubble(c->column, 1);
      CollapseColumn(c->column);
      c->step = kSweepAfter;
      return;
    // One idle frame passes before the bookkeeping clears the busy byte.
    case kSweepAfter:
      c->step = kSweepNext;
      return;
    case kSweepNext:
      NextCollapseColumn(c);
      c->step = kSweepWaiting;
      return;
    default:
      return;
  }
}

}  // namespace KS_EDITION_NS
