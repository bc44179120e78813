// The patterned unit glows, shimmers, pattern fades, the orbiter, the column,
// the cone cast, the sprite rings and the rune circle: when each hands back
// the wait and shows the unit, what it spawns on which frame, the copies'
// shapes and greys, and the ends when no unit stands where one should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "logic/battle/battle_entry.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/object_views.h"
#include "logic/effects/bursts.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/glow_family.h"
#include "logic/effects/unit_glows.h"
#include "logic/render/graphics_loads.h"
#include "logic/render/map_camera.h"
#include "logic/render/patterned_sprite.h"
#include "logic/render/popups.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "logic/text/unit_popup.h"
#include "tests/logic/effects/effect_test_scene.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_stage.h"
#include "tools/discbuilder/demo_text.h"

namespace KS_EDITION_NS {
namespace {

// Unit 1 where the effect starts, unit 2 on the command's target tile.
constexpr const char* kTwoUnits =
    "0 0 0 0 0\n"
    "0 0 0 0 0\n"
    "0 0 0@1 0 0@2\n"
    "0 0 0 0 0\n"
    "0 0 0 0 0\n"
    "state actionTargetRow=2 actionTargetColumn=4\n"
    "seed 1\n";

std::string Spawn(int kind) { return "spawn " + std::to_string(kind); }

int LiveOfKind(u16 kind) {
  int n = 0;
  for (const GameObject& o : ObjectPool)
    if (o.kind == kind) ++n;
  return n;
}

const GameObject* FirstLive(u16 kind) {
  for (const GameObject& o : ObjectPool)
    if (o.kind == kind) return &o;
  return nullptr;
}

TEST(KS_EDITION_NAME(UnitGlowEffects), EachKindHandsBackTheWaitOnItsFrame) {
  struct Case {
    u16 kind;
    int done;     // first frame with effectDone 1
    int end;      // the frame the object ends (-1: not checked)
    int shownAt;  // first frame with no hidden unit (-1: never within the run)
    int spawn;    // a kind it spawns ...
    int at;       // ... first on this frame
  };
  const Case cases[] = {
      {KIND_SPARKLE_GLOW, 61, 61, 61, KIND_UNIT_POPUP_SECOND, 31},
      {KIND_MARKED_GLOW, 91, 91, 91, KIND_WOBBLE_SPARKLE, 1},
      {KIND_WALLED_GLOW, 161, 161, 160, KIND_UNIT_POPUP_SECOND, 129},
      {KIND_STRETCH_GLOW, 40, 45, 45, KIND_STRETCH_SPARKLE, 1},
      {KIND_COLUMN_GLOW, 25, 30, 30, KIND_SPIRAL_SPARKLE, 1},
      {KIND_HALO_GLOW, 33, 33, 33, -1, 0},
      {KIND_LEVEL_UP_EFFECT, -1, -1, -1, KIND_SPREADING_GLYPH, 1},
      {KIND_HEALING_SHIMMER, 61, 61, 61, KIND_UNIT_POPUP_SECOND, 31},
      {KIND_HEALING_SHIMMER_D, 61, 61, 61, KIND_SHIMMER_SPARKLE, 1},
      {KIND_PATTERN_GLOW, 65, 65, -1, KIND_UNIT_POPUP_SECOND, 32},
      {KIND_PATTERN_FADE_FOUR, 97, 97, 96, KIND_NUMBER_POPUP, 64},
      {KIND_SPIRAL_ORBITER, 155, 155, -1, KIND_UNIT_PATTERN_GLOW, 52},
      {KIND_SPINNING_COLUMN, 128, 128, 114, KIND_GLOWING_UNIT_COPY, 1},
      {KIND_PATTERN_FLASH, 41, 41, -1, -1, 0},
      {KIND_PATTERN_CONE_CAST, 75, 90, 90, KIND_CONE_RAYS, 2},
      {KIND_SPRITE_RINGS, 102, 57, -1, KIND_BURST_HIT_A, 42},
      {KIND_RUNE_CIRCLE, 0, 127, -1, KIND_RUNE_PARTNER, 1},
  };
  for (const Case& c : cases) {
    EffectScene s(EffectScene::Kind(c.kind), kTwoUnits);
    s.Run(220);
    if (c.done > 0) EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), c.done) << c.kind;
    if (c.end > 0) EXPECT_EQ(s.FramesWith("end"), std::vector<int>{c.end}) << c.kind;
    const int shown = s.FirstFrame([](const EffectFrame& f) { return f.hidden == 0; });
    if (c.shownAt > 0) EXPECT_EQ(shown, c.shownAt) << c.kind;
    if (c.spawn > 0) {
      const std::vector<int> at = s.FramesWith(Spawn(c.spawn));
      ASSERT_FALSE(at.empty()) << c.kind;
      EXPECT_EQ(at.front(), c.at) << c.kind;
    }
  }
}

