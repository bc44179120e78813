/*
 * Spawns and runs debris and sparkle particles. Emitters drop wave objects round a point, throw
 * rock debris from a block or from the unit on the object's tile, or ring that unit with drifting
 * sparkles. They share the ParticlePiece view, using timer as a randomly reloaded frame delay and
 * count as waves left or frames run. A debris piece waits a few frames, then tumbles under its own
 * gravity and bounces off the tile height for 32 frames. It takes the thrower's palette when the
 * unit's sprite set keeps its colours.
 */
#include "logic/effects/debris_waves.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/deployment.h"
#include "logic/stage/stage_grids.h"
#include "logic/render/unit_sprites.h"
#include "logic/effects/effect_common.h"
#include "logic/effects/glow_family.h"
#include "logic/effects/rockfall.h"
#include "logic/effects/small_particles.h"
#include "logic/render/animation.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace debris_waves {

constexpr s16 kDebrisTumble[] = {5, 126, 3, 127, 3, 128, 3, 129, 3, 0, 1};

constexpr int kWaves = 3;
constexpr int kWaveObjects = 3;
constexpr int kWaveReach = 192;
constexpr int kBlockDebris = 32;
constexpr int kDebrisLife = 32;
constexpr int kUnitDebrisFirst = 16;
constexpr int kUnitDebrisRound = 32;
constexpr int kUnitDebrisFrames = 32;
constexpr int kUnitDebrisRounds = 4;  // the last frames of its count
constexpr int kRingsPerSpawn = 5;
constexpr int kRingFrames = 32;
// The two sprite sets whose units throw debris in their own colours.
constexpr s16 kOwnColourSets[] = {64, 113};

GameObject* TileUnitOf(const GameObject* o) {
  // Casting to u16 before the shift takes the high byte as a tile index of 0..255, even for a
  // negative coordinate.
  return UnitAtTile(static_cast<u8>(static_cast<u16>(o->z) >> 8), static_cast<u8>(static_cast<u16>(o->x) >> 8));
}

// The unit's own CLUT word when its sprite set is one of the two that keep
// their colours in debris; 0 otherwise.
s16 DebrisClutOf(const GameObject* unit) {
  if (!unit) return 0;
  const int slot = ObjectView<SpriteDrawFields>(unit)->colourSet;
  // colourSet indexes the lineup two slots down, so slots below 2 or past either table give no
  // override; colourSet 5, for example, checks lineup entry 3 and returns SlotPaletteCluts[5].
  if (slot < 2 || slot - 2 >= LINEUP_SLOTS || slot >= COLOUR_SET_COUNT) return 0;
  for (s16 set : kOwnColourSets)
    if (gLineupSprites[slot - 2] == set) return SlotPaletteCluts[slot];
  // RunDebrisPiece takes 0 as keeping the sprite's own palette.
  return 0;
}

void ThrowDebris(const GameObject* at, int count, int variant, s16 clut) {
  for (int i = 0; i < count; ++i) {
    ParticlePiece* p = ParticleOf(SpawnAt(at, KIND_DEBRIS_PIECE));
    p->variant = static_cast<s16>(variant);
    p->clut = clut;
  }
}

}  // namespace debris_waves

void RunWaveEmitter(GameObject* o) {
  using namespace debris_waves;
  ParticlePiece* e = ParticleOf(o);
  if (e->step == 0) {
    e->count = kWaves;
    e->step = 1;
    return;
  }
  e->timer = static_cast<s16>(e->timer - 1);
  if (e->timer < 1) {
    for (int i = 0; i < kWaveObjects; ++i) {
      const int d = ConsoleRand() % 4096;
      MovingPiece* w = ObjectView<MovingPiece>(SpawnAt(o, KIND_WAVE_OBJECT));
      // Each wave object is placed at a random angle on a circle of radius 192 and takes the
      // emitter's param as its vertical velocity.
      w->x = static_cast<s16>(w->x + ((rcos(d) * kWaveReach) >> 12));
      w->z = static_cast<s16>(w->z + ((rsin(d) * kWaveReach) >> 12));
      w->velocity[1] = static_cast<s16>(o->param);
    }
    // Adding 0..7 to a timer at or below 0 brings the next wave within a few frames, and on the
    // very next frame when 0 is added to 0.
    e->timer = static_cast<s16>(e->timer + ConsoleRand() % 8);
    e->count = static_cast<s16>(e->count - 1);
  }
  if (e->count <= 0) o->kind = 0;
}

void RunBlockDebrisBurst(GameObject* o) {
  using namespace debris_waves;
  // Each of the 32 rounds throws one slow chip with no palette override and one hopping rock, and
  // the burst frees itself in the same frame.
  for (int i = 0; i < kBlockDebris; ++i) {
    ThrowDebris(o, 1, 0, 0);
    SpawnAt(o, KIND_ROCK_HOPPING);
  }
  o->kind = 0;
}

