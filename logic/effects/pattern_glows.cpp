// The patterned unit glows with their sparkles (kinds 100-103, 108, 109,
// 197, 198, 204, 207-212, 227, 272, 278, 380) and the helpers the whole
// family shares (glow_family.h).
#include <algorithm>
#include <cstdlib>

#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/core/draw_tags.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/effect_routines.h"
#include "logic/effects/glow_family.h"
#include "logic/render/animation.h"
#include "logic/render/patterned_sprite.h"
#include "logic/render/popups.h"
#include "logic/render/sprite_drawers.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"
#include "logic/text/unit_popup.h"

namespace KS_EDITION_NS {

// ---- shared by the family ------------------------------------------------

GameObject* GlowTileUnit(const GameObject* o) {
  // Coordinates are read as u16 before the shift, so a negative x such as -1 gives tile 255 rather
  // than a sign-extended index.
  return UnitAtTile(static_cast<u8>(static_cast<u16>(o->z) >> 8), static_cast<u8>(static_cast<u16>(o->x) >> 8));
}

// Shape 1 for units whose sprite id is 21..30, otherwise 0. DrawCellCopy gives the copy this
// shape.
u16 GlowCopyShape(const GameObject* unit) {
  const int id = ObjectView<SpriteDrawFields>(unit)->spriteId;
  return id >= 21 && id <= 30 ? 1 : 0;
}

void FillUnitPattern(const GameObject* unit, int patternX, int patternY, int scrollX, int scrollY, int target) {
  s32 u = 0, v = 0, w = 0, h = 0;
  GetUnitSpriteRect(unit, &u, &v, &w, &h);
  // The unit's sprite rectangle, one texel wider and taller, is overwritten by the pattern at the
  // given scroll.
  FillSpriteWithPattern(u, v, w + 1, h + 1, patternX, patternY, scrollX, scrollY, target, 0);
}

// The unit itself is untouched: a temporary copy is drawn with another sprite, palette and blend,
// then freed. A grey of 0 or more recolours the quads drawn after the mark, and a negative grey
// leaves their colour.
void DrawCellCopy(const GameObject* unit, int sprite, int palette, int blend, int grey) {
  GameObject* copy = CopyForDraw(unit);
  SpriteDrawFields* d = Drawn(copy);
  d->spriteId = static_cast<s16>(sprite);
  d->palette = static_cast<s16>(palette);
  d->blend = static_cast<u8>(blend);
  d->shape = GlowCopyShape(unit);
  const s32 mark = QuadMark();
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, copy, 0);
  if (grey >= 0) RecolourLinkedQuad(mark, static_cast<u8>(grey));
  FreeCopy(copy);
}

void DrawUnitPlain(const GameObject* unit, int heightMode, int grey) {
  GameObject* copy = CopyForDraw(unit);
  const s32 mark = QuadMark();
  if (OtToken* ot = FrameTable()) DrawBillboard(ot, copy, heightMode);
  if (grey >= 0) RecolourLinkedQuad(mark, static_cast<u8>(grey));
  FreeCopy(copy);
}

GameObject* TakeRecord() {
  GameObject* r = SpawnObject();
  r->kind = KIND_SPRITE_OBJECT;
  return r;
}

// Unlike TakeRecord, the result survives across frames, and callers check it for null.
GameObject* TakeKeptRecord() { return KeptObject(TakeRecord()); }

void SetRecordCorner(SpriteDrawFields* d, int i, int x, int z, int y) {
  d->corners[i * 3] = static_cast<s16>(x);
  d->corners[i * 3 + 1] = static_cast<s16>(z);
  d->corners[i * 3 + 2] = static_cast<s16>(y);
}

// Copies the owner's position once at start, then takes a kept record for the picture. On failure
// the piece frees itself and returns false, so callers must return at once.
bool StartPiece(GlowFx* g, const s16* sequence) {
  if (g->owner) g->x = g->owner->x, g->y = g->owner->y, g->z = g->owner->z;
  g->child = TakeKeptRecord();
  if (!g->child) {
    g->kind = 0;  // no room for its picture: the piece is simply missing
    return false;
  }
  Drawn(g->child)->animData = sequence;
  return true;
}

// The piece never sets STEP_END itself. It ends only when another object has written it into its
// step, freeing its picture too.
bool EndPieceIfTold(GlowFx* g) {
  if (g->step != STEP_END) return false;
  if (g->child) g->child->kind = 0;
  g->kind = 0;
  return true;
}

