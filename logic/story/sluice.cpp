/*
 * Runs the flood of the channel. The director (657) has two paths. If the stage is already
 * non-zero on its first run, it applies the final terrain and frees itself. Otherwise it waits for
 * the stage, saves the camera and drives RunFlood. RunFlood waits for a camera swing, then spawns
 * the water sheet (658) and the wall raise (655). It asks each unit in the channel in turn, spawns
 * a sweeper (654) per unit, follows the first, signals the sheet to stop and waits for it to go.
 * The sheet draws the water each frame. When its wave settles, it turns the channel to water and
 * sets the stage to 3.
 */
#include "logic/story/sluice.h"

#include <algorithm>
#include <cstdlib>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/mesh_heights.h"
#include "logic/stage/scene_helpers.h"
#include "logic/story/switch_event_common.h"
#include "logic/story/terrain_events.h"
#include "logic/story/terrain_particles.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kSluiceRow = 4, kChannelFirstColumn = 25, kChannelLastColumn = 27;
constexpr int kChannelFirstRow = 5, kChannelLastRow = 15;
constexpr int kSluicePlateColumn = 21;
constexpr int kFlier = 4;  // unitCategory of units the water leaves alone
constexpr u8 kChannelWater = 4;
// 2816 is eleven rows of 256, the length of rows 5 to 15. At a speed of 2 a frame, the wall needs
// 384 frames to reach 768.
constexpr int kFrontEnd = 2816, kWallRaiseEnd = 768;
constexpr u16 kSluicePrepare = 0x134F, kSluicePlay = 0x34F, kSluiceRush = 0x33, kSluiceRowPrepare = 0x1367,
              kSluiceSweep = 0x367;

// Goes column by column, row inside column. The scan in RunFlood instead goes row by row.
template <class Fn>
void ForChannel(Fn fn) {
  for (int c = kChannelFirstColumn; c <= kChannelLastColumn; ++c)
    for (int r = kChannelFirstRow; r <= kChannelLastRow; ++r) fn(r, c);
}

// Two bytes per cell; byte 0 is used as a battle unit index.
u8* ChannelCell(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }

// A unit the water deals with: a cell that is not empty, unless its unit
// flies.
bool WaterTakes(int row, int column) {
  const u8* cell = ChannelCell(row, column);
  // A byte 0 at or past BATTLE_UNIT_COUNT counts as taken without any category check.
  if (cell[0] == 0 && cell[1] == 0) return false;
  return !(cell[0] < BATTLE_UNIT_COUNT && gBattleUnits[cell[0]].unitCategory == kFlier);
}

// A waited-for object counts as gone once it is null, is the dummy, or has been cleared or reused
// for another kind.
bool Gone(const GameObject* o, u16 kind) { return !o || IsDummyObject(o) || o->kind != kind; }


// Every unit the water takes gets a sweeper; the first is remembered.
void SweepChannel(SluiceEvent* e) {
  // Cells with byte 0 equal to zero get no sweeper even if WaterTakes is true. The spawn point 256
  // * c + 80 keeps the tile: for column 26 it is 6736, and 6736 >> 8 gives 26 back.
  e->sweeper = nullptr;
  ForChannel([e](int r, int c) {
    const u8* cell = ChannelCell(r, c);
    if (cell[0] == 0 || !WaterTakes(r, c)) return;
    GameObject* s = SpawnAtPoint(KIND_SWEPT_UNIT, 256 * c + 80, 0, 256 * r + 80);
    if (!e->sweeper) e->sweeper = s;
  });
  if (e->sweeper) IssueSoundCommand(kSluiceSweep);
}

