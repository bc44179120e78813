// The flow, motion, animation, camera, object and sound instructions, run
// through the interpreter on small scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/render/unit_facing.h"
#include "logic/render/camera_follower.h"
#include "logic/core/service_trace.h"
#include "logic/render/battle_camera.h"
#include "logic/story/script_tiles.h"
#include "tests/logic/story/scene_rig.h"

namespace KS_EDITION_NS {
namespace {

using Op = ActorOp;

TEST(KS_EDITION_NAME(ActorOps), SetAnimRestartsOnlyForAnotherAnimation) {
  struct Case {
    const char* name;
    s8 animIdx;
    u8 usingAlt;
    Op op;
    s16 n;
    bool restarts;
    s8 wantIdx;
    u8 wantAlt;
  };
  // n maps to animIdx 2n, and the op clears animStarted and animDone only when 2n or the set
  // differs from what the actor holds. SET_ANIM selects the base set (usingAlt 0) and SET_ALT_ANIM
  // the alternate (usingAlt 1).
  const Case cases[] = {
      {"same animation, same set", 6, 0, Op::SET_ANIM, 3, false, 6, 0},
      {"same animation, other set", 6, 1, Op::SET_ANIM, 3, true, 6, 0},
      {"other animation", 6, 0, Op::SET_ANIM, 4, true, 8, 0},
      {"alt: same animation, same set", 6, 1, Op::SET_ALT_ANIM, 3, false, 6, 1},
      {"alt: from the base set", 6, 0, Op::SET_ALT_ANIM, 3, true, 6, 1},
      // The stored byte wraps; the comparison is with the full 2n.
      {"64 always restarts", -128, 0, Op::SET_ANIM, 64, true, -128, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRig rig;
    // WAIT_CUE holds the op back until the first frame has made the sprite and the test has
    // planted its state.
    rig.Play({{R(Op::WAIT_CUE, 1), R(c.op, c.n)}});
    rig.Frame();  // the sprite exists; the script waits
    rig.Actor(0)->animIdx = c.animIdx;
    rig.Actor(0)->usingAlt = c.usingAlt;
    rig.Sprite(0)->animStarted = 1;
    rig.Sprite(0)->animDone = 1;
    gState.sceneCue = 1;
    gSceneActorCalls.stepActorAnimation = [](GameObject*) {};  // keep the flags as the op leaves them
    rig.Frame();
    EXPECT_EQ(rig.Sprite(0)->animStarted, c.restarts ? 0 : 1);
    EXPECT_EQ(rig.Sprite(0)->animDone, c.restarts ? 0 : 1);
    EXPECT_EQ(rig.Actor(0)->animIdx, c.wantIdx);
    EXPECT_EQ(rig.Actor(0)->usingAlt, c.wantAlt);
  }
}

TEST(KS_EDITION_NAME(ActorOps), AnimationEntryFromTheSetInUse) {
  // Each table is a count followed by its entries: four in the base set, two in the alternate.
  static const u8 seqA[] = {1, 1, 0, 0}, seqB[] = {2, 1, 0, 0}, seqC[] = {3, 1, 0, 0};
  static const AnimSetTable base = {4, {nullptr, nullptr, seqA, seqB}};
  static const AnimSetTable alt = {2, {seqC, nullptr}};
  struct Case {
    const char* name;
    std::vector<ksdisc::SceneRecord> script;
    u16 facing;  // camera yaw 0: facings of quadrant 1 or 2 show the back
    const u8* want;
  };
  // The index is 2n for a front view and 2n+1 for a back view. So n=1 gives entry 2 (seqA) or 3
  // (seqB), and the alternate set's n=0 gives seqC. An index at or past the count (4 in the base
  // set, 3 in the alternate) or a negative n gives nullptr.
  const Case cases[] = {
      {"front view", {R(Op::SET_ANIM, 1)}, 0, seqA},
      {"back view", {R(Op::SET_ANIM, 1)}, 2048, seqB},
      {"alternate set", {R(Op::SET_ALT_ANIM, 0)}, 0, seqC},
      {"past the set's entries: empty", {R(Op::SET_ANIM, 2)}, 0, nullptr},
      {"past a short set's entries", {R(Op::SET_ALT_ANIM, 1)}, 1024, nullptr},
      {"negative index", {R(Op::SET_ANIM, -1)}, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRig rig;
    auto script = c.script;
    // SET_FACING takes a quadrant, so facing 2048 is sent as 2.
    script.insert(script.begin(), R(Op::SET_FACING, static_cast<s16>(c.facing / 1024)));
    rig.Play({script}, &base, &alt);
    ObjectView<SceneActor>(rig.actors[0])->x = 0;
    rig.Frame();
    // Zeroing the jitter makes the view depend only on the facing before the second frame picks
    // the entry.
    rig.Sprite(0)->facingJitter = 0;
    rig.Frame();
    EXPECT_EQ(rig.Sprite(0)->animData, c.want);
  }
}

TEST(KS_EDITION_NAME(ActorOps), FacingToTheCamera) {
  struct Case {
    s16 yaw;
    u16 facing;
    s16 jitter;
    u8 mirror, back;
  };
  // The expected flags follow the quadrant of facing + yaw + jitter modulo 4096: 0 shows neither,
  // 1 the back, 2 both, 3 the mirror. For example 512 + 512 is quadrant 1, 0 + 0 - 1 wraps to 4095
  // (quadrant 3), and 1024 + 4096 + 100 is 1124 (quadrant 1).
  const Case cases[] = {
      {0, 0, 0, 0, 0}, {0, 1024, 0, 0, 1}, {0, 2048, 0, 1, 1}, {0, 3072, 0, 1, 0},
      {512, 512, 0, 0, 1}, {0, 0, -1, 1, 0}, {4096, 1024, 100, 0, 1},
  };
  for (const Case& c : cases) {
    GameObject o{};
    SpriteObject* s = ObjectView<SpriteObject>(&o);
    MapCamera.camRot.vy = c.yaw;
    s->facing = c.facing;
    s->facingJitter = c.jitter;
    UnitFacingToCamera(&o);
    EXPECT_EQ(s->mirror, c.mirror) << c.yaw << " " << c.facing << " " << c.jitter;
    EXPECT_EQ(s->backView, c.back) << c.yaw << " " << c.facing << " " << c.jitter;
  }
}

TEST(KS_EDITION_NAME(ActorOps), WalksAndArrivals) {
  struct Case {
    const char* name;
    std::vector<ksdisc::SceneRecord> script;
    int frames;  // frames until the record after WAIT_ARRIVAL runs (the walk starts in the first frame's tail)
    s16 x, z;
    u16 facing;
  };
  // Frames count one for the frame that starts the walk, one per step, and one for the frame that
  // passes WAIT_ARRIVAL. So 96/32 = 3 steps give 5, 64/32 and 100/50 = 2 steps give 4, and a zero
  // walk or a snap gives 1. Walking toward +x faces 1024 and toward -x 3072, while a slide leaves
  // the facing at 0.
  const Case cases[] = {
      {"walk to x", {R(Op::SET_WALK_STEP, 32), R(Op::WALK_TO_X, 96), R(Op::WAIT_ARRIVAL)}, 5, 96, 0, 1024},
      {"slide keeps the facing", {R(Op::SET_WALK_STEP, 32), R(Op::SLIDE_TO_Z, -64), R(Op::WAIT_ARRIVAL)}, 4, 0, -64, 0},
      {"walk by", {R(Op::SET_X, 100), R(Op::SET_WALK_STEP, 50), R(Op::WALK_BY_X, -100), R(Op::WAIT_ARRIVAL)}, 4, 0, 0, 3072},
      {"a walk to where it stands", {R(Op::WALK_TO_X, 0), R(Op::WAIT_ARRIVAL)}, 1, 0, 0, 0},
      {"snap to the target", {R(Op::WALK_TO_Z, 640), R(Op::SNAP_TO_TARGET), R(Op::WAIT_ARRIVAL)}, 1, 0, 640, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRig rig;
    auto script = c.script;
    // RAISE_CUE after WAIT_ARRIVAL shows, through sceneCue, the frame the wait released; 20 bounds
    // a walk that never arrives.
    script.push_back(R(Op::RAISE_CUE, 1));
    rig.Play({script});
    int frames = 0;
    while (gState.sceneCue == 0 && frames < 20) {
      rig.Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(rig.Sprite(0)->x, c.x);
    EXPECT_EQ(rig.Sprite(0)->z, c.z);
    EXPECT_EQ(rig.Sprite(0)->facing, c.facing);
  }
}

TEST(KS_EDITION_NAME(ActorOps), TurnToYawTakesTheShortWay) {
  struct Case {
    s16 camYaw;
    s16 quadrant;
    s16 target;
  };
  // The target is quadrant*1024 + 512, moved by whole turns of 4096 to the value nearest the
  // camera yaw. Quadrant 0 from 4600 gives 4608 rather than 512, quadrant 3 from 0 gives -512
  // rather than 3584, and quadrant 1 from -2000 gives -2560.
  const Case cases[] = {{4600, 0, 4608}, {0, 3, -512}, {0, 1, 1536}, {1000, 2, 2560}, {-2000, 1, -2560}};
  for (const Case& c : cases) {
    SceneRig rig;
    rig.Play({{R(Op::TURN_TO_YAW, c.quadrant)}});
    MapCamera.camRot.vy = c.camYaw;
    rig.Frame();
    EXPECT_EQ(gState.sceneYaw, c.target) << c.camYaw << " to quadrant " << c.quadrant;
    EXPECT_EQ(MapCamera.camRot.vy, c.camYaw);  // the follower turns it
  }
  // From 4600 the follower then turns by 8 only.
  SceneRig rig;
  rig.Play({{R(Op::TURN_TO_YAW, 0)}});
  // A follower in pool slot 2, with inEvent set, moves the camera toward sceneYaw over the ten
  // frames.
  ObjectPool[2].kind = KIND_CAMERA_FOLLOWER;
  ObjectPool[2].step = 1;
  gState.inEvent = 1;
  MapCamera.camRot.vy = gState.sceneYaw = 4600;
  rig.Frames(10);
  EXPECT_EQ(MapCamera.camRot.vy, 4608);
}

TEST(KS_EDITION_NAME(ActorOps), CameraPlacement) {
  SceneRig rig;
  GameObject followed{};
  followed.x = 10;
  followed.y = 20;
  followed.z = 30;
  rig.Play({{R(Op::SET_LOOK_HEIGHT, 40), R(Op::SET_LOOK_X, 800), R(Op::SET_LOOK_Y, -16), R(Op::SET_LOOK_Z, 1600),
             R(Op::SET_YAW, 3), R(Op::SET_PITCH, 300), R(Op::SET_CAMERA_DISTANCE, -5), R(Op::SET_Z, 7),
             R(Op::LOOK_AT_ACTOR_HEIGHT), R(Op::WAIT_CUE, 1), R(Op::LOOK_AT_FOLLOWED), R(Op::WAIT_CUE, 2),
             R(Op::LOOK_AT_FOLLOWED), R(Op::MOVE_LOOK_X, 5), R(Op::CAMERA_FOLLOW), R(Op::WAIT_CUE, 3),
             R(Op::CAMERA_UNFOLLOW)}});
  rig.Frame();
  // SET_LOOK_X 800 and SET_LOOK_Z 1600 appear divided by 8 and negated; SET_YAW 3 gives 3*1024 +
  // 512 = 3584.
  EXPECT_EQ(MapCamera.camPos.vx, -100);
  EXPECT_EQ(MapCamera.camPos.vz, -200);
  EXPECT_EQ(MapCamera.camRot.vy, 3584);
  EXPECT_EQ(gState.sceneYaw, 3584);
  EXPECT_EQ(MapCamera.camRot.vx, 300);
  EXPECT_EQ(MapCamera.camZoom.vz, -5);
  EXPECT_EQ(MapCamera.camPos.vy, (0 + 40 + 256) >> 3);  // the sprite's height
  // Nobody followed: the look-at point stays.
  gState.sceneCue = 1;
  rig.Frame();
  EXPECT_EQ(gState.sceneLookAt[0], 800);
  EXPECT_EQ(gState.sceneLookAt[1], -16);
  EXPECT_EQ(gState.sceneLookAt[2], 1600);
  gState.followActor = &followed;
  gState.sceneCue = 2;
  rig.Frame();
  // With an actor followed, LOOK_AT_FOLLOWED takes its y and z (20, 30), and x ends at 5 after
  // MOVE_LOOK_X 5. CAMERA_FOLLOW then makes the actor's own sprite the followed one.
  EXPECT_EQ(gState.sceneLookAt[0], 5);
  EXPECT_EQ(gState.sceneLookAt[1], 20);
  EXPECT_EQ(gState.sceneLookAt[2], 30);
  EXPECT_EQ(gState.followActor, rig.Actor(0)->sprite);
  gState.sceneCue = 3;
  rig.Frame();
  EXPECT_EQ(gState.followActor, nullptr);
}

TEST(KS_EDITION_NAME(ActorOps), SetLookYSettles32Above) {
  SceneRig rig;
  rig.Play({{R(Op::SET_LOOK_Y, 800)}});
  ObjectPool[2].kind = KIND_CAMERA_FOLLOWER;
  ObjectPool[2].step = 1;
  gState.inEvent = 1;
  rig.Frame();
  // SET_LOOK_Y 800 gives 800/8 = 100 at once; the follower then settles 32 higher.
  EXPECT_EQ(MapCamera.camPos.vy, 100);
  rig.Frames(60);
  EXPECT_EQ(MapCamera.camPos.vy, 132);
}

TEST(KS_EDITION_NAME(ActorOps), EaseCameraDistanceFor34Frames) {
  SceneRig rig;
  MapCamera.camZoom.vz = 1000;
  rig.Play({{R(Op::EASE_CAMERA_DISTANCE, 200)}});
  rig.Frame();
  // The easer was spawned after the actor and runs in the same pass.
  EXPECT_EQ(MapCamera.camZoom.vz, 800);
  // The first frame is already counted. Each later frame resets the distance and counts itself if
  // the easer changed it again, until no zoom object is left in the pool.
  int frames = 1;
  while (std::any_of(ObjectPool, ObjectPool + OBJECT_POOL_SIZE, [](const GameObject& o) { return o.kind == KIND_CAMERA_ZOOM; })) {
    MapCamera.camZoom.vz = 1000;
    rig.Frame();
    if (MapCamera.camZoom.vz != 1000) ++frames;
  }
  EXPECT_EQ(frames, 34);
}

TEST(KS_EDITION_NAME(ActorOps), SpawnsLinkTheSpriteAndCompleteOnAFullPool) {
  struct Case {
    Op op;
    s16 arg;
    u16 kind;
    u16 mode;  // the spawned record's word before its step
  };
  // SPAWN_LINKED's argument becomes the kind; FLASH spawns 205, and both warps spawn 62, with mode
  // 0 out and 1 in.
  const Case cases[] = {{Op::SPAWN_LINKED, 264, 264, 0}, {Op::FLASH, 0, 205, 0}, {Op::WARP_OUT, 0, 62, 0},
                        {Op::WARP_IN, 0, 62, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    SceneRig rig;
    rig.Play({{R(Op::WAIT_CUE, 1), R(c.op, c.arg), R(Op::HIDE)}});
    rig.Frame();
    gState.sceneCue = 1;
    // A no-op update keeps the spawned object in the pool to be inspected.
    ObjectKindTable[c.kind] = [](GameObject*) {};  // keep it alive to look at
    rig.Frame();
    GameObject* spawned = FindKind(c.kind);
    ASSERT_FALSE(IsDummyObject(spawned));
    EXPECT_EQ(ObjectView<LinkedEffect>(spawned)->link, rig.Actor(0)->sprite);
    EXPECT_EQ(ObjectView<LinkedEffect>(spawned)->mode, c.mode);
    EXPECT_EQ(rig.Sprite(0)->hidden, 1);
  }
  for (Op op : {Op::SPAWN_LINKED, Op::FLASH, Op::FLASH_AND_VANISH, Op::WARP_OUT, Op::WARP_IN, Op::TILE_RAISE,
                Op::TILE_LOWER, Op::EASE_CAMERA_DISTANCE}) {
    SCOPED_TRACE(static_cast<int>(op));
    SceneRig rig;
    rig.Play({{R(Op::WAIT_CUE, 1), R(op, 300), R(Op::HIDE)}});
    rig.Frame();
    while (!IsDummyObject(SpawnObject())) SpawnObject()->kind = KIND_SPRITE_OBJECT;
    gState.sceneCue = 1;
    // FLASH_AND_VANISH holds its actor for 35 frames before completing, so it needs 36 here.
    rig.Frames(op == Op::FLASH_AND_VANISH ? 36 : 1);
    EXPECT_EQ(rig.Sprite(0)->hidden, 1);
    EXPECT_EQ(CountFreeObjects(), 0);
  }
}

TEST(KS_EDITION_NAME(ActorOps), FlashAndVanishWaits35Frames) {
  SceneRig rig;
  rig.Play({{R(Op::FLASH_AND_VANISH), R(Op::HIDE)}});
  // No-op updates for 131 and 205 keep both spawned objects in the pool.
  ObjectKindTable[131] = [](GameObject*) {};
  ObjectKindTable[205] = [](GameObject*) {};
  rig.Frame();
  EXPECT_FALSE(IsDummyObject(FindKind(205)));
  // 205 appears in the first frame, but 131 appears only in frame 36, linked to the actor's
  // sprite, after which HIDE runs.
  rig.Frames(34);
  EXPECT_TRUE(IsDummyObject(FindKind(131)));
  rig.Frame();
  EXPECT_FALSE(IsDummyObject(FindKind(131)));
  EXPECT_EQ(ObjectView<LinkedEffect>(FindKind(131))->link, rig.Actor(0)->sprite);
  EXPECT_EQ(rig.Sprite(0)->hidden, 1);
}

TEST(KS_EDITION_NAME(ActorOps), TileObjectsAndKillKind) {
  SceneRig rig;
  ObjectKindTable[KIND_SCRIPT_TILE_RAISE] = [](GameObject*) {};
  ObjectKindTable[KIND_SCRIPT_TILE_LOWER] = [](GameObject*) {};
  rig.Play({{R(Op::TILE_RAISE, 12), R(Op::TILE_LOWER, 75), R(Op::WAIT_CUE, 1), R(Op::KILL_KIND, KIND_SCRIPT_TILE_RAISE)}});
  rig.Frame();
  EXPECT_EQ(ObjectView<ScriptTileObject>(FindKind(KIND_SCRIPT_TILE_RAISE))->tableRow, 12);
  EXPECT_EQ(ObjectView<ScriptTileObject>(FindKind(KIND_SCRIPT_TILE_LOWER))->tableRow, 75);
  gState.sceneCue = 1;
  rig.Frame();
  // KILL_KIND removes only objects of the given kind.
  EXPECT_TRUE(IsDummyObject(FindKind(KIND_SCRIPT_TILE_RAISE)));
  EXPECT_FALSE(IsDummyObject(FindKind(KIND_SCRIPT_TILE_LOWER)));
}

TEST(KS_EDITION_NAME(ActorOps), EndSceneAfter49FramesOnce) {
  SceneRig rig;
  rig.Play({{R(Op::END_SCENE), R(Op::HIDE)}});
  gState.primary = 4;
  gState.secondary = gState.state3 = gState.state4 = 7;
  // Nothing changes for 49 frames; the 50th switches primary to 15 and zeroes the other three
  // states.
  rig.Frames(49);
  EXPECT_EQ(gState.primary, 4u);
  rig.Frame();
  EXPECT_EQ(gState.primary, 15u);
  EXPECT_EQ(gState.secondary + gState.state3 + gState.state4, 0u);
  // The op does not complete, so HIDE does not run and the switch is not repeated in 2000 more
  // frames.
  gState.primary = 4;
  rig.Frames(2000);
  EXPECT_EQ(gState.primary, 4u);
  EXPECT_EQ(rig.Sprite(0)->hidden, 0);  // it never completes
}

TEST(KS_EDITION_NAME(ActorOps), SoundMusicAndTheDrawingFlag) {
  static std::vector<std::string> calls;
  // The listener flattens each service call into its name and decimal arguments.
  gServiceListener = [](const ServiceCall& c) {
    std::string s = c.name;
    for (int i = 0; i < c.argCount; ++i) s += " " + std::to_string(c.args[i]);
    calls.push_back(s);
  };
  SceneRig rig;
  rig.Play({{R(Op::SOUND, 0x0512), R(Op::MUSIC, 40), R(Op::FIXED_SIZE_ON), R(Op::WAIT_CUE, 1), R(Op::FIXED_SIZE_OFF)}});
  rig.Frame();
  ASSERT_GE(calls.size(), 3u);
  // SOUND passes 0x0512 through as 1298, followed by a second command of 3; MUSIC 40 becomes
  // SetMusicTrack 40.
  EXPECT_EQ(calls[0], "IssueSoundCommand 1298");
  EXPECT_EQ(calls[1], "IssueSoundCommand 3");
  EXPECT_EQ(calls[2], "SetMusicTrack 40");
  // FIXED_SIZE_ON and FIXED_SIZE_OFF write 1 and 0 to this map event byte.
  EXPECT_EQ(gState.mapEventBytes[MAP_EVENT_FIXED_SIZE_SPRITES], 1);
  gState.sceneCue = 1;
  rig.Frame();
  EXPECT_EQ(gState.mapEventBytes[MAP_EVENT_FIXED_SIZE_SPRITES], 0);
}

TEST(KS_EDITION_NAME(ActorOps), GraphicsSlots) {
  SceneRig rig;
  rig.Play({{R(Op::SELECT_GFX_SLOT, 1), R(Op::WAIT_CUE, 1), R(Op::SET_GFX_SLOT, 7), R(Op::WAIT_CUE, 2),
             R(Op::SELECT_GFX_SLOT, 0)}});
  rig.Frame();
  EXPECT_EQ(rig.Sprite(0)->colourSet, 3);  // gfxSlotB = 1 + 2
  gState.sceneCue = 1;
  rig.Frame();
  // SET_GFX_SLOT 7 on the selected slot gives 7 + 2 = 9.
  EXPECT_EQ(rig.Sprite(0)->colourSet, 9);
  rig.Sprite(0)->colourSet = 0;
  gState.sceneCue = 2;
  // Selecting slot 0 after colourSet was cleared writes 9 again.
  rig.Frame();
  EXPECT_EQ(rig.Sprite(0)->colourSet, 9);
}

}  // namespace
}  // namespace KS_EDITION_NS
