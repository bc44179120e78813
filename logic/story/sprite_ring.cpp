/*
 * Holds three behaviours. The ring layer (303) spawns one flame (304) a frame around a centre
 * until a full turn is laid, shaking the camera's height meanwhile. Flames start out of step. Ring
 * flames close in to an inner radius while the event stage is 1 and fade out once it is 2. Kind
 * 661 flames stay where they are. The orbit (673) saves the camera and flies the eye in, then
 * circles a drifting aim point with a sprite anchor as the followed actor. It then eases back to
 * the saved pose.
 */
#include "logic/story/sprite_ring.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/turn_words.h"
#include "logic/core/game_state.h"
#include "logic/effects/effect_common.h"
#include "logic/render/animation.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

namespace sprite_ring {

constexpr u16 kFlameShape = 7;
// Flames 105..112 looping in shape 7, shown 1, 3 or 2 calls a frame.
constexpr s16 kFlameFast[] = {kFlameShape, 105, 1, 106, 1, 107, 1, 108, 1, 109, 1, 110, 1, 111, 1, 112, 1, 0, 1};
constexpr s16 kFlameSlow[] = {kFlameShape, 105, 3, 106, 3, 107, 3, 108, 3, 109, 3, 110, 3, 111, 3, 112, 3, 0, 1};
constexpr s16 kFlameMid[] = {kFlameShape, 105, 2, 106, 2, 107, 2, 108, 2, 109, 2, 110, 2, 111, 2, 112, 2, 0, 1};
// BurnFlame picks one of these three at random for each flame.
constexpr const s16* kFlames[3] = {kFlameFast, kFlameSlow, kFlameMid};
// 32 wide and 64 tall, standing on its base point (geometry units).
constexpr SpriteShape kStandingFlame = {{{-16, -64, 0, 0}, {16, -64, 0, 0}, {-16, 0, 0, 0}, {16, 0, 0, 0}}};
constexpr u8 kFlameBlend = 2;
// The jitter is ConsoleRand() % 24 - 12, which is -12 to 11 for a non-negative random value.
constexpr int kShake = 24;
// The orbit's flight.
constexpr s16 kEyeStart[3] = {27648, 2048, 1024};
constexpr s16 kAimStart[3] = {15360, 640, 1024};
constexpr int kApproachX = -128, kApproachY = 16;
constexpr int kOrbitRadius = 4096;
// The aim drifts 64 a frame in x and stops at 1792; from 15360 that takes 212 frames.
constexpr int kAimDrift = -64, kAimLeast = 1792;
constexpr int kEyeSink = -4;
constexpr int kOrbitTurn = -8;

s8 Stage() { return static_cast<s8>(gState.mapEventBytes[MAP_EVENT_STAGE]); }

// ---- 303 ------------------------------------------------------------------

void LayRing(GameObject* o) {
  // On the first call the ring takes its centre from the link, clears the event stage and saves
  // the camera height.
  SpriteRing* r = ObjectView<SpriteRing>(o);
  if (r->step == 0) {
    r->step = 1;
    if (const GameObject* l = r->link) {
      r->x = l->x;
      r->y = l->y;
      r->z = l->z;
    }
    r->angle = 0;
    gState.mapEventBytes[MAP_EVENT_STAGE] = 0;
    r->savedCamY = MapCamera.camPos.vy;
  }
  GameObject* s = SpawnObject();
  if (!IsDummyObject(s)) {  // a full pool leaves a gap in the ring
    s->kind = KIND_RING_SPRITE;
    RingSprite* f = ObjectView<RingSprite>(s);
    // Each flame is placed half a turn on from r->angle: at angle 0 the cosine is -4096, so the
    // first flame lands at the centre's x minus RING_RADIUS.
    const int a = r->angle + 2048;
    f->x = static_cast<s16>(r->x + ((rcos(a) * RING_RADIUS) >> 12));
    f->z = static_cast<s16>(r->z + ((rsin(a) * RING_RADIUS) >> 12));
    f->y = TileHeightAt(TileOf(f->z), TileOf(f->x));
    f->centreX = r->x;
    f->centreY = r->y;
    f->centreZ = r->z;
    f->radius = RING_RADIUS;
    f->blend = kFlameBlend;
    f->ringAngle = static_cast<s16>(a);
  }
  r->angle = static_cast<s16>(r->angle + RING_ANGLE_STEP);
  // The saved height is restored before each jitter, so jitter never builds up. The frame that
  // finishes the ring leaves it at the saved value.
  MapCamera.camPos.vy = r->savedCamY;
  if (r->angle <= 4096)
    MapCamera.camPos.vy = static_cast<s16>(MapCamera.camPos.vy + ConsoleRand() % kShake - kShake / 2);
  else
    o->kind = 0;
}

// ---- 304, 661 -------------------------------------------------------------

// One draw in the standing shape; true when a quad was linked.
bool DrawFlame(GameObject* o) {
  // Shape 7 is swapped for the standing shape only for this draw and put back afterwards, so other
  // draws of shape 7 keep its usual corners.
  SpriteShape& shape = *SpriteShapes[kFlameShape];
  const SpriteShape saved = shape;
  shape = kStandingFlame;
  StepAnimation(o);
  const s32 mark = QuadMark();
  if (OtToken* ot = FrameTable()) DrawSpriteInWindow(ot, o, 0);
  shape = saved;
  return gPrimCount > mark;
}

void BurnFlame(GameObject* o) {
  RingSprite* f = ObjectView<RingSprite>(o);
  const bool onRing = f->kind == KIND_RING_SPRITE;
  switch (f->step) {
    case 0:
      f->step = 1;
      // Gives -1 to 3 for a non-negative random value. A value of 0 or less skips the wait and
      // sets up the animation at once.
      f->countdown = static_cast<u16>(ConsoleRand() % 5 - 1);
      if (static_cast<s16>(f->countdown) > 0) return;
      break;
    case 1:
      f->countdown = static_cast<u16>(f->countdown - 1);
      if (static_cast<s16>(f->countdown) > 0) return;
      break;
    case 3:
      if (onRing) {
        // While the stage is 1, the radius shrinks by 1 a frame down to RING_INNER_RADIUS.
        // Position is recomputed from the fixed ring angle, at the centre's height rather than the
        // tile height used when it was laid.
        if (Stage() == 1) f->radius = static_cast<s16>(f->radius - 1 <= RING_INNER_RADIUS ? RING_INNER_RADIUS : f->radius - 1);
        f->x = static_cast<s16>(f->centreX + ((rcos(f->ringAngle) * f->radius) >> 12));
        f->z = static_cast<s16>(f->centreZ + ((rsin(f->ringAngle) * f->radius) >> 12));
        f->y = f->centreY;
        if (Stage() == 2) {
          f->step = 4;
          f->countdown = RING_FADE_START;
        }
      }
      DrawFlame(o);
      return;
    case 4: {
      const s32 mark = QuadMark();
      DrawFlame(o);
      // The quad linked after the mark is recoloured to the countdown, which falls by 4 a frame
      // from RING_FADE_START; the flame is freed once it is zero or less.
      RecolourLinkedQuad(mark, static_cast<u8>(f->countdown));
      f->countdown = static_cast<u16>(f->countdown - 4);
      if (static_cast<s16>(f->countdown) <= 0) o->kind = 0;
      return;
    }
    default:
      return;
  }
  // Step 2: a flame sequence of its own, started out of step with the others.
  f->animData = kFlames[ConsoleRand() % 3];
  if (onRing) {
    for (int n = ConsoleRand() % 5; n > 0; --n) StepAnimation(o);
  } else {
    f->blend = kFlameBlend;
  }
  f->step = 3;
}

// ---- 673 ------------------------------------------------------------------

void FollowAim(CameraOrbit* c) {
  // Moves the anchor, the followed actor, to the aim point. With no anchor, nothing follows.
  if (!c->anchor) return;
  c->anchor->x = c->aimX;
  c->anchor->y = c->aimY;
  c->anchor->z = c->aimZ;
}

// The eye moves -128 in x and +16 in y each frame for ORBIT_APPROACH_FRAMES. It then starts
// circling at radius 4096 from angle 0.
void Approach(GameObject* o) {
  CameraOrbit* c = ObjectView<CameraOrbit>(o);
  c->x = static_cast<s16>(c->x + kApproachX);
  c->y = static_cast<s16>(c->y + kApproachY);
  EaseAimCamera(o);
  FollowAim(c);
  c->counter = static_cast<u16>(c->counter + 1);
  if (c->counter < ORBIT_APPROACH_FRAMES) return;
  c->step = 3;
  c->angle = 0;
  c->radius = kOrbitRadius;
}

// The radius goes through three phases. From 4096 it shrinks 64 a frame to 1344 (43 frames). It
// then grows 96 a frame to 6144 (50 frames), shrinks 16 a frame to 4224 (120 frames), and holds.
// The angle turns -8 and the eye sinks 4 each frame.
void Circle(GameObject* o) {
  CameraOrbit* c = ObjectView<CameraOrbit>(o);
  c->x = static_cast<s16>(c->aimX + ((c->radius * rcos(c->angle)) >> 12));
  c->z = static_cast<s16>(c->aimZ + ((c->radius * rsin(c->angle)) >> 12));
  c->aimX = static_cast<s16>(c->aimX + kAimDrift < kAimLeast ? kAimLeast : c->aimX + kAimDrift);
  c->y = static_cast<s16>(c->y + kEyeSink);
  switch (c->radiusPhase) {
    case 0:
      c->radius = static_cast<s16>(c->radius - 64);
      if (c->radius < 1409) c->radiusPhase = 1;
      break;
    case 1:
      c->radius = static_cast<s16>(c->radius + 96);
      if (c->radius >= 6144) c->radiusPhase = 2;
      break;
    case 2:
      c->radius = static_cast<s16>(c->radius - 16);
      if (c->radius < 4225) c->radiusPhase = 3;
      break;
    default:
      break;
  }
  EaseAimCamera(o);
  FollowAim(c);
  c->angle = static_cast<s16>(c->angle + kOrbitTurn);
  c->counter = static_cast<u16>(c->counter + 1);
  if (c->counter < ORBIT_END_COUNT) return;
  c->step = 4;
  // The counter is reset so step 4 counts ORBIT_RETURN_FRAMES from zero.
  c->counter = 0;
}

void FlyOrbit(GameObject* o) {
  CameraOrbit* c = ObjectView<CameraOrbit>(o);
  switch (c->step) {
    case 0: {
      SaveCamera(&c->pose);
      c->step = 1;
      c->x = kEyeStart[0];
      c->y = kEyeStart[1];
      c->z = kEyeStart[2];
      c->aimX = kAimStart[0];
      c->aimY = kAimStart[1];
      c->aimZ = kAimStart[2];
      battleEventBusy = 1;
      IssueSoundCommand(ORBIT_SOUND);
      GameObject* a = SpawnObject();
      // A full pool leaves no anchor, and followActor is left as it was.
      if (!IsDummyObject(a)) {
        a->kind = KIND_SPRITE_OBJECT;
        c->anchor = a;
        gState.followActor = a;
        FollowAim(c);
      }
      AimCamera(o);
      break;
    }
    case 1:
      EaseAimCamera(o);
      FollowAim(c);
      c->step = 2;
      // Step 1 also runs Approach, so the approach count starts in this same frame.
      Approach(o);
      break;
    case 2:
      Approach(o);
      break;
    case 3:
      Circle(o);
      break;
    case 4:
      EaseCamera(&c->pose, 3);
      c->counter = static_cast<u16>(c->counter + 1);
      if (c->counter >= ORBIT_RETURN_FRAMES) c->step = 5;
      break;
    case 5:
      RestoreCamera(&c->pose);
      gState.followActor = nullptr;
      c->step = 6;
      break;
    default:
      // Step 6 frees the orbit.
      o->kind = 0;
      break;
  }
  // The scene camera must not turn the view back.
  gState.sceneYaw = MapCamera.camRot.vy;
}

}  // namespace sprite_ring

void RunSpriteRing(GameObject* o) { sprite_ring::LayRing(o); }
void RunRingSprite(GameObject* o) { sprite_ring::BurnFlame(o); }
void RunCameraOrbit(GameObject* o) { sprite_ring::FlyOrbit(o); }

}  // namespace KS_EDITION_NS
