/*
 * Sinks the five-tile cross one level per descent. The event object (651) waits until the event
 * stage passes its level count. It then takes the camera, spawns a descent object (751), counts
 * 128 frames and eases the camera back. The descent object saves the tiles' records into
 * gWorkBuffer. Each frame it rewrites the live vertices from that saved copy with a sway and a
 * bouncing drop, and moves the rider's drawn copy with them. At the end it lowers the saved copy
 * one level and copies it back. The saved copy is shared state, so SavePlatformTiles must run
 * before any lowering or placing.
 */
#include "logic/story/sinking_platform.h"

#include <cstring>

#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/mesh_heights.h"
#include "logic/story/terrain_events.h"

namespace KS_EDITION_NS {

namespace {

struct PlatformTile {
  int row, column;
};
// Kept in this order: the four arms first, then the centre (11, 11), so an index below
// kPlatformArms always means an arm.
constexpr PlatformTile kPlatformTiles[PLATFORM_TILES] = {{11, 10}, {10, 11}, {12, 11}, {11, 12}, {11, 11}};
constexpr int kPlatformArms = 4;
constexpr int kPlatformLevel = 16;
// One descent lasts 128 frames, counted both by the event's countdown and by the descent's own
// countdown.
constexpr int kPlatformFrames = 128;
constexpr u16 kPlatformPrepare = 0x1327, kPlatformPlay = 0x0327;
static_assert(PLATFORM_TILES * sizeof(MapTile) <= WORK_BUFFER_SIZE);

// Tile i's saved record, laid end to end from the buffer's start in kPlatformTiles order.
MapTile* SavedPlatformTile(int i) { return reinterpret_cast<MapTile*>(gWorkBuffer) + i; }

// The arms' side face 2: its second and fourth vertices go down with them.
void LowerArmSide(MapTile* t, int delta) {
  // Only positions 1 and 3 of face 2 move; an index of TILE_VERTICES or more names no vertex and
  // is skipped.
  for (int k : {1, 3}) {
    const u8 v = t->faceVertices[2][k];
    if (v < TILE_VERTICES) t->vertices[v].vy = static_cast<s16>(t->vertices[v].vy + delta);
  }
}

// Changes the saved copy, not the live tiles; the centre tile (index 4) has no side vertices to
// lower. One level is a delta of 16.
void LowerSavedPlatform(int delta) {
  for (int i = 0; i < PLATFORM_TILES; ++i) {
    MapTile* t = SavedPlatformTile(i);
    AddFaceHeight(t, 0, delta);
    AddFaceHeight(t, 1, delta);
    if (i < kPlatformArms) LowerArmSide(t, delta);
  }
}

// The rider of a descent: the linked object (750) or the unit on the
// centre tile (751); null for none.
GameObject* PlatformRider(PlatformSinkStep* s) {
  // Otherwise the unit on tile (z >> 8, x >> 8): with x = z = 2944 that is (11, 11), the centre.
  if (s->kind == KIND_PLATFORM_SINK_SCENE) return s->rider;
  return UnitAtTile(static_cast<u8>(s->z >> 8), static_cast<u8>(s->x >> 8));
}

// Sets (not adds) each listed vertex of a face from the saved tile, so a
// vertex shared by faces moves once.
void PlaceFace(MapTile* live, const MapTile* saved, int face, int first, int stride, int dx, int dy, int dz) {
  // A stride of 1 from 0 visits all four vertices; a stride of 2 from 1 visits positions 1 and 3
  // only.
  for (int k = first; k < 4; k += stride) {
    const u8 v = saved->faceVertices[face][k];
    if (v >= TILE_VERTICES) continue;
    live->vertices[v].vx = static_cast<s16>(saved->vertices[v].vx + dx);
    live->vertices[v].vy = static_cast<s16>(saved->vertices[v].vy + dy);
    live->vertices[v].vz = static_cast<s16>(saved->vertices[v].vz + dz);
  }
}

void SwayAndDrop(PlatformSinkStep* s) {
  // The sway shrinks as the countdown runs out: at n = 128, dx swings by up to 8 and dz by up to
  // 4; at n = 15, both are 0.
  const int n = s->countdown, c = s->phase;
  const int dx = ((n >> 4) * rcos(c * 16)) >> 12;
  const int dz = ((n >> 5) * rcos(c * 8)) >> 12;
  // fall is eighths of a unit and is clamped at 128, one whole level. dy is fall >> 3, and drop is
  // exactly dy * 8, so the rider stays level with the tiles. With speed 24 and gravity 4, fall
  // runs 24, 52, 84, 120 and then clamps. The speed, then 40, flips to -20 and becomes -16 after
  // gravity, so the platform bounces up.
  int a = s->fall + s->speed;
  int drop = 0, dy = 0;
  if (a <= 128) {
    drop = a & ~7;
    dy = a >> 3;
  } else {
    a = 128;
    drop = 128;
    dy = 16;
    s->speed = static_cast<s16>(-(s->speed / 2));
  }
  s->fall = static_cast<s16>(a);
  s->speed = static_cast<s16>(s->speed + s->gravity);
  // Live positions are always rebuilt from the saved copy, so the offsets never pile up from frame
  // to frame.
  for (int i = 0; i < PLATFORM_TILES; ++i) {
    MapTile* live = MapTileAt(kPlatformTiles[i].row, kPlatformTiles[i].column);
    const MapTile* saved = SavedPlatformTile(i);
    if (!live) continue;
    PlaceFace(live, saved, 0, 0, 1, dx, dy, dz);
    PlaceFace(live, saved, 1, 0, 1, dx, dy, dz);
    if (i < kPlatformArms) PlaceFace(live, saved, 2, 1, 2, dx, dy, dz);
  }
  // A descent with nobody on the centre sinks the platform alone.
  DrawMovedCopy(PlatformRider(s), dx * 8, -drop, dz * 8, 1);
}

// Drops the sway by copying the saved copy, now one level lower, over the live tiles, then
// refreshes each tile's height byte.
void SettlePlatform() {
  LowerSavedPlatform(kPlatformLevel);
  RestorePlatformTiles();
  for (const PlatformTile& p : kPlatformTiles) RefreshTileHeightByte(p.row, p.column);
}

}  // namespace

// A tile with no live record leaves its saved slot as it was.
void SavePlatformTiles() {
  for (int i = 0; i < PLATFORM_TILES; ++i)
    if (const MapTile* t = MapTileAt(kPlatformTiles[i].row, kPlatformTiles[i].column))
      std::memcpy(SavedPlatformTile(i), t, sizeof(MapTile));
}

void RestorePlatformTiles() {
  for (int i = 0; i < PLATFORM_TILES; ++i)
    if (MapTile* t = MapTileAt(kPlatformTiles[i].row, kPlatformTiles[i].column))
      std::memcpy(t, SavedPlatformTile(i), sizeof(MapTile));
}

// For example, 3 levels lowers the saved copy by 48 and writes it over the live tiles.
void ApplyPlatformSink(int levels) {
  SavePlatformTiles();
  LowerSavedPlatform(kPlatformLevel * levels);
  RestorePlatformTiles();
}

void RunPlatformSinkEvent(GameObject* o) {
  PlatformSinkEvent* e = ObjectView<PlatformSinkEvent>(o);
  const int stage = gState.mapEventBytes[MAP_EVENT_STAGE];
  switch (e->step) {
    case 0:
      // A non-zero stage on the first run means the descents already happened. The result is
      // applied at once, and levels is set so that only later raises play.
      if (stage != 0) {
        ApplyPlatformSink(stage);
        for (const PlatformTile& p : kPlatformTiles) ComputeTileHeight(p.row, p.column);
        e->levels = static_cast<s16>(stage);
      }
      e->x = e->z = PLATFORM_CENTRE;
      e->step = 1;
      break;
    case 1:
      // One descent is played per pass. If the stage rose by two, the event comes back here
      // through the default case and plays a second one.
      if (e->levels < stage && e->levels < PLATFORM_MAX_LEVELS) {
        e->step = 2;
        e->step2 = 0;
        e->counter = 0;
        e->countdown = kPlatformFrames;
        IssueSoundCommand(kPlatformPrepare);
        battleEventBusy = 1;
      } else if (e->levels < stage) {
        // Asked for a level past the last: nothing to play, so the battle
        // flow is let go at once rather than left waiting.
        gState.mapEventBytes[MAP_EVENT_BUSY] = 0;
      }
      break;
    case 2:
      if (e->step2 == 0) {
        // Keeps the saved yaw within one turn (0..4095) before it is saved.
        MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy & 0xFFF);
        SaveCamera(&e->pose);
        SpawnCameraFocus(UnitAtTile(11, 11), 1, 512);
        e->counter = 0;
        e->step2 = 1;
      } else if (e->step2 == 1) {
        if (CountFrames(&e->counter, 32)) e->step2 = 2;
      } else {
        e->step = 3;
      }
      break;
    case 3: {
      GameObject* s = SpawnObject();
      s->kind = KIND_PLATFORM_SINK_STEP;
      e->step = 4;
      break;
    }
    case 4:
      // The levels count is raised only once this countdown, running alongside the descent,
      // reaches zero.
      e->countdown = static_cast<s16>(e->countdown - 1);
      if (e->countdown <= 0) {
        e->levels = static_cast<s16>(e->levels + 1);
        e->counter = 0;
        e->step = 5;
      }
      break;
    case 5:
    case 6:
      EaseCamera(&e->pose, 3);
      if (CountFrames(&e->counter, 32)) {
        RestoreCamera(&e->pose);
        e->step = 7;
      }
      break;
    // Reached from step 7: it releases both busy flags and goes back to waiting for the next
    // raise.
    default:
      e->step = 1;
      battleEventBusy = 0;
      gState.mapEventBytes[MAP_EVENT_BUSY] = 0;
      break;
  }
}

void RunPlatformSinkStep(GameObject* o) {
  PlatformSinkStep* s = ObjectView<PlatformSinkStep>(o);
  switch (s->step) {
    case 0:
      s->x = s->z = PLATFORM_CENTRE;
      s->speed = 24;
      s->countdown = kPlatformFrames;
      s->gravity = 4;
      IssueSoundCommand(kPlatformPlay);
      // The live tiles are at the current level here, so the saved copy is this descent's start.
      SavePlatformTiles();
      s->step = 1;
      break;
    case 1:
      SwayAndDrop(s);
      s->phase = static_cast<s16>(s->phase + 8);
      s->countdown = static_cast<s16>(s->countdown - 1);
      if (s->countdown == 0) {
        // At the end, a rider that is present and not the dummy is shown again.
        if (GameObject* rider = PlatformRider(s); rider && !IsDummyObject(rider)) Drawn(rider)->hidden = 0;
        s->phase = 0;
        s->step = 2;
      }
      break;
    case 2:
      // Step 4 lands in the default case on the next run, which frees the object.
      SettlePlatform();
      s->step = 4;
      break;
    default:
      o->kind = 0;
      break;
  }
}

}  // namespace KS_EDITION_NS
