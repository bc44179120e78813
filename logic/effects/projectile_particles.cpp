/*
 * Runs the projectile burst and the small particles that other effects start, one handler per
 * object kind, each called once a frame with its object. Each handler keeps its progress in the
 * object's `step` field, sets up on step 0 and removes itself by setting its kind to 0. Several
 * handlers draw through one spare sprite record, moving it between draws so it appears in many
 * places in a frame. The bursting projectile and the charge emitters are linked through the shared
 * `effectDone` flag: the projectile sets it to 1 as it ends, and the emitters wait for it.
 */
#include "logic/effects/projectile_particles.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/object_views.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/sparks.h"
#include "logic/effects/streak_columns.h"
#include "logic/render/animation.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace {

// Frame lists handed to StartSequence; RunDriftingSpark picks between the fast and slow spark
// lists, and kEasingMoteSequence matches kProjectileSequence in all but its first entry.
constexpr s16 kProjectileSequence[] = {4, 100, 3, 101, 3, 102, 3, 103, 3, 104, 3, 0, 1};
constexpr s16 kFlightSequence[] = {0, 89, 2, 90, 2, 91, 2, 92, 2, 93, 2, 94, 2, 95, 2, 96, 2, 97, 2, 98, 2, 99, 2, 0, 1};
constexpr s16 kBouncedSequence[] = {0, 113, 2, 114, 2, 115, 2, 116, 2, 117, 2, 118, 2, 119, 2, 120, 2, 121, 2, 122, 2, 0, 1};
constexpr s16 kFastSparkSequence[] = {4, 89, 1, 90, 1, 91, 1, 92, 1, 93, 1, 94, 1, 95, 1, 96, 1, 97, 1, 98, 1, 99, 1, 0, 0};
constexpr s16 kSlowSparkSequence[] = {3, 89, 2, 90, 2, 91, 2, 92, 2, 93, 2, 94, 2, 95, 2, 96, 2, 97, 2, 98, 2, 99, 2, 0, 0};
constexpr s16 kOneShotSequence[] = {0, 67, 1, 68, 1, 69, 1, 70, 1, 71, 1, 72, 1, 73, 1, 0, 0};
constexpr s16 kEasingMoteSequence[] = {SHAPE_EFFECT, 100, 3, 101, 3, 102, 3, 103, 3, 104, 3, 0, 1};

// Rise per frame at the start of the flight, and the change added to it each frame: 96, 88, … 0,
// so the projectile climbs for twelve frames before the speed turns negative.
constexpr int kProjectileSpeed = 96;
constexpr int kProjectileGravity = -8;
// The projectile counts as landed once it is within this height above the tile under the cursor.
constexpr int kLandingReach = 63;
constexpr int kLandedFrames = 8;
// Eight pieces with angles 512 apart (128 × 4) cover the full 4096 turn.
constexpr int kPiecesPerRing = 8;
constexpr int kDebrisLandings = 5;
constexpr int kOrbitRadius = 64;
constexpr int kChargeLinger = 32;

ProjectilePiece* PieceView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<ProjectilePiece>(o, where); }
MovingPiece* PieceMotion(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<MovingPiece>(o, where); }

// Draws nothing on a frame with no ordering table.
void DrawPiece(GameObject* o) {
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
}

// Setting animState to 1 restarts the sequence for the object's next StepAnimation.
void StartSequence(GameObject* o, const s16* sequence) {
  SpriteDrawFields* d = Drawn(o);
  d->animData = sequence;
  d->animState = 1;
}

// A record kept across frames; null when the pool is full.
GameObject* SpawnRecord(const GameObject* at, const s16* sequence) {
  GameObject* r = KeptObject(SpawnAt(at, KIND_SPRITE_OBJECT));
  if (r && sequence) StartSequence(r, sequence);
  return r;
}

// Turns the map camera a little every frame of the flight; the zoom also grows while rings are
// shed and after landing.
void TurnProjectileCamera(bool zoom) {
  MapCamera.camRot.vx = static_cast<s16>(MapCamera.camRot.vx + 4);
  MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy + 16);
  if (zoom) MapCamera.camZoom.vz += 4;
}

