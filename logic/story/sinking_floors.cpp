/*
 * Runs two floor-lowering events keyed to the event stage byte. RunColumnSinkEvent waits for the
 * stage, saves the camera and swings it to the plate, then eases to the floor. It then spawns a
 * RunColumnSink worker and polls it until the worker frees itself, eases the camera back and
 * writes the stage. RunBlockSinkEvent only spawns a RunBlockSink worker. Each worker lowers tile
 * faces a little each frame while shaking the camera around savedPosY, raising dust and shortening
 * sprite rectangles. ApplyColumnSink and ApplyBlockSink put the finished result down at once when
 * the stage is already set at start.
 */
#include "logic/story/sinking_floors.h"

#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/mesh_heights.h"
#include "logic/story/switch_event_common.h"
#include "logic/story/terrain_events.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kColumnSinkColumn = 13, kColumnSinkRows[] = {13, 14, 15};
constexpr int kColumnSinkDepth = 48;
constexpr int kColumnSprites[] = {594, 595, 596};
constexpr int kColumnPlateColumn = 2, kColumnPlateRow = 19;
constexpr u16 kColumnPrepare = 0x132A, kColumnPlay = 0x32A;
constexpr int kBlockSinkColumns[] = {16, 17}, kBlockSinkFirstRow = 5, kBlockSinkLastRow = 8;
constexpr int kBlockSinkDepth = 80;
constexpr int kBlockSprites[] = {632, 633};

u8& FloorStage() { return gState.mapEventBytes[MAP_EVENT_STAGE]; }

template <std::size_t N>
void SetSpriteHeights(const int (&ids)[N], int h) {
  for (int id : ids) SpriteRect[id].h = static_cast<u8>(h);
}

void ShakeFloorCamera(const FloorSink* s, int range) {
  // Set from savedPosY each frame rather than added, so the shake does not build up across frames.
  MapCamera.camPos.vy = static_cast<s16>(s->savedPosY + ConsoleRand() % range);
}

// Puffs along z at two columns of x, then the next puff in 3..7 frames.
void PuffAlongFloor(FloorSink* s, int x0, int x1, int y, int z0, int z1, int dz) {
  for (int z = z0; z <= z1; z += dz) SpawnDustPair(x0, x1, y, z);
  // Added to the countdown rather than assigned, so an overshoot below zero shortens the next gap.
  s->dustCountdown = static_cast<s16>(s->dustCountdown + ConsoleRand() % 5 + 3);
}

// One move of map 28's floor by `depth`.
void MoveColumnFloor(FloorSink* s, int depth) {
  for (int row : kColumnSinkRows) AddFaceHeight(MapTileAt(row, kColumnSinkColumn), 0, depth);
  // The shake base moves by the same depth as each face step.
  s->savedPosY = static_cast<s16>(s->savedPosY - depth);
}

void ColumnDustAndShake(FloorSink* s) {
  // Seven pairs, with z from 0xD00 to 0x1000 in 0x80 steps, along both sides of column 13 at x
  // 0xD00 and 0xE00.
  if (s->dustCountdown <= 0) PuffAlongFloor(s, 0xD00, 0xE00, 128, 0xD00, 0x1000, 0x80);
  ShakeFloorCamera(s, 4);
  // Sprite heights follow the depth left: 47 after the first frame gives 23, reaching 0 at the
  // end.
  SetSpriteHeights(kColumnSprites, s->remaining >> 1);
}

}  // namespace

// Full depth in one call, with the height bytes refreshed at once. The worker refreshes them only
// when it ends.
void ApplyColumnSink() {
  for (int row : kColumnSinkRows) {
    AddFaceHeight(MapTileAt(row, kColumnSinkColumn), 0, kColumnSinkDepth);
    RefreshTileHeightByte(row, kColumnSinkColumn);
  }
}

// The same for the block floor, using ComputeTileHeight as RunBlockSink's ending does.
void ApplyBlockSink() {
  for (int c : kBlockSinkColumns)
    for (int r = kBlockSinkFirstRow; r <= kBlockSinkLastRow; ++r) {
      AddFaceHeight(MapTileAt(r, c), 0, kBlockSinkDepth);
      ComputeTileHeight(r, c);
    }
}