TEST(KS_EDITION_NAME(UnitGlowEffects), TheSparkleGlowsPiecesDrawTheirRandomsOnTheFirstFrameAndGoWithIt) {
  EffectScene s(EffectScene::Kind(KIND_SPARKLE_GLOW), kTwoUnits);
  s.Run(61);
  EXPECT_EQ(s.FramesWith(Spawn(KIND_RISING_SPARKLE)).size(), 10u);
  EXPECT_EQ(s.Frame(1).draws, 30) << "three draws a sparkle";
  EXPECT_EQ(s.Frame(1).quads, 12) << "the copy, the unit, ten sparkles";
  EXPECT_EQ(LiveOfKind(KIND_RISING_SPARKLE), 0);
  EXPECT_EQ(s.Frame(60).hidden, 1);
}

TEST(KS_EDITION_NAME(UnitGlowEffects), TheGlowCopyTakesShapeOneForFramesTwentyOneToThirty) {
  // The wide frames (45 and up, drawn through shape 2) take shape 0 here.
  for (int id : {20, 21, 25, 30, 31, 45, 50}) {
    EffectScene s(EffectScene::Kind(KIND_HEALING_SHIMMER), kTwoUnits);
    Drawn(s.Unit(1))->spriteId = static_cast<s16>(id);
    s.Run(1);
    ASSERT_GE(gPrimCount, 2) << id;
    const POLY_FT4 copy = gPrimBuffer->prims[0];
    // The same record drawn through each shape: the copy matches one of them.
    GameObject ref{};
    CopyObject(s.Unit(1), &ref);
    Drawn(&ref)->hidden = 0;
    Drawn(&ref)->spriteId = 25;
    int matched = -1;
    for (int shape : {0, 1}) {
      Drawn(&ref)->shape = static_cast<u16>(shape);
      const int at = gPrimCount;
      DrawSpriteIfShown(gPrimBuffer->ot, &ref, 0);
      ASSERT_EQ(gPrimCount, at + 1);
      const POLY_FT4& q = gPrimBuffer->prims[at];
      if (q.x0 == copy.x0 && q.y0 == copy.y0 && q.x3 == copy.x3 && q.y3 == copy.y3) matched = shape;
    }
    EXPECT_EQ(matched, id >= 21 && id <= 30 ? 1 : 0) << id;
  }
}

TEST(KS_EDITION_NAME(UnitGlowEffects), OnlyTheDefeatVariantKeepsItsMarker) {
  for (u16 kind : {KIND_MARKED_GLOW, KIND_MARKED_GLOW_SHOWN}) {
    EffectScene s(EffectScene::Kind(kind), kTwoUnits);
    s.Run(60);
    EXPECT_EQ(LiveOfKind(KIND_WORD_POPUP), 0) << kind;
    s.Run(1);
    const GameObject* marker = FirstLive(KIND_WORD_POPUP);
    if (kind == KIND_MARKED_GLOW) {
      EXPECT_EQ(marker, nullptr) << "taken and dropped in the same frame";
    } else {
      ASSERT_NE(marker, nullptr);
      EXPECT_EQ(ObjectView<Popup>(marker)->value, 0);
      EXPECT_EQ(ObjectView<Popup>(marker)->colour, 3);
    }
  }
}

