// Arcs and homing sparks: light carried from the caster to the targets
// along bent paths. A volley sits on the caster and starts arc pieces
// toward its targets; each piece draws a ribbon along a straight line plus
// a half-sine bulge with random sideways and upward amplitudes, growing
// from its start and then shrinking from its tail. The homing volley throws
// animated sparks along such paths that burst on arrival.
//
// Spawner fields (views ArcVolley, ArcPiece, HomingSpark, EasingSpark):
//   161 ArcVolleySingle     the caster's tile; aims at the unit on
//       actionTargetRow/Column. effectDone 1 seven calls before its end.
//   170 ArcVolleyArea       the caster's tile; `targetList`. effectDone 1
//       at its end.
//   190 TrailArcVolleySingle  as 161 with trail pieces; effectDone 1 twelve
//       calls before its end.
//   199 TrailArcVolleyArea  as 170 with trail pieces.
//   171 ArcRibbon, 191 TrailArcRibbon  position; `delta` (x, z, y) to the
//       end; `palette` (0: 3).
//   182 HomingSparkVolley   the caster's tile; aims at the unit on
//       actionTargetRow/Column; effectDone 1 at its end.
//   183 HomingSpark         position; `delta` (x, z, y). Its arrival burst is
//       a scatter burst (119): type 0, shape 3, palette 4, opaque, once.
//   83  EasingSpark         position; `target` (x, y, z), `life` (up to 32).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte_types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_EASING_SPARK = 83;
inline constexpr u16 KIND_ARC_VOLLEY_SINGLE = 161;
inline constexpr u16 KIND_ARC_VOLLEY_AREA = 170;
inline constexpr u16 KIND_ARC_RIBBON = 171;
inline constexpr u16 KIND_HOMING_SPARK_VOLLEY = 182;
inline constexpr u16 KIND_HOMING_SPARK = 183;
inline constexpr u16 KIND_TRAIL_ARC_VOLLEY_SINGLE = 190;
inline constexpr u16 KIND_TRAIL_ARC_RIBBON = 191;
inline constexpr u16 KIND_TRAIL_ARC_VOLLEY_AREA = 199;

inline constexpr int ARC_RIBBON_STEPS = 16;
inline constexpr int TRAIL_ARC_STEPS = 32;
inline constexpr int ARC_VOLLEY_CALLS = 17;
inline constexpr int ARC_POOL_GUARD = 50;      // free slots the area volleys keep
inline constexpr int ARC_PRIM_LIMIT = 1200;    // quads in use past which a ribbon skips a frame

// Kinds 161, 170, 182, 190, 199.
struct ArcVolley {
  KS_OBJECT_HEAD;
  s16 counter;
  s16 counter2;
  s16 palette;    // 161: chosen once
  s16 zoomAngle;  // 182
  s32 savedZoom;  // 182
  GameObject* caster;
  GameObject* focus;  // 182
};
static_assert(IsObjectView<ArcVolley>());

// Kinds 171, 191 and 183.
struct ArcPiece {
  KS_OBJECT_HEAD;
  s16 delta[3];      // x, z, y: the end minus the start
  s16 palette;       // 0: 3
  s16 amplitude[3];  // x, y, z
  s16 head;          // 191: its index; 183: its step k
  s16 tail;
  s16 subState;      // 0 growing, 1 shrinking
  GameObject* sprite;  // 183
};
static_assert(IsObjectView<ArcPiece>());

// Kind 83.
struct EasingSpark {
  KS_OBJECT_HEAD;
  s16 target[3];
  s16 life;
};
static_assert(IsObjectView<EasingSpark>());

// Point k of a piece's path of `steps` steps with bulge shift `shift`, as
// (x, y, z).
SVECTOR ArcPoint(const GameObject* piece, int k, int steps, int shift);

void RunArcVolleySingle(GameObject* o);       // 161
void RunArcVolleyArea(GameObject* o);         // 170
void RunArcRibbon(GameObject* o);             // 171
void RunTrailArcVolleySingle(GameObject* o);  // 190
void RunTrailArcVolleyArea(GameObject* o);    // 199
void RunTrailArcRibbon(GameObject* o);        // 191
void RunHomingSparkVolley(GameObject* o);     // 182
void RunHomingSpark(GameObject* o);           // 183
void RunEasingSpark(GameObject* o);           // 83

}  // namespace KS_EDITION_NS
