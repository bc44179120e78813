// Casts that change the whole scene: the darkening ring and its motes, the
// spiralling walls, the screen spinner and the map wobble it starts, and
// the unit split.
#include <cstdlib>

#include "host/start/kernel.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/effects/light_bands.h"
#include "logic/render/animation.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "logic/render/camera_pose.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace map_tint_casts {

// Handed to StepAnimation as each ring mote's animData.
constexpr s16 kMoteFrames[] = {5, 100, 2, 101, 2, 102, 2, 103, 2, 104, 2, 103, 2, 102, 2, 101, 2, 0, 1};
// Set as each wall segment's animData on its first frame.
constexpr s16 kWallFrames[] = {0, 105, 2, 106, 2, 107, 2, 108, 2, 109, 2, 110, 2, 111, 2, 112, 2, 0, 1};
// Centre point the spinner's flat quads are placed around.
constexpr int kCentreX = 160, kCentreY = 120;
// 45°, 135°, -45° and -135° from spin: the four corners of a square, ordered so corners 0 and 1
// share one sine sign and corners 2 and 3 the other.
constexpr int kCornerAngles[4] = {512, 1536, -512, -1536};

// Spawns 32 motes, one every 128 of angle, each moving outward at speed 32 in x and z and living
// 64 ticks.
void SpawnMoteRound(const GameObject* o) {
  for (int a = 0; a < 4096; a += 128) {
    GameObject* m = SpawnAt(o, KIND_RING_MOTE);
    MovingPiece* p = ObjectView<MovingPiece>(m);
    p->velocity[0] = static_cast<s16>(TrigScale(rcos(a), 32));
    p->velocity[2] = static_cast<s16>(TrigScale(rsin(a), 32));
    m->tick = 64;
  }
}

// A quad flat on the screen, its corners at the four corner angles from
// `spin` around (cx, cy), `reach` from the centre.
void DrawSpinQuad(LightQuad* q, int cx, int cy, int spin, int reach) {
  for (int i = 0; i < 4; ++i) {
    // Each corner is an x, y pair, two values per corner, on the flat quad plane.
    q->d->corners[2 * i] = static_cast<s16>(cx + TrigScale(rcos(kCornerAngles[i] + spin), reach));
    q->d->corners[2 * i + 1] = static_cast<s16>(cy + TrigScale(rsin(kCornerAngles[i] + spin), reach));
  }
  if (OtToken* ot = FrameTable()) DrawFlatQuad(ot, &q->o);
}

// Moves each channel a sixteenth of the way toward `toward`; from 128 toward 64 the first step is
// -4. The arithmetic shift lets a channel above the target reach it, but a channel below stops up
// to 15 short, because (toward - c) >> 4 is then 0.
void EaseTint(int toward) {
  for (u8& c : gMapTint) c = static_cast<u8>(c + ((toward - c) >> 4));
}

}  // namespace map_tint_casts

// ---- darkening ring -----------------------------------------------------

void RunDarkeningRing(GameObject* o) {
  using namespace map_tint_casts;
  LightEffect* e = LightView(o);
  s16& counter = e->t;
  if (o->step == 0) {
    // A dummy unit gives the ring nothing to centre on, so the effect ends at once.
    if (IsDummyObject(SnapToUnit(o))) return EndLightEffect(o, true);
    e->radius = 16;
    counter = 1;
    // Step 0 counts as the first of 32 darkening frames: counter starts at 1, and step 1 stops
    // when it reaches 32.
    AddMapTint(-2);
    CamDistance() += 4;
    o->step = 1;
    return;
  }
  if (o->step == 1) {
    AddMapTint(-2);
    CamDistance() += 4;
    if (++counter >= 32) o->step = 2;
    return;
  }
  if (o->step == 2) {
    // Step 2 spawns the first round of motes and falls straight into step 3.
    SpawnMoteRound(o);
    counter = 0;
    o->step = 3;
  }
  if (o->step == 3) {
    CamDistance() += 4;
    CamPitch() = static_cast<s16>(CamPitch() + 2);
    CamYaw() = static_cast<s16>(CamYaw() + 3);
    // Past 508, the ring restarts from 0 with a new round of motes; that frame draws nothing and
    // is not counted.
    if (e->radius > 508) {
      SpawnMoteRound(o);
      e->radius = 0;
      return;
    }
    // The radius grows by 4 plus a sixteenth of the gap to 508: 16 → 50 → 82.
    e->radius = static_cast<s16>(e->radius + 4 + ((508 - e->radius) >> 4));
    DrawFlatRing(o, e->radius, 16, (512 - e->radius) >> 1);
    // 128 counted ring frames raise effectDone; the ring then stops drawing and step 4 runs.
    if (++counter > 127) {
      effectDone = 1;
      counter = 0;
      o->step = 4;
    }
    return;
  }
  // Step 4 undoes the darkening with 32 steps of +2 against the earlier 32 of -2, then
  // NeutralMapTint sets the exact neutral tint.
  AddMapTint(2);
  if (++counter >= 32) {
    NeutralMapTint();
    o->kind = 0;
  }
}

