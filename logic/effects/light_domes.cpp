// Domes, ray fans, cylinders, swelling columns, the banded dome, the band
// vortex, the swelling bubble and the spiralling spark.
#include <algorithm>
#include <cstdlib>

#include "host/gpu/libgpu.h"
#include "host/start/kernel.h"
#include "logic/stage/battle_words.h"
#include "logic/effects/glow_family.h"
#include "logic/effects/light_bands.h"
#include "logic/effects/sparks.h"
#include "logic/render/animation.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "logic/render/camera_pose.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace light_domes {

// The band vortex plays this sequence on its record through StepAnimation. Each frame it copies
// the record's current sprite into its band, so the band's picture follows the record.
constexpr s16 kAnimFrames105[] = {0, 105, 2, 106, 2, 107, 2, 108, 2, 109, 2, 110, 2, 111, 2, 112, 2, 0, 1};
// Played by the spiralling spark's record, which is moved onto the spark and drawn with it each
// frame.
constexpr s16 kSparkFrames[] = {4, 100, 3, 101, 3, 102, 3, 103, 3, 104, 3, 0, 1};

// The band between latitudes l1 < l2 of a dome of radius r around `centre`.
void DomeBand(RingBandParams* b, const GameObject* centre, int r, int l1, int l2) {
  // rsin and rcos take 4096 as a full turn. Latitude 0 gives a circle of radius r at the centre's
  // height, and latitude 1024 shrinks to the apex r above it. Each call rewrites both circles and
  // both radii.
  b->a = {centre->x, static_cast<s16>(centre->y + TrigScale(r, rsin(l1))), centre->z, 0};
  b->radiusA = static_cast<s16>(TrigScale(r, rcos(l1)));
  b->b = {centre->x, static_cast<s16>(centre->y + TrigScale(r, rsin(l2))), centre->z, 0};
  b->radiusB = static_cast<s16>(TrigScale(r, rcos(l2)));
}

// The linked unit, else the unit on the tile; null when neither.
GameObject* LinkedOrOnTile(LightEffect* e) {
  // The first unit found is kept in link, so later calls return it without another tile lookup.
  // While none is found, the lookup repeats on each call.
  if (!e->link) e->link = LightUnitOnTile(AsObject(e));
  return e->link;
}

// A record kept across frames, playing `frames`; null when the pool is full
// (the caller takes one again on a later frame).
GameObject* SpawnAnimRecord(const GameObject* at, const s16* frames, s16 palette, u8 blend) {
  GameObject* r = KeptObject(SpawnAt(at, KIND_SPRITE_OBJECT));
  if (!r) return nullptr;
  SpriteDrawFields* d = Drawn(r);
  d->animData = frames;
  d->palette = palette;
  d->blend = blend;
  return r;
}

// The ribbons' picture on frame n of their sequence: 105..112, two frames each.
s16 RibbonFrame(int n) { return static_cast<s16>(105 + (n / 2) % 8); }

// Clears the slot only while it still holds a sprite record, so a slot already taken by another
// kind is left alone. The caller's pointer is nulled either way, which makes a second call
// harmless.
void FreeRecord(GameObject*& r) {
  if (r && r->kind == KIND_SPRITE_OBJECT) r->kind = 0;
  r = nullptr;
}

}  // namespace light_domes

// ---- flat ring ----------------------------------------------------------

void DrawFlatRing(GameObject* o, int outer, int width, int grey) {
  // Without a frame table nothing is drawn.
  OtToken* ot = FrameTable();
  if (!ot) return;
  LightQuad q(207, 4, 2);
  const int inner = outer - width;
  auto point = [&](int corner, int r, int a) {
    q.Corner(corner, o->x + TrigScale(r, rcos(a)), o->y, o->z + TrigScale(r, rsin(a)));
  };
  point(0, inner, 0);
  point(1, outer, 0);
  // 32 steps of 128 reach 4096, a full turn, so the last quad ends on the starting edge and the
  // ring closes.
  for (int a = 128; a <= 4096; a += 128) {
    point(2, inner, a);
    point(3, outer, a);
    q.At(o->x, o->y, o->z);
    // The mark taken before the draw lets RecolourLinkedQuad find the quad just linked. Only when
    // it reports one is the newest primitive made semi-transparent.
    const s32 mark = QuadMark();
    DrawCornerQuadIfShown(ot, &q.o);
    if (RecolourLinkedQuad(mark, static_cast<u8>(grey))) SetSemiTrans(&gPrimBuffer->prims[gPrimCount - 1], 1);
    // The edge just drawn (corners 2 and 3) becomes corners 0 and 1. Each quad starts where the
    // last ended, and the loop only computes the new edge.
    for (int i = 0; i < 3; ++i) {
      q.d->corners[i] = q.d->corners[6 + i];
      q.d->corners[3 + i] = q.d->corners[9 + i];
    }
  }
}

