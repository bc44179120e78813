/*
 * Plays a rockfall strike on the unit at the effect's tile. The hit object snaps to the unit,
 * flashes it, and releases four waves of thrown rocks, hopping rocks and rock sparks, one wave a
 * frame, with the wave size set by the free object pool. It then waits, raises the unit's second
 * popup, and for the defeat kind plays a sound and dissolves the unit before finally setting
 * effectDone. Each rock and spark flies on its own through RunRock and RunRockSpark, while two
 * small runners either relay a fire hit to a burst kind or do nothing.
 */
#include "logic/effects/rockfall.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/object_views.h"
#include "logic/effects/bursts.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/hit_effects.h"
#include "logic/effects/unit_glows.h"
#include "logic/render/animation.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/scene_helpers.h"
#include "logic/text/unit_popup.h"

namespace KS_EDITION_NS {

namespace {

// The rocks tumble one way or the other; the spark flickers through its
// frames. The frames are our own choice of the demo's pictures.
constexpr s16 kRockTumbleA[] = {SHAPE_EFFECT, 126, 2, 127, 2, 128, 2, 129, 2, 0, 1};
constexpr s16 kRockTumbleB[] = {SHAPE_EFFECT, 129, 2, 128, 2, 127, 2, 126, 2, 0, 1};
constexpr s16 kRockSparkSequence[] = {3, 113, 2, 114, 2, 115, 2, 116, 2, 117, 2, 118, 2,
                                      119, 2, 120, 2, 121, 2, 122, 2, 0, 1};

// Free objects left untouched when a wave is sized.
constexpr int kPoolReserve = 80;
constexpr int kRockWaves = 4;
constexpr int kSparksPerWave = 8;
constexpr int kPopupWait = 64;
constexpr int kCloseWait = 32;

RockPiece* RockView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<RockPiece>(o, where); }

void EndRockfall(GameObject* o) {
  o->kind = 0;
  effectDone = 1;
}

u8 TerrainUnder(int row, int column) {
  // Outside the bounds it tests, the terrain reads as 0. Otherwise it is the second byte of the
  // height cell.
  if (row < -1 || row >= TILE_MAP_ROWS - 1 || column < 0 || column >= TILE_MAP_COLUMNS) return 0;
  return HeightCell(row, column)[1];
}

void RockfallWave(RockPiece* e) {
  GameObject* o = AsObject(e);
  for (int i = 0; i < e->pairs; ++i) {
    SpawnAt(o, KIND_ROCK_THROWN);
    SpawnAt(o, KIND_ROCK_HOPPING);
  }
  for (int i = 0; i < kSparksPerWave; ++i) {
    GameObject* s = SpawnObject();
    s->kind = KIND_ROCK_SPARK;
    s->x = e->x;
    s->z = e->z;
  }
}

void SetRockSquare(int s) { SetEffectShape(-s, -s, s, s); }

}  // namespace

void RunRockfallHit(GameObject* o) {
  RockPiece* e = RockView(o);
  switch (e->step) {
    case 0:
      // No unit on the tile: nothing to strike, and the command goes on.
      if (!UnitAtTile(static_cast<u8>(e->z >> 8), static_cast<u8>(e->x >> 8))) {
        EndRockfall(o);
        return;
      }
      SnapToUnit(o);
      e->y = static_cast<s16>(e->y + 128);
      SpawnAt(o, KIND_UNIT_FLASH_OVERLAY);
      // Pairs are the free pool less the reserve, divided by 8. For example, 240 free gives 20
      // pairs, so 40 rocks a wave. Under 88 free the count is zero or less, and a wave holds only
      // its eight sparks.
      e->pairs = (CountFreeObjects() - kPoolReserve) / 8;
      e->waveTimer = 1;
      e->waves = kRockWaves;
      e->step = 1;
      return;
    case 1:
      // waveTimer is set back to 1 after each wave, so the four waves fall on four consecutive
      // frames.
      e->waveTimer = static_cast<s16>(e->waveTimer - 1);
      if (e->waveTimer == 0) {
        RockfallWave(e);
        e->waves = static_cast<s16>(e->waves - 1);
        if (e->waves == 0) {
          e->countdown = kPopupWait;
          e->step = 2;
        } else {
          e->waveTimer = 1;
        }
      }
      return;
    case 2:
      e->countdown = static_cast<s16>(e->countdown - 1);
      if (e->countdown == 0) {
        // The second popup appears 64 frames after the last wave. Then 32 more frames pass before
        // the end or the defeat.
        SpawnAt(o, KIND_UNIT_POPUP_SECOND);
        e->countdown = kCloseWait;
        e->step = 3;
      }
      return;
    case 3:
      e->countdown = static_cast<s16>(e->countdown - 1);
      if (e->countdown != 0) return;
      // Only the defeat kind plays the sound and dissolves the unit, which adds a last 32-frame
      // wait before effectDone.
      if (e->kind != KIND_ROCKFALL_DEFEAT) {
        EndRockfall(o);
        return;
      }
      IssueSoundCommand(ROCKFALL_DEFEAT_SOUND);
      SpawnUnitDissolve(static_cast<u8>(e->z >> 8), static_cast<u8>(e->x >> 8), nullptr, 0, false);
      e->countdown = kCloseWait;
      e->step = 4;
      return;
    default:
      e->countdown = static_cast<s16>(e->countdown - 1);
      if (e->countdown == 0) EndRockfall(o);
      return;
  }
}

