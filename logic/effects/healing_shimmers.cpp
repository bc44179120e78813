// Healing shimmers (306, 791-793) and their spiral sparkle (386); the
// pattern glow (327), the pattern fades (322, 370-372) and the halo pulse
// (77).
#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/effect_routines.h"
#include "logic/effects/glow_family.h"
#include "logic/render/animation.h"
#include "logic/render/patterned_sprite.h"
#include "logic/render/popups.h"
#include "logic/render/sprites.h"
#include "logic/stage/scene_helpers.h"
#include "logic/text/unit_popup.h"

namespace KS_EDITION_NS {

namespace {

// The sprite cell that the pattern copies draw into; the pattern glow scrolls its pattern into the
// same cell.
constexpr int kShimmerCell = PATTERN_FIRST_SPRITE;
constexpr s16 kShimmerSequence[] = {5, 100, 1, 101, 1, 102, 1, 103, 1, 104, 1, 103, 1, 102, 1, 101, 1, 0, 1};
constexpr s16 kMoteSequence[] = {SHAPE_EFFECT, 100, 2, 101, 2, 102, 2, 103, 2, 104, 2, 103, 2, 102, 2, 101, 2,
                                 100,          2,   101, 2, 102, 2, 103, 2, 104, 2, 103, 2, 102, 2, 101, 2, 0, 0};

// Per-kind settings for RunHealingShimmer, looked up by object kind.
struct ShimmerRow {
  u16 kind;
  s16 patternSprite, copyPalette, sparklePalette;
  int riseBase, riseSpread;  // rise speed = base + 2 (r mod spread)
  int nextAdd, nextMask;     // next sparkle after (r + add) AND mask
  bool countdownFirst;       // which of the two draws comes first
};
// Worked case for row C: the rise speed is 12 + 2 * (0..7), giving 12..26, and the next countdown
// is (r + 1) & 5, giving 0, 1, 4 or 5 frames.
constexpr ShimmerRow kShimmers[] = {
    {KIND_HEALING_SHIMMER, 207, 3, 4, 10, 8, 3, 5, true},
    {KIND_HEALING_SHIMMER_B, 182, 3, 4, 10, 8, 3, 5, true},
    {KIND_HEALING_SHIMMER_C, 202, 3, 8, 12, 8, 1, 5, false},
    {KIND_HEALING_SHIMMER_D, 157, 5, 9, 14, 10, 1, 3, false},
};
constexpr int kShimmerPopupAt = 30;
constexpr int kShimmerEnd = 61;

// An unknown kind falls back to the first row instead of failing.
const ShimmerRow& ShimmerRowOf(u16 kind) {
  for (const ShimmerRow& r : kShimmers)
    if (r.kind == kind) return r;
  return kShimmers[0];
}

void MoveOnto(GlowFx* g, const GameObject* unit) { g->x = unit->x, g->y = unit->y, g->z = unit->z; }

}  // namespace

void RunHealingShimmer(GameObject* o) {
  GlowFx* g = GlowOf(o);
  const ShimmerRow& row = ShimmerRowOf(o->kind);
  // The first call finds the unit on the tile, or ends at once without one. It hides the unit
  // because the shimmer draws the unit itself each frame.
  if (g->step == 0) {
    GameObject* unit = GlowTileUnit(o);
    if (!unit) return EndGlow(o, nullptr, true);
    g->link = unit;
    MoveOnto(g, unit);
    Drawn(unit)->hidden = 1;
    g->step = 1;
  }
  GameObject* unit = g->link;
  const int n = g->counter;
  // The grey brightens and fades across the shimmer: n = 16 gives rsin(512) >> 5, about 90, and n
  // = 32 gives 128.
  const u8 grey = static_cast<u8>(rsin(32 * n) >> 5);
  const PatternCopyParams p{row.patternSprite, kShimmerCell, 0, static_cast<u8>(n % 64), 2, row.copyPalette,
                            grey, grey, grey};
  DrawPatternedCopy(unit, &p);
  DrawUnitPlain(unit);
  g->countdown = static_cast<s16>(g->countdown - 1);
  // countdownFirst only decides which ConsoleRand call feeds the countdown and which feeds the
  // speed. Each sparkle's palette comes from the row.
  if (g->countdown < 1) {
    GlowFx* s = SpawnGlowAt(unit, KIND_SHIMMER_SPARKLE);
    s->palette = row.sparklePalette;
    if (row.countdownFirst) {
      g->countdown = static_cast<s16>((ConsoleRand() + row.nextAdd) & row.nextMask);
      s->speed = static_cast<s16>(row.riseBase + 2 * (ConsoleRand() % row.riseSpread));
    } else {
      s->speed = static_cast<s16>(row.riseBase + 2 * (ConsoleRand() % row.riseSpread));
      g->countdown = static_cast<s16>((ConsoleRand() + row.nextAdd) & row.nextMask);
    }
  }
  // The popup is spawned only on the call where n is exactly 30.
  if (n == kShimmerPopupAt) SpawnAt(unit, KIND_UNIT_POPUP_SECOND);
  g->counter = static_cast<s16>(n + 1);
  // The glow ends once the counter reaches 61, handing the unit to EndGlow.
  if (g->counter >= kShimmerEnd) EndGlow(o, unit, true);
}

void RunShimmerSparkle(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    // The spawn position becomes the anchor the sparkle circles while it rises.
    g->offsetX = g->x, g->offsetY = g->y, g->offsetZ = g->z;  // the anchor
    g->child = TakeKeptRecord();
    if (!g->child) {
      o->kind = 0;  // no room for its picture: the sparkle is simply missing
      return;
    }
    SpriteDrawFields* d = Drawn(g->child);
    d->animData = kShimmerSequence;
    d->palette = g->palette;
    // Sparkles started together do not blink together.
    for (int i = ConsoleRand() & 7; i > 0; --i) StepAnimation(g->child);
    g->angle = static_cast<s16>(ConsoleRand() & 4095);
    // The turn per frame is 0..63 angle units, so sparkles circle at different rates.
    g->turn = static_cast<s16>((ConsoleRand() + 32) & 63);
    // A speed left at 0 by the spawner gets an even default of 8..18; the healing shimmer sets it
    // before this runs.
    if (g->speed == 0) g->speed = static_cast<s16>(8 + 2 * (ConsoleRand() % 6));
    g->count = 20;
    g->step = 1;
  }
  GameObject* c = g->child;
  // The orbit radius is 4096 >> 5 = 128 around the anchor. The anchor's y climbs by the speed each
  // frame.
  c->x = static_cast<s16>(g->offsetX + (rcos(g->angle) >> 5));
  c->z = static_cast<s16>(g->offsetZ + (rsin(g->angle) >> 5));
  c->y = g->offsetY;
  StepAnimation(c);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, c, 0);
  g->offsetY = static_cast<s16>(g->offsetY + g->speed);
  g->angle = static_cast<s16>(g->angle + g->turn);
  g->count = static_cast<s16>(g->count - 1);
  // After 20 frames both the picture record and the sparkle are freed.
  if (g->count <= 0) {
    c->kind = 0;
    o->kind = 0;
  }
}