// ---- shrinking and growing domes ----------------------------------------

void RunShrinkingDome(GameObject* o) {
  using namespace light_domes;
  LightEffect* e = LightView(o);
  // Step 2 is set right after the last draw, so the effect is freed on the frame after the dome
  // reaches its smallest radius.
  if (o->step == 2) return EndLightEffect(o, true);
  if (o->step == 0) {
    GameObject* unit = LinkedOrOnTile(e);
    if (!unit) return EndLightEffect(o, true);
    o->x = unit->x, o->y = unit->y, o->z = unit->z;
    // Only the count, blend, sprite, palette and colour of this set-up last, because DomeBand
    // replaces both circles and radii before every draw.
    SetUpBand(&e->band, o, 0, 32, 2, 84, 4);
    SetBandColour(&e->band, 255);
    e->value[0] = 0;  // the sweep latitude S
    e->t = 0;
    o->step = 1;
  }
  // The radius shrinks 32 a frame as t steps by 8. t 0 gives 1232, and the last drawn frame, t
  // 200, gives 432: 26 drawn frames in all.
  const int r = (256 - e->t) * 4 + 208;
  const int s = e->value[0];
  e->band.startAngle = static_cast<s16>(e->t * 128);
  // The sweep bands fade as they climb; s 512 gives a grey of 128.
  SetBandColour(&e->band, (1024 - s) >> 2);
  const int s1 = std::min(s + 32, 1024);
  // The two sweep bands cover s to s+64 in two 32-wide pieces. At s 960 the first ends at 992 and
  // the second collapses to the apex at 1024.
  const int s2 = s + 64 >= 1024 ? 1024 : std::min(s + 32, 1024);
  DomeBand(&e->band, o, r, s, s1);
  DrawRingBand(&e->band);
  DomeBand(&e->band, o, r, s2, std::min(s1 + 32, 1024));
  DrawRingBand(&e->band);
  // The eight whole bands from the ground to the apex are drawn every frame beneath the sweep.
  for (int l = 0; l < 1024; l += 128) {
    DomeBand(&e->band, o, r, l, l + 128);
    DrawRingBand(&e->band);
  }
  // The sweep climbs 64 a frame and restarts at 0 after 960, so it runs up the dome once every 16
  // frames.
  e->value[0] = static_cast<s16>(s + 64 > 1023 ? 0 : s + 64);
  e->t = static_cast<s16>(e->t + 8);
  // At t 192 the scene piece is handed the dome's unit, two drawn frames before the dome is freed.
  if (e->t == 192) {
    GameObject* piece = SpawnAt(o, KIND_SCENE_PIECE);
    ObjectView<LinkedEffect>(piece)->link = e->link;
  }
  if (e->t == 208) o->step = 2;
}

// Nothing in this run sets step 2. Apart from the case with no unit, the dome grows until its step
// is set to 2 elsewhere; it then frees child2 if that holds a sprite record.
void RunGrowingDome(GameObject* o) {
  using namespace light_domes;
  LightEffect* e = LightView(o);
  if (o->step == 2) {
    FreeRecord(e->child2);
    return EndLightEffect(o, true);
  }
  if (o->step == 0) {
    GameObject* unit = LinkedOrOnTile(e);
    if (!unit) return EndLightEffect(o, true);
    o->x = unit->x, o->y = unit->y, o->z = unit->z;
    SetUpBand(&e->band, o, 1024, 16, 4, 182, 3);
    e->band.radiusA = e->band.radiusB = 64;
    SetBandColour(&e->band, 128);
    e->radius = 64;
    e->speed = 0;
    o->step = 1;
  }
  // The spin accelerates: speed grows by 1 and the angle by twice that, so after n frames the
  // angle is n(n+1), giving 2, 6 and 12 on the first three frames.
  e->speed = static_cast<s16>(e->speed + 1);
  e->band.startAngle = static_cast<s16>(e->band.startAngle + 2 * e->speed);
  for (int l = 0; l < 1024; l += 128) {
    DomeBand(&e->band, o, e->radius, l, l + 128);
    DrawRingBand(&e->band);
  }
  // The radius starts at 64 and grows 4 a frame, with no cap in this code.
  e->radius = static_cast<s16>(e->radius + 4);
}

