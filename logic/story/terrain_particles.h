// The small objects that dress the map events' terrain changes: rubble,
// spray and droplets (rubble_spray.cpp), billowing puffs, the dust of a
// rising tile, tile chunks thrown into the air and burning drops
// (tile_chunks.cpp). Each moves itself a little every frame, draws one
// sprite (a chunk: one terrain tile) and frees itself. Positions are world
// units with y up; random numbers are ConsoleRand draws.
//
// Spawner fields (view TerrainPiece unless said):
//   85  RubbleBurst   position.
//   86  SprayDrop     position, velocity x and z, accelerationX/Z.
//   296 FlyingDebris  position.
//   297 Droplet       position, velocity y, acceleration y.
//   298 DropletBurst  position, velocity y (the droplets' speeds).
//   659 ColumnPuff    position, velocity x and z, `amplitude` (0: random).
//   672 TileDust      position (tile centre, y 128), TileDust::tile.
//   653 TileChunk     TileChunk::source, position (the start), `counter`
//                     (the start delay), `waterDriftZ`.
//   702 FireDrop      position, velocity, acceleration y (gravity).
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte_types.h"
#include "logic/core/game_object.h"
#include "logic/core/piece_fields.h"
#include "logic/stage/map_tiles.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_RUBBLE_BURST = 85;
inline constexpr u16 KIND_SPRAY_DROP = 86;
inline constexpr u16 KIND_FLYING_DEBRIS = 296;
inline constexpr u16 KIND_DROPLET = 297;
inline constexpr u16 KIND_DROPLET_BURST = 298;
inline constexpr u16 KIND_COLUMN_PUFF = 659;
inline constexpr u16 KIND_TILE_DUST = 672;
inline constexpr u16 KIND_TILE_CHUNK = 653;
inline constexpr u16 KIND_FIRE_DROP = 702;

inline constexpr int DROPLET_LIFE = 32;
inline constexpr int DEBRIS_FRAMES = 32;
inline constexpr int DROPLETS_PER_BURST = 8;
inline constexpr int RUBBLE_PIECES = 4;
inline constexpr int DUST_PUFFS = 8;
inline constexpr int CHUNK_BOUNCES = 3;
inline constexpr int CHUNK_REST = 224;  // the counter after landing; freed past 255
inline constexpr int WATER_TERRAIN = 4;

// The drawn pieces: the drawing fields and a few counters. Their velocity and
// acceleration are MovingPiece's (logic/core/object_views.h), which the
// motion code reads through that view.
struct TerrainPiece {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;  // 659: the billow phase; 702: the start countdown
  u16 step;
  u16 step2;
  u16 animState;
  s16 x, y, z;
  s16 velocity[3];  // MovingPiece::velocity
  s16 right;        // MovingPiece::acceleration, x
  s16 bottom;       //   y (gravity)
  s16 accelerationZ;
  s16 age;              // 296: frames drawn; 297: frames left
  s16 amplitude;        // 659: the billow's height (0 at spawn: random)
  u8 hidden;
  u8 mirror;
  u8 animStarted;
  u8 started;  // 702: the countdown is drawn
  KS_DRAWING_PICTURE;
  s16 phaseSpeed;  // 659
  s16 heading;     // 296: the heading drawn, 2560..3583
  KS_DRAWING_QUAD;
  u8 handlerF[48];
};
KS_CHECK_DRAWN_VIEW(TerrainPiece);
static_assert(sizeof(TerrainPiece) == OBJECT_SIZE);

// Kind 672: waits for its tile's top to break the surface, then puffs.
struct TileDust {
  SVECTOR gtePos;
  u16 kind;
  u16 highestVertex;  // index of the tile's highest vertex
  u16 step;
  u16 step2;          // puffs made so far
  u16 param;
  s16 x, y, z;
  s16 countdown;      // frames to the next puff
  u8 handlerA[70];
  MapTile* tile;      // the record's link field
};
static_assert(IsObjectView<TileDust>());
static_assert(offsetof(TileDust, tile) == 96, "the tile sits in the record's link field");

// Kind 653: a copy of a map tile thrown up, spinning, bouncing and landing.
// The source tile's vertices are turned about the chunk's own position: a
// spawner hands a tile laid around the origin.
struct TileChunk {
  KS_OBJECT_HEAD;
  s16 velocity[3];
  s16 gravity;
  s16 bounces;     // bounces left
  s16 counter;     // the start delay, then frames of the fall and the rest
  u8 landed;       // 1 once in water
  u8 handlerA;
  s16 waterDriftZ;  // z velocity kept after landing in water
  s16 startX, startY, startZ;
  SVECTOR rotation;
  u8 handlerB[40];
  MapTile* source;  // the record's link field
};
static_assert(IsObjectView<TileChunk>());
static_assert(offsetof(TileChunk, source) == 96, "the tile sits in the record's link field");

void RunRubbleBurst(GameObject* o);   // 85
void RunSprayDrop(GameObject* o);     // 86
void RunFlyingDebris(GameObject* o);  // 296
void RunDroplet(GameObject* o);       // 297
void RunDropletBurst(GameObject* o);  // 298
void RunColumnPuff(GameObject* o);    // 659
void RunTileDust(GameObject* o);      // 672
void RunTileChunk(GameObject* o);     // 653
void RunFireDrop(GameObject* o);      // 702

}  // namespace KS_EDITION_NS