// ---- the pattern glow -----------------------------------------------------

void RunPatternGlow(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    g->link = GlowTileUnit(o);
    if (!g->link) return EndGlow(o, nullptr, true);
    // Counts down from 64, one per frame, with the popup at 32 and the end at 0.
    g->counter = 64;
    g->step = 1;
  }
  // Step 2 clears the blend on the unit now on the tile, or on the linked one, before ending.
  if (g->step == 2) {
    GameObject* unit = GlowTileUnit(o);
    if (!unit) unit = g->link;
    Drawn(unit)->blend = 0;
    return EndGlow(o, unit, true);
  }
  // It follows whatever unit stands on its tile; with none there it ends.
  GameObject* unit = GlowTileUnit(o);
  if (!unit) return EndGlow(o, g->link, true);
  g->link = unit;
  MoveOnto(g, unit);
  const int c = g->counter;
  // The pattern repeats every 32 texels: a scroll of 64 is one of 0.
  FillUnitPattern(unit, 1664, 320, 0, (64 - c % 64) % 64, kShimmerCell);
  // A temporary record, drawn once and then freed.
  GameObject* r = TakeRecord();
  SpriteDrawFields* d = Drawn(r);
  r->x = g->x, r->y = g->y, r->z = g->z;
  d->spriteId = kShimmerCell;
  d->palette = 4;
  d->blend = 2;
  d->shape = GlowCopyShape(unit);
  d->mirror = Drawn(unit)->mirror;
  const s32 mark = QuadMark();
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, r, 0);
  r->kind = 0;
  // Brightness peaks mid-glow: c = 64 gives rsin(2048) = 0, and c = 32 gives 4096 >> 4 = 256,
  // which is capped to 224.
  int k = rsin(32 * c) >> 4;
  if (k > 224) k = 224;
  RecolourLinkedQuad(mark, static_cast<u8>(k));
  g->counter = static_cast<s16>(c - 1);
  // A mote is spawned every frame at a random offset of -143..144 in x and z and 65..192 above the
  // unit, with param 0..4.
  GameObject* mote = SpawnObject();
  mote->kind = KIND_RISING_MOTE;
  mote->x = static_cast<s16>(g->x - 143 + ConsoleRand() % 288);
  mote->y = static_cast<s16>(g->y + 65 + ConsoleRand() % 128);
  mote->z = static_cast<s16>(g->z - 143 + ConsoleRand() % 288);
  mote->tick = 16;
  mote->param = static_cast<u16>((ConsoleRand() >> 4) % 5);
  Drawn(mote)->palette = 3;
  Drawn(mote)->animData = kMoteSequence;
  if (g->counter == 32) SpawnAt(o, KIND_UNIT_POPUP_SECOND);
  if (g->counter <= 0) g->step = 2;
}

