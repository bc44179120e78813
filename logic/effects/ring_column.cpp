/*
 * Runs a cast that raises a widening column of light over a target and stacks rocking runes inside
 * it, as a step machine on the cast object's own view. Aim picks the spot and may wait for the
 * camera, set-up takes a two-half rune and a ring-band column as extra records, the column widens,
 * then the rune stack climbs while rising strips spawn each frame. The three extra records may be
 * missing when the pool is full, and every use checks them. Closing frees them and raises
 * `effectDone`.
 */
#include "logic/effects/ring_column.h"

#include <algorithm>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/effect_routines.h"
#include "logic/effects/streak_columns.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace ring_column {

// Values of `step`; kClose and any later value free the cast.
enum : u16 { kAim = 0, kSetUp = 1, kWiden = 2, kStack = 3, kClose = 4 };

constexpr int kAimWait = 8;
constexpr int kColumnHeight = 1024;
constexpr int kColumnQuads = 16;
// The column widens 16 a frame: 16 frames reach radius 256, past 255.
constexpr int kColumnWiden = 16;
constexpr int kColumnFade = 2;
constexpr int kColumnSpin = 32;
// Rune sizes, climb per frame, spacing between stacked runes, rocking height, phase gap between
// runes and phase advance per frame.
constexpr int kRuneRadius = 256;
constexpr int kRuneClimb = 24;
constexpr int kRuneSpacing = 128;
constexpr int kRunesDrawn = 16;
constexpr int kRuneRock = 64;
constexpr int kRunePhaseStep = 512;
constexpr int kRuneRockSpeed = 384;
// The stack climbs 24 a frame, so 65 frames pass before its top is more than 1536 above the start.
constexpr int kStackRise = 1536;
constexpr s16 kRuneSpriteR = 135;
constexpr s16 kRuneSpriteS = 136;
constexpr s16 kStripRadius = 192;
constexpr s16 kStripAngleStep = 64;

RingColumnCast* CastOf(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<RingColumnCast>(o, where); }

// The unsigned cast keeps the shift from spreading the sign: z 0x0380 gives row 3.
u8 TileRow(const GameObject* o) { return static_cast<u8>(static_cast<u16>(o->z) >> 8); }
u8 TileColumn(const GameObject* o) { return static_cast<u8>(static_cast<u16>(o->x) >> 8); }

// A record kept to the cast's end; null when the pool is full (that part of
// the figure is then missing while the cast goes on).
GameObject* TakeRuneRecord(s16 sprite, s16 palette) {
  GameObject* r = KeptObject(SpawnObject());
  if (!r) return nullptr;
  r->kind = KIND_SPRITE_OBJECT;
  Drawn(r)->spriteId = sprite;
  Drawn(r)->palette = palette;
  return r;
}

void SetCorner(GameObject* r, int i, int x, int z) {
  Drawn(r)->corners[i * 3] = static_cast<s16>(x);
  Drawn(r)->corners[i * 3 + 1] = static_cast<s16>(z);
}
void SetCornerHeight(GameObject* r, int i, int y) { Drawn(r)->corners[i * 3 + 2] = static_cast<s16>(y); }

// The diamond of radius 256 split along one diagonal into R and S, laid out
// for the camera quadrant at set-up.
void LayOutRune(RingColumnCast* c) {
  // The camera turn picks one of four corner orders: vy 1500 gives 1500 >> 10 = 1.
  const u8* order = RuneCornerOrder[(static_cast<u16>(MapCamera.camRot.vy) & 4095) >> 10];
  RuneVector v[4];
  for (int i = 0; i < 4; ++i) v[i] = RuneCornerVectors[order[i]];
  // A corner vector scaled, or the sum of two scaled, giving edge midpoints at half scale.
  auto at = [&](int i, int j, int scale) {
    return std::pair<int, int>{c->x + scale * (v[i].x + (j < 0 ? 0 : v[j].x)),
                               c->z + scale * (v[i].z + (j < 0 ? 0 : v[j].z))};
  };
  // R takes corners 0 and 1 and the midpoints toward 2 and 3; S takes those midpoints and corners
  // 2 and 3, so the halves share an edge.
  const std::pair<int, int> r[4] = {at(0, -1, kRuneRadius), at(1, -1, kRuneRadius), at(0, 2, kRuneRadius / 2),
                                    at(1, 3, kRuneRadius / 2)};
  const std::pair<int, int> s[4] = {at(0, 2, kRuneRadius / 2), at(1, 3, kRuneRadius / 2), at(2, -1, kRuneRadius),
                                    at(3, -1, kRuneRadius)};
  if (GameObject* half = c->runeR) {
    for (int i = 0; i < 4; ++i) SetCorner(half, i, r[i].first, r[i].second);
    Drawn(half)->depthBias = -6;
  }
  if (GameObject* half = c->runeS) {
    for (int i = 0; i < 4; ++i) SetCorner(half, i, s[i].first, s[i].second);
    Drawn(half)->depthBias = 8;
  }
}

