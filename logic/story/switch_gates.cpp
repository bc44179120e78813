/*
 * Runs the gate puzzle's controller and the object that animates one gate sinking. The controller
 * reads the pressed flags from the map-event bytes each frame. For a newly pressed switch it saves
 * the camera, waits on a spawned camera swing, pans to the gate, spawns a lowerer, waits until
 * that slot no longer holds a lowerer, then eases the camera back. Controller and lowerer share
 * only the pointer kept in waitingFor and the map tiles both edit. LowerGateTiles drops a gate in
 * one call for gates already open at set-up.
 */
#include "logic/story/switch_gates.h"

#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/game_state.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/mesh_heights.h"

namespace KS_EDITION_NS {

namespace {

struct GateTileRef {
  int column, row;
};
constexpr GateTileRef kGatePlates[GATE_SWITCHES] = {{22, 14}, {9, 9}, {15, 12}, {1, 1}};
constexpr int kGateOfSwitch[GATE_SWITCHES] = {0, 1, 2, 4};
// Indexed by gate, not by switch: kGateOfSwitch sends switch 3 to gate 4 and switch 2 to gate 2,
// whose partner is gate 3, so each of the five gates belongs to a switch.
constexpr GateTileRef kGateTiles[] = {{11, 1}, {19, 13}, {3, 1}, {11, 13}, {7, 9}};
constexpr int kDoubleGateIndex = 2;  // switch 2's first gate; gate 3 follows it
constexpr int kGateLowerDepth = 64;
constexpr int kGatePanFrames = 48;

u8 GateSwitchPressed(int i) { return gState.mapEventBytes[MAP_EVENT_STAGE + i]; }

// Adds `delta` to the first two vertices that face 7 names.
void MoveGateFace7Pair(MapTile* tile, int delta) {
  if (!tile) return;
  for (int k = 0; k < 2; ++k) {
    const u8 v = tile->faceVertices[7][k];
    if (v < TILE_VERTICES) tile->vertices[v].vy = static_cast<s16>(tile->vertices[v].vy + delta);
  }
}

// Both cells of a gate: the upper tile's height, open terrain.
void OpenGateCellsOf(int column, int row) {
  const MapTile* top = MapTileAt(row, column);
  if (!top) return;
  // Raised ground has a negative vy, so the byte is the height in 16-unit levels: a vy of -320
  // gives 320 >> 4 = 20.
  const u8 height = static_cast<u8>(-static_cast<int>(top->vertices[0].vy) >> 4);
  for (int r = row; r <= row + 1; ++r) {
    HeightCell(r, column)[0] = height;
    HeightCell(r, column)[1] = 0;
  }
}

GameObject* SpawnAtGateTile(u16 kind, GateTileRef t) {
  GameObject* o = SpawnObject();
  o->kind = kind;
  // The tile's corner, not its centre; RunGateLowerer gets column and row back from the high
  // bytes.
  o->x = static_cast<s16>(t.column << 8);
  o->z = static_cast<s16>(t.row << 8);
  return o;
}

bool GateLowererGone(const GameObject* o) { return !o || IsDummyObject(o) || o->kind != KIND_GATE_LOWERER; }

}  // namespace

void LowerGateTiles(int column, int row) {
  for (int r = row; r <= row + 1; ++r) {
    MapTile* tile = MapTileAt(r, column);
    if (!tile) continue;
    AddFaceHeight(tile, 0, kGateLowerDepth);
    MoveGateFace7Pair(tile, kGateLowerDepth);
    tile->faceSprites[0] = LOWERED_GATE_TEXTURE;
    // Only the upper row's stored height byte is refreshed here.
    if (r == row) RefreshTileHeightByte(row, column);
  }
  OpenGateCellsOf(column, row);
}

void RunSwitchGates(GameObject* o) {
  SwitchGates* g = ObjectView<SwitchGates>(o);
  switch (g->step) {
    case 0:
      // Set-up rebuilds earlier presses at once, with no camera work, and marks them done so step
      // 1 skips them.
      for (int i = 0; i < GATE_SWITCHES; ++i) {
        if (!GateSwitchPressed(i)) continue;
        SinkTileTop(kGatePlates[i].column, kGatePlates[i].row);
        const GateTileRef gate = kGateTiles[kGateOfSwitch[i]];
        LowerGateTiles(gate.column, gate.row);
        if (kGateOfSwitch[i] == kDoubleGateIndex) LowerGateTiles(kGateTiles[kDoubleGateIndex + 1].column, kGateTiles[kDoubleGateIndex + 1].row);
        g->done[i] = 1;
      }
      g->step = 1;
      // Falling through lets the first frame already look for a fresh press.
      [[fallthrough]];
    case 1:
      // Lowest index first, and only one switch is played at a time; the others wait until step 3
      // sends control back here.
      for (int i = 0; i < GATE_SWITCHES; ++i)
        if (!g->done[i] && GateSwitchPressed(i)) {
          g->currentSwitch = static_cast<u16>(i);
          g->step = 2;
          g->step2 = 0;
          return;
        }
      return;
    case 2: {
      // This is read before sub-step 0 sets currentGate, but only sub-steps 3 and 4 use it, and by
      // then currentGate is set.
      const GateTileRef gate = kGateTiles[g->currentGate];
      switch (g->step2) {
        case 0:
          SaveCamera(&g->pose);
          battleEventBusy = 1;
          g->currentGate = static_cast<s16>(kGateOfSwitch[g->currentSwitch]);
          g->step2 = 1;
          return;
        case 1:
          g->waitingFor = SpawnAtGateTile(KIND_EVENT_CAMERA_SWING, kGatePlates[g->currentSwitch]);
          g->step2 = 2;
          return;
        case 2:
          if (!SwingFinished(g->waitingFor)) return;
          g->counter = 0;
          // The sound is only prepared here; it plays when the pan ends.
          IssueSoundCommand(PrepareXaWord(XA_GATE));
          g->step2 = 3;
          return;
        case 3:
          EaseLookAt(gate.column * 256 + 128, TileHeightAt(gate.row, gate.column), gate.row * 256 + 128, 3);
          // The counter runs 1..48, so the pan lasts 48 frames and PlayXaWord goes out on the
          // 48th.
          if (++g->counter <= kGatePanFrames - 1) return;
          IssueSoundCommand(PlayXaWord(XA_GATE));
          g->step2 = 4;
          return;
        case 4:
          g->waitingFor = SpawnAtGateTile(KIND_GATE_LOWERER, gate);
          g->step2 = 5;
          return;
        case 5:
          // The lowerer frees itself by clearing its kind, which ends this wait; a dummy slot from
          // a full pool ends it at once.
          if (!GateLowererGone(g->waitingFor)) return;
          g->counter = 0;
          g->step2 = 6;
          return;
        case 6:
          if (g->currentGate == kDoubleGateIndex) {  // the second gate gets its own pan
            g->currentGate = kDoubleGateIndex + 1;
            // The counter was zeroed in sub-step 5, so the second gate's pan also runs 48 frames.
            g->step2 = 3;
          } else {
            g->step2 = 7;
          }
          return;
        case 7:
          EaseCamera(&g->pose, 2);
          if (++g->counter <= kGatePanFrames - 1) return;
          // After the 48 eased frames the saved pose is put back exactly.
          RestoreCamera(&g->pose);
          g->step2 = 8;
          return;
        default:
          battleEventBusy = 0;
          gState.mapEventBytes[MAP_EVENT_ACTION_CHECK] = 0;
          g->step = 3;
          g->step2 = 0;
          return;
      }
    }
    case 3:
      // Marked done only now, so the next step-1 pass skips this switch.
      g->done[g->currentSwitch] = 1;
      g->step = 1;
      return;
    default:
      return;
  }
}

void RunGateLowerer(GameObject* o) {
  GateLowerer* l = ObjectView<GateLowerer>(o);
  // The u16 casts make the shifts logical, so the high bytes come out as column and row.
  const int column = static_cast<u16>(l->x) >> 8, row = static_cast<u16>(l->z) >> 8;
  MapTile* top = MapTileAt(row, column);
  MapTile* bottom = MapTileAt(row + 1, column);
  // Each move lowers both tiles by speed units and takes the same amount off depth; in this helper
  // normals are recomputed only for the bottom tile.
  auto move = [&] {
    for (MapTile* t : {top, bottom}) {
      AddFaceHeight(t, 0, l->speed);
      MoveGateFace7Pair(t, l->speed);
    }
    l->depth = static_cast<u16>(l->depth - l->speed);
    if (bottom) ComputeTileFaceNormals(bottom);
    OpenGateCellsOf(column, row);
  };
  switch (l->step) {
    case 0:
      l->depth = kGateLowerDepth;
      l->speed = 2;
      l->step = 1;
      // With depth 64 and speed 2, step 0 moves once (to 62) and step 1 moves 30 more times down
      // to 2, so the tiles drop 62 units before the snap.
      move();
      return;
    case 1:
      if (static_cast<s16>(l->depth) > l->speed) {
        move();
        return;
      }
      // The last stretch snaps faces 0 and 1 of both tiles to -16.
      for (MapTile* t : {top, bottom})
        for (int face = 0; face < 2; ++face) SetFaceHeight(t, face, -16);
      if (top) ComputeTileFaceNormals(top);
      OpenGateCellsOf(column, row);
      l->step = 2;
      l->depth = 0;
      return;
    default:
      // depth restarts at 0 as a frame count; the object frees itself on the 32nd frame after the
      // snap, and only then does GateLowererGone let the controller go on.
      if (++l->depth >= 32) o->kind = 0;
      return;
  }
}

}  // namespace KS_EDITION_NS
