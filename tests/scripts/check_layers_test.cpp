// scripts/check-layers on small trees of its own: a tree that keeps the order
// passes, and each kind of upward include is caught with its file and line;
// so is a source that defines what a header of another folder declares, but
// for the hooks. The --pairs mode names the folders that include each other.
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
    "<!-- end layer-exceptions -->\n"
    "<!-- layer-hooks -->\n"
    "| header | defined in | why |\n"
    "|---|---|---|\n"
    "| `logic/core/text_calls.h` | `logic/story`, `logic/battle` | windows opened below the text |\n"
    "| `logic/core/game_object.h`: `ObjectKindTable` | `logic/flow` | every subsystem's kinds |\n"
    "<!-- end layer-hooks -->\n";

// A tree whose includes all run down the order, the listed exception among them.
void WriteOrderedTree(const kstest::TempDir& t) {
  kstest::WriteFile(t / "docs/ARCHITECTURE.md", kMap);
  kstest::WriteFile(t / "base/types.h", "#pragma once\n#include <cstdint>\n");
  kstest::WriteFile(t / "host/platform/platform.h", "#include \"base/types.h\"\n");
  kstest::WriteFile(t / "host/present/present.cpp",
                    "#include \"host/platform/platform.h\"\n#include \"logic/core/game_state.h\"\n");
  kstest::WriteFile(t / "host/start/pad.cpp", "#include \"host/present/present.h\"\n#include \"logic/core/game_state.h\"\n");
  kstest::WriteFile(t / "logic/core/game_state.h", "#include \"base/types.h\"\n");
  // Declarations, and their code beside them or in the hooks' folders.
  kstest::WriteFile(t / "logic/core/game_object.h",
                    "namespace KS_EDITION_NS {\nextern ObjectKindArray ObjectKindTable;\nvoid ClearObjects();\n"
                    "extern void (*gRunLoadingScreen)();\n}  // namespace KS_EDITION_NS\n");
  kstest::WriteFile(t / "logic/core/game_object.cpp",
                    "namespace KS_EDITION_NS {\nvoid ClearObjects() {\n  // { in a comment\n}\n}  // namespace KS_EDITION_NS\n");
  kstest::WriteFile(t / "logic/core/text_calls.h",
                    "namespace KS_EDITION_NS {\nvoid OpenWindow(int windowId,\n                int line);\n}\n");
  kstest::WriteFile(t / "logic/stage/stage_grids.h",
                    "#include \"logic/core/game_state.h\"\nnamespace KS_EDITION_NS {\nstruct Grid {\n  void Clear();\n};\n"
                    "extern u8* const gTileUnitMap;\nvoid BuildTileGrids();\nu8* RangeLayer(int id);\n}\n");
  kstest::WriteFile(t / "logic/stage/stage_grids.cpp",
                    "#include \"logic/stage/stage_grids.h\"\nnamespace KS_EDITION_NS {\nu8 gCells[64];\n"
                    "u8* const gTileUnitMap = gCells;\nvoid BuildTileGrids() {}\nu8* RangeLayer(int id) { return gCells + id; }\n"
                    "void Grid::Clear() {}\n}  // namespace KS_EDITION_NS\n");
  kstest::WriteFile(t / "logic/sound/driver.h", "#include \"logic/core/game_state.h\"\n");
  kstest::WriteFile(t / "logic/render/view.h", "#include \"logic/stage/stage_grids.h\"\n");
  kstest::WriteFile(t / "logic/story/events.cpp", "#include \"logic/render/view.h\"\n");
  kstest::WriteFile(t / "logic/battle/entry.cpp",
                    "#include \"logic/sound/driver.h\"\n#include \"logic/story/events.h\"\n#include \"local.h\"\n");
  kstest::WriteFile(t / "logic/town/camp.cpp", "#include \"logic/battle/entry.h\"\n");
  kstest::WriteFile(t / "logic/flow/main_loop.cpp",
                    "#include \"logic/battle/entry.h\"\nnamespace KS_EDITION_NS {\n"
                    "void (*gRunLoadingScreen)() = RunLoadingScreen;\n"
                    "constinit ObjectKindArray ObjectKindTable = BuildKindTable();\n}\n");
  // The same names kept to a file or to a namespace of their own.
  kstest::WriteFile(t / "logic/battle/helpers.cpp",
                    "namespace KS_EDITION_NS {\nnamespace {\nvoid BuildTileGrids() {}\n}  // namespace\n"
                    "static u8* RangeLayer(int id) { return nullptr; }\nnamespace grids {\nvoid ClearObjects() {}\n}\n"
                    "void OpenWindow(int windowId, int line) {}\n}\n");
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

TEST(CheckLayers, NamesASourceThatDefinesAnotherFoldersHeader) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;  // the line the check must print
    const char* header = nullptr;  // a header the case adds, and its text
    const char* headerText = nullptr;
  };
  const Case cases[] = {
      // The stage's grid code left in the battle folder: a function and a
      // variable of the stage's header.
      {"logic/battle/grids.cpp",
       "#include \"logic/stage/stage_grids.h\"\nnamespace KS_EDITION_NS {\n\nvoid BuildTileGrids() {\n}\n}\n",
       "logic/battle/grids.cpp:4: defines BuildTileGrids, which logic/stage/stage_grids.h declares"},
      {"logic/render/cells.cpp", "namespace KS_EDITION_NS {\nu8* const gTileUnitMap = nullptr;\n}\n",
       "logic/render/cells.cpp:2: defines gTileUnitMap, which logic/stage/stage_grids.h declares"},
      {"logic/battle/layers.cpp", "namespace KS_EDITION_NS {\nu8*\nRangeLayer(int id)\n{\n  return nullptr;\n}\n}\n",
       "logic/battle/layers.cpp:2: defines RangeLayer, which logic/stage/stage_grids.h declares"},
      // A hook header's calls defined in a folder its row does not name, and
      // a row that names only some of its header's declarations.
      {"logic/flow/windows.cpp", "namespace KS_EDITION_NS {\nvoid OpenWindow(int windowId, int line) {}\n}\n",
       "logic/flow/windows.cpp:2: defines OpenWindow, which logic/core/text_calls.h declares"},
      {"logic/flow/objects.cpp", "namespace KS_EDITION_NS {\nvoid ClearObjects() {}\n}\n",
       "logic/flow/objects.cpp:2: defines ClearObjects, which logic/core/game_object.h declares"},
      // The console library's folders are held to the same rule.
      {"host/present/draw.cpp", "namespace KS_EDITION_NS {\nvoid DrawSync(int mode) {}\n}\n",
       "host/present/draw.cpp:2: defines DrawSync, which host/start/draw.h declares", "host/start/draw.h",
       "namespace KS_EDITION_NS {\nvoid DrawSync(int mode);\n}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    kstest::TempDir t;
    WriteOrderedTree(t);
    if (c.header) kstest::WriteFile(t / c.header, c.headerText);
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
      {"text_calls.h` |", "window_calls.h` |", "lists logic/core/window_calls.h as a hook header, but there is no such file"},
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