TEST(KS_EDITION_NAME(UnitGlowEffects), TheStretchGlowsSparklesFinishTheirRiseAfterIt) {
  EffectScene s(EffectScene::Kind(KIND_STRETCH_GLOW), kTwoUnits);
  s.Run(45);
  EXPECT_EQ(s.Frame(39).done, 0u);
  EXPECT_EQ(s.Frame(40).done, 1u);
  const int left = LiveOfKind(KIND_STRETCH_SPARKLE);
  EXPECT_GT(left, 0) << "still rising";
  s.Run(40);
  EXPECT_EQ(LiveOfKind(KIND_STRETCH_SPARKLE), 0) << "each ends at the top of its rise";
}

TEST(KS_EDITION_NAME(UnitGlowEffects), TheLevelUpGlowThrowsThirtyBurstsThenEndsFortyFramesLater) {
  EffectScene s(EffectScene::Kind(KIND_LEVEL_UP_EFFECT), kTwoUnits);
  const int end = s.RunToEnd(400);
  ASSERT_GT(end, 0);
  const std::vector<int> pairs = s.FramesWith(Spawn(KIND_DRIFTING_SPARKLE));
  ASSERT_EQ(pairs.size(), 60u) << "two sparkles a burst";
  EXPECT_EQ(pairs.front(), 3) << "the first burst after three frames";
  EXPECT_EQ(s.FramesWith(Spawn(KIND_SPREADING_GLYPH)), std::vector<int>{1});
  // The unit is shown with the last burst; the handshake ends 40 frames on.
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.hidden == 0; }), pairs.back());
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), pairs.back() + 40);
  EXPECT_EQ(end, pairs.back() + 40);
}

TEST(KS_EDITION_NAME(UnitGlowEffects), TheGlyphLivesItsLifetimeOrSixtyFourFrames) {
  for (const auto& [life, frames] : {std::pair{0, 64}, {10, 10}, {48, 48}}) {
    EffectRunOptions o = EffectScene::Kind(KIND_SPREADING_GLYPH);
    o.linkUnit = 1;
    o.fields = {{"life", life}};
    EffectScene s(o, kTwoUnits);
    EXPECT_EQ(s.RunToEnd(100), frames) << life;
    EXPECT_EQ(s.Frame(1).quads, 2) << "its two halves";
  }
}

TEST(KS_EDITION_NAME(UnitGlowEffects), TheShimmerCopysGreyFollowsTheSine) {
  EffectScene s(EffectScene::Kind(KIND_HEALING_SHIMMER), kTwoUnits);
  struct Case {
    int frame;  // n + 1
    int grey;
  };
  for (const Case& c : {Case{1, 0}, Case{17, 90}, Case{33, 128}, Case{61, 24}}) {
    s.Run(c.frame - static_cast<int>(s.Frames().size()));
    ASSERT_GE(gPrimCount, 2);
    const POLY_FT4& copy = gPrimBuffer->prims[0];
    EXPECT_EQ(copy.r0, c.grey) << c.frame;
    EXPECT_EQ(copy.g0, copy.r0);
    EXPECT_EQ(gPrimBuffer->prims[1].r0, 128) << "the unit itself in its own colour";
  }
}