void RunColumnSinkEvent(GameObject* o) {
  ColumnSinkEvent* e = ObjectView<ColumnSinkEvent>(o);
  switch (e->step) {
    case 0:
      // Focus on the centre of tile (14, 13): 13.5*256 = 3456 and 14.5*256 = 3712. y is that
      // tile's height before it sinks.
      e->x = 3456;
      e->z = 3712;
      e->y = TileHeightAt(14, kColumnSinkColumn);
      e->step = 1;
      // step is set to 1 first, but if the stage is already set, the object is freed on this call.
      if (FloorStage() != 0) {
        ApplyColumnSink();
        SinkTileTop(kColumnPlateColumn, kColumnPlateRow);
        o->kind = 0;
      }
      break;
    case 1:
      if (FloorStage() == 0) break;
      e->step = 2;
      e->step2 = 0;
      break;
    case 2:
      switch (e->step2) {
        case 0:
          SaveCamera(&e->pose);
          battleEventBusy = 1;
          e->step2 = 1;
          break;
        case 1: {
          GameObject* swing = SpawnObject();
          swing->kind = KIND_EVENT_CAMERA_SWING;
          swing->x = kColumnPlateColumn * 256;
          swing->z = kColumnPlateRow * 256;
          e->link = swing;
          e->step2 = 2;
          break;
        }
        case 2:
          if (!SwingFinished(e->link)) break;
          e->counter = 0;
          IssueSoundCommand(kColumnPrepare);
          e->step2 = 3;
          break;
        case 3:
          // Eases toward the focus point through a 48-frame count before the second sound command.
          EaseLookAt(e->x, e->y, e->z, 3);
          if (CountFrames(&e->counter, 48)) {
            IssueSoundCommand(kColumnPlay);
            e->step2 = 4;
          }
          break;
        case 4:
          e->link = SpawnObject();
          e->link->kind = KIND_COLUMN_SINK;
          e->step2 = 5;
          break;
        case 5:
          // Waits until the worker is gone: its slot reads as a dummy, or its kind is no longer
          // KIND_COLUMN_SINK, as after RunColumnSink sets kind to 0.
          if (!IsDummyObject(e->link) && e->link->kind == KIND_COLUMN_SINK) break;
          e->step2 = 6;
          e->counter = 0;
          break;
        case 6:
          e->step2 = 7;
          break;
        case 7:
          EaseCamera(&e->pose, 2);
          if (CountFrames(&e->counter, 32)) {
            RestoreCamera(&e->pose);
            e->step2 = 8;
          }
          break;
        default:
          e->step = 3;
          battleEventBusy = 0;
          break;
      }
      break;
    case 3:
      // Written only after the camera is restored; reaching here needs a nonzero stage, which is
      // now set to 1.
      FloorStage() = 1;
      gState.mapEventBytes[MAP_EVENT_ACTION_CHECK] = 0;
      e->step = 4;
      break;
    default:
      break;  // 4: idle; the object stays
  }
}

void RunColumnSink(GameObject* o) {
  FloorSink* s = ObjectView<FloorSink>(o);
  // The yaw turns 8 units on every call until the worker frees itself, in every step.
  MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy - 8);
  switch (s->step) {
    case 0:
      s->remaining = kColumnSinkDepth;
      s->step = 1;
      s->dustCountdown = 3;
      // step2 serves as the depth per frame, 1 unit. So 48 frames lower the floor, and a 49th
      // moves 0 and leaves step 1.
      s->step2 = 1;
      s->savedPosY = MapCamera.camPos.vy;
      [[fallthrough]];
    case 1:
      if (s->remaining >= s->step2) {
        MoveColumnFloor(s, s->step2);
        s->remaining = static_cast<s16>(s->remaining - s->step2);
      } else {
        MoveColumnFloor(s, s->remaining);
        s->step = 2;
        s->remaining = 0;
      }
      --s->dustCountdown;
      ColumnDustAndShake(s);
      break;
    case 2:
    case 3: {
      const int r = ConsoleRand();
      // remaining is reused as the frame count here, starting at 0 from step 1. Step 2 shakes by
      // ConsoleRand() % 2, and step 3 holds the base height.
      MapCamera.camPos.vy = static_cast<s16>(s->savedPosY + (s->step == 2 ? r % 2 : 0));
      if (CountFrames(&s->remaining, 32)) s->step = static_cast<u16>(s->step + 1);
      break;
    }
    default:
      // The height bytes are refreshed only now, so they keep their old values during the sink.
      // The camera returns to savedPosY, which by now includes the full 48.
      for (int row : kColumnSinkRows) RefreshTileHeightByte(row, kColumnSinkColumn);
      o->kind = 0;
      MapCamera.camPos.vy = s->savedPosY;
      break;
  }
}

void RunBlockSinkEvent(GameObject* o) {
  switch (o->step) {
    case 0:
      // With the stage already set, ApplyBlockSink puts the floor down and the object frees
      // itself.
      if (FloorStage() != 0) {
        ApplyBlockSink();
        o->kind = 0;
      } else {
        o->step = 1;
      }
      break;
    case 1:
      if (FloorStage() == 0) break;
      // No camera work and no wait on the worker; this object frees itself on the next call.
      SpawnObject()->kind = KIND_BLOCK_SINK;
      o->step = 2;
      break;
    default:
      o->kind = 0;
      break;
  }
}

void RunBlockSink(GameObject* o) {
  FloorSink* s = ObjectView<FloorSink>(o);
  if (s->step == 0) {
    // 80 frames of 1 unit each lower the eight tiles, columns 16..17 by rows 5..8, by 80 in all.
    s->remaining = kBlockSinkDepth;
    s->step = 1;
    s->savedPosY = MapCamera.camPos.vy;
  }
  for (int c : kBlockSinkColumns) {
    for (int r = kBlockSinkFirstRow; r <= kBlockSinkLastRow; ++r) AddFaceHeight(MapTileAt(r, c), 0, 1);
    // Sprite heights go from 40 on the first frame to 0 on the 80th.
    SetSpriteHeights(kBlockSprites, s->remaining >> 1);
  }
  // Four pairs at the centres of rows 5..8 (0x580 = 5.5*256 up to 0x880), on both sides of columns
  // 16..17 at x 0x1000 and 0x1200.
  if (--s->dustCountdown <= 0) PuffAlongFloor(s, 0x1000, 0x1200, 384, 0x580, 0x880, 0x100);
  ShakeFloorCamera(s, 4);
  s->remaining = static_cast<s16>(s->remaining - 1);
  if (s->remaining > 0) return;
  // Heights are computed once, after the last face step.
  for (int c : kBlockSinkColumns)
    for (int r = kBlockSinkFirstRow; r <= kBlockSinkLastRow; ++r) ComputeTileHeight(r, c);
  SetSpriteHeights(kBlockSprites, 0);
  gState.mapEventBytes[MAP_EVENT_BUSY] = 0;
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