bool StepSparkPiece(GlowFx* g) {
  StepAnimation(g->child);
  // Returns true while the animation still runs. Once animDone is set, both the picture and the
  // piece are freed.
  if (ObjectView<SpriteDrawFields>(g->child)->animDone == 0) return true;
  g->child->kind = 0;
  g->kind = 0;
  return false;
}

// shown is the unit hidden at start. handshake is false only when the caller has already set
// effectDone.
void EndGlow(GameObject* o, GameObject* shown, bool handshake) {
  if (shown) Drawn(shown)->hidden = 0;
  o->kind = 0;
  if (handshake) effectDone = 1;
}

GlowFx* SpawnGlowAt(const GameObject* at, u16 kind) { return GlowOf(SpawnAt(at, kind)); }

namespace {

// ---- constants ------------------------------------------------------------

constexpr int kGlowCell = PATTERN_FIRST_SPRITE;        // 25
constexpr int kWallCell = PATTERN_FIRST_SPRITE + 1;    // 26
constexpr int kHaloCell = PATTERN_FIRST_SPRITE + 3;    // 28
constexpr int kAdditive = 2;

constexpr s16 kRisingSequence[] = {5, 100, 1, 101, 1, 102, 1, 103, 1, 104, 1, 103, 1, 102, 1, 101, 1, 0, 1};
constexpr s16 kWobbleSequence[] = {4, 286, 2, 287, 2, 288, 2, 289, 2, 290, 2, 291, 2, 292, 2, 293, 2, 0, 1};
constexpr s16 kStretchSequence[] = {SHAPE_EFFECT, 149, 1, 150, 1, 151, 1, 152, 1, 153, 1, 154, 1, 155, 1, 156, 1, 0, 1};
constexpr s16 kDriftSequence[] = {SHAPE_EFFECT, 100, 3, 101, 3, 102, 3, 103, 3, 104, 3, 0, 1};

// The sparkle glows: one row per kind.
struct SparkleGlowRow {
  u16 kind;
  s16 patternX, patternY, palette;
  u16 piece;
  int pieces;
  int doneAt;
  int marker;  // -1 none; else the marker's picture at t = 60
  bool markerStays;
};
constexpr SparkleGlowRow kSparkleGlows[] = {
    {KIND_SPARKLE_GLOW, 1664, 384, 4, KIND_RISING_SPARKLE, 10, 61, -1, false},
    {KIND_MARKED_GLOW, 1600, 384, 8, KIND_WOBBLE_SPARKLE, 12, 91, 3, false},
    {KIND_MARKED_GLOW_SHOWN, 1600, 384, 8, KIND_WOBBLE_SPARKLE, 12, 91, 0, true},
};
constexpr int kPopupAt = 30;
constexpr int kMarkerAt = 60;
constexpr s16 kMarkerPalette = 3;

struct StretchGlowRow {
  u16 kind;
  u16 piece;
  int doneAt, endAt;
};
constexpr StretchGlowRow kStretchGlows[] = {
    {KIND_STRETCH_GLOW, KIND_STRETCH_SPARKLE, 40, 45},
    {KIND_COLUMN_GLOW, KIND_SPIRAL_SPARKLE, 25, 30},
};
constexpr int kStretchPieces = 9;

// Returns null for a kind not in the table, which RunSparkleGlow treats as a glow that cannot run.
const SparkleGlowRow* SparkleRowOf(u16 kind) {
  for (const SparkleGlowRow& r : kSparkleGlows)
    if (r.kind == kind) return &r;
  return nullptr;
}

// Unlike SparkleRowOf, an unknown kind falls back to the first row.
const StretchGlowRow* StretchRowOf(u16 kind) {
  for (const StretchGlowRow& r : kStretchGlows)
    if (r.kind == kind) return &r;
  return &kStretchGlows[0];
}

// The patterned copy and the unit on top, the way every sparkle glow draws.
void DrawGlowPair(const GameObject* unit, int patternX, int patternY, int scroll, int palette, int grey) {
  FillUnitPattern(unit, patternX, patternY, 0, scroll, kGlowCell);
  DrawCellCopy(unit, kGlowCell, palette, kAdditive, grey);
  DrawUnitPlain(unit);
}

void PlaceRecord(GameObject* r, int x, int y, int z) {
  r->x = static_cast<s16>(x);
  r->y = static_cast<s16>(y);
  r->z = static_cast<s16>(z);
}

void DrawRecordSprite(GameObject* r) {
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, r, 0);
}

// Takes the unit for an effect: the tile's, moved onto, hidden. Null when
// the tile is empty.
GameObject* TakeHiddenUnit(GlowFx* g) {
  // The unit stays hidden until EndGlow unhides it. The glow moves onto the unit so its pieces
  // spawn there.
  GameObject* unit = GlowTileUnit(AsObject(g));
  if (!unit) return nullptr;
  g->link = unit;
  g->x = unit->x, g->y = unit->y, g->z = unit->z;
  Drawn(unit)->hidden = 1;
  return unit;
}

