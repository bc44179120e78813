// Ring pieces and the casts built on them: the ring funnels, the target
// glow area, the dome burst and the cylinder flash with their ray sparks,
// and the light vortex that swirls the map's light.
#include <algorithm>

#include "host/start/kernel.h"
#include "logic/stage/battle_words.h"
#include "logic/effects/bursts.h"
#include "logic/effects/light_bands.h"
#include "logic/effects/screen_flashes.h"
#include "logic/render/animation.h"
#include "logic/render/battle_camera.h"
#include "logic/render/sprites.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace ring_funnels {

// 74 up to 88 and back down to 75, one frame each; shape 4.
constexpr s16 kRingFrames[] = {4,  74, 1, 75, 1, 76, 1, 77, 1, 78, 1, 79, 1, 80, 1, 81, 1, 82, 1, 83, 1, 84, 1,
                               85, 1,  86, 1, 85, 1, 86, 1, 87, 1, 88, 1, 87, 1, 86, 1, 85, 1, 84, 1, 83, 1, 82,
                               1,  81, 1, 80, 1, 79, 1, 78, 1, 77, 1, 76, 1, 75, 1, 0,  1};
// The light vortex's figure (shape 7); ids from 256 on are drawn mirrored.
constexpr s16 kVortexFigure[] = {SHAPE_EFFECT, 211, 1, 228, 1, 229, 1, 230, 1, 231, 1, 232, 1, 233, 1, 234, 1,
                                 235, 1, 490, 1, 489, 1, 488, 1, 487, 1, 486, 1, 485, 1, 484, 1, 0, 1};
// Every Flash call passes this entry and blend to DrawScreenFlash, so only the grey level changes
// from call to call.
constexpr int kFlashEntry = 1023;
constexpr int kFlashBlend = 1;
// Angles tested by FunnelTintEnds. Both funnels step the angle by 64 from 0 before the test, so
// the tint starts rising at 2880 (frame 45) and the funnel ends at 3648 (frame 57).
constexpr int kFunnelEnd = 3585;
constexpr int kFunnelBrighten = 2817;

// Spawns a ring piece of the given rising or sinking kind on the object. Width is each segment's
// angular span, speedBase seeds both the ring's spin and its segments' climb speeds, and blend
// goes to the ring's sprite.
GameObject* SpawnRing(const GameObject* at, u16 kind, int width, int radius, int speedBase, int blend) {
  GameObject* r = SpawnAt(at, kind);
  RingPiece* p = ObjectView<RingPiece>(r);
  p->width = static_cast<s16>(width);
  p->radius = static_cast<s16>(radius);
  p->speedBase = static_cast<s16>(speedBase);
  p->childBlend = static_cast<s16>(blend);
  return r;
}

// Places the glow at the tile's origin (column << 8, row << 8), without the +128 that
// RunLightVortex adds to reach a tile's centre.
GameObject* SpawnGlowOnTile(int row, int column, s16 palette) {
  GameObject* g = SpawnObject();
  g->kind = KIND_UNIT_GLOW_PULSE;
  g->x = static_cast<s16>(column << 8);
  g->z = static_cast<s16>(row << 8);
  ObjectView<BurstEffect>(g)->palette = palette;
  return g;
}

// A glow on every unit of the target list (at most 15), kept in a holder.
GameObject* GlowTargets(s16 palette, bool octahedra) {
  // The holder may be null. Glows are then skipped, but octahedra are still spawned.
  GameObject* holder = SpawnEffectHolder();
  // Reading stops at the first entry that TargetEntry reports absent, so the list is taken as
  // packed from index 0.
  for (int i = 0; i < EFFECT_TARGETS_READ; ++i) {
    int column = 0, row = 0;
    if (!TargetEntry(i, &column, &row)) break;
    // A glow holds its unit hidden until told to end: none without a holder.
    if (holder) HoldEffect(holder, SpawnGlowOnTile(row, column, palette));
    // Octahedra are left loose rather than held, so EndGlows does not end them.
    if (octahedra) {
      GameObject* oct = SpawnObject();
      oct->kind = KIND_SPINNING_OCTAHEDRON;
      oct->x = static_cast<s16>(column << 8);
      oct->z = static_cast<s16>(row << 8);
    }
  }
  return holder;
}

