// Ring-band pillars (the ring pillar hit with its sparks, the rising column)
// and the light pillars of 32 quads (stone pillar and stones, stone fall,
// sparkle pillar, sinking pillar and its rune ring).
#include <algorithm>

#include "host/start/kernel.h"
#include "logic/effects/bursts.h"
#include "logic/effects/light_bands.h"
#include "logic/render/animation.h"
#include "logic/render/battle_camera.h"
#include "logic/render/sprite_drawers.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace light_pillars {

// Animation data shared by the pillar sparks and the stones' pictures; each sets it as animData
// and then advances it with StepAnimation.
constexpr s16 kSparkFrames[] = {5, 126, 2, 127, 2, 128, 2, 129, 2, 0, 1};
constexpr int kPillarQuads = 32;

// The band texture scrolls through sprite 208, a copy of 207 whose v moves.
void StartScroll() { SpriteRect[208] = SpriteRect[207]; }
// Only the v byte changes, truncated to u8; StartScroll must have run first, or sprite 208 keeps
// whatever rectangle it had.
void ScrollTo(int v) { SpriteRect[208].v = static_cast<u8>(v); }

// A pillar of 32 upright quads of radius r and height h at the object, each
// recoloured to the grey r + 63 (as a byte).
void DrawPillar(const GameObject* o, int r, int h, u8 blend) {
  // With no frame table nothing is drawn this frame; the caller's state still advances.
  OtToken* ot = FrameTable();
  if (!ot) return;
  LightQuad q(88, 4, blend);
  // Angles run 0..4095 per turn, so steps of 128 give 32 segments; each quad spans a to a + 128,
  // and the last ends at 4096, closing the ring.
  for (int a = 0; a < 4096; a += 128) {
    // rsin and rcos return 4096 for 1.0, so dividing by 4096 scales to radius r; e.g. r = 192 at a
    // = 1024 puts x0 192 from the centre.
    const int x0 = o->x + r * rsin(a) / 4096, z0 = o->z + r * rcos(a) / 4096;
    const int x1 = o->x + r * rsin(a + 128) / 4096, z1 = o->z + r * rcos(a + 128) / 4096;
    // Corners 0 and 1 form the top edge at y + h and corners 2 and 3 the base at o->y, the order
    // the corner-quad drawer gets everywhere here.
    q.Corner(0, x0, o->y + h, z0);
    q.Corner(1, x1, o->y + h, z1);
    q.Corner(2, x0, o->y, z0);
    q.Corner(3, x1, o->y, z1);
    // The quad's own position, used as its placement, is the segment midpoint raised 224, not its
    // true centre.
    q.At((x0 + x1) / 2, o->y + 224, (z0 + z1) / 2);
    // The mark is taken before drawing so the recolour acts on the quad linked by this draw; r =
    // 192 gives grey 255, r = 0 gives 63.
    const s32 mark = QuadMark();
    DrawCornerQuadIfShown(ot, &q.o);
    RecolourLinkedQuad(mark, static_cast<u8>(r + 63));
  }
}

// A thin upright pillar over the object, its half-height t / 2.
void DrawThinPillar(const GameObject* o, int t) {
  OtToken* ot = FrameTable();
  if (!ot) return;
  LightQuad q(252, 0, 0);
  q.At(o->x, o->y + 128, o->z);
  q.d->shape = SHAPE_EFFECT;
  // The shape is 32 wide and t tall around the object; e.g. t = 128 spans -64..64.
  SetEffectShape(-16, -(t / 2), 16, t / 2);
  DrawSpriteIfShown(ot, &q.o, 0);
}

// Stands the object on its unit's x and z at the tile's height; false when
// no unit is there.
bool OnUnitGround(GameObject* o) {
  GameObject* unit = LightUnitOnTile(o);
  if (!unit) return false;
  o->x = unit->x, o->z = unit->z;
  o->y = LightGroundOf(o);
  // The unit is kept in link so later frames and spawned children can reach it.
  LightView(o)->link = unit;
  return true;
}

// Stones end only when told: without a holder to tell them none are spawned.
GameObject* SpawnStones(GameObject* o, int variant) {
  GameObject* holder = SpawnEffectHolder();
  // A null holder skips the loop, so the caller gets null and later EndHolder does nothing.
  for (int i = 0; holder && i < 15; ++i) {
    GameObject* s = SpawnAt(o, KIND_STONE);
    LightEffect* v = LightView(s);
    v->link = o;
    v->value[0] = static_cast<s16>(variant);
    // Variant 0 stones wait 0..4 frames before each flight (RunStone's delay target); other
    // variants never wait.
    v->value[1] = static_cast<s16>(variant == 0 ? ConsoleRand() % 5 : 0);
    HoldEffect(holder, s);
  }
  return holder;
}