TEST(KS_EDITION_NAME(UnitGlowEffects), PatternFadesDifferOnlyInTheNumberShown) {
  auto run = [](u16 kind, std::vector<EffectFrame>* frames) {
    EffectScene s(EffectScene::Kind(kind), kTwoUnits);
    s.Run(64);
    const GameObject* n = FirstLive(KIND_NUMBER_POPUP);
    const int shown = n ? ObjectView<Popup>(n)->value : -1;
    EXPECT_EQ(n ? ObjectView<Popup>(n)->colour : 0, 8) << kind;
    s.Run(40);
    *frames = s.Frames();
    return shown;
  };
  std::vector<EffectFrame> four, eight, ten, tenB;
  EXPECT_EQ(run(KIND_PATTERN_FADE_FOUR, &four), 4);
  EXPECT_EQ(run(KIND_PATTERN_FADE_EIGHT, &eight), 8);
  EXPECT_EQ(run(KIND_PATTERN_FADE_TEN, &ten), 10);
  EXPECT_EQ(run(KIND_PATTERN_FADE_TEN_B, &tenB), 10);
  ASSERT_EQ(eight.size(), ten.size());
  for (std::size_t i = 0; i < ten.size(); ++i) {
    // The pop-up's digits are drawn from frame 64 on.
    if (i < 63) EXPECT_EQ(eight[i].hash, ten[i].hash) << i;
    EXPECT_EQ(tenB[i].hash, ten[i].hash) << i;
    EXPECT_EQ(eight[i].done, ten[i].done) << i;
    EXPECT_EQ(eight[i].hidden, ten[i].hidden) << i;
  }
}

TEST(KS_EDITION_NAME(UnitGlowEffects), RuneCircleEmblemsAndGlyphsByPalette) {
  struct Case {
    u16 kind;
    int emblems, glyphs, done;
  };
  // Palette 9 and a ring started directly (palette 0) show two emblems;
  // palette 9 opens a second glyph 48 frames after the first. A relay's ring
  // takes a slot above its partner's, which therefore lags a frame.
  const Case cases[] = {{KIND_RUNE_RELAY_A, 1, 1, 178}, {KIND_RUNE_RELAY_B, 1, 1, 178},
                        {KIND_RUNE_RELAY_C, 2, 2, 227}, {KIND_RUNE_CIRCLE, 2, 1, 177}};
  for (const Case& c : cases) {
    EffectScene s(EffectScene::Kind(c.kind), kTwoUnits);
    s.Run(260);
    EXPECT_EQ(s.FramesWith(Spawn(KIND_RUNE_EMBLEM)).size(), static_cast<std::size_t>(c.emblems)) << c.kind;
    EXPECT_EQ(s.FramesWith(Spawn(KIND_SPREADING_GLYPH)).size(), static_cast<std::size_t>(c.glyphs)) << c.kind;
    EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), c.done) << c.kind;
    EXPECT_EQ(s.Frames().back().hidden, 0) << c.kind;
  }
}

TEST(KS_EDITION_NAME(UnitGlowEffects), TheConeCastsRaysClimbFromFlatToUpright) {
  EffectScene s(EffectScene::Kind(KIND_PATTERN_CONE_CAST), kTwoUnits);
  s.Run(2);
  const GameObject* rays = FirstLive(KIND_CONE_RAYS);
  ASSERT_NE(rays, nullptr);
  EXPECT_EQ(ObjectView<RayBurst>(rays)->slant, 4);
  EXPECT_EQ(s.Frame(2).draws, 18) << "three draws a ray";
  s.Run(88);
  EXPECT_EQ(s.FramesWith(Spawn(KIND_CONE_RAYS)).size(), 45u);
  EXPECT_EQ(s.FramesWith(Spawn(KIND_CAMERA_FOCUS)), std::vector<int>{1});
  EXPECT_EQ(s.Frame(90).hidden, 0) << "unit 2 shown at the end";
  EXPECT_EQ(s.Frame(89).hidden, 1);
}

