/*
 * Runs the arc and spark effects, one call a frame per object, each moving through `step`. A
 * volley finds its caster, then for 17 calls spawns a ribbon piece per target while nudging the
 * map camera, then counts on to its end and sets effectDone. A piece picks random bulge amplitudes
 * on its first call and afterwards draws quads between points of ArcPoint's path. The homing
 * volley adds a camera-focus object and a swinging zoom, and its sparks fly such a path to a
 * burst.
 */
#include "logic/effects/arc_volleys.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/sprays.h"
#include "logic/render/animation.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

namespace {

// Indexed by a quad's place in this frame's drawn run, not by its path index, so the sprites rise
// from 79 to 86 and back starting at wherever the tail is.
constexpr s16 kArcSprites[ARC_RIBBON_STEPS] = {79, 80, 81, 82, 83, 84, 85, 86, 86, 85, 84, 83, 82, 81, 80, 79};
constexpr s16 kAreaPalettes[5] = {3, 4, 9, 8, 5};
constexpr s16 kTrailSprite = 212;
constexpr int kArcRibbonHeight = 64;
constexpr int kTrailRibbonHeight = 128;
constexpr int kTrailLast = 31;
// rsin peaks at 4096, so shift 11 lets a ribbon's bulge reach twice its amplitude and shift 12
// lets a trail's reach it once.
constexpr int kArcShift = 11;
constexpr int kTrailShift = 12;
constexpr s16 kHomingSequence[] = {4, 217, 2, 218, 2, 0, 1};
// The spark's last drawn position is step 64, the path's end; head 65 then removes it.
constexpr int kHomingSteps = 64;
constexpr int kHomingBurstStep = 60;
constexpr int kHomingEndStep = 65;

s16 ArcNarrow(int v) { return static_cast<s16>(v); }
ArcVolley* ArcVolleyView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<ArcVolley>(o, where); }
ArcPiece* ArcPieceView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<ArcPiece>(o, where); }

struct ArcStyle {
  u16 pieceKind;
  int startLift;  // above the caster
  int endLift;    // added to the target's height difference
  bool palettes;  // area palettes by target index
};
// Traced through SpawnPiece and ArcPoint, an arc piece runs from 128 above the caster to 240 (128
// + 112) above the target, and a trail piece from 64 above the caster to 128 above the target.
constexpr ArcStyle kArcStyle{KIND_ARC_RIBBON, 128, 112, true};
constexpr ArcStyle kTrailStyle{KIND_TRAIL_ARC_RIBBON, 64, 64, false};

// Added on every call, so the camera keeps drifting for as long as a volley calls it.
void AddCamera(int zoom, int pitch, int yaw) {
  MapCamera.camZoom.vz += zoom;
  MapCamera.camRot.vx = ArcNarrow(MapCamera.camRot.vx + pitch);
  MapCamera.camRot.vy = ArcNarrow(MapCamera.camRot.vy + yaw);
}

// The caster (the unit on the volley's tile), or the volley itself.
void RememberCaster(GameObject* o) {
  // Tiles are 256 units: z >> 8 is the row and x >> 8 the column, so x 773 is column 3.
  GameObject* unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
  ArcVolleyView(o)->caster = unit ? unit : o;
}

void SpawnPiece(const GameObject* caster, const GameObject* target, const ArcStyle& style, s16 palette) {
  GameObject* g = SpawnObject();
  g->kind = style.pieceKind;
  g->x = caster->x;
  g->y = ArcNarrow(caster->y + style.startLift);
  g->z = caster->z;
  ArcPiece* p = ArcPieceView(g);
  p->delta[0] = ArcNarrow(target->x - caster->x);
  p->delta[1] = ArcNarrow(target->z - caster->z);
  p->delta[2] = ArcNarrow(target->y - caster->y + style.endLift);
  p->palette = palette;
}

GameObject* CommandTarget() {
  return UnitAtTile(static_cast<u8>(actionTargetRow), static_cast<u8>(actionTargetColumn));
}

void SpawnAtCommandTarget(GameObject* o, const ArcStyle& style, s16 palette) {
  if (const GameObject* t = CommandTarget()) SpawnPiece(ArcVolleyView(o)->caster, t, style, palette);
}

