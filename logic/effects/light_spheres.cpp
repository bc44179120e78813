// Spheres of light, the spinning cube with its starters and release, and the
// orbiting rings of sparks.
#include "host/start/kernel.h"
#include "logic/effects/light_bands.h"
#include "logic/effects/sparks.h"
#include "logic/effects/streak_columns.h"
#include "logic/render/animation.h"
#include "logic/render/patterned_sprite.h"
#include "logic/render/sprites.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

// The cube angles every spinning cube shares: tilt T, turns U and V.
s16 gCubeTilt, gCubeTurnU, gCubeTurnV = 2048;

namespace light_spheres {

// The expanding sphere ends once its tick reaches this count.
constexpr u16 kSphereFrameEnd = 512;
// The sparkling sphere's streaks start this far out.
constexpr s16 kStreakStartRadius = 256;

GameObject* LinkedUnit(LightEffect* e) {
  // The unit is looked up once and cached in link; it stays null while nothing is on the tile, so
  // the callers end the effect.
  if (!e->link) e->link = LightUnitOnTile(AsObject(e));
  return e->link;
}

void FreeChild(GameObject*& c) {
  // The kind check leaves alone a slot reused by another kind; the reference is cleared either
  // way.
  if (c && c->kind == KIND_SPRITE_OBJECT) c->kind = 0;
  c = nullptr;
}

// The ring spark's record, kept across frames; taken again on a later frame
// when a full pool had none to give.
GameObject* RingSpark(LightEffect* e, const GameObject* at) {
  if (!e->child) {
    e->child = KeptObject(SpawnAt(at, KIND_SPRITE_OBJECT));
    if (e->child) Drawn(e->child)->animData = SparkSequence;
  }
  return e->child;
}

// The cube's sphere record, kept across frames; taken again likewise.
GameObject* CubeSphere(LightEffect* e, const GameObject* at) {
  if (!e->child) {
    e->child = KeptObject(SpawnAt(at, KIND_SPRITE_OBJECT));
    if (!e->child) return nullptr;
    Drawn(e->child)->spriteId = 172;
    Drawn(e->child)->blend = 2;
    Drawn(e->child)->palette = 4;
  }
  return e->child;
}

// A square of half-size s lying flat, turned about x by `tilt` and then
// about y by `turn`, drawn at the position.
void DrawCubeFace(const GameObject* at, int s, s16 tilt, s16 turn, s16 sprite, s16 palette, u8 blend,
                  OtToken* ot) {
  const s16 h = static_cast<s16>(s);
  // Corner pairs 0, 1 and 2, 3 each share an edge, the order the corner-quad drawer gets.
  const SVECTOR flat[4] = {{static_cast<s16>(-h), 0, static_cast<s16>(-h), 0},
                           {h, 0, static_cast<s16>(-h), 0},
                           {static_cast<s16>(-h), 0, h, 0},
                           {h, 0, h, 0}};
  SVECTOR tilted[4], turned[4];
  RotateCornersX(flat, tilted, tilt);
  // The tilt about x is applied first, then the turn about y; swapping them changes the face's
  // orientation.
  RotateCornersY(tilted, turned, turn);
  LightQuad q(sprite, palette, blend);
  for (int i = 0; i < 4; ++i) q.Corner(i, at->x + turned[i].vx, at->y + turned[i].vy, at->z + turned[i].vz);
  q.At(at->x, at->y, at->z);
  DrawCornerQuadAveraged(ot, &q.o);
}

}  // namespace light_spheres

void RunExpandingSphere(GameObject* o) {
  SpriteDrawFields* d = Drawn(o);
  if (o->step == 0) {
    if (IsDummyObject(SnapToUnit(o))) return EndLightEffect(o, true);
    // The sphere is raised 256 above the unit it snapped to.
    o->y = static_cast<s16>(o->y + 256);
    d->spriteId = 207;
    d->blend = 4;
    d->palette = 4;
    o->step = 1;
  }
  // step2 and tick are the object's own fields and are handed to DrawSphere with it.
  o->step2 = static_cast<u16>(o->step2 + 32);
  o->tick = static_cast<u16>(o->tick + 1);
  DrawSphere(o);
  if (o->tick >= light_spheres::kSphereFrameEnd) EndLightEffect(o, true);
}