TEST(KS_EDITION_NAME(UnitGlowEffects), NothingOnTheTileEndsAtOnce) {
  struct Case {
    u16 kind;
    bool handshake;
  };
  const Case cases[] = {
      {KIND_SPARKLE_GLOW, true},     {KIND_MARKED_GLOW_SHOWN, true}, {KIND_WALLED_GLOW, true},
      {KIND_STRETCH_GLOW, true},     {KIND_COLUMN_GLOW, true},       {KIND_HALO_GLOW, true},
      {KIND_HALO_RELAY_B, true},     {KIND_LEVEL_UP_EFFECT, true},   {KIND_HEALING_SHIMMER_C, true},
      {KIND_PATTERN_GLOW, true},     {KIND_PATTERN_FADE_TEN, true},  {KIND_SPIRAL_ORBITER, true},
      {KIND_PATTERN_FLASH, true},    {KIND_SPRITE_RINGS, true},      {KIND_SPRITE_RINGS_DEFEAT, true},
      {KIND_RUNE_RELAY_C, true},     {KIND_RUNE_CIRCLE, true},         {KIND_SHIMMER_GLOW, false},
      {KIND_PATTERN_PULSE, false},   {KIND_LIGHT_FADE_IN, false},    {KIND_GLIDE_COPY_A, false},
      {KIND_GHOST_BURST, false},     {KIND_TILE_SHIMMER_GLOW, false},
  };
  for (const Case& c : cases) {
    EffectRunOptions o = EffectScene::Kind(c.kind);
    o.row = 0, o.column = 0;
    EffectScene s(o, kTwoUnits);
    s.Run(3);
    EXPECT_EQ(s.Frame(1).done, c.handshake ? 1u : 0u) << c.kind;
    EXPECT_EQ(s.Frame(1).quads, 0) << c.kind;
    EXPECT_EQ(s.Frame(3).live, 0) << c.kind;
    EXPECT_EQ(s.Frame(1).hidden, 0) << c.kind;
  }
  // The column and the cone cast look at the command's target tile.
  for (u16 kind : {KIND_SPINNING_COLUMN, KIND_PATTERN_CONE_CAST}) {
    EffectScene s(EffectScene::Kind(kind), kTwoUnits);
    actionTargetRow = 0;
    actionTargetColumn = 0;
    s.Run(2);
    EXPECT_EQ(s.Frame(1).done, 1u) << kind;
    EXPECT_EQ(s.Frame(2).live, 0) << kind;
  }
}

TEST(KS_EDITION_NAME(UnitGlowEffects), AUnitThatLeavesMidGlowIsShownAndTheWaitEnds) {
  for (u16 kind : {KIND_PATTERN_GLOW, KIND_PATTERN_FADE_EIGHT}) {
    EffectScene s(EffectScene::Kind(kind), kTwoUnits);
    s.Run(10);
    EXPECT_EQ(s.Frame(10).done, 0u) << kind;
    gTileUnitMap[2 * 65 * 2 + 2 * 2] = 0;  // unit 1 leaves (2, 2)
    s.Run(1);
    EXPECT_EQ(s.Frame(11).done, 1u) << kind;
    EXPECT_EQ(s.Frame(11).hidden, 0) << kind;
    EXPECT_EQ(s.FramesWith("end"), std::vector<int>{11}) << kind;
  }
}

TEST(KS_EDITION_NAME(UnitGlowEffects), ARelayWhoseChildIsLostToAFullPoolEndsTheWait) {
  for (u16 kind : {KIND_SPRITE_RINGS_DEFEAT, KIND_RUNE_RELAY_A, KIND_RUNE_RELAY_C, KIND_HALO_RELAY_A}) {
    EffectRunOptions o = EffectScene::Kind(kind);
    o.freeSlots = 0;
    EffectScene s(o, kTwoUnits);
    s.Run(2);
    EXPECT_EQ(s.Frame(1).done, 1u) << kind;
  }
  // With room, the wait stays open until the child's own end.
  EffectScene s(EffectScene::Kind(KIND_SPRITE_RINGS_DEFEAT), kTwoUnits);
  s.Run(50);
  EXPECT_EQ(s.Frames().back().done, 0u);
  EXPECT_FALSE(s.FramesWith(Spawn(KIND_BURST_DEFEAT_A)).empty()) << "the defeat variant of the burst";
}

