/*
 * Draws short particle bursts around a point. Each burst or puff owns one kept sprite object,
 * which it steps once a frame and moves to every piece in turn before drawing; when its phase
 * passes its end, it frees that sprite along with itself. Pieces get random directions and heights
 * on the first frame, and the phase, an angle of 4096 a turn, drives both the outward spread and
 * the height. The emitter only spawns puffs for a few frames and draws nothing.
 */
#include "logic/effects/debris_puffs.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/effects/effect_common.h"
#include "logic/render/animation.h"
#include "logic/render/sprites.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

const s16 DebrisSequence[] = {SHAPE_EFFECT, 113, 1, 114, 1, 115, 1, 116, 1, 117, 1,
                              118, 1, 119, 1, 120, 1, 121, 1, 122, 1, 0, 0};

namespace {

// Eleven frames of 102 take the phase from 0 to 1020 before it passes the quarter turn.
constexpr int kDebrisPhaseStep = 102;
constexpr int kDebrisLastPhase = 1023;  // a quarter turn
// Ten frames run, with phases 0 to 1836, because 10 × 204 = 2040 passes 2039.
constexpr int kPuffPhaseStep = 204;
constexpr int kPuffLastPhase = 2039;  // half a turn
constexpr int kPuffEmitterStart = 10;
constexpr int kPuffEmitterLastSpawn = 3;  // eight puffs: 10 down to 3

DebrisPuff* DebrisView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<DebrisPuff>(o, where); }

// A direction 128 long: both components from one angle.
void DrawDebrisDirection(DebrisPiece* p) {
  const int a = ConsoleRand() % 4096;
  p->dx = static_cast<s16>(rsin(a) >> 5);
  p->dz = static_cast<s16>(rcos(a) >> 5);
}

// The pieces' shared sprite, kept across frames; null when the pool is full.
GameObject* SpawnDebrisSprite(const GameObject* o) {
  GameObject* s = KeptObject(SpawnAt(o, KIND_SPRITE_OBJECT));
  if (!s) return nullptr;
  SpriteDrawFields* d = Drawn(s);
  d->animData = DebrisSequence;
  d->animState = 1;  // from its first frame
  d->shape = SHAPE_EFFECT;
  return s;
}

// The shared sprite advanced once, then drawn at every piece; `place` gives a
// piece's point.
template <class Place>
void DrawDebrisPieces(DebrisPuff* e, Place place) {
  // The effect shape is set to a square of half-size `size` before the pieces are drawn.
  SetEffectShape(-e->size, -e->size, e->size, e->size);
  GameObject* s = e->sprite;
  StepAnimation(s);
  OtToken* ot = FrameTable();
  for (const DebrisPiece& p : e->pieces) {
    place(p, &s->x, &s->y, &s->z);
    if (ot) DrawSpriteIfShown(ot, s, 0);
  }
}

void FreeDebris(DebrisPuff* e) {
  if (e->sprite) e->sprite->kind = 0;
  e->kind = 0;
}

}  // namespace

void RunDebrisBurst(GameObject* o) {
  DebrisPuff* e = DebrisView(o);
  if (e->step == 0) {
    e->sprite = SpawnDebrisSprite(o);
    if (!e->sprite) return FreeDebris(e);  // no room for its picture: the burst is missing
    for (DebrisPiece& p : e->pieces) {
      DrawDebrisDirection(&p);
      p.height = static_cast<s16>(32 + ConsoleRand() % 96);
    }
    e->size = static_cast<s16>(4 + ConsoleRand() % 6);
    e->phase = 0;
    e->step = 1;
  }
  const int p = e->phase;
  // Out grows from 0 to 4096 over the quarter turn, so each chip moves from 128 to 256 from the
  // point while up lifts it to its full height.
  const int out = 4096 - rcos(p), up = rsin(p);
  DrawDebrisPieces(e, [&](const DebrisPiece& c, s16* x, s16* y, s16* z) {
    *x = static_cast<s16>(e->x + c.dx + c.dx * out / 4096);
    *z = static_cast<s16>(e->z + c.dz + c.dz * out / 4096);
    *y = static_cast<s16>(e->y + c.height * up / 4096);
  });
  e->phase = static_cast<s16>(p + kDebrisPhaseStep);
  if (e->phase > kDebrisLastPhase) FreeDebris(e);
}

void RunSparkPuffEmitter(GameObject* o) {
  DebrisPuff* e = DebrisView(o);
  if (e->step == 0) {
    e->countdown = kPuffEmitterStart;
    e->step = 1;
  }
  if (e->countdown >= kPuffEmitterLastSpawn) SpawnAt(o, KIND_SPARK_PUFF);
  e->countdown = static_cast<s16>(e->countdown - 1);
  // Eight puffs come from counts 10 down to 3, and the emitter is freed once the count reaches -1,
  // on its eleventh frame.
  if (e->countdown <= -1) o->kind = 0;
}

void RunSparkPuff(GameObject* o) {
  DebrisPuff* e = DebrisView(o);
  if (e->step == 0) {
    e->sprite = SpawnDebrisSprite(o);
    if (!e->sprite) return FreeDebris(e);  // no room for its picture: the puff is missing
    e->size = static_cast<s16>(4 + ConsoleRand() % 4);
    for (DebrisPiece& p : e->pieces) {
      DrawDebrisDirection(&p);
      p.height = static_cast<s16>(32 + ConsoleRand() % 64);
    }
    e->phase = 0;
    e->step = 1;
  }
  const int p = e->phase;
  // Halving the phase keeps the spread within the first quarter turn while the height rises and
  // falls back over the half turn; the extra dx>>2 starts the sparks 160 out.
  const int out = 4096 - rcos(p / 2), up = rsin(p);
  DrawDebrisPieces(e, [&](const DebrisPiece& c, s16* x, s16* y, s16* z) {
    *x = static_cast<s16>(e->x + c.dx + (c.dx >> 2) + c.dx * out / 4096);
    *z = static_cast<s16>(e->z + c.dz + (c.dz >> 2) + c.dz * out / 4096);
    *y = static_cast<s16>(e->y + c.height * up / 4096);
  });
  e->phase = static_cast<s16>(p + kPuffPhaseStep);
  if (e->phase > kPuffLastPhase) FreeDebris(e);
}

}  // namespace KS_EDITION_NS