// Stops at the first entry TargetEntry refuses; an entry on an empty tile is only skipped. The
// trail style passes palette 0, which StartPiece turns into 3.
void SpawnAtListedTargets(GameObject* o, const ArcStyle& style) {
  for (int i = 0; i < EFFECT_TARGETS_READ; ++i) {
    int column = 0, row = 0;
    if (!TargetEntry(i, &column, &row)) break;
    const GameObject* t = UnitAtTile(static_cast<u8>(row), static_cast<u8>(column));
    if (t) SpawnPiece(ArcVolleyView(o)->caster, t, style, style.palettes ? kAreaPalettes[i % 5] : 0);
  }
}

void EndVolley(GameObject* o) {
  o->kind = 0;
  effectDone = 1;
}

// One ribbon quad from path point `a` to `b`, raised by `height`.
void DrawRibbonQuad(GameObject* rec, const SVECTOR& a, const SVECTOR& b, int height, OtToken* ot) {
  SpriteDrawFields* d = Drawn(rec);
  const SVECTOR c[4] = {b, a, {b.vx, ArcNarrow(b.vy + height), b.vz, 0}, {a.vx, ArcNarrow(a.vy + height), a.vz, 0}};
  for (int i = 0; i < 4; ++i) {
    d->corners[3 * i] = c[i].vx;
    d->corners[3 * i + 1] = c[i].vz;
    d->corners[3 * i + 2] = c[i].vy;
  }
  DrawCornerQuadIfShown(ot, rec);
}

// For 384 the sideways amplitudes lie in -383..384 and the upward one in 384..767, given a
// non-negative ConsoleRand; step 1 makes the next call start drawing.
void StartPiece(GameObject* o, int sideways) {
  ArcPiece* p = ArcPieceView(o);
  if (p->palette == 0) p->palette = 3;
  p->amplitude[0] = ArcNarrow(sideways - ConsoleRand() % (2 * sideways));
  p->amplitude[1] = ArcNarrow(384 + ConsoleRand() % 384);
  p->amplitude[2] = ArcNarrow(sideways - ConsoleRand() % (2 * sideways));
  o->step = 1;
}

// The zoom swings up to 256 either way from the saved zoom, the angle moving 32 a call; at angle
// 2048, half a turn, it is back at the saved zoom.
void UpdateHomingZoom(ArcVolley* v) {
  MapCamera.camZoom.vz = v->savedZoom + rsin(v->zoomAngle) / 16;
  v->zoomAngle = ArcNarrow(v->zoomAngle + 32);
}

void PointFocusAtZoom(ArcVolley* v) {
  if (v->focus && v->focus->kind == KIND_CAMERA_FOCUS)
    ObjectView<CameraObject>(v->focus)->distanceOverride = ArcNarrow(MapCamera.camZoom.vz);
}

}  // namespace

// k * 2048 / steps covers half a turn, so the bulge is 0 at both ends: with 16 steps, k 8 gives
// angle 1024, rsin 4096, a bulge of twice the amplitude under shift 11, and half of each delta.
SVECTOR ArcPoint(const GameObject* piece, int k, int steps, int shift) {
  const ArcPiece* p = ObjectView<ArcPiece>(piece);
  const int s = rsin(k * 2048 / steps);
  return SVECTOR{ArcNarrow(piece->x + ((p->amplitude[0] * s) >> shift) + p->delta[0] * k / steps),
                 ArcNarrow(piece->y + ((p->amplitude[1] * s) >> shift) + p->delta[2] * k / steps),
                 ArcNarrow(piece->z + ((p->amplitude[2] * s) >> shift) + p->delta[1] * k / steps), 0};
}