// A 16-quad band from the cast's height to 1024 above it, starting with zero radius; without a
// record the column is simply not drawn.
void SetUpColumn(RingColumnCast* c) {
  c->radius = 0;
  GameObject* col = TakeRuneRecord(182, 8);
  c->column = col;
  if (!col) return;
  RingBandParams* b = BandParamsOf(col);
  b->a = SVECTOR{c->x, c->y, c->z, 0};
  b->b = SVECTOR{c->x, static_cast<s16>(c->y + kColumnHeight), c->z, 0};
  b->colourFlag = 1;
  b->count = kColumnQuads;
  b->blend = 4;
  b->spriteId = 182;
  b->palette = 8;
  b->radiusA = b->radiusB = 0;
  b->startAngle = 0;
}

void DrawColumn(RingColumnCast* c) {
  if (!c->column) return;
  RingBandParams* b = BandParamsOf(c->column);
  b->startAngle = static_cast<s16>(b->startAngle + kColumnSpin);
  // Brightness follows the radius: 256 gives grey 128.
  const u8 grey = static_cast<u8>(c->radius / 2);
  b->colour = CVECTOR{grey, grey, grey, 0};
  DrawRingBand(b);
}

// One rune of the stack at height h: each half's corners rock on the two
// phases; R is placed at its first corner, S at its last, for depth.
void DrawRune(RingColumnCast* c, int h, int q1, int q2) {
  // Corners opposite across the rune use phases half a turn apart, so one rises as the other falls
  // by up to 64.
  const int a = h + ((kRuneRock * rsin(q1)) >> 12);
  const int b = h + ((kRuneRock * rsin(q2)) >> 12);
  const int cc = h + ((kRuneRock * rsin(q2 + 2048)) >> 12);
  const int d = h + ((kRuneRock * rsin(q1 + 2048)) >> 12);
  // The shared edge uses averaged heights in both halves, so R and S stay joined while rocking.
  const int heightsR[4] = {a, b, (cc + a) / 2, (d + b) / 2};
  const int heightsS[4] = {(cc + a) / 2, (d + b) / 2, cc, d};
  GameObject* r = c->runeR;
  GameObject* s = c->runeS;
  OtToken* ot = FrameTable();
  if (r) {
    for (int i = 0; i < 4; ++i) SetCornerHeight(r, i, heightsR[i]);
    const s16* cr = Drawn(r)->corners;
    r->x = cr[0], r->z = cr[1], r->y = cr[2];
  }
  if (s) {
    for (int i = 0; i < 4; ++i) SetCornerHeight(s, i, heightsS[i]);
    const s16* cs = Drawn(s)->corners;
    s->x = cs[9], s->z = cs[10], s->y = cs[11];
  }
  if (ot && r) DrawCornerQuadBiasedIfShown(ot, r);
  if (ot && s) DrawCornerQuadBiasedIfShown(ot, s);
}

// Two rising strips per stack frame from the ground under the cast, with random azimuth, length
// 0–255, rise 24–71 and palette 3–6.
void SpawnStrips(RingColumnCast* c, GameObject* o) {
  const s16 ground = TileHeightAt(TileRow(o), TileColumn(o));
  for (int i = 0; i < 2; ++i) {
    StreakPiece* s = ObjectView<StreakPiece>(SpawnAt(o, KIND_RISING_STREAK));
    s->origin[0] = c->x, s->origin[1] = ground, s->origin[2] = c->z;
    s->radius = kStripRadius;
    s->azimuth = static_cast<s16>(ConsoleRand() % 4096);
    s->height = c->originHeight;
    s->angleStep = kStripAngleStep;
    s->length = static_cast<s16>(ConsoleRand() % 256);
    s->rise = static_cast<s16>(24 + ConsoleRand() % 48);
    s->spriteId = 88;
    s->palette = static_cast<s16>(3 + (ConsoleRand() & 3));
    s->step = 1;
  }
}

