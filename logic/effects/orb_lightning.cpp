#include "logic/effects/orb_lightning.h"

#include <algorithm>
#include <cstdint>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/sparks.h"
#include "logic/render/animation.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/screen_fade.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

// The folder is compiled as one unit: this file's helpers live here.
namespace orb_lightning {

constexpr int kCastLift = 256;
constexpr int kFadeBlend = 1;
constexpr int kFadeOutStep = 8;
constexpr int kFadeInStep = 128;
constexpr int kPillarDelayRange = 16;
constexpr u8 kNeutralTint = 128;

constexpr s16 kOrbSprite = 89;
constexpr int kOrbTurn = 32;
constexpr int kWobble = 160;
constexpr int kWobbleStep = 128;
constexpr int kOrbArrived = 8;
constexpr int kOrbSparks = 3;
// The orb's end sequence (shape 0, frames 89..99 of two calls each, once).
// The orb is given it at the centre but, as decided, never plays it: it
// simply disappears there.
constexpr s16 kOrbEndSequence[] = {0, 89, 2, 90, 2, 91, 2, 92, 2, 93, 2, 94, 2,
                                   95, 2, 96, 2, 97, 2, 98, 2, 99, 2, 0, 0};

constexpr s16 kNodeSprite = 149;
constexpr s16 kNodePalette = 3;
constexpr s16 kLeafSequence[] = {0, 149, 2, 150, 2, 151, 2, 152, 2, 153, 2, 154, 2, 155, 2, 156, 2, 0, 1};
constexpr int kJitter = 32;
constexpr int kRibbonHalfHeight = 32;
constexpr int kSparkGrowth = 4;

s16 Narrow(int v) { return static_cast<s16>(v); }

// The step an end shows its followers. An end that is gone, or freed and
// taken again by another kind, counts as ended, so no node waits on a
// stranger. (An end lost to a full pool is never kept: the orbs and nodes
// that would join it are not started.)
u16 EndStep(const GameObject* e, u16 kind) {
  if (!e || e->kind != kind) return STEP_END;
  return e->step;
}
u16 NodeEndStep(const GameObject* e) {
  if (!e) return STEP_END;
  if (e->kind != KIND_SPIRAL_ORB && e->kind != KIND_BOLT_NODE) return STEP_END;
  return e->step;
}

// ---- the cast -------------------------------------------------------------

void SpawnPillar(GameObject* o, OrbLightningCast* c) {
  GameObject* p = SpawnAt(o, KIND_LIGHT_PILLAR);
  const int e = ConsoleRand() & 4095;
  p->x = Narrow(p->x + ((rcos(e) * 3) >> 5));
  p->z = Narrow(p->z + ((rsin(e) * 3) >> 5));
  p->y = TileHeightAt(p->z >> 8, p->x >> 8);
  c->pillarDelay = Narrow(c->pillarDelay + ConsoleRand() % kPillarDelayRange);
}

void StartCast(GameObject* o, OrbLightningCast* c) {
  SnapToUnit(o);  // with no caster on the tile it stays where it is
  o->y = Narrow(o->y + kCastLift);
  const int b = (ConsoleRand() >> 2) & 4095;
  GameObject* orbs[2];
  for (int k = 0; k < 2; ++k) {
    GameObject* g = SpawnAt(o, KIND_SPIRAL_ORB);
    SpiralOrb* s = ObjectView<SpiralOrb>(g);
    s->anchor[0] = o->x;
    s->anchor[1] = o->y;
    s->anchor[2] = o->z;
    s->parent = o;
    s->radius = SPIRAL_ORB_RADIUS;
    s->angle = Narrow(b + 2048 * k);
    orbs[k] = KeptObject(g);
  }
  c->firstOrb = orbs[0];
  // The bolt joins the two orbs: with either lost to a full pool there is
  // no bolt.
  for (int mode = 0; orbs[0] && orbs[1] && mode < BOLT_ROOTS; ++mode) {
    BoltNode* n = ObjectView<BoltNode>(SpawnAt(o, KIND_BOLT_NODE));
    n->mode = Narrow(mode);
    n->ends[0] = orbs[0];
    n->ends[1] = orbs[1];
    n->depth = BOLT_ROOT_DEPTH;
  }
  c->countdown = ORB_LIGHTNING_FRAMES;
  o->step = 1;
}

void CastFrame(GameObject* o, OrbLightningCast* c) {
  const bool orbAtCentre = EndStep(c->firstOrb, KIND_SPIRAL_ORB) == 2;
  if (c->fadeFlag == 0 && c->countdown == ORB_LIGHTNING_FADE_AT) {
    FadeScreenOut(kFadeBlend, kFadeOutStep);
    c->fadeFlag = 1;
    if (orbAtCentre) {
      c->pillarDelay = -1;
      SpawnPillar(o, c);
    } else {
      c->pillarDelay = 0;
    }
  } else if (orbAtCentre) {
    const int was = c->pillarDelay;
    c->pillarDelay = Narrow(was - 1);
    if (was < 2) SpawnPillar(o, c);
  }
  const int was = c->countdown;
  c->countdown = Narrow(was - 1);
  if (was <= 1) {
    o->step = STEP_END;
    c->countdown = ORB_LIGHTNING_CLOSE;
    FadeScreenIn(kFadeBlend, kFadeInStep);
  }
}

void CastBody(GameObject* o) {
  OrbLightningCast* c = ObjectView<OrbLightningCast>(o);
  switch (o->step) {
    case 0:
      StartCast(o, c);
      [[fallthrough]];
    case 1:
      CastFrame(o, c);
      break;
    default: {
      const int was = c->countdown;
      c->countdown = Narrow(was - 1);
      if (was <= 1) {
        o->kind = 0;
        for (u8& t : gMapTint) t = kNeutralTint;
        effectDone = 1;
      }
      break;
    }
  }
}

// ---- the orbs -------------------------------------------------------------

void Spiral(GameObject* o, SpiralOrb* s) {
  o->x = Narrow(s->anchor[0] + ((s->radius * rcos(s->angle)) >> 12));
  o->z = Narrow(s->anchor[2] + ((s->radius * rsin(s->angle)) >> 12));
  o->y = s->anchor[1];
  s->angle = Narrow(s->angle + kOrbTurn);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  s->radius = Narrow(s->beta + ((rsin(s->sigma) * kWobble) >> 12));
  s->sigma = Narrow(s->sigma + kWobbleStep);
  s->beta = Narrow(s->beta - 1);
  if (s->radius <= kOrbArrived) {
    o->step = 2;
    s->animData = kOrbEndSequence;
    s->radius = 0;
  }
  for (int i = 0; i < kOrbSparks; ++i) {
    Spark* k = ObjectView<Spark>(SpawnAt(o, KIND_STREAK_SPARK));
    k->target[0] = o->x;
    k->target[1] = o->y;
    k->target[2] = o->z;
  }
}

void OrbBody(GameObject* o) {
  SpiralOrb* s = ObjectView<SpiralOrb>(o);
  // The orb's size shrinks with the base radius and swells against the
  // wobble; its colour steps through the cycle every frame.
  const int c = ((s->beta - ((rsin(s->sigma) * kWobble) >> 12)) >> 5) + 4;
  SetEffectShape(-c, -c, c, c);
  s->paletteIndex = Narrow((s->paletteIndex + 1) % 5);
  s->palette = OrbPaletteCycle[s->paletteIndex];
  // An orb started alone (no cast) spirals round its own position and
  // frees itself at the centre, having nothing to wait for.
  const bool parentEnded = s->parent ? EndStep(s->parent, KIND_ORB_LIGHTNING_CAST) == STEP_END : o->step == 2;
  switch (o->step) {
    case 0:
      if (!s->parent) {
        s->anchor[0] = o->x;
        s->anchor[1] = o->y;
        s->anchor[2] = o->z;
      }
      s->spriteId = kOrbSprite;
      s->shape = SHAPE_EFFECT;
      s->beta = SPIRAL_ORB_RADIUS;
      o->step = 1;
      [[fallthrough]];
    case 1:
      Spiral(o, s);
      if (parentEnded) o->step = STEP_END;
      break;
    case 2:
      if (parentEnded) o->step = STEP_END;
      break;
    default:
      o->kind = 0;
      break;
  }
}

// ---- the bolt nodes --------------------------------------------------------

int Distance(const GameObject* p, const GameObject* q) {
  const std::int64_t dx = p->x - q->x, dy = p->y - q->y, dz = p->z - q->z;
  const std::int64_t sq = dx * dx + dy * dy + dz * dz;
  return SquareRoot0(static_cast<int>(std::min<std::int64_t>(sq, INT32_MAX)));
}

// A ribbon quad from end `e` to the node, 64 high at both ends.
void DrawNodeRibbon(GameObject* o, const GameObject* e, OtToken* ot) {
  BoltNode* n = ObjectView<BoltNode>(o);
  const s16 c[12] = {e->x, e->z, Narrow(e->y - kRibbonHalfHeight), e->x, e->z, Narrow(e->y + kRibbonHalfHeight),
                     o->x, o->z, Narrow(o->y - kRibbonHalfHeight), o->x, o->z, Narrow(o->y + kRibbonHalfHeight)};
  std::copy(c, c + 12, n->corners);
  DrawCornerQuadIfShown(ot, o);
}

// A node with a missing end (started alone) has nothing to join.
bool StartNode(GameObject* o, BoltNode* n) {
  if (!n->ends[0] || !n->ends[1]) {
    o->kind = 0;
    return false;
  }
  if (n->depth > 0) {
    for (GameObject* e : n->ends) {
      // A child lost to a full pool is not kept as anyone's end: that
      // branch of the bolt is simply missing.
      BoltNode* child = ObjectView<BoltNode>(SpawnAt(o, KIND_BOLT_NODE));
      if (IsDummyObject(AsObject(child))) continue;
      child->ends[0] = e;
      child->ends[1] = o;
      child->mode = n->mode;
      if (n->depth == 1) {
        child->leaf = 1;
        child->depth = 0;
      } else {
        child->depth = Narrow(n->depth - 1);
      }
    }
  }
  n->spriteId = kNodeSprite;
  n->palette = kNodePalette;
  if (n->leaf) {
    n->leaf = 0;
    n->animData = kLeafSequence;
  }
  n->restLength = Distance(n->ends[0], n->ends[1]);
  n->sag[0] = 0;
  n->sag[1] = Narrow(n->mode == 0 ? 1 : -1);
  n->sag[2] = 0;
  o->step = 1;
  return true;
}

// The bow: a node whose ends came closer than its rest length moves out by
// part of the slack, along its sag direction (modes 0, 1) or sideways
// across the line between its ends (modes 2, 3, to opposite sides).
void Bow(GameObject* o, BoltNode* n, const GameObject* p, const GameObject* q) {
  const int d = Distance(p, q);
  if (d >= n->restLength) return;
  const int slack = n->restLength - d;
  if (n->mode < 2) {
    o->x = Narrow(o->x + (slack >> 1) * n->sag[0]);
    o->y = Narrow(o->y + (slack >> 1) * n->sag[1]);
    o->z = Narrow(o->z + (slack >> 1) * n->sag[2]);
    return;
  }
  const VECTOR across{q->x - p->x, 0, q->z - p->z, 0};
  SVECTOR unit{};
  if (across.vx != 0 || across.vz != 0) VectorNormalS(&across, &unit);
  int a = unit.vx >> 11, c = unit.vz >> 11;
  if (n->mode == 2) c = -c;
  if (n->mode == 3) a = -a;
  o->x = Narrow(o->x + c * (slack >> 2));
  o->z = Narrow(o->z + a * (slack >> 2));
  n->sag[0] = Narrow(c);
  n->sag[1] = 0;
  n->sag[2] = Narrow(a);
}

// The steps of a node's two ends; false, with the node moved to its end,
// when either end has ended.
bool EndsGoOn(GameObject* o, const BoltNode* n, u16* ps, u16* qs) {
  *ps = NodeEndStep(n->ends[0]);
  *qs = NodeEndStep(n->ends[1]);
  if (*ps != STEP_END && *qs != STEP_END) return true;
  o->step = STEP_END;
  return false;
}

void BoltFrame(GameObject* o, BoltNode* n) {
  GameObject* p = n->ends[0];
  GameObject* q = n->ends[1];
  u16 ps = 0, qs = 0;
  if (!EndsGoOn(o, n, &ps, &qs)) return;
  o->x = Narrow((p->x + q->x) / 2);
  o->y = Narrow((p->y + q->y) / 2);
  o->z = Narrow((p->z + q->z) / 2);
  o->x = Narrow(o->x + ConsoleRand() % kJitter - kJitter / 2);
  o->z = Narrow(o->z + ConsoleRand() % kJitter - kJitter / 2);
  o->y = Narrow(o->y + ConsoleRand() % kJitter - kJitter / 2);
  Bow(o, n, p, q);
  if (n->animData) {  // a leaf draws its stretch of the bolt
    StepAnimation(o);
    if (OtToken* ot = FrameTable()) {
      DrawNodeRibbon(o, p, ot);
      DrawNodeRibbon(o, q, ot);
    }
  }
  if (ps == 2 || qs == 2) {
    o->step = 2;
    n->sparkLength = BOLT_SPARK_START;
  }
}

// A ray from the centre (the end that arrived) out to a random point on a
// growing circle.
void RayFrame(GameObject* o, BoltNode* n) {
  u16 ps = 0, qs = 0;
  if (!EndsGoOn(o, n, &ps, &qs)) return;
  const GameObject* k = ps == 2 ? n->ends[0] : n->ends[1];
  const int a = (ConsoleRand() >> 2) & 4095;
  o->x = Narrow(k->x + ((n->sparkLength * rcos(a)) >> 12));
  o->y = k->y;
  o->z = Narrow(k->z + ((n->sparkLength * rsin(a)) >> 12));
  if (OtToken* ot = FrameTable()) DrawNodeRibbon(o, k, ot);
  n->sparkLength = Narrow(n->sparkLength + kSparkGrowth);
}

void NodeBody(GameObject* o) {
  BoltNode* n = ObjectView<BoltNode>(o);
  switch (o->step) {
    case 0:
      if (!StartNode(o, n)) return;
      [[fallthrough]];
    case 1:
      BoltFrame(o, n);
      break;
    case 2:
      RayFrame(o, n);
      break;
    default:
      o->kind = 0;
      break;
  }
}

}  // namespace orb_lightning

void RunOrbLightningCast(GameObject* o) { orb_lightning::CastBody(o); }
void RunSpiralOrb(GameObject* o) { orb_lightning::OrbBody(o); }
void RunBoltNode(GameObject* o) { orb_lightning::NodeBody(o); }

}  // namespace KS_EDITION_NS
