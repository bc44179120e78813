// Billowing puffs, the dust of a rising tile, tile chunks thrown into the
// air and burning drops.
#include <cstring>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/object_views.h"
#include "logic/effects/effect_common.h"
#include "logic/effects/projectile_particles.h"
#include "logic/render/animation.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprites.h"
#include "logic/render/terrain.h"
#include "logic/render/tile_height.h"
#include "logic/stage/mesh_heights.h"
#include "logic/stage/scene_helpers.h"
#include "logic/story/terrain_particles.h"

namespace KS_EDITION_NS {

namespace tile_chunks {

// The spark (its life in `tick`, its shape in `step2`) another family builds.
constexpr u16 kSparkKind = 710;
// The first element of kPuffSequence names this shape, so StepAnimation draws the puff through the
// same shared shape slot that ColumnPuff rewrites each frame.
constexpr u16 kPuffShape = 7;  // the scratch shape the puff rewrites before it draws
// Puff: frames 294..301, two calls each, then stop (shape 7).
constexpr s16 kPuffSequence[] = {kPuffShape, 294, 2, 295, 2, 296, 2, 297, 2, 298, 2, 299, 2, 300, 2, 301, 2, 0, 0};
// Burning drop: frames 126..129, two calls each, looping (shape 4).
constexpr s16 kBurningSequence[] = {4, 126, 2, 127, 2, 128, 2, 129, 2, 0, 1};
// Spark trail: frames 89..99, two calls each, then stop (shape 7).
constexpr s16 kSparkTrailSequence[] = {7,  89, 2, 90, 2, 91, 2, 92, 2, 93, 2, 94,
                                       2,  95, 2, 96, 2, 97, 2, 98, 2, 99, 2, 0, 0};
// Half the side of the puff's square; only the two top corners move, by the billow lift.
constexpr int kPuffHalf = 16;
// Added to the puff's tick each frame as a 12-bit angle, so one billow cycle takes 4096 / 128 = 32
// frames.
constexpr s16 kPuffPhaseSpeed = 128;
// A thrown chunk starts with speed 16 in a random ground direction and 160 upward, losing 12 a
// frame. Its rise stops after about 13 frames (160 / 12).
constexpr int kChunkSpeed = 16;
constexpr s16 kChunkLift = 160;
constexpr s16 kChunkGravity = -12;
constexpr int kChunkGround = 128;  // a chunk lands this far below its tile's height
// Colour written over the burning drop's quads after it is drawn.
constexpr u8 kDropRed = 240, kDropGreenBlue = 128;

// Both helpers view the same object record, so fields set through one are seen through the other.
TerrainPiece* Piece(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<TerrainPiece>(o, where); }
MovingPiece* Motion(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<MovingPiece>(o, where); }

void DrawPiece(GameObject* o) {
  // Nothing is drawn on frames without an ordering table.
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
}

// The row and column are checked inclusively against the map's current bounds; row comes first.
bool InsideBounds(int row, int column) {
  return row >= MapBounds.minRow && row <= MapBounds.maxRow && column >= MapBounds.minColumn &&
         column <= MapBounds.maxColumn;
}

// The bounds test runs first so HeightCell is never read off the map; byte 1 of the cell holds the
// terrain code.
bool WaterTile(int row, int column) {
  return InsideBounds(row, column) && HeightCell(row, column)[1] == WATER_TERRAIN;
}

// ---- kind 659 -----------------------------------------------------------

void ColumnPuff(GameObject* o) {
  TerrainPiece* p = Piece(o);
  if (p->step == 0) {
    p->blend = 4;
    p->animData = kPuffSequence;
    // A spawner may preset the amplitude; only a zero one gets a random 0..63.
    if (p->amplitude == 0) p->amplitude = static_cast<s16>(ConsoleRand() % 64);
    p->tick = 0;
    p->phaseSpeed = kPuffPhaseSpeed;
    p->step = 1;
  }
  p->x = static_cast<s16>(p->x + Motion(o)->velocity[0]);
  p->z = static_cast<s16>(p->z + Motion(o)->velocity[2]);
  // The puff's top edge billows: the shared scratch shape is laid out for this
  // draw and given back afterwards, so other users of shape 7 keep theirs.
  SpriteShape& shape = *SpriteShapes[kPuffShape];
  const SpriteShape saved = shape;
  // For example, amplitude 64 at tick 1024, a quarter turn, gives rsin 4096 and a lift of 64, so
  // the top corners sit at -80.
  const s16 lift = static_cast<s16>((p->amplitude * rsin(static_cast<s16>(p->tick))) >> 12);
  shape = SpriteShape{{{-kPuffHalf, static_cast<s16>(-kPuffHalf - lift), 0, 0},
                       {kPuffHalf, static_cast<s16>(-kPuffHalf - lift), 0, 0},
                       {-kPuffHalf, kPuffHalf, 0, 0},
                       {kPuffHalf, kPuffHalf, 0, 0}}};
  // The tick moves on only after the shape is built, so the first frame has no lift.
  p->tick = static_cast<u16>(p->tick + p->phaseSpeed);
  StepAnimation(o);
  DrawPiece(o);
  // The saved shape is put back only after the draw, because the draw reads the shared slot.
  shape = saved;
  // Once the non-looping sequence ends, the kind is cleared and the object slot is free.
  if (p->animDone) o->kind = 0;
}

// ---- kind 672 -----------------------------------------------------------

void DustPuffs(GameObject* o) {
  TileDust* d = ObjectView<TileDust>(o);
  if (!d->tile) {  // nothing to watch
    o->kind = 0;
    return;
  }
  const MapTile* t = d->tile;
  switch (d->step) {
    case 0: {
      // Index 0 is the starting guess; any vertex with a smaller vy replaces it.
      int best = 0;
      const int faces = TileFaceLimit(t);
      for (int f = 0; f < faces; ++f)
        for (int k = 0; k < 4; ++k) {
          const int v = t->faceVertices[f][k];
          // Face entries at or past TILE_VERTICES are skipped, so only real vertices are compared.
          if (v < TILE_VERTICES && t->vertices[v].vy < t->vertices[best].vy) best = v;
        }
      d->highestVertex = static_cast<u16>(best);
      d->step = 1;
      return;
    }
    case 1: {
      // The modulo keeps a bad stored index inside the vertex array.
      const int top = t->vertices[d->highestVertex % TILE_VERTICES].vy;
      // Both sides are compared as s16. With top = -20, the dust waits until y - 127 is at most
      // 320.
      if (static_cast<s16>(d->y - 127) > static_cast<s16>(-16 * top)) return;
      // The first puff comes after 0..15 frames; a countdown of 0 or 1 fires on the next call.
      d->countdown = static_cast<s16>(ConsoleRand() % 16);
      d->step = 2;
      return;
    }
    case 2: {
      d->countdown = static_cast<s16>(d->countdown - 1);
      if (d->countdown > 0) return;
      GameObject* puff = SpawnAt(o, KIND_COLUMN_PUFF);
      // Puff n gets 64 * sin(n * 256). Puff 4 (angle 1024) gets 64, while puff 0 gets 0, which
      // ColumnPuff replaces with a random amplitude.
      Piece(puff)->amplitude = static_cast<s16>((rsin(d->step2 * 256) * 64) >> 12);
      // The countdown is at or below zero here, so the next gap is 6..11 frames less any
      // overshoot.
      d->countdown = static_cast<s16>(d->countdown + ConsoleRand() % 6 + 6);
      d->step2 = static_cast<u16>(d->step2 + 1);
      // Once DUST_PUFFS puffs are out, step 3 falls to the default case and frees the watcher.
      if (d->step2 >= DUST_PUFFS) d->step = 3;
      return;
    }
    default:
      o->kind = 0;
      return;
  }
}

// ---- kind 653 -----------------------------------------------------------

// Draws the chunk where it is, or frees it once its tile leaves the map.
void DrawChunk(GameObject* o, const MapTile* source, const SVECTOR& old) {
  TileChunk* c = ObjectView<TileChunk>(o);
  if (!InsideBounds(TileOf(c->z), TileOf(c->x))) {
    o->kind = 0;
    return;
  }
  // The tile is copied so the transformed vertices land in the copy and the shared source tile is
  // untouched.
  MapTile local;
  std::memcpy(&local, source, sizeof local);
  const SVECTOR at = {c->x, c->y, c->z, 0};
  TransformTileVertices(source->vertices, &c->rotation, &at, local.vertices);
  if (OtToken* ot = FrameTable()) DrawTerrainTile(ot, &local, 0);
  // The spark trail is spawned only while bounces remain.
  if (c->bounces <= 0) return;
  MovingPiece* trail = ObjectView<MovingPiece>(SpawnAt(o, KIND_DRIFTING_SPARK));
  trail->tick = 1;
  // The trail moves back along the chunk's last step at a quarter of its length.
  trail->velocity[0] = static_cast<s16>((old.vx - c->x) >> 2);
  // A random 0..15 is added upward.
  trail->velocity[1] = static_cast<s16>(((old.vy - c->y) >> 2) + ((ConsoleRand() >> 2) % 16));
  trail->velocity[2] = static_cast<s16>((old.vz - c->z) >> 2);
}

void ThrowChunk(GameObject* o) {
  TileChunk* c = ObjectView<TileChunk>(o);
  if (!c->source) {  // nothing to throw
    o->kind = 0;
    return;
  }
  // The position before this frame's move is kept for the trail's velocity.
  const SVECTOR old = {c->x, c->y, c->z, 0};
  if (c->step == 0) {
    c->startX = c->x;
    c->startY = c->y;
    c->startZ = c->z;
    c->step = 1;
  }
  if (c->step == 1) {
    c->x = c->startX;
    c->y = c->startY;
    c->z = c->startZ;
    // The direction is a random 12-bit angle. At a = 0 the chunk moves +16 in x and 0 in z.
    const int a = (ConsoleRand() >> 2) % 4096;
    c->velocity[0] = static_cast<s16>((rcos(a) * kChunkSpeed) >> 12);
    c->velocity[2] = static_cast<s16>((rsin(a) * kChunkSpeed) >> 12);
    c->velocity[1] = kChunkLift;
    c->gravity = kChunkGravity;
    c->bounces = CHUNK_BOUNCES;
    c->landed = 0;
    c->step = 2;
  }
  // In step 2 the chunk waits at its start for `counter` frames, drawn but not moving.
  if (c->step == 2) {
    c->counter = static_cast<s16>(c->counter - 1);
    if (c->counter <= 0) {
      c->step = 3;
      c->counter = 0;
    }
    DrawChunk(o, c->source, old);
    return;
  }
  // From step 3 on, the counter counts up and drives the spin, 256 per frame, while bounces
  // remain.
  c->counter = static_cast<s16>(c->counter + 1);
  if (c->bounces > 0) c->rotation.vy = c->rotation.vz = static_cast<s16>(c->counter * 256);
  c->x = static_cast<s16>(c->x + c->velocity[0]);
  c->y = static_cast<s16>(c->y + c->velocity[1]);
  c->z = static_cast<s16>(c->z + c->velocity[2]);
  // Gravity is applied after the move, so the launch velocity is used unchanged on the first
  // frame.
  c->velocity[1] = static_cast<s16>(c->velocity[1] + c->gravity);
  if (!c->landed) {
    const int row = TileOf(c->z), column = TileOf(c->x);
    // Positive y is up here: the chunk has landed once its y drops below the ground.
    const int ground = TileHeightAt(row, column) - kChunkGround;
    if (ground > c->y) {
      // A chunk that lands in water sends up a burst with its reversed fall speed and then only
      // drifts in z. Because `landed` is set, the ground test is skipped from then on.
      if (WaterTile(row, column)) {
        GameObject* burst = SpawnAt(o, KIND_DROPLET_BURST);
        burst->y = static_cast<s16>(ground);
        Motion(burst)->velocity[1] = static_cast<s16>(-c->velocity[1]);
        c->y = static_cast<s16>(ground);
        c->gravity = 0;
        c->velocity[0] = c->velocity[1] = 0;
        c->velocity[2] = c->waterDriftZ;
        c->bounces = 0;
        c->counter = CHUNK_REST;
        c->landed = 1;
        return;  // under the water this frame
      }
      c->y = static_cast<s16>(ground);
      // Each bounce reverses and halves the vertical speed: -100 becomes 50.
      c->velocity[1] = static_cast<s16>(-(c->velocity[1] >> 1));
      // With no bounces left the chunk stops, and its counter jumps to CHUNK_REST toward the 255
      // limit.
      if (c->bounces <= 0) {
        c->velocity[0] = c->velocity[1] = c->velocity[2] = 0;
        c->gravity = 0;
        c->counter = CHUNK_REST;
      } else {
        c->bounces = static_cast<s16>(c->bounces - 1);
      }
    }
  }
  // The limit is read before drawing, so the last frame is still shown before the slot is freed.
  const bool last = c->counter > 255;
  DrawChunk(o, c->source, old);
  if (last) o->kind = 0;
}

// ---- kind 702 -----------------------------------------------------------

void FallingFire(GameObject* o) {
  TerrainPiece* p = Piece(o);
  if (p->step == 0) {
    if (!p->started) {
      p->tick = static_cast<u16>(ConsoleRand() & 7);
      p->started = 1;
    }
    // A drop with tick t waits t - 1 frames; a tick of 0 or 1 starts at once.
    if (static_cast<s16>(p->tick) - 1 > 0) {
      p->tick = static_cast<u16>(p->tick - 1);
      return;
    }
    p->animData = kBurningSequence;
    p->step = 1;
    return;
  }
  // The old position gives the drop's per-frame move, which the spark's velocity copies.
  const s16 oldX = p->x, oldY = p->y, oldZ = p->z;
  p->x = static_cast<s16>(p->x + Motion(o)->velocity[0]);
  p->y = static_cast<s16>(p->y + Motion(o)->velocity[1]);
  p->z = static_cast<s16>(p->z + Motion(o)->velocity[2]);
  Motion(o)->velocity[1] = static_cast<s16>(Motion(o)->velocity[1] + Motion(o)->acceleration[1]);
  // One spark is spawned each frame, with life 16 and a step2 of 10..17.
  GameObject* spark = SpawnAt(o, kSparkKind);
  TerrainPiece* s = Piece(spark);
  MovingPiece* sm = Motion(spark);
  s->tick = 16;
  s->step2 = static_cast<u16>(ConsoleRand() % 8 + 10);
  s->animData = kSparkTrailSequence;
  // The spark's animation is advanced 0..7 steps so the trail's sparks are out of step.
  for (int n = ConsoleRand() & 7; n > 0; --n) StepAnimation(spark);
  // Subtracting (old - new) >> 2 adds a quarter of the drop's move; the -5 + rand % 10 term adds a
  // jitter of -5..4.
  sm->velocity[0] = static_cast<s16>(-5 - ((oldX - p->x) >> 2) + ((ConsoleRand() >> 2) % 10));
  sm->velocity[2] = static_cast<s16>(-5 - ((oldZ - p->z) >> 2) + ((ConsoleRand() >> 2) % 10));
  sm->velocity[1] = static_cast<s16>(-((oldY - p->y) >> 2));
  StepAnimation(o);
  // The mark is taken just before the draw, so only the drop's own quads are recoloured.
  const s32 mark = QuadMark();
  DrawPiece(o);
  RecolourLinkedQuad(mark, kDropRed, kDropGreenBlue, kDropGreenBlue);
  // The drop is freed once it falls below its tile's height.
  if (p->y < TileHeightAt(TileOf(p->z), TileOf(p->x))) o->kind = 0;
}

}  // namespace tile_chunks

// Entry points, one for each kind handled in this file.
void RunColumnPuff(GameObject* o) { tile_chunks::ColumnPuff(o); }
void RunTileDust(GameObject* o) { tile_chunks::DustPuffs(o); }
void RunTileChunk(GameObject* o) { tile_chunks::ThrowChunk(o); }
void RunFireDrop(GameObject* o) { tile_chunks::FallingFire(o); }

}  // namespace KS_EDITION_NS
