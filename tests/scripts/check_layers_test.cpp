// scripts/check-layers on small trees of its own: a tree that keeps the order
// passes, and each kind of upward include is caught with its file and line;
// the --pairs mode names the folders that include each other.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

// The order one line per folder, host/, logic/ and pc/ folder by folder as in
// the tree, and one exception.
constexpr char kMap[] =
    "# Architecture\n"
    "<!-- layer-order -->\n"
    "1. `base/`: names\n"
    "2. `host/platform/`: system services\n"
    "3. `host/present/`: presentation\n"
    "4. `host/start/`: start-up (uses `host/platform/`)\n"
    "5. `logic/core/`: shared records\n"
    "6. `logic/stage/`: the stage\n"
    "7. `logic/sound/`: sound\n"
    "8. `logic/render/`: sprites\n"
    "9. `logic/story/`: map events\n"
    "10. `logic/battle/`: battle\n"
    "11. `logic/town/`: camp\n"
    "12. `logic/flow/`: main loop\n"
    "13. `pc/menu/`: the overlay\n"
    "14. `editions/`: entry\n"
    "15. `tests/`: tests\n"
    "<!-- end layer-order -->\n"
    "<!-- layer-exceptions -->\n"
    "| header | included from | why |\n"
    "|---|---|---|\n"
    "| `logic/core/game_state.h` | `host/start`, `host/present` | the pad reads the frame-rate mode |\n"
    "<!-- end layer-exceptions -->\n";

// A tree whose includes all run down the order, the listed exception among them.
void WriteOrderedTree(const kstest::TempDir& t) {
  kstest::WriteFile(t / "docs/ARCHITECTURE.md", kMap);
  kstest::WriteFile(t / "base/types.h", "#pragma once\n#include <cstdint>\n");
  kstest::WriteFile(t / "host/platform/platform.h", "#include \"base/types.h\"\n");
  kstest::WriteFile(t / "host/present/present.cpp",
                    "#include \"host/platform/platform.h\"\n#include \"logic/core/game_state.h\"\n");
  kstest::WriteFile(t / "host/start/pad.cpp", "#include \"host/present/present.h\"\n#include \"logic/core/game_state.h\"\n");
  kstest::WriteFile(t / "logic/core/game_state.h", "#include \"base/types.h\"\n");
  kstest::WriteFile(t / "logic/stage/stage_grids.h", "#include \"logic/core/game_state.h\"\n");
  kstest::WriteFile(t / "logic/sound/driver.h", "#include \"logic/core/game_state.h\"\n");
  kstest::WriteFile(t / "logic/render/view.h", "#include \"logic/stage/stage_grids.h\"\n");
  kstest::WriteFile(t / "logic/story/events.cpp", "#include \"logic/render/view.h\"\n");
  kstest::WriteFile(t / "logic/battle/entry.cpp",
                    "#include \"logic/sound/driver.h\"\n#include \"logic/story/events.h\"\n#include \"local.h\"\n");
  kstest::WriteFile(t / "logic/town/camp.cpp", "#include \"logic/battle/entry.h\"\n");
  kstest::WriteFile(t / "logic/flow/main_loop.cpp", "#include \"logic/battle/entry.h\"\n");
  kstest::WriteFile(t / "pc/menu/overlay.cpp", "#include \"host/start/pad.h\"\n#include \"logic/flow/main_loop.h\"\n");
  kstest::WriteFile(t / "editions/main.cpp",
                    "#include \"logic/flow/main_loop.h\"\n#include \"pc/menu/overlay.h\"\n#include <gtest/gtest.h>\n");
  kstest::WriteFile(t / "tests/a_test.cpp", "#include \"editions/main.h\"\n");
}

int Check(const kstest::TempDir& t, std::string* out, const char* mode = "") {
  return kstest::RunCommand(kstest::SourceDir() + "/scripts/check-layers " + mode + t.path(), out);
}

TEST(CheckLayers, PassesATreeThatKeepsTheOrder) {
  kstest::TempDir t;
  WriteOrderedTree(t);
  std::string out;
  EXPECT_EQ(Check(t, &out), 0) << out;
  EXPECT_EQ(Check(t, &out, "--pairs "), 0) << out;
  EXPECT_EQ(out, "none\n");
}

