// The patterned cone cast (158) with its ray bursts (159), and the sprite
// rings (220) with their defeat relay (221).
#include <algorithm>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/bursts.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/glow_family.h"
#include "logic/render/animation.h"
#include "logic/render/battle_camera.h"
#include "logic/render/patterned_sprite.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

namespace {

constexpr s16 kRaySequence[] = {4,  74, 3, 75, 3, 76, 3, 77, 3, 78, 3, 79, 3, 80, 3, 81, 3, 82, 3, 83, 3,
                                84, 3,  85, 3, 86, 3, 87, 3, 88, 3, 87, 3, 86, 3, 85, 3, 84, 3, 83, 3, 82, 3,
                                81, 3,  80, 3, 79, 3, 78, 3, 77, 3, 76, 3, 75, 3, 0,  1};
constexpr s16 kRingSequence[] = {0, 89, 4, 90, 4, 91, 4, 92, 4, 93, 4, 94, 4, 95, 4, 96, 4, 97, 4, 98, 4, 99, 4, 0, 0};
// The farthest a ray's head or tail gets from the burst point; the burst ends once the capped
// tails sum to six times this.
constexpr int kRayReach = 1536;
// The counter rises by 2 a frame, so from 0 effectDone is set on the 75th frame and the glow ends
// on the 90th.
constexpr int kConeDoneAt = 150;
constexpr int kConeEndAt = 180;
// The rings' counter rises by 36 a frame, so from 0 the burst is spawned at 1512 (42 frames) and
// the rings end past 2047, at 2052 (57 frames).
constexpr int kRingsBurstAt = 1512;
constexpr int kRingsEnd = 2047;

}  // namespace

void RunPatternConeCast(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    // Step 0 binds the unit on the command's target tile, hides its sprite and focuses the camera
    // on it; with no unit the glow ends at once.
    GameObject* unit = UnitAtTile(static_cast<u8>(actionTargetRow), static_cast<u8>(actionTargetColumn));
    if (!unit) return EndGlow(o, nullptr, true);
    g->link = unit;
    g->x = unit->x, g->y = unit->y, g->z = unit->z;
    Drawn(unit)->hidden = 1;
    SpawnCameraFocus(unit, 3, 0);
    g->step = 1;
  }
  GameObject* unit = g->link;
  const int t = g->counter;
  // The pattern sways with the counter: a/64 is held to ±63 and b/256 stays within ±16, and both
  // go to FillUnitPattern.
  const int a = rsin(48 * t), b = rcos(48 * t);
  const int dx = std::clamp(a / 64, -63, 63);
  FillUnitPattern(unit, 1728, 256, dx, b / 256, PATTERN_FIRST_SPRITE);
  DrawCellCopy(unit, PATTERN_FIRST_SPRITE, 3, 0, -1);
  g->counter = static_cast<s16>(t + 2);
  // With the counter stepping by 2, a ray burst is spawned every other frame, 64 above the unit,
  // with the current counter as its slant.
  if (g->counter % 4 == 0) {
    GameObject* rays = SpawnObject();
    rays->kind = KIND_CONE_RAYS;
    rays->x = g->x, rays->y = static_cast<s16>(g->y + 64), rays->z = g->z;
    ObjectView<RayBurst>(rays)->slant = g->counter;
  }
  if (g->counter == kConeDoneAt) effectDone = 1;
  if (g->counter >= kConeEndAt) EndGlow(o, unit, false);
}