void RunDebrisPiece(GameObject* o) {
  using namespace debris_waves;
  ParticlePiece* p = ParticleOf(o);
  if (p->step == 0) {
    p->animData = kDebrisTumble;
    p->animState = 1;
    const int d = ConsoleRand() % 4096;
    int speed;
    // A variant 0 piece moves 8..22 per frame and its vertical velocity drops by 8 each frame;
    // variant 1 flies out at 96..110 and drops by 2.
    if (p->variant == 0) {
      speed = 8 + ConsoleRand() % 15;
      p->bottom = -8;
    } else {
      speed = 96 + ConsoleRand() % 15;
      p->bottom = -2;
    }
    p->velocity[1] = static_cast<s16>(64 + ConsoleRand() % 32);
    p->velocity[0] = static_cast<s16>((rcos(d) * speed) >> 12);
    p->velocity[2] = static_cast<s16>((rsin(d) * speed) >> 12);
    // The piece waits timer-1 frames before its 32-frame life starts (none for a timer of 0 or 1),
    // and the frame it starts on is not drawn.
    p->timer = static_cast<s16>(ConsoleRand() % 8);
    p->step = 1;
  }
  if (p->step == 1) {
    if (p->timer - 1 < 1) {
      p->tick = kDebrisLife;
      StepAnimation(o);
      p->step = 2;
    } else {
      p->timer = static_cast<s16>(p->timer - 1);
    }
    return;
  }
  p->x = static_cast<s16>(p->x + p->velocity[0]);
  p->z = static_cast<s16>(p->z + p->velocity[2]);
  p->velocity[1] = static_cast<s16>(p->velocity[1] + p->bottom);
  p->y = static_cast<s16>(p->y + p->velocity[1]);
  const s16 ground = TileHeightAt(static_cast<u16>(p->z) >> 8, static_cast<u16>(p->x) >> 8);
  if (p->y < ground) {
    p->y = ground;
    p->velocity[1] = static_cast<s16>(-(p->velocity[1] / 2));  // each bounce halves it, toward zero
  }
  StepAnimation(o);
  // The clut is written onto the last primitive only when this draw added one, replacing its
  // palette with the thrower's.
  if (DrawParticleSprite(o) && p->clut != 0) gPrimBuffer->prims[gPrimCount - 1].clut = static_cast<u16>(p->clut);
  p->tick = static_cast<u16>(static_cast<s16>(p->tick) - 1);
  if (static_cast<s16>(p->tick) <= 0) o->kind = 0;
}

void RunUnitDebrisBurst(GameObject* o) {
  using namespace debris_waves;
  ParticlePiece* e = ParticleOf(o);
  // The unit, its clut and the throw point are read again each frame, so later rounds follow a
  // moving unit; with no unit, the emitter's own point is used.
  const GameObject* unit = TileUnitOf(o);
  e->clut = DebrisClutOf(unit);
  // This local object holds only the point the debris is thrown from.
  GameObject at{};
  const GameObject* from = unit ? unit : o;
  at.x = from->x, at.y = from->y, at.z = from->z;
  if (e->step == 0) {
    IssueSoundCommand(UNIT_DEBRIS_SOUND);
    at.y = static_cast<s16>(at.y + 256);
    ThrowDebris(&at, kUnitDebrisFirst, 0, e->clut);
    e->timer = kUnitDebrisFrames;
    e->step = 1;
    return;
  }
  e->timer = static_cast<s16>(e->timer - 1);
  // The timer falls from 31 to 0, so rounds of 32 fast chips go out at 3, 2, 1 and 0, four in all,
  // the last on the frame the emitter is freed.
  if (e->timer < kUnitDebrisRounds) {
    IssueSoundCommand(UNIT_DEBRIS_FAST_SOUND);
    at.y = static_cast<s16>(at.y + 128);
    ThrowDebris(&at, kUnitDebrisRound, 1, e->clut);
  }
  if (e->timer <= 0) o->kind = 0;
}

void RunUnitSparkleRings(GameObject* o) {
  using namespace debris_waves;
  ParticlePiece* e = ParticleOf(o);
  if (e->step == 0) {
    e->link = TileUnitOf(o);
    // Nothing to ring: the rings would follow no one.
    if (!e->link) {
      o->kind = 0;
      return;
    }
    // The count starts at 1 and frees the object at 32, after 31 running frames.
    e->count = 1;
    e->step = 1;
    return;
  }
  e->timer = static_cast<s16>(e->timer - 1);
  if (e->timer < 1) {
    for (int i = 0; i < kRingsPerSpawn; ++i) {
      // Each sparkle is linked to the unit, uses palette 3, and drifts flat in a random direction
      // at 4..15 per frame.
      GlowFx* r = ObjectView<GlowFx>(SpawnAt(o, KIND_DRIFTING_SPARKLE));
      r->link = e->link;
      r->palette = 3;
      const int d = ConsoleRand() % 4096;
      const int s = 4 + ConsoleRand() % 12;
      r->velocity[0] = static_cast<s16>((rsin(d) * s) >> 12);
      r->velocity[1] = 0;
      r->velocity[2] = static_cast<s16>((rcos(d) * s) >> 12);
    }
    // Adding 0..4 to the timer paces the next round of five.
    e->timer = static_cast<s16>(e->timer + ConsoleRand() % 5);
  }
  e->count = static_cast<s16>(e->count + 1);
  if (e->count >= kRingFrames) o->kind = 0;
}

}  // namespace KS_EDITION_NS
