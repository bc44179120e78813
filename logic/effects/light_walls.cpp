/*
 * Runs the triangle of light walls, its rays and the hexagram figure as per-frame object handlers,
 * each advancing its own step counter and drawing itself into the frame table. RunTriangleWall
 * finds the unit on the command's target tile and grows the three walls one at a time while
 * darkening gMapTint. It then spawns TRIANGLE_WALL_RAYS WallRay objects and turns and shrinks the
 * triangle, raising effectDone shortly before it restores the tint and frees itself.
 * DrawTriangleWall builds each wall as a four-corner quad in a zeroed stack record. RunWallRay
 * gives each ray a random size, angles and turning speeds, then grows, holds and shrinks it on its
 * own counter. RunHexagramWalls sinks a two-triangle star onto its spot, raises six faces to an
 * apex, pulses the star's sprite frames and sinks the apex again before ending its glow pulse.
 */
#include "logic/effects/light_walls.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/bursts.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/patterned_sprite.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace light_walls {

constexpr int kYawOffset = 1622;
// Each wall's growth angle rises by this per frame, so a wall takes 32 frames to reach kFull, the
// quarter turn where rsin peaks at 4096.
constexpr s16 kGrow = 32;
constexpr s16 kFull = 1024;
constexpr s16 kShrinkStart = 512;
constexpr s16 kShrinkStep = 4;
constexpr s16 kDoneAt = 44;  // k before the subtraction on the frame effectDone is set
// The map brightens on each frame that the shrink value after subtraction is at or below this: 28,
// 24 … 0 and -4, nine steps of kBrightenStep, the last one overwritten by NeutralTint on the same
// frame.
constexpr s16 kBrightenBelow = 31;
// Darkening runs only while the red channel is at least this; all three channels drop by
// kDarkenStep together, so green and blue are tested only through red.
constexpr int kDarkenFrom = 33;
constexpr int kDarkenStep = 4;
constexpr int kBrightenStep = 12;
constexpr s16 kWallSprite = 25;
constexpr s16 kRaySprite = 87;
constexpr s16 kPalette = 4;
// A third of 4096, so the three corners lie a third of a turn apart.
constexpr int kCornerAngle = 1365;
// Ray length at which growth stops; RunWallRay divides by it, so a full-length ray reaches exactly
// its scale.
constexpr int kRayFull = 48;
constexpr int kRayHoldEnd = 129;
constexpr int kRayShrink = 3;

TriangleWall* WallView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<TriangleWall>(o, where); }

// Corners are stored as x, z, y triples, four per quad; callers pass indices 0..3.
void SetWallCorner(SpriteDrawFields* d, int i, int x, int z, int y) {
  d->corners[i * 3] = static_cast<s16>(x);
  d->corners[i * 3 + 1] = static_cast<s16>(z);
  d->corners[i * 3 + 2] = static_cast<s16>(y);
}

// 128 per channel is the tint RunTriangleWall leaves behind when it frees itself.
void NeutralTint() { gMapTint[0] = gMapTint[1] = gMapTint[2] = 128; }

// Each ray is told its triangle through parent. The rays are not kept, so the triangle never frees
// them; each ray ends on its own counter.
void SpawnRays(GameObject* o) {
  for (int i = 0; i < TRIANGLE_WALL_RAYS; ++i) {
    GameObject* ray = SpawnAt(o, KIND_WALL_RAY);
    ObjectView<WallRay>(ray)->parent = o;
  }
}

}  // namespace light_walls