// The colour a quad adds where it is drawn additively, averaged over its
// texture rectangle (a see-through texel adds nothing), as video memory
// holds its page and colour row: 5-bit red, green and blue.
struct Rgb5 {
  double r = 0, g = 0, b = 0;
};
Rgb5 QuadTextureMean(const POLY_FT4& q) {
  const int pageX = (q.tpage & 15) * 64, pageY = (q.tpage >> 4 & 1) * 256;
  const int clutX = (q.clut & 63) * 16, clutY = q.clut >> 6;
  const int u0 = std::min({q.u0, q.u1, q.u2, q.u3}), u1 = std::max({q.u0, q.u1, q.u2, q.u3});
  const int v0 = std::min({q.v0, q.v1, q.v2, q.v3}), v1 = std::max({q.v0, q.v1, q.v2, q.v3});
  Rgb5 sum;
  int n = 0;
  for (int v = v0; v <= v1; ++v)
    for (int u = u0; u <= u1; ++u) {
      const int t = gVram[(pageY + v) * 1024 + pageX + u / 4] >> (4 * (u % 4)) & 15;
      const u16 c = gVram[clutY * 1024 + clutX + t];
      sum.r += c & 31, sum.g += c >> 5 & 31, sum.b += c >> 10 & 31;
      ++n;
    }
  if (n) sum.r /= n, sum.g /= n, sum.b /= n;
  return sum;
}

// The halo relays' squares as the game draws them on the demo disc: the
// filled sprite in the page the data file gives it, its colours from the
// disc's colour tables, window inks and all. Their mean colour is the one
// each showed before the lists' rows took window inks, to a step of 31:
// their ramp at half its brightness, the sixteen inks drawn evenly. A
// change of the window inks must not recolour an effect.
TEST(KS_EDITION_NAME(UnitGlowEffects), TheHalosSquareKeepsItsColourThroughTheDiscsWindowInks) {
  struct Case {
    u16 kind;
    int palette;
    Rgb5 before;
  };
  const Case cases[] = {
      {KIND_HALO_RELAY_A, 3, {15.5, 11, 4}},     // amber
      {KIND_HALO_RELAY_B, 4, {9, 13, 15.5}},     // slate
      {KIND_HALO_RELAY_C, 9, {14, 6, 15.5}},     // violet, a row no window takes
  };
  std::vector<ksdisc::DemoFile> disc{{ksdisc::kDemoColourTablesFile, 0, 0, 0, ksdisc::DemoColourTables()}};
  ksdisc::PatchDemoTextFiles(&disc);
  const std::vector<std::uint8_t> pages = ksdisc::DemoRecord("gSpriteTpageIndex", kJapanese ? 2 : 1);
  for (const Case& c : cases) {
    EffectScene s(EffectScene::Kind(c.kind), kTwoUnits);
    for (int id = PATTERN_FIRST_SPRITE; id <= PATTERN_LAST_SPRITE; ++id)
      gSpriteTpageIndex[id] = static_cast<s16>(pages[2 * id] | pages[2 * id + 1] << 8);
    std::vector<u8> tables = disc[0].bytes;
    UploadColourTables(tables.data(), tables.size());
    Rgb5 mean;
    int quads = 0;
    for (int frame = 0; frame < 30; ++frame) {
      s.Run(1);
      for (int i = 0; i < gPrimCount; ++i) {
        const POLY_FT4& q = gPrimBuffer->prims[i];
        if (q.clut != static_cast<u16>(gPaletteCluts[c.palette])) continue;
        const Rgb5 m = QuadTextureMean(q);
        mean.r += m.r, mean.g += m.g, mean.b += m.b;
        ++quads;
      }
    }
    ASSERT_GT(quads, 0) << c.kind;
    mean.r /= quads, mean.g /= quads, mean.b /= quads;
    EXPECT_NEAR(mean.r, c.before.r, 1.0) << c.kind;
    EXPECT_NEAR(mean.g, c.before.g, 1.0) << c.kind;
    EXPECT_NEAR(mean.b, c.before.b, 1.0) << c.kind;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