// Takes the pointer by reference and clears it, so a second call does nothing and later code sees
// no holder.
void EndGlows(GameObject*& holder) {
  if (holder) EndHeldEffects(holder, KIND_UNIT_GLOW_PULSE);
  holder = nullptr;
}

void Flash(int grey) { DrawScreenFlash(kFlashBlend, kFlashEntry, static_cast<s16>(grey)); }

// The unit on the object's tile: stands the object on it at the tile's
// height; false when there is none.
bool StandOnUnit(GameObject* o, bool wholePosition) {
  // x and z are copied first so that LightGroundOf reads the ground under the unit's tile. With
  // wholePosition the unit's own height is used instead.
  GameObject* unit = LightUnitOnTile(o);
  if (!unit) return false;
  o->x = unit->x, o->z = unit->z;
  o->y = wholePosition ? unit->y : LightGroundOf(o);
  return true;
}

// The funnels' tint: down 8 a frame to 32, held, up 8 a frame from the
// brightening angle; true (the tint neutral again) on the funnel's last frame.
bool FunnelTintEnds(LightEffect* e) {
  if (e->sub == 0) {
    AddMapTint(-8);
    // Only channel 0 of gMapTint is tested, so the darkening stops on that channel's value alone.
    if (gMapTint[0] <= 32) e->sub = 1;
  } else if (e->angle >= kFunnelBrighten) {
    AddMapTint(8);
  }
  if (e->angle < kFunnelEnd) return false;
  NeutralMapTint();
  return true;
}

}  // namespace ring_funnels

// ---- ring pieces --------------------------------------------------------