// Step 2 of the event, after the swing: the pour, each unit asked, the
// sweep, the camera following the first swept unit, the water stopped.
void RunFlood(GameObject* o, SluiceEvent* e) {
  switch (e->step2) {
    case 0:
      e->step2 = 1;
      break;
    case 1:
      // link holds the swing until it finishes; step 4 reuses link for the water sheet.
      e->link = SpawnAtPoint(KIND_EVENT_CAMERA_SWING, 5376, 512, 1024);
      e->step2 = 2;
      break;
    case 2:
      if (!Gone(e->link, KIND_EVENT_CAMERA_SWING)) break;
      IssueSoundCommand(kSluicePrepare);
      e->step2 = 3;
      break;
    case 3:
      EaseLookAt(6656, 512, 1792, 3);
      if (CountFrames(&e->counter, 32)) e->step2 = 4;
      break;
    case 4:
      e->link = SpawnAtPoint(KIND_WATER_SHEET, 0, 0, 0);
      SpawnAtPoint(KIND_WALL_RAISE, 0, 0, 0);
      IssueSoundCommand(kSluicePlay);
      e->sweeper = nullptr;
      e->step2 = 5;
      break;
    case 5:
      // The zoom grows by 1 a frame for the 256 frames of the pour.
      MapCamera.camZoom.vz += 1;
      if (e->counter == 30) IssueSoundCommand(kSluiceRush);
      if (CountFrames(&e->counter, 256)) e->step2 = 6;
      break;
    case 6:
      e->scanColumn = kChannelFirstColumn;
      e->scanRow = kChannelFirstRow;
      e->step2 = 7;
      [[fallthrough]];
    case 7:
      // Empty cells and fliers are passed over without asking.
      if (!WaterTakes(e->scanRow, e->scanColumn)) {
        e->step2 = 9;
      } else {
        // The ack byte is cleared before the request is posted, so step 8 waits for a fresh
        // non-zero answer.
        gState.mapEventBytes[MAP_EVENT_UNIT_FALL_ACK] = 0;
        TileCommandAt(e->scanRow, e->scanColumn)->command = REQUEST_TALK;  // the unit's reaction
        e->step2 = 8;
      }
      break;
    case 8:
      if (gState.mapEventBytes[MAP_EVENT_UNIT_FALL_ACK] != 0) e->step2 = 9;
      break;
    case 9:
      // After column 27 the scan waits 8 frames with a sound before the next row, going back to
      // column 25.
      if (++e->scanColumn > kChannelLastColumn) {
        e->step2 = 10;
        IssueSoundCommand(kSluiceRowPrepare);
        e->counter = 0;
      } else {
        e->step2 = 7;
      }
      break;
    case 10:
      if (!CountFrames(&e->counter, 8)) break;
      e->scanColumn = kChannelFirstColumn;
      if (++e->scanRow > kChannelLastRow) {
        SweepChannel(e);
        e->step2 = 11;
        e->counter = 0;
      } else {
        e->step2 = 7;
      }
      break;
    case 11:
      // The look-at follows the first swept unit and runs ahead by 8 per counted frame. If that
      // sweeper is gone, it eases to a fixed point.
      if (!Gone(e->sweeper, KIND_SWEPT_UNIT))
        EaseLookAt(e->sweeper->x, e->sweeper->y, e->sweeper->z + 8 * e->counter, 3);
      else
        EaseLookAt(6656, 512, 1280, 3);
      // The zoom eases an eighth of the gap toward 400 each frame: from 656 it goes to 624.
      MapCamera.camZoom.vz += (400 - MapCamera.camZoom.vz) >> 3;
      if (CountFrames(&e->counter, 128)) e->step2 = 12;
      break;
    case 12:
      // The sheet's rise lasts 192 frames, less than the 256-frame pour, so its step2 is 1 by now
      // and becomes 2, the stop signal.
      if (!Gone(e->link, KIND_WATER_SHEET)) ++ObjectView<WaterSheet>(e->link)->step2;
      e->step2 = 13;
      break;
    default:
      // Waits until the sheet has freed itself before handing back to the camera return.
      if (!Gone(e->link, KIND_WATER_SHEET)) break;
      e->counter = 0;
      e->step = 3;
      break;
  }
  (void)o;
}

// The water's quads through a scratch sprite: drawn `passes` times, then,
// with fewer than two passes, again in the subtractive blend until drawn
// twice.
void ColourLast(int before, int level) {
  // Recolours only the newest quad, and only if the draw added one after `before`, so a draw that
  // linked nothing leaves an earlier quad as it was.
  if (gPrimBuffer && gPrimCount > before) {
    POLY_FT4& q = gPrimBuffer->prims[gPrimCount - 1];
    q.r0 = q.g0 = q.b0 = static_cast<u8>(level);
  }
}

// passes is min((counter >> 5) + 1, 4). At counter 16 that is 1, giving one normal draw at level
// 240 and one subtractive draw at level 16. From counter 32 on there are two or more normal draws
// and no subtractive ones.
void DrawWaterPasses(GameObject* quad, const WaterSheet* w, void (*first)(OtToken*, GameObject*), int firstBias) {
  SpriteDrawFields* d = Drawn(quad);
  int drawn = 0;
  d->blend = 1;
  d->depthBias = static_cast<s16>(firstBias);
  for (; drawn < w->passes; ++drawn) {
    const int before = gPrimCount;
    first(EventOt(), quad);
    ColourLast(before, 256 - w->counter);
  }
  if (w->passes >= 2) return;
  d->blend = 2;
  d->depthBias = static_cast<s16>((4 - w->passes) * 3 - 5);
  for (; drawn < 2; ++drawn) {
    const int before = gPrimCount;
    DrawCornerQuadBiasedIfShown(EventOt(), quad);
    ColourLast(before, w->counter);
  }
}

