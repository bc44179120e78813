/*
 * Runs the spark kinds, most of them as a state machine on `step`: step 0 fills defaults the
 * spawner left zero, later calls move, draw and age the piece, and Free clears `kind`. Motion is
 * of three sorts: easing a fixed fraction of the way toward `target` (EaseToward), stepping by a
 * velocity, or growing a radius from a centre. The converge emitter spawns seeking sparks and the
 * sparkle kind spawns converging streaks; the trail spark owns a sprite child that holds its quad
 * and frees it with itself. When FrameTable gives none, drawing is skipped while motion and ageing
 * go on.
 */
#include "logic/effects/sparks.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/core/object_views.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/effect_routines.h"
#include "logic/effects/streak_columns.h"
#include "logic/render/animation.h"
#include "logic/render/sprites.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

// The frame sequences of these pieces are our own choice: the pictures of
// the sprite ids they name.
const s16 SparkSequence[] = {4, 105, 2, 106, 2, 107, 2, 108, 2, 109, 2, 110, 2, 111, 2, 112, 2, 0, 0};

namespace {

constexpr s16 kScatterSequence[] = {89, 2, 4, 90, 2, 4, 91, 2, 4, 92, 2, 5, 93, 2, 5, 94, 2, 5, 0, 0};
constexpr s16 kEasingSequence[] = {4, 89, 3, 90, 3, 91, 3, 92, 3, 93, 3, 94, 3, 0, 0};
constexpr s16 kPillarSequence[] = {SHAPE_EFFECT, 149, 2, 150, 2, 151, 2, 152, 2, 153, 2, 154, 2, 155, 2, 156, 2, 0, 0};

// Streak radius starts at 128 and grows by 32, 40, 48 and so on, so it passes 1151 on its 13th
// frame at 1168.
constexpr int kStreakStartRadius = 128;
constexpr int kStreakStartSpeed = 32;
constexpr int kStreakAcceleration = 8;
constexpr int kStreakLastRadius = 1151;
constexpr int kStreakWidth = 16;  // of a turn of 4096
// Frames the converge emitter runs before it frees itself.
constexpr int kConvergeFrames = 256;
// Kind 725's steps after its first call: started on a stale end of the
// handshake (waiting for the word to leave 1), or armed (ends on a 1).
constexpr u16 kSparkleStale = 1;
constexpr u16 kSparkleArmed = 2;
// Each seeking spark starts up to 512 from the emitter on each axis.
constexpr int kConvergeSpread = 512;
constexpr int kPillarFadeFrames = 12;
constexpr int kFlickerEnd = 256;
constexpr int kTrailHalfHeight = 8;
constexpr int kMoteHalfSize = 4;

Spark* SparkView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<Spark>(o, where); }

// Corner i takes three words, x then z then y, the order the corner quad draws read.
void SetCorner(s16* corners, int i, int x, int z, int y) {
  corners[i * 3] = static_cast<s16>(x);
  corners[i * 3 + 1] = static_cast<s16>(z);
  corners[i * 3 + 2] = static_cast<s16>(y);
}

// A square of half-size h standing in the y-z plane at the object's x.
void StandingSquare(Spark* s, int h) {
  // Corners 0 and 1 are the top pair at y + h, corners 2 and 3 the bottom pair, left to right
  // along z.
  SetCorner(s->corners, 0, s->x, s->z - h, s->y + h);
  SetCorner(s->corners, 1, s->x, s->z + h, s->y + h);
  SetCorner(s->corners, 2, s->x, s->z - h, s->y - h);
  SetCorner(s->corners, 3, s->x, s->z + h, s->y - h);
}

// Each axis moves by (target - position) >> shift: with shift 3 and a gap of 800 it moves 100. A
// positive gap smaller than 1 << shift gives a step of 0, so the piece can stop short of the
// target.
void EaseToward(Spark* s, int shift) {
  s->x = static_cast<s16>(s->x + ((s->target[0] - s->x) >> shift));
  s->y = static_cast<s16>(s->y + ((s->target[1] - s->y) >> shift));
  s->z = static_cast<s16>(s->z + ((s->target[2] - s->z) >> shift));
}

bool Ended(const Spark* s) { return s->animDone != 0; }

void Free(GameObject* o) { o->kind = 0; }