namespace light_walls {

void DrawTriangleWall(GameObject* o) {
  TriangleWall* w = WallView(o);
  // Before turning, the corners sit 512 from the centre and the walls stand 256 tall.
  int a = 512, b = 256;
  const bool turning = o->step == 3;
  if (turning) {
    // phi runs from 0, when shrink is 512, up to 1024 (a quarter turn) at shrink 0. Over that
    // range a falls from 512 to 0 while b climbs from 256 to 1280; at shrink 256, phi 512 gives a
    // 362 and b 980.
    const int phi = (kShrinkStart - w->shrink) * 2;
    a = rcos(phi) >> 3;
    b = (rsin(phi) >> 2) + 256;
  }
  // Scrolls the wall texture by counter modulo 64 each frame, before any wall is set up.
  FillSpriteWithPattern(1808, 400, 32, 32, 1728, 256, w->counter % 64, 0, kWallSprite, 0);
  OtToken* ot = FrameTable();
  if (!ot) return;
  // A zeroed stack record, rebuilt on every call and reused as the draw source for each wall.
  GameObject rec{};
  rec.kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(&rec);
  d->spriteId = kWallSprite;
  d->palette = kPalette;
  d->blend = 1;
  // While the walls grow, step2 counts down 2, 1, 0, so first wall 0 alone is drawn, then walls 0
  // and 1, then all three; the turning triangle always shows all three.
  const int walls = turning ? 3 : 3 - w->step2;
  for (int i = 0; i < walls; ++i) {
    // Wall i joins corner i to corner (i + 1) % 3, so wall 2 closes back to corner 0.
    const int from = w->angle + kCornerAngle * i, to = w->angle + kCornerAngle * ((i + 1) % 3);
    const int sx = o->x + (a * rcos(from) >> 12), sz = o->z + (a * rsin(from) >> 12);
    const int ex = o->x + (a * rcos(to) >> 12), ez = o->z + (a * rsin(to) >> 12);
    // growth runs 0..1024, so g is the sine-eased fraction of the edge, 0..4096; px, pz is the end
    // of the wall reached so far.
    const int g = rsin(w->growth[i]);
    const int px = sx + ((ex - sx) * g >> 12), pz = sz + ((ez - sz) * g >> 12);
    // Corners 0 and 1 sit b from the ground y and corners 2 and 3 on it, making an upright strip
    // from the start corner to the moving end.
    SetWallCorner(d, 0, sx, sz, o->y + b);
    SetWallCorner(d, 1, px, pz, o->y + b);
    SetWallCorner(d, 2, sx, sz, o->y);
    SetWallCorner(d, 3, px, pz, o->y);
    // The record's own position is the midpoint of the strip.
    d->x = static_cast<s16>((sx + px) >> 1);
    d->z = static_cast<s16>((sz + pz) >> 1);
    d->y = static_cast<s16>(o->y + (b >> 1));
    // The mark is taken just before the draw and passed, with 255, to RecolourLinkedQuad once the
    // draw is done.
    const s32 mark = QuadMark();
    DrawCornerQuadIfShown(ot, &rec);
    RecolourLinkedQuad(mark, 255);
  }
}

}  // namespace light_walls

void DrawTriangleWall(GameObject* o) { light_walls::DrawTriangleWall(o); }