// Each corner takes three shorts, in the order x, z, y.
void SetCorner(SpriteDrawFields* d, int i, int x, int z, int y) {
  d->corners[i * 3] = static_cast<s16>(x);
  d->corners[i * 3 + 1] = static_cast<s16>(z);
  d->corners[i * 3 + 2] = static_cast<s16>(y);
}

int WaveAt(const WaterSheet* w, int k, int h) {
  // Rows are 384 apart in phase. The height is the absolute sine scaled by h, so it lies between 0
  // and h.
  return std::abs((rsin(w->wavePhase + 384 * (k - kChannelFirstRow)) * h) >> 12);
}

// A single scratch sprite object is reused for every quad. Full rows behind the front get wave
// heights; the part-row at the front is drawn flat at y0.
void DrawWater(const WaterSheet* w, int h) {
  GameObject* quad = SpawnObject();
  quad->kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(quad);
  d->spriteId = WATER_SPRITE;
  // The surface takes the height of (5, 26) plus counter, so it moves with counter as counter
  // climbs from 16 to 128.
  const int y0 = TileHeightAt(kChannelFirstRow, 26) + w->counter;
  // front >> 8 is the number of full rows. For front 640 that is rows 5 and 6, and the flat strip
  // then runs from z 1792 to 1920.
  const int lastRow = kChannelFirstRow - 1 + (w->front >> 8);
  for (int r = kChannelFirstRow; r <= lastRow; ++r)
    for (int c = kChannelFirstColumn; c <= kChannelLastColumn; ++c) {
      const int xl = 256 * c, xr = xl + 256, zn = 256 * r, zf = zn + 256;
      // The first row's near edge is 0 so it meets the sluice. Each later near edge uses the
      // previous row's far wave, so neighbouring quads share an edge.
      const int near = r == kChannelFirstRow ? 0 : WaveAt(w, r - 1, h), far = WaveAt(w, r, h);
      SetCorner(d, 0, xl, zn, y0 + near);
      SetCorner(d, 1, xr, zn, y0 + near);
      SetCorner(d, 2, xl, zf, y0 + far);
      SetCorner(d, 3, xr, zf, y0 + far);
      d->x = static_cast<s16>(xl + 128);
      d->z = static_cast<s16>(zn + 128);
      d->y = static_cast<s16>(y0 + (near + far) / 2);
      DrawWaterPasses(quad, w, DrawCornerQuadBiasedIfShown, (4 - w->passes) * 3 - 5);
    }
  const int zn = 256 * (kChannelFirstRow + (w->front >> 8)), zf = zn + (w->front & 255);
  for (int c = kChannelFirstColumn; c <= kChannelLastColumn; ++c) {
    const int xl = 256 * c, xr = xl + 256;
    SetCorner(d, 0, xl, zn, y0);
    SetCorner(d, 1, xr, zn, y0);
    SetCorner(d, 2, xl, zf, y0);
    SetCorner(d, 3, xr, zf, y0);
    d->x = static_cast<s16>(xl + 128);
    d->z = static_cast<s16>((zn + zf) / 2);
    d->y = static_cast<s16>(y0);
    DrawWaterPasses(quad, w, DrawCornerQuadAveraged, w->passes * 3 - 5);
  }
  // The scratch object is freed unless the pool handed back the dummy.
  if (!IsDummyObject(quad)) quad->kind = 0;
}

void SplashAtSluice(WaterSheet* w) {
  // The eight puffs sit 96 apart from x 6432 to 7104, that is columns 25 to 27, at z 1152, on row
  // 4. The next burst comes after 6 to 8 frames.
  if (--w->splashCountdown > 0) return;
  for (int k = 0; k < 8; ++k) {
    const int x = 6432 + 96 * k;
    GameObject* p = SpawnAtPoint(KIND_COLUMN_PUFF, x, TileHeightAt(kSluiceRow, x >> 8) + 128, 1152);
    ObjectView<TerrainPiece>(p)->velocity[2] = 32;
  }
  w->splashCountdown = static_cast<s16>(ConsoleRand() % 3 + 6);
}