// Pieces that end only when told: without a holder to tell them none are
// spawned.
GameObject* SpawnPieces(GameObject* o, u16 kind, int count) {
  // The holder is returned even when the pool filled partway, so later calls can end whichever
  // pieces were held. Each piece gets param 4i, giving 0, 4, ..., 32 for nine pieces.
  GameObject* holder = SpawnEffectHolder();
  for (int i = 0; holder && i < count; ++i) {
    GlowFx* p = SpawnGlowAt(o, kind);
    p->owner = o;
    p->param = static_cast<u16>(4 * i);  // the stretching sparkles' rise-speed base
    HoldEffect(holder, AsObject(p));
  }
  return holder;
}

// A wall of 32 quads round (cx, cz) at radius r, from `bottom` to `top`.
void DrawWall(GameObject* r, int cx, int cz, int radius, int bottom, int top) {
  OtToken* ot = FrameTable();
  if (!ot) return;
  SpriteDrawFields* d = Drawn(r);
  // Thirty-two segments of 128 make one full 4096 turn. Each quad is placed at its segment's
  // middle.
  for (int i = 0; i < 32; ++i) {
    const int a0 = i * 128, a1 = a0 + 128;
    const int x0 = cx + TrigScale(radius, rcos(a0)), z0 = cz + TrigScale(radius, rsin(a0));
    const int x1 = cx + TrigScale(radius, rcos(a1)), z1 = cz + TrigScale(radius, rsin(a1));
    SetRecordCorner(d, 0, x0, z0, top);
    SetRecordCorner(d, 1, x1, z1, top);
    SetRecordCorner(d, 2, x0, z0, bottom);
    SetRecordCorner(d, 3, x1, z1, bottom);
    PlaceRecord(r, (x0 + x1) / 2, (top + bottom) / 2, (z0 + z1) / 2);
    DrawCornerQuadIfShown(ot, r);
  }
}

}  // namespace

// ---- the sparkle glows ----------------------------------------------------

void RunSparkleGlow(GameObject* o) {
  GlowFx* g = GlowOf(o);
  const SparkleGlowRow* row = SparkleRowOf(o->kind);
  // A kind with no row ends at once, still setting effectDone.
  if (!row) return EndGlow(o, nullptr, true);
  if (g->step == 0) {
    if (!TakeHiddenUnit(g)) return EndGlow(o, nullptr, true);
    g->holder = SpawnPieces(o, row->piece, row->pieces);
    g->step = 1;
  }
  GameObject* unit = g->link;
  // The pattern scrolls one texel per call and wraps at 64. A grey of -1 leaves the copy's colour
  // alone.
  DrawGlowPair(unit, row->patternX, row->patternY, g->counter % 64, row->palette, -1);
  if (g->counter == kPopupAt) SpawnAt(o, KIND_UNIT_POPUP_SECOND);
  if (row->marker >= 0 && g->counter == kMarkerAt) {
    GameObject* m = SpawnAt(o, KIND_WORD_POPUP);
    Popup* p = ObjectView<Popup>(m);
    p->value = static_cast<s16>(row->marker);
    p->colour = kMarkerPalette;
    if (!row->markerStays) m->kind = 0;  // taken and dropped at once: nothing shows
  }
  g->counter = static_cast<s16>(g->counter + 1);
  // The glow runs 61 or 91 calls. It then ends the pieces of its row's kind held by the holder,
  // unhides the unit and sets effectDone.
  if (g->counter >= row->doneAt) {
    EndHeldEffects(g->holder, row->piece);
    EndGlow(o, unit, true);
  }
}

void RunRisingSparkle(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (EndPieceIfTold(g)) return;
  if (g->step == 0) {
    if (!StartPiece(g, kRisingSequence)) return;
    g->step = 1;
  }
  // Step 1 starts each rise: a new random angle, speed and turn. Because the step returns to 1
  // once height passes 383, the sparkle rises again and again until told to end. For example,
  // speed 8 passes 383 after 48 calls.
  if (g->step == 1) {
    g->height = 0;
    g->angle = static_cast<s16>(ConsoleRand() % 4096);
    g->speed = static_cast<s16>(8 + 2 * (ConsoleRand() % 6));
    g->turn = static_cast<s16>(32 + ConsoleRand() % 32);
    Drawn(g->child)->animState = 1;
    g->step = 2;
  }
  GameObject* c = g->child;
  // The radius is rcos or rsin shifted down by 5, at most 128, turning by `turn` each call.
  PlaceRecord(c, g->x + (rcos(g->angle) >> 5), g->y + g->height, g->z + (rsin(g->angle) >> 5));
  StepAnimation(c);
  DrawRecordSprite(c);
  g->height = static_cast<s16>(g->height + g->speed);
  g->angle = static_cast<s16>(g->angle + g->turn);
  if (g->height > 383) g->step = 1;
}

