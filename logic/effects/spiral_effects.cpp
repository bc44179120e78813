// The spinning column (189) with its glowing unit copy (160) and sparkles
// (162), the pattern flash (169), and the spiral orbiter (115) with the
// sparks it sheds (116, 117).
#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/camera_effects.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/effect_routines.h"
#include "logic/effects/glow_family.h"
#include "logic/effects/unit_glows.h"
#include "logic/render/animation.h"
#include "logic/render/patterned_sprite.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"
#include "logic/text/unit_popup.h"

namespace KS_EDITION_NS {

namespace {

// Its SpriteRect entry is rewritten before every streak quad, so it keeps the rectangle of the
// last quad drawn.
constexpr int kColumnStreakSprite = 188;
// Both cells are refilled with a pattern right before each draw; cell 25 is filled by the glowing
// unit copy as well as by the pattern flash.
constexpr int kFlashOuterCell = PATTERN_FIRST_SPRITE + 1;  // 26
constexpr int kFlashInnerCell = PATTERN_FIRST_SPRITE;      // 25
// Shape word, then pairs of sprite and frame count, closed by 0, 0: eight pictures of one frame
// each.
constexpr s16 kColumnSparkleSequence[] = {SHAPE_EFFECT, 294, 1, 295, 1, 296, 1, 297, 1, 298, 1,
                                          299,          1,   300, 1, 301, 1, 0,   0};
constexpr s16 kOrbitSequence[] = {4, 305, 2, 306, 2, 0, 1};
// 100 up to 104 and back down, one frame each: nine frames.
constexpr s16 kFlickerSequence[] = {SHAPE_EFFECT, 100, 1, 101, 1, 102, 1, 103, 1, 104, 1,
                                    103,          1,   102, 1, 101, 1, 100, 1, 0,   0};
// 100..104..100 four times over, then 100: 33 frames.
constexpr s16 kDripSequence[] = {SHAPE_EFFECT, 100, 1, 101, 1, 102, 1, 103, 1, 104, 1, 103, 1, 102, 1, 101, 1,
                                 100,          1,   101, 1, 102, 1, 103, 1, 104, 1, 103, 1, 102, 1, 101, 1,
                                 100,          1,   101, 1, 102, 1, 103, 1, 104, 1, 103, 1, 102, 1, 101, 1,
                                 100,          1,   101, 1, 102, 1, 103, 1, 104, 1, 103, 1, 102, 1, 101, 1,
                                 100,          1,   0,   0};

// A quad standing on the circle of radius r from angle a to a + w, from
// height `bottom` up to `top`.
void StandingQuad(GameObject* r, int cx, int cz, int radius, int a, int w, int bottom, int top) {
  // rcos and rsin use 4096 for both a whole turn and 1.0, so dividing by 4096 scales the circle to
  // the radius. For example, a = 0 with radius 128 puts corner 0 at cx + 128, cz. Corners 0 and 1
  // form the top edge, and 2 and 3 the bottom edge.
  SpriteDrawFields* d = Drawn(r);
  const int x0 = cx + rcos(a) * radius / 4096, z0 = cz + rsin(a) * radius / 4096;
  const int x1 = cx + rcos(a + w) * radius / 4096, z1 = cz + rsin(a + w) * radius / 4096;
  SetRecordCorner(d, 0, x0, z0, top);
  SetRecordCorner(d, 1, x1, z1, top);
  SetRecordCorner(d, 2, x0, z0, bottom);
  SetRecordCorner(d, 3, x1, z1, bottom);
  r->x = static_cast<s16>((x0 + x1) / 2);
  r->z = static_cast<s16>((z0 + z1) / 2);
  r->y = static_cast<s16>((top + bottom) / 2);
}

void DrawShapedCell(GameObject* r, OtToken* ot, int palette, int blend, int grey) {
  SpriteDrawFields* d = Drawn(r);
  d->palette = static_cast<s16>(palette);
  d->blend = static_cast<u8>(blend);
  // The mark is taken before the draw, so RecolourLinkedQuad recolours only the quads this draw
  // added, at brightness grey.
  const s32 mark = QuadMark();
  DrawSpriteIfShown(ot, r, 0);
  RecolourLinkedQuad(mark, static_cast<u8>(grey));
}

}  // namespace

// ---- the spinning column ------------------------------------------------------

void RunSpinningColumn(GameObject* o) {
  GlowFx* g = GlowOf(o);
  // If no unit stands on the command's target tile, the whole effect ends on the first call.
  // Otherwise the column is centred on the unit at the tile's ground height, and a glowing copy
  // and a camera swing are started, both linked to that unit.
  if (g->step == 0) {
    GameObject* unit = UnitAtTile(static_cast<u8>(actionTargetRow), static_cast<u8>(actionTargetColumn));
    if (!unit) return EndGlow(o, nullptr, true);
    g->link = unit;
    g->x = unit->x;
    g->z = unit->z;
    g->y = TileHeightAt(actionTargetRow, actionTargetColumn);
    GlowFx* copy = SpawnGlowAt(o, KIND_GLOWING_UNIT_COPY);
    copy->link = unit;
    copy->palette = 4;
    GameObject* swing = SpawnObject();
    swing->kind = KIND_CAMERA_SWING_FX;
    ObjectView<LinkedEffect>(swing)->link = unit;
    g->step = 1;
  }
  // The column gains 64 angle units a frame, so it turns once in 64 frames.
  const int spin = g->counter * 64;
  g->counter = static_cast<s16>(g->counter + 1);
  g->scroll = static_cast<s16>(g->scroll + 2);
  int height, width, radius;
  // Phase 0: as angle goes from 0 to 1024, the height rises from 0 to 1536, each quad widens from
  // 16 to 256 and the radius shrinks from 640 to 128. Phase 1 holds radius 128 and width 256 while
  // the height falls from 1024 toward 0 as phase goes from 0 to 1024.
  if (g->sub == 0) {
    height = rsin(g->angle) * 1536 / 4096;
    width = ((4096 - rcos(g->angle)) * 960 / 4096 + 64) / 4;
    radius = rcos(g->angle) / 8 + 128;
  } else {
    radius = 128;
    width = 256;
    height = (4096 - rsin(g->phase)) / 4;
  }
  if (OtToken* ot = FrameTable()) {
    // One record is moved and drawn 32 times a frame (16 quads, each split into a lower and an
    // upper half) and is then freed.
    GameObject* r = TakeRecord();
    SpriteDrawFields* d = Drawn(r);
    d->spriteId = kColumnStreakSprite;
    d->palette = 4;
    d->blend = 1;
    for (int group = 0; group < 4; ++group)
      for (int q = 0; q < 4; ++q) {
        const int n = 4 * group + q;
        // The source rectangle slides 2 units a frame and 2 more for each quad, wrapping at 32.
        // For example, scroll 10 with n 5 gives slide 20, so the rectangle starts at 148, 84.
        const int slide = (g->scroll + 2 * n) % 32;
        SpriteRect[kColumnStreakSprite] = {static_cast<u8>(128 + slide), static_cast<u8>(64 + slide), 2, 31};
        // Four groups sit a quarter turn apart, each made of four adjacent quads of the current
        // width. At width 256 they close the circle; at width 16 they are four narrow strips.
        const int a = spin + group * 1024 + q * width;
        StandingQuad(r, g->x, g->z, radius, a, width, g->y, g->y + height / 2);
        DrawCornerQuadAveraged(ot, r);
        StandingQuad(r, g->x, g->z, radius, a, width, g->y + height / 2, g->y + height);
        DrawCornerQuadIfShown(ot, r);
      }
    r->kind = 0;
  }
  // Each phase takes 64 frames per 1024 of angle. Phase 1 also sheds two sparkles a frame until it
  // ends the effect.
  if (g->sub == 0) {
    g->angle = static_cast<s16>(g->angle + 16);
    if (g->angle > 1023) g->sub = 1;
  } else {
    SpawnAt(o, KIND_COLUMN_SPARKLE);
    SpawnAt(o, KIND_COLUMN_SPARKLE);
    g->phase = static_cast<s16>(g->phase + 16);
    if (g->phase > 1023) EndGlow(o, nullptr, true);
  }
}

void RunGlowingUnitCopy(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    // When spawned by the spinning column, link is already set. Spawned any other way, the copy
    // takes the unit on its own tile, and if there is none it frees itself without calling
    // EndGlow.
    if (!g->link) g->link = GlowTileUnit(o);
    if (!g->link) {
      o->kind = 0;
      return;
    }
    // The real unit stays hidden while the patterned copy and a plain redraw of the unit stand in
    // for it.
    Drawn(g->link)->hidden = 1;
    g->step = 1;
  }
  GameObject* unit = g->link;
  g->x = unit->x, g->y = unit->y, g->z = unit->z;
  // The pattern offset steps one unit a frame and repeats every 64 frames.
  FillUnitPattern(unit, 1536, 384, 0, -(g->counter % 64), kFlashInnerCell);
  g->counter = static_cast<s16>(g->counter + 1);
  DrawCellCopy(unit, kFlashInnerCell, g->palette, 2, g->level);
  DrawUnitPlain(unit);
  // Brightness rises 4 a frame and is capped at 64 once it passes it (17 frames from 0). It then
  // holds for 88 frames, falls 8 a frame, and ends with EndGlow once it drops below 0 (9 frames
  // from 64).
  switch (g->sub) {
    case 0:
      g->level = static_cast<s16>(g->level + 4);
      if (g->level > 64) g->level = 64, g->sub = 1;
      break;
    case 1:
      g->wait = static_cast<s16>(g->wait + 1);
      if (g->wait >= 88) g->sub = 2;
      break;
    default:
      g->level = static_cast<s16>(g->level - 8);
      if (g->level < 0) EndGlow(o, unit, false);
      break;
  }
}