// A ring of pieces from where the projectile is.
void ShedRing(GameObject* o) {
  for (int i = 0; i < kPiecesPerRing; ++i) {
    GameObject* p = SpawnAt(o, KIND_BOUNCING_DEBRIS);
    MovingPiece* m = PieceMotion(p);
    // The height shifts each ring's start angle so that rings shed at different heights differ.
    // Example at y 0: piece 2 gets angle 1024, a quarter turn, so rcos 0 and rsin 4096 give
    // velocity (0, 32, 32).
    const int a = (o->y + 128 * i) * 4;
    m->velocity[0] = static_cast<s16>(rcos(a) >> 7);
    m->velocity[1] = 32;
    m->velocity[2] = static_cast<s16>(rsin(a) >> 7);
    // For debris `bottom` is the gravity RunBouncingDebris adds to its rise each frame.
    PieceView(p)->bottom = kProjectileGravity;
    StartSequence(p, kFlightSequence);
  }
}

}  // namespace

// Steps: 0 places the projectile on the cursor tile and holds the camera there, 1 takes the
// drawing record, 2 waits, 3 flies, 4 sheds a ring, 5 waits after landing, and any other step
// frees everything.
void RunBurstingProjectile(GameObject* o) {
  ProjectilePiece* e = PieceView(o);
  const int row = mapCursorZ, column = mapCursorX;
  const int ground = TileHeightAt(row, column);
  switch (e->step) {
    case 0: {
      GameObject* anchor = SpawnObject();
      anchor->kind = KIND_SPRITE_OBJECT;
      // The centre of the tile: column 3 gives x 3 × 256 + 128 = 896.
      anchor->x = static_cast<s16>(column * 256 + 128);
      anchor->y = static_cast<s16>(ground);
      anchor->z = static_cast<s16>(row * 256 + 128);
      e->x = anchor->x, e->y = anchor->y, e->z = anchor->z;
      // The camera holds the landing point until the flight starts; with no
      // room for an anchor there, the projectile (standing on it till then)
      // serves.
      e->anchor = KeptObject(anchor);
      GameObject* focus = SpawnCameraFocus(e->anchor ? e->anchor : o, 0, 0);
      // The camera keeps its present zoom while it looks at the landing point.
      ObjectView<CameraObject>(focus)->distanceOverride = static_cast<s16>(MapCamera.camZoom.vz);
      e->focus = KeptObject(focus);
      e->speed = kProjectileSpeed;
      e->fall = kProjectileGravity;
      [[fallthrough]];
    }
    case 1:
      e->record = SpawnRecord(o, kProjectileSequence);
      // Holds the projectile on the ground for eight frames before it rises.
      e->countdown = 8;
      e->step = 2;
      return;
    case 2:
      e->countdown = static_cast<s16>(e->countdown - 1);
      if (e->countdown == 0) {
        e->step = 3;
        e->step2 = 1;  // the first flying frame
      }
      return;
    case 3: {
      if (e->step2 == 1) {
        // Lets the camera go, but only if that slot still holds a camera focus and was not taken
        // by another kind.
        if (e->focus && e->focus->kind == KIND_CAMERA_FOCUS) e->focus->kind = 0;
        e->step2 = 0;
      }
      e->y = static_cast<s16>(e->y + e->speed);
      // The camera rises with the projectile at an eighth of its height.
      MapCamera.camPos.vy = static_cast<s16>(e->y >> 3);
      e->speed = static_cast<s16>(e->speed + e->fall);
      // Its record, taken again when a full pool had none to give (the
      // flight goes on unseen meanwhile).
      if (!e->record) e->record = SpawnRecord(o, kProjectileSequence);
      // While falling, every flying frame sends the next to step 4, which returns to step 3, so a
      // ring is shed every other frame until landing.
      if (e->speed < 0) e->step = 4;
      // Landing wins over a burst on the same frame.
      if (e->y <= ground + kLandingReach) {
        e->step = 5;
        e->countdown = kLandedFrames;
      }
      if (GameObject* r = e->record) {
        r->x = e->x, r->y = e->y, r->z = e->z;
        StepAnimation(r);
        DrawPiece(r);
      }
      TurnProjectileCamera(false);
      return;
    }
    // Sheds one ring, then goes back to flight.
    case 4:
      ShedRing(o);
      e->step = 3;
      TurnProjectileCamera(true);
      return;
    // Eight frames of camera turn after landing, then the cleanup.
    case 5:
      TurnProjectileCamera(true);
      e->countdown = static_cast<s16>(e->countdown - 1);
      if (e->countdown < 1) e->step = 6;
      return;
    // Frees the record and anchor, ends itself and raises `effectDone` for those waiting on the
    // burst.
    default:
      if (e->record) e->record->kind = 0;
      if (e->anchor) e->anchor->kind = 0;
      o->kind = 0;
      effectDone = 1;
      return;
  }
}

