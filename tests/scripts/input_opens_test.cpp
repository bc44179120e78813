// scripts/check-input-opens: the tree itself passes, and on small trees of
// its own each way of opening a path for reading is caught with its file and
// line, while writers and the platform's own file pass.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/source_check.h"
#include "tests/support/test_support.h"

namespace {

// Runs scripts/check-input-opens on the given tree and returns its exit status, with its printed
// lines in *out. The tests read 0 as a pass and 1 as at least one reader reported.
int Check(const std::string& tree, std::string* out) { return kstest::RunSourceCheck("check-input-opens", tree, out); }

TEST(CheckInputOpens, TheTreeOpensEveryInputThroughThePlatform) {
  std::string out;
  // The real source tree must pass. A new read of a path that goes around the platform's opener
  // anywhere in it fails this test, with the script's report as the message.
  EXPECT_EQ(Check(kstest::SourceDir(), &out), 0) << out;
}

TEST(CheckInputOpens, WritersAndThePlatformPass) {
  kstest::TempDir t;
  kstest::WriteFile(t / "host/platform/files.cpp", "int fd = open(path, O_RDONLY | O_NONBLOCK);\n");
  // Every line here writes or only looks like a read: write and append modes, one of them chosen
  // by ?: and one on the next line, a reading fopen inside a comment, a member open, the
  // platform's own opener and getenv inside a comment.
  kstest::WriteFile(t / "pc/diag/logs.cpp",
                    "#include <fstream>\n"
                    "FILE* a = fopen(\"log.txt\", \"w\");\n"
                    "FILE* b = std::fopen(name, started ? \"a\" : \"wb\");\n"
                    "FILE* c = fopen(path.c_str(),\n"
                    "                \"wb\");  // fopen(path, \"rb\") would read\n"
                    "if (!x) x = fopen(\"x.csv\", \"w\");\n"
                    "if (!y) y = fopen(\"y.csv\", \"w\");\n"
                    "int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);\n"
                    "std::ofstream out(path, std::ios::binary);\n"
                    "s.open(path);  // a member, not the call\n"
                    "FILE* d = platform::OpenInputFile(path, platform::InputKind::RegularFile);\n"
                    "// getenv(\"KS_DEPLOY_DIR\") in a comment\n");
  // The deployment folder's own file may read KS_DEPLOY_DIR, while the same getenv in
  // tools/d/tool.cpp is reported.
  kstest::WriteFile(t / "host/platform/deploy_dir.cpp", "const char* dir = getenv(\"KS_DEPLOY_DIR\");\n");
  // Here ctx->pb is assigned before avformat_open_input. host/movie/hd.cpp, which has no such
  // assignment, is reported as opening on a path.
  kstest::WriteFile(t / "host/movie/movie.cpp",
                    "ctx->pb = io;\nint r = avformat_open_input(&ctx, path, nullptr, &opts);\n");
  // Files under tests/ pass even with an ifstream and a reading fopen.
  kstest::WriteFile(t / "tests/reader_test.cpp", "std::ifstream in(path);\nFILE* f = fopen(p, \"rb\");\n");
  std::string out;
  EXPECT_EQ(Check(t.path(), &out), 0) << out;
}

TEST(CheckInputOpens, NamesTheFileAndLineOfEachReader) {
  // Reading includes "r+" and a mode held in a variable. A call split over lines is named at the
  // line of its name, as tools/a/tool.cpp:1 shows, and a getenv with a space before its argument
  // is still caught.
  const kstest::SourceCheckCase cases[] = {
      {"host/lang/pack.cpp", "// a pack\nFILE* f = std::fopen(path, \"rb\");\n",
       "host/lang/pack.cpp:2: opens a path for reading with fopen"},
      {"pc/lang/load.cpp", "FILE* f = std::fopen(path, \"rb\");\n", "pc/lang/load.cpp:1: opens a path for reading with fopen"},
      {"logic/core/table.cpp", "FILE* f = fopen(path, \"r+\");\n", "logic/core/table.cpp:1: opens a path for reading with fopen"},
      {"editions/main.cpp", "FILE* f = fopen(path, mode);\n", "editions/main.cpp:1: opens a path for reading with fopen"},
      {"tools/a/tool.cpp", "FILE* f = fopen(path,\n  \"rb\");\n", "tools/a/tool.cpp:1: opens a path for reading with fopen"},
      {"tools/b/tool.cpp", "const int fd = open(path, O_RDONLY | O_NONBLOCK);\n",
       "tools/b/tool.cpp:1: opens a path for reading with open"},
      {"host/start/card.cpp", "int fd = ::open(path, O_RDWR);\n", "host/start/card.cpp:1: opens a path for reading with open"},
      {"tools/c/tool.cpp", "x\nstd::ifstream in(path, std::ios::binary);\n",
       "tools/c/tool.cpp:2: opens a path for reading with an input file stream"},
      {"base/names.h", "std::fstream io(path);\n", "base/names.h:1: opens a path for reading with an input file stream"},
      {"host/movie/hd.cpp", "int r = avformat_open_input(&ctx, path, nullptr, nullptr);\n",
       "host/movie/hd.cpp:1: opens a path for reading with avformat_open_input on a path"},
      {"tools/d/tool.cpp", "const char* d = std::getenv(\"KS_DEPLOY_DIR\");\n",
       "tools/d/tool.cpp:1: reads the deployment folder's variable itself -- find the deployment through FindDeployDir"},
      {"pc/menu/x.cpp", "// a comment\nconst char* a = getenv( \"APPIMAGE\");\n",
       "pc/menu/x.cpp:2: reads the deployment folder's variable itself -- find the deployment through FindDeployDir"},
  };
  kstest::ExpectEachCaseFails("check-input-opens", cases);
}

TEST(CheckInputOpens, ReadsEverySourceAndHeaderExtension) {
  kstest::ExpectEveryExtensionRead("check-input-opens", "FILE* f = fopen(p, \"rb\");\n",
                                   "opens a path for reading with fopen");
}

}  // namespace
