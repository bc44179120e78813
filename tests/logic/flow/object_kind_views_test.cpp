// The check that a record is written only through its kind's view: which
// writes it lets through and which it notes, by another object's handler or
// outside the run, and by the kind's own handler.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "logic/battle/command_menu.h"
#include "logic/core/object_views.h"
#include "logic/effects/glow_family.h"
#include "logic/effects/light_bands.h"
#include "logic/effects/light_common.h"
#include "logic/effects/sparks.h"
#include "logic/render/battle_camera.h"
#include "logic/render/facing_selector.h"
#include "logic/story/event_camera.h"
#include "logic/text/pickers.h"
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


// Runs `write` as the handler of a kind-316 object (the writer) once, in
// a StartViewCheck window, with `child` the record it writes when set.
// Returns the notes' lines.
std::function<void(GameObject*)> gWrite;
void RunWrite(GameObject* self) { gWrite(self); }

std::vector<std::string> RunInWindow(u16 runKind, const std::function<void(GameObject*)>& write) {
  ClearAllObjects();
  const ObjectHandler saved = ObjectKindTable[runKind];
  gWrite = write;
  ObjectKindTable[runKind] = RunWrite;
  StartViewCheck();
  SpawnObject()->kind = runKind;
  RunObjects();
  StopViewCheck();
  ObjectKindTable[runKind] = saved;
  std::vector<std::string> lines;
  for (int i = 0; i < ViewMisuseCount(); ++i) lines.push_back(ViewMisuseLine(i));
  ClearAllObjects();
  return lines;
}

// The lowest kind number the table does not list (a kind no test runs).
u16 UnlistedKind() {
  for (u16 k = 2; k < OBJECT_KIND_COUNT; ++k)
    if (!KindView(k)) return k;
  return 0;
}

// A kind the table does not list fails whoever takes a view of its record:
// its own handler (even handing itself to the drawers) or another object's.
TEST(KS_EDITION_NAME(ObjectKindViews), AKindTheTableDoesNotListFailsTheWatch) {
  if (!ViewCheckBuilt()) GTEST_SKIP() << "the view check is built into the sanitized builds only";
  const u16 unlisted = UnlistedKind();
  ASSERT_NE(unlisted, 0);
  constexpr u16 kWriter = KIND_IDLE;
  struct UnlistedCase {
    const char* what;
    bool own;  // the unlisted kind's own handler takes the view
    bool drawn;  // through the drawing fields
  };
  constexpr UnlistedCase kUnlisted[] = {
      {"its own handler, its own view", true, false},
      {"its own handler, the drawing fields", true, true},
      {"another object's handler", false, false},
  };
  for (const UnlistedCase& c : kUnlisted) {
    auto write = [&](GameObject* self) {
      GameObject* o = self;
      if (!c.own) {
        o = SpawnObject();
        o->kind = unlisted;
      }
      if (c.drawn)
        Drawn(o)->palette = 2;
      else
        ObjectView<MovingPiece>(o)->velocity[0] = 5;
      if (c.own) self->kind = 0;
    };
    // In a test's own window.
    const std::vector<std::string> lines = RunInWindow(c.own ? unlisted : kWriter, write);
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find("kind " + std::to_string(unlisted)), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("not listed"), std::string::npos) << lines[0];
    // And in the watch over a whole test (restarted after, for the test's own).
    static std::vector<std::string> watched;
    watched.clear();
    const ObjectHandler saved = ObjectKindTable[c.own ? unlisted : kWriter];
    gWrite = write;
    ObjectKindTable[c.own ? unlisted : kWriter] = RunWrite;
    ClearAllObjects();
    StartViewWatch();
    SpawnObject()->kind = c.own ? unlisted : kWriter;
    RunObjects();
    const int count = EndViewWatch([](const char* line) { watched.push_back(line); });
    StartViewWatch();
    ObjectKindTable[c.own ? unlisted : kWriter] = saved;
    ClearAllObjects();
    ASSERT_EQ(count, 1) << c.what;
    EXPECT_NE(watched[0].find("not listed"), std::string::npos) << watched[0];
  }
}