namespace ring_funnels {

// Step 0 seeds each segment as {start angle 0..4095, height 768..1535, climb speed base..2*base-1,
// offset ±1536}. Later steps draw every segment as a vertical quad between its offset and offset +
// height, both clamped to 0..2048, then move the offsets by their speeds.
void RunRingPiece(GameObject* o, bool rising) {
  RingPiece* p = ObjectView<RingPiece>(o);
  if (o->step == 0) {
    // At least 1 keeps the ConsoleRand() % base divisor non-zero when speedBase is 0 or negative.
    const int base = std::max<int>(p->speedBase, 1);
    for (auto& s : p->segment) {
      s[0] = static_cast<s16>(ConsoleRand() % 4096);
      s[1] = static_cast<s16>(768 + ConsoleRand() % 768);
      s[2] = static_cast<s16>(base + ConsoleRand() % base);
      s[3] = static_cast<s16>(rising ? -1536 : 1536);
    }
    // A single sprite object draws all of the ring's segments, repositioned and redrawn once per
    // segment each frame.
    GameObject* r = KeptObject(SpawnAt(o, KIND_SPRITE_OBJECT));
    if (!r) {
      o->kind = 0;  // no room for its picture: the ring is simply missing
      return;
    }
    Drawn(r)->animData = kRingFrames;
    Drawn(r)->animStarted = 0;
    p->record = r;
    o->step = 1;
    return;
  }
  GameObject* r = p->record;
  SpriteDrawFields* d = Drawn(r);
  d->blend = static_cast<u8>(p->childBlend);
  r->x = o->x, r->y = o->y, r->z = o->z;
  // After step 0, speedBase serves as the ring's spin angle. This frame uses the old value and it
  // grows by 96 a frame, while the climb speeds stay as seeded.
  const int spin = p->speedBase;
  p->speedBase = static_cast<s16>(p->speedBase + 96);
  int sum = 0;
  OtToken* ot = FrameTable();
  for (auto& s : p->segment) {
    const int a = s[0] + spin, b = a + p->width;
    // Rising pieces start at offset -1536, so a segment shows only once offset + height passes 0,
    // and then grows up from the ground. Sinking ones start at 1536 with the top clamped to 2048
    // and drain down to 0.
    const int top = std::clamp(s[1] + s[3], 0, 2048);
    const int bottom = std::clamp<int>(s[3], 0, 2048);
    sum += top;
    const int x0 = o->x + TrigScale(rcos(a), p->radius), z0 = o->z + TrigScale(rsin(a), p->radius);
    const int x1 = o->x + TrigScale(rcos(b), p->radius), z1 = o->z + TrigScale(rsin(b), p->radius);
    const s16 c[12] = {static_cast<s16>(x0), static_cast<s16>(z0), static_cast<s16>(o->y + bottom),
                       static_cast<s16>(x1), static_cast<s16>(z1), static_cast<s16>(o->y + bottom),
                       static_cast<s16>(x0), static_cast<s16>(z0), static_cast<s16>(o->y + top),
                       static_cast<s16>(x1), static_cast<s16>(z1), static_cast<s16>(o->y + top)};
    std::copy(c, c + 12, d->corners);
    r->x = static_cast<s16>((x0 + x1) / 2);
    r->y = static_cast<s16>(o->y + top);
    r->z = static_cast<s16>((z0 + z1) / 2);
    // Stepped once per segment, so the shared animation advances that many times each frame.
    StepAnimation(r);
    d->palette = EffectPalettes[ConsoleRand() % 4];
    if (ot) DrawCornerQuadIfShown(ot, r);
  }
  for (auto& s : p->segment) s[3] = static_cast<s16>(rising ? s[3] + s[2] : s[3] - s[2]);
  // The end test sums the clamped tops. A rising ring ends when the sum is 6 × 2048, a sinking one
  // when every top is 0, and the sprite ends with the piece.
  if (sum == (rising ? 6 * 2048 : 0)) {
    r->kind = 0;
    o->kind = 0;
  }
}

}  // namespace ring_funnels

void RunRisingRingPiece(GameObject* o) { ring_funnels::RunRingPiece(o, true); }
void RunSinkingRingPiece(GameObject* o) { ring_funnels::RunRingPiece(o, false); }

// ---- funnels ------------------------------------------------------------

void RunRingFunnelArea(GameObject* o) {
  using namespace ring_funnels;
  LightEffect* e = LightView(o);
  if (o->step == 0) {
    // The area funnel stands on the unit at its tile's ground height. With no unit, the effect
    // ends at once.
    if (!StandOnUnit(o, false)) return EndLightEffect(o, true);
    e->holder = GlowTargets(4, false);
    e->angle = 0;
    e->sub = 0;
    o->step = 1;
  }
  const int a = e->angle;
  // Rings are spawned on the 16 frames with angle 0..960, shrinking and slowing as they go. At
  // angle 0: radius 768, speed 72. At 512: radius (1200 × 768) >> 12 = 225, speed 60. At 960:
  // radius 3, speed about 35.
  if (a < 1024)
    SpawnRing(o, KIND_RISING_RING_PIECE, 96, ((4096 - rsin(a)) * 768) >> 12, (rcos(a) * 40) / 4096 + 32, 1);
  e->angle = static_cast<s16>(a + 64);
  // The camera pulls back and tilts every frame, including the frames after the last ring.
  CamDistance() += 8;
  CamPitch() = static_cast<s16>(CamPitch() - 2);
  if (FunnelTintEnds(e)) {
    EndLightEffect(o, true);
    EndGlows(e->holder);
  }
}

