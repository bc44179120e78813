// The kinds every spell or item use passes through and the small markers
// and relays: what each shows, how long it lives, and when it ends the
// effect handshake.
#include <gtest/gtest.h>

#include "logic/units/spells.h"
#include "logic/core/object_views.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/spell_use_start.h"
#include "logic/render/map_markers.h"
#include "logic/stage/map_tiles.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// An effect object of `kind` on the tile of (row, column), as the commands
// spawn them: its tile bytes only.
GameObject* SpawnEffect(u16 kind, int row, int column) {
  GameObject* o = SpawnObject();
  o->kind = kind;
  o->x = static_cast<s16>(column << 8);
  o->z = static_cast<s16>(row << 8);
  return o;
}

// The first live object of `kind`, or null.
GameObject* Live(u16 kind) {
  for (GameObject& o : ObjectPool)
    if (o.kind == kind) return &o;
  return nullptr;
}

// Frames until `o` no longer holds `kind` (at most `limit`), with the frame
// on which effectDone first became 1 (0 if it did not).
struct Life {
  int freed = 0, done = 0;
};
Life Watch(BattleFixture& f, GameObject* o, u16 kind, int limit) {
  Life life;
  for (int frame = 1; frame <= limit && !life.freed; ++frame) {
    f.RunFrames(1);
    if (!life.done && effectDone == 1) life.done = frame;
    if (o->kind != kind) life.freed = frame;
  }
  return life;
}

TEST(KS_EDITION_NAME(SpellUse), AnItemUseRaisesItsPictureAndASpellNone) {
  struct Case {
    s16 spell;
    s16 sprite;  // 0: no picture
  } cases[] = {{49, 728}, {51, 732}, {52, 730}, {55, 733}, {59, 738}, {63, 815}, {71, 823},
               {2, 0},    {48, 0},   {60, 0},   {62, 0},   {72, 0},   {0, 0}};
  for (const Case& c : cases)
    for (u16 kind : {KIND_SPELL_USE_START, KIND_SPELL_USE_START_LAST}) {
      BattleFixture f;
      ASSERT_TRUE(f.Load("0 0^2@1\n")) << f.Error();
      currentSpell = c.spell;
      effectDone = 7;
      GameObject* o = SpawnEffect(kind, 0, 1);
      ObjectKindTable[kind](o);  // its one call; the picture has not run yet
      EXPECT_EQ(o->kind, 0) << c.spell;
      EXPECT_EQ(effectDone, 7u) << "the start never touches the handshake";
      const GameObject* picture = Live(KIND_ITEM_PICTURE);
      if (!c.sprite) {
        EXPECT_EQ(picture, nullptr) << c.spell;
        continue;
      }
      ASSERT_NE(picture, nullptr) << c.spell;
      EXPECT_EQ(ObjectView<MapEffect>(picture)->childSprite, c.sprite) << c.spell;
      const GameObject* unit = f.Unit(1)->spriteObject;
      EXPECT_EQ(picture->x, unit->x);  // at the user, not at the tile's corner
      EXPECT_EQ(picture->y, unit->y);
      EXPECT_EQ(picture->z, unit->z);
    }
}

TEST(KS_EDITION_NAME(SpellUse), NoUnitOnTheTileMeansNoPicture) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0 0@1\n")) << f.Error();
  currentSpell = 49;
  GameObject* start = SpawnEffect(KIND_SPELL_USE_START, 0, 0);
  EXPECT_EQ(Watch(f, start, KIND_SPELL_USE_START, 1).freed, 1);
  EXPECT_EQ(Live(KIND_ITEM_PICTURE), nullptr);

  // The held picture ends the handshake at once instead of holding it.
  effectDone = 0;
  GameObject* held = SpawnEffect(KIND_HELD_ITEM_PICTURE, 0, 0);
  const Life life = Watch(f, held, KIND_HELD_ITEM_PICTURE, 200);
  EXPECT_EQ(life.freed, 1);
  EXPECT_EQ(life.done, 1);
  EXPECT_EQ(Live(KIND_ITEM_PICTURE), nullptr);
}

TEST(KS_EDITION_NAME(SpellUse), LifetimesAndTheHandshake) {
  struct Case {
    u16 kind;
    int freed, done;  // frames; done 0: never
  } cases[] = {
      {KIND_SKIP_CAST, 1, 1},
      {KIND_HELD_ITEM_PICTURE, 96, 96},
      {715, 32, 32},
      {716, 32, 32},
      {717, 32, 32},
      {718, 32, 32},
      {KIND_TINT_RED_RESET, 1, 0},
      {KIND_INERT_MARKER, 0, 0},
      {KIND_INERT_MARKER_B, 0, 0},
      {143, 1, 0},  // the defeat kind of spells 1, 4 and 32 has no handler: freed unrun
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("0@1\n")) << f.Error();
    effectDone = 0;
    GameObject* o = SpawnEffect(c.kind, 0, 0);
    const Life life = Watch(f, o, c.kind, 300);
    EXPECT_EQ(life.freed, c.freed) << c.kind;
    EXPECT_EQ(life.done, c.done) << c.kind;
  }
}

TEST(KS_EDITION_NAME(SpellUse), RelaysShowTheirMarkerOrNone) {
  struct Case {
    u16 kind;
    bool shown;
    s16 picture;
    u16 palette;
  } cases[] = {{715, false, 0, 0}, {716, true, 0, 0}, {717, false, 0, 0}, {718, true, 0, 8}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("0@1\n")) << f.Error();
    GameObject* relay = SpawnEffect(c.kind, 0, 0);
    RunMarkerRelay(relay);  // its first call alone: the marker has not run yet
    const GameObject* marker = Live(KIND_WORD_POPUP);
    EXPECT_EQ(marker != nullptr, c.shown) << c.kind;
    if (!marker) continue;
    EXPECT_EQ(ObjectView<Popup>(marker)->value, c.picture);
    EXPECT_EQ(ObjectView<Popup>(marker)->colour, c.palette);
    EXPECT_EQ(marker->x, relay->x);
    EXPECT_EQ(marker->z, relay->z);
  }
}

TEST(KS_EDITION_NAME(SpellUse), TheHeldPictureAndTheTintReset) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0@1\n")) << f.Error();
  RunHeldItemPicture(SpawnEffect(KIND_HELD_ITEM_PICTURE, 0, 0));
  const GameObject* picture = Live(KIND_ITEM_PICTURE);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(ObjectView<MapEffect>(picture)->childSprite, HELD_ITEM_SPRITE);

  gMapTint[0] = 40;
  gMapTint[1] = 50;
  gMapTint[2] = 60;
  RunTintRedReset(SpawnEffect(KIND_TINT_RED_RESET, 0, 0));
  EXPECT_EQ(gMapTint[0], 128);
  EXPECT_EQ(gMapTint[1], 50);
  EXPECT_EQ(gMapTint[2], 60);
}

}  // namespace
}  // namespace KS_EDITION_NS
