// scripts/check-layers on small trees of its own: a tree that keeps the order
// passes, and each kind of upward include is caught with its file and line.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

constexpr char kMap[] =
    "# Architecture\n"
    "<!-- layer-exceptions -->\n"
    "| header | included from | why |\n"
    "|---|---|---|\n"
    "| `logic/core/game_state.h` | `host/start`, `host/diag` | the pad reads the frame-rate mode |\n"
    "<!-- end layer-exceptions -->\n";

// A tree whose includes all run down the layers, the listed exception among them.
void WriteOrderedTree(const kstest::TempDir& t) {
  kstest::WriteFile(t / "docs/ARCHITECTURE.md", kMap);
  kstest::WriteFile(t / "base/types.h", "#pragma once\n#include <cstdint>\n");
  kstest::WriteFile(t / "host/platform/platform.h", "#include \"base/types.h\"\n");
  kstest::WriteFile(t / "host/start/pad.cpp",
                    "#include \"host/platform/platform.h\"\n#include \"logic/core/game_state.h\"\n");
  kstest::WriteFile(t / "logic/core/game_state.h", "#include \"base/types.h\"\n");
  kstest::WriteFile(t / "logic/sound/driver.h", "#include \"logic/core/game_state.h\"\n");
  kstest::WriteFile(t / "logic/battle/entry.cpp",
                    "#include \"logic/sound/driver.h\"\n#include \"logic/render/view.h\"\n#include \"local.h\"\n");
  kstest::WriteFile(t / "logic/render/view.h", "#include \"logic/battle/entry.h\"\n");
  kstest::WriteFile(t / "logic/flow/main_loop.cpp", "#include \"logic/battle/entry.h\"\n");
  kstest::WriteFile(t / "editions/main.cpp", "#include \"logic/flow/main_loop.h\"\n");
  kstest::WriteFile(t / "tests/a_test.cpp", "#include \"editions/main.h\"\n");
}

int Check(const kstest::TempDir& t, std::string* out) {
  return kstest::RunCommand(kstest::SourceDir() + "/scripts/check-layers " + t.path(), out);
}

TEST(CheckLayers, PassesATreeThatKeepsTheOrder) {
  kstest::TempDir t;
  WriteOrderedTree(t);
  std::string out;
  EXPECT_EQ(Check(t, &out), 0) << out;
}

TEST(CheckLayers, NamesTheFileLineAndIncludeThatRunsUpward) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;  // the line the check must print
  };
  const Case cases[] = {
      {"logic/core/stash.cpp", "// values\n#include \"logic/flow/main_loop.h\"\n",
       "logic/core/stash.cpp:2: includes \"logic/flow/main_loop.h\""},
      {"base/names.h", "#include \"host/platform/platform.h\"\n", "base/names.h:1: includes \"host/platform/platform.h\""},
      {"host/platform/dirs.cpp", "#include \"host/start/pad.h\"\n", "host/platform/dirs.cpp:1: includes \"host/start/pad.h\""},
      {"logic/sound/queue.cpp", "#include \"logic/battle/entry.h\"\n",
       "logic/sound/queue.cpp:1: includes \"logic/battle/entry.h\""},
      {"logic/battle/camp.cpp", "#  include \"logic/town/camp.h\"\n", "logic/battle/camp.cpp:1: includes \"logic/town/camp.h\""},
      // A header the table does not list, and a listed one from a folder it does not name.
      {"host/gpu/draw.cpp", "#include \"logic/render/view.h\"\n", "host/gpu/draw.cpp:1: includes \"logic/render/view.h\""},
      {"host/sound/mix.cpp", "#include \"logic/core/game_state.h\"\n",
       "host/sound/mix.cpp:1: includes \"logic/core/game_state.h\""},
      {"logic/flow/kinds.cpp", "#include \"editions/editions.h\"\n", "logic/flow/kinds.cpp:1: includes \"editions/editions.h\""},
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

TEST(CheckLayers, RefusesAnExceptionWhoseHeaderIsGone) {
  kstest::TempDir t;
  WriteOrderedTree(t);
  kstest::WriteFile(t / "docs/ARCHITECTURE.md",
                    std::string(kMap).replace(std::string(kMap).find("game_state.h`"), 12, "game_flags.h"));
  std::string out;
  EXPECT_EQ(Check(t, &out), 1) << out;
  EXPECT_NE(out.find("logic/core/game_flags.h as an exception, but there is no such file"), std::string::npos) << out;
}

}  // namespace
