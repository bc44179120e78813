/*
 * Builds compound shapes out of single quads. Each routine fills a drawing record on the stack,
 * rewrites its corners or position for each quad, hands it to the corner-quad or sprite drawers,
 * and recolours the quad just linked where asked. DrawSphere stacks eight ring bands through
 * DrawRingBand. DrawBoltRibbon chains eight quads that share edges. DrawPatternedCopy bakes a
 * scrolled pattern into a sprite cell before drawing a copy of the unit. The three corner
 * rotations are fixed-point turns about one axis.
 */
#include "logic/effects/effect_routines.h"

#include "host/start/kernel.h"
#include "logic/core/object_views.h"
#include "logic/effects/effect_common.h"
#include "logic/render/patterned_sprite.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

namespace {

// Half the ribbon's width in z: the two corners of each edge sit 64 to either side of the joint.
constexpr s16 kRibbonHalfWidth = 64;
constexpr s16 kRibbonSprite = 153;
constexpr s16 kRibbonPalette = 4;
constexpr int kRibbonQuads = 8;
constexpr int kSphereBands = 4;  // each half
// A latitude step of 256 (of 4096 per turn), so four bands reach 1024, where rcos is 0 and the
// band closes at the pole.
constexpr int kSphereBandStep = 256;
constexpr s16 kSphereQuads = 16;

// The drawing records of these routines are local: nothing outside a call
// ever sees them, and they cost no pool scan.
struct DrawRecord {
  GameObject o{};
  // d points into this record's own o; a copied record would still point at the first record's o.
  SpriteDrawFields* d = Drawn(&o);
};

struct Point {
  // The field order x, z, y matches the order SetCorner writes into each corner triple.
  s16 x, z, y;
};

Point OnCircle(const SVECTOR& centre, int radius, int angle) {
  // Cosine goes to x and sine to z, so angle 0 lies on +x; the height vy is kept from the centre.
  return {static_cast<s16>(centre.vx + TrigScale(radius, rcos(angle))),
          static_cast<s16>(centre.vz + TrigScale(radius, rsin(angle))), centre.vy};
}

void SetCorner(SpriteDrawFields* d, int i, const Point& p) {
  d->corners[i * 3] = p.x;
  d->corners[i * 3 + 1] = p.z;
  d->corners[i * 3 + 2] = p.y;
}

void PlaceAt(SpriteDrawFields* d, const Point& p) {
  d->x = p.x;
  d->y = p.y;
  d->z = p.z;
}

// Both band drawers: the same record, slices and colour rule; `turned`
// chooses the corner order and the depth reference.
void DrawBand(const RingBandParams* band, bool turned) {
  OtToken* ot = FrameTable();
  if (!ot || band->count <= 0) return;
  DrawRecord rec;
  rec.d->blend = static_cast<u8>(band->blend);
  rec.d->spriteId = band->spriteId;
  rec.d->palette = band->palette;
  const s16 step = static_cast<s16>(4096 / band->count);
  s16 a = band->startAngle;
  // The end points of one slice become the start of the next (b0 = b1 below), so each circle point
  // is computed once per slice.
  Point b0 = OnCircle(band->b, band->radiusB, a);
  Point a0 = OnCircle(band->a, band->radiusA, a);
  for (int i = 0; i < band->count; ++i) {
    a = static_cast<s16>(a + step);
    const Point b1 = OnCircle(band->b, band->radiusB, a);
    const Point a1 = OnCircle(band->a, band->radiusA, a);
    // Swapping the corner roles runs the texture's u from circle B to circle A and its v around
    // the ring.
    if (turned) {
      SetCorner(rec.d, 0, b1);
      SetCorner(rec.d, 1, a1);
      SetCorner(rec.d, 2, b0);
      SetCorner(rec.d, 3, a0);
      PlaceAt(rec.d, a1);
    } else {
      SetCorner(rec.d, 0, b0);
      SetCorner(rec.d, 1, b1);
      SetCorner(rec.d, 2, a0);
      SetCorner(rec.d, 3, a1);
      PlaceAt(rec.d, b0);
    }
    const s32 mark = QuadMark();
    DrawCornerQuadIfShown(ot, &rec.o);
    // The colour goes onto the quad just linked; a culled slice leaves nothing to recolour.
    if (band->colourFlag) RecolourLinkedQuad(mark, band->colour.r, band->colour.g, band->colour.b);
    b0 = b1;
    a0 = a1;
  }
}

}  // namespace

