/*
 * Holds the target list's storage and read and write positions, along with the bodies of the
 * shared effect helpers: shape rewriting, recolouring the quad a drawer just linked, per-frame
 * copies and the child holder. AppendTarget writes the list, and NextTarget (in order) or
 * TargetEntry (by index) read it. ClearTargetList empties it. A holder keeps its child pointers in
 * the kept object's own body until EndHeldEffects marks the children and frees the holder.
 */
#include "logic/effects/effect_common.h"

#include "host/gte/gte.h"
#include "logic/render/sprite_drawers.h"

namespace KS_EDITION_NS {

// Starts empty: the end mark sits at byte 0, and both positions start at zero as statics.
u8 targetList[TARGET_LIST_BYTES] = {TARGET_LIST_END};
int targetListWrite;
int targetListRead;

void SetEffectShape(int left, int top, int right, int bottom) {
  const s16 l = static_cast<s16>(left), t = static_cast<s16>(top);
  const s16 r = static_cast<s16>(right), b = static_cast<s16>(bottom);
  EffectShape() = SpriteShape{{{l, t, 0, 0}, {r, t, 0, 0}, {l, b, 0, 0}, {r, b, 0, 0}}};
}

UnitShapeSet SaveUnitShapes() {
  UnitShapeSet saved;
  for (int k = 0; k < UNIT_SHAPE_COUNT; ++k) saved.shape[k] = *SpriteShapes[k];
  return saved;
}

void RestoreUnitShapes(const UnitShapeSet& saved) {
  for (int k = 0; k < UNIT_SHAPE_COUNT; ++k) *SpriteShapes[k] = saved.shape[k];
}

void DissolveUnitShapes(int p) {
  // Both factors are in 4096 units. Example: at p = 1024, rsin is 4096, so widen is 8192 (twice
  // the width). turned = rsin(3072) = -4096, which gives a height factor of (-2048 + 2048) / 2048
  // = 0.
  const int widen = 4096 + rsin(p);
  const int turned = rsin(p + 2048);
  for (int k = 0; k < UNIT_SHAPE_COUNT; ++k)
    for (SVECTOR& c : SpriteShapes[k]->corners) {
      c.vx = static_cast<s16>(c.vx * widen / 4096);
      c.vz = static_cast<s16>(c.vz * widen / 4096);
      // Up to p = 2048 the height halves and comes back (the halving of the
      // sine truncates toward zero); past it the sprite stretches.
      c.vy = static_cast<s16>(p <= 2048 ? c.vy * (turned / 2 + 2048) / 2048 : c.vy * (3 * turned + 4096) / 4096);
    }
}

bool RecolourLinkedQuad(s32 mark, u8 r, u8 g, u8 b) {
  // The count must have grown past the mark (a quad was linked) and must stay within the frame's
  // quad pool. The last quad in the buffer is taken as the one just linked.
  if (!gPrimBuffer || gPrimCount <= mark || gPrimCount <= 0 || gPrimCount > PRIM_QUADS_PER_FRAME) return false;
  SetQuadColour(&gPrimBuffer->prims[gPrimCount - 1], r, g, b);
  return true;
}

GameObject* CopyForDraw(const GameObject* source) {
  GameObject* copy = SpawnObject();
  CopyObject(source, copy);
  // Kind 1 with hidden cleared makes the copy a plain drawable sprite, even when the source is
  // hidden.
  copy->kind = KIND_SPRITE_OBJECT;
  Drawn(copy)->hidden = 0;
  return copy;
}

bool DrawBillboardTinted(GameObject* o, int mode, u8 r, u8 g, u8 b) {
  OtToken* ot = FrameTable();
  if (!ot) return false;
  const s32 mark = QuadMark();
  DrawBillboard(ot, o, mode);
  return RecolourLinkedQuad(mark, r, g, b);
}

void ClearTargetList() {
  targetList[0] = TARGET_LIST_END;
  targetListWrite = 0;
  targetListRead = 0;
}

bool AppendTarget(u8 first, u8 second) {
  // Three bytes must fit: the pair and the end mark after it. So the last allowed write position
  // is TARGET_LIST_BYTES - 3.
  if (targetListWrite < 0 || targetListWrite + 2 >= TARGET_LIST_BYTES) return false;
  targetList[targetListWrite] = first;
  targetList[targetListWrite + 1] = second;
  targetListWrite += 2;
  targetList[targetListWrite] = TARGET_LIST_END;
  return true;
}

bool NextTarget(u8* first, u8* second) {
  // Both bytes of the pair must lie inside the array. An end mark at the read position stops
  // reading without moving it.
  if (targetListRead < 0 || targetListRead + 1 >= TARGET_LIST_BYTES || targetList[targetListRead] == TARGET_LIST_END)
    return false;
  *first = targetList[targetListRead];
  *second = targetList[targetListRead + 1];
  targetListRead += 2;
  return true;
}

bool TargetEntry(int index, int* column, int* row) {
  if (index < 0) return false;
  // The list ends at its first end mark, whatever lies beyond.
  for (int i = 0; i <= index; ++i)
    if (2 * i + 1 >= TARGET_LIST_BYTES || targetList[2 * i] == TARGET_LIST_END) return false;
  *column = targetList[2 * index];
  *row = targetList[2 * index + 1];
  return true;
}

GameObject* SpawnEffectHolder() {
  GameObject* holder = KeptObject(SpawnObject());
  if (holder) holder->kind = KIND_SPRITE_OBJECT;
  return holder;
}

bool HoldEffect(GameObject* holder, GameObject* child) {
  if (!holder || IsDummyObject(child)) return false;
  EffectHolder* h = ObjectView<EffectHolder>(holder);
  // A full holder rejects the child, so that child is never ended through this holder.
  if (h->count >= EFFECT_HOLDER_SLOTS) return false;
  h->held[h->count++] = child;
  return true;
}

void EndHeldEffects(GameObject* holder, u16 kind) {
  if (!holder) return;
  EffectHolder* h = ObjectView<EffectHolder>(holder);
  // The slot bound keeps the loop inside held even if count holds a larger number.
  for (int i = 0; i < h->count && i < EFFECT_HOLDER_SLOTS; ++i) {
    GameObject* child = h->held[i];
    // A slot freed and reused by another kind keeps running; only children still of `kind` get
    // step 99.
    if (child && child->kind == kind) child->step = STEP_END;
  }
  h->count = 0;
  // Kind 0 frees the holder's slot, as FreeCopy does for copies.
  holder->kind = 0;
}

// Kinds at or past the table size count as having no handler, so the table is never read out of
// range.
bool KindHasHandler(u16 kind) { return kind < OBJECT_KIND_COUNT && ObjectKindTable[kind] != nullptr; }

}  // namespace KS_EDITION_NS