namespace light_walls {

void RunTriangleWall(GameObject* o) {
  TriangleWall* w = WallView(o);
  // Step 0 falls through into step 1 on the same frame, so the first wall starts growing at once.
  if (o->step == 0) {
    GameObject* unit = UnitAtTile(static_cast<u8>(actionTargetRow), static_cast<u8>(actionTargetColumn));
    if (!unit) {
      o->kind = 0;  // nothing to surround: the wait ends at once
      effectDone = 1;
      return;
    }
    o->x = unit->x;
    o->z = unit->z;
    o->y = TileHeightAt(actionTargetRow, actionTargetColumn);
    // The triangle's first corner is placed from the map camera's current yaw.
    w->angle = static_cast<s16>(MapCamera.camRot.vy - kYawOffset);
    SpawnCameraFocus(unit, 1, 0);
    w->step2 = 2;
    o->step = 1;
  }
  if (o->step == 1) {
    light_walls::DrawTriangleWall(o);
    // step2 values 2, 1, 0 select growth[0], growth[1] and growth[2] in turn.
    s16& g = w->growth[2 - w->step2];
    // A wall reaches exactly 1024 after 32 growth frames; the next frame clamps it and moves on to
    // the next wall, so each wall takes 33 frames.
    if (g + kGrow > kFull) {
      g = kFull;
      if (w->step2 == 0)
        o->step = 2;
      else
        --w->step2;
    } else {
      g = static_cast<s16>(g + kGrow);
    }
    w->counter = static_cast<s16>(w->counter + 1);
    if (gMapTint[0] >= kDarkenFrom)
      for (u8& c : gMapTint) c = static_cast<u8>(c - kDarkenStep);
    return;
  }
  // Step 2 does not return, so the first turning frame runs below it at once.
  if (o->step == 2) {
    SpawnRays(o);
    w->shrink = kShrinkStart;
    o->step = 3;
  }
  light_walls::DrawTriangleWall(o);
  w->angle = static_cast<s16>(w->angle + 16);
  w->counter = static_cast<s16>(w->counter + 1);
  // before keeps the value prior to subtraction, so the kDoneAt test sees 512, 508 … 44; 44 comes
  // on the 118th turning frame.
  const s16 before = w->shrink;
  w->shrink = static_cast<s16>(w->shrink - kShrinkStep);
  // The effectDone frame returns before brightening; shrink then runs from 40 down to -4 over
  // eleven more frames.
  if (before == kDoneAt) {
    effectDone = 1;
    return;
  }
  if (w->shrink <= kBrightenBelow)
    for (u8& c : gMapTint) c = static_cast<u8>(c + kBrightenStep);
  // shrink drops below 0 only at -4, after the brightening frames; NeutralTint then overrides the
  // last brighten.
  if (w->shrink < 0) {
    NeutralTint();
    o->kind = 0;
  }
}

}  // namespace light_walls

void RunTriangleWall(GameObject* o) { light_walls::RunTriangleWall(o); }

namespace light_walls {

void RunWallRay(GameObject* o) {
  WallRay* r = ObjectView<WallRay>(o);
  if (o->step == 0) {
    // scale 1024..2047 sets a full ray's length; each angle starts anywhere on the circle and
    // turns by a speed in -96..96.
    r->scale = static_cast<s16>(1024 + (ConsoleRand() & 1023));
    for (s16& a : r->angle) a = static_cast<s16>(ConsoleRand() & 4095);
    for (s16& s : r->speed) s = static_cast<s16>(96 - ConsoleRand() % 193);
    o->step = 1;
  }
  if (OtToken* ot = FrameTable()) {
    GameObject rec{};
    rec.kind = KIND_SPRITE_OBJECT;
    SpriteDrawFields* d = Drawn(&rec);
    d->spriteId = kRaySprite;
    d->palette = kPalette;
    d->blend = 1;
    // len scales length 0..48 to 0..scale; at full length, a ray with scale 1536 reaches 1536.
    const int len = r->length * r->scale / kRayFull;
    // Corners 0 and 1 both sit at the ray's origin, so the quad narrows to a point there.
    for (int i = 0; i < 2; ++i) SetWallCorner(d, i, o->x, o->z, o->y);
    for (int i = 0; i < 2; ++i) {
      // The two far corners differ by 16 in every angle, which gives the tip its width.
      const int bend = 16 * i;
      // Each axis uses its own angle (x from angle[0], z from angle[1], y from angle[2]), so the
      // three components vary independently.
      SetWallCorner(d, 2 + i, o->x + len * rcos(r->angle[0] + bend) / 4096,
                    o->z + len * rsin(r->angle[1] + bend) / 4096, o->y + len * rsin(r->angle[2] + bend) / 4096);
    }
    d->x = o->x, d->y = o->y, d->z = o->z;
    DrawCornerQuadAveraged(ot, &rec);
  }
  // The angles turn every frame in all phases, including while the ray shrinks.
  for (int i = 0; i < 3; ++i) r->angle[i] = static_cast<s16>(r->angle[i] + r->speed[i]);
  r->counter = static_cast<s16>(r->counter + 1);
  // Growing takes 49 frames to reach kRayFull + 1 and clamp; the hold lasts until counter reaches
  // 129; shrinking loses 3 a frame, 16 frames from 48 to 0. A ray therefore lives 145 frames.
  switch (r->step2) {
    case 0:
      if (++r->length >= kRayFull + 1) r->length = kRayFull, r->step2 = 1;
      break;
    case 1:
      if (r->counter >= kRayHoldEnd) r->step2 = 2;
      break;
    default:
      r->length = static_cast<s16>(r->length - kRayShrink);
      if (r->length <= 0) o->kind = 0;
      break;
  }
}

}  // namespace light_walls