void RunRingMote(GameObject* o) {
  MovingPiece* p = ObjectView<MovingPiece>(o);
  if (o->step == 0) {
    Drawn(o)->animData = map_tint_casts::kMoteFrames;
    Drawn(o)->palette = 3;
    o->step = 1;
  }
  StepAnimation(o);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  o->x = static_cast<s16>(o->x + p->velocity[0]);
  o->y = static_cast<s16>(o->y + p->velocity[1]);
  o->z = static_cast<s16>(o->z + p->velocity[2]);
  // Velocity gains acceleration after the move, so the change shows from the next frame.
  for (int i = 0; i < 3; ++i) p->velocity[i] = static_cast<s16>(p->velocity[i] + p->acceleration[i]);
  o->tick = static_cast<u16>(o->tick - 1);
  // tick is read as signed, so a mote spawned with tick 0 wraps to -1 and is freed at once instead
  // of living 65535 frames.
  if (static_cast<s16>(o->tick) <= 0) o->kind = 0;
}

// ---- spiralling walls ---------------------------------------------------

void RunSpiralWalls(GameObject* o) {
  using namespace map_tint_casts;
  LightEffect* e = LightView(o);
  if (o->step == 0) {
    // The ground height under the spot becomes the walls' base.
    o->y = LightGroundOf(o);
    // Both emitters are kept so that step 3 can free them; they never end on their own.
    e->child = KeptObject(SpawnAt(o, KIND_WALL_EMITTER));
    e->child2 = KeptObject(SpawnAt(o, KIND_WALL_EMITTER_BACK));
    e->t = 0;
    o->step = 1;
    return;
  }
  if (o->step == 3) {
    NeutralMapTint();
    // The kind check skips an emitter whose slot has since been freed or reused.
    for (GameObject* em : {e->child, e->child2})
      if (em && (em->kind == KIND_WALL_EMITTER || em->kind == KIND_WALL_EMITTER_BACK)) em->kind = 0;
    return EndLightEffect(o, true);
  }
  // Steps 1 and 2 both steer the camera: the look-at eases toward the spot, distance moves a
  // sixteenth of the way to 768, and yaw turns by -8.
  EaseLookAt(o->x, o->y, o->z, 4);
  CamDistance() += (768 - CamDistance()) >> 4;
  CamYaw() = static_cast<s16>(CamYaw() - 8);
  if (o->step == 1) {
    // 32 frames of EaseTint(64).
    EaseTint(64);
    if (++e->t >= 32) o->step = 2, e->t = 0, e->value[0] = 0;
    return;
  }
  s16& red = e->value[0];
  // Red restarts at 0 and climbs 2 a frame, capping at 255 after 128 frames, while green and blue
  // keep their eased value; step 2 lasts 160 frames.
  red = static_cast<s16>(red + 2 > 255 ? 255 : red + 2);
  gMapTint[0] = static_cast<u8>(red);
  if (++e->t >= 160) o->step = 3;
}

void RunWallEmitter(GameObject* o) {
  LightEffect* e = LightView(o);
  const bool forward = o->kind == KIND_WALL_EMITTER;
  if (o->step == 0) {
    // The back emitter starts 512 further out, so the two spirals are offset along the radius.
    e->radius = static_cast<s16>(forward ? 0 : 512);
    e->value[0] = 0;  // amplitude phase
    o->step = 1;
  }
  // radius climbs 8 a frame and wraps to 0 past 1536; the two emitters turn in opposite directions
  // at 96 a frame.
  e->radius = static_cast<s16>(e->radius + 8);
  if (e->radius > 1536) e->radius = 0;
  e->angle = static_cast<s16>(e->angle + (forward ? 96 : -96));
  // Phase 0..2047 maps to angles 3072..5119, so rcos runs 0 → 4096 → 0 and amplitude rises to 1200
  // and back, never going negative.
  e->value[0] = static_cast<s16>((e->value[0] + 280) & 2047);
  const int amplitude = TrigScale(rcos((e->value[0] + 3072) & 4095), 1200);
  // One segment is spawned every frame, copying angle, radius and amplitude into its t, radius and
  // angle fields, so later emitter changes do not move it.
  GameObject* seg = SpawnAt(o, KIND_WALL_SEGMENT);
  LightEffect* s = LightView(seg);
  s->t = e->angle;
  s->radius = e->radius;
  s->angle = static_cast<s16>(amplitude);
}