// ---- ray fan ------------------------------------------------------------

void RunRayFan(GameObject* o) {
  using namespace light_domes;
  LightEffect* e = LightView(o);
  // The first frame only places the fan 128 above the unit; drawing starts on the next frame.
  if (o->step == 0) {
    GameObject* unit = LinkedOrOnTile(e);
    if (!unit) return EndLightEffect(o, true);
    o->x = unit->x, o->y = static_cast<s16>(unit->y + 128), o->z = unit->z;
    o->step = 1;
    return;
  }
  if (o->step == 3) return EndLightEffect(o, true);
  o->step = 2;
  CamDistance() += 3;
  const int s = e->value[0];
  // A larger spread turns the fan faster; value[0] 0 turns it 16 a frame.
  e->angle = static_cast<s16>(e->angle + s + 16);
  // Spread 0 gives 8 rays and 128 gives 16. The n > 0 test keeps 4096 / n from dividing by zero
  // when the spread is -128 or less.
  const int n = s / 16 + 8;
  OtToken* ot = FrameTable();
  if (n > 0 && ot) {
    // Each ray spans 32 of elevation, starting from 300 and sinking as the fan's angle grows. It
    // reaches from distance 128 out to 2048.
    const s16 e1 = static_cast<s16>(300 - (e->angle >> 5));
    const s16 e2 = static_cast<s16>(e1 + 32);
    LightQuad q(88, 4, 4);
    for (int k = 0; k < n; ++k) {
      const int az = e->angle + k * (4096 / n);
      SVECTOR v[4];
      VectorFromAngles(&v[0], 128, e2, az);
      VectorFromAngles(&v[1], 128, e1, az);
      VectorFromAngles(&v[2], 2048, e2, az);
      VectorFromAngles(&v[3], 2048, e1, az);
      for (int i = 0; i < 4; ++i) q.Corner(i, o->x + v[i].vx, o->y + v[i].vy, o->z + v[i].vz);
      q.At(o->x, o->y, o->z);
      DrawCornerQuadAveraged(ot, &q.o);
    }
  }
  // value[0] is not changed here. The fan reaches step 3, and ends on the next frame, only while
  // it is exactly 128; its camera zoom is left as it is.
  if (s == 128) o->step = 3;
}

// ---- ribbon cylinder ----------------------------------------------------

void RunRibbonCylinder(GameObject* o) {
  using namespace light_domes;
  LightEffect* e = LightView(o);
  if (o->step == 0) {
    // Without a unit the cylinder ends without touching effectDone.
    GameObject* unit = SnapToUnit(o);
    if (IsDummyObject(unit)) return EndLightEffect(o, false);
    o->y = static_cast<s16>(o->y + 128);
    GameObject* pred = o;
    // Eight links form a chain: the first follows the cylinder and each later one follows the link
    // before it. child2 records the cylinder on every link.
    for (int i = 0; i < 8; ++i) {
      // A link lost to a full pool ends the chain: the next would have
      // nothing to follow.
      GameObject* link = KeptObject(SpawnAt(o, KIND_RIBBON_LINK));
      if (!link) break;
      LightView(link)->link = pred;
      LightView(link)->child2 = o;
      pred = link;
    }
    CamDistance() = 256;
    CamYaw() = static_cast<s16>(CamYaw() + 16);
    e->value[0] = 0;  // the spark cadence
    e->t = 0;
    o->step = 1;
  }
  s16& c = e->value[0];
  // The cadence counter drops 1 every frame, and 1 more when no spark is made. A spark adds back
  // ConsoleRand() % 4 - 1 and a mote ConsoleRand() % 2. Entering with 2, for example, it falls to
  // 1, then to 0 in the else branch, so a mote spawns this frame.
  c = static_cast<s16>(c - 1);
  if (c <= 0) {
    GameObject* s = SpawnObject();
    s->kind = KIND_TRAIL_SPARK;
    s->x = static_cast<s16>(o->x + ConsoleRand() % 128);
    s->y = static_cast<s16>(o->y + ConsoleRand() % 128);
    s->z = static_cast<s16>(o->z + ConsoleRand() % 128);
    Spark* sp = ObjectView<Spark>(s);
    sp->speed = static_cast<s16>(ConsoleRand() % 64 + 128);
    sp->palette = EffectPalettes[ConsoleRand() % 4];
    c = static_cast<s16>(c + ConsoleRand() % 4 - 1);
  } else {
    c = static_cast<s16>(c - 1);
  }
  if (c <= 0) {
    GameObject* m = SpawnObject();
    m->kind = KIND_MOTE;
    m->x = static_cast<s16>(o->x + ConsoleRand() % 128);
    m->y = static_cast<s16>(o->y + ConsoleRand() % 128);
    m->z = static_cast<s16>(o->z + ConsoleRand() % 128);
    Spark* sp = ObjectView<Spark>(m);
    sp->life = 64;
    sp->target[1] = static_cast<s16>(ConsoleRand() % 8 + 8);
    c = static_cast<s16>(c + ConsoleRand() % 2);
  }
  RingBandParams band{};
  // The band is a local, rebuilt each frame, so the stored band block is not used here; t++
  // advances the ribbon picture.
  SetUpBand(&band, o, 256, 16, 4, RibbonFrame(e->t++), 8);
  band.radiusA = band.radiusB = 256;
  e->angle = static_cast<s16>(e->angle + 32);
  band.startAngle = e->angle;
  DrawRingBand(&band);
}

