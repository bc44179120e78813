/*
 * Circles the unit on a tile with four orbiting spark pairs, then hands off to a burst.
 * RunOrbitSparks checks that a unit stands on its tile, spawns the pairs, counts its own calls,
 * starts the burst as a handshake child on call 191 and frees itself on call 196. Each
 * RunOrbitPair call looks up the unit once, keeps two sprites (orb and arc), steps its radius
 * through opening, holding and closing, and draws the orb at a point and its mirror, joined by
 * jittered arcs. RunOrbitDefeatRelay only moves onto the unit and passes the wait, through
 * effectDone, to a sparks object with defeat 2.
 */
#include "logic/effects/orbit_sparks.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/bursts.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/animation.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

namespace {

constexpr s16 kOrbitOrbSequence[] = {5,   236, 1, 237, 1, 238, 1, 239, 1, 240, 1, 241, 1, 242, 1, 243, 1,
                                     242, 1,   241, 1, 240, 1, 239, 1, 238, 1, 237, 1, 0,   1};
constexpr s16 kOrbitArcSequence[] = {4,   149, 1, 150, 1, 151, 1, 152, 1, 153, 1, 154, 1, 155, 1, 156, 1,
                                     155, 1,   154, 1, 153, 1, 152, 1, 151, 1, 150, 1, 0,   1};
constexpr int kOrbitRadiusStep = 16;
constexpr int kOrbitHoldUntil = 180;
constexpr int kOrbitVerticalStep = 64;
constexpr int kOrbitArcHalfHeight = 64;
constexpr s16 kOrbitBurstPalette = 4;

// Plain truncation to 16 bits: every position and angle here is kept in s16, so sums outside
// -32768..32767 wrap.
s16 OrbitNarrow(int v) { return static_cast<s16>(v); }

// A sprite kept across frames; null when the pool is full.
GameObject* SpawnOrbitSprite(const s16* sequence, s16 palette) {
  GameObject* s = KeptObject(SpawnObject());
  if (!s) return nullptr;
  s->kind = KIND_SPRITE_OBJECT;
  Drawn(s)->animData = sequence;
  Drawn(s)->palette = palette;
  return s;
}

// The radius grows 16 per call from 0 and reaches 256 after 16 calls. It holds until the call
// where t is 180, then shrinks 16 per call on t 181..196 to 0 (subStep 3). That is the last call
// before t reaches ORBIT_PAIR_CALLS, so the pair closes just as it is freed.
void StepOrbitRadius(OrbitPair* p) {
  switch (p->subStep) {
    case 0:
      p->radius = OrbitNarrow(p->radius + kOrbitRadiusStep);
      if (p->radius >= ORBIT_RADIUS) p->subStep = 1;
      break;
    case 1:
      if (p->t == kOrbitHoldUntil) p->subStep = 2;
      break;
    case 2:
      p->radius = OrbitNarrow(p->radius - kOrbitRadiusStep);
      if (p->radius <= 0) p->subStep = 3;
      break;
    default: break;
  }
}

// Called twice per frame on the same sprite, for both mirrored points. The mark taken before
// drawing lets only the quad just drawn be set to grey 255.
void DrawOrbAt(GameObject* orb, const SVECTOR& at, OtToken* ot) {
  orb->x = at.vx;
  orb->y = at.vy;
  orb->z = at.vz;
  const s32 mark = QuadMark();
  DrawSpriteIfShown(ot, orb, 0);
  RecolourLinkedQuad(mark, 255);
}

// One arc quad from an orb point to a bend point, 128 high at each end.
void DrawArcQuad(GameObject* arc, const SVECTOR& from, const SVECTOR& bend, u8 blend, OtToken* ot) {
  SpriteDrawFields* d = Drawn(arc);
  d->blend = blend;
  // Each corner is stored below as x, then z, then y, the same order the other corner writers in
  // these effects use.
  const SVECTOR ends[4] = {{from.vx, OrbitNarrow(from.vy + kOrbitArcHalfHeight), from.vz, 0},
                           {from.vx, OrbitNarrow(from.vy - kOrbitArcHalfHeight), from.vz, 0},
                           {bend.vx, OrbitNarrow(bend.vy + kOrbitArcHalfHeight), bend.vz, 0},
                           {bend.vx, OrbitNarrow(bend.vy - kOrbitArcHalfHeight), bend.vz, 0}};
  for (int i = 0; i < 4; ++i) {
    d->corners[3 * i] = ends[i].vx;
    d->corners[3 * i + 1] = ends[i].vz;
    d->corners[3 * i + 2] = ends[i].vy;
  }
  DrawCornerQuadAveraged(ot, arc);
}

// Draws three arcs from a and b to bend points near their midpoint m, each as two quads through
// the one arc record. The bends are m + j (blend 2), m - j (blend 1) and m - j/2 (blend 4). For
// example, jx = 100 puts the bends' x at m.vx + 100, m.vx - 100 and m.vx - 50.
void DrawOrbitArcs(OrbitPair* p, const SVECTOR& a, const SVECTOR& b, OtToken* ot) {
  GameObject* arc = p->arc;
  Drawn(arc)->depthBias = 2;
  const SVECTOR m{OrbitNarrow((a.vx + b.vx) / 2), OrbitNarrow((a.vy + b.vy) / 2), OrbitNarrow((a.vz + b.vz) / 2), 0};
  // A fresh random jitter on each axis every frame makes the arcs flicker. With ConsoleRand() %
  // 256 in 0..255, each offset lies in -127..128.
  const int jx = 128 - ConsoleRand() % 256;
  const int jy = 128 - ConsoleRand() % 256;
  const int jz = 128 - ConsoleRand() % 256;
  struct Bend {
    int num, den;  // j scaled by num / den
    u8 blend;
  };
  constexpr Bend kBends[3] = {{1, 1, 2}, {-1, 1, 1}, {-1, 2, 4}};
  for (const Bend& k : kBends) {
    const SVECTOR bend{OrbitNarrow(m.vx + jx * k.num / k.den), OrbitNarrow(m.vy + jy * k.num / k.den),
                       OrbitNarrow(m.vz + jz * k.num / k.den), 0};
    DrawArcQuad(arc, a, bend, k.blend, ot);
    DrawArcQuad(arc, b, bend, k.blend, ot);
  }
}

// The null checks let this also clean up after a step 0 where only one of the two sprites could be
// spawned.
void FreeOrbitPair(GameObject* o) {
  OrbitPair* p = ObjectView<OrbitPair>(o);
  if (p->orb) p->orb->kind = 0;
  if (p->arc) p->arc->kind = 0;
  o->kind = 0;
}

}  // namespace

