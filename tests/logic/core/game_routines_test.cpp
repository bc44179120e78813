// The shared routines: the scene camera's easing and START skip, the
// scene actors' walker, numbers as glyph codes and the cell copies out of a
// decoded sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/start/pad.h"
#include "logic/render/camera_follower.h"
#include "logic/core/game_object.h"
#include "logic/core/game_routines.h"
#include "logic/text/window_portrait.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/render/roster_sprites.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/portraits.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {
namespace {

TEST(KS_EDITION_NAME(CameraFollower), EasesTheYawByAnEighthThenByTwo) {
  // With gState zeroed and the follower at step 0, the first call copies the camera's yaw into
  // sceneYaw instead of turning.
  std::memset(&gState, 0, sizeof gState);
  GameObject follower{};
  follower.kind = KIND_CAMERA_FOLLOWER;
  gState.inEvent = 1;
  MapCamera.camRot.vy = 40;
  RunCameraFollower(&follower);  // the first call takes the current yaw
  EXPECT_EQ(gState.sceneYaw, 40);
  EXPECT_EQ(MapCamera.camRot.vy, 40);

  gState.sceneYaw = 140;
  std::vector<int> turns;
  // From 40 toward 140 the gap is 100, so the turns are 100 >> 3 = 12, then 88 >> 3 = 11 and 77 >>
  // 3 = 9; once an eighth is below 2 the camera turns by 2, and the last turn may be shorter to
  // land on 140. 60 calls bound the loop.
  for (int i = 0; i < 60 && MapCamera.camRot.vy != 140; ++i) {
    const int before = MapCamera.camRot.vy;
    RunCameraFollower(&follower);
    turns.push_back(MapCamera.camRot.vy - before);
  }
  ASSERT_EQ(MapCamera.camRot.vy, 140);
  ASSERT_GE(turns.size(), 4u);
  EXPECT_EQ(std::vector<int>(turns.begin(), turns.begin() + 3), (std::vector<int>{12, 11, 9}));
  EXPECT_LE(turns.back(), 2);
  EXPECT_EQ(turns[turns.size() - 2], 2);

  // Outside a scene nothing moves.
  gState.inEvent = 0;
  gState.sceneYaw = 1000;
  RunCameraFollower(&follower);
  EXPECT_EQ(MapCamera.camRot.vy, 140);
}

TEST(KS_EDITION_NAME(CameraFollower), EaseRule) {
  struct Case {
    s16 v, t, want;
  };
  // EaseToward returns the next value: the gap shifted right three, rounding down so -100 gives
  // -13 and -20 gives -3, or a step of 2 toward the target when that eighth is smaller than 2,
  // stopping at the target as from 5 to 3.
  const Case cases[] = {{0, 100, 12}, {0, -100, -13}, {0, 20, 2}, {0, -20, -3}, {0, -16, -2}, {0, 2, 2}, {5, 3, 3}, {7, 7, 7}};
  for (const Case& c : cases) EXPECT_EQ(EaseToward(c.v, c.t), c.want) << c.v << " -> " << c.t;
}

TEST(KS_EDITION_NAME(CameraFollower), FollowsTheActorOrTheLookAtPoint) {
  std::memset(&gState, 0, sizeof gState);
  MapCamera.camPos = {};
  GameObject follower{}, actor{};
  follower.step = 1;
  gState.inEvent = 1;
  actor.x = 800;  // -100 in geometry units
  actor.y = -256;
  actor.z = 1600;
  gState.followOffset = 64;  // (-256 + 64 + 256) / 8 = 8
  gState.followActor = &actor;
  RunCameraFollower(&follower);
  EXPECT_EQ(MapCamera.camPos.vx, -13);  // -100 >> 3
  EXPECT_EQ(MapCamera.camPos.vz, -25);
  EXPECT_EQ(MapCamera.camPos.vy, 1);

  gState.followActor = nullptr;
  gState.sceneLookAt[0] = 0;
  gState.sceneLookAt[2] = 0;
  gState.sceneLookAt[1] = -320;  // target y 0
  RunCameraFollower(&follower);
  EXPECT_EQ(MapCamera.camPos.vx, -11);  // an eighth of 13 is 1: by 2
  EXPECT_EQ(MapCamera.camPos.vz, -22);  // an eighth of 25 is 3
  EXPECT_EQ(MapCamera.camPos.vy, 0);
}

TEST(KS_EDITION_NAME(CameraFollower), StartSkipsTheSceneOnlyInDebugMode) {
  // START during a scene jumps primary to 15 and secondary to 0 only when debugMode is set; gState
  // is reset on each pass.
  for (u32 debug : {0u, 1u}) {
    std::memset(&gState, 0, sizeof gState);
    GameObject follower{};
    gState.inEvent = 1;
    gState.primary = 4;
    gState.secondary = 7;
    gState.debugMode = debug;
    gPadPressed = PAD_START;
    RunCameraFollower(&follower);
    EXPECT_EQ(gState.primary, debug ? 15u : 4u);
    EXPECT_EQ(gState.secondary, debug ? 0u : 7u);
  }
}

struct WalkCase {
  const char* name;
  s16 x, z, targetX, targetZ, stepX, stepZ;
  u16 facing;  // after the first call
  int frames;  // calls until walkArrived, the first included
};

TEST(KS_EDITION_NAME(ActorWalk), WalksToTheTarget) {
  // The facings are 1024 toward +x, 3072 toward -x, 0 toward +z and 2048 toward -z; the two-axis
  // case faces along x because it walks x first, then z. Each case takes five calls, the first
  // included.
  const WalkCase cases[] = {
      {"x up", 0, 0, 100, 0, 30, 0, 1024, 5},
      {"x down", 100, 0, 0, 0, 30, 0, 3072, 5},
      {"z up", 0, 0, 0, 64, 0, 16, 0, 5},
      {"z down", 0, 64, 0, 0, 0, 16, 2048, 5},
      {"both: x, then z", 0, 0, 60, 40, 30, 20, 1024, 5},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject sprite{}, actor{};
    SpriteObject* s = ObjectView<SpriteObject>(&sprite);
    s->x = c.x;
    s->z = c.z;
    s->walkTargetX = c.targetX;
    s->walkTargetZ = c.targetZ;
    s->walkStepX = c.stepX;
    s->walkStepZ = c.stepZ;
    // walkArrived starts at 1 so the test sees the first call clear it for the new target.
    s->walkArrived = 1;
    StepActorWalk(&sprite, &actor);
    EXPECT_EQ(s->facing, c.facing);
    EXPECT_EQ(s->walkArrived, 0);
    int frames = 1;
    while (!s->walkArrived && frames < 50) {
      StepActorWalk(&sprite, &actor);
      ++frames;
      if (!s->walkArrived) EXPECT_NE(s->walkState, 0) << "a walk never rests before its target";
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(s->x, c.targetX);
    EXPECT_EQ(s->z, c.targetZ);
    EXPECT_EQ(s->walkState, 0);
    StepActorWalk(&sprite, &actor);  // at the target nothing changes
    EXPECT_EQ(s->walkArrived, 1);
  }
}

TEST(KS_EDITION_NAME(ActorWalk), WalkModeKeepsTheFacing) {
  GameObject sprite{}, actorObject{};
  SpriteObject* s = ObjectView<SpriteObject>(&sprite);
  // walkMode lives in the actor object's SceneActor view; with it set, the walk starts (walkState
  // 1) toward +x, yet the facing stays 2048 instead of turning to 1024.
  ObjectView<SceneActor>(&actorObject)->walkMode = 1;
  s->facing = 2048;
  s->walkTargetX = 50;
  s->walkStepX = 10;
  StepActorWalk(&sprite, &actorObject);
  EXPECT_EQ(s->walkState, 1);
  EXPECT_EQ(s->facing, 2048);
}

TEST(KS_EDITION_NAME(SceneActors), SpawnSetsSlotsAndScript) {
  // Clearing the pool first lets the spawn get a real object rather than the dummy that
  // IsDummyObject detects.
  ClearAllObjects();
  static const u8 script[] = {1, 2, 3};
  GameObject* o = SpawnSceneActor(nullptr, nullptr, script, 3, 255);
  ASSERT_FALSE(IsDummyObject(o));
  const SceneActor* a = ObjectView<SceneActor>(o);
  EXPECT_EQ(o->kind, KIND_SCENE_ACTOR);
  EXPECT_EQ(a->cmdOff, script);
  EXPECT_EQ(a->gfxSlotA, 5);
  EXPECT_EQ(a->gfxSlotB, 257);
}

TEST(KS_EDITION_NAME(GlyphDigits), ThreeCodes) {
  struct Case {
    int value;
    u16 glyph[3];
    u16 text[3];
  };
  // In these cases a glyph digit d is code 180 + d, a text digit is 2 + d, and a leading zero is
  // code 1 in both: 105 gives 181 180 185 and 3 2 7. Values over 999 show as 999, and -3 shows as
  // 0.
  const Case cases[] = {
      {5, {1, 1, 185}, {1, 1, 7}},       {50, {1, 185, 180}, {1, 7, 2}},   {105, {181, 180, 185}, {3, 2, 7}},
      {0, {1, 1, 180}, {1, 1, 2}},       {999, {189, 189, 189}, {11, 11, 11}},
      {1234, {189, 189, 189}, {11, 11, 11}},  // clamped: never a code past the digits
      {-3, {1, 1, 180}, {1, 1, 2}},
  };
  for (const Case& c : cases) {
    u16 g[3], t[3];
    NumberToGlyphDigits(c.value, g);
    NumberToTextDigits(c.value, t);
    EXPECT_EQ(std::vector<u16>(g, g + 3), std::vector<u16>(c.glyph, c.glyph + 3)) << c.value;
    EXPECT_EQ(std::vector<u16>(t, t + 3), std::vector<u16>(c.text, c.text + 3)) << c.value;
  }
}

TEST(KS_EDITION_NAME(GlyphDigits), TrimmedCodes) {
  struct Case {
    int value;
    std::vector<u16> codes;
  };
  // The trimmed form writes only the digits needed and returns their count, at most four, so 12345
  // shows as 9999; the fifth entry, prefilled with 0xEEEE, catches a write past the count.
  const Case cases[] = {{7, {9}}, {10, {3, 2}}, {100, {3, 2, 2}}, {1000, {3, 2, 2, 2}}, {9999, {11, 11, 11, 11}},
                        {12345, {11, 11, 11, 11}}};
  for (const Case& c : cases) {
    u16 out[5] = {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
    const int n = NumberToTextDigitsTrimmed(c.value, out);
    EXPECT_EQ(std::vector<u16>(out, out + n), c.codes) << c.value;
    EXPECT_EQ(out[n], 0xEEEE) << "nothing written past the count";
  }
}

// One marked 12 x 48 cell in the sheet area; where does it land?
TEST(KS_EDITION_NAME(VramCells), CopiesACellIntoASlot) {
  struct Case {
    int cell, slot, column;
    int srcX, srcY, dstX, dstY;  // -1: nothing copied
  };
  const Case cases[] = {
      {21, 0, 0, 704, 256, 640, 256},  {1, 4, 5, 704, 0, 644 + 60, 448},  {6, 7, 2, 716, 48, 792, 96},
      {24, 15, 0, 740, 256, 896, 0}, {20, 12, 1, 740, 192, 780, 352},     {0, 0, 0, -1, -1, -1, -1},
      {25, 0, 0, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cell " + std::to_string(c.cell) + " slot " + std::to_string(c.slot));
    // VRAM is cleared for each case and the 12 × 48 mark is loaded at the source, so after the
    // copy exactly twice the cell's pixels carry the mark (source and copy), and the copy's
    // top-left and bottom-right pixels are checked at the destination.
    std::fill(gVram, gVram + 1024 * 512, 0);
    static u16 mark[12 * 48];
    std::fill(mark, mark + 12 * 48, 0x1234);
    if (c.srcX >= 0) {
      RECT src{static_cast<s16>(c.srcX), static_cast<s16>(c.srcY), 12, 48};
      LoadImage(&src, reinterpret_cast<u32*>(mark));
    }
    CopyVramCell(c.cell, c.slot, c.column);
    int marked = 0;
    for (int i = 0; i < 1024 * 512; ++i) marked += gVram[i] == 0x1234;
    if (c.srcX < 0) {
      EXPECT_EQ(marked, 0);
      continue;
    }
    EXPECT_EQ(marked, 2 * 12 * 48);
    EXPECT_EQ(gVram[c.dstY * 1024 + c.dstX], 0x1234);
    EXPECT_EQ(gVram[(c.dstY + 47) * 1024 + c.dstX + 11], 0x1234);
  }
}

// A list window of id 61 centred at (x, y), as the window system leaves it.
ListWindow* PlaceListWindow(int x, int y) {
  GameObject* o = SpawnObject();
  o->kind = KIND_LIST_WINDOW;
  ListWindow* w = ObjectView<ListWindow>(o);
  // Id 61 is the windowId the portrait object is given, so this is the window it looks for.
  w->windowId = 61;
  w->x = static_cast<s16>(x);
  w->y = static_cast<s16>(y);
  return w;
}

WindowPortrait* SpawnWindowPortraitObject() {
  GameObject* o = SpawnObject();
  o->kind = KIND_WINDOW_PORTRAIT;
  WindowPortrait* p = ObjectView<WindowPortrait>(o);
  p->windowId = 61;
  return p;
}

TEST(KS_EDITION_NAME(WindowPortrait), ShowsTheSelectedMembersFaceBesideTheWindow) {
  struct Case {
    int slot;  // where the member's picture id sits in spriteSlots; -1 nowhere
    u8 u, v;
    int page;
    u8 palette;
  };
  // In these cases slots sit 25 to a page in a 5 × 5 grid of 48-pixel cells: slot 7 is row 1,
  // column 2, giving u 96 and v 48, and slot 38 is cell 13 of its page, giving u 144 and v 96.
  // Slots 0 to 24 use page 10, 25 and 38 page 7, 55 and 60 page 5; the palette is 100 plus the
  // slot. A member found nowhere gets slot 0's values.
  const Case cases[] = {
      {0, 0, 0, 10, 100},   {7, 96, 48, 10, 107}, {24, 192, 192, 10, 124}, {25, 0, 0, 7, 125},
      {38, 144, 96, 7, 138}, {55, 0, 48, 5, 155}, {60, 0, 96, 5, 160},     {-1, 0, 0, 10, 100},
  };
  // Palettes numbered 100 + i and pages 0x40 + page let each result show which slot and page were
  // chosen.
  for (int i = 0; i < SLOT_PALETTE_COUNT; ++i) gSlotPalettes[i] = static_cast<u8>(100 + i);
  for (int page = 0; page < TPAGE_COLUMNS; ++page) gBlendTpages[0][page] = static_cast<s16>(0x40 + page);
  for (const Case& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot));
    std::memset(&gState, 0, sizeof gState);
    ClearObjects();
    gState.selectedMember = 9;
    if (c.slot >= 0) gState.spriteSlots[c.slot] = 9;
    gState.spriteSlots[70] = 9;  // past the searched entries
    SpriteRect[WINDOW_PORTRAIT_SPRITE] = {1, 1, 47, 47};
    PlaceListWindow(100, 80);
    WindowPortrait* p = SpawnWindowPortraitObject();
    RunWindowPortrait(AsObject(p));
    ASSERT_EQ(p->step, 1);
    ASSERT_NE(p->sprite, nullptr);
    const SpriteDrawFields* d = Drawn(p->sprite);
    EXPECT_EQ(p->sprite->kind, KIND_SPRITE_OBJECT);
    EXPECT_EQ(d->spriteId, WINDOW_PORTRAIT_SPRITE);
    EXPECT_EQ(d->depthBias, 10);
    EXPECT_EQ((std::vector<int>{d->x, d->y, d->right, d->bottom}), (std::vector<int>{124, 57, 77, 104}));
    EXPECT_EQ(d->palette, c.palette);
    EXPECT_EQ(SpriteRect[WINDOW_PORTRAIT_SPRITE].u, c.u);
    EXPECT_EQ(SpriteRect[WINDOW_PORTRAIT_SPRITE].v, c.v);
    EXPECT_EQ(SpriteRect[WINDOW_PORTRAIT_SPRITE].w, 47) << "the cell size stays";
    EXPECT_EQ(gSpriteTpages[WINDOW_PORTRAIT_SPRITE], 0x40 + c.page);
  }
}

TEST(KS_EDITION_NAME(WindowPortrait), FollowsItsWindowAndFreesItsSprite) {
  std::memset(&gState, 0, sizeof gState);
  ClearObjects();
  WindowPortrait* p = SpawnWindowPortraitObject();
  gState.selectedMember = 0;
  // The portrait waits while there is no selected member and while no window has id 61; once one
  // does, its sprite sits 24 right of the window's x, so 200 gives 224 and later 10 gives 34.
  RunWindowPortrait(AsObject(p));
  EXPECT_EQ(p->step, 0) << "no member: the object waits";
  gState.selectedMember = 3;
  RunWindowPortrait(AsObject(p));
  EXPECT_EQ(p->step, 0) << "no window of the id: nothing spawned";
  EXPECT_EQ(p->sprite, nullptr);

  ListWindow* w = PlaceListWindow(40, 50);
  RunWindowPortrait(AsObject(p));
  ASSERT_EQ(p->step, 1);
  GameObject* sprite = p->sprite;
  w->x = 200;  // the window glides
  RunWindowPortrait(AsObject(p));
  EXPECT_EQ(Drawn(sprite)->x, 224);

  // The window closes and its record is reused; another window 61 opens.
  w->kind = KIND_CLOSING_WINDOW;
  w->windowId = 99;
  PlaceListWindow(10, 20);
  RunWindowPortrait(AsObject(p));
  EXPECT_EQ(Drawn(sprite)->x, 34);
  EXPECT_EQ(Drawn(sprite)->bottom, 44);

  // Step 99 frees both the sprite and the portrait object, leaving both kinds 0.
  p->step = 99;
  RunWindowPortrait(AsObject(p));
  EXPECT_EQ(sprite->kind, 0);
  EXPECT_EQ(p->kind, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
