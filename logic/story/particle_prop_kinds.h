// The kinds of the terrain particles and scene props for the kind table:
// rubble, spray, droplets, puffs, dust, tile chunks and fire drops; the
// scene props; the sprite ring and camera orbit; the terrain raisers and the
// moving hill. The family enters its handlers here and nowhere else.
#pragma once

#include "logic/core/game_object.h"
#include "logic/story/scene_props.h"
#include "logic/story/sprite_ring.h"
#include "logic/story/terrain_particles.h"
#include "logic/story/terrain_raisers.h"

namespace KS_EDITION_NS {

constexpr void AddParticlePropKinds(ObjectKindArray& t) {
  t[KIND_RUBBLE_BURST] = RunRubbleBurst;
  t[KIND_SPRAY_DROP] = RunSprayDrop;
  t[KIND_FLYING_DEBRIS] = RunFlyingDebris;
  t[KIND_DROPLET] = RunDroplet;
  t[KIND_DROPLET_BURST] = RunDropletBurst;
  t[KIND_COLUMN_PUFF] = RunColumnPuff;
  t[KIND_TILE_DUST] = RunTileDust;
  t[KIND_TILE_CHUNK] = RunTileChunk;
  t[KIND_FIRE_DROP] = RunFireDrop;
  t[KIND_OBSTACLE_DROP] = RunObstacleDrop;
  t[KIND_SPINNING_PRISM] = RunSpinningPrism;
  t[KIND_MAP_TINT_RAISE] = RunMapTintFade;
  t[KIND_MAP_TINT_LOWER] = RunMapTintFade;
  for (u16 k = KIND_DEBRIS_EMITTER; k <= KIND_DEBRIS_EMITTER_LAST; ++k) t[k] = RunDebrisEmitter;
  t[KIND_STANDING_PROP_SWIRL] = RunStandingProp;
  t[KIND_STANDING_PROP] = RunStandingProp;
  t[KIND_SPRITE_RING] = RunSpriteRing;
  t[KIND_RING_SPRITE] = RunRingSprite;
  t[KIND_STILL_FLAME] = RunRingSprite;
  t[KIND_CAMERA_ORBIT] = RunCameraOrbit;
  t[KIND_HILL_LOWERER] = RunHillLowerer;
  t[KIND_TILE_SINKER] = RunTileSinker;
  t[KIND_HILL_RAISER] = RunHillRaiser;
  t[KIND_TILE_RISER] = RunTileRiser;
  t[KIND_MOVING_HILL] = RunMovingHill;
  t[KIND_HILL_LOWER] = RunHillCommand;
  t[KIND_HILL_START] = RunHillCommand;
  t[KIND_HILL_SPAWNER] = RunHillSpawner;
}

}  // namespace KS_EDITION_NS
