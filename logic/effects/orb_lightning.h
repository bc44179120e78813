// Lightning between orbs: two orbs spiral in from opposite sides of the
// caster toward a point above it, joined by four crooked bolts. Each bolt is
// a small tree of nodes, every node at the jittered midpoint of its two
// ends, so the bolt runs through seven moving joints and bows out (up, down,
// left, right) as the orbs close in. When the first orb reaches the centre
// every node turns into a crackling ray around it and light pillars flash up
// near the caster; then the screen fades out and back in.
//
// Spawner fields (views OrbLightningCast, SpiralOrb, BoltNode):
//   394 OrbLightningCast  the caster's tile. 200 calls: the fade out on call
//       161, the fade in on 192, effectDone 1 on 200.
//   395 SpiralOrb  set by 394: position, `anchor`, `parent`, `angle`,
//       `radius`.
//   396 BoltNode   set by 394 (roots) and by itself: position, `ends`,
//       `depth` (`leaf` for the last level), `mode` 0..3.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte_types.h"
#include "logic/core/game_object.h"
#include "logic/core/piece_fields.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_ORB_LIGHTNING_CAST = 394;
inline constexpr u16 KIND_SPIRAL_ORB = 395;
inline constexpr u16 KIND_BOLT_NODE = 396;

inline constexpr int ORB_LIGHTNING_FRAMES = 192;  // the cast's countdown
inline constexpr int ORB_LIGHTNING_FADE_AT = 32;   // countdown value of the fade out
inline constexpr int ORB_LIGHTNING_CLOSE = 8;     // frames of the closing step
inline constexpr int SPIRAL_ORB_RADIUS = 256;
inline constexpr int BOLT_ROOTS = 4;
inline constexpr int BOLT_ROOT_DEPTH = 2;
inline constexpr int BOLT_NODES = BOLT_ROOTS * 7;
inline constexpr int BOLT_SPARK_START = 256;
inline constexpr s16 OrbPaletteCycle[5] = {3, 4, 5, 8, 9};

// Kind 394. Not drawn.
struct OrbLightningCast {
  SVECTOR gtePos;
  u16 kind;
  s16 pillarDelay;
  u16 step;  // 0, 1 bolts, 99 closing
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 countdown;
  s16 fadeFlag;
  GameObject* firstOrb;
};
static_assert(IsObjectView<OrbLightningCast>());

// Kind 395: its own drawing record.
struct SpiralOrb {
  SVECTOR gtePos;
  u16 kind;
  s16 paletteIndex;  // into OrbPaletteCycle
  u16 step;          // 0, 1 spiralling, 2 at the centre, 99 end
  u16 step2;
  u16 animState;
  s16 x, y, z;
  s16 anchor[3];  // the centre it spirals in to
  s16 right;
  s16 bottom;
  s16 radius;  // rho
  s16 sigma;   // the wobble's phase: + 128 a frame
  s16 beta;    // the base radius: - 1 a frame
  KS_DRAWING_LOOK;
  s16 angle;  // theta: + 32 a frame
  u8 handlerE[2];
  KS_DRAWING_QUAD;
  GameObject* parent;  // the kind-394 cast
  u8 handlerF[40];
};
KS_CHECK_DRAWN_VIEW(SpiralOrb);
static_assert(sizeof(SpiralOrb) == OBJECT_SIZE);

// Kind 396: its own drawing record (the leaves' ribbons, every node's rays).
struct BoltNode {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;  // 0, 1 bolt, 2 rays, 99 end
  u16 step2;
  u16 animState;
  s16 x, y, z;
  s16 mode;         // 0 bows up, 1 down, 2 and 3 to either side
  s16 leaf;         // set by the parent for the last level; cleared once read
  s16 sparkLength;  // the ray's length in step 2
  s16 right;
  s16 bottom;
  s16 sag[3];  // the bow's direction
  KS_DRAWING_LOOK;
  s16 depth;  // levels of nodes below this one
  u8 handlerE[2];
  KS_DRAWING_QUAD;  // animData: set on leaves only
  GameObject* ends[2];  // P, Q: an orb or another node
  s32 restLength;       // L: |P - Q| when the node started
  u8 handlerF[28];
};
KS_CHECK_DRAWN_VIEW(BoltNode);
static_assert(sizeof(BoltNode) == OBJECT_SIZE);

void RunOrbLightningCast(GameObject* o);  // 394
void RunSpiralOrb(GameObject* o);         // 395
void RunBoltNode(GameObject* o);          // 396

}  // namespace KS_EDITION_NS