void RunRibbonLink(GameObject* o) {
  using namespace light_domes;
  LightEffect* e = LightView(o);
  GameObject* pred = e->link;
  // A link whose predecessor was never spawned or has been freed frees itself, so a broken chain
  // unravels link by link.
  if (!pred || pred->kind == 0) {
    o->kind = 0;  // its chain has gone: nothing left to follow
    return;
  }
  o->step = 1;
  e->t = static_cast<s16>(e->t + 1);
  // Each frame the link jumps to a fresh random angle g around its predecessor in the y-z plane.
  // Its distance swings with the absolute value of sin(16t): 192 at the peak, and back to 0 every
  // 128 frames.
  const int g = ConsoleRand() % 2048 - 1024;
  const int h = std::abs(TrigScale(rsin(16 * e->t), 192));
  o->x = pred->x;
  o->z = static_cast<s16>(pred->z + TrigScale(h, rcos(g)));
  o->y = static_cast<s16>(pred->y + TrigScale(h, rsin(g)));
  OtToken* ot = FrameTable();
  if (!ot) return;
  LightQuad q(RibbonFrame(e->t), 3, 2);
  // The quad spans from the predecessor to this link and hangs 128 below both, so the whole chain
  // draws as one ribbon.
  q.Corner(0, pred->x, pred->y - 128, pred->z);
  q.Corner(1, o->x, o->y - 128, o->z);
  q.Corner(2, pred->x, pred->y, pred->z);
  q.Corner(3, o->x, o->y, o->z);
  q.At(o->x, o->y, o->z);
  DrawCornerQuadIfShown(ot, &q.o);
}

// ---- light cylinder and rising squares ----------------------------------

void RunLightCylinder(GameObject* o) {
  LightEffect* e = LightView(o);
  if (o->step == 0) {
    GameObject* unit = light_domes::LinkedOrOnTile(e);
    if (!unit) return EndLightEffect(o, false);
    o->x = unit->x, o->y = unit->y, o->z = unit->z;
    SetUpBand(&e->band, o, 1280, 32, 4, 346, 4);
    e->sub = 0;
    e->t = 0;
    e->value[0] = 0;  // squares spawned
    o->step = 1;
  }
  s16& c = e->t;
  // The sub-states run in order. 0 opens the band radius from 0 to 240 over 16 frames, 1 drops a
  // square every 16 frames and 2 waits. 3 closes the radius 16 a frame and frees the effect once
  // the counter goes below zero.
  switch (e->sub) {
    case 0:
      e->band.radiusA = e->band.radiusB = c;
      c = static_cast<s16>(c + 16);
      if (c >= 256) e->sub = 1, c = 0;
      break;
    case 1:
      if (c % 16 == 0) {
        const bool even = e->value[0] % 2 == 0;
        GameObject* sq = SpawnAt(o, KIND_RISING_SQUARE);
        Drawn(sq)->spriteId = 247;
        Drawn(sq)->blend = 4;
        Drawn(sq)->palette = even ? 4 : 3;
        LightView(sq)->value[0] = static_cast<s16>(even ? -64 : 64);
        // The 13th square comes at c 192. Jumping c to 80 gives sub-state 2 176 frames to count up
        // to 256.
        if (++e->value[0] == 13) e->sub = 2, c = 80;
      }
      // Counting only while still in sub-state 1 keeps the 80 set on the last spawn.
      if (e->sub == 1) c = static_cast<s16>(c + 1);
      break;
    case 2:
      c = static_cast<s16>(c + 1);
      if (c > 255) e->sub = 3, c = 256;
      break;
    default:
      // From 256 the radius closes 16 a frame. The last frame draws radius 0 and leaves c at -16,
      // which frees the effect below.
      e->band.radiusA = e->band.radiusB = std::max<s16>(c, 0);
      c = static_cast<s16>(c - 16);
      break;
  }
  DrawRingBandTurned(&e->band);
  if (e->sub == 3 && c < 0) o->kind = 0;
}

