/*
 * Runs the light column cast (313) and the pieces it spawns. The cast finds its target's unit and
 * then, for 64 frames, turns and eases the camera onto it, darkens the map tint and sends bursts
 * of converging streaks (314) inward. Next it spawns a light column (310) and, for another 64
 * frames, widens it while adding converging and rising (315) streaks. Then it brightens the tint
 * back to 128 and ends the handshake. The column draws eight quads round a circle as it grows
 * upward. Converging streaks shrink toward their origin, and rising streaks spiral upward. The
 * spiral emitter (311) releases one circling sparkle (312) a frame for 128 frames.
 */
#include "logic/effects/streak_columns.h"

#include <algorithm>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/render/camera_pose.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace {

// Cap on the column's height; it grows 32 a frame, so it takes 40 frames.
constexpr int kColumnTop = 1280;
constexpr int kColumnSprite = 208;
constexpr int kStreakStart = 1280;
constexpr int kStreakEnd = 129;
// Length of both cast phases, and the column's life.
constexpr int kCastPhase = 64;
constexpr int kDarkest = 32;
constexpr int kSpiralSparkles = 128;
constexpr s16 kRisingRadius = 32;
constexpr s16 kRisingAngleStep = 32;
constexpr s16 kRisingStep = 64;

StreakPiece* StreakView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<StreakPiece>(o, where); }

// Corner i takes words 3i..3i+2 in the order x, z, y, with z before y.
void SetStreakCorner(s16* corners, int i, int x, int z, int y) {
  corners[i * 3] = static_cast<s16>(x);
  corners[i * 3 + 1] = static_cast<s16>(z);
  corners[i * 3 + 2] = static_cast<s16>(y);
}

void SetTint(int level) { gMapTint[0] = gMapTint[1] = gMapTint[2] = static_cast<u8>(level); }

void SpawnStreaks(const StreakPiece* e, u16 kind, int n) {
  for (int i = 0; i < n; ++i) {
    StreakPiece* s = StreakView(SpawnObject());
    s->kind = kind;
    s->x = e->x, s->y = e->y, s->z = e->z;
    s->origin[0] = e->x, s->origin[1] = e->y, s->origin[2] = e->z;
  }
}

// tick is unsigned but read as signed, so a decrement from 0 reads -1 and still fires. Bursts come
// every 2..4 frames; the first comes on the third frame after tick is set to 3.
void StreakTimer(StreakPiece* e, int n) {
  e->tick = static_cast<u16>(static_cast<s16>(e->tick) - 1);
  if (static_cast<s16>(e->tick) < 1) {
    SpawnStreaks(e, KIND_CONVERGING_STREAK, n);
    e->tick = static_cast<u16>(2 + ConsoleRand() % 3);
  }
}

// A streak corner at radius r, elevation e and azimuth a round the origin.
void StreakCorner(StreakPiece* s, int i, int r, int a) {
  // Elevation splits r into horizontal reach and height. Example: r 1280 at elevation 0 gives
  // reach 1280 and height 0. The negative elevations used by 314 put the corner below the origin.
  const int c = (r * rcos(s->elevation)) >> 12;
  SetStreakCorner(s->corners, i, s->origin[0] + ((c * rcos(a)) >> 12), s->origin[2] + ((c * rsin(a)) >> 12),
                  s->origin[1] + ((r * rsin(s->elevation)) >> 12));
}

}  // namespace

void RunColumnCast(GameObject* o) {
  StreakPiece* e = StreakView(o);
  // The camera's yaw turns 16 every frame, in every step of the cast.
  MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy + 16);
  if (e->step == 0) {
    int column = 0, row = 0;
    // TargetEntry reports column then row, while UnitAtTile takes the row first.
    GameObject* unit = TargetEntry(0, &column, &row) ? UnitAtTile(static_cast<u8>(row), static_cast<u8>(column)) : nullptr;
    // No target to light: the command goes on at once.
    if (!unit) {
      o->kind = 0;
      effectDone = 1;
      return;
    }
    e->x = unit->x, e->z = unit->z;
    e->y = TileHeightAt(row, column);
    e->counter = kCastPhase;
    e->level = 128;
    e->tick = 3;
    e->step = 1;
  }
  switch (e->step) {
    case 1:
      EaseLookAt(e->x, e->y, e->z, 3);
      StreakTimer(e, 12);
      SetTint(e->level);
      // At 4 a frame, 128 falls to 32 in 24 frames and then holds for the rest of the phase.
      if (e->level > kDarkest) e->level = static_cast<s16>(e->level - 4);
      e->counter = static_cast<s16>(e->counter - 1);
      if (e->counter < 1) {
        e->counter = kCastPhase;
        // The column is kept so that phase 2 can widen it. counter is reset to 64 first, so phase
        // 2 also lasts 64 frames.
        StreakPiece* c = StreakView(SpawnAt(o, KIND_LIGHT_COLUMN));
        c->life = kCastPhase;
        e->record = KeptObject(AsObject(c));
        e->step = 2;
      }
      return;
    case 2: {
      // The column frees itself after its life: only a column still in its
      // slot is widened.
      GameObject* column = e->record;
      if (column && column->kind == KIND_LIGHT_COLUMN) {
        StreakPiece* c = StreakView(column);
        // Example: life 40 gives radius (64 - 40) * 2 = 48.
        if (c->life < kCastPhase) c->radius = static_cast<s16>((kCastPhase - c->life) * 2);
      }
      StreakTimer(e, 4);
      SpawnStreaks(e, KIND_RISING_STREAK, 4);
      SetTint(e->level);
      e->counter = static_cast<s16>(e->counter - 1);
      if (e->counter < 1) e->step = 3;
      return;
    }
    default:
      // Brightens 4 a frame, 24 frames back from 32, before the cast ends.
      if (e->level < 128) {
        e->level = static_cast<s16>(e->level + 4);
        SetTint(e->level);
        return;
      }
      o->kind = 0;
      effectDone = 1;
      SetTint(128);
      return;
  }
}