// rcos and rsin use 4096 for one and for a full turn. The horizontal part is scaled by cos(v). For
// example, r = 256 and a = 0 gives (256, 0, 0) at v = 0 and (0, 256, 0) at v = 1024, straight up.
SVECTOR OrbitOffset(int r, int a, int v) {
  return SVECTOR{OrbitNarrow(((r * rcos(a)) >> 12) * rcos(v) / 4096), OrbitNarrow((r * rsin(v)) >> 12),
                 OrbitNarrow(((r * rsin(a)) >> 12) * rcos(v) / 4096), 0};
}

void RunOrbitSparks(GameObject* o) {
  OrbitSparks* s = ObjectView<OrbitSparks>(o);
  if (o->step == 0) {
    // The tile is the object's z and x divided by 256, z passed first.
    if (!UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8))) {
      o->kind = 0;
      effectDone = 1;  // nothing to circle: the wait ends here
      return;
    }
    // The start angles 0, 1024, 2048 and 3072 put the four pairs a quarter turn apart, each
    // spawned at the sparks' own position.
    for (int i = 0; i < ORBIT_PAIRS; ++i) {
      OrbitPair* p = ObjectView<OrbitPair>(SpawnAt(o, KIND_ORBIT_PAIR));
      p->startAngle = OrbitNarrow(1024 * i);
      p->vertical = 512;
      p->palette = OrbitPaletteTable[i];
    }
    o->step = 1;
  }
  // The counter is 1 on the first call. The burst kind is KIND_BURST_HIT_B plus defeat.
  ++s->counter;
  if (s->counter == ORBIT_BURST_CALL) {
    // The burst ends the handshake; one lost to a full pool ends it here.
    GameObject* burst = SpawnHandshakeChild(o, static_cast<u16>(KIND_BURST_HIT_B + s->defeat), &effectDone, 1u);
    ObjectView<BurstEffect>(burst)->palette = kOrbitBurstPalette;
  }
  if (s->counter == ORBIT_END_CALL) o->kind = 0;
}

void RunOrbitDefeatRelay(GameObject* o) {
  // With no unit there, the relay keeps its own position. Either way it frees itself in the same
  // call, and the child looks up the unit again from its tile.
  if (GameObject* unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8))) {
    o->x = unit->x;
    o->y = unit->y;
    o->z = unit->z;
  }
  GameObject* sparks = SpawnHandshakeChild(o, KIND_ORBIT_SPARKS, &effectDone, 1u);
  ObjectView<OrbitSparks>(sparks)->defeat = 2;
  o->kind = 0;
}

void RunOrbitPair(GameObject* o) {
  OrbitPair* p = ObjectView<OrbitPair>(o);
  if (o->step == 0) {
    GameObject* unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
    // A pair with no unit frees only itself. Ending the wait is left to the sparks object.
    if (!unit) {
      o->kind = 0;
      return;
    }
    p->unit = unit;
    p->orb = SpawnOrbitSprite(kOrbitOrbSequence, p->palette);
    p->arc = SpawnOrbitSprite(kOrbitArcSequence, p->palette);
    if (!p->orb || !p->arc) return FreeOrbitPair(o);  // no room for its pictures: the pair is missing
    o->step = 1;
  }
  StepOrbitRadius(p);
  // rcos(8t) is fed to rsin as an angle, so swing stays within -4096..4096. The pair's angle
  // therefore sways back and forth about startAngle instead of spinning steadily.
  p->swing = OrbitNarrow(rsin(rcos(8 * p->t)));
  const SVECTOR d = OrbitOffset(p->radius, p->startAngle + p->swing, p->vertical);
  // Advanced after use, so the first frame uses the spawner's 512 (an eighth turn), then tilts 64
  // per call.
  p->vertical = OrbitNarrow(p->vertical + kOrbitVerticalStep);
  const GameObject* u = p->unit;
  const SVECTOR a{OrbitNarrow(u->x + d.vx), OrbitNarrow(u->y + ORBIT_HEIGHT + d.vy), OrbitNarrow(u->z + d.vz), 0};
  const SVECTOR b{OrbitNarrow(u->x - d.vx), OrbitNarrow(u->y + ORBIT_HEIGHT - d.vy), OrbitNarrow(u->z - d.vz), 0};
  StepAnimation(p->orb);
  StepAnimation(p->arc);
  Drawn(p->arc)->blend = 2;
  // Only drawing depends on the frame table. The animation, radius and t advance anyway, so the
  // timing holds even when a frame isn't drawn.
  if (OtToken* ot = FrameTable()) {
    DrawOrbAt(p->orb, a, ot);
    DrawOrbAt(p->orb, b, ot);
    DrawOrbitArcs(p, a, b, ot);
  }
  ++p->t;
  if (p->t == ORBIT_PAIR_CALLS) FreeOrbitPair(o);
}

}  // namespace KS_EDITION_NS
