/*
 * Drives kind 192 through five phases kept in FoldingBox::phase: a spiral in, five fold-up steps,
 * a sway, five fold-down steps and a pause, one phase step per call of RunCubeCage. Each call
 * builds a stack drawing record, slides the sprite's texture window and hands the record to
 * DrawAndFold. DrawAndFold rebuilds the faces from the box's own phase, foldIndex and angle
 * through FoldingBoxFaces, draws the six quads around the saved centre and advances the counters.
 * Start must run first: it fixes the centre from the unit on the tile and sets step 1 so it runs
 * only once.
 */
#include "logic/effects/folding_box.h"

#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/popups.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace folding_box {

// 32 calls at 32 per call carry the spiral angle from 0 to 1024, the quarter turn at which rsin
// reaches 4096.
constexpr s16 kSpiralStep = 32;
// 128 per call from 0 past 1024 takes 9 calls per step, drawn at 0, 128 … 1024, so 45 calls for
// five steps each way. With 32 spiral, 64 sway and 32 pause calls, that makes the 218 calls before
// effectDone.
constexpr s16 kFoldStep = 128;
constexpr s16 kFoldEnd = 1024;
constexpr s16 kSwayRate = 64;
constexpr int kFadeEnd = 255;
constexpr int kTextureWrap = 32;
constexpr s16 kTextureRow = 128;
constexpr s16 kPopupPicture = 2;
constexpr u16 kPopupColour = 9;
enum Axis { kX = 0, kY = 1, kZ = 2 };

FoldingBox* BoxView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<FoldingBox>(o, where); }

// The angle each fold step stands at: the steps before the current one are
// done (up while folding up, still up while folding down), the later ones
// not yet (flat, or already down again).
s16 StepAngle(const FoldingBox* b, int k) {
  switch (b->phase) {
    case BOX_FOLD_UP:
      return k < b->foldIndex ? kFoldEnd : k == b->foldIndex ? b->angle : 0;
    case BOX_SWAY: return kFoldEnd;
    case BOX_FOLD_DOWN:
      return k > b->foldIndex ? 0 : k == b->foldIndex ? b->angle : kFoldEnd;
    // The pause phase reads every step as 0, but nothing is drawn in that phase.
    default: return 0;
  }
}

// Step k at angle a: with w rising from -160 (flat) to +160 (upright).
void ApplyFoldStep(BoxFace* f, int k, int a) {
  // For example, a = 1024 gives rsin 4096 and w = 160, while a = 512 gives rsin 2896,
  // 320·2896/4096 = 226 and w = 66. A moved corner travels in a straight line between its flat and
  // upright places, not along an arc.
  const s16 w = static_cast<s16>(2 * FOLDING_BOX_HALF * rsin(a) / 4096 - FOLDING_BOX_HALF);
  // Every moved corner also gets y = w, so a lifted edge rises as it swings in over the box.
  auto set = [&](int face, int corner, int axis, s16 v) {
    f[face].corner[corner][axis] = v;
    f[face].corner[corner][kY] = w;
  };
  switch (k) {
    case 0: set(1, 0, kX, w), set(1, 2, kX, w); break;
    case 1: set(2, 0, kZ, w), set(2, 1, kZ, w); break;
    case 2: set(3, 1, kX, static_cast<s16>(-w)), set(3, 3, kX, static_cast<s16>(-w)); break;
    // Step 3 lifts the z- wall and the lid's near edge together, so the lid rides up flat against
    // that wall. Step 4 then folds the lid's far edge over to z = +160, closing the top at y =
    // 160. Face 0, the bottom, never moves.
    case 3:
      for (int face : {4, 5}) set(face, 2, kZ, static_cast<s16>(-w)), set(face, 3, kZ, static_cast<s16>(-w));
      break;
    default: set(5, 0, kZ, w), set(5, 1, kZ, w); break;
  }
}