// The reference is cleared even when null, so a second call cannot end the same stones twice.
void EndHolder(GameObject*& holder, u16 kind) {
  if (holder) EndHeldEffects(holder, kind);
  holder = nullptr;
}

}  // namespace light_pillars

// ---- ring pillar hit ----------------------------------------------------

void RunRingPillarHit(GameObject* o) {
  using namespace light_pillars;
  LightEffect* e = LightView(o);
  RingBandParams& b = e->band;
  s16& t = e->step2;
  s16& v = e->value[0];
  GameObject*& unit = e->link;
  // Step 2 is the last frame: the real unit is shown again, a burst matching the pillar kind is
  // spawned and the object and map tint are released.
  if (o->step == 2) {
    if (unit) Drawn(unit)->hidden = 0;
    // The burst ends the handshake; one lost to a full pool ends it here.
    GameObject* burst = SpawnHandshakeChild(o, o->kind == KIND_RING_PILLAR_DEFEAT ? KIND_BURST_DEFEAT_A : KIND_BURST_HIT_A,
                                            &effectDone, 1u);
    ObjectView<BurstEffect>(burst)->palette = 3;
    o->kind = 0;
    NeutralMapTint();
    return;
  }
  if (o->step == 0) {
    // A dummy unit means nothing stands on the tile; the effect ends with no burst spawned.
    unit = SnapToUnit(o);
    if (IsDummyObject(unit)) {
      unit = nullptr;
      return EndLightEffect(o, true);  // no burst will end the handshake
    }
    // The real unit stays hidden while the pillar runs; a shaken copy is drawn in its place below.
    Drawn(unit)->hidden = 1;
    StartScroll();
    SetUpBand(&b, o, 1024, 16, 2, 208, 3);
    SetBandColour(&b, 8);
    b.radiusA = b.radiusB = 12;
    // v is the scroll row (160 at rest) and t the countdown: sub 0 lasts from 128 to 32 and sub 1
    // from 32 to 0.
    v = 160;
    t = 128;
    e->sub = 0;
    o->step = 1;
  } else if (e->sub == 0) {
    // The radius closes 1/16 of its gap to 192 each frame; from 12 it becomes 12 + (180 >> 4) =
    // 23.
    b.radiusA = b.radiusB = static_cast<s16>(b.radiusA + ((192 - b.radiusA) >> 4));
    SetBandColour(&b, b.colour.r + ((64 - b.colour.r) >> 3));
    // (8 * t) % 32 is 0, 24, 16, 8 for t = 128, 127, 126, 125, so the band steps through rows 160,
    // 136, 144, 152 and repeats.
    v = static_cast<s16>(160 - (8 * t) % 32);
  } else if (e->sub == 1) {
    // The arithmetic shift rounds down, so the radius still falls by 1 when small: 12 becomes 11,
    // 1 becomes 0, and 0 stays 0.
    b.radiusA = b.radiusB = static_cast<s16>(b.radiusA + ((-b.radiusA) >> 4));
    SetBandColour(&b, b.colour.r + ((255 - b.colour.r) >> 3));
    v = static_cast<s16>(160 - (8 * t) % 32);
    // The palette cycles through 3, 4 and 5 as t counts down.
    b.palette = static_cast<s16>(t % 3 + 3);
  } else {
    // Step 2 runs on the next frame; this frame still draws the unit's copy.
    o->step = 2;
  }
  if (e->sub == 0) {
    ScrollTo(v);
    DrawRingBand(&b);
    // Each tint byte closes 1/16 of its gap to 16; e.g. 128 becomes 128 - 7 = 121.
    for (u8& c : gMapTint) c = static_cast<u8>(c - ((c - 16) >> 4));
    if (t % 2 == 0) {
      // Shifting and masking keeps the angle within one turn, 0..4095.
      const int a = (ConsoleRand() >> 2) & 4095;
      GameObject* s = SpawnObject();
      s->kind = KIND_PILLAR_SPARK;
      s->x = static_cast<s16>(o->x + TrigScale(rcos(a), 128));
      s->z = static_cast<s16>(o->z + TrigScale(rsin(a), 128));
      s->y = LightGroundOf(o);
      // t is the spark's rise per frame (32..63 for non-negative random values) and radius its end
      // height, 2048 above the ground; RunPillarSpark reads both.
      LightView(s)->t = static_cast<s16>(32 + (ConsoleRand() >> 2) % 32);
      LightView(s)->radius = static_cast<s16>(s->y + 2048);
    }
    // Sub 0 lasts 96 frames, until t has fallen from 128 to 32.
    if (--t <= 32) e->sub = 1;
  } else if (e->sub == 1 && o->step == 1) {
    ScrollTo(v);
    DrawRingBand(&b);
    if (--t <= 0) e->sub = 2;
  }
  // The unit shakes inside the band: a copy of it, refreshed every frame.
  if (GameObject* now = LightUnitOnTile(o)) unit = now;
  Drawn(unit)->hidden = 1;
  GameObject* copy = CopyForDraw(unit);
  // The copy's x jitters by -32..32 about the unit for non-negative random values; y copies the
  // unit and z is left as copied.
  copy->x = static_cast<s16>(unit->x - 32 + ConsoleRand() % 65);
  copy->y = unit->y;
  if (OtToken* ot = FrameTable()) DrawBillboard(ot, copy, 0);
  FreeCopy(copy);
  // The thin pillar shows only during sub 0, its half-height falling from 64 to 16 as t runs down.
  if (t >= 32 && t <= 128) DrawThinPillar(o, t);
}