void RunRock(GameObject* o) {
  RockPiece* e = RockView(o);
  OtToken* ot = FrameTable();
  if (e->step == 0) {
    const bool hop = e->kind == KIND_ROCK_HOPPING;
    // Hopping rocks are size 1..5, thrown ones 1..8.
    e->size = static_cast<s16>((ConsoleRand() >> 2) % (hop ? 5 : 8) + 1);
    const int a = ConsoleRand() % 4096;
    const int r1 = ConsoleRand() % 4096;
    const int r2 = ConsoleRand() % 4096;
    e->spriteId = 126;
    e->shape = SHAPE_EFFECT;
    // Bit 2 of the direction angle picks which way the rock tumbles.
    e->animData = (a & 4) ? kRockTumbleB : kRockTumbleA;
    e->animState = 1;
    SVECTOR v;
    if (hop) {
      VectorFromAngles(&v, 32 + ((32 * rsin(r1)) >> 12), 768 + ((128 * rsin(r2)) >> 12), a);
      e->velocity[0] = static_cast<s16>(v.vx / 2);
      e->velocity[1] = static_cast<s16>(2 * v.vy);
      e->velocity[2] = static_cast<s16>(v.vz / 2);
      // Hopping rocks fall under gravity that is stronger for small rocks: size 1 gives -24, size
      // 5 gives -8. Thrown rocks fly straight with no acceleration.
      e->acceleration = static_cast<s16>(-8 * ((5 - e->size) / 2 + 1));
      e->tick = 96;
    } else {
      VectorFromAngles(&v, 256 + ((32 * rsin(r1)) >> 12), 384 + ((128 * rsin(r2)) >> 12), a);
      e->velocity[0] = static_cast<s16>(v.vx / 2);
      e->velocity[1] = static_cast<s16>(v.vy / 2);
      e->velocity[2] = static_cast<s16>(v.vz / 2);
      e->acceleration = 0;
      e->tick = 32;
    }
    // The first frame draws at size 2, before the rock's own size applies.
    SetRockSquare(2);
    if (ot) DrawSpriteIfShown(ot, o, 0);
    e->step = 1;
    return;
  }
  SetRockSquare(e->size);
  e->x = static_cast<s16>(e->x + e->velocity[0]);
  e->y = static_cast<s16>(e->y + e->velocity[1]);
  e->z = static_cast<s16>(e->z + e->velocity[2]);
  e->velocity[1] = static_cast<s16>(e->velocity[1] + e->acceleration);
  StepAnimation(o);
  if (ot) DrawSpriteIfShown(ot, o, 0);
  const int row = e->z >> 8, column = e->x >> 8;
  const s16 ground = TileHeightAt(row, column);
  if (e->y < ground) {
    e->y = ground;
    // A rock that drops below the tile height is set on it and bounces back with half its vertical
    // speed. On terrain of the swallowing kind it splashes and ends instead.
    e->velocity[1] = static_cast<s16>(-(e->velocity[1] / 2));
    if (TerrainUnder(row, column) == TERRAIN_SWALLOWS_ROCKS) {
      SpawnAt(o, KIND_ROCK_SPLASH);
      o->kind = 0;
      return;
    }
  }
  e->tick = static_cast<u16>(e->tick - 1);
  // tick is unsigned, so it is read as signed for the end test at 0.
  if (static_cast<s16>(e->tick) <= 0) o->kind = 0;
}

void RunRockSpark(GameObject* o) {
  RockPiece* e = RockView(o);
  // A spark drifts for 16 frames at about 32 units a frame in a random direction, drawn with
  // DrawSpriteIfShown's flag 1. It then takes off from 32 above its ground, rising 36 a frame plus
  // 4 more each frame, for 48 frames.
  if (e->step == 0) {
    e->tick = 16;
    e->spriteId = 113;
    e->animData = kRockSparkSequence;
    e->animState = 1;
    // Shape 3..5, set again every frame after StepAnimation.
    e->sparkShape = static_cast<s16>((ConsoleRand() >> 2) % 3 + 3);
    const int a = (ConsoleRand() >> 2) & 4095;
    e->velocity[0] = static_cast<s16>((32 * rsin(a)) >> 12);
    e->velocity[2] = static_cast<s16>((32 * rcos(a)) >> 12);
    e->step = 1;
  }
  if (e->step == 2 && e->tick == 0) {  // take-off
    e->y = static_cast<s16>(TileHeightAt(e->z >> 8, e->x >> 8) + 32);
    e->lift = 36;
    e->tick = 48;
  }
  e->x = static_cast<s16>(e->x + e->velocity[0]);
  e->z = static_cast<s16>(e->z + e->velocity[2]);
  if (e->step == 2) {
    e->y = static_cast<s16>(e->y + e->lift);
    e->lift = static_cast<s16>(e->lift + 4);
  }
  StepAnimation(o);
  e->shape = static_cast<u16>(e->sparkShape);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, e->step == 1 ? 1 : 0);
  e->tick = static_cast<u16>(e->tick - 1);
  if (e->tick != 0) return;
  if (e->step == 1)
    e->step = 2;
  else
    o->kind = 0;
}

void RunFireHitRelay(GameObject* o) {
  ObjectView<BurstEffect>(o)->palette = 3;
  // Runs once: it sets palette 3 and turns the object into the matching burst kind, defeat or hit.
  o->kind = o->kind == KIND_FIRE_DEFEAT_RELAY ? KIND_BURST_DEFEAT_C : KIND_BURST_HIT_C;
}

void RunInertPiece(GameObject*) {}

}  // namespace KS_EDITION_NS