// Corners go into the record as x, z, y, offset by the centre plus the spiral offset (dx, dz). The
// record's own position is the mean of the four corners.
void DrawFace(OtToken* ot, GameObject* rec, const FoldingBox* b, const BoxFace& f, int dx, int dz, bool fade,
              s16* fadeCount) {
  SpriteDrawFields* d = Drawn(rec);
  int sx = 0, sy = 0, sz = 0;
  for (int i = 0; i < 4; ++i) {
    const s16 x = static_cast<s16>(b->centre[0] + dx + f.corner[i][kX]);
    const s16 y = static_cast<s16>(b->centre[1] + f.corner[i][kY]);
    const s16 z = static_cast<s16>(b->centre[2] + dz + f.corner[i][kZ]);
    d->corners[i * 3] = x;
    d->corners[i * 3 + 1] = z;
    d->corners[i * 3 + 2] = y;
    sx += x, sy += y, sz += z;
  }
  d->x = static_cast<s16>(sx / 4);
  d->y = static_cast<s16>(sy / 4);
  d->z = static_cast<s16>(sz / 4);
  // The mark taken before the draw is what RecolourLinkedQuad receives, tying the recolour to this
  // face's quad.
  const s32 mark = QuadMark();
  DrawCornerQuadIfShown(ot, rec);
  if (fade) {
    // The fade counts faces, not calls. Fold-down draws 6 faces on each of its 45 calls, so the
    // colour falls by one per face from 255, reaches 0 at the 255th face and stays there for the
    // last 15.
    RecolourLinkedQuad(mark, static_cast<u8>(kFadeEnd - *fadeCount));
    if (*fadeCount < kFadeEnd) *fadeCount = static_cast<s16>(*fadeCount + 1);
  }
}

// Phase 2: every corner turned about the vertical axis into a copy.
void SwayFaces(BoxFace* faces, int turn) {
  SVECTOR r{0, static_cast<s16>(turn), 0, 0};
  MATRIX m{};
  // The GTE's current matrices are saved and restored around this rotation so it does not carry
  // into later drawing. Translation is zeroed so RotTrans only turns the corners.
  PushMatrix();
  RotMatrix(&r, &m);
  m.t[0] = m.t[1] = m.t[2] = 0;
  SetRotMatrix(&m);
  SetTransMatrix(&m);
  for (int i = 0; i < FOLDING_BOX_FACES; ++i)
    for (auto& c : faces[i].corner) {
      SVECTOR in{c[kX], c[kY], c[kZ], 0};
      VECTOR out{};
      long flag = 0;
      RotTrans(&in, &out, &flag);
      c[kX] = static_cast<s16>(out.vx), c[kY] = static_cast<s16>(out.vy), c[kZ] = static_cast<s16>(out.vz);
    }
  PopMatrix();
}

bool Start(GameObject* o) {
  FoldingBox* b = BoxView(o);
  // Row is z's high byte and column is x's. The box centres on the unit standing there, not on the
  // tile.
  GameObject* unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
  if (!unit) return false;
  b->centre[0] = unit->x;
  b->centre[1] = static_cast<s16>(unit->y + FOLDING_BOX_LIFT);
  b->centre[2] = unit->z;
  b->phase = BOX_SPIRAL;
  b->foldIndex = 0;
  b->angle = 0;
  b->sway = 0;
  b->texture = 0;
  b->fade = 0;
  b->folded = b->unfolded = 0;
  // Step 1 keeps RunCubeCage from calling Start again.
  o->step = 1;
  return true;
}

