// scripts/check-views: the tree itself passes, and on small trees of its own
// each way of taking a view around ObjectView, or of reading a record's
// bytes by a cast, is caught with its file and line, while the accessors,
// their header and casts of other things pass.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/source_check.h"
#include "tests/support/test_support.h"

namespace {

int Check(const std::string& tree, std::string* out) { return kstest::RunSourceCheck("check-views", tree, out); }

// The accessors' header and two views: one found by its head, one named as a
// view only where it is taken.
void WriteViews(const kstest::TempDir& t) {
  kstest::WriteFile(t / "logic/core/game_object.h",
                    "struct alignas(8) GameObject {\n  SVECTOR gtePos;\n  u8 body[136];\n};\n"
                    "extern GameObject gDummyObject;\n"
                    "template <class View>\ninline View* ObjectView(GameObject* o) { return reinterpret_cast<View*>(o); }\n"
                    "template <class View>\ninline GameObject* AsObject(View* v) { return (GameObject*)v; }\n");
  kstest::WriteFile(t / "logic/effects/spray.h",
                    "struct SprayPiece {\n  KS_OBJECT_HEAD;\n  s16 speed;\n};\n"
                    "struct Wave {\n  s16 a;\n};\nstatic_assert(IsObjectView<Wave>());\n");
}

TEST(CheckViews, TheTreeTakesEveryViewThroughItsAccessor) {
  std::string out;
  EXPECT_EQ(Check(kstest::SourceDir(), &out), 0) << out;
}

TEST(CheckViews, AccessorsTheirHeaderAndOtherCastsPass) {
  kstest::TempDir t;
  WriteViews(t);
  kstest::WriteFile(t / "logic/effects/spray.cpp",
                    "void RunSpray(GameObject* o) {\n"
                    "  SprayPiece* p = ObjectView<SprayPiece>(o);\n"
                    "  Wave* w = ObjectView<Wave>(o);  // not reinterpret_cast<Wave*>(o)\n"
                    "  GameObject* back = AsObject(p);\n"
                    "  const auto at = reinterpret_cast<std::uintptr_t>(o);\n"
                    "  const GameObject* leader = static_cast<const GameObject*>(p->leader);\n"
                    "  auto* icon = reinterpret_cast<RewardIcon*>(Drawn(o)->handlerF);\n"
                    "  const u8* text = reinterpret_cast<const u8*>(name);\n"
                    "  const char* s = \"(SprayPiece*)o\";\n"
                    "}\n"
                    "void RunIdle(GameObject*) {}\n");
  std::string out;
  EXPECT_EQ(Check(t.path(), &out), 0) << out;
}

TEST(CheckViews, NamesTheFileAndLineOfEachViewTakenByACast) {
  const kstest::SourceCheckCase cases[] = {
      {"logic/effects/a.cpp", "void Run(GameObject* o) {\n  auto* p = reinterpret_cast<SprayPiece*>(o);\n}\n",
       "logic/effects/a.cpp:2: takes the view SprayPiece by reinterpret_cast"},
      {"logic/effects/b.cpp", "auto* w = reinterpret_cast<ks::Wave *>(ObjectPool + 3);\n",
       "logic/effects/b.cpp:1: takes the view Wave by reinterpret_cast"},
      {"logic/effects/c.cpp", "SprayPiece& p = (SprayPiece&)*o;\n", "logic/effects/c.cpp:1: takes the view SprayPiece by a C-style cast"},
      {"logic/effects/d.cpp", "const Wave* w = (const Wave*)(child);\n", "logic/effects/d.cpp:1: takes the view Wave by a C-style cast"},
      {"logic/effects/e.cpp", "auto* p = static_cast<SprayPiece*>(static_cast<void*>(o));\n",
       "logic/effects/e.cpp:1: takes the view SprayPiece by static_cast"},
      {"logic/battle/f.cpp", "Update(reinterpret_cast<GameObject*>(w));\n",
       "logic/battle/f.cpp:1: takes the view GameObject by reinterpret_cast"},
      {"logic/core/g.cpp", "void Clear(GameObject* o) {\n  std::memset(reinterpret_cast<u8*>(o) + 8, 0, 152);\n}\n",
       "logic/core/g.cpp:2: casts the record o by reinterpret_cast"},
      {"logic/effects/h.cpp", "s16& Counter(GameObject* o) { return reinterpret_cast<s16&>(o->tick); }\n",
       "logic/effects/h.cpp:1: casts the record o by reinterpret_cast"},
      {"tools/fx/i.cpp", "void Set(GameObject* o) {\n  u8* at = (u8*)&o->body[4];\n}\n",
       "tools/fx/i.cpp:2: casts the record o by a C-style cast"},
      {"logic/effects/j.cpp", "auto* s = SpawnObject();\nauto* v = reinterpret_cast<Other*>(s->body);\n",
       "logic/effects/j.cpp:2: casts the record s by reinterpret_cast"},
      {"logic/effects/k.cpp", "auto* d = reinterpret_cast<u16*>(&gDummyObject);\n",
       "logic/effects/k.cpp:1: casts the record gDummyObject by reinterpret_cast"},
  };
  kstest::ExpectEachCaseFails("check-views", cases, WriteViews);
}

}  // namespace