void RunRingFunnelSingle(GameObject* o) {
  using namespace ring_funnels;
  LightEffect* e = LightView(o);
  if (o->step == 0) {
    // The single funnel takes the acting command's target tile directly instead of reading the
    // target list.
    GameObject* unit = UnitAtTile(static_cast<u8>(actionTargetRow), static_cast<u8>(actionTargetColumn));
    if (!unit) return EndLightEffect(o, true);
    o->x = unit->x, o->z = unit->z;
    o->y = LightGroundOf(unit);
    // Both children are kept so they can be ended later: the camera focus at angle 448 (the 7th
    // frame), the glow on the last frame.
    e->child = KeptObject(SpawnCameraFocus(unit, 2, 0));
    e->child2 = KeptObject(SpawnGlowOnTile(LightTileRow(unit), LightTileColumn(unit), 4));
    e->angle = 0;
    e->sub = 0;
    o->step = 1;
  }
  const int a = e->angle;
  // A narrower, sinking funnel: radius from 224 shrinking towards 0, speed from 48 down, blend 0.
  if (a < 1024) SpawnRing(o, KIND_SINKING_RING_PIECE, 96, ((4096 - rsin(a)) * 224) >> 12, rcos(a) / 256 + 32, 0);
  e->angle = static_cast<s16>(a + 64);
  CamDistance() += 6;
  CamPitch() = static_cast<s16>(CamPitch() - 6);
  CamYaw() = static_cast<s16>(CamYaw() - 12);
  if (e->angle == 448 && e->child) {
    // The kind test leaves the slot alone if it no longer holds a camera focus.
    if (e->child->kind == KIND_CAMERA_FOCUS_OBJECT) e->child->kind = 0;
    e->child = nullptr;
  }
  if (FunnelTintEnds(e)) {
    EndLightEffect(o, true);
    // The glow is told to end through STEP_END rather than by clearing its kind.
    if (e->child2 && e->child2->kind == KIND_UNIT_GLOW_PULSE) e->child2->step = STEP_END;
  }
}

void RunTargetGlowArea(GameObject* o) {
  using namespace ring_funnels;
  LightEffect* e = LightView(o);
  if (o->step == 0) {
    // Stands on the unit at its full position, focuses the camera on the first target, and glows
    // every target with palette 9 and an octahedron each.
    if (!StandOnUnit(o, true)) return EndLightEffect(o, true);
    int column = 0, row = 0;
    if (TargetEntry(0, &column, &row))
      SpawnCameraFocus(UnitAtTile(static_cast<u8>(row), static_cast<u8>(column)), 2, 0);
    e->holder = GlowTargets(9, true);
    e->t = 0;
    o->step = 1;
  }
  CamDistance() += 2;
  CamPitch() = static_cast<s16>(CamPitch() - 1);
  // Ends on frame 151, since t counts from 0 and is raised before the test.
  if (++e->t >= 151) {
    EndLightEffect(o, true);
    EndGlows(e->holder);
  }
}

// ---- dome burst ---------------------------------------------------------