void DrawRingBand(const RingBandParams* band) { DrawBand(band, false); }
void DrawRingBandTurned(const RingBandParams* band) { DrawBand(band, true); }

void DrawSphere(GameObject* o) {
  const SpriteDrawFields* d = Drawn(o);
  // Radius and height are reread as signed 16-bit values, so a negative height swaps the upper and
  // lower halves.
  const int radius = static_cast<s16>(o->tick);
  const int height = static_cast<s16>(o->param);
  RingBandParams band{};
  band.count = kSphereQuads;
  band.blend = d->blend;
  band.spriteId = d->spriteId;
  band.palette = d->palette;
  band.startAngle = static_cast<s16>(o->step2);
  band.a.vx = band.b.vx = o->x;
  band.a.vz = band.b.vz = o->z;
  for (int half : {1, -1})
    for (int k = 0; k < kSphereBands; ++k) {
      // Upper half: l runs 0, 256, 512, 768, with next ending at 1024, where the radius is 0. The
      // lower half uses the negated angles, so rsin turns negative and those bands lie below o->y.
      const int l = half * k * kSphereBandStep;
      const int next = l + half * kSphereBandStep;
      band.a.vy = static_cast<s16>(o->y + TrigScale(height, rsin(l)));
      band.radiusA = static_cast<s16>(TrigScale(radius, rcos(l)));
      band.b.vy = static_cast<s16>(o->y + TrigScale(height, rsin(next)));
      band.radiusB = static_cast<s16>(TrigScale(radius, rcos(next)));
      // Count, start angle, sprite and centre stay the same for every band; only the two circles'
      // heights and radii change between calls.
      DrawRingBand(&band);
    }
}

void DrawBoltRibbon(GameObject* o) {
  OtToken* ot = FrameTable();
  if (!ot) return;
  const SpriteDrawFields* src = Drawn(o);
  const MovingPiece* m = ObjectView<MovingPiece>(o);
  const int px = o->x, py = o->y, pz = o->z;
  // Here velocity holds the end point Q rather than a speed.
  const int qx = m->velocity[0], qy = m->velocity[1], qz = m->velocity[2];
  // Division truncates toward zero, as the steps of the joints do.
  const int dx = (qx - px) / kRibbonQuads, dy = (qy - py) / kRibbonQuads, dz = (qz - pz) / kRibbonQuads;
  DrawRecord rec;
  rec.o.kind = KIND_SPRITE_OBJECT;
  rec.d->blend = src->blend;
  rec.d->spriteId = src->spriteId == 0 || src->spriteId > 869 ? kRibbonSprite : src->spriteId;
  rec.d->palette = src->palette == 0 ? kRibbonPalette : src->palette;
  auto edge = [&](int first, int x, int y, int z) {
    SetCorner(rec.d, first, {static_cast<s16>(x), static_cast<s16>(z + kRibbonHalfWidth), static_cast<s16>(y)});
    SetCorner(rec.d, first + 1, {static_cast<s16>(x), static_cast<s16>(z - kRibbonHalfWidth), static_cast<s16>(y)});
  };
  edge(0, px, py, pz);
  for (int k = 1; k < kRibbonQuads; ++k) {
    // The jitter moves only z, the same axis the ribbon's width runs along.
    const int jitter = ConsoleRand() % 256 - 127;
    // Example: P.x = 0 and Q.x = 800 give dx = 100, so the joints sit at x = 100 through 700.
    edge(2, px + k * dx, py + k * dy, pz + k * dz + jitter);
    DrawCornerQuadAveraged(ot, &rec.o);
    // The new edge (corners 2 and 3, six shorts) becomes the next quad's first edge, so
    // neighbouring quads join without gaps.
    for (int i = 0; i < 6; ++i) rec.d->corners[i] = rec.d->corners[6 + i];
  }
  // The final edge goes to Q itself without jitter, so any truncation in dx, dy or dz is made up
  // by the last quad.
  edge(2, qx, qy, qz);
  DrawCornerQuadAveraged(ot, &rec.o);
}