void RunPillarSpark(GameObject* o) {
  LightEffect* e = LightView(o);
  if (o->step == 0) {
    Drawn(o)->animData = light_pillars::kSparkFrames;
    o->step = 1;
  }
  // The spark rises by its own speed until it passes the end height set by its spawner.
  o->y = static_cast<s16>(o->y + e->t);
  StepAnimation(o);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  if (o->y > e->radius) o->kind = 0;
}

// ---- rising column ------------------------------------------------------

void RunRisingColumn(GameObject* o) {
  using namespace light_pillars;
  LightEffect* e = LightView(o);
  RingBandParams& b = e->band;
  // h is how far the band's top has risen above the object.
  s16& h = e->t;
  if (o->step == 0) {
    h = 0;
    // At 32 per frame h reaches 1024 in 32 frames and then stays.
    e->speed = 32;
    StartScroll();
    SetUpBand(&b, o, 0, 16, 2, 208, 0);
    b.colourFlag = 1;
    b.radiusA = b.radiusB = 2;
    o->step = 1;
  }
  // The radius closes 1/16 of its gap to 192 each frame, starting from 2.
  b.radiusA = b.radiusB = static_cast<s16>(b.radiusA + ((192 - b.radiusA) >> 4));
  if (h < 1024) h = static_cast<s16>(h + e->speed);
  b.b.vy = static_cast<s16>(o->y + h);
  SetBandColour(&b, 64);
  DrawRingBand(&b);
  // step2 is never set here, so its starting value, the column's lifetime, comes from whoever
  // spawned it; the max keeps the row from going past 160 once step2 goes below 0.
  ScrollTo(160 - (15 * std::max<int>(e->step2, 0)) % 32);
  // A column spawned with step2 at 0 is freed after a single frame.
  if (--e->step2 < 1) o->kind = 0;
}

// ---- stone pillar, stones and stone fall --------------------------------

void RunStonePillar(GameObject* o) {
  using namespace light_pillars;
  LightEffect* e = LightView(o);
  if (o->step == 0) {
    if (!OnUnitGround(o)) return EndLightEffect(o, true);
    e->holder = nullptr;
    e->radius = 0;
    e->sub = 0;
    e->t = 0;
    o->step = 1;
  }
  // The pillar is drawn before the phase changes, so a radius gone negative below is never drawn.
  DrawPillar(o, e->radius, 2560, 1);
  // The camera pulls back 2 and turns 16 each frame for the whole effect; pitch rises more slowly
  // while the stones fly.
  CamDistance() += 2;
  CamYaw() = static_cast<s16>(CamYaw() + 16);
  CamPitch() = static_cast<s16>(CamPitch() + (e->sub == 2 ? 2 : 4));
  switch (e->sub) {
    case 0:
      e->radius = static_cast<s16>(e->radius + 8);
      // Growing 8 per frame, the radius reaches 192 after 24 frames.
      if (e->radius >= 192) e->radius = 192, e->sub = 1;
      break;
    case 1:
      // Stones are spawned once; if no holder was free, the pillar runs on without them.
      e->holder = SpawnStones(o, 0);
      e->sub = 2;
      break;
    case 2:
      if (++e->t >= 90) e->sub = 3;
      break;
    default:
      // From 192 the radius shrinks 8 per frame, and on the frame it drops below 0 the stones and
      // the pillar end together.
      e->radius = static_cast<s16>(e->radius - 8);
      if (e->radius < 0) {
        EndHolder(e->holder, KIND_STONE);
        EndLightEffect(o, true);
      }
      break;
  }
}