// The wave's height this frame, by phase.
int WaveHeight(WaterSheet* w) {
  // Rising: amplitude grows 2 a frame and the height is amplitude >> 3, up to 47. Past 383, after
  // 192 frames, it flows at 48. The stop signal (2) drops the height to 0. Settling then counts
  // amplitude, reset to 0, up to 32 and sets step 4 for RunWaterSheet.
  switch (w->step2) {
    case 0:
      w->wavePhase = static_cast<s16>(w->wavePhase + 256);
      w->amplitude = static_cast<s16>(w->amplitude + 2);
      if (w->amplitude > 383) {
        w->amplitude = 0;
        w->step2 = 1;
        return 48;
      }
      return w->amplitude >> 3;
    case 1:
      w->wavePhase = static_cast<s16>(w->wavePhase + 256);
      return 48;
    case 2:
      w->step2 = 3;
      return 0;
    default:
      if (++w->amplitude >= 32) w->step = 4;
      return 0;
  }
}

}  // namespace

// Negative deltas raise the faces: 48 is three levels and 16 is one, the same heights RunWallRaise
// ends on.
void ApplyWallRaise() {
  for (int c = kChannelFirstColumn; c <= kChannelLastColumn; ++c) {
    MapTile* t = MapTileAt(kSluiceRow, c);
    AddFaceHeight(t, 1, -48);
    AddFaceHeight(t, 2, -48);
    AddFaceHeight(t, 3, -16);
    ComputeTileHeight(kSluiceRow, c);
  }
}

void ApplyChannelWater() {
  ForChannel([](int r, int c) {
    MapTile* t = MapTileAt(r, c);
    if (!t) return;
    AddFaceHeight(t, 0, -16);
    t->faceSprites[0] = WATER_SPRITE;
    u8* cell = HeightCell(r, c);
    cell[1] = kChannelWater;
    // The height byte comes from vertex 0 after the raise: a vy of -32 gives -(-2) = 2.
    cell[0] = static_cast<u8>(-(t->vertices[0].vy >> 4));
  });
}

void RunSluiceEvent(GameObject* o) {
  SluiceEvent* e = ObjectView<SluiceEvent>(o);
  const u8 stage = gState.mapEventBytes[MAP_EVENT_STAGE];
  switch (e->step) {
    case 0:
      // The flood already happened: the plate, the channel and the wall are put in their final
      // state at once, and the director frees itself.
      if (stage != 0) {
        SinkTileTop(kSluicePlateColumn, kSluiceRow);
        ApplyChannelWater();
        ApplyWallRaise();
        o->kind = 0;
      } else {
        e->step = 1;
      }
      break;
    case 1:
      if (stage == 0) break;
      // Keeps the saved yaw within one turn before it is saved.
      MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy & 0xFFF);
      SaveCamera(&e->pose);
      e->step = 2;
      e->step2 = 0;
      e->counter = 0;
      battleEventBusy = 1;
      break;
    case 2:
      RunFlood(o, e);
      break;
    case 3:
      EaseCamera(&e->pose, 3);
      if (CountFrames(&e->counter, 32)) e->step = 4;
      break;
    case 4:
      RestoreCamera(&e->pose);
      battleEventBusy = 0;
      // Clears the action-check byte rather than the busy byte.
      gState.mapEventBytes[MAP_EVENT_ACTION_CHECK] = 0;
      e->step = 5;
      break;
    default:
      break;  // 5: idle; the object stays
  }
}

// The first frame reads the bases from tile (4, 25) alone and uses them for all three columns.
// Each frame sets faces 1 and 2 to -(base + progress) >> 4. At progress 766 that is -48, three
// levels up from a base of 0. Face 3 stops following once progress passes 256, ending at -16, one
// level.
void RunWallRaise(GameObject* o) {
  WallRaise* w = ObjectView<WallRaise>(o);
  if (w->step == 0) {
    if (const MapTile* t = MapTileAt(kSluiceRow, kChannelFirstColumn))
      for (int f = 1; f <= 3; ++f) {
        const u8 v = t->faceVertices[f][0];
        w->base[f - 1] = static_cast<s16>(v < TILE_VERTICES ? -16 * t->vertices[v].vy : 0);
      }
    w->progress = 0;
    w->step2 = 2;
    w->step = 1;
  }
  for (int c = kChannelFirstColumn; c <= kChannelLastColumn; ++c) {
    MapTile* t = MapTileAt(kSluiceRow, c);
    SetFaceHeight(t, 1, (-(w->base[0] + w->progress)) >> 4);
    SetFaceHeight(t, 2, (-(w->base[1] + w->progress)) >> 4);
    if (w->progress <= 256) SetFaceHeight(t, 3, (-(w->base[2] + w->progress)) >> 4);
  }
  w->progress = static_cast<s16>(w->progress + w->step2);
  if (w->progress < kWallRaiseEnd) return;
  // Heights are recomputed only once, after the last frame of movement.
  for (int c = kChannelFirstColumn; c <= kChannelLastColumn; ++c) ComputeTileHeight(kSluiceRow, c);
  o->kind = 0;
}