void RunDomeBurst(GameObject* o) {
  using namespace ring_funnels;
  // Step 1 spawns rings for 60 frames, step 2 grows and then flattens a hemisphere, and step 3
  // fades the flash. value[0..2] hold scale, latitude step and flash.
  LightEffect* e = LightView(o);
  s16& n = e->t;
  s16& scale = e->value[0];
  s16& latitude = e->value[1];
  s16& flash = e->value[2];
  if (o->step == 0) {
    if (!StandOnUnit(o, false)) return EndLightEffect(o, true);
    e->radius = 640;
    n = scale = flash = 0;
    latitude = 205;
    e->sub = 0;
    o->step = 1;
  }
  if (o->step == 1) {
    ++n;
    // A ring is spawned every even frame, 30 in all, widening from 68 at n = 2 to 648 at n = 60.
    if (n % 2 == 0) SpawnRing(o, KIND_RISING_RING_PIECE, 64, (n / 2) * 20 + 48, n / 2 + 32, 1);
    // Frames 1 to 16 darken the tint by 6 each, 96 in total.
    if (n < 17) AddMapTint(-6);
    if (n == 60) {
      o->step = 2;
      e->holder = GlowTargets(4, false);
    }
    return;
  }
  if (o->step == 3) {
    Flash(flash);
    flash = static_cast<s16>(flash - 16);
    if (flash < 1) {
      o->kind = 0;
      NeutralMapTint();
    }
    return;
  }
  // s grows to the full 640 as scale climbs 4 a frame from 0 to 128, taking 32 frames.
  const int s = (e->radius * scale) / 128;
  const int l = e->sub == 0 ? 205 : latitude;
  // The dome is 5 latitude bands by 16 longitude quads. Band k spans elevations k × l to (k + 1) ×
  // l, so with l = 205 the top band reaches 1025, about a quarter turn; a smaller l flattens the
  // dome towards the ground.
  if (OtToken* ot = FrameTable()) {
    LightQuad q(86, 4, 1);
    for (int k = 0; k < 5; ++k) {
      const int p = k * l, qa = (k + 1) * l;
      const int rq = (rcos(qa) * s) / 4096, hq = (rsin(qa) * s) / 4096;
      const int rp = (rcos(p) * s) / 4096, hp = (rsin(p) * s) / 4096;
      for (int th = 0; th <= 3840; th += 256) {
        q.Corner(0, o->x + rcos(th) * rq / 4096, o->y + hq, o->z + rsin(th) * rq / 4096);
        q.Corner(1, o->x + rcos(th + 256) * rq / 4096, o->y + hq, o->z + rsin(th + 256) * rq / 4096);
        q.Corner(2, o->x + rcos(th) * rp / 4096, o->y + hp, o->z + rsin(th) * rp / 4096);
        q.Corner(3, o->x + rcos(th + 256) * rp / 4096, o->y + hp, o->z + rsin(th + 256) * rp / 4096);
        q.At(o->x, o->y, o->z);
        DrawCornerQuadAveraged(ot, &q.o);
      }
    }
  }
  if (e->sub == 0) {
    scale = static_cast<s16>(scale + 4);
    if (scale >= 128) latitude = 205, e->sub = 1;
    return;
  }
  // From 205, the latitude step drops by 6 a frame while it is at least 97: 19 frames, ending at
  // 91.
  if (latitude >= 97) {
    latitude = static_cast<s16>(latitude - 6);
    return;
  }
  // Each frame from here brightens the tint and the flash (drawn at most 128) until the step would
  // fall below 1. Going from 91 down to 1 takes 16 frames; then the command is released and step 3
  // fades the flash from 128 by 16 a frame.
  AddMapTint(6);
  Flash(std::min<int>(flash, 128));
  flash = static_cast<s16>(flash + 8);
  if (latitude - 6 < 1) {
    effectDone = 1;
    EndGlows(e->holder);
    flash = 128;
    o->step = 3;
  } else {
    latitude = static_cast<s16>(latitude - 6);
  }
}

// ---- cylinder flash and ray sparks --------------------------------------