void RunRisingSquare(GameObject* o) {
  LightEffect* e = LightView(o);
  SpriteDrawFields* d = Drawn(o);
  if (o->step == 0) {
    e->radius = 64;
    // The square's half-size grows 16 a frame from 64 and reaches 256 twelve frames later.
    o->step = 1;
  } else if (e->radius < 256) {
    e->radius = static_cast<s16>(e->radius + 16);
  }
  e->angle = static_cast<s16>(e->angle + e->value[0]);
  const s16 h = e->radius;
  const SVECTOR square[4] = {{static_cast<s16>(-h), static_cast<s16>(-h), 0, 0},
                             {h, static_cast<s16>(-h), 0, 0},
                             {static_cast<s16>(-h), h, 0, 0},
                             {h, h, 0, 0}};
  SVECTOR turned[4];
  // The square is turned in its own x-y plane. Those x and y then become world x and z, so it lies
  // flat at the object's height.
  RotateCornersZ(square, turned, e->angle);
  if (OtToken* ot = FrameTable()) {
    LightQuad q(d->spriteId, d->palette, d->blend);
    for (int i = 0; i < 4; ++i) q.Corner(i, o->x + turned[i].vx, o->y, o->z + turned[i].vy);
    q.At(o->x, o->y, o->z);
    // The same quad is drawn three times over.
    for (int k = 0; k < 3; ++k) DrawCornerQuadAveraged(ot, &q.o);
  }
  // y grows 24 a frame; past 1535 the square frees itself.
  o->y = static_cast<s16>(o->y + 24);
  if (o->y > 1535) o->kind = 0;
}

// ---- swelling column ----------------------------------------------------

void RunSwellingColumn(GameObject* o) {
  LightEffect* e = LightView(o);
  // Another effect's plain records use these kinds with other sub-phase words.
  if (e->sub != 0 && e->sub != 1) return;
  // Step 0 waits 31 frames (t 0 to 30) and spawns the halo aura on the first. A lost unit ends the
  // effect with effectDone set.
  if (o->step == 0) {
    GameObject* unit = light_domes::LinkedOrOnTile(e);
    if (!unit) return EndLightEffect(o, true);
    if (e->t == 0) {
      GameObject* aura = SpawnAt(o, KIND_UNIT_PATTERN_AURA);
      // The halo glow's spawner fields: its palettes and pattern origin.
      GlowFx* a = GlowOf(aura);
      a->link = unit;
      a->palette = 10, a->haloPalette = 3, a->haloX = 1536, a->haloY = 384;
    }
    if (++e->t < 31) return;
    o->step = 1;
    return;
  }
  if (o->step == 1) {
    // link was filled in step 0, so it is read directly here.
    const GameObject* unit = e->link;
    o->x = unit->x, o->z = unit->z;
    o->y = LightGroundOf(o);
    // The two kinds differ only in the band palette: 8 for 323 and 9 for 713.
    SetUpBand(&e->band, o, 1024, 32, 4, 346, o->kind == KIND_SWELLING_COLUMN ? 8 : 9);
    e->band.colourFlag = 1;
    e->t = 0;           // w
    e->value[0] = 0;    // ember wait
    o->step = 2;
    return;
  }
  // As w goes from 0 to 254 in steps of 2, 8w sweeps half a turn. Colour and width rise to a peak
  // at w 128 and fall back, with the width held at 256 through the middle. The top climbs 2 for
  // each step of w.
  const int w = e->t;
  SetBandColour(&e->band, std::abs(TrigScale(rsin(8 * w), 224)));
  e->band.radiusA = e->band.radiusB = static_cast<s16>(std::min(TrigScale(rsin(8 * w), 384), 256));
  e->band.b.vy = static_cast<s16>(e->band.a.vy + 1024 + 2 * w);
  DrawRingBandTurned(&e->band);
  // Embers come only while w is below 193, each after a random wait.
  if (w < 193 && --e->value[0] < 0) {
    const int a = ConsoleRand() % 4096;
    GameObject* em = SpawnObject();
    em->kind = KIND_EMBER;
    em->x = static_cast<s16>(o->x + TrigScale(128, rsin(a)));
    em->y = static_cast<s16>(o->y + 128 + ConsoleRand() % 128);
    em->z = static_cast<s16>(o->z + TrigScale(128, rcos(a)));
    ObjectView<Spark>(em)->spriteId = static_cast<s16>(ConsoleRand() % 12 + 137);
    ObjectView<MovingPiece>(em)->velocity[1] = static_cast<s16>(ConsoleRand() % 32 + 32);
    ObjectView<MovingPiece>(em)->acceleration[1] = 8;
    e->value[0] = static_cast<s16>(ConsoleRand() % 8);
  }
  e->t = static_cast<s16>(w + 2);
  // The column lasts 128 frames after its set-up.
  if (e->t >= 256) EndLightEffect(o, true);
}