// Gravity (`bottom`) is added to the rise before the rise is applied; the piece is drawn before
// the ground test.
void RunBouncingDebris(GameObject* o) {
  ProjectilePiece* e = PieceView(o);
  e->z = static_cast<s16>(e->z + e->velocity[2]);
  e->velocity[1] = static_cast<s16>(e->velocity[1] + e->bottom);
  e->x = static_cast<s16>(e->x + e->velocity[0]);
  e->y = static_cast<s16>(e->y + e->velocity[1]);
  if (e->animData) StepAnimation(o);
  DrawPiece(o);
  const s16 ground = TileHeightAt(e->z >> 8, e->x >> 8);
  if (e->y > ground) return;
  e->y = ground;
  e->step = static_cast<u16>(e->step + 1);  // landings
  // A landing reverses the fall at a quarter of its speed: a rise of -40 becomes 10.
  e->velocity[1] = static_cast<s16>(-(e->velocity[1] >> 2));
  // Only the first two landings restart the bounce sequence; the fifth ends the piece.
  if (e->step <= 2) StartSequence(o, kBouncedSequence);
  if (e->step >= kDebrisLandings) o->kind = 0;
}

// Two sparks circle the object in `link` on tilted circles turning opposite ways; one record,
// moved between two draws, shows both.
void RunOrbitSparkPair(GameObject* o) {
  ProjectilePiece* e = PieceView(o);
  GameObject* f = ObjectView<LinkedEffect>(o)->link;
  // Step 2 is set when the followed object changes kind, so the pair is freed on the frame after
  // that.
  if (e->step == 2 || !f) {
    if (e->record) e->record->kind = 0;
    o->kind = 0;
    return;
  }
  if (e->step == 0) {
    // The kind is remembered to notice when the followed slot ends or is reused.
    e->followedKind = f->kind;
    GameObject* r = SpawnRecord(o, nullptr);
    if (!r) {
      o->kind = 0;  // no room for its picture: the pair is simply missing
      return;
    }
    Drawn(r)->spriteId = 89;
    Drawn(r)->shape = 5;
    e->record = r;
    e->radius = kOrbitRadius;
    e->angles[0] = e->angles[1] = 1024;
    e->step = 1;
  }
  if (f->kind != e->followedKind) {  // it ended, or its slot went to another kind
    e->step = 2;
    return;
  }
  GameObject* r = e->record;
  // Offsets use kOrbitRadius; at angle 1024 the first spark sits 64 above and 64 along z, the
  // second 64 below.
  const int a1 = e->angles[0], a2 = e->angles[1];
  r->x = static_cast<s16>(f->x + ((kOrbitRadius * rcos(a1)) >> 12));
  r->y = static_cast<s16>(f->y + ((kOrbitRadius * rsin(a1)) >> 12));
  r->z = static_cast<s16>(f->z + ((kOrbitRadius * rsin(a1)) >> 12));
  DrawPiece(r);
  r->x = static_cast<s16>(f->x + ((kOrbitRadius * rcos(a2)) >> 12));
  r->y = static_cast<s16>(f->y - ((kOrbitRadius * rsin(a2)) >> 12));
  r->z = static_cast<s16>(f->z + ((kOrbitRadius * rsin(a2)) >> 12));
  DrawPiece(r);
  // Steps of ±128 make a full turn in 32 frames; the mask keeps angles in 0..4095.
  e->angles[0] = static_cast<s16>((a1 + 128) & 4095);
  e->angles[1] = static_cast<s16>((a2 - 128) & 4095);
}

