/*
 * Runs the small particle pieces: one-shot spawners and a fountain create square or rising-puff
 * pieces, and a launcher throws one streak. Each piece moves with MoveParticle, steps its frame
 * sequence, draws itself and counts its tick down in AgeParticle, which clears its kind at zero. A
 * one-shot spawner fills one square particle from its OneShotStyle and frees itself in the same
 * call, the fountain keeps spawning puffs on a random timer, and the launcher spends three calls
 * to place itself, throw and free itself. A square particle swaps its size square into the effect
 * shape only for its own draw.
 */
#include "logic/effects/small_particles.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/effects/effect_common.h"
#include "logic/effects/effect_routines.h"
#include "logic/render/animation.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace small_particles {

constexpr s16 kSmallPuff[] = {SHAPE_EFFECT, 89, 2, 90, 2, 91, 2, 92, 2, 93, 2, 94, 2,
                              95, 2, 96, 2, 97, 2, 98, 2, 99, 2, 0, 0};
constexpr s16 kWidePuff[] = {SHAPE_EFFECT, 113, 2, 114, 2, 115, 2, 116, 2, 117, 2,
                             118, 2, 119, 2, 120, 2, 121, 2, 122, 2, 0, 0};
constexpr s16 kGlitter[] = {SHAPE_EFFECT, 286, 2, 287, 2, 288, 2, 289, 2, 290, 2, 291, 2, 292, 2, 293, 2,
                            286, 2, 287, 2, 288, 2, 289, 2, 290, 2, 291, 2, 292, 2, 293, 2, 0, 0};
constexpr s16 kTwinkle[] = {SHAPE_EFFECT, 100, 2, 101, 2, 102, 2, 103, 2, 104, 2, 103, 2, 102, 2, 101, 2,
                            100, 2, 101, 2, 102, 2, 103, 2, 104, 2, 103, 2, 102, 2, 101, 2, 0, 0};
constexpr s16 kRisingPuff[] = {3, 89, 1, 90, 1, 91, 1, 92, 2, 93, 2, 94, 2, 95, 2,
                               96, 2, 97, 2, 98, 2, 99, 2, 0, 0};

constexpr int kOneShotLife = 32;
constexpr int kRisingPuffLife = 48;
constexpr int kRisingPuffLift = 63;
constexpr int kLaunchHeight = 384;
constexpr s16 kStreakSprite = 212;
constexpr int kStreakClearance = 128;

// How a one-shot kind fills its square particle: the frame sequence, the range of the size index,
// the blend word and the first vertical velocity.
struct OneShotStyle {
  const s16* sequence;
  int sizeBase, sizeSpread;  // size index = base + rand mod spread (spread 0: base)
  u8 blend;
  s16 lift;
};

// Kinds other than 764 to 766 get the twinkle style, so a kind outside 764 to 769 is not rejected
// here.
OneShotStyle OneShotStyleOf(u16 kind) {
  switch (kind) {
    case KIND_GLITTER_PARTICLE: return {kGlitter, 2, 4, 0, -4};
    case KIND_SMALL_PUFF_PARTICLE: return {kSmallPuff, 6, 6, 0, 0};
    case KIND_WIDE_PUFF_PARTICLE: return {kWidePuff, 6, 4, 2, 0};
    default: return {kTwinkle, 0, 5, 2, 0};  // 767-769
  }
}

// Drawn with one of the particle squares in place of the effect shape,
// which is put back after the draw.
void DrawSquareParticle(GameObject* o, int size) {
  // The shape is shared, so it is saved and restored around the draw; otherwise every later sprite
  // drawn with it would take this particle's square.
  const SpriteShape saved = EffectShape();
  // The mask keeps the index in 0..15 for any size word.
  EffectShape() = ParticleSquares[size & (PARTICLE_SQUARE_COUNT - 1)];
  DrawParticleSprite(o);
  EffectShape() = saved;
}