void RunColumnSparkle(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    // Each offset lies between 128 - 0 = 128 and 128 - 256 = -128 around the point.
    g->offsetX = static_cast<s16>(128 - ConsoleRand() % 257);
    g->level = 128;
    g->offsetZ = static_cast<s16>(128 - ConsoleRand() % 257);
    // A piece that cannot start leaves step at 0, so the start is tried again on the next frame.
    if (!StartPiece(g, kColumnSparkleSequence)) return;
    Drawn(g->child)->blend = 2;
    g->step = 1;
  }
  if (!StepSparkPiece(g)) return;
  GameObject* c = g->child;
  c->x = static_cast<s16>(g->x + g->offsetX);
  c->y = g->y;
  c->z = static_cast<s16>(g->z + g->offsetZ);
  SetEffectShape(-12, -64, 12, 0);
  const s32 mark = QuadMark();
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, c, 0);
  // Brightness starts at 128 and drops 10 a frame; values below 0 are drawn as 0.
  RecolourLinkedQuad(mark, static_cast<u8>(g->level < 0 ? 0 : g->level));
  g->level = static_cast<s16>(g->level - 10);
}

// ---- the pattern flash ----------------------------------------------------------

void RunPatternFlash(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    GameObject* unit = GlowTileUnit(o);
    if (!unit) return EndGlow(o, nullptr, true);
    g->x = unit->x, g->z = unit->z;
    // Tiles are 256 units wide: z >> 8 gives the row and x >> 8 the column. The flash hangs 256
    // above that tile's ground.
    g->y = static_cast<s16>(TileHeightAt(static_cast<u16>(o->z) >> 8, static_cast<u16>(o->x) >> 8) + 256);
    if (g->palette == 0) g->palette = 3;
    g->level = 128;
    g->step = 1;
  }
  const int t = g->counter;
  // Eight pattern columns cycle, one per frame: t 0 reads x 1536 and t 7 reads x 1760.
  const int patternX = ((t % 8) + 48) * 32;
  OtToken* ot = FrameTable();
  GameObject* r = TakeRecord();
  r->x = g->x, r->y = g->y, r->z = g->z;
  Drawn(r)->shape = SHAPE_EFFECT;
  // Step 1: angle gains 32 a frame. The outer cell's half-size grows with rsin(angle) toward 128
  // and fades as level drops 4 a frame; the inner cell grows toward 72 and brightens as 128 -
  // level. Once angle passes 1024, the flash moves to step 2 with level reset to 128.
  if (g->step == 1) {
    FillSpriteWithPattern(1792, 384, 64, 64, patternX, 0, 0, (3 * t) % 64, kFlashOuterCell, 0);
    const int outer = (rsin(g->angle) * 128) >> 12;
    SetEffectShape(-outer, -outer, outer, outer);
    Drawn(r)->spriteId = kFlashOuterCell;
    if (ot) {
      // Each cell is drawn twice: once in the effect's palette and once in GHOST_PALETTE with
      // blend 3.
      DrawShapedCell(r, ot, g->palette, 2, g->level);
      DrawShapedCell(r, ot, GHOST_PALETTE, 3, g->level);
    }
    const int inner = (rsin(g->angle) * 72) >> 12;
    SetEffectShape(-inner, -inner, inner, inner);
    FillSpriteWithPattern(1984, 384, 64, 64, patternX, 0, 0, 0, kFlashInnerCell, 0);
    Drawn(r)->spriteId = kFlashInnerCell;
    if (ot) {
      DrawShapedCell(r, ot, g->palette, 2, 128 - g->level);
      DrawShapedCell(r, ot, GHOST_PALETTE, 3, 128 - g->level);
    }
    r->kind = 0;
    g->counter = static_cast<s16>(t + 1);
    g->angle = static_cast<s16>(g->angle + 32);
    g->level = static_cast<s16>(g->level - 4);
    if (g->angle > 1024) {
      g->step = 2;
      g->level = 128;
    }
    return;
  }
  // Step 2 draws only the inner cell at its full 72, fading from 128 by 16 a frame, so it ends
  // after 8 frames.
  SetEffectShape(-72, -72, 72, 72);
  FillSpriteWithPattern(1984, 384, 64, 64, patternX, 0, 0, 0, kFlashInnerCell, 0);
  Drawn(r)->spriteId = kFlashInnerCell;
  if (ot) {
    DrawShapedCell(r, ot, g->palette, 0, g->level);
    DrawShapedCell(r, ot, GHOST_PALETTE, 3, g->level);
  }
  r->kind = 0;
  g->counter = static_cast<s16>(t + 1);
  g->level = static_cast<s16>(g->level - 16);
  if (g->level <= 0) EndGlow(o, nullptr, true);
}