void RunStone(GameObject* o) {
  LightEffect* e = LightView(o);
  // Variant 0 stones rise from the ground; other variants fall onto it.
  const s16 variant = e->value[0];
  s16& delay = e->value[2];
  // On STEP_END the picture is freed only if its record still holds a sprite object, so a slot
  // taken by another kind is left alone.
  if (o->step == STEP_END) {
    if (e->child && e->child->kind == KIND_SPRITE_OBJECT) e->child->kind = 0;
    o->kind = 0;
    return;
  }
  if (o->step == 0) {
    // The stone takes its owner's position once; later frames never follow the owner.
    if (const GameObject* owner = e->link) o->x = owner->x, o->y = owner->y, o->z = owner->z;
    e->child = KeptObject(SpawnAt(o, KIND_SPRITE_OBJECT));
    if (!e->child) {
      o->kind = 0;  // no room for its picture: the stone is simply missing
      return;
    }
    Drawn(e->child)->animData = light_pillars::kSparkFrames;
    delay = 0;
    o->step = 1;
  }
  // Each flight picks fresh values: variant 0 climbs t from 0 to 2048 at 50..129 per frame, other
  // variants drop from 1024 to 0 at 80..199 per frame.
  if (o->step == 1) {
    if (variant == 0) {
      e->value[3] = 0, e->value[4] = 2048;
      e->speed = static_cast<s16>(50 + ConsoleRand() % 80);
    } else {
      e->value[3] = 1024, e->value[4] = 0;
      e->speed = static_cast<s16>(-(80 + ConsoleRand() % 120));
    }
    e->angle = static_cast<s16>(ConsoleRand() % 4096);
    // Each flight lands at a new angle and at 32..191 from the centre (for non-negative random
    // values).
    e->radius = static_cast<s16>(32 + ConsoleRand() % 160);
    e->t = e->value[3];
    Drawn(e->child)->animStarted = 0;
    Drawn(e->child)->animState = 1;
    o->step = 2;
  }
  if (o->step == 2) {
    // The stone waits value[1] frames before each flight; the counter resets so every flight waits
    // again.
    if (delay != e->value[1]) {
      ++delay;
      return;
    }
    delay = 0;
    o->step = 3;
  }
  GameObject* c = e->child;
  // The picture sits at the flight's angle and radius around the stone, t above it.
  c->x = static_cast<s16>(o->x + e->radius * rcos(e->angle) / 4096);
  c->z = static_cast<s16>(o->z + e->radius * rsin(e->angle) / 4096);
  c->y = static_cast<s16>(o->y + e->t);
  StepAnimation(c);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, c, 0);
  e->t = static_cast<s16>(e->t + e->speed);
  // On reaching the end height the stone returns to step 1 and flies again, so stones run until
  // their holder ends them; each landing of a falling stone shakes the camera.
  if (variant == 0 && e->t >= e->value[4]) {
    o->step = 1;
  } else if (variant != 0 && e->t <= e->value[4]) {
    o->step = 1;
    SpawnCameraShake(1);
  }
}

void RunStoneFall(GameObject* o) {
  using namespace light_pillars;
  LightEffect* e = LightView(o);
  if (o->step == 0) {
    if (!OnUnitGround(o)) return EndLightEffect(o, true);
    e->holder = SpawnStones(o, 1);
    e->t = 0;
    // Only step 0 is tested, so any other step value just lets the timer run.
    o->step = 2;
  }
  // The burst kind is offset by value[0], and its x and z are rounded down to multiples of 256;
  // e.g. x = 935 becomes 768.
  if (e->t == 5) {
    GameObject* burst = SpawnObject();
    burst->kind = static_cast<u16>(KIND_BURST_HIT_C + e->value[0]);
    burst->x = static_cast<s16>(o->x & ~0xFF);
    burst->z = static_cast<s16>(o->z & ~0xFF);
  }
  // With value[0] at 0 the fall lasts 59 frames, otherwise 97.
  if (e->t >= (e->value[0] == 0 ? 59 : 97)) {
    EndHolder(e->holder, KIND_STONE);
    EndLightEffect(o, true);
    return;
  }
  ++e->t;
}

