/*
 * Runs the converging-shards cast: a controller on the target's tile throws five bursts of shards,
 * each shard being its own object that flies in, sticks and frees itself. RunConvergingShards
 * checks the tile, snaps to the unit and throws a burst every eight frames of its first countdown.
 * It opens the pop-up and plays the sound with the last burst, then waits, dissolves a defeated
 * unit if flagged, and only then sets effectDone. ThrowShard fixes each shard's start on a random
 * shell, its velocity and frame count, and its quad corners relative to its position. RunShard
 * then steps the shard through delay, flight, stuck and free, drawing its own kept sprite each
 * frame, and a stuck shard sometimes throws a falling spark.
 */
#include "logic/effects/converging_shards.h"

#include <cstdlib>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/object_views.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/unit_glows.h"
#include "logic/render/battle_camera.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/scene_helpers.h"
#include "logic/text/unit_popup.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kShardsPerBurst = 16;
// The radial depth of a shard: its far corners lie this much farther out than its near ones.
constexpr int kShardDepth = 160;
constexpr int kShardWidth = 64;  // of a turn of 4096
constexpr int kChestHeight = 128;
// A flying shard sticks once it is within this of its target on all three axes.
constexpr int kStickReach = 128;
constexpr s16 kShardSprite = 263;
constexpr int kFallingSparkLife = 32;
constexpr int kFallingSparkGravity = 4;

ShardEffect* ShardEffectView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<ShardEffect>(o, where); }
Shard* ShardView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<Shard>(o, where); }

void EndShardEffect(GameObject* o) {
  o->kind = 0;
  effectDone = 1;
}

void ThrowShard(ShardEffect* e) {
  // An elevation of 0..1023 (up to a quarter turn), an azimuth over a full turn and a distance of
  // 512..1023 place the shard's near corner on a shell around the centre.
  const int a = ConsoleRand() % 1024;
  const int b = ConsoleRand() % 4096;
  const int d = 512 + ConsoleRand() % 512;
  e->elevation = static_cast<s16>(a), e->azimuth = static_cast<s16>(b), e->distance = static_cast<s16>(d);
  SVECTOR near, far, farSide, nearSide;
  VectorFromAngles(&near, d, a, b);
  VectorFromAngles(&far, d + kShardDepth, a, b);
  VectorFromAngles(&farSide, d + kShardDepth, a, b + kShardWidth);
  VectorFromAngles(&nearSide, d, a, b + kShardWidth);

  Shard* s = ShardView(SpawnObject());
  s->kind = KIND_SHARD;
  s->x = static_cast<s16>(e->x + near.vx);
  s->y = static_cast<s16>(e->y + near.vy);
  s->z = static_cast<s16>(e->z + near.vz);
  s->target[0] = e->x, s->target[1] = static_cast<s16>(e->y + kChestHeight), s->target[2] = e->z;
  VECTOR toward = {s->target[0] - s->x, s->target[1] - s->y, s->target[2] - s->z, 0};
  SVECTOR unit;
  VectorNormalS(&toward, &unit);
  const int stepX = unit.vx * 3 / 128, stepY = unit.vy * 3 / 128, stepZ = unit.vz * 3 / 128;  // 96 long
  const int length = PC_GteSquareRoot(toward.vx * toward.vx + toward.vy * toward.vy + toward.vz * toward.vz);
  const int stepLength = PC_GteSquareRoot(stepX * stepX + stepY * stepY + stepZ * stepZ);
  // A shard starts at least 384 from its target, so this is 4 or more; kept
  // at 1 at least all the same.
  int n = stepLength > 0 ? length / stepLength : 1;
  if (n < 1) n = 1;
  // Frames is the length divided by the step length, and velocity is the whole offset divided by
  // frames, so the shard arrives in about that many frames: 768 away with a step of 96 gives 8
  // frames of toward/8.
  s->frames = static_cast<s16>(n);
  s->velocity[0] = static_cast<s16>(toward.vx / n);
  s->velocity[1] = static_cast<s16>(toward.vy / n);
  s->velocity[2] = static_cast<s16>(toward.vz / n);
  const SVECTOR* ends[3] = {&far, &farSide, &nearSide};
  // Corners are stored relative to the near point, which is the shard's own position.
  s16* corners[3] = {s->cornerA, s->cornerB, s->cornerE};
  for (int i = 0; i < 3; ++i) {
    corners[i][0] = static_cast<s16>(ends[i]->vx - near.vx);
    corners[i][1] = static_cast<s16>(ends[i]->vy - near.vy);
    corners[i][2] = static_cast<s16>(ends[i]->vz - near.vz);
  }
  // Bursts thrown while the controller's countdown is under 25 wait two frames; the final burst is
  // thrown after the countdown is reset to 32, so its shards start at once.
  s->delay = static_cast<s16>(e->countdown < 25 ? 2 : 0);
}