TEST(CheckLayers, NamesTheFileLineAndIncludeThatRunsUpward) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;  // the line the check must print
  };
  const Case cases[] = {
      // The shared records reaching into a subsystem, and one subsystem into
      // a later one: the folders of logic/ are ordered one by one.
      {"logic/core/units.cpp", "// records\n#include \"logic/battle/entry.h\"\n",
       "logic/core/units.cpp:2: includes \"logic/battle/entry.h\" (logic/battle) from below it (logic/core)"},
      {"logic/render/scene.cpp", "#include \"logic/story/events.h\"\n",
       "logic/render/scene.cpp:1: includes \"logic/story/events.h\" (logic/story) from below it (logic/render)"},
      {"logic/stage/words.h", "#include \"logic/sound/driver.h\"\n", "logic/stage/words.h:1: includes \"logic/sound/driver.h\""},
      // The folders of host/ too.
      {"host/present/window.cpp", "#include \"host/start/vsync.h\"\n",
       "host/present/window.cpp:1: includes \"host/start/vsync.h\" (host/start) from below it (host/present)"},
      {"logic/core/stash.cpp", "#include \"logic/flow/main_loop.h\"\n", "logic/core/stash.cpp:1: includes \"logic/flow/main_loop.h\""},
      {"base/names.h", "#include \"host/platform/platform.h\"\n", "base/names.h:1: includes \"host/platform/platform.h\""},
      {"host/platform/dirs.cpp", "#include \"host/start/pad.h\"\n", "host/platform/dirs.cpp:1: includes \"host/start/pad.h\""},
      {"logic/battle/camp.cpp", "#  include \"logic/town/camp.h\"\n", "logic/battle/camp.cpp:1: includes \"logic/town/camp.h\""},
      // A header the table does not list, and a listed one from a folder it does not name.
      {"host/start/draw.cpp", "#include \"logic/render/view.h\"\n", "host/start/draw.cpp:1: includes \"logic/render/view.h\""},
      {"host/platform/mix.cpp", "#include \"logic/core/game_state.h\"\n",
       "host/platform/mix.cpp:1: includes \"logic/core/game_state.h\""},
      {"logic/flow/kinds.cpp", "#include \"editions/editions.h\"\n", "logic/flow/kinds.cpp:1: includes \"editions/editions.h\""},
      // A folder the order does not list, whether it includes or is included.
      {"logic/effects/sparks.cpp", "#include \"logic/core/game_state.h\"\n",
       "logic/effects/: this folder has no place in the layer order"},
      {"logic/battle/hits.cpp", "#include \"logic/effects/sparks.h\"\n",
       "logic/battle/hits.cpp:1: includes \"logic/effects/sparks.h\", whose folder has no place in the layer order"},
      // The console library and the game reach the PC features above them only through hooks.
      {"host/start/vsync.cpp", "#include \"pc/menu/options_overlay.h\"\n",
       "host/start/vsync.cpp:1: includes \"pc/menu/options_overlay.h\" (pc/menu) from below it (host/start)"},
      {"logic/flow/title.cpp", "#include \"pc/menu/options_overlay.h\"\n",
       "logic/flow/title.cpp:1: includes \"pc/menu/options_overlay.h\" (pc/menu) from below it (logic/flow)"},
      {"pc/menu/overlay.cpp", "#include \"editions/editions.h\"\n", "pc/menu/overlay.cpp:1: includes \"editions/editions.h\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    kstest::TempDir t;
    WriteOrderedTree(t);
    kstest::WriteFile(t / c.file, c.text);
    std::string out;
    EXPECT_EQ(Check(t, &out), 1) << out;
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
  }
}

TEST(CheckLayers, RefusesAMapThatDoesNotMatchTheTree) {
  struct Case {
    const char* from;
    const char* to;
    const char* expected;
  };
  const Case cases[] = {
      {"game_state.h`", "game_flags.h`", "lists logic/core/game_flags.h as an exception, but there is no such file"},
      {"`logic/town/`", "`logic/shops/`", "lists logic/shops/ in the layer order, but there is no such folder"},
      {"`logic/town/`", "`logic/sound/`", "lists logic/sound/ twice in the layer order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    kstest::TempDir t;
    WriteOrderedTree(t);
    std::string map = kMap;
    map.replace(map.find(c.from), std::string(c.from).size(), c.to);
    kstest::WriteFile(t / "docs/ARCHITECTURE.md", map);
    std::string out;
    EXPECT_EQ(Check(t, &out), 1) << out;
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
  }
}

TEST(CheckLayers, PairsNamesTheFoldersThatIncludeEachOther) {
  kstest::TempDir t;
  WriteOrderedTree(t);
  // logic/render already includes logic/stage; two includes back make a
  // pair, host/present <-> host/start another, and logic/flow <-> pc/menu one
  // across the top folders (the map plays no part here).
  kstest::WriteFile(t / "logic/stage/tiles.cpp", "#include \"logic/render/view.h\"\n#include \"logic/render/sprites.h\"\n");
  kstest::WriteFile(t / "host/present/window.cpp", "#include \"host/start/vsync.h\"\n");
  kstest::WriteFile(t / "logic/flow/title.cpp", "#include \"pc/menu/overlay.h\"\n");
  std::string out;
  EXPECT_EQ(Check(t, &out, "--pairs "), 1) << out;
  EXPECT_EQ(out, "host/present <-> host/start 1/1\nlogic/flow <-> pc/menu 1/1\nlogic/render <-> logic/stage 1/2\n");
}

}  // namespace
