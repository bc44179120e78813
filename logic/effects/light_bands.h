// Surfaces of light built from ring bands, sphere bands and ring pieces, and
// the casts that darken, tint or scale the whole map around them: domes,
// ray fans, cylinders and columns, spheres and a spinning cube, orbiting
// rings, ring funnels, the dome burst and cylinder flash, the light vortex,
// ring pillars and light pillars, the darkening ring, spiralling walls, the
// screen spinner and map wobble, the band vortex and swelling bubble.
//
// Every cast that carries the spell's share of the handshake sets
// effectDone 1 once, when it ends; one that finds no unit on its tile ends
// at once (effectDone 1 where it carries the handshake) and shows any unit
// it had hidden. Each leaves gMapTint at 128, 128, 128, gLightAngles as it
// found them and the map scale at 4096 with mapScaleEn 0 when it ends; the
// camera it turned stays where it is.
//
// Spawner fields (view LightEffect unless named; unnamed fields stay zero):
//   271, 276, 393, 720  LightEffect::link, the unit's drawing object (none:
//        the unit on the tile). 393: value[0] the spread. 276 ends when its
//        step is set to 2.
//   721  sprite, palette, blend (drawing fields) and value[0] the spin.
//   323, 713, 130, 318, 348, 333, 324, 307, 163, 165, 166, 104, 106, 381,
//        363, 384, 175, 177, 180, 178  the tile. 318: `param` the vertical
//        radius (0: a flat disc). 165: value[0] the burst offset (0: 140).
//   122, 176, 332  the command's target tile (actionTargetRow/Column).
//   326  position; `count` (step2) the frames (at least one).
//   379  position; `t` the rise speed, `radius` the height limit.
//   107  position; value[0] the start angle, value[1] the stop flag; the
//        owner writes 99 into value[2] to end it.
//   164  LightEffect::link the owner; value[0] the variant (0 rising, 1
//        falling), value[1] the start delay.
//   167, 168  RingPiece: position, width, radius, speedBase (at least 1),
//        childBlend.
//   179, 188  LightEffect::link the parent whose position it takes.
//   698  LightEffect::link the unit; value[0] the start countdown (0: 256).
//   697  LightEffect::link.
//   719  LightEffect::link the unit; value[0] the growth a frame.
//   724, 741  LightEffect::link the unit.
//   731, 378, 359, 747, 748  none.
//   749  position; `t` the angle, `radius`, `angle` the amplitude.
//   383  position; MovingPiece::velocity and `tick` its lifetime.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/effects/bolt_relays.h"  // KIND_SPINNING_OCTAHEDRON
#include "logic/effects/light_common.h"