// Step 1 leaves after 17 counted calls, or sooner once fewer than ARC_POOL_GUARD objects are free,
// an exit that does not count its call; step 2 counts on to 39, so after a full 17 it runs 22 more
// calls.
void RunArcVolleyArea(GameObject* o) {
  ArcVolley* v = ArcVolleyView(o);
  switch (o->step) {
    case 0:
      RememberCaster(o);
      o->step = 1;
      break;
    case 1:
      SpawnAtListedTargets(o, kArcStyle);
      AddCamera(12, 8, 0);
      if (CountFreeObjects() < ARC_POOL_GUARD) {
        o->step = 2;
      } else if (++v->counter == ARC_VOLLEY_CALLS) {
        o->step = 2;
      }
      break;
    default:
      AddCamera(12, 8, 0);
      if (++v->counter == 39) EndVolley(o);
      break;
  }
}

// Step 0 and step 1 take separate calls. Step 2 starts at counter 17, sets effectDone on its 20th
// call (36) and ends the volley on its 27th (43).
void RunArcVolleySingle(GameObject* o) {
  ArcVolley* v = ArcVolleyView(o);
  switch (o->step) {
    case 0:
      RememberCaster(o);
      v->palette = EffectPalettes[ConsoleRand() % 4];
      o->step = 1;
      break;
    case 1:
      SpawnAtCommandTarget(o, kArcStyle, v->palette);
      AddCamera(11, 8, 0);
      if (++v->counter == ARC_VOLLEY_CALLS) o->step = 2;
      break;
    default:
      AddCamera(11, 8, 0);
      if (v->counter == 36) effectDone = 1;
      if (v->counter == 43) {
        o->kind = 0;
        return;
      }
      ++v->counter;
      break;
  }
}

// The first call only picks amplitudes. Later calls draw quads from tail to head - 1, then head
// grows by 1 a call to 16 and tail follows it to 16, when the piece goes; with no frame table, or
// gPrimCount at ARC_PRIM_LIMIT, the piece still advances undrawn.
void RunArcRibbon(GameObject* o) {
  if (o->step == 0) {
    StartPiece(o, 384);
    return;
  }
  ArcPiece* p = ArcPieceView(o);
  OtToken* ot = FrameTable();
  if (ot && gPrimCount < ARC_PRIM_LIMIT) {
    GameObject rec{};
    rec.kind = KIND_SPRITE_OBJECT;
    Drawn(&rec)->palette = p->palette;
    int drawn = 0;
    for (int j = p->tail; j < p->head; ++j) {
      const SVECTOR a = ArcPoint(o, j, ARC_RIBBON_STEPS, kArcShift);
      const SVECTOR b = ArcPoint(o, j + 1, ARC_RIBBON_STEPS, kArcShift);
      Drawn(&rec)->spriteId = kArcSprites[drawn++ % ARC_RIBBON_STEPS];
      rec.x = b.vx, rec.y = b.vy, rec.z = b.vz;
      DrawRibbonQuad(&rec, a, b, kArcRibbonHeight, ot);
    }
  }
  if (p->subState == 0) {
    // Reaching all 16 points switches to shrinking, with tail restarting from 0.
    if (++p->head == ARC_RIBBON_STEPS) p->tail = 0, p->subState = 1;
  } else if (++p->tail == ARC_RIBBON_STEPS) {
    o->kind = 0;
  }
}

// Step 0 moves the volley onto the caster and falls through to step 1 in the same call; step 1
// leaves the camera alone. With counter2 starting at 0, step 2 sets effectDone on its 23rd call
// and ends on its 35th.
void RunTrailArcVolleySingle(GameObject* o) {
  ArcVolley* v = ArcVolleyView(o);
  if (o->step == 0) {
    RememberCaster(o);
    o->x = v->caster->x;
    o->y = v->caster->y;
    o->z = v->caster->z;
    o->step = 1;
  }
  if (o->step == 1) {
    SpawnAtCommandTarget(o, kTrailStyle, 0);
    if (++v->counter == ARC_VOLLEY_CALLS) o->step = 2;
    return;
  }
  AddCamera(10, 1, 0);
  if (v->counter2 == 22) effectDone = 1;
  if (v->counter2 == 34) {
    o->kind = 0;
    return;
  }
  ++v->counter2;
}

