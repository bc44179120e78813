/*
 * Drives the bridge event as one object stepped frame by frame through the stage byte, camera
 * moves and tile changes. RunBridgeSink waits for the event stage byte, swings the camera to the
 * plate and focuses on the bridge. With no units on the bridge, it breaks the bridge at once while
 * the camera turns. With units on it, step 6 is handed to SinkUnderUnits, which visits each cell
 * in column order, requests each occupant's fall and waits for its acknowledgement before the
 * break-up. Both paths sink the ten cells with SinkTileIntoWater, throw chunks whose source is
 * gBridgeTemplate, then ease the camera back and release battleEventBusy.
 */
#include "logic/story/sinking_bridge.h"

#include <algorithm>
#include <cstring>

#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_effects.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/mesh_heights.h"
#include "logic/story/switch_event_common.h"
#include "logic/story/terrain_events.h"
#include "logic/story/terrain_particles.h"

namespace KS_EDITION_NS {

// Never written in this file: chunk objects point at it, and the spare row gets memcpy copies of
// it.
MapTile gBridgeTemplate;

namespace {

constexpr int kBridgeFirstColumn = 9, kBridgeLastColumn = 13, kBridgeRows[] = {7, 8};
constexpr int kBridgePlateColumn = 18, kBridgePlateRow = 8;
constexpr int kSpareRow = 15, kSpareFirstColumn = 32, kSpareLastColumn = 41;
constexpr int kBridgeWaterTexture = 405;
constexpr u8 kBridgeWater = 4;
// ThrowChunk runs at break-up only while CountFreeObjects exceeds this, which leaves at least 49
// slots free.
constexpr int kBridgeChunkRoom = 49;  // chunks only while more slots are free
// Sound commands for IssueSoundCommand. The prepare command chosen depends on whether units were
// seen on the bridge.
constexpr u16 kBridgeUnitsPrepare = 0x1313, kBridgeQuietPrepare = 0x1325, kBridgeBreak = 0x325,
              kBridgeUnitsStart = 0x373, kBridgeCreak = 0x52, kBridgeSplash = 0x53;

// The unit scan of step 6, sub-steps 0..2.
enum BridgeScan : s16 { kBridgeCheck = 0, kBridgeWait = 1, kBridgeMove = 2, kBridgeBreakUp = 6, kBridgeAfter = 7 };

// Each gTileUnitMap cell is two bytes. CellTaken counts a cell as occupied if either byte is
// nonzero, so any occupant gets a remove request, while the units flag looks only for byte 1 equal
// to 1.
u8* BridgeCell(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }
bool CellTaken(int row, int column) { return BridgeCell(row, column)[0] != 0 || BridgeCell(row, column)[1] != 0; }

template <class Fn>
void ForBridgeCells(Fn fn) {
  // Column outer, rows 7 then 8 inner: (7,9), (8,9), (7,10) and so on, ten cells. This is the same
  // order the step 6 scan walks.
  for (int c = kBridgeFirstColumn; c <= kBridgeLastColumn; ++c)
    for (int r : kBridgeRows) fn(r, c);
}

void SinkBridge() {
  ForBridgeCells([](int r, int c) { SinkTileIntoWater(r, c); });
}

// The flag reads the tile-information byte; the per-cell checks read the
// whole cell.
bool PlayerUnitsOnBridge() {
  bool any = false;
  ForBridgeCells([&any](int r, int c) { any = any || BridgeCell(r, c)[1] == 1; });
  return any;
}

void ThrowChunk(int row, int column) {
  GameObject* o = SpawnObject();
  o->kind = KIND_TILE_CHUNK;
  TileChunk* t = ObjectView<TileChunk>(o);
  t->x = static_cast<s16>(256 * column);
  t->y = 640;
  // z is the row times 256 (7*256 = 1792, 8*256 = 2048), and x is the column times 256. The
  // counter starts at a random value from the shifted ConsoleRand modulo 48.
  t->z = static_cast<s16>(row == 7 ? 1792 : 2048);
  t->waterDriftZ = 16;
  t->source = &gBridgeTemplate;
  t->counter = static_cast<s16>((ConsoleRand() >> 2) % 48);
}

// The ten tiles of row 15, columns 32..41, become copies of the broken tile. A column MapTileAt
// has no tile for is skipped.
void CopyTemplateOverSpareRow() {
  for (int c = kSpareFirstColumn; c <= kSpareLastColumn; ++c)
    if (MapTile* t = MapTileAt(kSpareRow, c)) std::memcpy(t, &gBridgeTemplate, sizeof(MapTile));
}

void RaiseBridgeDust(BridgeSink* b) {
  // x runs over the left edges of columns 9..13, and z 1920 and 2176 are the middles of rows 7 and
  // 8. That gives ten puffs, one per bridge cell, each at the height TileHeightAt gives for that
  // (row, column).
  for (int x = 2304; x <= 3328; x += 256)
    for (int z : {1920, 2176}) {
      const int spread = ConsoleRand() % 64;
      const int vz = ConsoleRand() % 64 - 32;
      const int vy = ConsoleRand() % 64;
      GameObject* p = SpawnDustPuff(x, TileHeightAt(z >> 8, x >> 8), z, -spread, vy, vz);
      ObjectView<MapEffect>(p)->blend = 2;
    }
  // Puffs come more often as the scan runs: the gap is 16 frames at frameCount 0, 10 at 96, and
  // the floor of 4 from 192 on.
  b->dustCountdown = static_cast<s16>(std::max(16 - (b->frameCount >> 4), 4));
}

// Step 6 with units on the bridge: dust, each unit in turn, the break-up
// and the camera pulling back.
void SinkUnderUnits(BridgeSink* b) {
  ++b->frameCount;
  --b->dustCountdown;
  // No dust once step2 reaches kBridgeAfter.
  if (b->step2 < kBridgeAfter && b->dustCountdown <= 0) RaiseBridgeDust(b);
  switch (b->step2) {
    case kBridgeCheck:
      // A scanColumn past 13 means all ten cells have been visited, so the break-up wait begins.
      if (b->scanColumn > kBridgeLastColumn) {
        b->step2 = kBridgeBreakUp;
        IssueSoundCommand(kBridgeQuietPrepare);
        IssueSoundCommand(kBridgeCreak);
        b->counter = 0;
      } else if (CellTaken(b->scanRow, b->scanColumn)) {
        // The acknowledgement byte is cleared before the request, so an earlier acknowledgement
        // cannot end the wait.
        gState.mapEventBytes[MAP_EVENT_UNIT_FALL_ACK] = 0;
        TileCommandAt(b->scanRow, b->scanColumn)->command = REQUEST_TALK;  // the unit's fall
        b->step2 = kBridgeWait;
      } else {
        b->step2 = kBridgeMove;
      }
      break;
    case kBridgeWait:
      if (gState.mapEventBytes[MAP_EVENT_UNIT_FALL_ACK] != 0) b->step2 = kBridgeMove;
      break;
    case kBridgeMove:
      // Row 7 moves to row 8 of the same column, and row 8 to row 7 of the next column. Each cell
      // therefore costs at least a check frame and a move frame.
      if (b->scanRow == kBridgeRows[0]) {
        b->scanRow = kBridgeRows[1];
      } else {
        b->scanRow = kBridgeRows[0];
        ++b->scanColumn;
      }
      b->step2 = kBridgeCheck;
      break;
    case kBridgeBreakUp: {
      if (!CountFrames(&b->counter, 64)) break;
      IssueSoundCommand(kBridgeBreak);
      // countdown starts at 2, so the first cell throws nothing. After that, each cell throws
      // while enough slots are free. A cell skipped for room leaves countdown at or below 0, so
      // the next cell tries again.
      int countdown = 2;
      ForBridgeCells([&countdown](int r, int c) {
        if (CellTaken(r, c)) TileCommandAt(r, c)->command = REQUEST_REMOVE;
        if (--countdown <= 0 && CountFreeObjects() > kBridgeChunkRoom) {
          ThrowChunk(r, c);
          countdown = 1;
        }
      });
      // Occupants are asked to leave and chunks are thrown before the tiles sink, all in the same
      // frame.
      SinkBridge();
      b->step2 = kBridgeAfter;
      b->counter = 0;
      IssueSoundCommand(kBridgeSplash);
      break;
    }
    default:
      // The pull-back adds 10 to the zoom and 1 to the pitch each frame until the 96 count ends.
      // Step 7 then eases back to the saved pose.
      MapCamera.camZoom.vz += 10;
      MapCamera.camRot.vx = static_cast<s16>(MapCamera.camRot.vx + 1);
      if (CountFrames(&b->counter, 96)) b->step = 7;
      break;
  }
}

}  // namespace

void SinkTileIntoWater(int row, int column) {
  MapTile* tile = MapTileAt(row, column);
  // Returning here also skips the terrain byte and height update for that cell.
  if (!tile) return;  // a column off the loaded mesh
  AddFaceHeight(tile, 0, 64);
  AddFaceHeight(tile, 1, 48);
  tile->faceSprites[0] = kBridgeWaterTexture;
  HeightCell(row, column)[1] = kBridgeWater;
  ComputeTileHeight(row, column);
}

void RunBridgeSink(GameObject* o) {
  BridgeSink* b = ObjectView<BridgeSink>(o);
  const u8 stage = gState.mapEventBytes[MAP_EVENT_STAGE];
  switch (b->step) {
    case 0:
      // If the stage is already set when the object starts, the plate and bridge go down with no
      // camera work and the object frees itself.
      if (stage != 0) {
        SinkTileTop(kBridgePlateColumn, kBridgePlateRow);
        SinkBridge();
        o->kind = 0;
      } else {
        b->step = 1;
      }
      break;
    case 1:
      if (stage == 0) break;
      b->step = 2;
      b->step2 = 0;
      // Held until step 8 clears it.
      battleEventBusy = 1;
      break;
    case 2:
      if (b->step2 == 0) {
        MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy & 0xFFF);
        SaveCamera(&b->pose);
        GameObject* swing = SpawnObject();
        swing->kind = KIND_EVENT_CAMERA_SWING;
        swing->x = kBridgePlateColumn * 256;
        swing->z = kBridgePlateRow * 256;
        b->link = swing;
        // Sampled once, before the swing. Steps 3 to 5 follow this value even if units move later.
        b->unitsFlag = PlayerUnitsOnBridge();
        b->step2 = 1;
      } else if (b->step2 == 1) {
        if (SwingFinished(b->link)) b->step2 = 2;
      } else {
        b->step = 3;
        b->step2 = 0;
        b->counter = 0;
        IssueSoundCommand(b->unitsFlag ? kBridgeUnitsPrepare : kBridgeQuietPrepare);
      }
      break;
    case 3:
      if (b->step2 == 0) {
        // Focus point: x 2816 is column 11, the middle of 9..13, and z 2048 is the line between
        // rows 7 and 8.
        b->x = 2816;
        b->y = 896;
        b->z = 2048;
        SpawnCameraFocus(o, 0, 512);
        b->step2 = 1;
        b->counter = 1;
      } else if (++b->counter > 31) {
        b->step = 4;
      }
      break;
    case 4:
      if (!b->unitsFlag) IssueSoundCommand(kBridgeBreak);
      // Done on both paths, before any units scan.
      CopyTemplateOverSpareRow();
      b->counter = 0;
      if (!b->unitsFlag) {
        bool toggle = false;
        // toggle makes every second cell throw a chunk, the row 8 cell of each column: five in
        // all, with no free-slot check.
        ForBridgeCells([&toggle](int r, int c) {
          if (CellTaken(r, c)) TileCommandAt(r, c)->command = REQUEST_REMOVE;
          toggle = !toggle;
          if (!toggle) ThrowChunk(r, c);
        });
      }
      b->step = 5;
      break;
    case 5:
      if (b->unitsFlag) {
        b->step = 6;
        b->step2 = kBridgeCheck;
        b->frameCount = 0;
        b->scanColumn = kBridgeFirstColumn;
        b->scanRow = kBridgeRows[0];
        IssueSoundCommand(kBridgeUnitsStart);
        break;
      }
      // 16 units a frame over a 64-frame count is 1024, a quarter of the 0..4095 range the yaw is
      // wrapped to.
      MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy - 16);
      if (CountFrames(&b->counter, 64)) {
        SinkBridge();
        b->step2 = 0;
        MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy & 0xFFF);
        b->step = 7;
      }
      break;
    case 6:
      SinkUnderUnits(b);
      break;
    case 7:
      // Eases toward the saved pose, then sets it exactly once the count ends.
      EaseCamera(&b->pose, 3);
      if (CountFrames(&b->counter, 32)) {
        RestoreCamera(&b->pose);
        b->step = 8;
      }
      break;
    case 8:
      battleEventBusy = 0;
      // Cleared after battleEventBusy is released. Step 9 then keeps the object alive doing
      // nothing.
      gState.mapEventBytes[MAP_EVENT_ACTION_CHECK] = 0;
      b->step = 9;
      break;
    default:
      break;  // 9: idle; the object stays
  }
}

}  // namespace KS_EDITION_NS
