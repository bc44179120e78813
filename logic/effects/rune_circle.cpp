// The rune circle: a ring of twelve sectors laid round the unit, folding up
// and fading (110, started directly or by the relays 111-113), its unit
// partner (681: the patterned copy, the emblems, the closing glyphs, the
// handshake) and the floating emblem (733).
#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/effect_routines.h"
#include "logic/effects/glow_family.h"
#include "logic/render/patterned_sprite.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace {

// The twelve sectors cover 12 × 340 = 4080 of the 4096 angle units in a turn.
constexpr int kSectors = 12;
constexpr int kSectorSpan = 340;
constexpr int kInnerRadius = 256;
constexpr int kOuterRadius = 384;
constexpr int kFirstSectorSprite = 137;
constexpr int kCentreSprite = 247;
constexpr int kCentreHalfDiagonal = 352;

// Sector k between the inner circle on the ground and the outer edge at
// `outer` radius and `lift` height.
void RuneSector(GameObject* r, const GlowFx* g, int k, int outer, int lift) {
  SpriteDrawFields* d = Drawn(r);
  const int a0 = g->spin + kSectorSpan * k, a1 = a0 + kSectorSpan;
  // rcos and rsin run to ±4096, hence the shift by 12: at a0 = 0 and outer 384, corner 0 lies 384
  // along x. Corners 0 and 1 form the outer edge, raised by lift; 2 and 3 form the inner edge on
  // the ground.
  SetRecordCorner(d, 0, g->x + (rcos(a0) * outer >> 12), g->z + (rsin(a0) * outer >> 12), g->y + lift);
  SetRecordCorner(d, 1, g->x + (rcos(a1) * outer >> 12), g->z + (rsin(a1) * outer >> 12), g->y + lift);
  SetRecordCorner(d, 2, g->x + (rcos(a0) * kInnerRadius >> 12), g->z + (rsin(a0) * kInnerRadius >> 12), g->y);
  SetRecordCorner(d, 3, g->x + (rcos(a1) * kInnerRadius >> 12), g->z + (rsin(a1) * kInnerRadius >> 12), g->y);
  // The record stands at the middle of the diagonal from corner 0 to corner 3, whose words start
  // at index 9.
  r->x = static_cast<s16>((d->corners[0] + d->corners[9]) / 2);
  r->z = static_cast<s16>((d->corners[1] + d->corners[10]) / 2);
  r->y = g->y;
  d->spriteId = static_cast<s16>(kFirstSectorSprite + k % kSectors);
}

void DrawRuneCentre(GameObject* r, const GlowFx* g, OtToken* ot) {
  SpriteDrawFields* d = Drawn(r);
  for (int i = 0; i < 4; ++i) {
    static constexpr int kCornerAngle[4] = {0, 1024, 3072, 2048};  // a square as the quad's corner order
    // The extra 512 is an eighth of a turn: at spin 0 the corners lie on the diagonals and the
    // sides run along the axes.
    const int a = g->spin + kCornerAngle[i] + 512;
    SetRecordCorner(d, i, g->x + (rcos(a) * kCentreHalfDiagonal >> 12), g->z + (rsin(a) * kCentreHalfDiagonal >> 12),
                  g->y);
  }
  r->x = g->x, r->y = g->y, r->z = g->z;
  d->spriteId = kCentreSprite;
  d->blend = 2;
  const s32 mark = QuadMark();
  DrawCornerQuadIfShown(ot, r);
  // level is clamped to 0..255 before it becomes the colour.
  RecolourLinkedQuad(mark, static_cast<u8>(g->level < 0 ? 0 : g->level > 255 ? 255 : g->level));
}

}  // namespace

void RunRuneRelay(GameObject* o) {
  // Palette 3 by default, 4 for relay B, 9 for relay C; the partner reads it to choose its emblems
  // and glyphs.
  s16 palette = 3;
  if (o->kind == KIND_RUNE_RELAY_B) palette = 4;
  if (o->kind == KIND_RUNE_RELAY_C) palette = 9;
  GameObject* ring = SpawnHandshakeChild(o, KIND_RUNE_CIRCLE, &effectDone, u32{1});
  if (!IsDummyObject(ring)) GlowOf(ring)->palette = palette;
  // The relay frees itself at once, whether or not the circle could be spawned.
  o->kind = 0;
}