// Draws this call's faces and moves the fold on; the phase's end test comes after.
void DrawAndFold(GameObject* o, GameObject* rec) {
  FoldingBox* b = BoxView(o);
  OtToken* ot = FrameTable();
  BoxFace faces[FOLDING_BOX_FACES];
  if (b->phase == BOX_FOLD_UP || b->phase == BOX_FOLD_DOWN) FoldingBoxFaces(o, faces);
  switch (b->phase) {
    case BOX_SPIRAL: {
      const int a = b->angle;
      // The radius m falls from 1024 at a = 0 to about 1 at a = 992, while 8a turns twice round (8
      // × 1024 = 8192). The six faces, all flat and lying on one another, circle in to the centre.
      const int m = (4096 - rsin(a)) / 4;
      const int dx = m * rsin(8 * a) / 4096, dz = m * rcos(8 * a) / 4096;
      FoldingBoxFaces(o, faces);
      if (ot)
        for (const BoxFace& f : faces) DrawFace(ot, rec, b, f, dx, dz, false, nullptr);
      b->angle = static_cast<s16>(b->angle + kSpiralStep);
      if (b->angle >= kFoldEnd) b->phase = BOX_FOLD_UP, b->angle = 0;
      break;
    }
    case BOX_FOLD_UP:
      if (ot)
        for (const BoxFace& f : faces) DrawFace(ot, rec, b, f, 0, 0, false, nullptr);
      b->angle = static_cast<s16>(b->angle + kFoldStep);
      // A step advances only once the angle passes 1024, so the upright pose at exactly 1024 gets
      // drawn. The 1152 left after the last step does no harm, since the sway reads every step as
      // upright.
      if (b->angle > kFoldEnd) {
        if (b->foldIndex == FOLDING_BOX_STEPS - 1) {
          b->folded = 1;
          b->phase = BOX_SWAY;
          b->sway = 0;
        } else {
          ++b->foldIndex;
          b->angle = 0;
        }
      }
      break;
    case BOX_SWAY:
      FoldingBoxFaces(o, faces);
      // An rcos value is used as an angle here: 4096, a full turn, at sway 0, then 0 at sway 16,
      // -4096 at sway 32, and back by sway 64.
      SwayFaces(faces, rcos(kSwayRate * b->sway));
      if (ot)
        for (const BoxFace& f : faces) DrawFace(ot, rec, b, f, 0, 0, false, nullptr);
      if (++b->sway >= FOLDING_BOX_SWAY_CALLS) {
        b->phase = BOX_FOLD_DOWN;
        b->foldIndex = FOLDING_BOX_STEPS - 1;
        // Fold-down starts upright at the last step and works back to step 0.
        b->angle = kFoldEnd;
      }
      break;
    case BOX_FOLD_DOWN:
      for (const BoxFace& f : faces)
        if (ot) DrawFace(ot, rec, b, f, 0, 0, true, &b->fade);
      b->angle = static_cast<s16>(b->angle - kFoldStep);
      if (b->angle < 0) {
        if (b->foldIndex == 0) {
          b->unfolded = 1;
          b->phase = BOX_PAUSE;
          // Angle now counts the pause: 32 calls down to 0, after which the object frees itself.
          b->angle = FOLDING_BOX_PAUSE;
          GameObject* popup = SpawnAt(o, KIND_WORD_POPUP);
          ObjectView<Popup>(popup)->value = kPopupPicture;
          ObjectView<Popup>(popup)->colour = kPopupColour;
        } else {
          --b->foldIndex;
          b->angle = kFoldEnd;
        }
      }
      break;
    default:
      b->angle = static_cast<s16>(b->angle - 1);
      if (b->angle < 1) {
        o->kind = 0;
        effectDone = 1;
      }
      break;
  }
}

}  // namespace folding_box

// Rebuilt from flat on every call, so nothing of the faces is stored between calls. A step at
// angle 0 gives w = -160, which leaves its corners exactly flat, so skipping it changes nothing.
void FoldingBoxFaces(const GameObject* o, BoxFace faces[FOLDING_BOX_FACES]) {
  constexpr s16 h = FOLDING_BOX_HALF;
  const BoxFace flat = {{{-h, -h, -h}, {h, -h, -h}, {-h, -h, h}, {h, -h, h}}};
  const FoldingBox* b = ObjectView<FoldingBox>(o);
  for (int i = 0; i < FOLDING_BOX_FACES; ++i) faces[i] = flat;
  for (int k = 0; k < FOLDING_BOX_STEPS; ++k) {
    const s16 a = folding_box::StepAngle(b, k);
    if (a != 0) folding_box::ApplyFoldStep(faces, k, a);
  }
}

namespace folding_box {

void RunCubeCage(GameObject* o) {
  // Start runs on the first call, and that same call goes on to draw the first spiral frame.
  if (o->step == 0 && !Start(o)) {
    o->kind = 0;  // nothing to enclose: the wait ends at once
    effectDone = 1;
    return;
  }
  FoldingBox* b = BoxView(o);
  // The record lives on the stack for this call only, so its blend and sprite are set afresh each
  // time.
  GameObject rec{};
  rec.kind = KIND_SPRITE_OBJECT;
  Drawn(&rec)->blend = 2;
  Drawn(&rec)->spriteId = FOLDING_BOX_SPRITE;
  // The window slides one texel diagonally per call, with t counting 0..31 and wrapping; its
  // second field is offset to row 128.
  const int t = b->texture % kTextureWrap;
  SpriteRect[FOLDING_BOX_SPRITE] = {static_cast<u8>(t), static_cast<u8>(kTextureRow + t), kTextureWrap - 1,
                                    kTextureWrap - 1};
  b->texture = static_cast<s16>((b->texture + 1) % kTextureWrap);
  DrawAndFold(o, &rec);
}

}  // namespace folding_box

// The kind table's entry point, which forwards to the namespaced handler.
void RunCubeCage(GameObject* o) { folding_box::RunCubeCage(o); }

}  // namespace KS_EDITION_NS