// ---- the spiral orbiter ------------------------------------------------------------

void RunSpiralOrbiter(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    GameObject* unit = GlowTileUnit(o);
    if (!unit) return EndGlow(o, nullptr, true);
    g->link = unit;
    g->x = unit->x, g->z = unit->z;
    g->y = TileHeightAt(static_cast<u16>(o->z) >> 8, static_cast<u16>(o->x) >> 8);
    // The orbit height starts at 512. The orbit radius is always height + 160, and the sprite
    // flies height + 384 above the ground.
    g->height = 512;
    g->countdown = 3;
    g->step = 1;
  }
  // The orbiting sprite's record: taken again on a later frame when a full
  // pool had none to give (not drawn meanwhile; the orbit goes on).
  if (!g->child) {
    g->child = TakeKeptRecord();
    if (g->child) Drawn(g->child)->animData = kOrbitSequence;
  }
  GameObject* c = g->child;
  const int radius = g->height + 160;
  // A zeroed stack object whose only job is to carry the orbit point to SpawnAt for the sparks.
  GameObject at{};
  at.x = static_cast<s16>(g->x + rcos(g->angle) * radius / 4096);
  at.y = static_cast<s16>(g->y + g->height + 384);
  at.z = static_cast<s16>(g->z + rsin(g->angle) * radius / 4096);
  if (c) {
    c->x = at.x, c->y = at.y, c->z = at.z;
    StepAnimation(c);
    if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, c, 0);
  }
  // A flicker spark is shed every frame. A drip comes after 3 frames the first time, then every 1
  // or 2 frames, chosen by a random bit.
  SpawnAt(&at, KIND_SPARK_FLICKER);
  g->countdown = static_cast<s16>(g->countdown - 1);
  if (g->countdown < 1) {
    SpawnAt(&at, KIND_SPARK_DRIP);
    g->countdown = static_cast<s16>(1 + ((ConsoleRand() >> 2) & 1));
  }
  g->angle = static_cast<s16>(g->angle + 96);
  // The orbit sinks 10 a frame until it drops below 0 (52 frames from 512), then clamps to 0 and
  // starts a pattern glow on the unit. After 51 frames of waiting it climbs 10 a frame. At exactly
  // 220, which counting up from 0 in tens always hits, it starts the second pop-up, and it ends
  // once above 512.
  switch (g->sub) {
    case 0:
      g->height = static_cast<s16>(g->height - 10);
      if (g->height < 0) {
        g->height = 0;
        g->sub = 1;
        UnitGlow* glow = ObjectView<UnitGlow>(SpawnAt(o, KIND_UNIT_PATTERN_GLOW));
        glow->palette = 4;
        glow->link = g->link;
      }
      break;
    case 1:
      g->wait = static_cast<s16>(g->wait + 1);
      if (g->wait >= 51) g->sub = 2;
      break;
    default:
      g->height = static_cast<s16>(g->height + 10);
      if (g->height == 220) SpawnAt(o, KIND_UNIT_POPUP_SECOND);
      if (g->height > 512) {
        if (c) c->kind = 0;
        EndGlow(o, nullptr, true);
      }
      break;
  }
}

