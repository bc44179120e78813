// The ring column cast: its timeline cast on the caster itself and on
// another unit, the strips it sets up, and the rune laid out for the
// camera's quadrant at set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "logic/effects/ring_column.h"
#include "logic/effects/streak_columns.h"
#include "logic/render/map_camera.h"
#include "logic/render/tile_height.h"
#include "tests/logic/effects/particle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// The target list holds unit 1's tile, 3,3.
std::string Targeted() { return std::string(kParticleUnits) + "targets 3,3\n"; }

TEST(KS_EDITION_NAME(ParticleEffects), RingColumnTimelineOnItselfAndOnAnother) {
  struct Case {
    const char* what;
    int column;  // the caster's tile, row 3
    std::vector<int> focus;
    int firstStack, done;
  };
  for (const Case& c : {Case{"on itself", 3, {}, 18, 83}, Case{"on unit 1 from unit 2", 1, {1}, 26, 91}}) {
    EffectScene s(ParticleKindAt(KIND_RING_COLUMN_CAST, 3, c.column), Targeted());
    EXPECT_EQ(s.RunToEnd(120), c.done) << c.what;
    EXPECT_EQ(s.FramesWith("spawn 26"), c.focus) << c.what;
    std::vector<int> strips;
    for (int f = c.firstStack; f < c.done; ++f) strips.insert(strips.end(), {f, f});
    EXPECT_EQ(s.FramesWith("spawn 315"), strips) << c.what << ": two a frame while the stack climbs";
    EXPECT_EQ(s.Frame(c.done).draws, 520) << c.what << ": four draws a strip";
    EXPECT_EQ(s.Frame(c.done - 1).done, 0u) << c.what;
    EXPECT_EQ(s.Frame(c.done).done, 1u) << c.what;
    EXPECT_GE(s.Frame(c.firstStack - 1).quads, 16) << c.what << ": the column at full width";
  }
}

// The strips climb from the cast's own height but circle the tile's height
// point at 192, with their own random rise.
TEST(KS_EDITION_NAME(ParticleEffects), RingColumnStripsStartAtTheCastHeight) {
  EffectScene s(ParticleKindAt(KIND_RING_COLUMN_CAST), Targeted());
  GameObject* unit = s.Unit(1);
  unit->y = static_cast<s16>(unit->y + 96);  // standing above its tile
  const int castHeight = unit->y;
  const int ground = TileHeightAt(3, 3);
  s.Run(18);
  int seen = 0;
  for (GameObject& g : ObjectPool) {
    if (g.kind != KIND_RISING_STREAK) continue;
    const StreakPiece* k = ObjectView<StreakPiece>(&g);
    ++seen;
    EXPECT_EQ(k->origin[1], ground);
    EXPECT_GE(k->rise, 24);
    EXPECT_LT(k->rise, 72);
    EXPECT_EQ(k->angleStep, 64);
    EXPECT_TRUE(k->height == castHeight || k->height == castHeight + k->rise) << k->height;
    const double r = std::hypot(k->corners[0] - k->origin[0], k->corners[1] - k->origin[2]);
    if (k->height != castHeight) EXPECT_NEAR(r, 192, 2);
  }
  EXPECT_EQ(seen, 2);
}

// The rune's first corner lies along the vector the camera's quadrant picks,
// and keeps its place when the camera turns later.
TEST(KS_EDITION_NAME(ParticleEffects), RingColumnRuneFacesTheQuadrantAtSetUp) {
  struct Case {
    int yaw, dx, dz;
  };
  for (const Case& c : {Case{0, -256, 0}, Case{1024, 0, -256}, Case{2048 + 100, 256, 0}, Case{3072, 0, 256},
                        Case{4096 + 1024, 0, -256}}) {
    EffectScene s(ParticleKindAt(KIND_RING_COLUMN_CAST), Targeted());
    MapCamera.camRot.vy = static_cast<s16>(c.yaw);
    s.Run(2);
    const RingColumnCast* cast = ObjectView<RingColumnCast>(s.Runner().Root());
    ASSERT_NE(cast->runeR, nullptr);
    const s16* r = Drawn(cast->runeR)->corners;
    EXPECT_EQ(r[0] - cast->x, c.dx) << c.yaw;
    EXPECT_EQ(r[1] - cast->z, c.dz) << c.yaw;
    const s16* sc = Drawn(cast->runeS)->corners;
    EXPECT_EQ(sc[9] - cast->x, -c.dx) << c.yaw << ": S's last corner is opposite R's first";
    EXPECT_EQ(sc[10] - cast->z, -c.dz) << c.yaw;
    MapCamera.camRot.vy = static_cast<s16>(c.yaw + 1024);
    s.Run(20);
    EXPECT_EQ(Drawn(cast->runeR)->corners[0] - cast->x, c.dx) << c.yaw << ": kept after the camera turns";
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
