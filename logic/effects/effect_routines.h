// Drawing and geometry routines many effect kinds share. Each draws a
// compound shape at once into the frame being built (through the corner-quad
// and sprite drawers), keeps nothing between calls and may be called any
// number of times a frame; each quad goes through the frame's quad pool, so
// a full pool leaves the rest out.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

// `value` times a sine or cosine of the 4096-per-turn tables (1.0 = 4096).
inline int TrigScale(int value, int unit) { return (value * unit) >> 12; }

// ---- ring bands ---------------------------------------------------------

// The argument block of DrawRingBand, in this order. Callers keep it inside
// an object of their own (BandParamsOf: a drawn object's last handler
// area) and change single fields between calls.
struct RingBandParams {
  SVECTOR a;      // centre of circle A (vy = height): the band's second edge
  SVECTOR b;      // centre of circle B: the first edge
  CVECTOR colour; // given to every quad while colourFlag is set
  s16 count;      // quads around the band; 0 or less draws nothing
  s16 blend;
  s16 spriteId;
  s16 radiusA;
  s16 radiusB;
  s16 colourFlag;  // 0: the drawer's own colour (128, 128, 128)
  s16 palette;
  s16 startAngle;
};
// Where a drawn object keeps a band block: its last handler area, which no
// drawer reads.
inline RingBandParams* BandParamsOf(GameObject* o) {
  return reinterpret_cast<RingBandParams*>(Drawn(o)->handlerF);
}
static_assert(sizeof(RingBandParams) <= sizeof(SpriteDrawFields::handlerF));

// A band between two circles: `count` quads, each a slice 4096 / count of a
// turn wide (truncated, so a count that does not divide 4096 leaves the band
// open by the rest: 4 units at count 12), from the start angle on. Each
// quad's depth is that of its first corner on circle B.
void DrawRingBand(const RingBandParams* band);
// The same slices with the texture turned a quarter turn: its horizontal runs
// from B to A, its vertical around the ring; depth at the A point of each
// slice's end angle.
void DrawRingBandTurned(const RingBandParams* band);

// ---- spheres and ribbons ------------------------------------------------

// DrawSphere reads the object's position, three handler words (`tick` the
// horizontal radius, `step2` the spin: every band's start angle, `param` the
// vertical radius, all signed) and its sprite, palette and blend.
// 8 bands of 16 quads (128 quads): four bands above the centre, four below,
// closing to a point at the poles.
void DrawSphere(GameObject* o);

// A jagged ribbon of 8 quads from the object's position P to its target
// point Q (MovingPiece::velocity): 7 joints at P + k(Q - P) / 8, each pushed
// -127..128 along z by one ConsoleRand draw, the ribbon 128 units across in
// z. The object's sprite (153 when 0 or above 869), palette (4 when 0), blend.
void DrawBoltRibbon(GameObject* o);

// ---- patterned copies ---------------------------------------------------

struct PatternCopyParams {
  s16 patternSprite;  // the 32 x 32 pattern: this sprite's texel origin
  s16 targetSprite;   // the effect cell built (25 in every use)
  u8 scrollX;         // texels; the pattern repeats every 32
  u8 scrollY;
  s16 blend;
  s16 palette;
  u8 red, green, blue;
};
// A copy of the unit's current frame (drawn even while the unit is hidden)
// whose opaque texels take the pattern, scrolled: built into the target
// sprite's cell, then drawn camera-facing at the unit (shape 1 for unit
// sprite ids 21..30, else 0) in (red, green, blue).
void DrawPatternedCopy(const GameObject* unit, const PatternCopyParams* params);

// ---- corner rotation ----------------------------------------------------

// Four corner offsets turned by `angle` about one axis (c = rcos, s = rsin,
// products >> 12). Z: x, y turned; z and pad not written. X: y, z turned, x
// copied. Y: x, z turned, y copied.
void RotateCornersZ(const SVECTOR in[4], SVECTOR out[4], s16 angle);
void RotateCornersX(const SVECTOR in[4], SVECTOR out[4], s16 angle);
void RotateCornersY(const SVECTOR in[4], SVECTOR out[4], s16 angle);

}  // namespace KS_EDITION_NS