void RunWobbleSparkle(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (EndPieceIfTold(g)) return;
  if (g->step == 0) {
    if (!StartPiece(g, kWobbleSequence)) return;
    Drawn(g->child)->blend = kAdditive;
    g->step = 1;
  }
  if (g->step == 1) {
    g->height = 0;
    g->angle = static_cast<s16>(ConsoleRand() % 4096);
    g->speed = static_cast<s16>(8 + 2 * (ConsoleRand() % 4));
    g->size = static_cast<s16>(12 + ConsoleRand() % 12);  // the wobble's width
    g->step = 2;
  }
  GameObject* c = g->child;
  const int wob = 24 * g->height;
  // A circle of radius 128 plus a wobble of up to `size` units that cycles as the sparkle rises
  // (24 times its height as an angle).
  PlaceRecord(c, g->x + (rcos(g->angle) * 128 + g->size * rsin(wob)) / 4096, g->y + g->height,
              g->z + (rsin(g->angle) * 128 + g->size * rcos(wob)) / 4096);
  StepAnimation(c);
  const s32 mark = QuadMark();
  DrawRecordSprite(c);
  RecolourLinkedQuad(mark, 97);
  g->height = static_cast<s16>(g->height + g->speed);
  if (g->height > 287) g->step = 1;
}

// ---- the walled glow --------------------------------------------------------

void RunWalledGlow(GameObject* o) {
  // Timeline by t: the glow pair is drawn on t 0..158, walls and squares on t 0..128, the popup at
  // 128, the unit unhidden at 159 and the end at 160 with effectDone.
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    if (!TakeHiddenUnit(g)) return EndGlow(o, nullptr, true);
    g->step = 1;
  }
  GameObject* unit = g->link;
  const int t = g->counter;
  if (t >= 160) return EndGlow(o, unit, true);
  if (t < 159) DrawGlowPair(unit, 1664, 320, t % 64, 8, 63);
  if (t <= 128) {
    FillSpriteWithPattern(1808, 400, 32, 32, 1728, 256, (2 * t) % 64, 0, kWallCell, 0);
    // A bob between 0 and 256 that lifts the walls' tops and each new square.
    const int lift = std::abs(rsin(16 * t)) >> 4;
    GameObject* r = TakeRecord();
    SpriteDrawFields* d = Drawn(r);
    d->spriteId = kWallCell;
    d->palette = 8;
    d->blend = 4;
    const int ground = TileHeightAt(static_cast<u16>(unit->z) >> 8, static_cast<u16>(unit->x) >> 8);
    // Two rings of radius 256 and 240, from the ground height of the unit's tile up to the unit
    // plus 16 plus the bob.
    DrawWall(r, unit->x, unit->z, 256, ground, unit->y + 16 + lift);
    DrawWall(r, unit->x, unit->z, 240, ground, unit->y + 16 + lift);
    r->kind = 0;
    // Every fourth call on t 0..128 gives 33 squares, each keeping the height it had when spawned.
    if (t % 4 == 0) {
      GlowFx* s = SpawnGlowAt(o, KIND_SHRINKING_SQUARE);
      s->link = unit;
      s->height = static_cast<s16>(lift + 16);
    }
  }
  if (t == 128) SpawnAt(o, KIND_UNIT_POPUP_SECOND);
  if (t == 159) Drawn(unit)->hidden = 0;
  g->counter = static_cast<s16>(t + 1);
}