void RunSparklingSphere(GameObject* o) {
  LightEffect* e = LightView(o);
  if (o->step == 0) {
    GameObject* unit = light_spheres::LinkedUnit(e);
    if (!unit) return EndLightEffect(o, false);
    o->x = unit->x, o->y = unit->y, o->z = unit->z;
    e->angle = 0;
    o->step = 1;
  }
  // The sphere is drawn through a record of its own each frame, so nothing
  // is left behind when the effect is freed by kind.
  e->angle = static_cast<s16>(e->angle + 32);
  // The streak closes in on the point above the unit from radius 256
  // instead of its own 1280.
  SpawnConvergingStreak(o, o->x, o->y + 128, o->z, light_spheres::kStreakStartRadius);
  // The record lives on the stack and is drawn at once, so it never takes a pool slot.
  GameObject sphere{};
  sphere.kind = KIND_SPRITE_OBJECT;
  sphere.x = o->x, sphere.y = static_cast<s16>(o->y + 128), sphere.z = o->z;
  sphere.tick = 64;
  sphere.param = 64;
  sphere.step2 = static_cast<u16>(e->angle);
  Drawn(&sphere)->spriteId = 197;
  Drawn(&sphere)->palette = 3;
  Drawn(&sphere)->blend = 1;
  DrawSphere(&sphere);
}

void RunOrbitingRings(GameObject* o) {
  LightEffect* e = LightView(o);
  // countdown is the frames before the sparks start leaving; a spawner's 0 becomes 256.
  s16& countdown = e->value[0];
  s16* target = &e->value[1];
  s16& departed = e->value[4];
  s16& timer = e->value[5];
  if (o->step == 2) {
    light_spheres::FreeChild(e->child);
    return EndLightEffect(o, false);
  }
  GameObject* unit = light_spheres::LinkedUnit(e);
  if (!unit) return EndLightEffect(o, false);
  if (o->step == 0) {
    // The departing sparks all head for one point 768 along x from the unit.
    target[0] = static_cast<s16>(unit->x + 768), target[1] = unit->y, target[2] = unit->z;
    light_spheres::RingSpark(e, unit);
    if (countdown == 0) countdown = 256;
    e->sub = 0;
    departed = timer = 0;
    o->step = 1;
  }
  o->x = unit->x, o->y = unit->y, o->z = unit->z;
  // A record missed earlier is asked for again here; without one the ring only spawns departing
  // sparks.
  GameObject* c = light_spheres::RingSpark(e, unit);
  if (c) StepAnimation(c);
  // When all 16 positions have departed, the effect ends on the next frame.
  if (e->sub == 1 && departed > 15) {
    o->step = 2;
    return;
  }
  const int p = e->angle;
  // Radius and tilt both follow the sine of the ring's phase, so the rings breathe and rock as
  // they turn.
  const int r = 192 + TrigScale(48, rsin(p));
  const int b = TrigScale(512, rsin(p));
  int departing = -1;
  if (e->sub == 0) {
    if (--countdown <= 0) e->sub = 1, timer = 0;
  } else {
    // One position departs every 4 frames, so all 16 are gone 64 frames after the countdown ends.
    if (timer % 4 == 0) departing = departed++;
    ++timer;
  }
  OtToken* ot = FrameTable();
  for (int i = 0; i < 16; ++i) {
    // 16 positions 256 apart make a full turn; the second ring mirrors the first's elevation.
    const int az = p + 256 * i;
    const int el = TrigScale(rsin(az), b);
    for (int ring = 0; ring < 2; ++ring) {
      SVECTOR v;
      VectorFromAngles(&v, r, ring == 0 ? el : -el, az);
      const s16 px = static_cast<s16>(o->x + v.vx), py = static_cast<s16>(o->y + v.vy + 128),
                pz = static_cast<s16>(o->z + v.vz);
      const s16 palette = ring == 0 ? 3 : 4;
      // A departing position spawns a seeking spark on each ring, two per index.
      if (i == departing) {
        GameObject* s = SpawnObject();
        s->kind = KIND_SEEKING_SPARK;
        s->x = px, s->y = py, s->z = pz;
        Spark* sp = ObjectView<Spark>(s);
        sp->palette = palette;
        sp->target[0] = target[0], sp->target[1] = target[1], sp->target[2] = target[2];
        sp->step2 = 2;
        sp->life = 32;
        sp->animData = SparkSequence;
      }
      // The single spark record is moved to each remaining position and drawn there, up to 32
      // times a frame.
      if (i < departed || !ot || !c) continue;
      c->x = px, c->y = py, c->z = pz;
      Drawn(c)->palette = palette;
      DrawSpriteIfShown(ot, c, 0);
    }
  }
  e->angle = static_cast<s16>(p + 48);
}

