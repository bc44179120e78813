// The kinds of the terrain particles and scene props for the kind table:
// rubble, spray, droplets, puffs, dust, tile chunks and fire drops. The
// family enters its handlers here and nowhere else.
#pragma once

#include "logic/core/game_object.h"
#include "logic/story/terrain_particles.h"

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
}

}  // namespace KS_EDITION_NS