void RunShrinkingSquare(GameObject* o) {
  GlowFx* g = GlowOf(o);
  // A square whose link was lost ends at once. Otherwise it lives 29 calls.
  if (!g->link || g->counter >= 29) {
    o->kind = 0;
    return;
  }
  const GameObject* unit = g->link;
  // Half-width 256 at phase 0. It shrinks as phase grows 32 per call toward 1024, where rcos is 0.
  // It ends at phase 928, just before reaching zero.
  const int half = rcos(g->phase) >> 4;
  const int y = unit->y + g->height;
  if (OtToken* ot = FrameTable()) {
    GameObject* r = TakeRecord();
    SpriteDrawFields* d = Drawn(r);
    d->spriteId = 135;
    d->palette = 8;
    d->blend = 1;
    // Two halves of one flat square, side by side along x.
    for (int side = 0; side < 2; ++side) {
      // Side 0 covers x - half to x and side 1 covers x to x + half, making one square 2*half
      // wide.
      const int x0 = unit->x - half + side * half, x1 = x0 + half;
      SetRecordCorner(d, 0, x0, unit->z - half, y);
      SetRecordCorner(d, 1, x1, unit->z - half, y);
      SetRecordCorner(d, 2, x0, unit->z + half, y);
      SetRecordCorner(d, 3, x1, unit->z + half, y);
      PlaceRecord(r, (x0 + x1) / 2, y, unit->z);
      DrawCornerQuadIfShown(ot, r);
    }
    r->kind = 0;
  }
  g->phase = static_cast<s16>(g->phase + 32);
  g->counter = static_cast<s16>(g->counter + 1);
}

// ---- the halo glow ------------------------------------------------------------

void RunHaloGlow(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    // A spawner may hand over the unit in link. Only when it hasn't is the tile's unit used.
    if (!g->link) g->link = GlowTileUnit(o);
    if (!g->link) return EndGlow(o, nullptr, true);
    Drawn(g->link)->hidden = 1;
    g->step = 1;
  }
  GameObject* unit = g->link;
  const int t = g->counter;
  // s grows from 0 at t 0 to 42 at t 32 (a quarter turn), so the halo widens over the glow's 33
  // calls.
  const int s = rsin(t * 32) * 42 / 4096;
  SetEffectShape(-s, -s, s, s);
  FillSpriteWithPattern(1984, 384, 64, 64, g->haloX, g->haloY, 0, t % 64, kHaloCell, 0);
  GameObject* r = TakeRecord();
  SpriteDrawFields* d = Drawn(r);
  d->spriteId = kHaloCell;
  d->shape = SHAPE_EFFECT;
  d->palette = g->haloPalette;
  d->blend = kAdditive;
  PlaceRecord(r, unit->x, unit->y + 256, unit->z);
  DrawRecordSprite(r);
  r->kind = 0;
  // The copy's grey swings through negative values, which read as bytes.
  DrawGlowPair(unit, 1808, 400, 0, g->palette, static_cast<u8>(rsin(t * 64) / 32));
  g->counter = static_cast<s16>(t + 1);
  // After 33 calls it unhides the unit and sets effectDone.
  if (g->counter == 33) EndGlow(o, unit, true);
}

void RunHaloRelay(GameObject* o) {
  // Halo palette 3 unless the relay kind is B (4) or C (9).
  s16 halo = 3;
  if (o->kind == KIND_HALO_RELAY_B) halo = 4;
  if (o->kind == KIND_HALO_RELAY_C) halo = 9;
  GameObject* child = SpawnHandshakeChild(o, KIND_HALO_GLOW, &effectDone, u32{1});
  o->kind = 0;
  // A dummy child is left unconfigured. The relay frees itself either way.
  if (!IsDummyObject(child)) {
    GlowFx* h = GlowOf(child);
    h->palette = 10;
    h->haloPalette = halo;
    h->haloX = 1536;
    h->haloY = 384;
  }
}

// ---- the stretching glows -----------------------------------------------------

void RunStretchGlow(GameObject* o) {
  GlowFx* g = GlowOf(o);
  const StretchGlowRow* row = StretchRowOf(o->kind);
  if (g->step == 0) {
    // A spawner of the column glow may hand it the unit in `link`, marked by
    // a non-zero counter.
    GameObject* unit = o->kind == KIND_COLUMN_GLOW && g->counter != 0 ? g->link : GlowTileUnit(o);
    // The counter is reset here so it can count calls from zero.
    g->counter = 0;
    if (!unit) return EndGlow(o, nullptr, true);
    g->link = unit;
    g->x = unit->x, g->y = unit->y, g->z = unit->z;
    Drawn(unit)->hidden = 1;
    g->holder = SpawnPieces(o, row->piece, kStretchPieces);
    g->step = 1;
  }
  GameObject* unit = g->link;
  DrawGlowPair(unit, 1728, 464, g->counter % 64, 8, -1);
  g->counter = static_cast<s16>(g->counter + 1);
  // The wait ends at counter 40 or 25, five calls before the glow frees itself at 45 or 30.
  if (g->counter == row->doneAt) effectDone = 1;
  if (g->counter >= row->endAt) {
    // Stretching sparkles get finish set to STEP_END and free themselves after their current rise.
    // Only the holder is freed now.
    if (row->piece == KIND_STRETCH_SPARKLE) {
      // They finish their current rise, then go.
      if (g->holder) {
        EffectHolder* h = ObjectView<EffectHolder>(g->holder);
        // Bounded by both the holder's count and its slot count.
        for (int i = 0; i < h->count && i < EFFECT_HOLDER_SLOTS; ++i)
          if (h->held[i] && h->held[i]->kind == KIND_STRETCH_SPARKLE) GlowOf(h->held[i])->finish = STEP_END;
        g->holder->kind = 0;
      }
    } else {
      EndHeldEffects(g->holder, row->piece);
    }
    // handshake is false because effectDone was already set at doneAt.
    EndGlow(o, unit, false);
  }
}