void RunCylinderFlash(GameObject* o) {
  using namespace ring_funnels;
  LightEffect* e = LightView(o);
  s16& c = e->angle;
  s16& flash = e->value[0];
  if (o->step == 0) {
    if (!StandOnUnit(o, false)) return EndLightEffect(o, true);
    e->radius = 896;
    // Sixteen ray sparks take this object as their link, and read its position on their first
    // step.
    for (int i = 0; i < 16; ++i) LightView(SpawnAt(o, KIND_RAY_SPARK))->link = o;
    e->t = 0;
    c = flash = 0;
    // Step 1 is skipped: the effect goes straight to the darkening wait.
    o->step = 2;
  }
  if (o->step == 2) {
    if (gMapTint[0] > 32) AddMapTint(-4);
    // Darkens by 4 a frame while channel 0 is above 32, over 106 frames in all.
    if (++e->t >= 106) o->step = 3;
    return;
  }
  if (o->step == 3) {
    // The radius, (4096 - cos c) × 896 / 4096, opens from 0 as c steps 64 a frame. The drawn
    // values reach about 808 at c = 960, and c reaching 1024 releases the command.
    const int r = ((4096 - rcos(c)) * e->radius) / 4096;
    if (OtToken* ot = FrameTable()) {
      LightQuad q(86, 4, 1);
      for (int th = 0; th <= 3840; th += 256) {
        const int x0 = o->x + rcos(th) * r / 4096, z0 = o->z + rsin(th) * r / 4096;
        const int x1 = o->x + rcos(th + 256) * r / 4096, z1 = o->z + rsin(th + 256) * r / 4096;
        q.Corner(0, x0, o->y, z0);
        q.Corner(1, x1, o->y, z1);
        q.Corner(2, x0, o->y + 2048, z0);
        q.Corner(3, x1, o->y + 2048, z1);
        q.At(o->x, o->y, o->z);
        DrawCornerQuadAveraged(ot, &q.o);
      }
    }
    Flash(flash);
    flash = static_cast<s16>(flash + 8);
    c = static_cast<s16>(c + 64);
    if (c >= 1024) {
      o->step = 4;
      effectDone = 1;
    }
    return;
  }
  // Step 4 draws the flash from 128 down by 16 a frame while brightening the tint by 12 a frame.
  // It ends once the flash goes below 0, after 9 frames.
  Flash(flash);
  flash = static_cast<s16>(flash - 16);
  AddMapTint(12);
  if (flash < 0) {
    NeutralMapTint();
    o->kind = 0;
  }
}

namespace ring_funnels {

// Per-kind constants for RunRay: the radius range, the ± speed range of the three angles, the
// length divisor, the edge's angular width, growth per frame, the frame count held at full length,
// and the quad's sprite and palette.
struct RaySparkStyle {
  int radiusBase, speedRange, lengthDivisor, edge, grow, hold;
  s16 sprite, palette;
};
constexpr RaySparkStyle kRaySpark = {1024, 64, 30, 48, 1, 98, 84, 9};
constexpr RaySparkStyle kVortexRay = {768, 96, 32, 8, 2, 92, 87, 4};

void RunRay(GameObject* o, const RaySparkStyle& st, bool vortex) {
  LightEffect* e = LightView(o);
  s16& g = e->value[0];
  s16& hold = e->value[1];
  s16* ang = &e->value[2];
  s16* speed = &e->value[5];
  if (o->step == 0) {
    const GameObject* parent = e->link;
    if (!parent) return EndLightEffect(o, false);
    o->x = parent->x, o->z = parent->z;
    o->y = vortex ? static_cast<s16>(LightGroundOf(parent) + 256) : parent->y;
    // The radius runs from radiusBase up to twice it less one: 1024..2047 for sparks, 768..1535
    // for vortex rays.
    e->radius = static_cast<s16>(st.radiusBase + ConsoleRand() % st.radiusBase);
    for (int i = 0; i < 3; ++i) ang[i] = static_cast<s16>(ConsoleRand() % 4096);
    // Angle speeds fall in -63..64 for sparks and -96..96 for vortex rays, whose divisor allows
    // one more value.
    for (int i = 0; i < 3; ++i)
      speed[i] = static_cast<s16>(st.speedRange - ConsoleRand() % (vortex ? 2 * st.speedRange + 1 : 2 * st.speedRange));
    g = hold = 0;
    e->sub = 0;
    o->step = 1;
  }
  // Length is radius × g / lengthDivisor, with g climbing to 32.
  const int l = (e->radius * g) / st.lengthDivisor;
  if (OtToken* ot = FrameTable()) {
    LightQuad q(st.sprite, st.palette, 1);
    // Corners 0 and 1 coincide at the origin, so the quad draws as a spike out to the two far
    // corners, each axis following its own turning angle.
    q.Corner(0, o->x, o->y, o->z);
    q.Corner(1, o->x, o->y, o->z);
    const int a = ang[0], b = ang[1], c = ang[2];
    q.Corner(2, o->x + rcos(a) * l / 4096, o->y + rsin(c) * l / 4096, o->z + rsin(b) * l / 4096);
    q.Corner(3, o->x + rcos(a + st.edge) * l / 4096, o->y + rsin(c + st.edge) * l / 4096,
             o->z + rsin(b + st.edge) * l / 4096);
    q.At(o->x, o->y, o->z);
    DrawCornerQuadAveraged(ot, &q.o);
  }
  ang[2] = static_cast<s16>(ang[2] + speed[2]);
  ang[0] = static_cast<s16>(ang[0] + speed[0]);
  ang[1] = static_cast<s16>(ang[1] + speed[1]);
  switch (e->sub) {
    case 0:
      g = static_cast<s16>(g + st.grow);
      ++hold;
      // Sparks keep the hold count from their growth, so a spark grows for 32 frames and holds 66
      // more to reach 98. Vortex rays reset it, growing for 16 frames and then holding 92. Both
      // shrink by 2 a frame for 16 frames.
      if (g >= 32) e->sub = 1, hold = vortex ? 0 : hold;
      break;
    case 1:
      if (++hold >= st.hold) e->sub = 2;
      break;
    default:
      g = static_cast<s16>(g - 2);
      if (g < 1) o->kind = 0;
      break;
  }
}

}  // namespace ring_funnels