void RunLightColumn(GameObject* o) {
  StreakPiece* e = StreakView(o);
  if (e->step == 0) {
    e->height = 0;
    e->radius = 64;
    e->step = 1;
  }
  // The column's record, kept across frames; taken again on a later frame
  // when a full pool had none to give (the column is not drawn meanwhile).
  if (!e->record) {
    e->record = KeptObject(SpawnAt(o, KIND_SPRITE_OBJECT));
    if (GameObject* r = e->record) {
      SpriteDrawFields* d = Drawn(r);
      d->spriteId = kColumnSprite;
      d->palette = 4;
      d->blend = 2;
    }
  }
  // This scrolls the shared texture row of sprite 208 through 32 values as life counts down.
  SpriteRect[kColumnSprite].v = static_cast<u8>(160 - (e->life % 32));
  GameObject* r = e->record;
  OtToken* ot = r ? FrameTable() : nullptr;
  SpriteDrawFields* d = r ? Drawn(r) : nullptr;
  // Eight segments of 512 make one full turn of 4096. The single record is rewritten and drawn
  // once per segment, from the top at y + height down to y.
  for (int a = 0; d && a < 4096; a += 512) {
    const int x0 = e->x + ((e->radius * rcos(a)) >> 12), z0 = e->z + ((e->radius * rsin(a)) >> 12);
    const int x1 = e->x + ((e->radius * rcos(a + 512)) >> 12), z1 = e->z + ((e->radius * rsin(a + 512)) >> 12);
    const int top = e->y + e->height;
    SetStreakCorner(d->corners, 0, x0, z0, top);
    SetStreakCorner(d->corners, 1, x1, z1, top);
    SetStreakCorner(d->corners, 2, x0, z0, e->y);
    SetStreakCorner(d->corners, 3, x1, z1, e->y);
    r->x = static_cast<s16>(x0), r->y = static_cast<s16>(top), r->z = static_cast<s16>(z0);
    if (ot) {
      const s32 mark = QuadMark();
      DrawCornerQuadIfShown(ot, r);
      // Recolours only the quad drawn since the mark.
      RecolourLinkedQuad(mark, 255);
    }
  }
  if (e->height < kColumnTop) e->height = static_cast<s16>(e->height + 32);
  e->life = static_cast<s16>(e->life - 1);
  if (e->life < 1) {
    // The column frees its record together with itself.
    if (r) r->kind = 0;
    o->kind = 0;
  }
}

StreakPiece* SpawnConvergingStreak(const GameObject* at, int x, int y, int z, int radius) {
  StreakPiece* s = StreakView(SpawnAt(at, KIND_CONVERGING_STREAK));
  s->origin[0] = static_cast<s16>(x);
  s->origin[1] = static_cast<s16>(y);
  s->origin[2] = static_cast<s16>(z);
  s->radius = static_cast<s16>(radius);
  return s;
}

void RunConvergingStreak(GameObject* o) {
  StreakPiece* s = StreakView(o);
  if (s->step == 2) {
    o->kind = 0;
    return;
  }
  if (s->step == 0) {
    // Elevation is random in 0..-383. Shift 3 is chosen when the draw exceeds 511 (7 chances in
    // 8); otherwise the shift is 2.
    s->elevation = static_cast<s16>(-(ConsoleRand() % 384));
    s->azimuth = static_cast<s16>(ConsoleRand() % 4096);
    if (s->radius == 0) s->radius = kStreakStart;
    s->tick = static_cast<u16>(((ConsoleRand() >> 3) % 4096) > 511 ? 3 : 2);
    s->spriteId = 88;
    s->depthBias = 16;
    // Corners 1 and 3 start as the outer edge. After each draw they take corners 0 and 2, so every
    // quad spans last frame's radius to this frame's.
    StreakCorner(s, 1, s->radius, s->azimuth);
    StreakCorner(s, 3, s->radius, s->azimuth + 16);
    s->step = 1;
  }
  s->frames = static_cast<s16>(s->frames + 1);
  s->palette = static_cast<s16>(3 + s->frames % 3);
  // The radius loses r >> tick each frame, and at least 1 because the shift floors toward minus
  // infinity. Example with shift 3: 1280, 1120, 980. Once it is below 129, step 2 frees the streak
  // on the next frame.
  s->radius = static_cast<s16>(s->radius + ((-s->radius) >> s->tick));
  StreakCorner(s, 0, s->radius, s->azimuth);
  StreakCorner(s, 2, s->radius, s->azimuth + 16);
  s->x = s->corners[0], s->z = s->corners[1], s->y = s->corners[2];
  if (OtToken* ot = FrameTable()) DrawCornerQuadBiasedIfShown(ot, o);
  for (int i = 0; i < 3; ++i) {
    s->corners[3 + i] = s->corners[i];
    s->corners[9 + i] = s->corners[6 + i];
  }
  if (s->radius < kStreakEnd) s->step = 2;
}

