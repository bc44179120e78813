// scripts/check-writes: the tree itself passes, and on small trees of its
// own each way of writing, renaming or removing a file around the writer is
// caught with its file and line, while readers, the writer's own places and
// tests pass.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/source_check.h"
#include "tests/support/test_support.h"

namespace {

int Check(const std::string& tree, std::string* out) { return kstest::RunSourceCheck("check-writes", tree, out); }

TEST(CheckWrites, TheTreeWritesOnlyThroughTheWriterAndItsAllowedPlaces) {
  std::string out;
  EXPECT_EQ(Check(kstest::SourceDir(), &out), 0) << out;
}

TEST(CheckWrites, ReadersTheWritersOwnPlacesAndTestsPass) {
  kstest::TempDir t;
  kstest::WriteFile(t / "host/platform/files.cpp",
                    "int fd = open(path, O_RDWR | O_CREAT | O_EXCL, 0644);\nint r = std::rename(a, b);\n");
  kstest::WriteFile(t / "host/platform/log_file.cpp", "int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW, 0644);\n");
  kstest::WriteFile(t / "host/gpu/reader.cpp",
                    "FILE* f = fopen(path, \"rb\");  // fopen(p, \"w\") in a comment\n"
                    "int fd = open(path, O_RDONLY | O_NONBLOCK);\n"
                    "auto end = std::remove(stack, stack + n, oldest);\n"
                    "int r = avio_open(&pb, path, AVIO_FLAG_READ);\n"
                    "ops->rename(a, b);\n"
                    "Real().unlink(path);\n"
                    "s.open(path);\n"
                    "platform::OutputOpen(&out, path);\n"
                    "const char* name = \"remove(x)\";\n");
  kstest::WriteFile(t / "tests/writer_test.cpp", "std::ofstream out(path);\nstd::remove(path);\n");
  std::string out;
  EXPECT_EQ(Check(t.path(), &out), 0) << out;
}

TEST(CheckWrites, NamesTheFileAndLineOfEachWriteAroundTheWriter) {
  const kstest::SourceCheckCase cases[] = {
      {"host/diag/log.cpp", "// a log\nFILE* f = fopen(p, \"w\");\n", "host/diag/log.cpp:2: writes with fopen"},
      {"pc/diag/csv.cpp", "FILE* f = std::fopen(name, started ? \"a\" : \"w\");\n", "pc/diag/csv.cpp:1: writes with fopen"},
      {"logic/core/table.cpp", "FILE* f = fopen(path, \"r+b\");\n", "logic/core/table.cpp:1: writes with fopen"},
      {"editions/main.cpp", "FILE* f = fopen(path, mode);\n", "editions/main.cpp:1: writes with fopen"},
      {"tools/a/tool.cpp", "FILE* f = fopen(path,\n  \"wb\");\n", "tools/a/tool.cpp:1: writes with fopen"},
      {"tools/b/tool.cpp", "x;\nstd::ofstream out(path, std::ios::binary);\n", "tools/b/tool.cpp:2: writes with a file stream"},
      {"base/names.h", "std::fstream io(path);\n", "base/names.h:1: writes with a file stream"},
      {"host/start/card.cpp", "int fd = ::open(path, O_CREAT | O_WRONLY, 0644);\n",
       "host/start/card.cpp:1: writes with open"},
      {"host/start/save.cpp", "int fd = open(path, O_RDWR);\n", "host/start/save.cpp:1: writes with open"},
      {"tools/mdec/movie.cpp", "if (avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return;\n",
       "tools/mdec/movie.cpp:1: writes with avio_open"},
      {"tools/mdec/movie2.cpp", "int r = avio_open2(&pb, path,\n    AVIO_FLAG_READ_WRITE, nullptr, nullptr);\n",
       "tools/mdec/movie2.cpp:1: writes with avio_open"},
      {"host/menu/backup.cpp", "if (std::rename(from, to) != 0) return;\n", "host/menu/backup.cpp:1: writes with rename"},
      {"tools/sound/sound.cpp", "for (const char* n : names) std::remove(n);\n",
       "tools/sound/sound.cpp:1: writes with remove"},
      {"host/lang/pack.cpp", "unlink(path.c_str());\n", "host/lang/pack.cpp:1: writes with unlink"},
      {"tools/c/tool.cpp", "fs::remove_all(dir, ec);\n", "tools/c/tool.cpp:1: writes with std::filesystem"},
  };
  kstest::ExpectEachCaseFails("check-writes", cases);
}

}  // namespace