// Before waiting, it finds the target: a unit on the chosen tile, or the tile centre, or the
// cast's own unit when there is no target or it is the caster, which skips the wait.
void Aim(RingColumnCast* c, GameObject* o) {
  if (c->step2 == 1) {
    c->wait = static_cast<s16>(c->wait - 1);
    if (c->wait <= 0) c->step = kSetUp;
    return;
  }
  int column = 0, row = 0;
  GameObject* self = UnitAtTile(TileRow(o), TileColumn(o));
  GameObject* target = TargetEntry(0, &column, &row) ? UnitAtTile(static_cast<u8>(row), static_cast<u8>(column)) : self;
  if (target == self) {
    c->step = kSetUp;
    return;
  }
  if (target) {
    SpawnCameraFocus(target, 0, 0);
    c->x = target->x, c->y = target->y, c->z = target->z;
  } else {
    // No one on the target tile: the column stands on the tile itself.
    c->x = static_cast<s16>(column * 256 + 128);
    c->z = static_cast<s16>(row * 256 + 128);
    c->y = TileHeightAt(row, column);
  }
  // Runes are stacked no lower than this height.
  c->originHeight = c->y;
  c->wait = kAimWait;
  c->step2 = 1;
}

}  // namespace ring_column

void RunRingColumnCast(GameObject* o) {
  using namespace ring_column;
  RingColumnCast* c = CastOf(o);
  switch (c->step) {
    case kAim:
      // One-time set-up on the first frame; phases start a quarter turn apart.
      if (c->param == 0) {
        SnapToUnit(o);
        c->phase1 = 0;
        c->phase2 = 1024;
        c->originHeight = c->y;
        c->runeSize = kRuneRadius;
        c->param = 1;
      }
      Aim(c, o);
      return;
    case kSetUp:
      c->runeR = TakeRuneRecord(kRuneSpriteR, 4);
      c->runeS = TakeRuneRecord(kRuneSpriteS, 4);
      LayOutRune(c);
      SetUpColumn(c);
      c->step = kWiden;
      // The first widening happens on the set-up frame.
      [[fallthrough]];
    case kWiden: {
      c->radius = static_cast<s16>(c->radius + kColumnWiden);
      if (c->column) {
        RingBandParams* b = BandParamsOf(c->column);
        b->radiusA = b->radiusB = c->radius;
      }
      DrawColumn(c);
      if (c->radius > 255) c->step = kStack;
      return;
    }
    case kStack: {
      // Fades 2 a frame without passing 0; over the 65 stack frames grey falls from 127 to 63.
      c->radius = static_cast<s16>(std::max(c->radius - kColumnFade, 0));
      DrawColumn(c);
      c->y = static_cast<s16>(c->y + kRuneClimb);
      int q1 = c->phase1, q2 = c->phase2, h = c->y;
      // Runes are drawn from the top down, 128 apart, at most 16 and none below the start: the
      // first frame shows one.
      for (int i = 0; i < kRunesDrawn && h >= c->originHeight; ++i) {
        DrawRune(c, h, q1, q2);
        q1 += kRunePhaseStep, q2 += kRunePhaseStep, h -= kRuneSpacing;
      }
      SpawnStrips(c, o);
      c->phase1 = static_cast<s16>(c->phase1 + kRuneRockSpeed);
      c->phase2 = static_cast<s16>(c->phase2 + kRuneRockSpeed);
      if (c->y > c->originHeight + kStackRise) c->step = kClose;
      return;
    }
    // Frees each extra record that was taken, then the cast, and raises `effectDone`.
    default:
      for (GameObject* part : {c->runeR, c->runeS, c->column})
        if (part) part->kind = 0;
      o->kind = 0;
      effectDone = 1;
      return;
  }
}

}  // namespace KS_EDITION_NS
