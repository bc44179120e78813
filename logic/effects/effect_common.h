// What the battle effects share: the effect palettes, the two corner shapes
// effects rewrite right before a draw, per-frame copies of a unit, the
// recolouring of the quad one drawer call linked, the target list of the
// action under way, the holder of an effect's children and the spawning of a
// child whose end another object waits for.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gpu/gpu_types.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/render/sprite_projection.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

// ---- palettes and shapes ------------------------------------------------

// The palettes effects pick from by index (a random draw, a counter).
inline constexpr s16 EffectPalettes[4] = {3, 4, 8, 9};
inline constexpr s16 GHOST_PALETTE = 10;  // every ghost copy of a unit

// Shape 0 is the unit corner set, shape 7 the effects' own; both are
// rewritten right before the draw that uses them (and shape 0 put back
// after it), so no one may rely on their value afterwards.
inline constexpr u16 SHAPE_UNIT = 0;
inline constexpr u16 SHAPE_EFFECT = 7;
inline SpriteShape& UnitShape() { return *SpriteShapes[SHAPE_UNIT]; }
inline SpriteShape& EffectShape() { return *SpriteShapes[SHAPE_EFFECT]; }
// The unit billboard picks shape 0, 1 or 2 by its frame's size (wider
// frames, wider sets), so an effect that reshapes the unit reshapes all
// three and puts them back after its draw.
inline constexpr int UNIT_SHAPE_COUNT = 3;
struct UnitShapeSet {
  SpriteShape shape[UNIT_SHAPE_COUNT];
};
UnitShapeSet SaveUnitShapes();
void RestoreUnitShapes(const UnitShapeSet& saved);
// The unit shapes at dissolve phase p (a 12-bit angle): twice as wide and
// flattened to no height at p = 1024 (the height factor is
// (rsin(p + 2048) / 2 + 2048) / 2048 up to 2048), as drawn at 0 and 2048,
// then narrowing to nothing while stretching to four times the height at
// 3072. Each corner is scaled about the anchor.
void DissolveUnitShapes(int p);
// The effect shape as the rectangle (left, top)-(right, bottom), geometry units.
void SetEffectShape(int left, int top, int right, int bottom);

// ---- drawing ------------------------------------------------------------

// The ordering table of the frame being built; null before the display
// buffers exist (effects then draw nothing).
inline OtToken* FrameTable() { return gPrimBuffer ? gPrimBuffer->ot : nullptr; }

// Recolouring the quad a drawer call linked: take the mark before the call,
// then recolour. A drawer that culled its quad (hidden, out of the depth
// range, no quad left) linked none, and nothing is recoloured.
inline s32 QuadMark() { return gPrimCount; }
bool RecolourLinkedQuad(s32 mark, u8 r, u8 g, u8 b);
inline bool RecolourLinkedQuad(s32 mark, u8 grey) { return RecolourLinkedQuad(mark, grey, grey, grey); }

// A copy of `source` to draw this frame: a fresh pool slot of kind 1 holding
// the whole record with its hidden flag cleared (the pool's spare object,
// filled all the same, when the pool is full). Free it with FreeCopy in the
// same call once drawn.
GameObject* CopyForDraw(const GameObject* source);
inline void FreeCopy(GameObject* copy) { copy->kind = 0; }
// The billboard of `o` in the current frame (height mode `mode`), its quad
// recoloured (r, g, b); false when nothing was linked.
bool DrawBillboardTinted(GameObject* o, int mode, u8 r, u8 g, u8 b);

// ---- the target list ----------------------------------------------------

// The tiles the action under way visits, as byte pairs ended by 0xFF: the
// magic action writes (column, row) pairs and effects read them; the phase
// upkeep reuses the list for (row, column) pairs. Room for every unit.
inline constexpr u8 TARGET_LIST_END = 0xFF;
inline constexpr int TARGET_LIST_BYTES = 2 * BATTLE_UNIT_COUNT + 2;
extern u8 targetList[TARGET_LIST_BYTES];
extern int targetListWrite;  // byte position of the end mark
extern int targetListRead;   // byte position of the next pair to read
// Empties the list (the end mark at the start) and resets both positions.
void ClearTargetList();
// Appends a pair before the end mark; false, with nothing written, when full.
bool AppendTarget(u8 first, u8 second);
// The pair at the read position, which moves past it; false at the end mark.
bool NextTarget(u8* first, u8* second);
// Entry `index` from the start as (column, row); false at or past the end
// mark. Effects read at most 15 entries.
bool TargetEntry(int index, int* column, int* row);
inline constexpr int EFFECT_TARGETS_READ = 15;

// ---- children -----------------------------------------------------------

// A holder: a kind-1 record that keeps up to 15 child pointers in its body
// and is never drawn. The parent ends its children by setting their step to
// 99; they free themselves.
inline constexpr int EFFECT_HOLDER_SLOTS = 15;
inline constexpr u16 STEP_END = 99;
struct EffectHolder {
  SVECTOR gtePos;
  u16 kind;
  u16 count;  // pointers in use
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;
  GameObject* held[EFFECT_HOLDER_SLOTS];
};
static_assert(IsObjectView<EffectHolder>());
// A holder from the pool, or null when the pool is full (the spare object is
// never a holder: its pointers would be other spawners' bytes by the end).
GameObject* SpawnEffectHolder();
// Keeps `child`; false when the holder is null or full, or the child is the
// spare object (nothing to end later).
bool HoldEffect(GameObject* holder, GameObject* child);
// Step 99 on every kept child that is still of kind `kind`, then the holder
// is freed; a null holder does nothing.
void EndHeldEffects(GameObject* holder, u16 kind);

// Whether a live object of `kind` runs: the kind is in the table and has a
// handler (an object of any other kind is freed unrun).
bool KindHasHandler(u16 kind);

// A child whose end the caller will wait for in `*awaited`. A kind that
// would never run is not spawned, and a child lost to a full pool never
// runs either: in both cases `*awaited` takes `done` at once, so the wait
// ends. Returns the child (the pool's spare object when none runs).
template <class Word>
GameObject* SpawnHandshakeChild(const GameObject* at, u16 kind, Word* awaited, Word done) {
  if (!KindHasHandler(kind)) {
    *awaited = done;
    return &gDummyObject;
  }
  GameObject* child = SpawnAt(at, kind);
  if (IsDummyObject(child)) *awaited = done;
  return child;
}
// The same for a child placed on a tile alone (the high bytes of its x and z).
template <class Word>
GameObject* SpawnHandshakeChildOnTile(int row, int column, u16 kind, Word* awaited, Word done) {
  GameObject at{};
  at.x = static_cast<s16>(column << 8);
  at.z = static_cast<s16>(row << 8);
  return SpawnHandshakeChild(&at, kind, awaited, done);
}

}  // namespace KS_EDITION_NS