void ShardBurst(ShardEffect* e) {
  for (int i = 0; i < kShardsPerBurst; ++i) ThrowShard(e);
}

// Each corner's group of three holds x, z, y in that order.
void SetShardCorner(s16* corners, int i, int x, int y, int z) {
  corners[i * 3] = static_cast<s16>(x);
  corners[i * 3 + 1] = static_cast<s16>(z);
  corners[i * 3 + 2] = static_cast<s16>(y);
}

void DrawShard(Shard* s) {
  SpriteDrawFields* d = Drawn(s->sprite);
  // The quad order is far, near (the position itself), far side, near side.
  SetShardCorner(d->corners, 0, s->x + s->cornerA[0], s->y + s->cornerA[1], s->z + s->cornerA[2]);
  SetShardCorner(d->corners, 1, s->x, s->y, s->z);
  SetShardCorner(d->corners, 2, s->x + s->cornerB[0], s->y + s->cornerB[1], s->z + s->cornerB[2]);
  SetShardCorner(d->corners, 3, s->x + s->cornerE[0], s->y + s->cornerE[1], s->z + s->cornerE[2]);
  // The record's own point only sets the quad's depth.
  d->x = static_cast<s16>(s->x + 4 * s->cornerB[0]);
  d->y = static_cast<s16>(s->y + 4 * s->cornerB[1]);
  d->z = static_cast<s16>(s->z + 4 * s->cornerB[2]);
  d->depthBias = -16;
  if (OtToken* ot = FrameTable()) DrawCornerQuadBiasedIfShown(ot, s->sprite);
}

void StickShard(Shard* s) {
  SpawnCameraShake(1);
  // One stuck shard in eight throws a falling spark away from the target, moving a quarter of its
  // horizontal offset and half its vertical offset per frame.
  if ((ConsoleRand() & 7) == 0) {
    GameObject* spark = SpawnAt(AsObject(s), KIND_FALLING_SPARK);
    MovingPiece* m = ObjectView<MovingPiece>(spark);
    m->velocity[0] = static_cast<s16>((s->x - s->target[0]) >> 2);
    m->velocity[1] = static_cast<s16>((s->y - s->target[1]) >> 1);
    m->velocity[2] = static_cast<s16>((s->z - s->target[2]) >> 2);
    SpriteDrawFields* d = Drawn(spark);
    d->spriteId = 99;
    d->shape = 5;
    d->palette = 3;
  }
  // The unit is looked up from the target's tile when the shard sticks; with no unit there, the
  // shard stays at the point where it stuck.
  s->unit = UnitAtTile(static_cast<u8>(s->target[2] >> 8), static_cast<u8>(s->target[0] >> 8));
  const s16 base[3] = {s->unit ? s->unit->x : s->x, s->unit ? s->unit->y : s->y, s->unit ? s->unit->z : s->z};
  const s16 at[3] = {s->x, s->y, s->z};
  for (int i = 0; i < 3; ++i) {
    s->stuckAt[i] = base[i];
    s->offset[i] = static_cast<s16>(at[i] - base[i]);
  }
  // A delay of 2 gives the one-frame recoil in step 3, and frames, left untouched in flight, sets
  // how long the shard stays stuck.
  s->delay = 2;
  s->step = 3;
}

}  // namespace

void RunInstantCastEnd(GameObject* o) { EndShardEffect(o); }

// The object turns itself into kind 90 with the defeat flag set and step 0, so RunConvergingShards
// starts it from the tile check.
void RunConvergingShardsDefeat(GameObject* o) {
  ShardEffect* e = ShardEffectView(o);
  e->kind = KIND_CONVERGING_SHARDS;
  e->defeat = 1;
  e->step = 0;
}