void RunStretchSparkle(GameObject* o) {
  GlowFx* g = GlowOf(o);
  // Step 0 runs once per rise. Each rise takes a fresh record, since the previous one is freed at
  // the top, and follows the owner only while it is alive.
  if (g->step == 0) {
    if (g->owner && g->owner->kind != 0) g->x = g->owner->x, g->y = g->owner->y, g->z = g->owner->z;
    g->height = 0;
    g->phase = 0;
    g->angle = static_cast<s16>(ConsoleRand() % 4096);
    g->phaseSpeed = static_cast<s16>(100 + ConsoleRand() % 48);
    g->base = static_cast<s16>(64 + ConsoleRand() % 192);
    // Speed is the spawner's param (0..32) plus 32 plus a random part. For example, param 0 with
    // no random part gives 32, which passes 895 after 28 calls.
    g->speed = static_cast<s16>(static_cast<s16>(g->param) + 32 + ConsoleRand() % 64);
    g->child = TakeKeptRecord();
    if (!g->child) {
      o->kind = 0;  // no room for its picture: the piece is simply missing
      return;
    }
    Drawn(g->child)->palette = 4;
    Drawn(g->child)->animData = kStretchSequence;
    g->step = 1;
  }
  // s in -24..24 stretches the effect shape vertically as phase turns.
  const int s = rsin(g->phase) * 24 / 4096;
  SetEffectShape(-3, -4 - s, 3, s + 4);
  GameObject* c = g->child;
  PlaceRecord(c, g->x + rcos(g->angle) * 160 / 4096, g->base + g->y + g->height + s + 4,
              g->z + rsin(g->angle) * 160 / 4096);
  StepAnimation(c);
  DrawRecordSprite(c);
  g->phase = static_cast<s16>(g->phase + g->phaseSpeed);
  g->height = static_cast<s16>(g->height + g->speed);
  if (g->height > 895) {
    c->kind = 0;
    // Cleared so the next step 0 takes a new record instead of reusing a freed one.
    g->child = nullptr;
    if (g->finish == STEP_END)
      o->kind = 0;
    else
      g->step = 0;
  }
}

void RunSpiralSparkle(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (EndPieceIfTold(g)) return;
  if (g->step == 0) {
    if (!StartPiece(g, kStretchSequence)) return;
    g->phase = 0;
    g->phaseSpeed = static_cast<s16>(8 + ConsoleRand() % 8);
    g->angle = static_cast<s16>(ConsoleRand() % 4096);
    g->turn = static_cast<s16>(128 + ConsoleRand() % 384);
    g->base = static_cast<s16>(64 + ConsoleRand() % 192);
    g->spin = 0;
    Drawn(g->child)->palette = 4;
    g->step = 1;
  }
  if (g->phase > 1024) return;  // done drawing: waits for its owner
  // The spiral radius is 16 at spin 0 and up to 1552 at spin 2048, growing 34 spin units per call.
  const int r = 16 + (4096 - rcos(g->spin)) * 768 / 4096;
  const int s = rsin(g->phase) * 18 / 4096;
  SetEffectShape(-4, -6 - s, 4, s + 6);
  GameObject* c = g->child;
  PlaceRecord(c, g->x + rcos(g->angle) * r / 4096, g->base + g->y + s + 6, g->z + rsin(g->angle) * r / 4096);
  StepAnimation(c);
  DrawRecordSprite(c);
  // With phaseSpeed 8, phase first passes 1024 on the 129th call, and the piece stops drawing.
  g->phase = static_cast<s16>(g->phase + g->phaseSpeed);
  g->angle = static_cast<s16>(g->angle + g->turn);
  g->spin = static_cast<s16>(g->spin + 34);
}

// ---- the unit-event glow and its pieces ---------------------------------------