// The counter rises before the checks, so the pool guard's exit counts its call too; after a full
// 17, step 2 runs 18 calls to reach 35.
void RunTrailArcVolleyArea(GameObject* o) {
  ArcVolley* v = ArcVolleyView(o);
  switch (o->step) {
    case 0:
      RememberCaster(o);
      o->step = 1;
      break;
    case 1:
      SpawnAtListedTargets(o, kTrailStyle);
      AddCamera(9, 8, 16);
      ++v->counter;
      // One way out, whichever reason comes first.
      if (CountFreeObjects() < ARC_POOL_GUARD || v->counter >= ARC_VOLLEY_CALLS) o->step = 2;
      break;
    default:
      AddCamera(9, 8, 16);
      if (++v->counter >= 35) EndVolley(o);
      break;
  }
}

// Each later call draws the quad from point head to head + 2 opaque and, from head 4 on, four echo
// quads behind it, additive with grey 64 / n: 12, 16, 21 and 32 from the farthest to the nearest.
void RunTrailArcRibbon(GameObject* o) {
  if (o->step == 0) {
    StartPiece(o, 640);
    return;
  }
  ArcPiece* p = ArcPieceView(o);
  const int i = p->head;
  if (OtToken* ot = FrameTable()) {
    GameObject rec{};
    rec.kind = KIND_SPRITE_OBJECT;
    SpriteDrawFields* d = Drawn(&rec);
    d->palette = p->palette;
    d->spriteId = kTrailSprite;
    auto quad = [&](int from, u8 blend, int grey) {
      const SVECTOR a = ArcPoint(o, from, TRAIL_ARC_STEPS, kTrailShift);
      const SVECTOR b = ArcPoint(o, from + 2, TRAIL_ARC_STEPS, kTrailShift);
      d->blend = blend;
      rec.x = ArcNarrow((a.vx + b.vx) / 2);
      rec.z = ArcNarrow((a.vz + b.vz) / 2);
      // The mean of a and b, raised by half the ribbon's height: (2a + 2b + 256) / 4 is (a + b) /
      // 2 + 64.
      rec.y = ArcNarrow((2 * a.vy + 2 * b.vy + 2 * kTrailRibbonHeight) / 4);
      const s32 mark = QuadMark();
      DrawRibbonQuad(&rec, a, b, kTrailRibbonHeight, ot);
      if (grey >= 0) RecolourLinkedQuad(mark, static_cast<u8>(grey));
    };
    quad(i, 0, -1);
    if (i >= 4)
      for (int n = 5; n >= 2; --n) quad(i - n, 2, 64 / n);
  }
  if (++p->head == kTrailLast) o->kind = 0;
}

// Step 0 spawns a camera focus aimed at the command target and saves the zoom, then falls through.
// Step 1 runs 41 calls and throws a spark on counter 0, 8, ..., 40 while a unit stands on the
// target tile. Step 2 swings the zoom 24 more calls, until the angle passes 2048 and the zoom is
// back where it was, and ends on its 61st call.
void RunHomingSparkVolley(GameObject* o) {
  ArcVolley* v = ArcVolleyView(o);
  if (o->step == 0) {
    RememberCaster(o);
    GameObject* focus = SpawnAt(o, KIND_CAMERA_FOCUS);
    v->focus = KeptObject(focus);
    CameraObject* c = ObjectView<CameraObject>(focus);
    c->target = CommandTarget();
    c->quadrantMode = 2;
    v->savedZoom = MapCamera.camZoom.vz;
    v->zoomAngle = 0;
    o->step = 1;
  }
  if (o->step == 1) {
    const GameObject* target = CommandTarget();
    if (v->counter % 8 == 0 && target) {
      const GameObject* caster = v->caster;
      GameObject* g = SpawnObject();
      g->kind = KIND_HOMING_SPARK;
      g->x = caster->x;
      g->y = ArcNarrow(caster->y + 128);
      g->z = caster->z;
      ArcPiece* p = ArcPieceView(g);
      p->delta[0] = ArcNarrow(target->x - caster->x);
      p->delta[1] = ArcNarrow(target->z - caster->z);
      p->delta[2] = ArcNarrow(target->y - caster->y);
    }
    UpdateHomingZoom(v);
    PointFocusAtZoom(v);
    if (++v->counter == 41) o->step = 2;
    return;
  }
  if (v->zoomAngle <= 2048) UpdateHomingZoom(v);
  PointFocusAtZoom(v);
  if (++v->counter2 == 61) EndVolley(o);
}

