// The folding box: a glowing square tile spirals in to the struck unit, its
// six faces fold up one after another into a box around the unit, the box
// sways about the vertical axis, the faces fold down again in reverse order
// while fading out, a status pop-up opens, and after a pause the wait ends.
//
// Spawner fields (view FoldingBox):
//   192 RunCubeCage  the tile (x, z high bytes). Sets effectDone 1 on its
//       218th call; with no unit on its tile it does so at once.
//
// Each box keeps its own faces: they follow from its own fold step and angle,
// so two boxes at once never fold each other's faces.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_FOLDING_BOX = 192;
inline constexpr s16 FOLDING_BOX_SPRITE = 198;
inline constexpr s16 FOLDING_BOX_HALF = 160;    // half the box's edge
inline constexpr s16 FOLDING_BOX_LIFT = 128;    // the centre above the unit
inline constexpr int FOLDING_BOX_FACES = 6;     // bottom, x+, z+, x-, z-, lid
inline constexpr int FOLDING_BOX_STEPS = 5;     // fold steps
inline constexpr int FOLDING_BOX_SWAY_CALLS = 64;
inline constexpr int FOLDING_BOX_PAUSE = 32;

enum FoldingBoxPhase : s16 {
  BOX_SPIRAL = 0,
  BOX_FOLD_UP = 1,
  BOX_SWAY = 2,
  BOX_FOLD_DOWN = 3,
  BOX_PAUSE = 4,
};

struct FoldingBox {
  SVECTOR gtePos;
  u16 kind;
  s16 fade;  // 0..255, one more for each face drawn while folding down
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 phase;
  s16 foldIndex;  // 0..4
  s16 angle;      // the fold angle; the spiral angle in phase 0; the pause
  s16 sway;       // 0..64
  s16 texture;    // scroll counter
  s16 folded, unfolded;
  s16 centre[3];  // x, y, z
};
static_assert(IsObjectView<FoldingBox>());

// One face's four corners {x, y, z}, offsets from the box's centre.
struct BoxFace {
  s16 corner[4][3];
};
// The faces of box `o` as its fold step and angle leave them.
void FoldingBoxFaces(const GameObject* o, BoxFace faces[FOLDING_BOX_FACES]);

// Kind 192.
void RunCubeCage(GameObject* o);

}  // namespace KS_EDITION_NS