// ---- banded dome --------------------------------------------------------

void RunDomeBands(GameObject* o) {
  LightEffect* e = LightView(o);
  s16& first = e->value[0];
  s16& end = e->value[1];
  s16& alongX = e->value[2];
  s16& base = e->value[3];
  if (o->step == 0) {
    GameObject* unit = LightUnitOnTile(o);
    if (!unit) return EndLightEffect(o, true);
    o->x = unit->x, o->y = unit->y, o->z = unit->z;
    // The unit's facing picks a quadrant from 0 to 3. Quadrants 1 and 3 lay the arcs along x, and
    // 2 and 3 start the sweep at 2048, which flips the side it begins on.
    const int quadrant = (Drawn(unit)->facing & 4095) >> 10;
    alongX = quadrant == 1 || quadrant == 3;
    base = quadrant == 2 || quadrant == 3 ? 2048 : 0;
    first = end = 0;
    e->sub = 0;
    o->step = 1;
  }
  if (OtToken* ot = FrameTable()) {
    LightQuad q(86, 4, 1);
    auto point = [&](int corner, int r, int off, int a) {
      const int across = TrigScale(r, rcos(a));
      const int up = TrigScale(r, rsin(a));
      if (alongX)
        q.Corner(corner, o->x + off, o->y + up, o->z + across);
      else
        q.Corner(corner, o->x + across, o->y + up, o->z + off);
    };
    for (int i = first; i < end; ++i) {
      const int t1 = 401 * i, t2 = 401 * (i + 1);
      // Band i lies on a circle of radius 208 (13 × 4096 >> 8). Its arc radius is 208·sin and its
      // offset 208·cos of 401i, so band 0 is a point at offset 208 and later bands swing across.
      const int r1 = (13 * rsin(t1)) >> 8, r2 = (13 * rsin(t2)) >> 8;
      const int o1 = (13 * rcos(base + t1)) >> 8, o2 = (13 * rcos(base + t2)) >> 8;
      // Sixteen quads of 128 cover half a turn, an arch over the ground.
      for (int a = 0; a <= 1920; a += 128) {
        point(0, r1, o1, a);
        point(1, r1, o1, a + 128);
        point(2, r2, o2, a);
        point(3, r2, o2, a + 128);
        const s32 mark = QuadMark();
        DrawCornerQuadAveraged(ot, &q.o);
        RecolourLinkedQuad(mark, 255);
      }
    }
  }
  // Bands appear one a frame until five show, with end held at 5 on the sixth frame. They then
  // vanish from band 0 upward, one a frame, and the effect ends on the frame band 4 is drawn for
  // the last time.
  if (e->sub == 0) {
    if (++end == 6) end = 5, e->sub = 1;
  } else if (++first == 5) {
    EndLightEffect(o, true);
  }
}

// ---- band vortex --------------------------------------------------------