void RunRaySpark(GameObject* o) { ring_funnels::RunRay(o, ring_funnels::kRaySpark, false); }
void RunVortexRaySpark(GameObject* o) { ring_funnels::RunRay(o, ring_funnels::kVortexRay, true); }

// ---- light vortex -------------------------------------------------------

namespace ring_funnels {

// The vortex's figure, stepped and drawn over the vortex's ground.
void DrawVortexFigure(GameObject* figure, const GameObject* o) {
  // Ids from 256 on are drawn mirrored with 256 taken off, and the figure sits 256 above its
  // ground.
  SpriteDrawFields* d = Drawn(figure);
  StepAnimation(figure);
  const int frameId = d->spriteId;
  d->mirror = frameId >= 256;
  if (frameId >= 256) d->spriteId = static_cast<s16>(frameId - 256);
  d->shape = SHAPE_EFFECT;
  figure->x = o->x, figure->z = o->z;
  figure->y = static_cast<s16>(LightGroundOf(o) + 256);
  d->palette = 4;
  d->blend = 0;
  if (OtToken* ot = FrameTable()) {
    // The figure itself is skipped on its id-211 frames, while a copy showing 235 is drawn every
    // frame. The figure's quad is recoloured with 48 and the copy's with 24.
    if (frameId != 211) {
      const s32 mark = QuadMark();
      DrawSpriteIfShown(ot, figure, 0);
      RecolourLinkedQuad(mark, 48);
    }
    // The copy is drawn and freed within the frame, so the figure's own fields are left untouched
    // by the second draw.
    GameObject* copy = CopyForDraw(figure);
    Drawn(copy)->spriteId = 235;
    Drawn(copy)->palette = 4;
    Drawn(copy)->blend = 0;
    const s32 mark = QuadMark();
    DrawSpriteIfShown(ot, copy, 0);
    RecolourLinkedQuad(mark, 24);
    FreeCopy(copy);
  }
  d->spriteId = static_cast<s16>(frameId);  // the sequence's own id for the next step
}

}  // namespace ring_funnels