void RunUnitEventGlow(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    GameObject* unit = TakeHiddenUnit(g);
    if (!unit) return EndGlow(o, nullptr, true);
    // The record only marks where the glyph stands; it is never drawn.
    GameObject* mark = TakeRecord();
    SpriteDrawFields* d = Drawn(mark);
    d->spriteId = 245;
    d->blend = 4;
    d->shape = SHAPE_EFFECT;
    d->palette = 3;
    PlaceRecord(mark, g->x, g->y, g->z);
    g->child = KeptObject(mark);
    GlowFx* glyph = SpawnGlowAt(o, KIND_SPREADING_GLYPH);
    glyph->link = unit;
    g->spin = 0;
    // The first pair of drifting sparkles comes on the third call.
    g->countdown = 3;
    g->step = 1;
  }
  GameObject* unit = g->link;
  if (g->step == 1) {
    const int n = g->counter;
    FillUnitPattern(unit, 1600, 320, 0, (2 * n) % 64, kGlowCell);
    GameObject* copy = CopyForDraw(unit);
    Drawn(copy)->blend = kAdditive;
    const s32 mark = QuadMark();
    if (OtToken* ot = FrameTable()) DrawBillboard(ot, copy, 0);
    FreeCopy(copy);
    // Patches only a quad this call actually added, within the buffer. Its UVs become the glow
    // cell's rectangle, and its palette cycles 3, 4, 8 by call number. Its grey sways between 64
    // and 128.
    if (gPrimCount > mark && gPrimCount <= PRIM_QUADS_PER_FRAME) {
      // The copy's quad shows the patterned cell in a cycling palette.
      POLY_FT4* q = &gPrimBuffer->prims[gPrimCount - 1];
      const SpriteRectEntry& c = SpriteRect[kGlowCell];
      q->u0 = c.u, q->v0 = c.v;
      q->u1 = static_cast<u8>(c.u + c.w), q->v1 = c.v;
      q->u2 = c.u, q->v2 = static_cast<u8>(c.v + c.h);
      q->u3 = static_cast<u8>(c.u + c.w), q->v3 = static_cast<u8>(c.v + c.h);
      static constexpr s16 kCycle[3] = {3, 4, 8};
      q->clut = static_cast<u16>(gPaletteCluts[kCycle[n % 3]]);
      q->tpage = GetTPage(0, 1, 576, 256);
      PC_TagQuad(q, DrawTag(DRAW_TAG_SPRITE, kGlowCell));
      RecolourLinkedQuad(mark, static_cast<u8>(96 + rsin(128 * n) * 32 / 4096));
    }
    DrawUnitPlain(unit);
    // The spinning square goes into the effect shape for whoever draws next.
    const int half = rsin(2 * g->spin) * 128 / 4096;
    SVECTOR square[4] = {{static_cast<s16>(-half), static_cast<s16>(-half), 0, 0},
                         {static_cast<s16>(half), static_cast<s16>(-half), 0, 0},
                         {static_cast<s16>(-half), static_cast<s16>(half), 0, 0},
                         {static_cast<s16>(half), static_cast<s16>(half), 0, 0}};
    SVECTOR turned[4] = {};
    RotateCornersZ(square, turned, g->spin);
    for (int i = 0; i < 4; ++i) {
      EffectShape().corners[i].vx = turned[i].vx;
      EffectShape().corners[i].vy = turned[i].vy;
    }
    g->spin = static_cast<s16>(g->spin + 32);
    g->counter = static_cast<s16>(n + 1);
    g->countdown = static_cast<s16>(g->countdown - 1);
    if (g->countdown <= 0) {
      for (int i = 0; i < 2; ++i) {
        GlowFx* s = SpawnGlowAt(o, KIND_DRIFTING_SPARKLE);
        s->link = unit;
        const int dir = ConsoleRand() % 4096;
        const int speed = 12 + ConsoleRand() % 4;
        s->velocity[0] = static_cast<s16>(rcos(dir) * speed / 4096);
        s->velocity[2] = static_cast<s16>(rsin(dir) * speed / 4096);
      }
      // A countdown of 0 from ConsoleRand() % 5 drops to -1 on the next call, so a new pair fires
      // then.
      g->countdown = static_cast<s16>(ConsoleRand() % 5);
      g->count = static_cast<s16>(g->count + 1);
      // After 30 pairs the unit shows again. Step 2 waits 40 calls, then frees the marker and ends
      // with effectDone.
      if (g->count >= 30) {
        Drawn(unit)->hidden = 0;
        g->wait = 0;
        g->step = 2;
      }
    }
    return;
  }
  g->wait = static_cast<s16>(g->wait + 1);
  if (g->wait >= 40) {
    if (g->child) g->child->kind = 0;
    EndGlow(o, nullptr, true);
  }
}