void RunConeRays(GameObject* o) {
  RayBurst* r = ObjectView<RayBurst>(o);
  if (r->step == 0) {
    for (ConeRay& ray : r->rays) {
      // Each ray gets a random angle over a full turn, a length of 768..1535 and a speed of
      // 64..127 per frame.
      ray.angle = static_cast<s16>(ConsoleRand() & 4095);
      ray.length = static_cast<s16>(768 + ConsoleRand() % 768);
      ray.speed = static_cast<s16>(64 + ConsoleRand() % 64);
      ray.progress = 0;
    }
    r->record = TakeKeptRecord();
    if (!r->record) {
      o->kind = 0;  // no room for its picture: the rays are simply missing
      return;
    }
    Drawn(r->record)->blend = 1;
    Drawn(r->record)->animData = kRaySequence;
    r->record->x = r->x, r->record->y = static_cast<s16>(r->y + 128), r->record->z = r->z;
    r->step = 1;
  }
  const int spin = r->spin;
  r->spin = static_cast<s16>(r->spin + 8);
  // The slant, clamped to 0..180, splits each distance between outward and upward: at 90, a head
  // 1000 along goes 500 out and 500 up, and at 180 it goes straight up, so later bursts point
  // higher.
  const int f = std::clamp<int>(r->slant, 0, 180);
  GameObject* rec = r->record;
  SpriteDrawFields* d = Drawn(rec);
  OtToken* ot = FrameTable();
  int tails = 0;
  for (const ConeRay& ray : r->rays) {
    // The head stops at the reach while the tail trails it by the ray's length, so each ray grows,
    // travels, and shrinks to nothing at kRayReach.
    const int head = std::min<int>(ray.progress, kRayReach);
    const int tail = std::clamp(ray.progress - ray.length, 0, kRayReach);
    tails += tail;
    const int alpha = ray.angle + spin;
    const int rh = head * (180 - f) / 180, yh = head * f / 180;
    const int rt = tail * (180 - f) / 180, yt = tail * f / 180;
    // Corners 0 and 1 sit at the head and corners 2 and 3 at the tail, 64 of 4096 apart in angle,
    // making a thin wedge; the one record is reshaped and drawn once per ray.
    SetRecordCorner(d, 0, r->x + (rcos(alpha) * rh >> 12), r->z + (rsin(alpha) * rh >> 12), r->y + yh);
    SetRecordCorner(d, 1, r->x + (rcos(alpha + 64) * rh >> 12), r->z + (rsin(alpha + 64) * rh >> 12), r->y + yh);
    SetRecordCorner(d, 2, r->x + (rcos(alpha) * rt >> 12), r->z + (rsin(alpha) * rt >> 12), r->y + yt);
    SetRecordCorner(d, 3, r->x + (rcos(alpha + 64) * rt >> 12), r->z + (rsin(alpha + 64) * rt >> 12), r->y + yt);
    // The record's own point is the middle of the diagonal from corner 0 to corner 3, since each
    // corner takes three values.
    rec->x = static_cast<s16>((d->corners[0] + d->corners[9]) >> 1);
    rec->z = static_cast<s16>((d->corners[1] + d->corners[10]) >> 1);
    rec->y = static_cast<s16>((d->corners[2] + d->corners[11]) >> 1);
    // StepAnimation runs once per ray, so the shared sequence advances several steps each frame.
    StepAnimation(rec);
    if (ot) DrawCornerQuadIfShown(ot, rec);
  }
  for (ConeRay& ray : r->rays) ray.progress = static_cast<s16>(ray.progress + ray.speed);
  // The burst and its record are freed when the tails, each capped at kRayReach, sum to 6 *
  // kRayReach.
  if (tails == 6 * kRayReach) {
    rec->kind = 0;
    o->kind = 0;
  }
}

void RunSpriteRings(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    GameObject* unit = GlowTileUnit(o);
    // With nothing to ring, the burst that would end the handshake never comes.
    if (!unit) return EndGlow(o, nullptr, true);
    g->x = unit->x, g->y = unit->y, g->z = unit->z;
    g->step = 1;
  }
  // The rings' record: taken again on a later frame when a full pool had
  // none to give (the rings are not drawn meanwhile; the timing goes on).
  if (!g->child) {
    g->child = TakeKeptRecord();
    if (g->child) Drawn(g->child)->animData = kRingSequence;
  }
  GameObject* rec = g->child;
  if (rec) StepAnimation(rec);
  const int t = g->counter;
  OtToken* ot = rec ? FrameTable() : nullptr;
  if (ot) {
    // There are six rings of 16 sprites each, spaced 256 apart in angle, so every ring closes a
    // full circle.
    for (int k = 1; k <= 6; ++k)
      for (int j = 0; j < 16; ++j) {
        // Up to t 1024 the radius grows from 0 to 128k along 4096 - rcos. After that it grows
        // again from 128k toward 256k, so ring 6 opens to 768 and then to nearly 1536.
        const int radius = t <= 1024 ? (4096 - rcos(t)) * k / 32 : (4096 - rcos(t - 1024)) * k / 32 + 128 * k;
        // Odd rings turn one way and even rings the other, each faster in step with its index;
        // ring 1 does not turn.
        const int angle = (k - 1) % 2 == 0 ? g->spin * (k - 1) + 256 * j : 256 * j - g->spin * (k - 1);
        rec->x = static_cast<s16>(g->x + (rcos(angle) * radius >> 12));
        rec->z = static_cast<s16>(g->z + (rsin(angle) * radius >> 12));
        // Height rides a wave of the radius (±256), and in the second half the whole pattern sinks
        // by up to 512.
        int y = g->y + (rsin(4 * radius) >> 4);
        if (t > 1024) y -= rsin(t - 1024) / 8;
        rec->y = static_cast<s16>(y);
        DrawSpriteIfShown(ot, rec, 0);
      }
  }
  g->counter = static_cast<s16>(t + 36);
  g->spin = static_cast<s16>(g->spin + 96);
  if (g->counter == kRingsBurstAt) {
    // Variant 2, set by the defeat relay, picks the defeat burst; the burst is handed effectDone
    // and 1 through the handshake.
    const u16 burst = g->variant == 2 ? KIND_BURST_DEFEAT_A : KIND_BURST_HIT_A;
    SpawnHandshakeChild(o, burst, &effectDone, u32{1});
  }
  if (g->counter > kRingsEnd) {
    if (rec) rec->kind = 0;
    o->kind = 0;
  }
}

void RunSpriteRingsDefeat(GameObject* o) {
  // The relay starts a rings object through the handshake and marks it as the defeat variant
  // unless the spawn gave the dummy object. It then frees itself.
  GameObject* rings = SpawnHandshakeChild(o, KIND_SPRITE_RINGS, &effectDone, u32{1});
  if (!IsDummyObject(rings)) GlowOf(rings)->variant = 2;
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