// A shared layout admits the record's head and the fields the pair pins;
// a write through it into any other byte (a field the pair has not pinned,
// one that lands on a different field of the kind's own view) is noted.
TEST(KS_EDITION_NAME(ObjectKindViews), ASharedLayoutAdmitsOnlyItsPinnedFields) {
  if (!ViewCheckBuilt()) GTEST_SKIP() << "the view check is built into the sanitized builds only";
  struct PinCase {
    const char* what;
    u16 kind;
    void (*write)(GameObject* child);
    int outside;  // the byte noted; -1: admitted
  };
  static const PinCase kPins[] = {
      {"LinkedEffect link into a glow", KIND_HALO_PULSE,
       [](GameObject* c) { ObjectView<LinkedEffect>(c)->link = c; }, -1},
      {"LinkedEffect mode (the head) into a glow", KIND_HALO_PULSE,
       [](GameObject* c) { ObjectView<LinkedEffect>(c)->mode = 3; }, -1},
      {"LinkedEffect's spare bytes into a glow", KIND_HALO_PULSE,
       [](GameObject* c) { ObjectView<LinkedEffect>(c)->handlerA[10] = 1; }, 34},
      {"LightEffect link into a glow", KIND_HALO_PULSE, [](GameObject* c) { ObjectView<LightEffect>(c)->link = c; },
       -1},
      {"LightEffect value[0] onto a glow's countdown", KIND_HALO_PULSE,
       [](GameObject* c) { ObjectView<LightEffect>(c)->value[0] = 7; }, 32},
      {"MovingPiece velocity into a spark's target", KIND_MOTE,
       [](GameObject* c) { ObjectView<MovingPiece>(c)->velocity[2] = 9; }, -1},
      {"MovingPiece acceleration into a spark", KIND_MOTE,
       [](GameObject* c) { ObjectView<MovingPiece>(c)->acceleration[2] = 9; }, 34},
      {"FacingSelector unit into a picker", KIND_SPELL_PICKER,
       [](GameObject* c) { ObjectView<FacingSelector>(c)->unit = reinterpret_cast<BattleUnit*>(c); }, -1},
      {"FacingSelector pulse onto a picker's page", KIND_SPELL_PICKER,
       [](GameObject* c) { ObjectView<FacingSelector>(c)->pulsePhase = 1; }, 24},
      {"CameraObject target into an event camera", KIND_EVENT_CAMERA,
       [](GameObject* c) { ObjectView<CameraObject>(c)->target = c; }, -1},
      {"CameraObject yaw target into an event camera", KIND_EVENT_CAMERA,
       [](GameObject* c) { ObjectView<CameraObject>(c)->yawTarget = 4; }, offsetof(CameraObject, yawTarget)},
  };
  for (const PinCase& c : kPins) {
    std::vector<std::string> lines = RunInWindow(KIND_IDLE, [&](GameObject*) {
      GameObject* child = SpawnObject();
      child->kind = c.kind;
      c.write(child);
    });
    if (c.outside < 0) {
      EXPECT_TRUE(lines.empty()) << c.what << ": " << (lines.empty() ? "" : lines[0]);
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find("in byte " + std::to_string(c.outside) + ","), std::string::npos) << lines[0];
  }
}