void RunBandVortex(GameObject* o) {
  using namespace light_domes;
  LightEffect* e = LightView(o);
  s16& spin = e->value[0];
  if (o->step == 0) {
    // The centre of the target tile; column 3, for example, gives x 896.
    o->x = static_cast<s16>(actionTargetColumn * 256 + 128);
    o->z = static_cast<s16>(actionTargetRow * 256 + 128);
    o->y = LightGroundOf(o);
    e->child = SpawnAnimRecord(o, kAnimFrames105, 0, 4);
    SetUpBand(&e->band, o, 1024, 8, 4, 105, 0);
    SetBandColour(&e->band, 128);
    e->band.radiusA = e->band.radiusB = 256;
    e->speed = 16;
    spin = 0;
    e->sub = 0;
    o->step = 1;
    return;
  }
  // For four frames the camera eases toward the vortex before any band is drawn.
  if (o->step == 1) {
    EaseLookAt(o->x, o->y, o->z, 2);
    if (++e->sub >= 4) e->t = 0, o->step = 2;
    return;
  }
  if (o->step == 3) {
    FreeRecord(e->child);
    return EndLightEffect(o, true);
  }
  const int t = e->t;
  RingBandParams& b = e->band;
  if (!e->child) e->child = SpawnAnimRecord(o, kAnimFrames105, 0, 4);  // lost to a full pool: again
  if (e->child) {
    StepAnimation(e->child);
    b.spriteId = Drawn(e->child)->spriteId;
  }
  // The grey stays 128 until t passes 127, then follows t - 1 up to 254.
  SetBandColour(&b, t > 127 ? t - 1 : 128);
  b.a = {o->x, o->y, o->z, 0};
  // As 8t sweeps half a turn, the first band's top rises to 1536 and falls back, and its lower
  // radius does the same up to 512. Its upper radius adds a faster wobble to twice the lower one.
  b.b = {o->x, static_cast<s16>(o->y + TrigScale(rsin(8 * t), 1536)), o->z, 0};
  b.radiusA = static_cast<s16>(TrigScale(rsin(8 * t), 512));
  b.radiusB = static_cast<s16>(TrigScale(rsin(32 * t), 512) + 2 * b.radiusA);
  b.startAngle = spin;
  // The spin speeds up by 1 each frame, starting from 16.
  spin = static_cast<s16>(spin + e->speed);
  e->speed = static_cast<s16>(e->speed + 1);
  b.blend = 4;
  DrawRingBand(&b);
  b.b = {static_cast<s16>(o->x + TrigScale(rcos(32 * t), 128)), static_cast<s16>(o->y + TrigScale(rsin(8 * t), 1024)),
         static_cast<s16>(o->z + TrigScale(rsin(32 * t), 128)), 0};
  b.blend = 2;
  DrawRingBand(&b);
  // The third band turns the other way with both radii halved, rounding up: 5 becomes 3.
  b.startAngle = static_cast<s16>(-b.startAngle);
  b.radiusA = static_cast<s16>(b.radiusA - (b.radiusA >> 1));
  b.radiusB = static_cast<s16>(b.radiusB - (b.radiusB >> 1));
  DrawRingBand(&b);
  e->t = static_cast<s16>(t + 2);
  // Each frame the camera distance closes a sixteenth of its gap to 384 and the yaw turns 6;
  // neither is put back at the end.
  CamDistance() += (384 - CamDistance()) >> 4;
  CamYaw() = static_cast<s16>(CamYaw() - 6);
  // t steps by 2, so the bands run 128 frames before step 3 frees the record and ends the effect.
  if (e->t > 255) o->step = 3;
}

// ---- swelling bubble ----------------------------------------------------

void RunSwellingBubble(GameObject* o) {
  LightEffect* e = LightView(o);
  s16* target = &e->extra[0];
  s16* length = &e->extra[8];
  const int t = e->t;
  // This runs every frame, before the step test. Picture 183's shared rectangle is offset in v by
  // (2t) % 32 from that of 182, repeating every 16 frames, so the band's texture scrolls.
  SpriteRect[183].v = static_cast<u8>(SpriteRect[182].v + (2 * t) % 32);
  if (o->step == 0) {
    if (IsDummyObject(SnapToUnit(o))) return EndLightEffect(o, true);
    SetUpBand(&e->band, o, 1024, 16, 2, 183, 4);
    SetBandColour(&e->band, 128);
    e->band.radiusA = e->band.radiusB = 256;
    for (int j = 0; j < 8; ++j) {
      // Each of the eight spikes gets a target length of 512 plus a random part.
      target[j] = static_cast<s16>(512 + (ConsoleRand() >> 2) % 256);
      length[j] = 0;
      ConsoleRand();  // drawn for each spike and not used
    }
    o->step = 1;
  }
  RingBandParams& b = e->band;
  b.startAngle = static_cast<s16>(4 * t);
  SetBandColour(&b, (256 - t) >> 1);
  // Eight bands of s latitude each close the bubble toward the top as t grows. w, (256 - t)·t >>
  // 4, is 0 at both ends and 1024 at t 128, so the height swells and sinks while the width follows
  // t. At t 64, s is 32 and w is 768.
  const int s = std::min(t >> 1, 128);
  const int w = ((256 - t) * t) >> 4;
  for (int k = 0; k < 8; ++k) {
    const int a = k * s;
    b.a.vy = static_cast<s16>(o->y + TrigScale(rsin(a), w));
    b.b.vy = static_cast<s16>(o->y + TrigScale(rsin(a + s), w));
    b.radiusA = static_cast<s16>(TrigScale(rcos(a), t));
    b.radiusB = static_cast<s16>(TrigScale(rcos(a + s), t));
    DrawRingBand(&b);
  }
  if (OtToken* ot = FrameTable()) {
    LightQuad q(182, 4, 4);
    for (int j = 0; j < 8; ++j) {
      const int th = 512 * j;
      // Each spike closes an eighth of the gap to its target every frame.
      length[j] = static_cast<s16>(length[j] + ((target[j] - length[j]) >> 3));
      const int l = length[j];
      const int tipY = o->y + TrigScale(l, rsin(192));
      q.Corner(0, o->x + TrigScale(l, rcos(th)), tipY, o->z + TrigScale(l, rsin(th)));
      // Corners 0 and 1 are the same tip, so each spike is a triangle. It runs from the tip at
      // elevation 192 down to a base between radius t and t - 128, held at 0 or more.
      q.Corner(1, o->x + TrigScale(l, rcos(th)), tipY, o->z + TrigScale(l, rsin(th)));
      q.Corner(2, o->x + TrigScale(t, rcos(th)), o->y, o->z + TrigScale(t, rsin(th)));
      const int in = std::max(t - 128, 0);
      q.Corner(3, o->x + TrigScale(in, rcos(th)), o->y, o->z + TrigScale(in, rsin(th)));
      q.At(o->x, o->y, o->z);
      DrawCornerQuadAveraged(ot, &q.o);
    }
  }
  e->t = static_cast<s16>(t + 1);
  // The bubble lasts 256 frames.
  if (e->t > 255) EndLightEffect(o, true);
}