// Step 0 sets up. Steps 2 and 3 draw each frame. WaveHeight sets step 4 during DrawWater, and the
// channel is turned to water in that same frame. Step 4 moves on to 5, and step 5 sets the stage
// and frees the object.
void RunWaterSheet(GameObject* o) {
  WaterSheet* w = ObjectView<WaterSheet>(o);
  switch (w->step) {
    case 0:
      w->passes = 4;
      w->step = 2;
      w->step2 = 0;
      w->counter = 16;
      w->front = 0;
      w->frontSpeed = 64;
      w->wavePhase = 0;
      w->splashCountdown = 0;
      w->amplitude = 0;
      break;
    case 2:
      w->step = 3;
      [[fallthrough]];
    case 3: {
      // Splashes stop once the stop signal has come.
      if (w->step2 < 2) SplashAtSluice(w);
      w->passes = static_cast<s16>(std::min((w->counter >> 5) + 1, 4));
      // At 64 a frame the front reaches the channel's end, 2816, in 44 frames.
      w->front = static_cast<s16>(std::min(w->front + w->frontSpeed, kFrontEnd));
      DrawWater(w, WaveHeight(w));
      // Capped at 128, which also caps passes at 4 and fixes the surface offset.
      w->counter = static_cast<s16>(std::min(w->counter + 1, 128));
      if (w->step == 4) ApplyChannelWater();
      break;
    }
    case 4:
      w->step = 5;
      break;
    default:
      gState.mapEventBytes[MAP_EVENT_STAGE] = 3;
      o->kind = 0;
      break;
  }
}

// Step 0 turns its spawn point back into the start tile. Step 2 binds the unit there, or frees the
// sweeper if there is none. The sweeper then drifts 8 a frame for 32 frames. After that it speeds
// up by 8 a frame from 9 until its row reaches MapBounds.maxRow. At that point it posts a removal
// at the start tile and frees itself.
void RunSweptUnit(GameObject* o) {
  SweptUnit* s = ObjectView<SweptUnit>(o);
  if (s->step == 0) {
    s->startColumn = static_cast<s16>(s->x >> 8);
    s->startRow = static_cast<s16>(s->z >> 8);
    s->step = 2;
    return;
  }
  if (s->step == 2) {
    GameObject* unit = UnitAtTile(static_cast<u8>(s->startRow), static_cast<u8>(s->startColumn));
    if (!unit) {  // nobody left to carry
      o->kind = 0;
      return;
    }
    s->x = unit->x;
    s->y = unit->y;
    s->z = unit->z;
    s->unit = unit;
    DrawMovedCopy(unit, 0, 0, 0, 0);
    s->step = 3;
    s->step2 = 0;
    s->counter = 0;
    return;
  }
  if (s->step2 == 0) {
    s->z = static_cast<s16>(s->z + 8);
    s->velocityZ = 9;
    if (CountFrames(&s->counter, 32)) s->step2 = 1;
  } else {
    if ((s->z >> 8) >= MapBounds.maxRow) {
      TileCommandAt(s->startRow, s->startColumn)->command = REQUEST_REMOVE;
      o->kind = 0;
    }
    s->z = static_cast<s16>(s->z + s->velocityZ);
    s->velocityZ = static_cast<s16>(s->velocityZ + 8);
  }
  // Only the drawn copy is shifted, by the gap between the sweeper and the unit; the unit's own
  // position is left unchanged.
  DrawMovedCopy(s->unit, s->x - s->unit->x, 0, s->z - s->unit->z, 0);
  if (--s->splashCountdown <= 0) {
    SpawnAt(o, KIND_COLUMN_PUFF);
    // The next puff comes 0 to 4 frames later; a 0 fires again on the very next frame.
    s->splashCountdown = static_cast<s16>(ConsoleRand() % 5);
  }
}

}  // namespace KS_EDITION_NS