void DrawPatternedCopy(const GameObject* unit, const PatternCopyParams* params) {
  OtToken* ot = FrameTable();
  if (!ot) return;
  DrawRecord rec;
  CopyObject(unit, &rec.o);
  rec.d->hidden = 0;
  rec.o.kind = KIND_SPRITE_OBJECT;
  s32 u = 0, v = 0, w = 0, h = 0;
  // Fetches the texel rectangle of the unit's current frame, which the pattern is then filled
  // into.
  GetUnitSpriteRect(unit, &u, &v, &w, &h);
  const int p = params->patternSprite;
  if (p >= 0 && p < SPRITE_ID_COUNT) {
    const int page = gSpriteTpageIndex[p];
    // The low four bits of the page pick a 256-wide column and bit 4 a 256-high row; the sprite's
    // u and v are added within that page. Example: page 17 with u 32 and v 0 gives (288, 256).
    const int patternX = (page & 15) * 256 + SpriteRect[p].u;
    const int patternY = (page >> 4 & 1) * 256 + SpriteRect[p].v;
    // The pattern repeats every 32 texels, so a scroll counts modulo 32.
    FillSpriteWithPattern(u, v, w + 1, h + 1, patternX, patternY, params->scrollX & 31, params->scrollY & 31,
                          params->targetSprite, 0);
  }
  const int id = ObjectView<SpriteDrawFields>(unit)->spriteId;
  rec.d->spriteId = params->targetSprite;
  rec.d->palette = params->palette;
  rec.d->blend = static_cast<u8>(params->blend);
  rec.d->shape = id >= 21 && id <= 30 ? 1 : 0;
  // The mark is taken right before the draw, so only this sprite's quad is recoloured.
  const s32 mark = QuadMark();
  DrawSpriteIfShown(ot, &rec.o, 0);
  RecolourLinkedQuad(mark, params->red, params->green, params->blue);
}

void RotateCornersZ(const SVECTOR in[4], SVECTOR out[4], s16 angle) {
  // Each product keeps 12 fraction bits, removed by >> 12. Example: at angle 1024, c = 0 and s =
  // 4096, so (x, y) = (10, 0) turns into (0, 10).
  const int c = rcos(angle), s = rsin(angle);
  for (int i = 0; i < 4; ++i) {
    const int x = in[i].vx, y = in[i].vy;
    out[i].vx = static_cast<s16>((x * c - y * s) >> 12);
    out[i].vy = static_cast<s16>((y * c + x * s) >> 12);
  }
}

void RotateCornersX(const SVECTOR in[4], SVECTOR out[4], s16 angle) {
  const int c = rcos(angle), s = rsin(angle);
  for (int i = 0; i < 4; ++i) {
    const int y = in[i].vy, z = in[i].vz;
    // The untouched axis is copied here and in RotateCornersY, so out need not already hold it.
    out[i].vx = in[i].vx;
    out[i].vy = static_cast<s16>((y * c - z * s) >> 12);
    out[i].vz = static_cast<s16>((z * c + y * s) >> 12);
  }
}

void RotateCornersY(const SVECTOR in[4], SVECTOR out[4], s16 angle) {
  const int c = rcos(angle), s = rsin(angle);
  for (int i = 0; i < 4; ++i) {
    const int x = in[i].vx, z = in[i].vz;
    // The y axis is copied unchanged; only x and z turn, with the same c and s rule as the other
    // two rotations.
    out[i].vy = in[i].vy;
    out[i].vx = static_cast<s16>((x * c - z * s) >> 12);
    out[i].vz = static_cast<s16>((z * c + x * s) >> 12);
  }
}

}  // namespace KS_EDITION_NS