// The streak's two trail corners at its radius: `first` on its azimuth, the
// next one 16 units of angle further.
void StreakEdge(Spark* s, int first) {
  // The horizontal distance h is the radius scaled by the cosine of the elevation, and the height
  // above the centre by its sine.
  const int h = TrigScale(s->radius, rcos(s->elevation));
  const int y = s->target[1] + TrigScale(s->radius, rsin(s->elevation));
  SetCorner(s->corners, first, s->target[0] + TrigScale(h, rcos(s->azimuth)), s->target[2] + TrigScale(h, rsin(s->azimuth)),
            y);
  // The second corner of the edge sits kStreakWidth further round the azimuth, which gives the
  // trail its width.
  const int b = s->azimuth + kStreakWidth;
  SetCorner(s->corners, first + 2, s->target[0] + TrigScale(h, rcos(b)), s->target[2] + TrigScale(h, rsin(b)), y);
}

}  // namespace

void RunStreakSpark(GameObject* o) {
  Spark* s = SparkView(o);
  OtToken* ot = FrameTable();
  // Step 2 is set on the frame the radius passes its end, so the last slice is drawn and the
  // streak is freed on the next call.
  if (s->step == 2) {
    Free(o);
    return;
  }
  if (s->step == 0) {
    // Elevation 0..383 of a 4096 turn keeps every streak at or above the horizontal of its centre.
    s->elevation = static_cast<s16>(ConsoleRand() % 384);
    s->azimuth = static_cast<s16>(ConsoleRand() % 4096);
    s->speed = kStreakStartSpeed;
    s->radius = kStreakStartRadius;
    if (s->variant == 0) {
      s->blend = 2, s->spriteId = 88, s->palette = 4;
    } else {
      s->blend = 0, s->spriteId = 85, s->palette = 8;
    }
    // The first inner edge at radius 128 goes into corners 1 and 3, so the first frame's slice
    // starts there.
    StreakEdge(s, 1);
    s->step = 1;
  }
  // Each frame's quad is the slice of the trail from the old radius to the new.
  s->radius = static_cast<s16>(s->radius + s->speed);
  s->speed = static_cast<s16>(s->speed + kStreakAcceleration);
  StreakEdge(s, 0);
  // The object's position follows the outer edge so that shown-tests and depth use the streak's
  // head.
  s->x = s->corners[0], s->z = s->corners[1], s->y = s->corners[2];
  s->depthBias = 0;
  if (ot) DrawCornerQuadBiasedIfShown(ot, o);
  // The outer edge just drawn becomes the inner edge of the next slice: corner 0 into 1, corner 2
  // into 3.
  for (int i = 0; i < 3; ++i) {
    s->corners[3 + i] = s->corners[i];
    s->corners[9 + i] = s->corners[6 + i];
  }
  if (s->radius > kStreakLastRadius) s->step = 2;
}

void RunSeekingSpark(GameObject* o) {
  Spark* s = SparkView(o);
  // The step is set to 1 straight after, so a sequence is filled in only on the first call.
  if (s->step == 0 && !s->animData) s->animData = SparkSequence;  // a spawner that gave none
  s->step = 1;
  EaseToward(s, s->step2 & 31);
  StepAnimation(o);
  if (Ended(s)) s->hidden = 1;
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  // Life is counted after the draw, so life 12 gives 12 drawn frames; a spark spawned with life 0
  // is still drawn once.
  s->life = static_cast<s16>(s->life - 1);
  if (s->life <= 0) Free(o);
}

void RunConvergeEmitter(GameObject* o) {
  Spark* s = SparkView(o);
  s->step = 1;
  s->countdown = static_cast<s16>(s->countdown - 1);
  // After the first burst the countdown is 2, so four sparks spawn every second frame until
  // kConvergeFrames.
  if (s->countdown <= 0) {
    for (int i = 0; i < 4; ++i) {
      const int a = ConsoleRand() % 4096;
      const int b = ConsoleRand() % 4096;
      GameObject* c = SpawnAt(o, KIND_SEEKING_SPARK);
      Spark* k = SparkView(c);
      // x and z use the sine and cosine of one angle and y another angle's sine, so each offset
      // lies within 512 of the emitter on each axis.
      k->x = static_cast<s16>(s->x + TrigScale(kConvergeSpread, rsin(a)));
      k->y = static_cast<s16>(s->y + TrigScale(kConvergeSpread, rsin(b)));
      k->z = static_cast<s16>(s->z + TrigScale(kConvergeSpread, rcos(a)));
      // Each spark eases toward the emitter's position at the time of the burst, not where the
      // emitter is later.
      k->target[0] = s->x, k->target[1] = s->y, k->target[2] = s->z;
      k->palette = EffectPalettes[(ConsoleRand() >> 4) % 4];
      k->blend = 2;
      k->animData = SparkSequence;
      k->step2 = 3;
      k->life = 12;
    }
    s->countdown = 2;
  }
  s->frames = static_cast<s16>(s->frames + 1);
  if (s->frames >= kConvergeFrames) Free(o);
}