void RunLightVortex(GameObject* o) {
  using namespace ring_funnels;
  LightEffect* e = LightView(o);
  s16& counter = e->t;
  s16& shrink = e->angle;
  s16& savedY = e->value[0];
  s16& savedZ = e->value[1];
  GameObject*& anchor = e->child;
  GameObject*& figure = e->child2;
  if (o->step == 0) {
    // Stands at the centre of the command's target tile, 256 above its ground.
    o->x = static_cast<s16>(actionTargetColumn * 256 + 128);
    o->z = static_cast<s16>(actionTargetRow * 256 + 128);
    o->y = static_cast<s16>(LightGroundOf(o) + 256);
    // The anchor stands where the vortex stands; with no room for it the
    // vortex itself is what the camera and the rays take.
    anchor = KeptObject(SpawnAt(o, KIND_SPRITE_OBJECT));
    GameObject* centre = anchor ? anchor : o;
    SpawnCameraFocus(centre, 0, 0);
    figure = KeptObject(SpawnAt(o, KIND_SPRITE_OBJECT));
    if (figure) Drawn(figure)->animData = kVortexFigure;
    for (int i = 0; i < 64; ++i) LightView(SpawnAt(o, KIND_VORTEX_RAY_SPARK))->link = centre;
    // The light angles are saved so the end can ease back towards them and then restore them
    // exactly.
    savedY = gLightAngles.vy;
    savedZ = gLightAngles.vz;
    counter = shrink = 0;
    e->sub = 0;
    o->step = 1;
  }
  // Once sub is 1, shrink rises 16 a frame. t stays 0 for 65 frames (shrink 0..1024) and then
  // climbs to 1024 over 64 more, while the effect's half-size follows 24 × (1 - sin t), from 24
  // down to 0.
  const int t = std::max(shrink - 1024, 0);
  const int half = e->sub == 0 ? 24 : ((4096 - rsin(t)) * 24) / 4096;
  SetEffectShape(-half, -half, half, half);
  if (!figure) {  // lost to a full pool: taken again, from the sequence's start
    figure = KeptObject(SpawnAt(o, KIND_SPRITE_OBJECT));
    if (figure) Drawn(figure)->animData = kVortexFigure;
  }
  if (figure) DrawVortexFigure(figure, o);
  auto turnLight = [] {
    gLightAngles.vy = static_cast<s16>((gLightAngles.vy + 32) & 4095);
    gLightAngles.vz = static_cast<s16>((gLightAngles.vz + 128) & 4095);
  };
  // sub 0 shifts the tint from channels 1 and 2 to channel 0 by 4 a frame while channel 1 is above
  // 32. It turns the light for 17 frames, as counter goes from 0 to 128 in eights.
  if (e->sub == 0) {
    if (gMapTint[1] > 32) {
      gMapTint[1] = static_cast<u8>(gMapTint[1] - 4);
      gMapTint[2] = static_cast<u8>(gMapTint[2] - 4);
      gMapTint[0] = static_cast<u8>(gMapTint[0] + 4);
    }
    if (counter == 128) e->sub = 1;
    counter = static_cast<s16>(counter + 8);
    turnLight();
    return;
  }
  if (t < 641) {
    turnLight();
    // The command is released at t = 544 (shrink 1568), while the light keeps turning until t
    // passes 640.
    if (t == 544) effectDone = 1;
  } else {
    // From t = 656 the tint shift is undone by 4 a frame, and the light angles close an eighth of
    // their gap to the saved ones each frame.
    gMapTint[0] = static_cast<u8>(gMapTint[0] - 4);
    gMapTint[1] = static_cast<u8>(gMapTint[1] + 4);
    gMapTint[2] = static_cast<u8>(gMapTint[2] + 4);
    gLightAngles.vy = static_cast<s16>(gLightAngles.vy + ((savedY - gLightAngles.vy) >> 3));
    gLightAngles.vz = static_cast<s16>(gLightAngles.vz + ((savedZ - gLightAngles.vz) >> 3));
  }
  // At t = 1024 the anchor, the figure and the vortex end, and the saved angles are put back
  // exactly.
  if (t >= 1024) {
    if (anchor) anchor->kind = 0;
    if (figure) figure->kind = 0;
    o->kind = 0;
    NeutralMapTint();
    gLightAngles.vy = savedY;
    gLightAngles.vz = savedZ;
    return;
  }
  shrink = static_cast<s16>(shrink + 16);
}

}  // namespace KS_EDITION_NS