void RunConvergingShards(GameObject* o) {
  ShardEffect* e = ShardEffectView(o);
  switch (e->step) {
    case 0:
      // Nothing on the tile: nothing to converge on, and the command waits.
      if (!UnitAtTile(static_cast<u8>(e->z >> 8), static_cast<u8>(e->x >> 8))) {
        EndShardEffect(o);
        return;
      }
      SnapToUnit(o);
      // The countdown starts at 31 and is decremented before the tests, so bursts fall at 24, 16,
      // 8 and 0, with the last at -1: five in all.
      e->countdown = 31;
      e->step = 1;
      return;
    case 1:
      e->countdown = static_cast<s16>(e->countdown - 1);
      if (e->countdown < 0) {
        SpawnAt(o, KIND_UNIT_POPUP_SECOND);
        IssueSoundCommand(SHARD_SOUND);
        e->step = 2;
        // The countdown is reset before ShardBurst, so the last burst's shards get no delay.
        e->countdown = 32;
        ShardBurst(e);
      } else if (e->countdown % 8 == 0) {
        ShardBurst(e);
      }
      return;
    case 2:
      e->countdown = static_cast<s16>(e->countdown - 1);
      // The controller waits 31 frames after the last burst.
      if (e->countdown < 1) e->step = 3;
      return;
    case 3:
      // Without the defeat flag the countdown is left at 0, so the default step ends the effect on
      // the next frame; with it, 32 gives the dissolve 33 frames.
      if (e->defeat) {
        IssueSoundCommand(SHARD_DEFEAT_SOUND);
        SpawnUnitDissolve(static_cast<u8>(e->z >> 8), static_cast<u8>(e->x >> 8), nullptr, 0, false);
        e->countdown = 32;
      }
      e->step = 4;
      return;
    default:
      e->countdown = static_cast<s16>(e->countdown - 1);
      if (e->countdown < 0) EndShardEffect(o);
      return;
  }
}

void RunShard(GameObject* o) {
  Shard* s = ShardView(o);
  switch (s->step) {
    case 0: {
      GameObject* sprite = KeptObject(SpawnAt(o, KIND_SPRITE_OBJECT));
      if (!sprite) {
        o->kind = 0;  // no room for its picture: the shard is simply missing
        return;
      }
      Drawn(sprite)->spriteId = kShardSprite;
      s->sprite = sprite;
      s->step = 1;
      // The fall-through lets a shard with no delay leave step 1 on its first frame: the delay
      // drops to -1 and step 2 is set before the draw.
      [[fallthrough]];
    }
    case 1:
      s->delay = static_cast<s16>(s->delay - 1);
      if (s->delay < 1) s->step = 2;
      break;
    case 2:
      s->x = static_cast<s16>(s->x + s->velocity[0]);
      s->y = static_cast<s16>(s->y + s->velocity[1]);
      s->z = static_cast<s16>(s->z + s->velocity[2]);
      if (std::abs(s->target[0] - s->x) < kStickReach && std::abs(s->target[1] - s->y) < kStickReach &&
          std::abs(s->target[2] - s->z) < kStickReach)
        StickShard(s);
      break;
    case 3: {
      // While stuck, the shard is rebuilt each frame from the unit's current position plus its
      // offset, so it moves with the unit.
      const s16 base[3] = {s->unit ? s->unit->x : s->stuckAt[0], s->unit ? s->unit->y : s->stuckAt[1],
                           s->unit ? s->unit->z : s->stuckAt[2]};
      s->delay = static_cast<s16>(s->delay - 1);
      s16* position[3] = {&s->x, &s->y, &s->z};
      for (int i = 0; i < 3; ++i) {
        int v = base[i] + s->offset[i];
        if (s->delay > 0) v -= s->velocity[i];  // a one-frame recoil
        *position[i] = static_cast<s16>(v);
      }
      s->frames = static_cast<s16>(s->frames - 1);
      if (s->frames < 1) s->step = 4;
      break;
    }
    default:
      // The last step frees the sprite and the shard without drawing.
      s->sprite->kind = 0;
      o->kind = 0;
      return;
  }
  // Steps 0 to 3 all reach the draw.
  DrawShard(s);
}

void RunFallingSpark(GameObject* o) {
  SpriteDrawFields* d = Drawn(o);
  MovingPiece* m = ObjectView<MovingPiece>(o);
  if (d->step == 0) {
    d->tick = kFallingSparkLife;
    d->step = 1;
  }
  d->x = static_cast<s16>(d->x + m->velocity[0]);
  d->y = static_cast<s16>(d->y + m->velocity[1]);
  d->z = static_cast<s16>(d->z + m->velocity[2]);
  // Gravity pulls down by 4 a frame; landing at the tile height stops the horizontal motion and
  // holds the spark at ground level.
  m->velocity[1] = static_cast<s16>(m->velocity[1] - kFallingSparkGravity);
  const s16 ground = TileHeightAt(d->z >> 8, d->x >> 8);
  if (d->y < ground) {
    d->y = ground;
    m->velocity[0] = 0;
    m->velocity[2] = 0;
  }
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  // The spark lives 32 frames from its first run.
  d->tick = static_cast<u16>(d->tick - 1);
  if (static_cast<s16>(d->tick) <= 0) o->kind = 0;
}

}  // namespace KS_EDITION_NS