void RunSpinningCube(GameObject* o) {
  using namespace light_spheres;
  LightEffect* e = LightView(o);
  // growth is set by the starter: 2 per frame for the slow kind (128 frames to full size), else 64
  // (4 frames).
  s16& growth = e->value[0];
  s16& size = e->radius;
  if (o->step == 2) {
    FreeChild(e->child);
    return EndLightEffect(o, false);
  }
  GameObject* unit = e->link;
  if (!unit) return EndLightEffect(o, false);  // started without its unit: nothing to spin round
  // Steps above 2 leave the cube idle.
  if (o->step > 2) return;
  const bool firstFrame = o->step == 0;
  if (firstFrame) {
    // The shared angles restart on each cube's first frame.
    gCubeTilt = 0, gCubeTurnU = 0, gCubeTurnV = 2048;
    CubeSphere(e, o);
    e->sub = 0;
    size = 0;
    o->step = 1;
  }
  FillSpriteWithPattern(1984, 384, 64, 64, 1536, 256, gCubeTilt % 32, gCubeTurnU % 32, 25, 0);
  o->x = unit->x, o->y = static_cast<s16>(unit->y + 256), o->z = unit->z;
  GameObject* sphere = CubeSphere(e, o);
  int s = 256;
  switch (e->sub) {
    case 0:
      // The size drawn is the one before this frame's growth; growth caps at 256.
      s = size;
      size = static_cast<s16>(size + growth);
      if (size > 255) e->sub = 1, size = 256;
      break;
    case 1:
      s = size;
      break;
    // Sub 2 comes from RunCubeRelease; shrinking 2 per frame from 256 takes 128 frames before step
    // 2 frees the cube.
    case 2:
      s = size;
      size = static_cast<s16>(size - 2);
      if (size < 1) o->step = 2;
      break;
    default:
      break;
  }
  if (OtToken* ot = FrameTable()) {
    // The faces use blend 2 on the first frame and 0 afterwards.
    const u8 blend = firstFrame ? 2 : 0;
    DrawCubeFace(o, s, gCubeTilt, gCubeTurnU, 25, 3, blend, ot);
    DrawCubeFace(o, s, gCubeTilt, gCubeTurnV, 25, 4, blend, ot);
    FillSpriteWithPattern(1792, 384, 64, 64, 1664, 384, gCubeTilt % 32, gCubeTurnU % 32, 26, 0);
    // The third face is drawn flat and unturned, with the pattern just filled into sprite 26.
    DrawCubeFace(o, s, 0, 0, 26, 4, 0, ot);
  }
  gCubeTurnU = static_cast<s16>(gCubeTurnU + 8);
  gCubeTilt = static_cast<s16>(gCubeTilt + 16);
  gCubeTurnV = static_cast<s16>(gCubeTurnV - 16);
  // Without a sphere record the cube's faces are still drawn.
  if (!sphere) return;
  sphere->x = o->x, sphere->y = o->y, sphere->z = o->z;
  sphere->tick = static_cast<u16>(s);
  // The sphere's param swings between s / 2 and 3s / 2 at eight times the tilt rate.
  sphere->param = static_cast<u16>(s + TrigScale(rsin(8 * gCubeTilt), s / 2));
  sphere->step2 = static_cast<u16>(gCubeTilt);
  Drawn(sphere)->palette = 4;
  DrawSphere(sphere);
}

void RunCubeStarter(GameObject* o) {
  LightEffect* e = LightView(o);
  GameObject* unit = light_spheres::LinkedUnit(e);
  if (!unit) return EndLightEffect(o, false);
  if (o->step == 0) {
    // The first frame only places the starter; the cube is spawned on the second.
    o->x = unit->x, o->y = static_cast<s16>(unit->y + 256), o->z = unit->z;
    o->step = 1;
    return;
  }
  GameObject* cube = SpawnAt(o, KIND_SPINNING_CUBE);
  LightView(cube)->link = unit;
  LightView(cube)->value[0] = static_cast<s16>(o->kind == KIND_CUBE_STARTER_SLOW ? 2 : 64);
  o->kind = 0;
}

void RunCubeRelease(GameObject* o) {
  for (GameObject& c : ObjectPool)
    if (c.kind == KIND_SPINNING_CUBE) {
      // Only the first spinning cube in the pool is advanced, and only in step 1: a growing cube
      // goes to holding, a holding one starts shrinking.
      if (c.step == 1) LightView(&c)->sub = static_cast<s16>(LightView(&c)->sub + 1);
      break;
    }
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
