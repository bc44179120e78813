// Views of the object kinds that several subsystems share: the plain sprite
// record (kind 1), the unit map object (kind 14) and the scene actor
// (kind 409). Other kinds declare their views beside their handlers.
#pragma once

#include "logic/core/game_object.h"
#include "logic/core/piece_fields.h"

namespace KS_EDITION_NS {

struct BattleUnit;

// An animation set: pointers to byte frame sequences, front and back view of
// each animation in turn (null = absent animation). A set carries its own
// length, so an index from a script or a unit record can be checked.
inline constexpr int ANIM_SET_MAX_ENTRIES = 30;  // 28 for most unit types, 30 for archers
struct AnimSetTable {
  u16 count;  // entries in use
  const u8* entries[ANIM_SET_MAX_ENTRIES];
};
using AnimSet = const AnimSetTable*;

// Entry `index` of a set; null (the empty sequence) for a null set or an
// index outside its entries.
inline const u8* AnimSetEntry(AnimSet set, int index) {
  if (!set || index < 0 || index >= set->count || index >= ANIM_SET_MAX_ENTRIES) return nullptr;
  return set->entries[index];
}

// Kind 1: a pure drawing record that a parent positions, animates, draws and
// frees. Besides the drawing fields it keeps the state of the two movers that
// drive it: the unit movers (walk and flight, `step` is their step) and the
// scene actors' walker.
struct SpriteObject {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;
  u16 animState;
  s16 x, y, z;
  s16 speedX, speedY, speedZ;  // flying mover: per-axis speeds
  s16 right;
  s16 bottom;
  s16 destX, destY, destZ;  // unit movers: destination (high bytes of x, z: tile)
  u8 hidden;
  u8 mirror;
  u8 animStarted;
  u8 backView;  // 1 while the camera sees the sprite from behind
  KS_DRAWING_PICTURE;
  u16 bobPhase;      // hover phase of a flying unit
  s16 facingJitter;  // small per-object facing offset, fixed at spawn
  const void* animData;
  s16 corners[12];
  s16 walkStepX;  // scene actors' walker: step sizes
  s16 walkStepZ;
  s16 sideOffset;
  s16 heightOffset;
  u8 alongFacing;
  u8 walkState;    // walker: 0 idle, 1..4 walking along x or z
  u8 walkArrived;  // walker: 1 once the target is reached
  u8 arrived;      // unit movers: 1 once a step or leg is complete
  s16 walkTargetX;  // walker: target position
  s16 walkTargetZ;
  u8 handlerF[48];
};
KS_CHECK_DRAWN_VIEW(SpriteObject);
static_assert(sizeof(SpriteObject) == OBJECT_SIZE);

// A moving world-space piece (effects, sparks, debris): the three words after
// the position are its velocity (or a target point), the three after those
// its acceleration. The acceleration shares the bytes of `right` and
// `bottom`, which only screen-space objects use.
struct MovingPiece {
  KS_OBJECT_HEAD;
  s16 velocity[3];      // x, y, z
  s16 acceleration[3];  // x, y, z
};
static_assert(IsObjectView<MovingPiece>());
static_assert(offsetof(MovingPiece, velocity) == offsetof(SpriteObject, speedX) &&
              offsetof(MovingPiece, acceleration) == offsetof(SpriteDrawFields, right));

// Kind 14: the map object of one battle unit. It is not drawn itself; its
// sprite object is. `unit` sits in the record's link field, which is how a
// unit's map object points back at its unit.
struct UnitMapObject {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;   // state 0..25
  u16 step2;  // sub-step within the state
  u16 param;
  s16 x, y, z;  // at creation: the centre of the unit's tile
  u8 side;
  u8 unitId;
  u8 pathIndex;   // position in the move path of the pair last taken (2..254)
  u8 animIndex;   // animation shown (even)
  u8 unused0[68];
  BattleUnit* unit;
  AnimSet animSet;
  GameObject* sprite;  // the unit's SpriteObject
  u8 timer;
  u8 removed;  // taken off the map this frame: both records are freed at its end
  s16 savedFacing;
};
static_assert(IsObjectView<UnitMapObject>());
static_assert(offsetof(UnitMapObject, unit) == 96, "the unit pointer is the record's link field");

// Kind 409: one character of a story scene, running its actor script.
struct SceneActor {
  SVECTOR gtePos;
  u16 kind;
  u16 opcode;  // instruction being executed
  u16 step;    // 0 create the sprite, 1 fetch, 2 continue the current instruction
  u16 step2;
  u16 param;
  s16 x, y, z;  // start position of the sprite
  s8 animIdx;   // even index into the animation set in use
  GameObject* sprite;  // the actor's SpriteObject
  AnimSet baseAnimSet;
  u8 cmdState;   // sub-step of the current instruction
  u16 cmdTimer;  // frames of the waiting instructions
  const u8* cmdOff;  // next script record
  s16 gfxSlotA;
  s16 gfxSlotB;
  u8 walkMode;   // 1: walking keeps the facing
  u8 usingAlt;   // 1: animations from altAnimSet
  s8 heightMode; // -1 keep y, 0 stand on the tile, 1 ease toward it
  AnimSet altAnimSet;
};
static_assert(IsObjectView<SceneActor>());

// An effect or helper that works on another object keeps it in the record's
// link field (the same bytes as `UnitMapObject::unit`). Its 16-bit `mode`
// word sits just before the step counter.
struct LinkedEffect {
  SVECTOR gtePos;
  u16 kind;
  u16 mode;
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;
  u8 handlerA[72];
  GameObject* link;
};
static_assert(IsObjectView<LinkedEffect>());
static_assert(offsetof(LinkedEffect, link) == offsetof(UnitMapObject, unit));

}  // namespace KS_EDITION_NS