void RunSpreadingGlyph(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (!g->link) {
    o->kind = 0;
    return;
  }
  if (g->step == 0) {
    // Takes the spawner's countdown, or 64 if none was given, and remembers it in start.
    if (g->countdown <= 0) g->countdown = 64;
    g->start = g->countdown;
    g->step = 1;
  }
  static constexpr s16 kLeft[4] = {338, 341, 342, 343};
  const GameObject* f = g->link;
  // e grows 128 per call for 12 calls, then holds at 1536. For example, at e = 1024 the width w is
  // 24, gap is 8 and k is -8, so the halves span (-24, -8, 0, 8) and (0, -8, 24, 8).
  const int e = std::min(g->start - g->countdown, 12) * 128;
  const int w = std::abs(rsin(e) * 12 / 4096) + 12;
  const int gap = std::abs(rsin(e) * 8 / 4096);
  const int k = (-8 - gap) / 2;
  GameObject* r = TakeRecord();
  SpriteDrawFields* d = Drawn(r);
  d->shape = SHAPE_EFFECT;
  PlaceRecord(r, f->x, f->y + 384, f->z);
  // An out-of-range variant falls back to the first left picture. The right half always uses
  // picture 339.
  d->spriteId = g->variant >= 0 && g->variant < 4 ? kLeft[g->variant] : kLeft[0];
  SetEffectShape(-w, k, 0, -k);
  DrawRecordSprite(r);
  d->spriteId = 339;
  SetEffectShape(0, k, w, -k);
  DrawRecordSprite(r);
  r->kind = 0;
  g->countdown = static_cast<s16>(g->countdown - 1);
  if (g->countdown <= 0) o->kind = 0;
}

void RunDriftingSparkle(GameObject* o) {
  GlowFx* g = GlowOf(o);
  // Step 2 marks a finished pulse cycle. It, or a lost unit, frees the picture and the sparkle.
  if (g->step == 2 || !g->link) {
    if (g->child) g->child->kind = 0;
    o->kind = 0;
    return;
  }
  if (g->step == 0) {
    g->child = TakeKeptRecord();
    if (!g->child) {
      o->kind = 0;  // no room for its picture: the sparkle is simply missing
      return;
    }
    SpriteDrawFields* d = Drawn(g->child);
    d->spriteId = 235;
    d->shape = SHAPE_EFFECT;
    d->blend = 4;
    d->palette = g->palette == 0 ? 4 : g->palette;
    d->animData = kDriftSequence;
    // repeat is the spawner's counter. With 0, as from the unit-event glow, it drops to -1 after
    // one pulse and the sparkle ends after 17 calls.
    g->repeat = g->counter;
    g->offsetX = g->offsetY = g->offsetZ = 0;
    g->pulse = 0;
    g->size = 0;
    g->step = 1;
  }
  g->offsetX = static_cast<s16>(g->offsetX + g->velocity[0]);
  g->offsetY = static_cast<s16>(g->offsetY + g->velocity[1]);
  g->offsetZ = static_cast<s16>(g->offsetZ + g->velocity[2]);
  const GameObject* unit = g->link;
  GameObject* c = g->child;
  // Height follows the unit's y plus 128 plus eight times its heightOffset, with the drift added.
  PlaceRecord(c, unit->x + g->offsetX, g->offsetY + unit->y + 128 + 8 * ObjectView<SpriteDrawFields>(unit)->heightOffset,
              unit->z + g->offsetZ);
  // The effect shape is saved and restored, so the growing shapes used here don't leak into other
  // drawers.
  const SpriteShape saved = EffectShape();
  // The sprite is drawn size times at widening shapes. Size is 0 on the first call, so nothing
  // shows until the pulse starts.
  for (int i = 0; i < g->size; ++i) {
    SetEffectShape(-2 * i, -2 * i, 2 * i, 2 * i);
    StepAnimation(c);
    DrawRecordSprite(c);
  }
  EffectShape() = saved;
  g->pulse = static_cast<s16>(g->pulse + 1);
  if (g->pulse <= 16) {
    // For pulse 1..16, size rises from 1 to 4 (rsin(256)*8/4096 rounds to 3).
    g->size = static_cast<s16>(std::abs(rsin(16 * g->pulse) * 8 / 4096) + 1);
  } else {
    g->repeat = static_cast<s16>(g->repeat - 1);
    if (g->repeat > 0) {
      g->pulse = 0;
    } else {
      g->size = static_cast<s16>(std::abs(rsin(16 * 17) * 8 / 4096) + 1);
      g->step = 2;
    }
  }
}

}  // namespace KS_EDITION_NS
