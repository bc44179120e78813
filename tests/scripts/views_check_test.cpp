// scripts/check-views: the tree itself passes, and on small trees of its own
// each way of taking a view around ObjectView, or of reading a record's
// bytes by a cast, is caught with its file and line, while the accessors,
// their header and casts of other things pass.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/source_check.h"
#include "tests/support/test_support.h"

namespace {

// Runs scripts/check-views on the tree and returns its exit status: 0 is a pass, 1 a reported
// cast.
int Check(const std::string& tree, std::string* out) { return kstest::RunSourceCheck("check-views", tree, out); }

// The accessors' header and two views: one found by its head, one named as a
// view only where it is taken; a view and a struct that hold records in
// members, and two structs whose members of the same names hold other
// things.
void WriteViews(const kstest::TempDir& t) {
  // This is the accessors' header. The reinterpret_cast in ObjectView and the C-style cast in
  // AsObject are where views are meant to be taken, so this file is not reported, while the same
  // casts in other files are.
  kstest::WriteFile(t / "logic/core/game_object.h",
                    "struct alignas(8) GameObject {\n  SVECTOR gtePos;\n  u8 body[136];\n};\n"
                    "extern GameObject gDummyObject;\nextern GameObject ObjectPool[350];\n"
                    "template <class View>\ninline View* ObjectView(GameObject* o) { return reinterpret_cast<View*>(o); }\n"
                    "template <class View>\ninline GameObject* AsObject(View* v) { return (GameObject*)v; }\n");
  // SprayPiece carries KS_OBJECT_HEAD. Wave has no head and is known as a view only through the
  // static_assert on IsObjectView, yet cases b, d and p still name it.
  kstest::WriteFile(t / "logic/effects/spray.h",
                    "struct SprayPiece {\n  KS_OBJECT_HEAD;\n  s16 speed;\n};\n"
                    "struct Wave {\n  s16 a;\n};\nstatic_assert(IsObjectView<Wave>());\n");
  // Spell's caster, sprite and focus and Cast's target hold GameObject pointers, and UnitSprite
  // returns one. Values reached through them therefore count as records in cases q to v, including
  // under auto.
  kstest::WriteFile(t / "logic/effects/spell.h",
                    "namespace ks {\nstruct Spell {\n  KS_OBJECT_HEAD;\n  GameObject* caster;\n  GameObject* sprite = nullptr;\n  GameObject* focus[2];\n"
                    "  u8 power;\n};\nstruct Cast {\n  const GameObject* target;\n};\n}  // namespace ks\n"
                    "GameObject* UnitSprite(int unit);\n");
  // Order and Patch reuse the names caster, sprite and target for other types. Apply casts and
  // writes through them and passes, so a member is judged by its own struct where that struct can
  // be found.
  kstest::WriteFile(t / "logic/battle/orders.h",
                    "struct Order {\n  BattleUnit* caster;\n  s16 sprite[4];\n};\nstruct Patch {\n  void* target;\n};\n");
}

TEST(CheckViews, TheTreeTakesEveryViewThroughItsAccessor) {
  std::string out;
  // The real tree must pass, with the script's report as the failure message.
  EXPECT_EQ(Check(kstest::SourceDir(), &out), 0) << out;
}

TEST(CheckViews, AccessorsTheirHeaderAndOtherCastsPass) {
  kstest::TempDir t;
  WriteViews(t);
  // Every line here passes: views taken through ObjectView (even for Wave), an integer made from
  // the pointer, casts of members and names that are not records, a cast inside a string, memcpy
  // with o only as its source, and a byte cast of a local copy of o->tick rather than of o. By
  // contrast, m.cpp fails because the record is memcpy's destination.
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
                    "  u8 saved[160];\n  std::memcpy(saved, o, sizeof saved);\n"
                    "  auto hp = o->tick;\n  auto* h = reinterpret_cast<u8*>(&hp);\n"
                    "  auto* c = const_cast<char*>(name);\n"
                    "}\n"
                    // Members of the same names that hold no record.
                    "void Apply(Order* d, const Patch& p, const u8* from) {\n"
                    "  auto* u = reinterpret_cast<u8*>(d->caster);\n"
                    "  std::memcpy(p.target, from, 4);\n"
                    "  std::memset(&d->sprite[1], 0, 2);\n"
                    "}\n"
                    "void RunIdle(GameObject*) {}\n");
  std::string out;
  EXPECT_EQ(Check(t.path(), &out), 0) << out;
}

