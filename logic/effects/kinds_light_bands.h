// The kinds of one effect family: ring bands, domes, spheres, light columns
// and pillars, map tint and scale. The family enters its handlers here and
// nowhere else; effect_kinds.h hands them to the kind table.
#pragma once

#include "logic/core/game_object.h"
#include "logic/effects/light_bands.h"

namespace KS_EDITION_NS {

// Stores the light band handlers in the kind table by kind number; several pairs of kinds below
// share one handler, which then has to branch on o->kind.
constexpr void AddLightBandKinds(ObjectKindArray& t) {
  t[KIND_RIBBON_LINK] = RunRibbonLink;
  t[KIND_RIBBON_CYLINDER] = RunRibbonCylinder;
  t[KIND_SHRINKING_DOME] = RunShrinkingDome;
  t[KIND_GROWING_DOME] = RunGrowingDome;
  // Both swelling column kinds run the same handler.
  t[KIND_SWELLING_COLUMN] = RunSwellingColumn;
  t[KIND_SWELLING_COLUMN_B] = RunSwellingColumn;
  t[KIND_RAY_FAN] = RunRayFan;
  t[KIND_LIGHT_CYLINDER] = RunLightCylinder;
  t[KIND_RISING_SQUARE] = RunRisingSquare;
  t[KIND_DOME_BANDS] = RunDomeBands;
  t[KIND_BAND_VORTEX] = RunBandVortex;
  t[KIND_SPIRAL_SPARK] = RunSpiralSpark;
  t[KIND_SWELLING_BUBBLE] = RunSwellingBubble;
  t[KIND_EXPANDING_SPHERE] = RunExpandingSphere;
  t[KIND_SPARKLING_SPHERE] = RunSparklingSphere;
  t[KIND_ORBITING_RINGS] = RunOrbitingRings;
  t[KIND_SPINNING_CUBE] = RunSpinningCube;
  // The slow and fast cube starters share RunCubeStarter, so the difference in speed can only come
  // from the kind it reads.
  t[KIND_CUBE_STARTER_SLOW] = RunCubeStarter;
  t[KIND_CUBE_STARTER_FAST] = RunCubeStarter;
  t[KIND_CUBE_RELEASE] = RunCubeRelease;
  t[KIND_RISING_RING_PIECE] = RunRisingRingPiece;
  t[KIND_SINKING_RING_PIECE] = RunSinkingRingPiece;
  t[KIND_RING_FUNNEL_AREA] = RunRingFunnelArea;
  t[KIND_RING_FUNNEL_SINGLE] = RunRingFunnelSingle;
  t[KIND_TARGET_GLOW_AREA] = RunTargetGlowArea;
  t[KIND_CYLINDER_FLASH] = RunCylinderFlash;
  t[KIND_RAY_SPARK] = RunRaySpark;
  t[KIND_DOME_BURST] = RunDomeBurst;
  t[KIND_LIGHT_VORTEX] = RunLightVortex;
  t[KIND_VORTEX_RAY_SPARK] = RunVortexRaySpark;
  // The hit and defeat ring pillars share one handler, whereas the stone fall's defeat kind below
  // gets its own relay handler rather than RunStoneFall.
  t[KIND_RING_PILLAR_DEFEAT] = RunRingPillarHit;
  t[KIND_RING_PILLAR_HIT] = RunRingPillarHit;
  t[KIND_RISING_COLUMN] = RunRisingColumn;
  t[KIND_PILLAR_SPARK] = RunPillarSpark;
  t[KIND_SPARKLE_PILLAR] = RunSparklePillar;
  t[KIND_SINKING_PILLAR] = RunSinkingPillar;
  t[KIND_RUNE_RING] = RunRuneRing;
  t[KIND_STONE_PILLAR] = RunStonePillar;
  t[KIND_STONE] = RunStone;
  t[KIND_STONE_FALL] = RunStoneFall;
  t[KIND_STONE_FALL_DEFEAT] = RunStoneFallRelay;
  t[KIND_MAP_WOBBLE] = RunMapWobble;
  t[KIND_SPIRAL_WALLS] = RunSpiralWalls;
  t[KIND_SCREEN_SPINNER] = RunScreenSpinner;
  t[KIND_DARKENING_RING] = RunDarkeningRing;
  t[KIND_RING_MOTE] = RunRingMote;
  t[KIND_UNIT_SPLIT] = RunUnitSplit;
  // The wall emitter and its back variant run the same code, separate from RunWallSegment.
  t[KIND_WALL_EMITTER] = RunWallEmitter;
  t[KIND_WALL_EMITTER_BACK] = RunWallEmitter;
  t[KIND_WALL_SEGMENT] = RunWallSegment;
}

}  // namespace KS_EDITION_NS