// Counts the lifetime down; the piece is freed once it reaches 0.
void AgeParticle(GameObject* o) {
  ParticlePiece* p = ParticleOf(o);
  // The tick is read signed, so a piece spawned with tick 0 goes to -1 and is freed on its first
  // call, and kOneShotLife 32 gives 32 calls.
  p->tick = static_cast<u16>(static_cast<s16>(p->tick) - 1);
  if (static_cast<s16>(p->tick) <= 0) o->kind = 0;
}

}  // namespace small_particles

void MoveParticle(GameObject* o) {
  using namespace small_particles;
  MovingPiece* m = ObjectView<MovingPiece>(o);
  // Velocity is applied before acceleration changes it, so the first move uses the spawner's
  // velocity unchanged.
  m->x = static_cast<s16>(m->x + m->velocity[0]);
  m->y = static_cast<s16>(m->y + m->velocity[1]);
  m->z = static_cast<s16>(m->z + m->velocity[2]);
  for (int i = 0; i < 3; ++i) m->velocity[i] = static_cast<s16>(m->velocity[i] + m->acceleration[i]);
}

GameObject* SpawnParticle(const GameObject* at, u16 kind, const s16* sequence, int advance) {
  using namespace small_particles;
  // The sequence is started with animState 1 and then stepped ahead, so a burst of pieces need not
  // play in step.
  GameObject* p = SpawnAt(at, kind);
  SpriteDrawFields* d = Drawn(p);
  d->animData = sequence;
  d->animState = 1;
  for (int i = 0; i < advance; ++i) StepAnimation(p);
  return p;
}

bool DrawParticleSprite(GameObject* o) {
  using namespace small_particles;
  // With no frame table nothing is drawn and false is returned.
  OtToken* ot = FrameTable();
  if (!ot) return false;
  // The primitive count before the draw; a higher count afterwards means DrawSpriteIfShown linked
  // a quad.
  const s32 mark = QuadMark();
  DrawSpriteIfShown(ot, o, 0);
  return gPrimCount > mark;
}

void RunSquareParticle(GameObject* o) {
  using namespace small_particles;
  ParticlePiece* p = ParticleOf(o);
  MoveParticle(o);
  StepAnimation(o);
  if (p->animDone) p->hidden = 1;
  // Only the low four bits are kept, e.g. 6 + 11 % 6 = 11 for a small puff, 0..4 for a twinkle.
  p->step2 = static_cast<u16>(p->step2 & (PARTICLE_SQUARE_COUNT - 1));
  DrawSquareParticle(o, p->step2);
  AgeParticle(o);
}

void RunOneShotParticle(GameObject* o) {
  using namespace small_particles;
  const OneShotStyle style = OneShotStyleOf(o->kind);
  GameObject* p = SpawnAt(o, KIND_SQUARE_PARTICLE);
  ParticlePiece* piece = ParticleOf(p);
  // Size index = base + rand % spread: a small puff gets 6..11, a glitter 2..5.
  piece->step2 = static_cast<u16>(style.sizeBase + ConsoleRand() % style.sizeSpread);
  piece->blend = style.blend;
  piece->velocity[1] = style.lift;
  piece->tick = kOneShotLife;
  piece->animData = style.sequence;
  piece->animState = 1;
  // Between 0 and 7 extra steps so pieces from spawners started together are out of phase.
  for (int i = ConsoleRand() & 7; i > 0; --i) StepAnimation(p);
  o->kind = 0;
}

void RunPuffFountain(GameObject* o) {
  using namespace small_particles;
  ParticlePiece* f = ParticleOf(o);
  // The timer is counted down first, so a timer of 0 or 1 spawns on this call.
  f->timer = static_cast<s16>(f->timer - 1);
  if (f->timer > 0) return;
  // A random angle d in a 4096-unit turn and a speed k of 0..3; with d = 0 and k = 3, rcos gives
  // 4096, so x velocity is 3 and z velocity 0.
  const int d = ConsoleRand() % 4096;
  const int k = ConsoleRand() & 3;
  GameObject* p = SpawnParticle(o, KIND_RISING_PUFF_PIECE, kRisingPuff, ConsoleRand() & 3);
  ParticlePiece* puff = ParticleOf(p);
  puff->velocity[0] = static_cast<s16>((rcos(d) * k) >> 12);
  puff->velocity[1] = kRisingPuffLift;
  puff->velocity[2] = static_cast<s16>((rsin(d) * k) >> 12);
  puff->tick = kRisingPuffLife;
  // The next puff comes 0 to 7 frames later; 0 and 1 both spawn on the next call.
  f->timer = static_cast<s16>(ConsoleRand() & 7);
}