void RunWallSegment(GameObject* o) {
  LightEffect* e = LightView(o);
  SpriteDrawFields* d = Drawn(o);
  s16& rise = e->value[1];
  // Places corner i at `radius` from the centre along angle a; z subtracts the sine.
  auto corner = [&](int i, int a, int y) {
    d->corners[i * 3] = static_cast<s16>(o->x + TrigScale(e->radius, rcos(a)));
    d->corners[i * 3 + 1] = static_cast<s16>(o->z - TrigScale(e->radius, rsin(a)));
    d->corners[i * 3 + 2] = static_cast<s16>(y);
  };
  // Step 2 frees the segment on the frame after its flat final draw.
  if (o->step == 2) {
    o->kind = 0;
    return;
  }
  if (o->step == 0) {
    d->blend = 1;
    d->animData = map_tint_casts::kWallFrames;
    // Corners alternate between t - 128 and t + 128, all at ground height.
    for (int i = 0; i < 4; ++i) corner(i, e->t + (i % 2 == 0 ? -128 : 128), o->y);
    rise = 0;
    o->step = 1;
  }
  // rise goes up 48 a frame to 2016 over 42 frames; its angle, 3072 + rise, makes the top climb to
  // the full amplitude near rise 1024 and fall back.
  if (rise + 48 <= 2048) {
    rise = static_cast<s16>(rise + 48);
    const int top = o->y + TrigScale(e->angle, rcos((rise + 3072) & 4095));
    corner(0, e->t - 128, top);
    corner(1, e->t + 128, top);
  } else {
    corner(0, e->t - 128, o->y);
    corner(1, e->t + 128, o->y);
    o->step = 2;
  }
  StepAnimation(o);
  if (OtToken* ot = FrameTable()) DrawCornerQuadIfShown(ot, o);
}

// ---- screen spinner and map wobble --------------------------------------

void RunScreenSpinner(GameObject* o) {
  using namespace map_tint_casts;
  LightEffect* e = LightView(o);
  s16& n = e->t;
  if (o->step == 2) {
    NeutralMapTint();  // nothing else would put the map's colour back
    o->kind = 0;
    return;
  }
  if (o->step == 0) {
    n = 0;
    e->sub = 0;
    o->step = 1;
  }
  int r = 64;
  // In sub 0, until n reaches 32, r grows by rsin(32n) toward 64 while the tint eases toward 32.
  // Sub 1 holds r at 64 until n 96. Sub 2 shrinks r back toward 0 by n 128 while the tint eases
  // back toward 128.
  if (e->sub == 0) {
    r = TrigScale(rsin(32 * n), 64);
    EaseTint(32);
    if (n > 31) e->sub = 1;
  } else if (e->sub == 1) {
    if (n > 95) e->sub = 2;
  } else {
    r = TrigScale(rsin(-32 * n), 64);
    EaseTint(128);
  }
  // s turns the big quad a full turn every 64 frames: (n & 63) × 64.
  const int s = (n & 63) * 64;
  LightQuad big(247, 4, 2);
  DrawSpinQuad(&big, kCentreX, kCentreY, s, r);
  LightQuad small(137, 4, 2);
  // Three rings of 16 small quads, each ring 1.5 times the last and turning the other way; with r
  // 64 the rings sit 64, 96 and 144 out with reaches 16, 24 and 36.
  int rho = r, sigma = -s;
  for (int ring = 0; ring < 3; ++ring) {
    for (int k = 0; k < 16; ++k) {
      const int a = sigma + 256 * k;
      // Sprite ids cycle through 137..144 around each ring.
      small.d->spriteId = static_cast<s16>(137 + (k & 7));
      DrawSpinQuad(&small, kCentreX + TrigScale(rcos(a), rho), kCentreY + TrigScale(rsin(a), rho), a, rho >> 2);
    }
    rho += rho >> 1;
    sigma = -sigma;
  }
  CamDistance() += (512 - CamDistance()) >> 4;
  // The wobble starts once, on the frame sub 2 begins, and is handed effectDone and 1 through
  // SpawnHandshakeChild.
  if (n == 96) {
    const GameObject at{};
    SpawnHandshakeChild(&at, KIND_MAP_WOBBLE, &effectDone, 1u);
  }
  // After 128 frames, step 2 restores the tint and frees the spinner on the next call.
  if (++n >= 128) o->step = 2;
}

