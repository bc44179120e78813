// The one-call signal objects and the dialog shade.
#include <gtest/gtest.h>

#include <cstring>

#include "logic/stage/stage_grids.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/effects/dialog_shade.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/signal_objects.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/screen_fade.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

TEST(KS_EDITION_NAME(SignalKinds), TheDoneSignalEndsAWaitingEffectOnItsFrame) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0@1\n")) << f.Error();
  effectDone = 0;
  GameObject* o = SpawnObject();
  o->kind = KIND_DONE_SIGNAL;
  f.RunFrames(1);
  EXPECT_EQ(effectDone, 1u);
  EXPECT_EQ(o->kind, 0);
}

TEST(KS_EDITION_NAME(SignalKinds), TheGlowRelayHandsItsLinkOn) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0 0@1\n")) << f.Error();
  GameObject* relay = SpawnObject();
  relay->kind = KIND_GLOW_RELAY;
  relay->x = 300;
  relay->z = 40;
  ObjectView<LinkedEffect>(relay)->link = f.Unit(1)->spriteObject;
  RunSpawnRelay197(relay);
  EXPECT_EQ(relay->kind, 0);
  GameObject* glow = FindKind(KIND_CAST_SPARKLE_GLOW);
  ASSERT_FALSE(IsDummyObject(glow));
  EXPECT_EQ(ObjectView<LinkedEffect>(glow)->mode, 1);
  EXPECT_EQ(ObjectView<LinkedEffect>(glow)->link, f.Unit(1)->spriteObject);
  EXPECT_EQ(glow->x, 300);
  EXPECT_EQ(glow->z, 40);

  // The glow carries the handshake: lost to a full pool, it ends the wait.
  glow->kind = 0;
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i)
    if (ObjectPool[i].kind == 0) ObjectPool[i].kind = KIND_SPRITE_OBJECT;
  relay->kind = KIND_GLOW_RELAY;
  effectDone = 0;
  RunSpawnRelay197(relay);
  EXPECT_EQ(relay->kind, 0);
  EXPECT_EQ(effectDone, 1u);
}

// Kind 682 on a mesh of its own: face 1 of three tiles in column 20 rises,
// a vertex the face lists twice twice as much; running it twice doubles it.
TEST(KS_EDITION_NAME(SignalKinds), TheThreeFacesRise) {
  static MapTile mesh[8][21];
  std::memset(mesh, 0, sizeof mesh);
  meshRows = 8;
  meshColumns = 21;
  for (int r = 0; r < 8; ++r) MapTileRows[r] = mesh[r];
  for (int r = 0; r < 8; ++r)
    for (MapTile& t : mesh[r]) {
      const u8 face1[4] = {4, 5, 6, 6};  // a triangle: vertex 6 listed twice
      std::memcpy(t.faceVertices[1], face1, 4);
    }
  for (int run = 1; run <= 2; ++run) {
    GameObject* o = SpawnObject();
    o->kind = KIND_RAISE_THREE_FACES;
    RunRaiseThreeFaces(o);
    EXPECT_EQ(o->kind, 0);
    for (int r = 0; r < 8; ++r) {
      const bool raised = r >= 5 && r <= 7;
      const SVECTOR* v = mesh[r][20].vertices;
      EXPECT_EQ(v[4].vy, raised ? 64 * run : 0) << r;
      EXPECT_EQ(v[5].vy, raised ? 64 * run : 0) << r;
      EXPECT_EQ(v[6].vy, raised ? 128 * run : 0) << r;
      EXPECT_EQ(v[0].vy, 0) << r;
      EXPECT_EQ(mesh[r][19].vertices[4].vy, 0) << r;
    }
  }
  // A mesh without those tiles: nothing is written.
  meshRows = 5;
  RunRaiseThreeFaces(SpawnObject());
  meshRows = 8;
  meshColumns = 20;
  RunRaiseThreeFaces(SpawnObject());
  EXPECT_EQ(mesh[5][20].vertices[4].vy, 128);
}

TEST(KS_EDITION_NAME(SignalKinds), TheDialogShadeDimsAndLetsGo) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0\n")) << f.Error();
  StartDialogShade();  // no fade object: nothing to set
  EndDialogShade();

  GameObject* fade = &ObjectPool[4];
  fade->kind = KIND_SCREEN_FADE;
  gState.fadeObject = fade;
  ScreenFade* s = ObjectView<ScreenFade>(fade);
  s->fadeRate = 1;
  s->fadeDepth = 3;
  s->fadeColour[0] = 200;

  StartDialogShade();
  EXPECT_EQ(s->step, FADE_OUT);
  EXPECT_EQ(s->fadeColour[0], 64);
  EXPECT_EQ(s->fadeColour[1], 64);
  EXPECT_EQ(s->fadeColour[2], 64);
  EXPECT_EQ(s->fadeDepth, -10);
  EXPECT_EQ(s->fadeRate, 1) << "the rate it had";

  EndDialogShade();
  EXPECT_EQ(s->step, FADE_IN);
  EXPECT_EQ(s->fadeColour[0], 0);
  EXPECT_EQ(s->fadeColour[2], 0);
  EXPECT_EQ(s->fadeRate, 2);
  EXPECT_EQ(s->fadeDepth, 0);
  // Each call is one service call, nothing more.
  EXPECT_EQ(f.Calls(), (std::vector<std::string>{"StartDialogShade()", "EndDialogShade()", "StartDialogShade()",
                                                 "EndDialogShade()"}));
}

}  // namespace
}  // namespace KS_EDITION_NS