TEST(CheckViews, NamesTheFileAndLineOfEachViewTakenByACast) {
  // A static_cast through void* is reported by its outer cast. A cast to GameObject* itself counts
  // as taking a view. A cast of a record's member or address is reported under the record's name,
  // and r in o.cpp is a loop element over ObjectPool. memmove is named at its first line even
  // though its arguments follow on later lines.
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
      {"logic/effects/l.cpp", "auto* b = static_cast<u8*>(static_cast<void*>(&ObjectPool[3]));\n",
       "logic/effects/l.cpp:1: casts the record ObjectPool by static_cast"},
      // Bytes copied or set into a record, past its views.
      {"logic/effects/m.cpp", "void Fill(GameObject* o, const u8* src) {\n  std::memcpy(o->body + 4, src, 8);\n}\n",
       "logic/effects/m.cpp:2: writes into the record o by memcpy"},
      {"logic/effects/n.cpp", "void Fill(GameObject* o, const u8* src) {\n  memmove(\n      o,\n      src, 8);\n}\n",
       "logic/effects/n.cpp:2: writes into the record o by memmove"},
      {"logic/effects/o.cpp", "void Wipe() {\n  for (auto& r : ObjectPool) std::memset(r.body, 0, 8);\n}\n",
       "logic/effects/o.cpp:2: writes into the record r by memset"},
      // A const view made writable.
      {"logic/effects/p.cpp", "void Pull(const Wave* cw) {\n  Wave* w = const_cast<Wave*>(cw);\n}\n",
       "logic/effects/p.cpp:2: takes the view Wave by const_cast"},
      // A record reached through a member, or held under `auto`.
      {"logic/effects/q.cpp", "void Hit(GameObject* o) {\n  ks::Spell* v = ObjectView<ks::Spell>(o);\n"
                              "  u8* b = reinterpret_cast<u8*>(v->caster);\n}\n",
       "logic/effects/q.cpp:3: casts the record caster by reinterpret_cast"},
      {"logic/effects/r.cpp", "void Hit(GameObject* o) {\n  auto* v = ObjectView<Spell>(o);\n"
                              "  std::memset(&v->caster->body[2], 0, 4);\n}\n",
       "logic/effects/r.cpp:3: writes into the record caster by memset"},
      {"logic/effects/s.cpp", "void Hit(Spell* v) {\n  auto c = v->caster;\n  u8* b = (u8*)c;\n}\n",
       "logic/effects/s.cpp:3: casts the record c by a C-style cast"},
      {"logic/effects/t.cpp", "auto sprite = UnitSprite(2);\nauto* b = reinterpret_cast<u16*>(sprite);\n",
       "logic/effects/t.cpp:2: casts the record sprite by reinterpret_cast"},
      {"logic/effects/u.cpp", "void Aim(const Cast& c) {\n  auto* b = reinterpret_cast<const u8*>(c.target);\n}\n",
       "logic/effects/u.cpp:2: casts the record target by reinterpret_cast"},
      // A member whose struct it cannot name: one of that name holds a record wherever declared.
      {"logic/effects/v.cpp", "u8* b = (u8*)Current()->focus[1];\n", "logic/effects/v.cpp:1: casts the record focus by a C-style cast"},
  };
  // WriteViews runs first, so every case is checked against the same views and records. The case
  // files share one tree and one run, which must exit 1 and print each expected line.
  kstest::ExpectEachCaseFails("check-views", cases, WriteViews);
}

}  // namespace
