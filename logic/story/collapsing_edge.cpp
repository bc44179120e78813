/*
 * Runs the staged collapse of the strip's low-x end. RunEdgeCollapse keeps its place in `step`: 0
 * sets up, 1 waits for eventStage to pass `played`, 2 runs the lead-up through the sub-steps in
 * `step2`, 3 plays the fall, 4 rebuilds the fallen columns and 5 eases the camera back. At set-up,
 * ApplyEdgeCollapse replays the stages already played. StartEdgeStage sets battleEventBusy, and
 * step 5 clears both it and MAP_EVENT_BUSY. During the lead-up, ScanStripUnits hands each unit on
 * the strip to the battle flow through unitFallAck.
 */
#include "logic/story/collapsing_edge.h"

#include <algorithm>
#include <cstring>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_effects.h"
#include "logic/render/map_view.h"
#include "logic/render/terrain.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/mesh_heights.h"
#include "logic/stage/scene_helpers.h"
#include "logic/story/terrain_events.h"

namespace KS_EDITION_NS {

MapTile gEdgeCliffTiles[EDGE_CLIFF_TILES];

// Each edge is in world units of 256 per column, so the four stages leave the edge at columns 10,
// 20, 32 and 42.
const EdgeStage kEdgeStages[EDGE_STAGES] = {{2560, 0x355}, {5120, 0x355}, {8192, 0x355}, {10752, 0x356}};

namespace {

constexpr u8 kEdgeBlocked = 9;
// The fall ends once fallOffset reaches -1024. Starting at speed 0 with acceleration -3, fallTotal
// after n frames is -3·n(n-1)/2. At n = 75 that gives -8325, and -8325 >> 3 = -1041, which is the
// first value at or below -1024.
constexpr int kEdgeFallEnd = -1024;
constexpr int kEdgeDebris = 16;
// Added to a stage's sound word to get the word that prepares it, so kEdgeUnitsPrepare is that
// word for 0x355.
constexpr u16 kEdgePrepareWord = 0x1000;
constexpr u16 kEdgeUnitsPrepare = 0x1355, kEdgeUnitsPlay = 0x355, kEdgeUnitsFound = 0x30, kEdgeLastStages = 0x32;

// The unit scan of sub-step 5, kept in `counter`.
enum EdgeScan : s16 { kScanCheck = 0, kScanWait = 1, kScanMove = 2, kScanAfter = 3, kScanSettle = 4 };

int EdgeColumn(int x) { return x >> 8; }
u8& EdgeStageByte() { return gState.mapEventBytes[MAP_EVENT_STAGE]; }

// gTileUnitMap holds two bytes per column, and a nonzero first byte means a unit stands on the
// cell.
bool HasUnit(int row, int column) { return gTileUnitMap[row * TILE_UNIT_ROW_BYTES + column * 2] != 0; }

// Tile (row, c) becomes a copy of the template column of c's parity, moved
// onto column c, blocked; a column off the mesh is skipped.
void RebuildCollapsedTile(int row, int c) {
  // Columns 0 and 1 are the templates. For example, column 11 copies column 1 and is shifted by 5
  // × 64 = 320. Columns 0 and 1 keep their own data because no copy is made when tile and template
  // are the same.
  MapTile* tile = MapTileAt(row, c);
  const MapTile* from = MapTileAt(row, c & 1);
  if (!tile || !from) return;
  if (tile != from) std::memcpy(tile, from, sizeof(MapTile));
  ShiftTileXZ(tile, (c / 2) * 64, 0);
  u8* cell = HeightCell(row, c);
  // The cell's height comes from vertex 0 after the shift; for example, vy -128 gives height 8.
  cell[0] = static_cast<u8>(-static_cast<int>(tile->vertices[0].vy) >> 4);
  cell[1] = kEdgeBlocked;
}

void ThrowDebris(const GameObject* o) {
  for (int k = 0; k < kEdgeDebris; ++k) {
    // Written through the rising particle's own view: it moves by these.
    MapEffect* p = ObjectView<MapEffect>(SpawnAt(o, KIND_RISING_PARTICLE));
    // The 16 particles start at z 1024 to 1504 in steps of 32. Their random values are vz -48..48,
    // vx 28..31, vy 2..5 and ax -32..-35, and az is a quarter of vz.
    p->z = static_cast<s16>(1024 + 32 * k);
    p->vz = static_cast<s16>(ConsoleRand() % 97 - 48);
    p->vx = static_cast<s16>(ConsoleRand() % 4 + 28);
    p->vy = static_cast<s16>(ConsoleRand() % 4 + 2);
    p->az = static_cast<s16>(p->vz >> 2);
    p->ax = static_cast<s16>(-32 - ConsoleRand() % 4);
  }
}

// played is capped at the last index, so after all four stages the last entry is still read.
const EdgeStage& NextStage(const EdgeCollapse* e) { return kEdgeStages[std::min<int>(e->played, EDGE_STAGES - 1)]; }

void FocusOnEdge(GameObject* o) { SpawnCameraFocus(o, 0, 384); }

void StartEdgeStage(GameObject* o, EdgeCollapse* e) {
  const EdgeStage& s = NextStage(e);
  // Saves the camera pose here so that step 5 can restore it.
  SaveCamera(&e->pose);
  // The focus point must be set before FocusOnEdge reads it.
  e->x = s.edgeX;
  e->y = 1024;
  e->z = 1536;
  FocusOnEdge(o);
  e->step = 2;
  e->step2 = 0;
  e->counter = 0;
  e->newEdgeX = s.edgeX;
  e->fallSpeed = 0;
  e->fallAcceleration = -3;
  e->fallTotal = 0;
  e->unitsFlag = 0;
  // Counts the units on columns edgeX..newEdgeX-1, which are the columns about to fall.
  if (CountStripUnits(EdgeColumn(e->edgeX), EdgeColumn(e->newEdgeX)) != 0) {
    e->unitsFlag = 1;
    IssueSoundCommand(kEdgeUnitsPrepare);
  } else {
    IssueSoundCommand(static_cast<u16>(s.sound + kEdgePrepareWord));
  }
  battleEventBusy = 1;
}

// Sub-step 5: each unit of the strip in turn, columns then rows; a check
// and a move to the next cell take a frame each.
void ScanStripUnits(GameObject* o, EdgeCollapse* e) {
  const int last = EdgeColumn(e->newEdgeX);
  switch (e->counter) {
    case kScanCheck:
      // scanColumn reaching the new edge column means every cell has been checked.
      if (e->scanColumn >= last) {
        FocusOnEdge(o);
        IssueSoundCommand(static_cast<u16>(NextStage(e).sound + kEdgePrepareWord));
        e->waitCounter = 0;
        e->counter = kScanAfter;
      } else if (HasUnit(e->scanRow, e->scanColumn)) {
        // The acknowledgement is cleared before the request, so a stale acknowledgement cannot end
        // the wait early.
        gState.mapEventBytes[MAP_EVENT_UNIT_FALL_ACK] = 0;
        TileCommandAt(e->scanRow, e->scanColumn)->command = REQUEST_TALK;
        e->counter = kScanWait;
      } else {
        e->counter = kScanMove;
      }
      break;
    case kScanWait:
      if (gState.mapEventBytes[MAP_EVENT_UNIT_FALL_ACK] != 0) e->counter = kScanMove;
      break;
    case kScanMove:
      // Walks rows 0 to 7 of a column before moving to the next column.
      if (++e->scanRow >= EDGE_ROWS) {
        e->scanRow = 0;
        ++e->scanColumn;
      }
      e->counter = kScanCheck;
      break;
    case kScanAfter:
      // Waits 32 frames before the stage sound and debris, then waits 60 more before the strip
      // starts falling.
      if (CountFrames(&e->waitCounter, 32)) {
        IssueSoundCommand(NextStage(e).sound);
        ThrowDebris(o);
        e->counter = kScanSettle;
      }
      break;
    default:
      if (CountFrames(&e->waitCounter, 60)) {
        e->step2 = 6;
        e->counter = 0;
      }
      break;
  }
}

// Faces of the strip showing the edge's ground texture lose it: words
// 407-418 and 423-434 become 1.
void BareStrip(const EdgeCollapse* e) {
  // The mask clears bit 4 of w - 407. For example, w 425 gives 18, which becomes 2 and so matches.
  // w 419 gives 12, which does not match. Words below 407 give a negative difference, and masking
  // leaves that above 11.
  for (int c = EdgeColumn(e->edgeX); c < EdgeColumn(e->newEdgeX); ++c)
    for (int r = 0; r < EDGE_ROWS; ++r)
      if (MapTile* t = MapTileAt(r, c))
        for (s16& w : t->faceSprites)
          if (((w - 407) & 0xFFEF) <= 11) w = 1;
}

void DrawStayingColumns(int c0, int c1) {
  for (int c = c0; c < c1; ++c)
    for (int r = 0; r < EDGE_ROWS; ++r)
      if (const MapTile* t = MapTileAt(r, c)) {
        // The outer rows 0 and 7 are drawn as edges and the inner rows as plain tiles.
        if (r == 0 || r == EDGE_ROWS - 1)
          DrawTerrainEdge(EventOt(), t, 0);
        else
          DrawTerrainTile(EventOt(), t, 0);
      }
}

void DrawFall(EdgeCollapse* e) {
  const int edge = EdgeColumn(e->edgeX), newEdge = EdgeColumn(e->newEdgeX);
  // Draws the unmoved columns on both sides of the falling strip, with the far side capped at
  // column 64.
  DrawStayingColumns(winOriginX, edge);
  DrawStayingColumns(newEdge, std::min(newEdge + 16, 64));
  // Places cliff copies every 512 units along z -512. At stage 2 (edge column 10, newEdgeX 5120),
  // i runs from 1 to 10, putting copies at x 512..5120.
  for (int i = (edge - 10) / 2 + 1; i <= (e->newEdgeX >> 9); ++i)
    for (const MapTile& cliff : gEdgeCliffTiles) {
      MapTile work = cliff;
      const SVECTOR none{0, 0, 0, 0};
      const SVECTOR at{static_cast<s16>(512 * i), 0, -512, 0};
      TransformTileVertices(cliff.vertices, &none, &at, work.vertices);
      DrawTerrainEdge(EventOt(), &work, 0);
    }
  PushMatrix();
  // Everything drawn until PopMatrix is offset by fallOffset, so the strip and the unit sprites
  // left of the new edge sink together.
  LoadCameraMatrix(e->fallOffset);
  for (int c = edge; c < newEdge; ++c)
    for (int r = 0; r < EDGE_ROWS; ++r)
      if (const MapTile* t = MapTileAt(r, c)) DrawTerrainTile(EventOt(), t, 0);
  for (int i = 1; i < BATTLE_UNIT_COUNT; ++i) {
    const BattleUnit& u = gBattleUnits[i];
    if (u.id != 0 && u.spriteObject && u.spriteObject->x < e->newEdgeX) DrawMovedCopy(u.spriteObject, 0, 0, 0, 0);
  }
  PopMatrix();
}

}  // namespace

void ApplyEdgeCollapse(int n) {
  // Stages 1..n+1 are counted from 0; for example, n = 1 rebuilds columns 2..19, every row.
  const int stage = std::clamp(n, 0, EDGE_STAGES - 1);
  const int last = EdgeColumn(kEdgeStages[stage].edgeX);
  for (int c = EdgeColumn(EDGE_START_X); c < last; ++c)
    for (int r = 0; r < EDGE_ROWS; ++r) RebuildCollapsedTile(r, c);
}

int CountStripUnits(int c0, int c1) {
  int n = 0;
  for (int c = c0; c < c1; ++c)
    for (int r = 0; r < EDGE_ROWS; ++r) n += HasUnit(r, c);
  return n;
}

void RunEdgeCollapse(GameObject* o) {
  EdgeCollapse* e = ObjectView<EdgeCollapse>(o);
  switch (e->step) {
    case 0: {
      // The cliff tiles' normals are computed once here, before any fall draws them.
      for (MapTile& t : gEdgeCliffTiles) ComputeTileFaceNormals(&t);
      // A stage count past the table's last stage counts as the last.
      const int stage = std::min<int>(EdgeStageByte(), EDGE_STAGES);
      // With eventStage 2, ApplyEdgeCollapse(1) rebuilds columns 2..19, played becomes 2 and the
      // edge sits at 5120.
      if (stage == 0) {
        e->edgeX = EDGE_START_X;
        e->played = 0;
      } else {
        ApplyEdgeCollapse(stage - 1);
        e->played = static_cast<s16>(stage);
        e->edgeX = kEdgeStages[stage - 1].edgeX;
      }
      e->step = 1;
      break;
    }
    case 1:
      // Does nothing until the battle flow raises eventStage above the number of stages played.
      if (EdgeStageByte() <= e->played) break;
      if (e->played >= EDGE_STAGES) {
        // Asked for a stage past the last: let the battle flow go at once.
        gState.mapEventBytes[MAP_EVENT_BUSY] = 0;
        break;
      }
      StartEdgeStage(o, e);
      break;
    case 2:
      switch (e->step2) {
        case 0:
          if (CountFrames(&e->counter, 32)) {
            SpawnObject()->kind = KIND_CAMERA_SHAKE;
            // The word 0x355 is played when units were found on the strip at the start, otherwise
            // the stage's own sound.
            IssueSoundCommand(e->unitsFlag ? kEdgeUnitsPlay : NextStage(e).sound);
            e->step2 = 1;
          }
          break;
        case 1:
          if (CountFrames(&e->counter, 4)) {
            ThrowDebris(o);
            e->step2 = 2;
          }
          break;
        case 2:
          if (CountFrames(&e->counter, 30)) {
            // Units are counted again here, after 66 frames of lead-up, instead of reusing
            // unitsFlag.
            if (CountStripUnits(EdgeColumn(e->edgeX), EdgeColumn(e->newEdgeX)) != 0) {
              IssueSoundCommand(kEdgeUnitsFound);
              e->step2 = 4;
            } else {
              e->step2 = 3;
            }
          }
          break;
        case 3:
          if (CountFrames(&e->counter, 15)) e->step2 = 6;
          break;
        case 4:
          e->step2 = 5;
          e->counter = kScanCheck;
          e->scanColumn = static_cast<s16>(EdgeColumn(e->edgeX));
          e->scanRow = 0;
          break;
        case 5:
          ScanStripUnits(o, e);
          break;
        default:
          // Strips the ground texture and sets fieldDis for the fall; step 4 clears fieldDis.
          BareStrip(e);
          gState.fieldDis = 1;
          e->step = 3;
          e->step2 = 0;
          break;
      }
      break;
    case 3:
      // Over the 75 frames of the fall, the zoom grows by 600.
      MapCamera.camZoom.vz += 8;
      DrawFall(e);
      e->fallTotal = static_cast<s16>(e->fallTotal + e->fallSpeed);
      e->fallSpeed = static_cast<s16>(e->fallSpeed + e->fallAcceleration);
      e->fallOffset = static_cast<s16>(e->fallTotal >> 3);
      if (e->fallOffset > kEdgeFallEnd) break;
      e->step = 4;
      [[fallthrough]];
    case 4:
      // Each fallen cell becomes a blocked template copy, and any unit on it is asked to be
      // removed.
      for (int c = EdgeColumn(e->edgeX); c < EdgeColumn(e->newEdgeX); ++c)
        for (int r = 0; r < EDGE_ROWS; ++r) {
          if (!MapTileAt(r, c)) continue;
          RebuildCollapsedTile(r, c);
          if (HasUnit(r, c)) TileCommandAt(r, c)->command = REQUEST_REMOVE;
        }
      gState.fieldDis = 0;
      e->step = 5;
      e->counter = 0;
      [[fallthrough]];
    case 5:
      // Eases toward the saved pose for 32 frames, then restores it exactly.
      EaseCamera(&e->pose, 2);
      if (!CountFrames(&e->counter, 32)) break;
      RestoreCamera(&e->pose);
      e->fallOffset = 0;
      e->edgeX = e->newEdgeX;
      e->step = 1;
      // Counts the stage as played and frees the battle flow; from the third stage on, the extra
      // sound word 0x32 follows.
      e->played = static_cast<s16>(e->played + 1);
      battleEventBusy = 0;
      gState.mapEventBytes[MAP_EVENT_BUSY] = 0;
      if (e->played > 2) IssueSoundCommand(kEdgeLastStages);
      break;
    default:
      break;
  }
}

}  // namespace KS_EDITION_NS
