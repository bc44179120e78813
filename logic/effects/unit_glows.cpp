#include "logic/effects/unit_glows.h"

#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/render/patterned_sprite.h"
#include "logic/render/sprite_drawers.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprite_tables.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kVanished = 3072;      // the dissolve's phase at which the copy is gone
constexpr int kFullGrey = 128;
constexpr int kGlowAdditive = 2;        // additive
constexpr int kShadowBlend = 3;      // subtractive
constexpr int kPatternX = 1600, kPatternY = 320;
constexpr int kPatternSprite = PATTERN_FIRST_SPRITE;
constexpr int kGlowTop = 64;
constexpr int kGlowHold = 88;
constexpr int kGlowStep = 4;

UnitGlow* GlowView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<UnitGlow>(o, where); }

GameObject* GlowUnitOnTile(const GameObject* o) {
  return UnitAtTile(static_cast<u8>(static_cast<u16>(o->z) >> 8), static_cast<u8>(static_cast<u16>(o->x) >> 8));
}

// The unit an effect works on: its link, else the unit on its tile. Null
// when there is neither: the effect then ends at once.
GameObject* TakeUnit(UnitGlow* e) {
  if (!e->link) e->link = GlowUnitOnTile(AsObject(e));
  return e->link;
}

void FreeGlow(GameObject* o) { o->kind = 0; }

void DrawGlowBillboard(GameObject* copy) {
  if (OtToken* ot = FrameTable()) DrawBillboard(ot, copy, 0);
}

// A copy of the unit drawn through the unit shapes squashed or stretched by
// phase p (all three: the frame shown picks one); they are put back at once.
void DrawDissolved(GameObject* unit, int p) {
  GameObject* copy = CopyForDraw(unit);
  const UnitShapeSet saved = SaveUnitShapes();
  DissolveUnitShapes(p);
  DrawGlowBillboard(copy);
  RestoreUnitShapes(saved);
  FreeCopy(copy);
}

// One additive copy of the unit greyed to `level`, and (with `shadow`) a
// subtractive copy of it in palette 10 greyed alike.
void DrawGlowCopies(GameObject* unit, int level, bool shadow) {
  GameObject* glow = CopyForDraw(unit);
  Drawn(glow)->blend = kGlowAdditive;
  GameObject* dark = nullptr;
  if (shadow) {
    dark = SpawnObject();
    CopyObject(glow, dark);
    Drawn(dark)->blend = kShadowBlend;
    Drawn(dark)->palette = GHOST_PALETTE;
  }
  s32 mark = QuadMark();
  DrawGlowBillboard(glow);
  RecolourLinkedQuad(mark, static_cast<u8>(level));
  if (dark) {
    mark = QuadMark();
    DrawGlowBillboard(dark);
    RecolourLinkedQuad(mark, static_cast<u8>(level));
    FreeCopy(dark);
  }
  FreeCopy(glow);
}

bool StartGlow(UnitGlow* e, s16 level) {
  GameObject* unit = GlowUnitOnTile(AsObject(e));
  if (!unit) return false;
  e->link = unit;
  Drawn(unit)->hidden = 1;
  if (e->speed <= 0) e->speed = GLOW_SPEED;
  e->level = level;
  e->step = 1;
  return true;
}

void DrawPatternCopy(UnitGlow* e, GameObject* unit) {
  s32 u = 0, v = 0, w = 0, h = 0;
  GetUnitSpriteRect(unit, &u, &v, &w, &h);
  FillSpriteWithPattern(u, v, w + 1, h + 1, kPatternX, kPatternY, 0, -(e->frames % 64), kPatternSprite, 0);
  ++e->frames;
  GameObject* glow = CopyForDraw(unit);
  SpriteDrawFields* g = Drawn(glow);
  const int frame = Drawn(unit)->spriteId;
  g->spriteId = kPatternSprite;
  g->blend = kGlowAdditive;
  g->palette = e->palette;
  g->shape = frame >= 21 && frame <= 30 ? 1 : 0;
  const s32 mark = QuadMark();
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, glow, 0);
  RecolourLinkedQuad(mark, static_cast<u8>(e->level));
  FreeCopy(glow);
  GameObject* plain = CopyForDraw(unit);
  DrawGlowBillboard(plain);
  FreeCopy(plain);
}

}  // namespace

void RunUnitDissolve(GameObject* o) {
  UnitGlow* e = GlowView(o);
  if (e->step == 0) {
    if (!TakeUnit(e)) return FreeGlow(o);
    Drawn(e->link)->hidden = 1;
    // A speed of 0 or below would never end the dissolve.
    if (e->speed <= 0) e->speed = DISSOLVE_SPEED;
    if (e->mode != 0) e->phase = kVanished;
    e->step = 1;
  }
  DrawDissolved(e->link, e->phase);
  if (e->mode == 0) {
    const int p = e->phase + e->speed;
    if (p >= kVanished) return FreeGlow(o);  // the unit stays hidden
    e->phase = static_cast<s16>(p);
  } else {
    const int p = e->phase - e->speed;
    if (p < 1) {
      Drawn(e->link)->hidden = 0;
      return FreeGlow(o);
    }
    e->phase = static_cast<s16>(p);
  }
}

void RunUnitGlowRise(GameObject* o) {
  UnitGlow* e = GlowView(o);
  if (e->step == 0 && !StartGlow(e, 0)) return FreeGlow(o);
  DrawGlowCopies(e->link, e->level, true);
  e->level = static_cast<s16>(e->level + e->speed);
  if (e->level > kFullGrey) {
    Drawn(e->link)->hidden = 0;
    FreeGlow(o);
  }
}

void RunUnitGlowFade(GameObject* o) {
  UnitGlow* e = GlowView(o);
  if (e->step == 0 && !StartGlow(e, kFullGrey)) return FreeGlow(o);
  DrawGlowCopies(e->link, e->level, false);
  e->level = static_cast<s16>(e->level - e->speed);
  if (e->level < 0) FreeGlow(o);  // the unit stays hidden
}

void RunUnitPatternGlow(GameObject* o) {
  UnitGlow* e = GlowView(o);
  if (e->step == 0) {
    if (!TakeUnit(e)) return FreeGlow(o);
    Drawn(e->link)->hidden = 1;
    e->step = 1;
  }
  GameObject* unit = e->link;
  e->x = unit->x;
  e->y = unit->y;
  e->z = unit->z;
  DrawPatternCopy(e, unit);
  switch (e->step2) {
    case 0:
      e->level = static_cast<s16>(e->level + kGlowStep);
      if (e->level > kGlowTop) e->step2 = 1;
      break;
    case 1:
      if (++e->hold >= kGlowHold) e->step2 = 2;
      break;
    default:
      e->level = static_cast<s16>(e->level - kGlowStep);
      if (e->level < 0) {
        Drawn(unit)->hidden = 0;
        FreeGlow(o);
      }
      break;
  }
}

GameObject* SpawnUnitDissolve(int row, int column, GameObject* sprite, s16 speed, bool appear) {
  GameObject* o = SpawnObject();
  UnitGlow* e = GlowView(o);
  e->kind = KIND_UNIT_DISSOLVE;
  e->x = static_cast<s16>(column << 8);
  e->z = static_cast<s16>(row << 8);
  e->link = sprite;
  e->speed = speed;
  e->mode = appear ? DISSOLVE_APPEAR : 0;
  return o;
}

}  // namespace KS_EDITION_NS