void RunWallRay(GameObject* o) { light_walls::RunWallRay(o); }

}  // namespace KS_EDITION_NS

namespace KS_EDITION_NS {

namespace hexagram_walls {

constexpr int kStarRadius = 320;
// Indices 0..2 are a third of a turn apart, and 3..5 are the same set turned by 683, so 0-2 and
// 3-5 form the star's two triangles.
constexpr int kStarAngles[6] = {0, 1365, 2730, 683, 2047, 3413};
// Each pair is one edge; the edges alternate between triangle 0-1-2 and triangle 3-4-5, three of
// each.
constexpr int kEdges[6][2] = {{0, 1}, {3, 4}, {0, 2}, {3, 5}, {2, 1}, {5, 4}};
constexpr s16 kFirstSprite = 74;
constexpr s16 kStartHeight = 2048;
constexpr s16 kSink = 64;
constexpr s16 kApexRise = 192;
constexpr s16 kApexTop = 2048;
// Number of completed star-frame falls counted in the pulse sub-state before the sink starts.
constexpr int kPulses = 2;

struct StarPoint {
  int x, z;
};

// Advances j: up one every third count to 6, then down one a frame to 0;
// true on the frame a fall ends.
bool AdvanceStarFrame(HexagramWalls* h) {
  if (h->falling == 0) {
    h->counter = static_cast<s16>(h->counter + 1);
    if (h->counter % 3 == 0 && ++h->frame >= 7) h->frame = 6, h->falling = 1;
    return false;
  }
  if (--h->frame < 0) {
    h->frame = 0, h->falling = 0;
    return true;
  }
  return false;
}

void SetStarCorner(SpriteDrawFields* d, int i, int x, int z, int y) {
  d->corners[i * 3] = static_cast<s16>(x);
  d->corners[i * 3 + 1] = static_cast<s16>(z);
  d->corners[i * 3 + 2] = static_cast<s16>(y);
}

// Draws the two triangles p[0..2] and p[3..5] as quads whose first two corners coincide, all at
// height y.
void DrawFlatStar(OtToken* ot, GameObject* rec, const StarPoint* p, int y) {
  for (int t = 0; t < 2; ++t) {
    const StarPoint* q = p + 3 * t;
    SpriteDrawFields* d = Drawn(rec);
    SetStarCorner(d, 0, q[0].x, q[0].z, y);
    SetStarCorner(d, 1, q[0].x, q[0].z, y);
    SetStarCorner(d, 2, q[1].x, q[1].z, y);
    SetStarCorner(d, 3, q[2].x, q[2].z, y);
    DrawCornerQuadAveraged(ot, rec);
  }
}

}  // namespace hexagram_walls

namespace hexagram_walls {

void RunHexagramWalls(GameObject* o) {
  HexagramWalls* h = ObjectView<HexagramWalls>(o);
  if (o->step == 0) {
    h->height = kStartHeight;
    o->step = 1;
  }
  StarPoint p[6];
  // beta is rsin of spin, so the star's turn swings between -4096 and 4096 instead of turning one
  // way; spin gains 32 a frame.
  const int beta = rsin(h->spin);
  for (int i = 0; i < 6; ++i)
    p[i] = {o->x + (kStarRadius * rcos(beta + kStarAngles[i]) >> 12),
            o->z + (kStarRadius * rsin(beta + kStarAngles[i]) >> 12)};
  h->spin = static_cast<s16>(h->spin + 32);
  OtToken* ot = FrameTable();
  GameObject rec{};
  rec.kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(&rec);
  d->blend = 1;
  d->spriteId = static_cast<s16>(kFirstSprite + h->frame);
  const int top = o->y + h->height;
  // While the star sinks, its sprite frame keeps animating and the end of each fall is ignored.
  if (o->step == 1) {
    if (ot) DrawFlatStar(ot, &rec, p, top);
    AdvanceStarFrame(h);
    // height steps 2048, 1984 … 64, 0. On the frame it is already 0, it clamps, spawns the kept
    // glow pulse and moves on: 33 frames in all.
    if (h->height - kSink < 0) {
      h->height = 0;
      h->glow = KeptObject(SpawnAt(o, KIND_UNIT_GLOW_PULSE));
      o->step = 2;
    } else {
      h->height = static_cast<s16>(h->height - kSink);
    }
    return;
  }
  // Each face runs from the apex above the centre (corners 0 and 1) down to one star edge at the
  // landed height (corners 2 and 3).
  if (ot) {
    for (int f = 0; f < 6; ++f) {
      const StarPoint& a = p[kEdges[f][0]];
      const StarPoint& b = p[kEdges[f][1]];
      SetStarCorner(d, 0, o->x, o->z, o->y + h->apex);
      SetStarCorner(d, 1, o->x, o->z, o->y + h->apex);
      SetStarCorner(d, 2, a.x, a.z, top);
      SetStarCorner(d, 3, b.x, b.z, top);
      // The sort position weights the apex's foot twice against the two edge ends.
      d->x = static_cast<s16>((a.x + 2 * o->x + b.x) / 4);
      d->y = static_cast<s16>(top);
      d->z = static_cast<s16>((a.z + 2 * o->z + b.z) / 4);
      DrawCornerQuadIfShown(ot, &rec);
      // The sprite id steps up after faces 0, 2 and 4, so the faces use base, +1, +1, +2, +2, +3,
      // and the flat star after them also uses +3.
      if (f % 2 == 0) d->spriteId = static_cast<s16>(d->spriteId + 1);
    }
    DrawFlatStar(ot, &rec, p, top);
  }
  switch (h->step2) {
    case 0:
      AdvanceStarFrame(h);
      // apex climbs 192 a frame and reaches the 2048 clamp on the eleventh frame.
      h->apex = static_cast<s16>(h->apex + kApexRise);
      if (h->apex >= kApexTop) h->apex = kApexTop, h->step2 = 1;
      break;
    case 1:
      // cycle counts completed falls; after the second, the apex drops to 0 and cycle restarts at
      // 2 as the sink angle.
      if (AdvanceStarFrame(h) && ++h->cycle >= kPulses) {
        h->step2 = 2;
        h->apex = 0;
        h->cycle = 2;
      }
      break;
    default:
      AdvanceStarFrame(h);
      // apex is 2048 × (1 − sin cycle): near 2048 at cycle 2 and 0 at cycle 1024. After 32 frames
      // of +32, cycle reaches 1026, passes the test and frees the object.
      h->apex = static_cast<s16>(((4096 - rsin(h->cycle)) * 2048) >> 12);
      h->cycle = static_cast<s16>(h->cycle + 32);
      if (h->cycle > 1024) {
        o->kind = 0;
        // The glow is ended only if its slot still holds a glow pulse, so a reused slot is left
        // alone.
        if (h->glow && h->glow->kind == KIND_UNIT_GLOW_PULSE) h->glow->step = 99;
      }
      break;
  }
}

}  // namespace hexagram_walls

void RunHexagramWalls(GameObject* o) { hexagram_walls::RunHexagramWalls(o); }

}  // namespace KS_EDITION_NS
