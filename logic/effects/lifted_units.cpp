/*
 * Lifts units off the battle map and drops them back, and draws the whirlwind they are lifted
 * into. RunLiftAndDrop hides the unit on its tile, drops a spun copy with one bounce, then shows
 * the unit again (or dissolves it, for the defeat kind) and sets effectDone. The whirlwind is a
 * tree: a sway marker follows the circling camera cast, ribbon bands hang from the marker or from
 * one another, and lifted units and shrinking sparkles circle the marker. Each child takes its
 * stage from its parent's step2, treats the parent's step 99 as the end, and also ends when the
 * parent's kind no longer matches.
 */
#include "logic/effects/lifted_units.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/circling_cast.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/unit_glows.h"
#include "logic/render/animation.h"
#include "logic/render/battle_camera.h"
#include "logic/render/sprite_drawers.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"
#include "logic/text/unit_popup.h"

namespace KS_EDITION_NS {

namespace lifted_units {

// Added to the vertical speed on every call; y grows upward, so a fall ends when y drops below the
// tile height.
constexpr s16 kGravity = -8;
// Speed held while a unit is lifted; it only feeds the spin, which grows by 448 * 8 = 3584 angle
// units per call.
constexpr s16 kLiftSpeed = 448;
// Speed given on the call the centre goes, so the next and last call moves the copy 128 down.
constexpr s16 kReleaseSpeed = -128;
constexpr int kLiftRadius = 128;
// The number of calls the plain kind stands after landing, and the number of calls the dissolve
// runs before the effect ends.
constexpr int kStandEnd = 15;
// The number of calls the defeat kind waits after landing before it spawns the dissolve.
constexpr int kBlinkAfter = 10;
constexpr s16 kBandSprite = 172;
constexpr s16 kBandPalette = 5;
constexpr u8 kBandGrey = 100;
constexpr int kBandQuads = 16;
constexpr s16 kSparkleSequence[] = {4, 113, 2, 114, 2, 115, 2, 116, 2, 117, 2,
                                    118, 2, 119, 2, 120, 2, 121, 2, 122, 2, 0, 1};
constexpr int kFlyFrames = 64;

int TileRow(const GameObject* o) { return static_cast<u8>(o->z >> 8); }
int TileColumn(const GameObject* o) { return static_cast<u8>(o->x >> 8); }

// The unit drawn at (x, y, z), turned by `spin` about a point 8 below the
// corners' origin and scaled down by `shift` - 12 halvings; the corner sets
// are put back at once.
void DrawSpunCopy(GameObject* unit, int x, int y, int z, int spin, int shift) {
  OtToken* ot = FrameTable();
  if (!ot) return;
  const UnitShapeSet saved = SaveUnitShapes();
  // rcos and rsin are scaled by 4096, so shift 12 keeps the size and 13 halves it; for spin 1024
  // (a quarter turn) c = 0 and s = 4096, which gives vx = -cy and vy = cx.
  const int c = rcos(spin), s = rsin(spin);
  for (int k = 0; k < UNIT_SHAPE_COUNT; ++k) {
    for (SVECTOR& v : SpriteShapes[k]->corners) {
      const int cx = v.vx, cy = v.vy + 8;
      v.vx = static_cast<s16>((c * cx - s * cy) >> shift);
      v.vy = static_cast<s16>((cy * c + cx * s) >> shift);
      v.vz = 0;
    }
  }
  GameObject* copy = CopyForDraw(unit);
  copy->x = static_cast<s16>(x), copy->y = static_cast<s16>(y), copy->z = static_cast<s16>(z);
  DrawBillboard(ot, copy, 0);
  FreeCopy(copy);
  // The shape sets are shared, so they are restored only after the draw has used them; anything
  // drawn from them later would otherwise come out turned.
  RestoreUnitShapes(saved);
}

// Frees the object and sets effectDone to 1, both for the normal end and for a start with no unit,
// so a command waiting on this effect goes on.
void EndWithDone(GameObject* o) {
  o->kind = 0;
  effectDone = 1;
}

// The band radius a band sits on: a band's own, the centre's 0.
int BandRadiusOf(const GameObject* parent) {
  return parent->kind == KIND_RIBBON_FUNNEL ? ObjectView<RibbonBand>(parent)->radius : 0;
}
// A band takes its parent's phase, so every band in a chain follows the sway marker's phase, which
// grows by 64 per call.
int PhaseOf(const GameObject* parent) {
  return parent->kind == KIND_RIBBON_FUNNEL ? ObjectView<RibbonBand>(parent)->phase
                                            : ObjectView<SwayMarker>(parent)->phase;
}

void SetBandCorner(SpriteDrawFields* d, int i, int x, int z, int y) {
  d->corners[i * 3] = static_cast<s16>(x);
  d->corners[i * 3 + 1] = static_cast<s16>(z);
  d->corners[i * 3 + 2] = static_cast<s16>(y);
}

void DrawBand(const GameObject* o, const RibbonBand* b, const GameObject* parent) {
  OtToken* ot = FrameTable();
  if (!ot) return;
  GameObject rec{};
  rec.kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(&rec);
  d->spriteId = kBandSprite;
  d->palette = kBandPalette;
  d->blend = 1;
  // Corners 0 and 1 lie on this band's radius around it, and corners 2 and 3 on the parent's
  // radius around the parent, so each quad bridges the two rings; under the centre P is 0, which
  // closes the lowest band to a point.
  const int R = b->radius, P = BandRadiusOf(parent);
  for (int i = 0; i < kBandQuads; ++i) {
    const int a0 = b->phase + 256 * i, a1 = a0 + 256;
    SetBandCorner(d, 0, o->x + (R * rcos(a0) >> 12), o->z + (R * rsin(a0) >> 12), o->y);
    SetBandCorner(d, 1, o->x + (R * rcos(a1) >> 12), o->z + (R * rsin(a1) >> 12), o->y);
    SetBandCorner(d, 2, parent->x + (P * rcos(a0) >> 12), parent->z + (P * rsin(a0) >> 12), parent->y);
    SetBandCorner(d, 3, parent->x + (P * rcos(a1) >> 12), parent->z + (P * rsin(a1) >> 12), parent->y);
    d->x = d->corners[9], d->z = d->corners[10], d->y = d->corners[11];
    const s32 mark = QuadMark();
    DrawCornerQuadIfShown(ot, &rec);
    RecolourLinkedQuad(mark, kBandGrey);
  }
}

}  // namespace lifted_units

namespace lifted_units {

void RunLiftAndDrop(GameObject* o) {
  DroppedUnit* d = ObjectView<DroppedUnit>(o);
  if (o->step == 0) {
    // The row and column come from the spawn position; with no unit there, the effect ends at once
    // with effectDone 1.
    d->unit = UnitAtTile(static_cast<u8>(TileRow(o)), static_cast<u8>(TileColumn(o)));
    if (!d->unit) return EndWithDone(o);
    o->x = d->unit->x, o->z = d->unit->z;
    o->y = DROP_HEIGHT;
    d->gravity = kGravity;
    d->spin = 0;
    d->counter = 0;
    o->step = 1;
  }
  switch (o->step) {
    case 1: {
      Drawn(d->unit)->hidden = 1;
      d->counter = static_cast<s16>(d->counter + 1);
      const int ground = TileHeightAt(TileRow(o), TileColumn(o));
      o->y = static_cast<s16>(o->y + d->speed);
      d->speed = static_cast<s16>(d->speed + d->gravity);
      bool landed = false;
      if (d->step2 == 0) {
        // First fall: the spin grows with the speed. On going below the tile height the camera
        // shakes, the pop-up is spawned and the copy bounces at half speed, so a speed of -200
        // gives 100.
        d->spin = static_cast<s16>(d->spin + d->speed * 8);
        if (o->y < ground) {
          SpawnCameraShake(0);
          SpawnAt(o, KIND_UNIT_POPUP_SECOND);
          o->y = static_cast<s16>(ground);
          d->speed = static_cast<s16>(-(d->speed / 2));
          d->counter = 0;
          d->step2 = 1;
        }
      } else {
        // After the bounce the spin loses a quarter per call toward 0 (4000, 3000, 2250), and
        // going below the ground a second time ends the motion.
        d->spin = static_cast<s16>(d->spin + ((-d->spin) >> 2));
        if (o->y < ground) {
          d->gravity = 0;
          o->y = static_cast<s16>(ground);
          d->speed = 0;
          landed = true;
        }
      }
      DrawSpunCopy(d->unit, o->x, o->y, o->z, d->spin, 12);
      if (landed) {
        Drawn(d->unit)->hidden = 0;
        d->counter = 0;
        // The plain kind stands for 15 calls; the defeat kind goes on to step 3.
        o->step = o->kind == KIND_LIFT_AND_DROP ? 2 : 3;
      }
      return;
    }
    case 2:
      if (++d->counter == kStandEnd) EndWithDone(o);
      return;
    case 3:
      if (++d->counter == kBlinkAfter) o->step = 4;
      return;
    // Reached 10 calls after landing: the dissolve is spawned, the counter restarts, and the
    // fallthrough counts this call as the first of 15.
    case 4:
      SpawnAt(o, KIND_UNIT_DISSOLVE);
      d->counter = 0;
      o->step = 5;
      [[fallthrough]];
    default:
      if (++d->counter == kStandEnd) EndWithDone(o);
      return;
  }
}

}  // namespace lifted_units

void RunLiftAndDrop(GameObject* o) { lifted_units::RunLiftAndDrop(o); }

namespace lifted_units {

void RunSpiralLift(GameObject* o) {
  LiftedUnit* l = ObjectView<LiftedUnit>(o);
  if (!l->centre) {
    o->kind = 0;  // started without a whirlwind: nothing to lift the unit into
    return;
  }
  if (o->step == 0) {
    l->unit = UnitAtTile(static_cast<u8>(TileRow(o)), static_cast<u8>(TileColumn(o)));
    if (!l->unit) {
      o->kind = 0;  // nobody to lift
      return;
    }
    // A random start phase of 0..31; phase * 128 gives the angle, so the unit circles the centre
    // once every 32 calls at radius 128.
    l->phase = static_cast<s16>(ConsoleRand() % 32);
    o->x = l->unit->x, o->z = l->unit->z;
    o->y = TileHeightAt(TileRow(l->unit), TileColumn(l->unit));
    l->gravity = kGravity;
    l->spin = 0;
    o->step = 1;
  }
  Drawn(l->unit)->hidden = 1;
  l->phase = static_cast<s16>(l->phase + 1);
  l->spin = static_cast<s16>(l->spin + l->speed * 8);
  bool release = false;
  if (l->step2 == 0) {
    // A centre that has gone (its slot freed or taken again) lets go as its
    // end would.
    if (l->centre->step == 99 || l->centre->kind != KIND_SWAY_MARKER) {
      l->step2 = 1;
      l->speed = kReleaseSpeed;
    } else {
      // While held, the copy rises 8 per call up to LIFT_CEILING.
      o->y = static_cast<s16>(o->y + 8 > LIFT_CEILING ? LIFT_CEILING : o->y + 8);
      o->x = static_cast<s16>(l->centre->x + (rcos(l->phase * 128) * kLiftRadius >> 12));
      o->z = static_cast<s16>(l->centre->z + (rsin(l->phase * 128) * kLiftRadius >> 12));
      l->speed = kLiftSpeed;
    }
  } else {
    o->y = static_cast<s16>(o->y + l->speed);
    l->speed = static_cast<s16>(l->speed + l->gravity);
    release = true;
  }
  DrawSpunCopy(l->unit, o->x, o->y, o->z, l->spin, 13);
  if (release) o->kind = 0;  // the unit stays hidden for the drop
}

}  // namespace lifted_units

void RunSpiralLift(GameObject* o) { lifted_units::RunSpiralLift(o); }

void RunSwayMarker(GameObject* o) {
  SwayMarker* m = ObjectView<SwayMarker>(o);
  if (!m->parent) {
    o->kind = 0;  // started without its cast: nothing to sway for
    return;
  }
  if (o->step == 0) {
    m->base[0] = o->x, m->base[1] = o->y, m->base[2] = o->z;
    o->step = 1;
  }
  // Once ended, the marker stays for two more calls (counter 1, then 2), so children reading it in
  // that time still see step 99.
  if (o->step == 99) {
    if (++m->counter >= 2) o->kind = 0;
    return;
  }
  // A cast that has gone (its slot freed or taken again) ends the centre as
  // its step 99 would.
  const bool castGone = m->parent->kind != KIND_CIRCLING_CAMERA_CAST;
  if (!castGone) m->step2 = m->parent->step2;
  // A swing of ±128 on x and z together, with one period every 256 calls (4096 / 16).
  const int sway = rcos(m->counter * 16) * 128 >> 12;
  o->x = static_cast<s16>(m->base[0] + sway);
  o->z = static_cast<s16>(m->base[2] + sway);
  o->y = m->base[1];
  m->counter = static_cast<s16>(m->counter + 1);
  m->phase = static_cast<s16>(m->phase + 64);
  if (castGone || m->parent->step == 99) {
    m->counter = 0;
    o->step = 99;
  }
}

namespace lifted_units {

void RunRibbonFunnel(GameObject* o) {
  RibbonBand* b = ObjectView<RibbonBand>(o);
  const GameObject* parent = b->parent;
  // Started without the band or centre below it, or left by one that has
  // gone: nothing to hang from.
  if (o->step == 99 || !parent || (parent->kind != KIND_SWAY_MARKER && parent->kind != KIND_RIBBON_FUNNEL)) {
    o->kind = 0;
    return;
  }
  if (o->step == 0) {
    b->height = 0;
    b->orbit = 0;
    // A random start angle of 0..4095; the band then circles its parent by 32 units per call, one
    // turn every 128 calls.
    b->angle = static_cast<s16>((ConsoleRand() >> 2) % 4096);
    b->counter = 0;
    b->radius = 0;
    o->step = 1;
  }
  const u16 parentSub = parent->step2;
  switch (b->step2) {
    case 0:
      // Stage 0: rise 2 per call up to 96 and grow 8 per call up to targetRadius; the counter
      // stays 0, so orbit is 48 + 16 = 64.
      b->height = static_cast<s16>(b->height + 2 > 96 ? 96 : b->height + 2);
      b->orbit = static_cast<s16>((rcos(b->counter * 64) * 48 >> 12) + 16);
      b->radius = static_cast<s16>(b->radius + 8 > b->targetRadius ? b->targetRadius : b->radius + 8);
      if (parentSub == 1) b->radius = b->targetRadius, b->step2 = 1;
      break;
    case 1:
      b->counter = static_cast<s16>(b->counter + 1);
      // Stage 1: orbit swings 16 ± 48 with a period of 64 calls, and height swings 96 ± 32 with a
      // period of 128.
      b->orbit = static_cast<s16>((rcos(b->counter * 64) * 48 >> 12) + 16);
      b->height = static_cast<s16>((rsin(b->counter * 32) * 32 >> 12) + 96);
      if (parentSub == 2) b->step2 = 2;
      break;
    case 2:
      b->height = static_cast<s16>(b->height + 2);
      // Stage 2: rise 2 per call while the radius shrinks by an eighth and orbit by a quarter; the
      // shift rounds down, so 80 goes to 70 and then 61, and a radius of 1 still reaches 0.
      b->radius = static_cast<s16>(b->radius + ((-b->radius) >> 3));
      b->orbit = static_cast<s16>(b->orbit + ((-b->orbit) >> 2));
      if (parentSub == 3) b->step2 = 3;
      break;
    // A stage advances only when the parent's step2 equals the next value, so a parent that skips
    // a value leaves the band where it is.
    default: break;
  }
  o->x = static_cast<s16>(parent->x + (b->orbit * rcos(b->angle) >> 12));
  o->z = static_cast<s16>(parent->z + (b->orbit * rsin(b->angle) >> 12));
  o->y = static_cast<s16>(parent->y + b->height);
  b->angle = static_cast<s16>(b->angle + 32);
  b->phase = static_cast<s16>(PhaseOf(parent));
  DrawBand(o, b, parent);
  // The end ripples down a chain of bands one link per call: this band is marked now and freed on
  // its next call.
  if (parent->step == 99) o->step = 99;
}

}  // namespace lifted_units

void RunRibbonFunnel(GameObject* o) { lifted_units::RunRibbonFunnel(o); }

void RunShrinkingOrbit(GameObject* o) {
  InwardSparkle* s = ObjectView<InwardSparkle>(o);
  const GameObject* centre = s->parent;
  if (!centre) {
    o->kind = 0;  // started without a centre: nothing to spiral into
    return;
  }
  if (o->step == 0) {
    // It starts 256 from the centre and loses 16 per call, so if left alone it ends on its 14th
    // call, when the radius reaches 32.
    s->radius = 256;
    s->angle = static_cast<s16>(ConsoleRand() % 4096);
    s->animData = lifted_units::kSparkleSequence;
    o->step = 1;
  }
  // A centre that has gone (its slot freed or taken again) sends it off as
  // the centre's end would.
  if (s->flying == 0 && (centre->step == 99 || centre->kind != KIND_SWAY_MARKER)) {
    // Off along the step its orbit would take next.
    const int nx = centre->x + (s->radius * rcos(s->angle) >> 12), nz = centre->z + (s->radius * rsin(s->angle) >> 12);
    const int ny = centre->y + 128 - s->radius / 2;
    s->velocity[0] = static_cast<s16>(nx - o->x);
    s->velocity[1] = static_cast<s16>(ny - o->y);
    s->velocity[2] = static_cast<s16>(nz - o->z);
    s->flying = 1;
  }
  if (s->flying) {
    o->x = static_cast<s16>(o->x + s->velocity[0]);
    o->y = static_cast<s16>(o->y + s->velocity[1]);
    o->z = static_cast<s16>(o->z + s->velocity[2]);
    StepAnimation(o);
    if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
    if (++s->counter >= lifted_units::kFlyFrames) o->kind = 0;
    return;
  }
  o->x = static_cast<s16>(centre->x + (s->radius * rcos(s->angle) >> 12));
  o->z = static_cast<s16>(centre->z + (s->radius * rsin(s->angle) >> 12));
  // Height climbs as the radius shrinks, from centre + 0 at radius 256 to centre + 112 at radius
  // 32.
  o->y = static_cast<s16>(centre->y + 128 - s->radius / 2);
  s->angle = static_cast<s16>(s->angle + 64);
  s->radius = static_cast<s16>(s->radius - 16);
  StepAnimation(o);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  if (s->radius < 33) o->kind = 0;
}

}  // namespace KS_EDITION_NS