void RunPatternFade(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    // Kinds other than the four and eight fades get 10; this value is shown in the number popup.
    g->count = o->kind == KIND_PATTERN_FADE_FOUR ? 4 : o->kind == KIND_PATTERN_FADE_EIGHT ? 8 : 10;
    g->link = GlowTileUnit(o);
    if (!g->link) return EndGlow(o, nullptr, true);
    Drawn(g->link)->hidden = 1;
    // The fade runs 96 frames, one per call.
    g->counter = 96;
    g->step = 1;
  }
  if (g->step == 2) return EndGlow(o, nullptr, true);
  GameObject* unit = GlowTileUnit(o);
  if (!unit) return EndGlow(o, g->link, true);  // the unit it hid is shown
  if (unit != g->link) {
    // Another unit stands there now: it takes the glow over.
    Drawn(g->link)->hidden = 0;
    Drawn(unit)->hidden = 1;
    g->link = unit;
  }
  MoveOnto(g, unit);
  const int c = g->counter;
  // The copy's grey falls from 192 by 2 a frame, and its scroll 96 - c rises from 0. The plain
  // unit's third argument rises from 0 to 190.
  const u8 pattern = static_cast<u8>(2 * c);
  const PatternCopyParams p{167, kShimmerCell, 0, static_cast<u8>(96 - c), 2, 8, pattern, pattern, pattern};
  DrawPatternedCopy(unit, &p);
  DrawUnitPlain(unit, 0, 192 - 2 * c);
  g->counter = static_cast<s16>(c - 1);
  if (g->counter == 32) {
    GameObject* number = SpawnAt(unit, KIND_NUMBER_POPUP);
    Popup* n = ObjectView<Popup>(number);
    n->value = g->count;
    n->colour = 8;
  }
  // The unit is shown again here. The next call, at step 2, only ends the glow.
  if (g->counter <= 0) {
    Drawn(unit)->hidden = 0;
    g->step = 2;
  }
}

void RunHaloPulse(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    // The level falls by 24 a call from 255: values 255, 231, ..., 15 are drawn, which is 11
    // calls, then -9 frees the object.
    g->level = 255;
    // A zero sign defaults to 1; the spawner can give -1 to sway the other way.
    if (g->sign == 0) g->sign = 1;
    g->step = 1;
  }
  // The phase steps 128, one thirty-second of a turn, a call. The half-size e follows sin(2p) *
  // 224 / 4096, and the sway follows sin(p) times the same scale.
  const int s = rsin(g->phase), d2 = rsin(2 * g->phase);
  g->phase = static_cast<s16>(g->phase + 128);
  const int e = d2 * 224 / 4096, sway = s * 224 / 4096 * g->sign;
  GameObject* r = TakeRecord();
  SpriteDrawFields* d = Drawn(r);
  r->x = g->x, r->y = g->y, r->z = g->z;
  d->spriteId = 134;
  // Variant 0 widens the quad along x and sways it along z; variant 1 does the reverse.
  if (g->variant == 0) {
    SetRecordCorner(d, 0, g->x - e, g->z + sway, g->y + e);
    SetRecordCorner(d, 1, g->x + e, g->z + sway, g->y + e);
    SetRecordCorner(d, 2, g->x - e, g->z + sway, g->y - e);
    SetRecordCorner(d, 3, g->x + e, g->z + sway, g->y - e);
  } else {
    SetRecordCorner(d, 0, g->x + sway, g->z - e, g->y + e);
    SetRecordCorner(d, 1, g->x + sway, g->z + e, g->y + e);
    SetRecordCorner(d, 2, g->x + sway, g->z - e, g->y - e);
    SetRecordCorner(d, 3, g->x + sway, g->z + e, g->y - e);
  }
  const u8 b = static_cast<u8>(g->level < 0 ? 0 : g->level);
  // The quad is drawn twice, first additively in palette 4 and then in the ghost palette, with
  // both recoloured to the same level.
  if (OtToken* ot = FrameTable()) {
    d->palette = 4;
    d->blend = 2;
    s32 mark = QuadMark();
    DrawCornerQuadAveraged(ot, r);
    RecolourLinkedQuad(mark, b);
    d->palette = GHOST_PALETTE;
    d->blend = 3;
    mark = QuadMark();
    DrawCornerQuadIfShown(ot, r);
    RecolourLinkedQuad(mark, b);
  }
  r->kind = 0;
  g->level = static_cast<s16>(g->level - 24);
  if (g->level <= 0) o->kind = 0;
}

}  // namespace KS_EDITION_NS
