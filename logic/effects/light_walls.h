// Ground light figures: a triangle of upright light walls drawn side by side
// around the spell's target while the map darkens; 64 thin rays then burst
// from its centre in slowly turning directions while the triangle turns,
// shrinks and rises away and the map brightens again.
//
// Spawner fields (view TriangleWall, WallRay):
//   156 RunTriangleWall  none: it draws around the unit on the command's
//       target tile (actionTargetRow/Column). effectDone 1 on frame 117 of
//       its turning (frame 217 of its life), freed 11 frames later with the
//       map tint neutral. No unit on the target tile: effectDone 1 at once.
//   157 RunWallRay  position and `parent` (set by 156); 145 frames; never
//       touches effectDone.
//   173 RunHexagramWalls  position (a unit's x and z, its tile's ground
//       height): a six-pointed star sinks from 2048 above, six slanted faces
//       rise from its edges to an apex, pulse and sink again; it keeps a glow
//       pulse (149) on the unit meanwhile and ends it. Never touches
//       effectDone.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_TRIANGLE_WALL = 156;
inline constexpr u16 KIND_WALL_RAY = 157;
inline constexpr u16 KIND_HEXAGRAM_WALLS = 173;
inline constexpr int TRIANGLE_WALL_RAYS = 64;

struct TriangleWall {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the sub-state: 2, 1, 0, the wall growing
  u16 param;
  s16 x, y, z;
  s16 angle;        // alpha, the triangle's turn
  s16 growth[3];    // each wall's length angle 0..1024
  s16 counter;      // t, the texture scroll
  s16 shrink;       // k
};
static_assert(IsObjectView<TriangleWall>());

struct WallRay {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the phase: 0 grow, 1 hold, 2 shrink
  u16 param;
  s16 x, y, z;
  s16 length;    // f
  s16 scale;     // s, 1024..2047
  s16 angle[3];  // about x, z, y
  s16 speed[3];  // -96..96
  s16 counter;   // u
  u8 handlerA[56];
  GameObject* parent;
};
static_assert(IsObjectView<WallRay>());

struct HexagramWalls {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the sub-state
  u16 param;
  s16 x, y, z;
  s16 spin;
  s16 frame;      // j, 0..6
  s16 falling;    // j's direction: 0 up, 1 down
  s16 counter;    // the frame animation's count
  s16 apex;       // w
  s16 height;     // h, the star's
  s16 cycle;      // the pulse's completed falls, later the sink angle
  u8 handlerA[58];
  GameObject* glow;
};
static_assert(IsObjectView<HexagramWalls>());

void RunTriangleWall(GameObject* o);
// Draws the walls of the current sub-state for one frame.
void DrawTriangleWall(GameObject* o);
void RunWallRay(GameObject* o);
void RunHexagramWalls(GameObject* o);

}  // namespace KS_EDITION_NS