void RunDriftingSpark(GameObject* o) {
  ProjectilePiece* e = PieceView(o);
  if (e->step == 0) {
    e->spriteId = 89;
    e->shape = 5;
    // A non-null animData from the spawner picks the fast list; it is then replaced by the chosen
    // list.
    StartSequence(o, e->animData ? kFastSparkSequence : kSlowSparkSequence);
    e->step = 1;
  }
  StepAnimation(o);
  DrawPiece(o);
  // Position moves by the velocity, then the velocity changes by the three accelerations.
  e->x = static_cast<s16>(e->x + e->velocity[0]);
  e->y = static_cast<s16>(e->y + e->velocity[1]);
  e->z = static_cast<s16>(e->z + e->velocity[2]);
  e->velocity[0] = static_cast<s16>(e->velocity[0] + e->right);
  e->velocity[1] = static_cast<s16>(e->velocity[1] + e->bottom);
  e->velocity[2] = static_cast<s16>(e->velocity[2] + e->accelerationZ);
  if (e->animDone) o->kind = 0;
}

// Eight copies of one record, spinning and spreading on a flat ring at the spawn height, until the
// record's animation is done.
void RunSpreadingSparkRing(GameObject* o) {
  ProjectilePiece* e = PieceView(o);
  if (e->step == 0) {
    GameObject* r = SpawnRecord(o, kSlowSparkSequence);
    if (!r) {
      o->kind = 0;  // no room for its picture: the ring is simply missing
      return;
    }
    Drawn(r)->palette = 3;
    Drawn(r)->shape = 5;
    e->record = r;
    e->angles[0] = 0;
    e->radius = 0;
    e->step = 1;
  }
  GameObject* r = e->record;
  StepAnimation(r);
  // Four pairs a quarter turn apart; of each pair one copy turns forward,
  // the other back.
  for (int k = 0; k < 8; ++k) {
    // Pair k/2 sits at a quarter turn times k/2; the even copy adds the spin and the odd one
    // subtracts it, e.g. k 3 with spin 768 gives 1024 − 768 = 256.
    const int angle = (k / 2) * 1024 + (k % 2 == 0 ? e->angles[0] : -e->angles[0]);
    r->x = static_cast<s16>(e->x + ((e->radius * rcos(angle)) >> 12));
    r->y = e->y;
    r->z = static_cast<s16>(e->z + ((e->radius * rsin(angle)) >> 12));
    DrawPiece(r);
  }
  // Each frame the ring widens by 24 and turns by 768.
  e->radius = static_cast<s16>(e->radius + 24);
  e->angles[0] = static_cast<s16>(e->angles[0] + 768);
  if (Drawn(r)->animDone) {
    r->kind = 0;
    o->kind = 0;
  }
}

void RunOneShotAnimation(GameObject* o) {
  ProjectilePiece* e = PieceView(o);
  if (e->step == 0) {
    StartSequence(o, kOneShotSequence);
    e->step = 1;
  }
  StepAnimation(o);
  DrawPiece(o);
  if (e->animDone) o->kind = 0;
}

// Moves toward the point in `velocity`, covering an eighth of the remaining distance each frame,
// for 4 to 19 frames.
void RunEasingMote(GameObject* o) {
  ProjectilePiece* e = PieceView(o);
  if (e->step == 0) {
    e->shape = SHAPE_EFFECT;
    StartSequence(o, kEasingMoteSequence);
    e->tick = static_cast<u16>(4 + ConsoleRand() % 16);
    e->step = 1;
  }
  SetEffectShape(-3, -3, 3, 3);
  const s16 life = static_cast<s16>(e->tick);
  // The palette cycles through 3, 4 and 5 as the life counts down.
  e->palette = static_cast<s16>(3 + life % 3);
  StepAnimation(o);
  DrawPiece(o);
  // Example: from x 0 toward 80 it goes 10, then 18 (10 + 70 >> 3).
  e->x = static_cast<s16>(e->x + ((e->velocity[0] - e->x) >> 3));
  e->y = static_cast<s16>(e->y + ((e->velocity[1] - e->y) >> 3));
  e->z = static_cast<s16>(e->z + ((e->velocity[2] - e->z) >> 3));
  e->tick = static_cast<u16>(life - 1);
  if (life - 1 <= 0) o->kind = 0;
}

