// The kinds of one effect family: computed figures, the orb mesh and the
// staged casts. The family enters its handlers here and nowhere else;
// effect_kinds.h hands them to the kind table.
#pragma once

#include "logic/core/game_object.h"
#include "logic/effects/circling_cast.h"
#include "logic/effects/folding_box.h"
#include "logic/effects/lifted_units.h"
#include "logic/effects/light_walls.h"
#include "logic/effects/orb_drop.h"
#include "logic/effects/orb_mesh.h"
#include "logic/effects/orbiting_prisms.h"
#include "logic/effects/serpent.h"
#include "logic/effects/spiral_rings.h"

namespace KS_EDITION_NS {

constexpr void AddFigureKinds(ObjectKindArray& t) {
  t[KIND_FOLDING_BOX] = RunCubeCage;
  t[KIND_DEFORMED_ORB] = RunDeformedOrb;
  t[KIND_ORBITING_PRISMS] = RunOrbitingPrisms;
  t[KIND_ORBITING_PRISMS_DEFEAT] = RunOrbitingPrismsDefeat;
  t[KIND_TRIANGLE_WALL] = RunTriangleWall;
  t[KIND_WALL_RAY] = RunWallRay;
  t[KIND_HEXAGRAM_WALLS] = RunHexagramWalls;
  t[KIND_TILE_MARKER_AREA] = RunTileMarkerArea;
  t[KIND_SPIRAL_TILE] = RunSpiralRingTile;
  t[KIND_SPIRAL_SPAWNER] = RunSpiralRingSpawner;
  t[KIND_SPAWN_HIT_KIND] = RunSpawnHitKind;
  t[KIND_SPAWN_HIT_KIND_2] = RunSpawnHitKind2;
  t[KIND_RISING_ORB_DROP] = RunRisingOrbDrop;
  t[KIND_ORBITING_SPARKLE] = RunOrbitingSparkle;
  t[KIND_SPIRAL_LIFT] = RunSpiralLift;
  t[KIND_LIFT_AND_DROP] = RunLiftAndDrop;
  t[KIND_LIFT_AND_DROP_DEFEAT] = RunLiftAndDrop;
  t[KIND_SHRINKING_ORBIT] = RunShrinkingOrbit;
  t[KIND_SWAY_MARKER] = RunSwayMarker;
  t[KIND_RIBBON_FUNNEL] = RunRibbonFunnel;
  t[KIND_CIRCLING_CAMERA_CAST] = RunCirclingCameraCast;
  t[KIND_SERPENT_CAST] = RunSerpentCast;
  t[KIND_SERPENT_HEAD] = RunSerpentHead;
  t[KIND_SERPENT_BODY] = RunSerpentBody;
  t[KIND_SIDE_SPRITE] = RunSideSprite;
  t[KIND_ORBITING_HEAD] = RunOrbitingHead;
}

}  // namespace KS_EDITION_NS
