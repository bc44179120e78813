/*
 * Circles a struck unit with a spinning figure of four triangles joined into two prisms, then
 * hands off to a follow-up effect. RunOrbitingPrisms finds the unit once, then each call grows,
 * holds or shrinks the triangle radius R and orbit radius c while stepping gMapTint. It draws the
 * figure, starts the hit or defeat effect as a handshake child at counter 191 and frees itself at
 * 196. DrawFigure scrolls the triangle texture, draws each triangle through one stack record,
 * stores the twelve corners and draws six joining quads from them. RunOrbitingPrismsDefeat starts
 * a prisms object with defeat 1 in a single call.
 */
#include "logic/effects/orbiting_prisms.h"

#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/hit_effects.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/patterned_sprite.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

namespace orbiting_prisms {

constexpr s16 kGrowR = 6;
constexpr s16 kGrowC = 8;
constexpr int kTintStep = 3;
constexpr s16 kLift = 128;
constexpr s16 kTriangleSprite = 25;
constexpr s16 kJoinSprite = 86;
constexpr s16 kPalette = 4;
// A third of a turn apart (4096 / 3 ≈ 1365), so each triangle's three corners are spread evenly
// along every wave.
constexpr int kVertexOffset[3] = {0, 1366, 2732};
constexpr int kOrbitOffset[4] = {0, 2048, 1024, 3096};
// The three waves U, V, W (0, 1, 2) that give x, y and z of each triangle.
constexpr int kAxes[4][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
// Indices into the twelve stored corners (3k + j for triangle k). Faces 0..2 join triangles 0 and
// 1 and faces 3..5 join triangles 2 and 3, giving the two prisms.
constexpr int kFaces[6][4] = {{0, 1, 3, 5}, {0, 2, 3, 4}, {1, 2, 4, 5},
                              {6, 7, 9, 11}, {6, 8, 9, 10}, {7, 8, 10, 11}};

struct PrismPoint {
  s16 x, y, z;
};

// Stored as x, z, y, matching the record's corner layout used by DrawCornerQuadAveraged.
void SetPrismCorner(SpriteDrawFields* d, int i, const PrismPoint& p) {
  d->corners[i * 3] = p.x;
  d->corners[i * 3 + 1] = p.z;
  d->corners[i * 3 + 2] = p.y;
}

void DrawPrismQuad(OtToken* ot, GameObject* rec, const PrismPoint& a, const PrismPoint& b, const PrismPoint& c,
                   const PrismPoint& d) {
  SpriteDrawFields* f = Drawn(rec);
  SetPrismCorner(f, 0, a);
  SetPrismCorner(f, 1, b);
  SetPrismCorner(f, 2, c);
  SetPrismCorner(f, 3, d);
  DrawCornerQuadAveraged(ot, rec);
}

// Each channel is a u8 and wraps. Thirty-two calls of -3 during growth (-96) are undone by
// thirty-two calls of +3 while shrinking on t 164..195, so the tint ends where it started.
void StepTint(int delta) {
  for (u8& c : gMapTint) c = static_cast<u8>(c + delta);
}

void DrawFigure(GameObject* o) {
  OrbitingPrisms* p = ObjectView<OrbitingPrisms>(o);
  const int t = p->counter;
  // Refreshes the triangle sprite's texture every frame, scrolled 2 texels per call and wrapping
  // at 64.
  FillSpriteWithPattern(1808, 400, 32, 32, 1664, 384, (2 * t) % 64, 0, kTriangleSprite, 0);
  OtToken* ot = FrameTable();
  if (!ot) return;
  // A stack record that is never spawned, so it needs no pool slot. It carries the sprite, palette
  // and blend for all ten quads.
  GameObject rec{};
  rec.kind = KIND_SPRITE_OBJECT;
  Drawn(&rec)->spriteId = kTriangleSprite;
  Drawn(&rec)->palette = kPalette;
  Drawn(&rec)->blend = 0;
  const GameObject* u = p->unit;
  const int R = p->radius, c = p->orbit;
  PrismPoint store[12];
  for (int k = 0; k < 4; ++k) {
    const int theta = 32 * t + kOrbitOffset[k];
    // Triangle k's centre orbits the unit 128 above its feet at angle 32t plus its offset, with c
    // growing 8 per call to 256.
    const int cx = u->x + (c * rcos(theta) >> 12), cy = u->y + kLift, cz = u->z + (c * rsin(theta) >> 12);
    PrismPoint v[3];
    for (int j = 0; j < 3; ++j) {
      const int phi = kVertexOffset[j];
      const int wave[3] = {R * rcos(16 * t + phi) / 4096, R * rsin(8 * t + phi) / 4096,
                           R * rsin(rcos(16 * t) + phi) / 4096};
      v[j] = {static_cast<s16>(cx + wave[kAxes[k][0]]), static_cast<s16>(cy + wave[kAxes[k][1]]),
              static_cast<s16>(cz + wave[kAxes[k][2]])};
      store[3 * k + j] = v[j];
    }
    // The first corner is repeated, so the quad draws as a triangle.
    DrawPrismQuad(ot, &rec, v[0], v[0], v[1], v[2]);
  }
  Drawn(&rec)->spriteId = kJoinSprite;
  Drawn(&rec)->blend = 4;
  for (const auto& f : kFaces) DrawPrismQuad(ot, &rec, store[f[0]], store[f[1]], store[f[2]], store[f[3]]);
}

}  // namespace orbiting_prisms

namespace orbiting_prisms {

void RunOrbitingPrisms(GameObject* o) {
  OrbitingPrisms* p = ObjectView<OrbitingPrisms>(o);
  if (o->step == 0) {
    p->unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
    if (!p->unit) {
      o->kind = 0;  // nothing to circle, and no follow-up to end the wait
      effectDone = 1;
      return;
    }
    o->step = 1;
  }
  const int t = p->counter;
  // t is the counter before this call's increment. R and c grow on t 0..31 (to 192 and 256), hold
  // on t 32..163 and shrink back to 0 on t 164..195.
  if (t < PRISM_GROW_FRAMES) {
    p->radius = static_cast<s16>(p->radius + kGrowR);
    p->orbit = static_cast<s16>(p->orbit + kGrowC);
    StepTint(-kTintStep);
  } else if (t >= PRISM_SHRINK_FROM) {
    p->radius = static_cast<s16>(p->radius - kGrowR);
    p->orbit = static_cast<s16>(p->orbit - kGrowC);
    StepTint(kTintStep);
  }
  DrawFigure(o);
  p->counter = static_cast<s16>(t + 1);
  // Counter 191 starts KIND_TARGET_EFFECT for a hit, or the kind after it when defeat is non-zero.
  // That child sets effectDone, while the figure runs five more calls.
  if (p->counter == PRISM_FOLLOW_UP)
    SpawnHandshakeChild(o, static_cast<u16>(KIND_TARGET_EFFECT + (p->defeat ? 1 : 0)), &effectDone, 1u);
  if (p->counter == PRISM_FRAMES) o->kind = 0;
}

}  // namespace orbiting_prisms

// Exposes the namespaced handler under the edition namespace, where the header declares it.
void RunOrbitingPrisms(GameObject* o) { orbiting_prisms::RunOrbitingPrisms(o); }

void RunOrbitingPrismsDefeat(GameObject* o) {
  // The child takes the spawner's position and finds the unit itself. The spawner is freed in the
  // same call.
  GameObject* child = SpawnHandshakeChild(o, KIND_ORBITING_PRISMS, &effectDone, 1u);
  ObjectView<OrbitingPrisms>(child)->defeat = 1;
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