// ---- spiralling spark ---------------------------------------------------

void RunSpiralSpark(GameObject* o) {
  using namespace light_domes;
  LightEffect* e = LightView(o);
  s16* unitAt = &e->value[0];  // x, y, z of the unit
  if (o->step == 0) {
    GameObject* unit = LightUnitOnTile(o);
    if (!unit) return EndLightEffect(o, true);
    unitAt[0] = unit->x, unitAt[1] = unit->y, unitAt[2] = unit->z;
    e->child = SpawnAnimRecord(o, kSparkFrames, 0, 0);
    e->radius = 1024;
    e->speed = -4;
    e->angle = 0;
    e->value[3] = 64;  // angular speed
    // The spark starts 1024 out along x and 256 above the unit; after its first move it sits at
    // the unit's height.
    o->x = static_cast<s16>(unitAt[0] + 1024);
    o->z = unitAt[2];
    o->y = static_cast<s16>(unitAt[1] + 256);
    o->step = 1;
  }
  // The trail: a strip 64 high from the old position to the new, drawn
  // here and dropped at once.
  const s16 stripSprite = static_cast<s16>(137 + ConsoleRand() % 10);
  // The trail's old edge is set before the move and its new edge after it, so the strip joins the
  // two positions.
  LightQuad strip(stripSprite, 0, 2);
  strip.Corner(0, o->x, o->y, o->z);
  strip.Corner(2, o->x, o->y - 64, o->z);
  // The radius falls 4 a frame and the angle turns 64, one full turn every 64 frames.
  e->radius = static_cast<s16>(e->radius + e->speed);
  e->angle = static_cast<s16>(e->angle + e->value[3]);
  o->x = static_cast<s16>(unitAt[0] + TrigScale(e->radius, rcos(e->angle)));
  o->z = static_cast<s16>(unitAt[2] + TrigScale(e->radius, rsin(e->angle)));
  o->y = unitAt[1];
  if (!e->child) e->child = SpawnAnimRecord(o, kSparkFrames, 0, 0);  // lost to a full pool: again
  GameObject* spark = e->child;
  if (spark) {
    StepAnimation(spark);
    Drawn(spark)->shape = 5;
    spark->x = o->x, spark->y = o->y, spark->z = o->z;
  }
  if (OtToken* ot = FrameTable()) {
    if (spark) DrawSpriteIfShown(ot, spark, 0);
    strip.Corner(1, o->x, o->y, o->z);
    strip.Corner(3, o->x, o->y - 64, o->z);
    strip.At(o->x, o->y, o->z);
    DrawCornerQuadAveraged(ot, &strip.o);
  }
  // From 1024 the radius drops below 32 after 249 frames, at 28. That frees the record and ends
  // the effect with effectDone set.
  if (e->radius < 32) {
    FreeRecord(e->child);
    EndLightEffect(o, true);
  }
}

}  // namespace KS_EDITION_NS