void RunRisingStreak(GameObject* o) {
  StreakPiece* s = StreakView(o);
  if (s->step == 2) {
    o->kind = 0;
    return;
  }
  if (s->step == 0) {
    s->azimuth = static_cast<s16>(ConsoleRand() % 4096);
    s->radius = kRisingRadius;
    s->height = s->origin[1];
    s->angleStep = kRisingAngleStep;
    s->rise = kRisingStep;
    s->length = static_cast<s16>(ConsoleRand() % 256);
    s->spriteId = 88;
    s->palette = static_cast<s16>(3 + ConsoleRand() % 3);
    s->step = 1;
  }
  const int oy = s->origin[1], r = s->radius;
  // The bottom edge never drops below the origin's height, so a new streak starts as a short
  // strip.
  const int h = s->height, low = std::max(h - s->length, oy);
  const int x0 = s->origin[0] + ((r * rcos(s->azimuth)) >> 12), z0 = s->origin[2] + ((r * rsin(s->azimuth)) >> 12);
  const int x1 = s->origin[0] + ((r * rcos(s->azimuth + 16)) >> 12);
  const int z1 = s->origin[2] + ((r * rsin(s->azimuth + 16)) >> 12);
  SetStreakCorner(s->corners, 0, x0, z0, h);
  SetStreakCorner(s->corners, 1, x1, z1, h);
  SetStreakCorner(s->corners, 2, x0, z0, low);
  SetStreakCorner(s->corners, 3, x1, z1, low);
  s->x = static_cast<s16>(x0), s->y = static_cast<s16>(h), s->z = static_cast<s16>(z0);
  s->azimuth = static_cast<s16>(s->azimuth + s->angleStep);
  if (OtToken* ot = FrameTable()) DrawCornerQuadBiasedIfShown(ot, o);
  // With rise 64 from the origin, height passes origin + 1279 after 20 frames.
  s->height = static_cast<s16>(h + s->rise);
  if (s->height > oy + 1279) s->step = 2;
}

void RunSpiralEmitter(GameObject* o) {
  StreakPiece* e = StreakView(o);
  if (e->step == 2) {
    o->kind = 0;
    effectDone = 1;
    return;
  }
  if (e->step == 0) {
    // Tile from z >> 8 (row) and x >> 8 (column). With no unit there, the handshake ends at once.
    if (!UnitAtTile(static_cast<u8>(e->z >> 8), static_cast<u8>(e->x >> 8))) {
      o->kind = 0;
      effectDone = 1;
      return;
    }
    SnapToUnit(o);
    e->counter = kSpiralSparkles;
    e->step = 1;
  }
  StreakPiece* k = StreakView(SpawnAt(o, KIND_CIRCLING_SPARKLE));
  k->origin[0] = e->x, k->origin[1] = e->y, k->origin[2] = e->z;
  e->counter = static_cast<s16>(e->counter - 1);
  // The handshake ends the frame after the 128th sparkle, while the sparkles are still circling.
  if (e->counter < 1) e->step = 2;
}

void RunCirclingSparkle(GameObject* o) {
  StreakPiece* s = StreakView(o);
  if (s->step == 0) {
    s->azimuth = static_cast<s16>(ConsoleRand() % 4096);
    s->radius = 256;
    s->spriteId = 63;
    s->shape = 5;
    s->palette = 4;
    s->step = 1;
  }
  // The sparkle turns 128 a frame, one turn in 32 frames, at a radius growing 1 a frame from 256
  // and a height climbing 16 a frame.
  s->x = static_cast<s16>(s->origin[0] + ((s->radius * rcos(s->azimuth)) >> 12));
  s->y = s->origin[1];
  s->z = static_cast<s16>(s->origin[2] + ((s->radius * rsin(s->azimuth)) >> 12));
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  s->radius = static_cast<s16>(s->radius + 1);
  s->azimuth = static_cast<s16>((s->azimuth + 128) & 4095);
  s->origin[1] = static_cast<s16>(s->origin[1] + 16);
  // The limit is an absolute height. Example: a sparkle starting at y 0 is freed after 80 frames.
  if (s->origin[1] > 1279) o->kind = 0;
}

}  // namespace KS_EDITION_NS
