// Rubble, spray and droplets: the sprites the map events scatter when a
// column collapses, a floodgate opens or land rises from the sea.
#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/core/object_views.h"
#include "logic/effects/effect_common.h"
#include "logic/effects/projectile_particles.h"
#include "logic/render/animation.h"
#include "logic/render/map_view.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"
#include "logic/story/terrain_particles.h"

namespace KS_EDITION_NS {

namespace rubble_spray {

// Sequences: the header word is the shape the piece is drawn with.
// Spray: frames 294..301, two calls each, then stop (shape 3).
constexpr s16 kSpraySequence[] = {3, 294, 2, 295, 2, 296, 2, 297, 2, 298, 2, 299, 2, 300, 2, 301, 2, 0, 0};
// Droplet burst: the same frames in shape 4.
constexpr s16 kDropletBurstSequence[] = {4, 294, 2, 295, 2, 296, 2, 297, 2, 298, 2, 299, 2, 300, 2, 301, 2, 0, 0};
// Rubble: frames 89..99 in shape 6, then stop.
constexpr s16 kRubbleSequence[] = {6,  89, 2, 90, 2, 91, 2, 92, 2, 93, 2, 94,
                                   2,  95, 2, 96, 2, 97, 2, 98, 2, 99, 2, 0, 0};
constexpr s16 kDebrisSprite = 123;
constexpr s16 kDropletSprite = 123;

// Two views of one record: TerrainPiece for position, animation and drawing fields, and
// MovingPiece for velocity and acceleration.
TerrainPiece* Bit(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<TerrainPiece>(o, where); }
MovingPiece* BitMotion(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<MovingPiece>(o, where); }

// Nothing is drawn on a frame when FrameTable gives no table.
void DrawBit(GameObject* o) {
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
}

void RunRubbleBurstBody(GameObject* o) {
  // Four pieces thrown ever higher, already running (their own set-up skipped).
  for (int i = 0; i < RUBBLE_PIECES; ++i) {
    GameObject* piece = SpawnAt(o, KIND_DRIFTING_SPARK);
    TerrainPiece* p = Bit(piece);
    // Piece i gets upward speed 96*i and acceleration -8*i, so piece 0 has neither and piece 3
    // gets 288 and -24.
    BitMotion(piece)->velocity[1] = static_cast<s16>(96 * i);
    BitMotion(piece)->acceleration[1] = static_cast<s16>(-8 * i);
    p->animData = kRubbleSequence;
    p->shape = 6;
    p->step = 1;
  }
  // The burst removes itself on the frame it spawns its pieces.
  o->kind = 0;
}

void RunSprayDropBody(GameObject* o) {
  TerrainPiece* p = Bit(o);
  MovingPiece* m = BitMotion(o);
  if (p->step == 0) {
    p->animData = kSpraySequence;
    p->step = 1;
  }
  // Position moves by the old velocity before the velocity changes. Once the z speed drops below
  // 1, its acceleration is zeroed so it stops changing, while x keeps accelerating.
  p->x = static_cast<s16>(p->x + m->velocity[0]);
  p->z = static_cast<s16>(p->z + m->velocity[2]);
  m->velocity[2] = static_cast<s16>(m->velocity[2] + m->acceleration[2]);
  if (m->velocity[2] < 1) m->acceleration[2] = 0;
  m->velocity[0] = static_cast<s16>(m->velocity[0] + m->acceleration[0]);
  StepAnimation(o);
  DrawBit(o);
  // Ends when the sequence stops: eight frames at two calls each.
  if (p->animDone) o->kind = 0;
}

void RunFlyingDebrisBody(GameObject* o) {
  TerrainPiece* p = Bit(o);
  MovingPiece* m = BitMotion(o);
  if (p->step == 0) {
    p->spriteId = kDebrisSprite;
    p->palette = 3;
    p->shape = 5;
    p->blend = 4;
    // The heading lies in 2560..3583, on a 4096-per-turn circle. The x speed reaches up to 64, the
    // z speed up to 56, and the vertical start 48..80.
    p->heading = static_cast<s16>((ConsoleRand() & 1023) + 2560);
    m->velocity[0] = static_cast<s16>((rcos(p->heading) * 64) >> 12);
    m->velocity[2] = static_cast<s16>((rsin(p->heading) * 56) >> 12);
    m->velocity[1] = static_cast<s16>(((rsin(ConsoleRand() & 4095) * 16) >> 12) + 64);
    m->acceleration[1] = -4;
    p->age = 0;
    p->step = 1;
  }
  // Drawn before moving, so the first frame shows the spawn point.
  DrawBit(o);
  p->z = static_cast<s16>(p->z + m->velocity[2]);
  p->x = static_cast<s16>(p->x + m->velocity[0]);
  p->y = static_cast<s16>(p->y + m->velocity[1]);
  m->velocity[1] = static_cast<s16>(m->velocity[1] + m->acceleration[1]);
  p->age = static_cast<s16>(p->age + 1);
  if (p->age >= DEBRIS_FRAMES) o->kind = 0;
}

void RunDropletBody(GameObject* o) {
  TerrainPiece* p = Bit(o);
  MovingPiece* m = BitMotion(o);
  if (p->step == 0) {
    p->spriteId = kDropletSprite;
    p->shape = 4;
    p->age = DROPLET_LIFE;
    p->step = 1;
  }
  p->y = static_cast<s16>(p->y + m->velocity[1]);
  m->velocity[1] = static_cast<s16>(m->velocity[1] + m->acceleration[1]);
  DrawBit(o);
  p->age = static_cast<s16>(p->age - 1);
  // The droplet also ends once it is below the terrain height of the tile under it, with z as the
  // row and x as the column.
  if (p->age <= 0 || p->y < TileHeightAt(TileOf(p->z), TileOf(p->x))) o->kind = 0;
}

void RunDropletBurstBody(GameObject* o) {
  TerrainPiece* p = Bit(o);
  MovingPiece* m = BitMotion(o);
  if (p->step == 0) {
    p->animData = kDropletBurstSequence;
    p->shape = 4;
    p->blend = 2;
    // Integer division: a velocity of 70 gives 4, so the droplets start at 4, 8, 12 and so on, all
    // slowing by 8 per frame.
    const int speed = m->velocity[1] / 16;
    for (int i = 1; i <= DROPLETS_PER_BURST; ++i) {
      MovingPiece* d = BitMotion(SpawnAt(o, KIND_DROPLET));
      d->acceleration[1] = -8;
      d->velocity[1] = static_cast<s16>(speed * i);
    }
    p->step = 1;
  }
  StepAnimation(o);
  DrawBit(o);
  if (p->animDone) o->kind = 0;
}

}  // namespace rubble_spray

// Public entry points that forward to the bodies in rubble_spray.
void RunRubbleBurst(GameObject* o) { rubble_spray::RunRubbleBurstBody(o); }
void RunSprayDrop(GameObject* o) { rubble_spray::RunSprayDropBody(o); }
void RunFlyingDebris(GameObject* o) { rubble_spray::RunFlyingDebrisBody(o); }
void RunDroplet(GameObject* o) { rubble_spray::RunDropletBody(o); }
void RunDropletBurst(GameObject* o) { rubble_spray::RunDropletBurstBody(o); }

}  // namespace KS_EDITION_NS