void RunRuneCircle(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    GameObject* unit = GlowTileUnit(o);
    if (!unit) return EndGlow(o, nullptr, true);
    g->x = unit->x, g->z = unit->z;
    // The ground height of this object's own tile, not the unit's y.
    g->y = TileHeightAt(static_cast<u16>(o->z) >> 8, static_cast<u16>(o->x) >> 8);
    GameObject* partner = SpawnHandshakeChild(o, KIND_RUNE_PARTNER, &effectDone, u32{1});
    if (!IsDummyObject(partner)) {
      GlowOf(partner)->link = unit;
      GlowOf(partner)->palette = g->palette;
      g->child = partner;
    }
    g->spin = static_cast<s16>(ConsoleRand() % 4096);
    g->step = 1;
  }
  OtToken* ot = FrameTable();
  GameObject* r = TakeRecord();
  Drawn(r)->palette = g->palette;
  // Building: sectors 0 to count−1 are drawn whole and sector count fades in at grey 0, 32, 64,
  // 96; every fourth frame count grows, so the ring closes after 12 × 4 = 48 frames.
  if (g->step == 1) {
    if (ot) {
      Drawn(r)->blend = 1;
      for (int k = 0; k < g->count; ++k) {
        RuneSector(r, g, k, kOuterRadius, 0);
        DrawCornerQuadAveraged(ot, r);
      }
      RuneSector(r, g, g->count, kOuterRadius, 0);
      const s32 mark = QuadMark();
      DrawCornerQuadIfShown(ot, r);
      RecolourLinkedQuad(mark, static_cast<u8>(g->wait));
      DrawRuneCentre(r, g, ot);
    }
    // The frame's record is freed once its quads are drawn.
    r->kind = 0;
    g->wait = static_cast<s16>(g->wait + 32);
    if (g->wait >= 128) {
      g->wait = 0;
      g->count = static_cast<s16>(g->count + 1);
    }
    g->level = static_cast<s16>(g->level + 3);
    if (g->count >= kSectors) {
      g->count = 0;
      g->step = 2;
      // The partner moves from step 1 to 2 and spawns the emblems; the kind check leaves the slot
      // alone once the partner has gone.
      if (g->child && g->child->kind == KIND_RUNE_PARTNER) g->child->step = static_cast<u16>(g->child->step + 1);
    }
    return;
  }
  // Folding up into a wall, then sinking away.
  const int e = g->phase;
  // In sub 0 the outer edge draws in from 256 + 4096/32 = 384 at phase 0 to 256 at phase 1024
  // while lift climbs toward 640, folding the flat ring up.
  const int outer = g->sub == 0 ? kInnerRadius + rcos(e) / 32 : kInnerRadius;
  const int lift = rsin(e) * 640 / 4096;
  if (ot) {
    Drawn(r)->blend = 1;
    for (int k = 0; k < kSectors; ++k) {
      RuneSector(r, g, k, outer, lift);
      DrawCornerQuadAveraged(ot, r);
    }
    DrawRuneCentre(r, g, ot);
  }
  r->kind = 0;
  g->spin = static_cast<s16>(g->spin + 32);
  if (g->sub == 0) {
    g->phase = static_cast<s16>(e + 16);
    // Then phase restarts at 128 and drops by 8 a frame, with level falling by 8 from 128, so the
    // circle frees itself after 16 frames.
    if (g->phase >= 1008) {
      g->phase = 128;
      g->sub = 1;
      g->level = 128;
    }
  } else {
    g->level = static_cast<s16>(g->level - 8);
    g->phase = static_cast<s16>(e - 8);
    if (g->phase <= 0) o->kind = 0;  // the partner carries the handshake
  }
}

void RunRunePartner(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    if (!g->link) g->link = GlowTileUnit(o);
    if (!g->link) return EndGlow(o, nullptr, true);
    // The unit stays hidden until step 3 ends, so only its patterned copy shows.
    Drawn(g->link)->hidden = 1;
    g->wait = 128;
    g->level = 0;
    g->step = 1;
  }
  GameObject* unit = g->link;
  auto drawCopy = [&](int grey) {
    // grey is clamped only below, at 0; the pattern frame cycles through counter modulo 64.
    const u8 b = static_cast<u8>(grey < 0 ? 0 : grey);
    const PatternCopyParams p{197, PATTERN_FIRST_SPRITE, 0, static_cast<u8>(g->counter % 64), 2, g->palette, b, b, b};
    DrawPatternedCopy(unit, &p);
    DrawUnitPlain(unit);
    g->counter = static_cast<s16>(g->counter + 1);
  };
  switch (g->step) {
    case 1:
      g->x = unit->x, g->y = unit->y, g->z = unit->z;
      drawCopy(g->level);
      // The copy brightens by 8 a frame, 0 to 128 in 16 frames, while the ring builds.
      if (g->level < 128) g->level = static_cast<s16>(g->level + 8);
      return;
    case 2:
      g->x = unit->x, g->y = unit->y, g->z = unit->z;
      // Palettes 3 and 4 get one emblem of that variant; any other gets variants 3 and 4 at x −20
      // and +20.
      if (g->palette == 3 || g->palette == 4) {
        GlowFx* e = SpawnGlowAt(o, KIND_RUNE_EMBLEM);
        e->variant = g->palette;
        e->palette = g->palette;
      } else {
        for (int side = 0; side < 2; ++side) {
          GlowFx* e = SpawnGlowAt(o, KIND_RUNE_EMBLEM);
          e->variant = static_cast<s16>(3 + side);
          e->palette = g->palette;
          e->offsetX = static_cast<s16>(side == 0 ? -20 : 20);
        }
      }
      g->step = 3;
      [[fallthrough]];
    case 3:
      g->x = unit->x, g->y = unit->y, g->z = unit->z;
      drawCopy(g->wait);
      // The copy holds at grey 128 until spin passes 1024, then dims by 8 a frame; below 0 the
      // unit shows again.
      if (g->sub == 0) {
        g->spin = static_cast<s16>(g->spin + 16);
        if (g->spin > 1024) g->sub = 1;
      } else {
        g->wait = static_cast<s16>(g->wait - 8);
        if (g->wait < 0) {
          Drawn(unit)->hidden = 0;
          g->step = 4;
        }
      }
      return;
    case 4:
    case 6: {
      GlowFx* glyph = SpawnGlowAt(unit, KIND_SPREADING_GLYPH);
      glyph->link = unit;
      glyph->countdown = 48;
      // Variant 2 for the second glyph or for palette 4, otherwise 1.
      glyph->variant = static_cast<s16>(g->step == 6 || g->palette == 4 ? 2 : 1);
      g->wait = static_cast<s16>(g->step == 4 ? 47 : 48);
      g->step = static_cast<u16>(g->step + 1);
      return;
    }
    default:  // 5 and 7: the glyph's wait
      g->wait = static_cast<s16>(g->wait - 1);
      if (g->wait > 0) return;
      // Only palette 9 gets a second glyph; every other palette ends after the first glyph's wait.
      if (g->step == 5 && g->palette == 9) {
        g->step = 6;
        return;
      }
      EndGlow(o, nullptr, true);
      return;
  }
}

