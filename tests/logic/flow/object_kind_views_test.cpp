// The check that a record is written only through its kind's view: which
// writes it lets through and which it notes, by another object's handler or
// outside the run, and by the kind's own handler.
#include <gtest/gtest.h>

#include "logic/core/object_views.h"
#include "logic/effects/light_bands.h"
#include "logic/effects/streak_columns.h"
#include "logic/flow/object_kind_views.h"
#include "logic/render/map_effects.h"

namespace KS_EDITION_NS {
namespace {

enum class Through { kOwnView, kDrawing, kOtherView, kOtherViewBeforeKind };

void Write(GameObject* o, u16 kind, Through how) {
  if (how != Through::kOtherViewBeforeKind) o->kind = kind;
  switch (how) {
    case Through::kOwnView:
      if (kind == KIND_RING_MOTE) ObjectView<MovingPiece>(o)->velocity[0] = 12;
      if (kind == KIND_RISING_PARTICLE) ObjectView<MapEffect>(o)->vx = 12;
      if (kind == KIND_CONVERGING_STREAK) ObjectView<StreakPiece>(o)->radius = 256;
      break;
    case Through::kDrawing:
      Drawn(o)->palette = 3;
      break;
    case Through::kOtherView:
    case Through::kOtherViewBeforeKind:
      // The three hand-offs that once missed their children.
      if (kind == KIND_RING_MOTE) ObjectView<MapEffect>(o)->vx = 12;
      if (kind == KIND_RISING_PARTICLE) ObjectView<MovingPiece>(o)->velocity[0] = 12;
      if (kind == KIND_CONVERGING_STREAK) ObjectView<MovingPiece>(o)->velocity[0] = 256;
      break;
  }
  o->kind = kind;
}

struct Case {
  u16 kind;
  Through how;
  bool noted;
};
constexpr Case kCases[] = {
    {KIND_RING_MOTE, Through::kOwnView, false},
    {KIND_RING_MOTE, Through::kDrawing, false},
    {KIND_RING_MOTE, Through::kOtherView, true},
    {KIND_RING_MOTE, Through::kOtherViewBeforeKind, true},
    {KIND_RISING_PARTICLE, Through::kOwnView, false},
    {KIND_RISING_PARTICLE, Through::kDrawing, false},
    {KIND_RISING_PARTICLE, Through::kOtherView, true},
    {KIND_CONVERGING_STREAK, Through::kOwnView, false},
    {KIND_CONVERGING_STREAK, Through::kOtherViewBeforeKind, true},
};

// The case a handler runs: one object writing another's record, or its own.
const Case* gCase;
void WriteOther(GameObject*) { Write(SpawnObject(), gCase->kind, gCase->how); }
void WriteOwn(GameObject* o) {
  Write(o, gCase->kind, gCase->how);
  o->kind = 0;
}

TEST(KS_EDITION_NAME(ObjectKindViews), WritesThroughAnotherViewThanTheKindsAreNoted) {
  if (!ViewCheckBuilt()) GTEST_SKIP() << "the view check is built into the sanitized builds only";
  constexpr u16 kWriter = KIND_IDLE;
  const ObjectHandler idle = ObjectKindTable[kWriter];
  for (const Case& c : kCases)
    for (int by : {0, 1, 2}) {  // outside the run, another object's handler, its own
      if (by == 2 && c.how == Through::kOtherViewBeforeKind) continue;
      const std::string what = "kind " + std::to_string(c.kind) + " way " + std::to_string(static_cast<int>(c.how)) +
                               " by " + std::to_string(by);
      gCase = &c;
      ClearAllObjects();
      const ObjectHandler own = ObjectKindTable[c.kind];
      StartViewCheck();
      if (by == 0) {
        Write(SpawnObject(), c.kind, c.how);
      } else {
        ObjectKindTable[kWriter] = by == 1 ? WriteOther : nullptr;
        ObjectKindTable[c.kind] = by == 2 ? WriteOwn : own;
        GameObject* o = SpawnObject();
        o->kind = by == 1 ? kWriter : c.kind;
        RunObjects();
      }
      StopViewCheck();
      ObjectKindTable[kWriter] = idle;
      ObjectKindTable[c.kind] = own;
      ASSERT_EQ(ViewMisuseCount(), c.noted ? 1 : 0) << what;
      if (!c.noted) continue;
      const ViewMisuse& m = ViewMisuseAt(0);
      EXPECT_EQ(m.kind, c.kind) << what;
      EXPECT_EQ(m.writer, by == 0 ? 0 : by == 1 ? kWriter : c.kind) << what;
      EXPECT_EQ(m.own, by == 2) << what;
      EXPECT_FALSE(ViewFitsKind(m.view, c.kind)) << what;
    }
  ClearAllObjects();
}

// The children of the three hand-offs that once missed them are listed by
// the views their handlers read.
TEST(KS_EDITION_NAME(ObjectKindViews), TheChildrenOfTheHandOffsHaveTheirViews) {
  EXPECT_STREQ(ViewName(KindView(KIND_RING_MOTE)), "MovingPiece");
  EXPECT_STREQ(ViewName(KindView(KIND_RISING_PARTICLE)), "MapEffect");
  EXPECT_STREQ(ViewName(KindView(KIND_CONVERGING_STREAK)), "StreakPiece");
}

}  // namespace
}  // namespace KS_EDITION_NS