void RunStoneFallRelay(GameObject* o) {
  GameObject* fall = SpawnHandshakeChild(o, KIND_STONE_FALL, &effectDone, 1u);
  // value[0] = 2 picks the burst two kinds past KIND_BURST_HIT_C and the 97-frame length; a dummy
  // child is left untouched.
  if (!IsDummyObject(fall)) LightView(fall)->value[0] = 2;
  o->kind = 0;
}

// ---- sparkle pillar -----------------------------------------------------

void RunSparklePillar(GameObject* o) {
  using namespace light_pillars;
  LightEffect* e = LightView(o);
  // q drives the pillar's radius, w the ground figure's swing and second the wait in sub 3.
  s16& q = e->angle;
  s16& w = e->value[0];
  s16& second = e->value[1];
  if (o->step == 0) {
    if (!OnUnitGround(o)) return EndLightEffect(o, true);
    q = w = second = 0;
    e->t = 0;
    e->sub = 1;
    o->step = 1;
  }
  int r = 192;
  switch (e->sub) {
    case 1:
      // The radius follows a quarter sine to 192; at 42 per frame q passes 1024 after 25 frames,
      // while the map tint darkens by 4 a frame down to about 32.
      r = rsin(q) * 192 / 4096;
      q = static_cast<s16>(q + 42);
      if (gMapTint[0] > 32) AddMapTint(-4);
      if (q >= 1024) e->sub = 2, q = 0;
      break;
    case 2:
      e->holder = SpawnEffectHolder();  // sparkles end only when told: none without it
      for (int i = 0; e->holder && i < 10; ++i) {
        GameObject* s = SpawnAt(o, KIND_RISING_SPARKLE);
        LightView(s)->link = e->link;
        HoldEffect(e->holder, s);
      }
      e->sub = 3;
      break;
    case 3:
      // Sub 3 lasts 43 frames, until second passes 1024 in steps of 24.
      second = static_cast<s16>(second + 24);
      if (second >= 1024) e->sub = 4;
      break;
    case 4:
      // After 90 more frames q is set to 1024 so the shrinking phase retraces the growth.
      if (++e->t >= 90) q = 1024, e->sub = 5;
      break;
    default:
      q = static_cast<s16>(q - 42);
      // 3 / 64 equals 192 / 4096, the same scale as sub 1; once q passes 0 the sine turns
      // non-positive and r drops below 1, which ends the effect.
      r = rsin(q) * 3 / 64;
      if (gMapTint[0] <= 127) AddMapTint(4);
      break;
  }
  // The ground figure: a flat square swinging through a whole turn.
  if (OtToken* ot = FrameTable()) {
    const int th = rsin(w);
    LightQuad f(131, 4, 4);
    f.d->depthBias = -1;
    // Corners at 0, 90, 270 and 180 degrees keep the order DrawPillar uses: the first two share an
    // edge and the last two the opposite one.
    const int corner[4] = {0, 1024, 3072, 2048};
    for (int i = 0; i < 4; ++i)
      f.Corner(i, o->x + TrigScale(r, rcos(th + corner[i])), o->y, o->z + TrigScale(r, rsin(th + corner[i])));
    f.At(o->x, o->y, o->z);
    const s32 mark = QuadMark();
    DrawCornerQuadBiasedIfShown(ot, &f.o);
    RecolourLinkedQuad(mark, 255);
  }
  w = static_cast<s16>(w + 48);
  // Sub 3 draws both pillars, one blended with 0 and one with 1; earlier subs only the first,
  // later only the second.
  if (e->sub <= 3) DrawPillar(o, r, 1024, 0);
  if (e->sub >= 3) DrawPillar(o, r, 1024, 1);
  if (e->sub == 5 && r < 1) {
    EndHolder(e->holder, KIND_RISING_SPARKLE);
    NeutralMapTint();
    EndLightEffect(o, true);
  }
}

// ---- sinking pillar and rune ring ---------------------------------------