void RunSparkFlicker(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    if (!StartPiece(g, kFlickerSequence)) return;
    Drawn(g->child)->blend = 2;
    // Each offset lies between 64 and -64; brightness starts at 128 and falls 14 a frame over the
    // nine-frame sequence.
    g->offsetX = static_cast<s16>(64 - ConsoleRand() % 129);
    g->offsetZ = static_cast<s16>(64 - ConsoleRand() % 129);
    g->offsetY = static_cast<s16>(64 - ConsoleRand() % 129);
    g->level = 128;
    g->step = 1;
  }
  if (!StepSparkPiece(g)) return;
  GameObject* c = g->child;
  SetEffectShape(-4, -4, 4, 4);
  c->x = static_cast<s16>(g->x + g->offsetX);
  c->y = static_cast<s16>(g->y + g->offsetY);
  c->z = static_cast<s16>(g->z + g->offsetZ);
  const s32 mark = QuadMark();
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, c, 0);
  RecolourLinkedQuad(mark, static_cast<u8>(g->level < 0 ? 0 : g->level));
  g->level = static_cast<s16>(g->level - 14);
}

void RunSparkDrip(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    if (!StartPiece(g, kDripSequence)) return;
    Drawn(g->child)->blend = 2;
    // Brightness starts at 384 and is drawn at half (192), falling by the size of speed each
    // frame. Speed is -2 to -16 and size a half-extent of 1 to 3. At speed -16 the brightness
    // reaches 0 after 24 frames.
    g->level = 384;
    g->base = g->y;
    g->speed = static_cast<s16>(-2 - ((ConsoleRand() >> 2) % 15));
    g->size = static_cast<s16>(1 + ((ConsoleRand() >> 2) % 3));
    g->step = 1;
  }
  if (!StepSparkPiece(g)) return;
  GameObject* c = g->child;
  SetEffectShape(-g->size, -g->size, g->size, g->size);
  c->x = g->x, c->y = g->base, c->z = g->z;
  g->base = static_cast<s16>(g->base + g->speed);
  const s32 mark = QuadMark();
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, c, 0);
  RecolourLinkedQuad(mark, static_cast<u8>(g->level / 2));
  g->level = static_cast<s16>(g->level + g->speed);
  if (g->level < 0) g->level = 0;
}

}  // namespace KS_EDITION_NS