// A thin quad pointing out from the centre in `velocity`, at a random angle, shortening each frame
// until under 5.
void RunShrinkingStreak(GameObject* o) {
  ProjectilePiece* e = PieceView(o);
  if (e->step == 0) {
    e->angles[0] = static_cast<s16>(ConsoleRand() % 4096);
    e->spriteId = 88;
    e->blend = 2;
    e->length = static_cast<s16>(192 + ConsoleRand() % 64);
    e->step = 1;
  }
  const int cx = e->velocity[0], cy = e->velocity[1], cz = e->velocity[2];
  // The inner end is `l` less a quarter of it rounded up: 200 gives 150, 201 gives 150.
  const int l = e->length, inner = l + ((-l) >> 2);
  const int a = e->angles[0], b = a + 16;
  const int lengths[4] = {l, l, inner, inner};
  const int angles[4] = {a, b, a, b};
  for (int i = 0; i < 4; ++i) {
    // Corners are stored as x, z, y triples; the two outer corners and two inner ones are 16 apart
    // in angle.
    e->corners[i * 3] = static_cast<s16>(cx + ((rcos(angles[i]) * lengths[i]) >> 12));
    e->corners[i * 3 + 1] = static_cast<s16>(cz + ((rsin(angles[i]) * lengths[i]) >> 12));
    e->corners[i * 3 + 2] = static_cast<s16>(cy);
  }
  // The object's position is put at the first outer corner.
  e->x = e->corners[0], e->z = e->corners[1], e->y = static_cast<s16>(cy);
  e->depthBias = -8;
  if (OtToken* ot = FrameTable()) DrawCornerQuadBiasedIfShown(ot, o);
  // Shortens by an eighth rounded up: 200 becomes 175; below 8 it loses 1 a frame.
  e->length = static_cast<s16>(l + ((-l) >> 3));
  if (e->length < 5) o->kind = 0;
}

// Steps: 0 checks and snaps to the unit on the tile and plays the start sound, 1 sends streaks
// until `effectDone` is 1, then it lingers kChargeLinger frames and plays the end sound.
void RunChargeEmitter(GameObject* o) {
  ProjectilePiece* e = PieceView(o);
  if (e->step == 0) {
    // No one to charge: nothing to wait for.
    if (!UnitAtTile(static_cast<u8>(e->z >> 8), static_cast<u8>(e->x >> 8))) {
      o->kind = 0;
      return;
    }
    SnapToUnit(o);
    e->y = static_cast<s16>(e->y + 128);
    e->countdown = 4;
    IssueSoundCommand(CHARGE_START_SOUND);
    e->step = 1;
  }
  if (e->step == 1) {
    e->countdown = static_cast<s16>(e->countdown - 1);
    if (e->countdown < 1) {
      // Three streaks per burst. The new countdown is 0, 1 or 2: 0 and 1 give a burst on the next
      // frame, 2 on the one after.
      for (int i = 0; i < 3; ++i) SpawnConvergingStreak(o, e->x, e->y, e->z);
      e->countdown = static_cast<s16>((ConsoleRand() >> 2) % 3);
    }
    // `effectDone` is raised by RunBurstingProjectile and RunRingColumnCast as they end.
    if (effectDone == 1) {
      e->step = 2;
      e->countdown = kChargeLinger;
    }
    return;
  }
  e->countdown = static_cast<s16>(e->countdown - 1);
  if (e->countdown <= 0) {
    IssueSoundCommand(CHARGE_END_SOUND);
    o->kind = 0;
  }
}

// Checks the tile, spawns a charge emitter at the unit's raised position, then waits for
// `effectDone` and ends on the frame after it.
void RunChargeEmitterStarter(GameObject* o) {
  ProjectilePiece* e = PieceView(o);
  if (e->step == 2) {
    o->kind = 0;
    return;
  }
  if (e->step == 0) {
    if (!UnitAtTile(static_cast<u8>(e->z >> 8), static_cast<u8>(e->x >> 8))) {
      o->kind = 0;
      return;
    }
    SnapToUnit(o);
    e->y = static_cast<s16>(e->y + 128);
    SpawnAt(o, KIND_CHARGE_EMITTER);
    e->step = 1;
  }
  if (effectDone == 1) e->step = 2;
}

}  // namespace KS_EDITION_NS