// Which bytes each pair admits, without running anything.
TEST(KS_EDITION_NAME(ObjectKindViews), ThePinsOfTheSharedLayouts) {
  struct ByteCase {
    const ObjectViewTag* view;
    u16 kind;
    int offset;
    bool admitted;
  };
  const ByteCase kBytes[] = {
      {&kObjectViewTag<LinkedEffect>, KIND_HALO_PULSE, offsetof(LinkedEffect, link), true},
      {&kObjectViewTag<LinkedEffect>, KIND_HALO_PULSE, offsetof(LinkedEffect, kind), true},
      {&kObjectViewTag<LinkedEffect>, KIND_HALO_PULSE, offsetof(LinkedEffect, handlerA), false},
      {&kObjectViewTag<LinkedEffect>, KIND_HALO_PULSE, offsetof(LinkedEffect, link) - 1, false},
      {&kObjectViewTag<LightEffect>, KIND_HALO_PULSE, offsetof(LightEffect, value), false},
      {&kObjectViewTag<GlowFx>, KIND_HALO_PULSE, offsetof(GlowFx, countdown), true},  // its own view
      {&kObjectViewTag<MovingPiece>, KIND_MOTE, offsetof(MovingPiece, velocity) + 4, true},
      {&kObjectViewTag<MovingPiece>, KIND_MOTE, offsetof(MovingPiece, acceleration), false},
      {&kObjectViewTag<MovingPiece>, KIND_MOTE, OBJECT_SIZE, false},
      {&kObjectViewTag<FacingSelector>, KIND_SPELL_PICKER, offsetof(FacingSelector, pulsePhase), false},
  };
  for (const ByteCase& c : kBytes)
    EXPECT_EQ(ViewPinsByte(c.view, c.kind, c.offset), c.admitted)
        << ViewName(c.view) << " into kind " << c.kind << " byte " << c.offset;
}

// The note names the line that took the view, also through an accessor
// (Drawn, GlowOf) that takes it for its caller.
TEST(KS_EDITION_NAME(ObjectKindViews), TheNoteNamesTheCallersLine) {
  if (!ViewCheckBuilt()) GTEST_SKIP() << "the view check is built into the sanitized builds only";
  struct LineCase {
    const char* what;
    void (*write)(GameObject* child, int* line);
  };
  static const LineCase kLines[] = {
      {"ObjectView", [](GameObject* c, int* line) { *line = __LINE__; ObjectView<MapEffect>(c)->vx = 1; }},
      {"Drawn", [](GameObject* c, int* line) { *line = __LINE__; Drawn(c)->palette = 1; }},
      {"GlowOf", [](GameObject* c, int* line) { *line = __LINE__; GlowOf(c)->palette = 1; }},
  };
  for (const LineCase& c : kLines) {
    int line = 0;
    const std::vector<std::string> lines = RunInWindow(KIND_IDLE, [&](GameObject*) {
      GameObject* child = SpawnObject();
      child->kind = KIND_EVENT_CAMERA;  // an EventCamera, not drawn
      c.write(child, &line);
    });
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find("(tests/logic/flow/object_kind_views_test.cpp:" + std::to_string(line) + ")"),
              std::string::npos)
        << c.what << ": " << lines[0];
  }
}

// A checkout whose own path holds a folder named as one of the tree's top
// folders (a CI runner's ".../tools/", a clone named "base") keeps the
// tree's names: a test's line must not read as the game's own code.
TEST(KS_EDITION_NAME(ObjectKindViews), ALineIsNamedFromTheTopOfItsTreeWhereverTheTreeStands) {
  struct TreeCase {
    const char* root;
    const char* file;
    const char* named;
  };
  static const TreeCase kTrees[] = {
      {"/work/tm/base/", "/work/tm/base/tests/logic/story/mesh_heights_test.cpp", "tests/logic/story/mesh_heights_test.cpp:7"},
      {"/home/ci/tools/kestrune/", "/home/ci/tools/kestrune/logic/effects/serpent.cpp", "logic/effects/serpent.cpp:7"},
      {"/srv/logic/tests/", "/srv/logic/tests/tools/fx/fx_edition.cpp", "tools/fx/fx_edition.cpp:7"},
      // A name from outside the tree: from its first top folder on.
      {"/work/ks/", "../ks/host/gpu/raster.cpp", "host/gpu/raster.cpp:7"},
      {"", "/a/pc/menu/save_page.cpp", "pc/menu/save_page.cpp:7"},
  };
  for (const TreeCase& t : kTrees) EXPECT_EQ(SourceLineInTree(t.root, t.file, 7), t.named) << t.file;
}

}  // namespace
}  // namespace KS_EDITION_NS