void RunSinkingPillar(GameObject* o) {
  using namespace light_pillars;
  LightEffect* e = LightView(o);
  s16& q = e->angle;
  // s drives how far the first pillar sinks.
  s16& s = e->value[0];
  if (o->step == 0) {
    if (!OnUnitGround(o)) return EndLightEffect(o, true);
    // The rune ring is kept so it can be told to fade when the pillar ends.
    e->child = KeptObject(SpawnAt(o, KIND_RUNE_RING));
    q = s = 0;
    e->t = 0;
    e->sub = 1;
    o->step = 1;
  }
  switch (e->sub) {
    case 1: {
      // The radius grows along a quarter sine to 160; at 32 per frame q passes 1024 after 32
      // frames.
      const int r = rsin(q) * 160 / 4096;
      DrawPillar(o, r, 1024, 0);
      q = static_cast<s16>(q + 32);
      if (q >= 1024) q = 0, e->sub = 2;
      break;
    }
    case 2:
      // The first pillar's height falls from 1024 towards 0 as s nears 1024, since rsin(1024) / 4
      // is 1024; the second stays full height.
      DrawPillar(o, 160, 1024 - rsin(s) / 4, 0);
      DrawPillar(o, 160, 1024, 1);
      s = static_cast<s16>(s + 24);
      if (s >= 1024) e->sub = 3;
      break;
    case 3:
      DrawPillar(o, 160, 1024 - rsin(s) / 4, 0);
      DrawPillar(o, 160, 1024, 1);
      // After 60 frames the pillar starts shrinking from q = 1024.
      if (++e->t >= 60) q = 1024, e->sub = 4;
      break;
    default:
      // 5 / 128 equals 160 / 4096, so the radius retraces sub 1, falling 24 steps per frame until
      // q passes 0.
      DrawPillar(o, rsin(q) * 5 / 128, 1024, 1);
      q = static_cast<s16>(q - 24);
      if (q < 0) {
        // The ring is told to fade only if the kept record is still a rune ring.
        if (e->child && e->child->kind == KIND_RUNE_RING) LightView(e->child)->value[2] = STEP_END;
        EndLightEffect(o, true);
      }
      break;
  }
}

void RunRuneRing(GameObject* o) {
  LightEffect* e = LightView(o);
  // b is the ring's grey level, drawn clamped to 0..255.
  s16& b = e->t;
  if (o->step == 0) {
    b = 0;
    e->sub = 1;  // rising
    o->step = 1;
  }
  if (OtToken* ot = FrameTable()) {
    for (int pass = 0; pass < 2; ++pass) {
      // Every segment is drawn twice, each pass with its own palette and blend.
      LightQuad q(0, pass == 0 ? 3 : GHOST_PALETTE, pass == 0 ? 2 : 3);
      for (int k = 0; k < 12; ++k) {
        // Segment k spans angles value[0] + 340k to 340 more, between radius 170 (inner corners)
        // and 256 (outer).
        const int a0 = e->value[0] + 340 * k, a1 = a0 + 340;
        // Each of the 12 segments uses its own sprite, 137 to 148.
        q.d->spriteId = static_cast<s16>(137 + k);
        q.Corner(0, o->x + TrigScale(256, rcos(a0)), o->y, o->z + TrigScale(256, rsin(a0)));
        q.Corner(1, o->x + TrigScale(256, rcos(a1)), o->y, o->z + TrigScale(256, rsin(a1)));
        q.Corner(2, o->x + TrigScale(170, rcos(a0)), o->y, o->z + TrigScale(170, rsin(a0)));
        q.Corner(3, o->x + TrigScale(170, rcos(a1)), o->y, o->z + TrigScale(170, rsin(a1)));
        q.At(o->x, o->y, o->z);
        const s32 mark = QuadMark();
        DrawCornerQuadAveraged(ot, &q.o);
        RecolourLinkedQuad(mark, static_cast<u8>(std::clamp<int>(b, 0, 255)));
      }
    }
  }
  // Once told to end, the ring fades 8 per frame and is freed as soon as b goes below 0.
  if (e->value[2] == STEP_END) {
    b = static_cast<s16>(b - 8);
    if (b < 0) o->kind = 0;
    return;
  }
  // Without that signal the ring pulses, rising 8 per frame to 128 and falling back to 0; a
  // non-zero value[1] frees it at the bottom of a pulse.
  if (e->sub == 1) {
    b = static_cast<s16>(b + 8);
    if (b >= 128) e->sub = 0;
  } else {
    b = static_cast<s16>(b - 8);
    if (b <= 0) {
      b = 0;
      if (e->value[1] != 0) {
        o->kind = 0;
        return;
      }
      e->sub = 1;
    }
  }
}

}  // namespace KS_EDITION_NS