// Sideways amplitudes lie in -255..256 and upward ones in 384..767 for a non-negative ConsoleRand;
// k * 32 equals k * 2048 / 64, so the sprite follows ArcPoint's path for 64 steps and shift 11
// while the spark object itself stays at the start.
void RunHomingSpark(GameObject* o) {
  ArcPiece* p = ArcPieceView(o);
  if (o->step == 0) {
    p->amplitude[0] = ArcNarrow(256 - ConsoleRand() % 512);
    p->amplitude[1] = ArcNarrow(384 + ConsoleRand() % 384);
    p->amplitude[2] = ArcNarrow(256 - ConsoleRand() % 512);
    o->step = 1;
  }
  // The spark's sprite, kept across frames; taken again on a later frame
  // when a full pool had none to give (the flight goes on unseen).
  if (!p->sprite) {
    p->sprite = KeptObject(SpawnObject());
    if (GameObject* s = p->sprite) {
      s->kind = KIND_SPRITE_OBJECT;
      Drawn(s)->animData = kHomingSequence;
      Drawn(s)->shape = 4;
    }
  }
  const int k = p->head;
  GameObject* s = p->sprite;
  const int b = rsin(k * 32);
  if (s) {
    s->x = ArcNarrow(o->x + ((p->amplitude[0] * b) >> 11) + p->delta[0] * k / kHomingSteps);
    s->y = ArcNarrow(o->y + ((p->amplitude[1] * b) >> 11) + p->delta[2] * k / kHomingSteps);
    s->z = ArcNarrow(o->z + ((p->amplitude[2] * b) >> 11) + p->delta[1] * k / kHomingSteps);
    StepAnimation(s);
    if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, s, 0);
  }
  p->head = ArcNarrow(k + 1);
  if (p->head == kHomingBurstStep) {
    GameObject* burst = SpawnObject();
    burst->kind = KIND_SCATTER_BURST;
    // The path's end, the spark's start plus delta, raised a further 208.
    burst->x = ArcNarrow(o->x + p->delta[0]);
    burst->y = ArcNarrow(o->y + p->delta[2] + 208);
    burst->z = ArcNarrow(o->z + p->delta[1]);
    // The arrival burst: the first picture sequence in shape 3, palette 4,
    // opaque, played once where the spark lands.
    SprayEffect* b = ObjectView<SprayEffect>(burst);
    b->type = 0;
    b->burstShape = 3;
    b->palette = 4;
    b->blend = 0;
    b->once = 1;
    b->radius = 0;
  }
  if (p->head == kHomingEndStep) {
    if (s) s->kind = 0;
    o->kind = 0;
    SpawnAt(o, KIND_CAMERA_SHAKE);  // strength 0: the strong shake
  }
}

// Each call closes a quarter of the remaining gap, rounded down: from x 0 toward 400 the spark
// goes 100, 175, 231.
void RunEasingSpark(GameObject* o) {
  EasingSpark* e = ObjectView<EasingSpark>(o);
  o->x = ArcNarrow(o->x + ((e->target[0] - o->x) >> 2));
  o->y = ArcNarrow(o->y + ((e->target[1] - o->y) >> 2));
  o->z = ArcNarrow(o->z + ((e->target[2] - o->z) >> 2));
  SpriteDrawFields* d = Drawn(o);
  // Sprite 89 for life 17..32 and 90 for 1..16; shape 3 at life 32, 4 for 16..31, 5 for 1..15;
  // palette 3 on even life, 4 on odd.
  d->spriteId = ArcNarrow(89 + ((32 - e->life) >> 4));
  d->shape = static_cast<u16>(5 - (e->life >> 4));
  d->palette = ArcNarrow(3 + e->life % 2);
  // Life falls before the test, so a spark started at life 32 is drawn 31 times and is removed on
  // its 32nd call without drawing.
  e->life = ArcNarrow(e->life - 1);
  if (e->life > 0) {
    if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  } else {
    o->kind = 0;
  }
}

}  // namespace KS_EDITION_NS
