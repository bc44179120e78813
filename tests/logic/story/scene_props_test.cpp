// The scene props, the sprite ring and the camera orbit on fixture maps: the
// obstacle drop, the prism's wait and glow, the map tint fades, the debris
// emitters, the standing props' views, the ring of flames closing in and
// fading, and the orbit's flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/effects/debris_puffs.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/sprites.h"
#include "logic/story/ambient_emitters.h"
#include "logic/story/map_objects.h"
#include "logic/story/scene_props.h"
#include "logic/story/sprite_ring.h"
#include "host/gpu/libgpu.h"
#include "tests/logic/render/capture_rig.h"

namespace KS_EDITION_NS {
namespace {

// Extends CaptureRig with spawns that set a link and with a kind count taken over the whole
// ObjectPool.
struct PropRig : CaptureRig {
  GameObject* Spawn(u16 kind, int x, int y, int z, GameObject* link = nullptr) {
    GameObject* o = CaptureRig::Spawn(kind, x, y, z);
    // The default null link clears the LinkedEffect link, so a prop spawned without an anchor
    // never points at a stale object.
    ObjectView<LinkedEffect>(o)->link = link;
    return o;
  }
  int Count(u16 kind) {
    int n = 0;
    for (const GameObject& g : ObjectPool) n += g.kind == kind;
    return n;
  }
};

// Takes every free slot but `keep` of the pool; the filler is freed by the test's end.
void FillPropPool(int keep) {
  while (CountFreeObjects() > keep) SpawnObject()->kind = KIND_SPRITE_OBJECT;
}

// Returns a reference to the stage event byte, so tests can both set it and read back what props
// write into it.
u8& PropStage() { return gState.mapEventBytes[MAP_EVENT_STAGE]; }

TEST(KS_EDITION_NAME(SceneProps), ObstacleDropsAtItsActorAndIsGone) {
  PropRig r;
  ASSERT_TRUE(r.Load("0 0 0\n0 0@1 0\nmesh\n")) << r.f.Error();
  GameObject* actor = r.f.Unit(1)->spriteObject;
  GameObject* drop = r.Spawn(KIND_OBSTACLE_DROP, 0, 0, 0, actor);
  r.f.Mark();
  r.f.RunFrames(1);
  EXPECT_EQ(drop->kind, 0);
  // FindKind is checked against the dummy object before its fields are read.
  const GameObject* post = FindKind(KIND_OBSTACLE_POST);
  ASSERT_FALSE(IsDummyObject(post));
  EXPECT_EQ(post->x, actor->x);
  EXPECT_EQ(post->z, actor->z);
}

TEST(KS_EDITION_NAME(SceneProps), PrismResetsTheStageWaitsAndGlowsFor151Frames) {
  PropRig r;
  // The map loads with the stage byte at 3, and the prism's first frame must set it back to 0.
  ASSERT_TRUE(r.Load("0 0\nstate mapEventBytes[0]=3\n")) << r.f.Error();
  GameObject* anchor = r.Spawn(KIND_SPRITE_OBJECT, 300, 10, 200);
  GameObject* prism = r.Spawn(KIND_SPINNING_PRISM, 0, 0, 0, anchor);
  auto quads = r.Frame();
  EXPECT_EQ(PropStage(), 0) << "a stage already set does not start the glow";
  EXPECT_EQ(prism->x, 300);
  EXPECT_EQ(prism->z, 200);
  EXPECT_EQ(quads.size(), 12u) << "six sides and six cap faces";
  // Only the anchor is left as a sprite object, so any record the prism takes for drawing is freed
  // in the same call.
  EXPECT_EQ(r.Count(KIND_SPRITE_OBJECT), 1) << "the drawing record is given back in the call";
  for (int i = 0; i < 20; ++i) r.Frame();
  // While the stage is 0 the prism waits and its phase stays 0.
  EXPECT_EQ(ObjectView<SceneProp>(prism)->phase, 0);
  PropStage() = 1;
  int frames = 0;
  std::vector<int> greys;
  // The prism frees itself when the glow ends; the 300-frame cap keeps a prism that never ends
  // from hanging the test.
  while (prism->kind == KIND_SPINNING_PRISM && frames < 300) {
    quads = r.Frame();
    ++frames;
    ASSERT_FALSE(quads.empty());
    for (const LinkedQuad& q : quads) EXPECT_EQ(q.quad->r0, quads[0].quad->r0) << "every face alike";
    greys.push_back(quads[0].quad->r0);
  }
  // 151 frames match a counter running from 30 to 180. The grey rises from 127 at 30 to 255 at 90,
  // then falls to 0 at 180.
  EXPECT_EQ(frames, 151);
  EXPECT_EQ(greys.front(), 127) << "half brightness at counter 30";
  EXPECT_EQ(greys[60], 255) << "full at counter 90";
  EXPECT_EQ(greys.back(), 0) << "none at counter 180";
}

TEST(KS_EDITION_NAME(SceneProps), AGlowingPrismOutOfViewRecoloursNoOtherQuad) {
  PropRig r;
  ASSERT_TRUE(r.Load("0 0\n")) << r.f.Error();
  GameObject* other = r.Spawn(KIND_SPRITE_OBJECT, 256, 0, 256);
  Drawn(other)->spriteId = 67;
  // At z -20000 every prism face is culled, so the glow has no quad of its own to colour.
  GameObject* prism = r.Spawn(KIND_SPINNING_PRISM, 256, 0, -20000);  // far behind the camera
  r.Frame();
  PropStage() = 1;
  // The other sprite is drawn into the ordering table before the prism runs, so its quad is there
  // for the check that the glow leaves it at 128.
  StartCaptureFrame();
  DrawSpriteIfShown(gPrimBuffer->ot, other, 0);
  r.f.RunFrames(1);
  EXPECT_EQ(ObjectView<SceneProp>(prism)->phase, 1);
  const auto quads = CaptureOt(gPrimBuffer->ot);
  ASSERT_EQ(quads.size(), 1u) << "every face culled";
  EXPECT_EQ(quads[0].quad->r0, 128);
}

TEST(KS_EDITION_NAME(SceneProps), PrismAndEmittersOnAFullPoolLeaveTheSpareAlone) {
  PropRig r;
  ASSERT_TRUE(r.Load("0 0\n")) << r.f.Error();
  GameObject* prism = r.Spawn(KIND_SPINNING_PRISM, 256, 0, 128);
  GameObject* emitter = r.Spawn(KIND_DEBRIS_EMITTER + 2, 128, 0, 128);
  // Leaving no free slot forces every spawn the prism or the emitter tries to fail.
  FillPropPool(0);
  const auto quads = r.Frame();
  EXPECT_TRUE(quads.empty());
  // A failed spawn must not write into gDummyObject, and neither prop frees itself because of it.
  EXPECT_EQ(gDummyObject.kind, 0) << "nothing written into the spare object";
  EXPECT_EQ(prism->kind, KIND_SPINNING_PRISM);
  EXPECT_EQ(emitter->kind, KIND_DEBRIS_EMITTER + 2);
}

TEST(KS_EDITION_NAME(SceneProps), MapTintFadesTwoAFrameToItsEnd) {
  struct Case {
    u16 kind;
    u8 from;
    int frames;  // calls until it is freed
    u8 to;
  } cases[] = {
      {KIND_MAP_TINT_RAISE, 127, 1, 128}, {KIND_MAP_TINT_LOWER, 1, 1, 0},   {KIND_MAP_TINT_LOWER, 128, 64, 0},
      {KIND_MAP_TINT_RAISE, 0, 64, 128},  {KIND_MAP_TINT_LOWER, 2, 1, 0},   {KIND_MAP_TINT_RAISE, 126, 1, 128},
  };
  for (const Case& c : cases) {
    PropRig r;
    ASSERT_TRUE(r.Load("0\n")) << r.f.Error();
    gMapTint[0] = c.from;
    gMapTint[1] = 7;  // green and blue follow red
    gMapTint[2] = 200;
    GameObject* o = r.Spawn(c.kind, 0, 0, 0);
    int frames = 0;
    while (o->kind == c.kind && frames < 100) {
      r.f.RunFrames(1);
      ++frames;
      // While the tint object lives, red keeps the parity it started with, which shows it moves by
      // even steps until the last, clamped one.
      if (o->kind == c.kind) EXPECT_EQ(gMapTint[0] % 2, c.from % 2);
    }
    EXPECT_EQ(frames, c.frames) << c.kind << " from " << int{c.from};
    EXPECT_EQ(gMapTint[0], c.to);
    EXPECT_EQ(gMapTint[1], c.to);
    EXPECT_EQ(gMapTint[2], c.to);
  }
}

TEST(KS_EDITION_NAME(SceneProps), DebrisEmittersBurstEveryFrameUntilKilled) {
  PropRig r;
  ASSERT_TRUE(r.Load("0 0\n0 0@1\n")) << r.f.Error();
  GameObject* actor = r.f.Unit(1)->spriteObject;
  std::vector<GameObject*> emitters;
  // Every kind from KIND_DEBRIS_EMITTER to KIND_DEBRIS_EMITTER_LAST is spawned on the actor, six
  // in all, each giving one burst a frame at the actor's x and z.
  for (u16 k = KIND_DEBRIS_EMITTER; k <= KIND_DEBRIS_EMITTER_LAST; ++k) emitters.push_back(r.Spawn(k, 0, 0, 0, actor));
  r.f.Mark();
  r.f.RunFrames(1);
  int bursts = 0;
  for (const FixtureSpawn& s : r.f.Spawns()) {
    if (s.kind != KIND_DEBRIS_BURST) continue;
    ++bursts;
    EXPECT_EQ(s.x, actor->x);
    EXPECT_EQ(s.z, actor->z);
  }
  EXPECT_EQ(bursts, 6);
  // After one kind is killed only its emitter is gone; the burst count drops from 6 to 5.
  KillKind(KIND_DEBRIS_EMITTER + 1);
  r.f.Mark();
  r.f.RunFrames(1);
  bursts = 0;
  for (const FixtureSpawn& s : r.f.Spawns()) bursts += s.kind == KIND_DEBRIS_BURST;
  EXPECT_EQ(bursts, 5) << "the other five go on";
  EXPECT_EQ(r.Count(KIND_DEBRIS_EMITTER + 1), 0);
  EXPECT_EQ(r.Count(KIND_DEBRIS_EMITTER), 1);
}

TEST(KS_EDITION_NAME(SceneProps), StandingPropsShowTheViewOfTheCameraQuadrant) {
  struct Case {
    int yaw;
    int frame;
    u8 mirror;
  } cases[] = {{0x200, 1, 0}, {0x600, 1, 1}, {0xA00, 0, 1}, {0xE00, 0, 0}};
  for (u16 kind : {KIND_STANDING_PROP_SWIRL, KIND_STANDING_PROP}) {
    for (const Case& c : cases) {
      PropRig r;
      ASSERT_TRUE(r.Load("0 0\n0 0\nmesh\n")) << r.f.Error();
      MapCamera.camRot.vy = static_cast<s16>(c.yaw);
      GameObject* prop = r.Spawn(kind, 384, 0, 384);
      r.f.Mark();
      const auto quads = r.Frame();
      // The prop marks its cell (1, 1) with TERRAIN_UNDER_PROP.
      EXPECT_EQ(HeightCell(1, 1)[1], TERRAIN_UNDER_PROP);
      EXPECT_EQ(ObjectView<SceneProp>(prop)->frame, c.frame) << c.yaw;
      EXPECT_EQ(Drawn(prop)->mirror, c.mirror) << c.yaw;
      std::vector<const POLY_FT4*> props;  // the rings draw too
      // Only quads on the props' texture page are kept, since the swirl's rings add quads of their
      // own.
      for (const LinkedQuad& lq : quads)
        if (lq.quad->tpage == GetTPage(0, 0, 964, 256)) props.push_back(lq.quad);
      ASSERT_EQ(props.size(), 1u) << c.yaw;
      const POLY_FT4& q = *props[0];
      // The view is a 48-by-48 square: u is 192 for frame 1 and 144 for frame 0, and v is 48 for
      // the plain prop and 0 for the swirl prop.
      const int u = c.frame ? 192 : 144, v = kind == KIND_STANDING_PROP ? 48 : 0;
      EXPECT_EQ(q.u0, u);
      EXPECT_EQ(q.v0, v);
      EXPECT_EQ(q.u1, u + 48);
      EXPECT_EQ(q.v2, v + 48);
      EXPECT_EQ(q.u3, u + 48);
      EXPECT_EQ(q.v3, v + 48);
      // Only the prop with rings makes their anchor, half a tile further on.
      int swirls = 0;
      for (const FixtureSpawn& s : r.f.Spawns()) {
        if (s.kind != KIND_SWIRL_RINGS) continue;
        ++swirls;
        const GameObject* anchor = ObjectView<LinkedEffect>(&ObjectPool[s.slot])->link;
        // The prop stands at z 384, so the ring anchor is expected at 384 + 128.
        if (anchor) EXPECT_EQ(anchor->z, 384 + 128);
      }
      EXPECT_EQ(swirls, kind == KIND_STANDING_PROP_SWIRL ? 1 : 0);
    }
  }
}

TEST(KS_EDITION_NAME(SceneProps), AHiddenStandingPropChangesNoQuad) {
  PropRig r;
  ASSERT_TRUE(r.Load("0 0\nmesh\n")) << r.f.Error();
  GameObject* prop = r.Spawn(KIND_STANDING_PROP, 128, 0, 128);
  GameObject* other = r.Spawn(KIND_SPINNING_PRISM, 384, 0, 128);
  Drawn(prop)->hidden = 1;
  const auto quads = r.Frame();
  // With the prop hidden, the twelve quads are all the prism's, and none uses the prop's texture
  // page.
  EXPECT_EQ(quads.size(), 12u) << "the prism's faces only";
  for (const LinkedQuad& q : quads) EXPECT_NE(q.quad->tpage, GetTPage(0, 0, 964, 256));
  (void)other;
}

// ---- the ring -------------------------------------------------------------

TEST(KS_EDITION_NAME(SpriteRing), FortyThreeFlamesOneAFrameWhileTheCameraShakes) {
  PropRig r;
  ASSERT_TRUE(r.Load("0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0 0\n"
                     "0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0@1 0 0 0 0 0 0\n"
                     "0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0 0\n"
                     "0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0 0\nstate mapEventBytes[0]=2\n"))
      << r.f.Error();
  // camPos.vy starts at 500 so the shake can be measured as a difference from it.
  MapCamera.camPos.vy = 500;
  GameObject* actor = r.f.Unit(1)->spriteObject;
  GameObject* ring = r.Spawn(KIND_SPRITE_RING, 0, 0, 0, actor);
  std::vector<int> perFrame;
  bool shook = false;
  for (int frame = 1; frame <= 50 && ring->kind == KIND_SPRITE_RING; ++frame) {
    r.f.Mark();
    r.f.RunFrames(1);
    int n = 0;
    for (const FixtureSpawn& s : r.f.Spawns()) {
      if (s.kind != KIND_RING_SPRITE) continue;
      ++n;
      const RingSprite* f = ObjectView<RingSprite>(&ObjectPool[s.slot]);
      EXPECT_EQ(f->radius, RING_RADIUS);
      EXPECT_EQ(f->centreX, actor->x);
      EXPECT_EQ(f->blend, 2);
    }
    perFrame.push_back(n);
    if (ring->kind == KIND_SPRITE_RING) {
      // While the ring lives, the shake keeps the camera within 12 of 500.
      EXPECT_NEAR(MapCamera.camPos.vy, 500, 12);
      shook |= MapCamera.camPos.vy != 500;
    }
  }
  EXPECT_EQ(PropStage(), 0) << "the ring starts the stage afresh";
  // Exactly one flame is spawned in each of RING_SPRITES frames, and then the ring is gone.
  EXPECT_EQ(perFrame, std::vector<int>(RING_SPRITES, 1));
  EXPECT_TRUE(shook);
  EXPECT_EQ(MapCamera.camPos.vy, 500) << "put back on the last frame";
  EXPECT_EQ(r.Count(KIND_RING_SPRITE), RING_SPRITES);
}

TEST(KS_EDITION_NAME(SpriteRing), FlamesOffTheMapStandAtHeightZero) {
  PropRig r;
  ASSERT_TRUE(r.Load("0^3 0^3\n0^3 0^3@1\n")) << r.f.Error();
  GameObject* ring = r.Spawn(KIND_SPRITE_RING, 0, 0, 0, r.f.Unit(1)->spriteObject);
  r.f.Mark();
  r.f.RunFrames(1);
  ASSERT_EQ(r.f.Spawns().size(), 1u);
  const FixtureSpawn& s = r.f.Spawns()[0];
  // The unit's tile centre is x 384. A flame at angle 2048 stands opposite angle 0, RING_RADIUS
  // (1024) back along x.
  EXPECT_EQ(s.x, 384 - 1024) << "the first flame stands at angle 2048";
  // The flame's tile lies off the map, so its height is 0 and not the map's level 3.
  EXPECT_EQ(ObjectView<RingSprite>(&ObjectPool[s.slot])->y, 0) << "its tile is off the map";
  (void)ring;
}

// A flame on a ring of centre (512, 0, 512), its delay and animation done.
GameObject* BurningFlame(PropRig& r) {
  GameObject* o = r.Spawn(KIND_RING_SPRITE, 0, 0, 0);
  RingSprite* f = ObjectView<RingSprite>(o);
  f->centreX = f->centreZ = 512;
  f->radius = RING_RADIUS;
  f->ringAngle = 0;
  f->blend = 2;
  // Runs up to ten frames until the flame reaches step 3, its burning state.
  for (int i = 0; i < 10 && f->step != 3; ++i) r.Frame();
  EXPECT_EQ(f->step, 3);
  return o;
}

TEST(KS_EDITION_NAME(SpriteRing), FlamesCloseInToTheInnerRadiusWhileTheStageIsOne) {
  PropRig r;
  ASSERT_TRUE(r.Load("0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n"
                     "0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n"))
      << r.f.Error();
  GameObject* o = BurningFlame(r);
  RingSprite* f = ObjectView<RingSprite>(o);
  PropStage() = 1;
  // The radius shrinks by 1 a frame: after 255 frames it is 769, and on frame 256 it reaches
  // RING_INNER_RADIUS.
  for (int i = 0; i < 255; ++i) r.Frame();
  EXPECT_EQ(f->radius, 769);
  r.Frame();
  EXPECT_EQ(f->radius, RING_INNER_RADIUS) << "1024 to 768 in 256 frames";
  // At ring angle 0 the flame stands at the centre's x plus the radius.
  EXPECT_EQ(o->x, 512 + RING_INNER_RADIUS);
  for (int i = 0; i < 20; ++i) r.Frame();
  EXPECT_EQ(f->radius, RING_INNER_RADIUS) << "and it stays there";
  EXPECT_EQ(o->kind, KIND_RING_SPRITE);
}

TEST(KS_EDITION_NAME(SpriteRing), FlamesFadeOverThirtyTwoFramesOnceTheStageIsTwo) {
  struct Case {
    const char* what;
    int windowOrigin;  // 7: the flame's column 6 lies outside the visible window
    bool drawn;
  } cases[] = {{"in view", 0, true}, {"outside the window", 7, false}};
  for (const Case& c : cases) {
    PropRig r;
    ASSERT_TRUE(r.Load("0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n"
                       "0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n"))
        << r.f.Error();
    GameObject* o = BurningFlame(r);
    // The flame at x 512 + 1024 = 1536 lies in column 6, which falls outside a window starting at
    // column 7, so nothing is drawn.
    winOriginX = c.windowOrigin;
    PropStage() = 2;
    r.Frame();
    // With the stage at 2 the radius stays at RING_RADIUS.
    EXPECT_EQ(o->x, 512 + RING_RADIUS) << c.what << ": no closing in";
    std::vector<int> greys;
    int frames = 0;
    while (o->kind == KIND_RING_SPRITE && frames < 100) {
      const auto quads = r.Frame();
      ++frames;
      if (!quads.empty()) greys.push_back(quads[0].quad->r0);
    }
    // The fade frees the flame after 32 frames. The grey drops by 4 a frame: 128, 124, and so on
    // down to 128 - 4 * 31 = 4.
    EXPECT_EQ(frames, 32) << c.what;
    if (c.drawn) {
      ASSERT_EQ(greys.size(), 32u);
      EXPECT_EQ(greys.front(), 128);
      EXPECT_EQ(greys[1], 124);
      EXPECT_EQ(greys.back(), 4);
    } else {
      EXPECT_TRUE(greys.empty());
    }
  }
}

TEST(KS_EDITION_NAME(SpriteRing), StillFlamesBurnOnWhateverTheStage) {
  PropRig r;
  ASSERT_TRUE(r.Load("0 0\n0 0\n")) << r.f.Error();
  GameObject* o = r.Spawn(KIND_STILL_FLAME, 256, 0, 256);
  PropStage() = 2;
  // Sixty frames with the stage at 2 leave the still flame alive, burning at step 3 in place.
  for (int i = 0; i < 60; ++i) r.Frame();
  EXPECT_EQ(o->kind, KIND_STILL_FLAME);
  EXPECT_EQ(o->step, 3);
  EXPECT_EQ(o->x, 256);
  EXPECT_EQ(Drawn(o)->blend, 2);
}

TEST(KS_EDITION_NAME(CameraOrbit), FliesRoundForSixtyFourAndFourHundredFortyEightFramesThenGivesTheViewBack) {
  PropRig r;
  ASSERT_TRUE(r.Load("0\ncamera 300 1024 0 600 -40 30 -50\n")) << r.f.Error();
  const MapCameraState before = MapCamera;
  GameObject* orbit = r.Spawn(KIND_CAMERA_ORBIT, 0, 0, 0);
  CameraOrbit* c = ObjectView<CameraOrbit>(orbit);
  r.f.Mark();
  r.f.RunFrames(1);
  // The orbit's first frame plays ORBIT_SOUND, sets battleEventBusy and makes the camera follow a
  // new anchor at x 15360.
  EXPECT_EQ(r.f.SoundWords(), (std::vector<s32>{ORBIT_SOUND}));
  EXPECT_EQ(battleEventBusy, 1);
  ASSERT_NE(c->anchor, nullptr);
  EXPECT_EQ(gState.followActor, c->anchor);
  EXPECT_EQ(c->anchor->x, 15360);
  int approach = 0, circling = 0, back = 0;
  while (orbit->kind == KIND_CAMERA_ORBIT && approach + circling + back < 1000) {
    // The step is read before each frame, so every frame is counted by the step it started in.
    const u16 step = c->step;
    r.f.RunFrames(1);
    EXPECT_EQ(gState.sceneYaw, MapCamera.camRot.vy) << "the scene camera keeps the orbit's yaw";
    if (step <= 2) ++approach;
    else if (step == 3) ++circling;
    else ++back;
    // While circling, aimX stays at 1792 or more.
    if (c->step == 3) EXPECT_GE(c->aimX, 1792);
  }
  EXPECT_EQ(approach, 64);
  EXPECT_EQ(circling, 448);
  // 64 frames of return plus one frame for the restore and one for the end. The camera's angles
  // and x come back, the follow is cleared and battleEventBusy is left at 1.
  EXPECT_EQ(back, 64 + 2) << "the return, the restore and the end";
  EXPECT_EQ(MapCamera.camRot.vx, before.camRot.vx);
  EXPECT_EQ(MapCamera.camRot.vy, before.camRot.vy);
  EXPECT_EQ(MapCamera.camPos.vx, before.camPos.vx);
  EXPECT_EQ(gState.followActor, nullptr);
  EXPECT_EQ(battleEventBusy, 1) << "left held";
}

}  // namespace
}  // namespace KS_EDITION_NS
