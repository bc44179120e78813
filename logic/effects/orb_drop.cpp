/*
 * Runs a drop that grows an orb over a unit, lifts it high with the camera following, then swings
 * it down toward the command's target tile while sparkles climb around the start point.
 * RunRisingOrbDrop holds the orb, the sparkles and a camera focus through kept pointers and walks
 * steps 2 to 5. It uses one counter, rise, for the orb's size and height, and a second, drop, for
 * the fall. effectDone is set a few frames before the orb and the drop are freed. Each sparkle
 * checks its parent every frame and, once the parent is gone or no longer a rising orb drop, sends
 * itself to step 99, freeing its picture record with it.
 */
#include "logic/effects/orb_drop.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/orb_mesh.h"
#include "logic/render/animation.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace orb_drop {

constexpr s16 kStartSize = 384;
constexpr int kRiseEnd = 89;
constexpr int kFocusAt = 80;
constexpr int kLiftEnd = 180;
constexpr s16 kDropFrames = 45;
constexpr int kDoneAt = 6;
constexpr int kSparkleRadius = 96;
constexpr int kClimbTop = 767;
// Handed to StepAnimation as each sparkle record's animData.
constexpr s16 kSparkleSequence[] = {5, 126, 2, 127, 2, 128, 2, 129, 2, 0, 1};

// Turns the orb's three a fields by +12, -7 and +3 a frame.
void SpinOrb(GameObject* orb) {
  DeformedOrb* d = ObjectView<DeformedOrb>(orb);
  d->a1 = static_cast<s16>(d->a1 + 12);
  d->a2 = static_cast<s16>(d->a2 - 7);
  d->a3 = static_cast<s16>(d->a3 + 3);
}

// The camera position is the orb's position divided by 8, with x and z negated; the yaw also gains
// 16 a frame.
void FollowOrb(const GameObject* orb) {
  MapCamera.camPos.vx = static_cast<s16>(-(orb->x >> 3));
  MapCamera.camPos.vy = static_cast<s16>(orb->y >> 3);
  MapCamera.camPos.vz = static_cast<s16>(-(orb->z >> 3));
  MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy + 16);
}

// Each climb restarts the record's animation from height 0, at a random angle 0..4095 and speed
// 50..109.
void StartClimb(OrbitingSparkle* s) {
  if (s->record) Drawn(s->record)->animStarted = 0;
  s->climb = 0;
  s->angle = static_cast<s16>(ConsoleRand() % 4096);
  s->speed = static_cast<s16>(50 + ConsoleRand() % 60);
}

// The orb, driven wholly by the drop (its position and size are set every
// frame); a full pool leaves it missing, and it is asked for again on the
// next frame. Null meanwhile.
GameObject* DropOrb(GameObject* o, OrbDrop* d) {
  if (d->orb) return d->orb;
  GameObject* orb = KeptObject(SpawnObject());
  if (!orb) return nullptr;
  orb->kind = KIND_DEFORMED_ORB;
  orb->x = o->x;
  orb->y = static_cast<s16>(o->y + ORB_DROP_LIFT);
  orb->z = o->z;
  ObjectView<DeformedOrb>(orb)->size = kStartSize;
  return d->orb = orb;
}

// The lift ends: the orb's height (orbY) over the target and the target's
// offsets.
void AimDrop(GameObject* o, OrbDrop* d, int orbY) {
  // The default target is the tile's centre; column 3, for example, gives 3 × 256 + 128 = 896. A
  // unit on the tile overrides all three coordinates.
  int tx = (actionTargetColumn << 8) + 128, tz = (actionTargetRow << 8) + 128;
  int ty = TileHeightAt(actionTargetRow, actionTargetColumn);
  if (const GameObject* unit = UnitAtTile(static_cast<u8>(actionTargetRow), static_cast<u8>(actionTargetColumn)))
    tx = unit->x, ty = unit->y, tz = unit->z;
  d->dx = static_cast<s16>(tx - o->x);
  d->dz = static_cast<s16>(tz - o->z);
  const int fall = static_cast<s16>(orbY) - ty;
  // fall divides the x and z offsets on every drop frame, so 0 becomes 1.
  d->fall = static_cast<s16>(fall == 0 ? 1 : fall);
  d->reached = 0;
  d->drop = kDropFrames;
}

}  // namespace orb_drop