namespace KS_EDITION_NS {

// Domes, rays, cylinders and columns.
inline constexpr u16 KIND_RIBBON_LINK = 269;
inline constexpr u16 KIND_RIBBON_CYLINDER = 270;
inline constexpr u16 KIND_SHRINKING_DOME = 271;
inline constexpr u16 KIND_GROWING_DOME = 276;
inline constexpr u16 KIND_SWELLING_COLUMN = 323;
inline constexpr u16 KIND_SWELLING_COLUMN_B = 713;
inline constexpr u16 KIND_RAY_FAN = 393;
inline constexpr u16 KIND_LIGHT_CYLINDER = 720;
inline constexpr u16 KIND_RISING_SQUARE = 721;
inline constexpr u16 KIND_DOME_BANDS = 130;
inline constexpr u16 KIND_BAND_VORTEX = 332;
inline constexpr u16 KIND_SPIRAL_SPARK = 333;
inline constexpr u16 KIND_SWELLING_BUBBLE = 348;
// Spheres, the spinning cube and the orbiting rings.
inline constexpr u16 KIND_EXPANDING_SPHERE = 318;
inline constexpr u16 KIND_SPARKLING_SPHERE = 697;
inline constexpr u16 KIND_ORBITING_RINGS = 698;
inline constexpr u16 KIND_SPINNING_CUBE = 719;
inline constexpr u16 KIND_CUBE_STARTER_SLOW = 724;
inline constexpr u16 KIND_CUBE_RELEASE = 731;
inline constexpr u16 KIND_CUBE_STARTER_FAST = 741;
// Ring funnels, the dome burst, the cylinder flash and the light vortex.
inline constexpr u16 KIND_RISING_RING_PIECE = 167;
inline constexpr u16 KIND_SINKING_RING_PIECE = 168;
inline constexpr u16 KIND_RING_FUNNEL_AREA = 175;
inline constexpr u16 KIND_RING_FUNNEL_SINGLE = 176;
inline constexpr u16 KIND_TARGET_GLOW_AREA = 177;
inline constexpr u16 KIND_CYLINDER_FLASH = 178;
inline constexpr u16 KIND_RAY_SPARK = 179;
inline constexpr u16 KIND_DOME_BURST = 180;
inline constexpr u16 KIND_LIGHT_VORTEX = 122;
inline constexpr u16 KIND_VORTEX_RAY_SPARK = 188;
// Pillars.
inline constexpr u16 KIND_RING_PILLAR_DEFEAT = 307;
inline constexpr u16 KIND_RING_PILLAR_HIT = 324;
inline constexpr u16 KIND_RISING_COLUMN = 326;
inline constexpr u16 KIND_PILLAR_SPARK = 379;
inline constexpr u16 KIND_SPARKLE_PILLAR = 104;
inline constexpr u16 KIND_SINKING_PILLAR = 106;
inline constexpr u16 KIND_RUNE_RING = 107;
inline constexpr u16 KIND_STONE_PILLAR = 163;
inline constexpr u16 KIND_STONE = 164;
inline constexpr u16 KIND_STONE_FALL = 165;
inline constexpr u16 KIND_STONE_FALL_DEFEAT = 166;
// Map tint, map scale and screen spinners.
inline constexpr u16 KIND_MAP_WOBBLE = 359;
inline constexpr u16 KIND_SPIRAL_WALLS = 363;
inline constexpr u16 KIND_SCREEN_SPINNER = 378;
inline constexpr u16 KIND_DARKENING_RING = 381;
inline constexpr u16 KIND_RING_MOTE = 383;
inline constexpr u16 KIND_UNIT_SPLIT = 384;
inline constexpr u16 KIND_WALL_EMITTER = 747;
inline constexpr u16 KIND_WALL_EMITTER_BACK = 748;
inline constexpr u16 KIND_WALL_SEGMENT = 749;

// Children of other families that these effects start.
inline constexpr u16 KIND_UNIT_PATTERN_AURA = 204;  // the swelling column's aura
inline constexpr u16 KIND_RISING_SPARKLE = 101;     // the sparkle pillar's sparkles
inline constexpr u16 KIND_SCENE_PIECE = 675;  // handed the shrinking dome's unit
inline constexpr u16 KIND_CAMERA_FOCUS_OBJECT = 26;

// Kinds 167 and 168: a ring of six upright quads rising out of the ground
// (or sinking back into it) while it turns.
struct RingPiece {
  SVECTOR gtePos;
  u16 kind;
  s16 tick;
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 segment[6][4];  // start angle, height offset, speed, phase
  s16 width;          // the angle each quad spans
  s16 radius;
  s16 speedBase;  // then the ring's spin
  s16 childBlend;
  u8 unused[16];
  GameObject* record;  // the drawing record it animates
};
static_assert(IsObjectView<RingPiece>());

// One flat ring of 32 quads on the ground around `o` (its x, y, z), between
// the radii R - w and R, in the grey g (sprite 207, palette 4, additive).
void DrawFlatRing(GameObject* o, int outer, int width, int grey);

void RunShrinkingDome(GameObject* o);   // 271
void RunGrowingDome(GameObject* o);     // 276
void RunRayFan(GameObject* o);          // 393
void RunRibbonCylinder(GameObject* o);  // 270
void RunRibbonLink(GameObject* o);      // 269
void RunLightCylinder(GameObject* o);   // 720
void RunRisingSquare(GameObject* o);    // 721
void RunSwellingColumn(GameObject* o);  // 323, 713
void RunDomeBands(GameObject* o);       // 130
void RunBandVortex(GameObject* o);      // 332
void RunSwellingBubble(GameObject* o);  // 348
void RunSpiralSpark(GameObject* o);     // 333

void RunExpandingSphere(GameObject* o);  // 318
void RunSparklingSphere(GameObject* o);  // 697
void RunOrbitingRings(GameObject* o);    // 698
void RunSpinningCube(GameObject* o);     // 719
void RunCubeStarter(GameObject* o);      // 724, 741
void RunCubeRelease(GameObject* o);      // 731

void RunRisingRingPiece(GameObject* o);   // 167
void RunSinkingRingPiece(GameObject* o);  // 168
void RunRingFunnelArea(GameObject* o);    // 175
void RunRingFunnelSingle(GameObject* o);  // 176
void RunTargetGlowArea(GameObject* o);    // 177
void RunDomeBurst(GameObject* o);         // 180
void RunCylinderFlash(GameObject* o);     // 178
void RunRaySpark(GameObject* o);          // 179
void RunVortexRaySpark(GameObject* o);    // 188
void RunLightVortex(GameObject* o);       // 122

void RunRingPillarHit(GameObject* o);  // 324, 307
void RunPillarSpark(GameObject* o);    // 379
void RunRisingColumn(GameObject* o);   // 326
void RunStonePillar(GameObject* o);    // 163
void RunStone(GameObject* o);          // 164
void RunStoneFall(GameObject* o);      // 165
void RunStoneFallRelay(GameObject* o); // 166
void RunSparklePillar(GameObject* o);  // 104
void RunSinkingPillar(GameObject* o);  // 106
void RunRuneRing(GameObject* o);       // 107

void RunDarkeningRing(GameObject* o);  // 381
void RunRingMote(GameObject* o);       // 383
void RunSpiralWalls(GameObject* o);    // 363
void RunWallEmitter(GameObject* o);    // 747, 748
void RunWallSegment(GameObject* o);    // 749
void RunScreenSpinner(GameObject* o);  // 378
void RunMapWobble(GameObject* o);      // 359
void RunUnitSplit(GameObject* o);      // 384

}  // namespace KS_EDITION_NS