void RunRuneEmblem(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    g->child = TakeKeptRecord();
    if (!g->child) {
      o->kind = 0;  // no room for its picture: the emblem is simply missing
      return;
    }
    Drawn(g->child)->shape = SHAPE_EFFECT;
    g->level = 128;
    g->step = 1;
  }
  // With spin from 0 to 1024, u sweeps from 512 to 512 + 16384, four whole turns of the emblem.
  const int u = 512 + 4 * rsin(g->spin);
  // c and s are at most 16: at u = 512 rcos and rsin are about 2896, so c = s = 11.
  const s16 c = static_cast<s16>(rcos(u) >> 8), s = static_cast<s16>(rsin(u) >> 8);
  const s16 dx = g->offsetX;
  SpriteShape& shape = EffectShape();
  // Each corner lies 16 from the centre, a square turned by u; offsetX shifts it sideways for the
  // paired emblems.
  shape.corners[0].vx = static_cast<s16>(-c + dx), shape.corners[0].vy = static_cast<s16>(-s);
  shape.corners[1].vx = static_cast<s16>(s + dx), shape.corners[1].vy = static_cast<s16>(-c);
  shape.corners[2].vx = static_cast<s16>(-s + dx), shape.corners[2].vy = c;
  shape.corners[3].vx = static_cast<s16>(c + dx), shape.corners[3].vy = s;
  int cell = PATTERN_FIRST_SPRITE + 1, outline = 58, outlinePalette = 6;
  if (g->variant == 3) {
    FillSpriteWithPattern(1984, 448, 32, 32, 1536, 384, 0, g->counter % 64, cell, 0);
    outline = 265, outlinePalette = 12;
  } else if (g->variant == 4) {
    cell = PATTERN_FIRST_SPRITE + 2;
    FillSpriteWithPattern(2016, 448, 32, 32, 1536, 384, 0, g->counter % 64, cell, 0);
    outline = 266, outlinePalette = 12;
  } else {
    FillSpriteWithPattern(1472, 256, 64, 64, 1536, 384, 0, g->counter % 64, cell, 0);
  }
  GameObject* r = g->child;
  SpriteDrawFields* d = Drawn(r);
  r->x = g->x, r->y = static_cast<s16>(g->y + 416), r->z = g->z;
  if (OtToken* ot = FrameTable()) {
    d->spriteId = static_cast<s16>(cell);
    d->blend = 2;
    d->palette = g->palette;
    // The pattern is drawn additively and recoloured by level, then the outline goes over it
    // opaquely.
    const s32 mark = QuadMark();
    DrawSpriteIfShown(ot, r, 0);
    RecolourLinkedQuad(mark, static_cast<u8>(g->level < 0 ? 0 : g->level));
    d->spriteId = static_cast<s16>(outline);
    d->palette = static_cast<s16>(outlinePalette);
    d->blend = 0;
    DrawSpriteIfShown(ot, r, 0);
  }
  g->counter = static_cast<s16>(g->counter + 1);
  if (g->sub == 0) {
    g->spin = static_cast<s16>(g->spin + 16);
    // The fade then takes level from 128 down by 8, so after 17 frames both the record and the
    // emblem are freed.
    if (g->spin > 1024) g->spin = 1024, g->sub = 1;
  } else {
    g->level = static_cast<s16>(g->level - 8);
    if (g->level < 0) {
      r->kind = 0;
      o->kind = 0;
    }
  }
}

}  // namespace KS_EDITION_NS