void RunMapWobble(GameObject* o) {
  LightEffect* e = LightView(o);
  s16& k = e->t;
  s16& lookY = e->value[0];
  if (o->step == 0) {
    // The camera height from before the wobble is kept so it can be eased back to.
    lookY = MapCamera.camPos.vy;
    gState.mapScaleEn = 1;
    k = 0;
    o->step = 1;
  }
  if (o->step == 1) {
    // a is 0 at k 0, 64 and 128 and 2048 at k 32 and 96, so the wobble swells twice; over the 128
    // frames the x and z scales swing 8 times and y 4 times around 2048.
    const int a = std::abs(TrigScale(rsin(32 * k), 2048));
    mapScaleX = 2048 + TrigScale(rsin(256 * k), a);
    mapScaleY = 2048 + TrigScale(rsin(128 * k), a);
    mapScaleZ = 2048 + TrigScale(rcos(256 * k), a);
    CamDistance() += (512 - CamDistance()) >> 4;
    // Camera height follows mapScaleY >> 8, at most 16 from the kept value.
    MapCamera.camPos.vy = static_cast<s16>(lookY + (mapScaleY >> 8));
    CamYaw() = static_cast<s16>(CamYaw() + 32);
    if (++k >= 128) k = 0, o->step = 2;
    return;
  }
  if (o->step == 2) {
    // Each of 32 frames closes an eighth of the gap to 4096 for all three scales and to the kept
    // camera height.
    for (s32* s : {&mapScaleX, &mapScaleY, &mapScaleZ}) *s += (4096 - *s) >> 3;
    MapCamera.camPos.vy = static_cast<s16>(MapCamera.camPos.vy + ((lookY - MapCamera.camPos.vy) >> 3));
    if (++k >= 32) o->step = 3;
    return;
  }
  // Exact values are written at the end because the easing may stop short of them.
  mapScaleX = mapScaleY = mapScaleZ = 4096;
  gState.mapScaleEn = 0;
  EndLightEffect(o, true);
}

// ---- unit split ---------------------------------------------------------

void RunUnitSplit(GameObject* o) {
  LightEffect* e = LightView(o);
  s16& m = e->t;
  if (o->step == 2) {
    if (e->link) Drawn(e->link)->hidden = 0;
    return EndLightEffect(o, true);
  }
  if (o->step == 0) {
    GameObject* unit = SnapToUnit(o);
    if (IsDummyObject(unit)) return EndLightEffect(o, true);
    // The unit is hidden while its image is drawn in two pieces, and shown again in step 2.
    e->link = unit;
    Drawn(unit)->hidden = 1;
    // m counts from 32 down to 1, one per drawn frame, and then step 2 runs.
    m = 32;
    o->step = 1;
  }
  OtToken* ot = FrameTable();
  if (ot) {
    LightQuad q(208, 2, 0);
    q.d->shape = SHAPE_EFFECT;
    // The pieces are placed 4m from the object, so they move 4 a frame as m falls.
    q.At(o->x, o->y + 4 * m, o->z);
    // Slot 208 takes sprite 252's page, clut and rect, so both pieces show that image with changed
    // rects.
    gSpriteTpages[208] = gSpriteTpages[252];
    gSpriteTpageIndex[208] = gSpriteTpageIndex[252];
    gSpriteCluts[208] = gSpriteCluts[252];
    SpriteRect[208] = SpriteRect[252];
    // Upper piece: the rect loses m rows and the shape spans -16 to 16 - m, so at m 32 it has no
    // height and at m 1 it is nearly the full 32.
    SpriteRect[208].h = static_cast<u8>(SpriteRect[252].h - m);
    EffectShape() = SpriteShape{{{-16, -16, 0, 0}, {16, -16, 0, 0}, {-16, static_cast<s16>(16 - m), 0, 0},
                                 {16, static_cast<s16>(16 - m), 0, 0}}};
    DrawSpriteIfShown(ot, &q.o, 0);
    // Lower piece: the shape runs from 16 - m to 16, and the rect's v is moved down by 32 - m.
    EffectShape() = SpriteShape{
        {{-16, static_cast<s16>(16 - m), 0, 0}, {16, static_cast<s16>(16 - m), 0, 0}, {-16, 16, 0, 0}, {16, 16, 0, 0}}};
    SpriteRect[208].v = static_cast<u8>(SpriteRect[252].v + 32 - m);
    SpriteRect[208].h = 0;
    const s32 mark = QuadMark();
    DrawSpriteIfShown(ot, &q.o, 0);
    // Patched only when the draw actually added a primitive; its bottom corners, y2 and y3, are
    // set to 240.
    if (gPrimCount > mark) {
      POLY_FT4* p = &gPrimBuffer->prims[gPrimCount - 1];
      p->y2 = p->y3 = 240;
    }
  }
  if (--m < 1) o->step = 2;
}

}  // namespace KS_EDITION_NS
