// The circling serpent: a head drawn from eight view-dependent pictures flies
// in wide circles over the caster, trailed by a chain of eight body pieces,
// while the map turns red and the camera swings round it; then it loops
// upward and the chain dissolves into embers, the tint flickers and returns.
// Two related kinds hold a head-like sprite to another object: beside it
// (331) or on an orbit round it (377).
//
// Spawner fields:
//   334 RunSerpentCast (view SerpentOwner)  the caster's tile. effectDone 1
//       and freed 23 frames after its head has finished, the tint neutral.
//   335 RunSerpentHead, 336 RunSerpentBody (view SerpentPiece)  `owner`,
//       `leader`; set by 334.
//   331 RunSideSprite (view SideSprite)  `parent`, `side` (1: +128 in x,
//       0: -128); never frees itself.
//   377 RunOrbitingHead (view OrbitingHead)  `parent` (which keeps the words
//       of OrbitParent), `yawOffset`, `tiltOffset`, `idle`; freed with its
//       record when the parent sets its step to 2.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SIDE_SPRITE = 331;
inline constexpr u16 KIND_SERPENT_CAST = 334;
inline constexpr u16 KIND_SERPENT_HEAD = 335;
inline constexpr u16 KIND_SERPENT_BODY = 336;
inline constexpr u16 KIND_ORBITING_HEAD = 377;
inline constexpr int SERPENT_BODY_PIECES = 8;
inline constexpr int SERPENT_FINISHED = 99;

struct SerpentOwner {
  KS_OBJECT_HEAD;
  s16 finished;  // the finish counter
  u8 handlerA[2];
  u32 emberThrottle;
};
static_assert(IsObjectView<SerpentOwner>());

struct SerpentPiece {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the head's sub-phase
  u16 param;
  s16 x, y, z;
  s16 angle, tilt, speed, size, counter;
  s16 finish;          // the finish word, 99 once finished
  s16 history[4][3];   // newest first
  u8 handlerA[12];
  GameObject* owner;
  GameObject* leader;
  GameObject* record;
};
static_assert(IsObjectView<SerpentPiece>());

struct SideSprite {
  KS_OBJECT_HEAD;
  s16 side;
  u8 handlerA[70];
  GameObject* parent;
};
static_assert(IsObjectView<SideSprite>());

// The words an orbiting head reads of its parent, right after its position.
struct OrbitParent {
  KS_OBJECT_HEAD;
  s16 yaw, pitch, tilt;
  s16 state;  // 2: the head breathes
};
static_assert(IsObjectView<OrbitParent>());

struct OrbitingHead {
  KS_OBJECT_HEAD;
  s16 yawOffset, tiltOffset;
  s16 idle;    // non-zero: no breath, no orbit change, no camera
  s16 radius;  // the orbit radius
  s16 wave;    // phase of the radius's swell
  s16 breath;  // phase of the puffs' rise and fall
  u8 handlerA[60];
  GameObject* parent;
  GameObject* record;
};
static_assert(IsObjectView<OrbitingHead>());

void RunSerpentCast(GameObject* o);
void RunSerpentHead(GameObject* o);
void RunSerpentBody(GameObject* o);
void RunSideSprite(GameObject* o);
void RunOrbitingHead(GameObject* o);

}  // namespace KS_EDITION_NS