void RunScatterSpark(GameObject* o) {
  Spark* s = SparkView(o);
  if (s->step == 0) {
    s->palette = 3;
    s->animData = kScatterSequence;
    // A reach of 256..383 on a random azimuth; the sine of 0..511 is never negative, so the target
    // is never below the start.
    const int length = ConsoleRand() % 128 + 256;
    const int a = ConsoleRand() % 4096;
    s->target[0] = static_cast<s16>(s->x + TrigScale(length, rcos(a)));
    s->target[1] = static_cast<s16>(s->y + TrigScale(length, rsin(ConsoleRand() % 512)));
    s->target[2] = static_cast<s16>(s->z + TrigScale(length, rsin(a)));
    s->step = 1;
  }
  // The spark ends with its animation, not on reaching the target, so it may be freed before it
  // gets there.
  EaseToward(s, 3);
  StepTripleAnimation(o);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  if (Ended(s)) Free(o);
}

void RunEasingSprite(GameObject* o) {
  Spark* s = SparkView(o);
  if (s->step == 0) {
    s->spriteId = 89;
    s->animData = kEasingSequence;
    s->step = 1;
  }
  StepAnimation(o);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  // Easing after the draw makes each drawn position one frame behind, and shift 2 closes a quarter
  // of the gap each frame.
  EaseToward(s, 2);
  if (Ended(s)) Free(o);
}

void RunTrailSpark(GameObject* o) {
  Spark* s = SparkView(o);
  if (s->step == 2) {
    // The child is freed with the spark so its strip does not outlive it.
    if (s->child) Free(s->child);
    Free(o);
    return;
  }
  if (s->step == 0) {
    // The strip is a separate sprite object whose corners hold the trail quad; the spark itself is
    // never drawn.
    GameObject* c = KeptObject(SpawnAt(o, KIND_SPRITE_OBJECT));
    if (!c) return Free(o);  // no room for its strip: the spark is simply missing
    SpriteDrawFields* d = Drawn(c);
    d->spriteId = 340;
    d->palette = s->palette;
    d->blend = 2;
    s->child = c;
    s->step = 1;
  }
  SVECTOR step;
  // One frame's move, built from `speed`, `elevation` and `azimuth`; these are not changed here,
  // so the trail runs straight.
  VectorFromAngles(&step, s->speed, s->elevation, s->azimuth);
  GameObject* c = s->child;
  SpriteDrawFields* d = Drawn(c);
  const int x0 = d->x, y0 = d->y, z0 = d->z;
  const int x1 = x0 + step.vx, y1 = y0 + step.vy, z1 = z0 + step.vz;
  // The quad spans from last frame's point to this frame's, 16 tall, so the strips join end to end
  // into a trail.
  SetCorner(d->corners, 0, x0, z0, y0 + kTrailHalfHeight);
  SetCorner(d->corners, 1, x1, z1, y1 + kTrailHalfHeight);
  SetCorner(d->corners, 2, x0, z0, y0 - kTrailHalfHeight);
  SetCorner(d->corners, 3, x1, z1, y1 - kTrailHalfHeight);
  if (OtToken* ot = FrameTable()) DrawCornerQuadIfShown(ot, c);
  d->x = static_cast<s16>(x1), d->y = static_cast<s16>(y1), d->z = static_cast<s16>(z1);
  // The spark follows its strip so anything reading the spark's position sees the trail's head.
  s->x = d->x, s->y = d->y, s->z = d->z;
  s->life = static_cast<s16>(s->life - 1);
  // Running out of life only moves to step 2; the freeing happens on the next call.
  if (s->life <= 0) s->step = 2;
}

void RunMote(GameObject* o) {
  Spark* s = SparkView(o);
  if (s->step == 0) {
    s->spriteId = 85;
    s->palette = 4;
    s->step = 1;
  }
  // For this kind `target` is a constant velocity added each frame, with no acceleration.
  s->x = static_cast<s16>(s->x + s->target[0]);
  s->y = static_cast<s16>(s->y + s->target[1]);
  s->z = static_cast<s16>(s->z + s->target[2]);
  StandingSquare(s, kMoteHalfSize);
  if (OtToken* ot = FrameTable()) DrawCornerQuadIfShown(ot, o);
  s->life = static_cast<s16>(s->life - 1);
  if (s->life <= 0) Free(o);
}