namespace orb_drop {

void RunRisingOrbDrop(GameObject* o) {
  OrbDrop* d = ObjectView<OrbDrop>(o);
  if (o->step == 0) {
    SnapToUnit(o);
    DropOrb(o, d);
    for (GameObject*& s : d->sparkle) {
      GameObject* sparkle = SpawnAt(o, KIND_ORBITING_SPARKLE);
      ObjectView<OrbitingSparkle>(sparkle)->parent = o;
      s = KeptObject(sparkle);
    }
    // Step 1 is never used by the drop; step 0 goes straight to 2.
    o->step = 2;
  }
  GameObject* orb = DropOrb(o, d);
  GameObject scratch{};  // stands in for a missing orb: what is set on it goes nowhere
  if (!orb) orb = &scratch;
  DeformedOrb* view = ObjectView<DeformedOrb>(orb);
  switch (o->step) {
    case 2:
      MapCamera.camZoom.vz += 3;
      MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy + 16);
      SpinOrb(orb);
      // The orb grows 3 per rise count, reaching 267 over the 90 frames rise takes to pass 89.
      view->size = static_cast<s16>(3 * d->rise);
      orb->x = o->x, orb->y = static_cast<s16>(o->y + ORB_DROP_LIFT), orb->z = o->z;
      d->rise = static_cast<s16>(d->rise + 1);
      // The focus is created only for a real orb.
      if (d->rise == kFocusAt && d->orb) d->focus = KeptObject(SpawnCameraFocus(d->orb, 3, 0));
      if (d->rise > kRiseEnd) {
        for (GameObject* s : d->sparkle)
          if (s && s->kind == KIND_ORBITING_SPARKLE) s->step = 99;
        if (d->focus && d->focus->kind == KIND_CAMERA_FOCUS) d->focus->kind = 0;
        d->rise = 0;
        o->step = 3;
      }
      break;
    case 3:
      SpinOrb(orb);
      view->size = static_cast<s16>(270 - d->rise / 3);
      // rise climbs 2 a frame from 0 to 180, raising the orb's offset by 64 a frame and shrinking
      // it from 270 to 210.
      orb->y = static_cast<s16>(o->y + ORB_DROP_LIFT + 32 * d->rise);
      FollowOrb(orb);
      MapCamera.camRot.vx = static_cast<s16>(MapCamera.camRot.vx + ((1024 - MapCamera.camRot.vx) >> 5));
      d->rise = static_cast<s16>(d->rise + 2);
      if (d->rise >= kLiftEnd) {
        AimDrop(o, d, orb->y);
        o->step = 4;
      }
      break;
    case 4: {
      SpinOrb(orb);
      d->rise = static_cast<s16>(d->rise - 4);
      view->size = static_cast<s16>(270 - d->rise / 3);
      const int left = d->fall - d->reached;
      orb->x = static_cast<s16>(o->x + d->dx * left / d->fall);
      orb->z = static_cast<s16>(o->z + d->dz * left / d->fall);
      // reached follows fall × cos((45 - drop) × 26): equal to fall on the first drop count, near
      // 0 around drop 6 where the angle nears 1024, and below 0 once the angle passes 1024 in the
      // last frames.
      d->reached = static_cast<s16>(d->fall * rcos((kDropFrames - d->drop) * 26) / 4096);
      orb->y = static_cast<s16>(o->y + d->reached);
      FollowOrb(orb);
      d->drop = static_cast<s16>(d->drop - 1);
      // effectDone rises when drop reaches 6, shortly before the fall's end; the drop moves to
      // step 5 when drop reaches -1, after 46 fall frames.
      if (d->drop == kDoneAt) effectDone = 1;
      if (d->drop == -1) o->step = 5;
      break;
    }
    default:
      // The orb is freed with the drop; the sparkles were already sent to step 99 at the end of
      // step 2.
      if (d->orb) d->orb->kind = 0;
      o->kind = 0;
      break;
  }
}

}  // namespace orb_drop

void RunRisingOrbDrop(GameObject* o) { orb_drop::RunRisingOrbDrop(o); }

namespace orb_drop {

void RunOrbitingSparkle(GameObject* o) {
  OrbitingSparkle* s = ObjectView<OrbitingSparkle>(o);
  // Checked every frame, so a sparkle leaves on the frame its parent goes, whatever step it was
  // in.
  if (!s->parent || s->parent->kind != KIND_RISING_ORB_DROP) o->step = 99;  // no drop to circle: gone
  switch (o->step) {
    case 0:
      o->x = s->parent->x, o->y = s->parent->y, o->z = s->parent->z;
      // The picture is a separate kept record; the sparkle itself holds only the centre, copied
      // from the parent once here.
      s->record = KeptObject(SpawnObject());
      if (!s->record) {
        o->kind = 0;  // no room for its picture: the sparkle is simply missing
        return;
      }
      s->record->kind = KIND_SPRITE_OBJECT;
      Drawn(s->record)->animData = kSparkleSequence;
      StartClimb(s);
      o->step = 1;
      return;
    case 1:
      // Step 1 picks a fresh angle and speed and moves to drawing.
      StartClimb(s);
      o->step = 2;
      return;
    case 99:
      if (s->record) s->record->kind = 0;
      o->kind = 0;
      return;
    default: {
      // record is always set here, because step 0 frees the sparkle when it cannot get one.
      GameObject* r = s->record;
      // The picture sits 96 from the sparkle's fixed centre at the climb's angle and rises by
      // speed each frame; at speed 50 it passes 767 after 16 frames and starts a new climb.
      r->x = static_cast<s16>(o->x + rcos(s->angle) * kSparkleRadius / 4096);
      r->y = static_cast<s16>(o->y + s->climb);
      r->z = static_cast<s16>(o->z + rsin(s->angle) * kSparkleRadius / 4096);
      StepAnimation(r);
      if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, r, 0);
      s->climb = static_cast<s16>(s->climb + s->speed);
      if (s->climb > kClimbTop) o->step = 1;
      return;
    }
  }
}

}  // namespace orb_drop

void RunOrbitingSparkle(GameObject* o) { orb_drop::RunOrbitingSparkle(o); }

}  // namespace KS_EDITION_NS