void RunRisingPuffPiece(GameObject* o) {
  using namespace small_particles;
  ParticlePiece* p = ParticleOf(o);
  MoveParticle(o);
  StepAnimation(o);
  if (p->animDone) p->hidden = 1;
  DrawParticleSprite(o);
  AgeParticle(o);
}

void RunStreakLauncher(GameObject* o) {
  using namespace small_particles;
  ParticlePiece* l = ParticleOf(o);
  // Three calls: step 0 places the launcher, step 1 throws the streak, any later step frees the
  // launcher.
  switch (l->step) {
    case 0:
      // Without a link the launcher keeps its own x and z; the height is always set to 384.
      if (const GameObject* f = ObjectView<LinkedEffect>(o)->link) l->x = f->x, l->z = f->z;
      l->y = kLaunchHeight;
      l->step = 1;
      return;
    case 1: {
      ParticlePiece* s = ParticleOf(SpawnAt(o, KIND_THROWN_STREAK));
      // The streak starts with upward speed 72 and forward speed 120 along z, and loses 12 of
      // upward speed per frame through `bottom`, the y acceleration.
      s->velocity[0] = 0, s->velocity[1] = 72, s->velocity[2] = 120;
      s->right = 0, s->bottom = -12, s->accelerationZ = 0;
      l->step = 2;
      return;
    }
    default:
      o->kind = 0;
      return;
  }
}

void RunThrownStreak(GameObject* o) {
  using namespace small_particles;
  ParticlePiece* s = ParticleOf(o);
  if (s->step2 == 0) {
    // Its first heading is taken from where it was spawned, not from the
    // origin of the map.
    s->previous[0] = s->x, s->previous[1] = s->y, s->previous[2] = s->z;
    s->step2 = 1;
  }
  s->spriteId = kStreakSprite;
  MoveParticle(o);
  // The heading is the angle of this frame's move in the y-z plane, so the quad tilts with the arc
  // of the throw.
  const int heading = ratan2(s->y - s->previous[1], s->z - s->previous[2]);
  // A flat rectangle 64 tall and 256 long along z, centred on the streak, turned about the x axis
  // by the heading.
  static constexpr SVECTOR kBase[4] = {{0, -32, -128, 0}, {0, -32, 128, 0}, {0, 32, -128, 0}, {0, 32, 128, 0}};
  SVECTOR turned[4] = {};
  RotateCornersX(kBase, turned, static_cast<s16>(-heading));
  for (int i = 0; i < 4; ++i) {
    // Corners are stored x, z, y in that order, as the corner quad draw reads them.
    s->corners[i * 3] = static_cast<s16>(s->x + turned[i].vx);
    s->corners[i * 3 + 1] = static_cast<s16>(s->z + turned[i].vz);
    s->corners[i * 3 + 2] = static_cast<s16>(s->y + turned[i].vy);
  }
  if (OtToken* ot = FrameTable()) DrawCornerQuadIfShown(ot, o);
  // Saved after the draw so the next frame's heading is measured from this frame's position.
  s->previous[0] = s->x, s->previous[1] = s->y, s->previous[2] = s->z;
  // It ends only while falling or level: with vy 72 and -12 per frame vy reaches 0 after the sixth
  // move, and from then on the streak is freed once y is at or below 128 above the tile under it.
  if (s->velocity[1] < 1 && s->y <= TileHeightAt(s->z >> 8, s->x >> 8) + kStreakClearance) o->kind = 0;
}

}  // namespace KS_EDITION_NS