void RunEmber(GameObject* o) {
  Spark* s = SparkView(o);
  MovingPiece* m = ObjectView<MovingPiece>(o);
  if (s->step == 0) {
    // A spawner's sprite id is kept; only 0 is replaced.
    if (s->spriteId == 0) s->spriteId = 89;
    s->halfWidth = 8;
    s->halfHeight = 6;
    s->shape = SHAPE_EFFECT;
    s->palette = 3;
    s->step = 1;
  }
  // The shape is set from the half sizes before the draw, so the first frame draws 16 by 12.
  SetEffectShape(-s->halfWidth, -s->halfHeight, s->halfWidth, s->halfHeight);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  s->y = static_cast<s16>(s->y + m->velocity[1]);
  m->velocity[1] = static_cast<s16>(m->velocity[1] + m->acceleration[1]);
  // Width shrinks and height grows by 1 each frame: from 8 and 6 the ember is freed on its 8th
  // call, last drawn at 2 by 26.
  s->halfWidth = static_cast<s16>(s->halfWidth - 1);
  s->halfHeight = static_cast<s16>(s->halfHeight + 1);
  if (s->halfWidth <= 0) Free(o);
}

void RunLightPillar(GameObject* o) {
  Spark* s = SparkView(o);
  if (s->step == 0) {
    s->blend = 2;
    s->palette = EffectPalettes[ConsoleRand() % 4];
    s->animData = kPillarSequence;
    s->step = 1;
  }
  int grey = 192;
  // The frame the animation ends still draws at 192; from then on `frames` counts the fade.
  if (s->step == 1) {
    StepAnimation(o);
    if (Ended(s)) s->step = 2;
  } else {
    // The closing frames fade: 192, 176, ... 16.
    grey = 192 - 16 * s->frames;
    s->frames = static_cast<s16>(s->frames + 1);
  }
  s->shape = SHAPE_EFFECT;
  // A box 32 wide from -16 to 16 and 128 high from -128 to 0 around the point.
  SetEffectShape(-16, -128, 16, 0);
  if (OtToken* ot = FrameTable()) {
    const s32 mark = QuadMark();
    DrawSpriteIfShown(ot, o, 0);
    // Only the quad linked by this draw is recoloured, found from the mark taken before it.
    RecolourLinkedQuad(mark, static_cast<u8>(grey));
  }
  if (s->step == 2 && s->frames >= kPillarFadeFrames) Free(o);
}

void RunFlickerSquare(GameObject* o) {
  Spark* s = SparkView(o);
  if (s->step == 0) {
    s->spriteId = 134;
    s->palette = 4;
    s->step = 1;
  }
  StandingSquare(s, s->size);
  // Hidden on odd frames, so the square blinks while it grows.
  s->hidden = s->frames % 2 == 0 ? 0 : 1;
  if (OtToken* ot = FrameTable()) DrawCornerQuadAveraged(ot, o);
  s->frames = static_cast<s16>(s->frames + 1);
  // The half size grows by 8 a frame: from 0 it is freed after 32 frames.
  s->size = static_cast<s16>(s->size + 8);
  if (s->size >= kFlickerEnd) Free(o);
}

void RunSparkleUntilDone(GameObject* o) {
  Spark* s = SparkView(o);
  if (s->step == 0) {
    const GameObject* link = ObjectView<LinkedEffect>(o)->link;
    if (link) {
      s->x = link->x;
      // The sparkle centre sits 128 above the linked object's y.
      s->y = static_cast<s16>(link->y + 128);
      s->z = link->z;
    }
    s->countdown = 3;
    // It only reads the word: a command may be waiting on it too. A 1 left
    // from an earlier end must not end it, so a start on 1 waits for the
    // word to be cleared first.
    s->step = effectDone == 1 ? kSparkleStale : kSparkleArmed;
  }
  s->countdown = static_cast<s16>(s->countdown - 1);
  if (s->countdown <= 0) {
    for (int i = 0; i < 3; ++i) SpawnConvergingStreak(o, s->x, s->y, s->z);
    // The next burst comes after 0, 1 or 2 more frames; 0 and 1 both fire on the next call.
    s->countdown = static_cast<s16>((ConsoleRand() >> 2) % 3);
  }
  // Any value other than 1 arms the sparkle, so it ends on the first 1 seen after that, in the
  // same call as that frame's streaks.
  if (effectDone != 1)
    s->step = kSparkleArmed;
  else if (s->step == kSparkleArmed)
    Free(o);
}

}  // namespace KS_EDITION_NS
