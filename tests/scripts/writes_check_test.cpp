// scripts/check-writes: the tree itself passes, and on small trees of its
// own each way of writing, renaming or removing a file around the writer is
// caught with its file and line, while readers, the writer's own places and
// tests pass.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/source_check.h"
#include "tests/support/test_support.h"

namespace {

// Runs scripts/check-writes on the tree and returns its exit status: 0 is a pass, 1 a reported
// write.
int Check(const std::string& tree, std::string* out) { return kstest::RunSourceCheck("check-writes", tree, out); }

TEST(CheckWrites, TheTreeWritesOnlyThroughTheWriterAndItsAllowedPlaces) {
  std::string out;
  // The real tree must pass. A write added outside the writer and its allowed files fails with the
  // script's report.
  EXPECT_EQ(Check(kstest::SourceDir(), &out), 0) << out;
}

TEST(CheckWrites, ReadersTheWritersOwnPlacesAndTestsPass) {
  kstest::TempDir t;
  // These two platform files are the writer's own places and may create, rename and open for
  // writing. The same kind of open in host/platform/log.cpp fails, so the exemption is by file,
  // not by folder.
  kstest::WriteFile(t / "host/platform/files.cpp",
                    "int fd = open(path, O_RDWR | O_CREAT | O_EXCL, 0644);\nint r = std::rename(a, b);\n");
  kstest::WriteFile(t / "host/platform/log_file.cpp", "int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW, 0644);\n");
  // None of these lines writes. Three-argument std::remove and ranges::remove are algorithms, and
  // rename, unlink and open appear only as members. Some calls sit inside strings, fdopen,
  // SDL_RWFromFile and freopen use reading modes, and the bare copy has no filesystem namespace in
  // scope (unlike tools/e/tool2.cpp). Flags built with ?: or 0x0, or spread over lines, still only
  // read, and open used as a plain variable is not a pointer.
  kstest::WriteFile(t / "host/gpu/reader.cpp",
                    "FILE* f = fopen(path, \"rb\");  // fopen(p, \"w\") in a comment\n"
                    "int fd = open(path, O_RDONLY | O_NONBLOCK);\n"
                    "auto end = std::remove(stack, stack + n, oldest);\n"
                    "int r = avio_open(&pb, path, AVIO_FLAG_READ);\n"
                    "ops->rename(a, b);\n"
                    "Real().unlink(path);\n"
                    "s.open(path);\n"
                    "platform::OutputOpen(&out, path);\n"
                    "const char* name = \"remove(x)\";\n"
                    "FILE* g = fdopen(fd, \"rb\");\n"
                    "SDL_RWops* rw = SDL_RWFromFile(path, \"rb\");\n"
                    "std::FILE* held = std::tmpfile();\n"
                    "auto now = std::chrono::system_clock::now();\n"
                    "auto last = std::copy(from, from + n, to);\n"
                    "copy(from, from + n, to);\n"
                    "auto gone = std::ranges::remove(v, x);\n"
                    "const char* command = \"popen(cmd)\";\n"
                    // Flags and modes that only read, however written.
                    "int d = open(path, O_RDONLY | (follow ? 0 : O_NOFOLLOW) | 0x0);\n"
                    "int e = openat(dir,\n    name,\n    O_RDONLY | O_CLOEXEC);\n"
                    "FILE* h = freopen(path, \"rb\", stdin);\n"
                    "FILE* k = fopen(path, binary ? \"rb\" : \"r\");\n"
                    // A variable that shares a call's name is not a pointer to it.
                    "cues[count++] = open;\n"
                    "if (ready && open) return;\n");
  // Files under tests/ may write and remove files freely.
  kstest::WriteFile(t / "tests/writer_test.cpp", "std::ofstream out(path);\nstd::remove(path);\n");
  std::string out;
  EXPECT_EQ(Check(t.path(), &out), 0) << out;
}

// Each case below sits in its own file and must be named with its file and line.
TEST(CheckWrites, NamesTheFileAndLineOfEachWriteAroundTheWriter) {
  const kstest::SourceCheckCase cases[] = {
      {"host/diag/log.cpp", "// a log\nFILE* f = fopen(p, \"w\");\n", "host/diag/log.cpp:2: writes with fopen"},
      {"pc/diag/csv.cpp", "FILE* f = std::fopen(name, started ? \"a\" : \"w\");\n", "pc/diag/csv.cpp:1: writes with fopen"},
      // The demo cache writes into a player's folder: through the writer, like the rest.
      {"tools/discbuilder/deploy_cache.cpp", "int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);\n",
       "tools/discbuilder/deploy_cache.cpp:1: writes with open"},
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
      // A temporary file and the stream opened on it.
      {"host/gpu/dump.cpp", "int fd = mkstemp(name);\n", "host/gpu/dump.cpp:1: writes with a temporary file"},
      {"host/gpu/dump2.cpp", "x;\nFILE* f = fdopen(fd, \"wb\");\n", "host/gpu/dump2.cpp:2: writes with fdopen"},
      // SDL's files and picture savers.
      {"host/video/shot.cpp", "SDL_RWops* rw = SDL_RWFromFile(path, \"wb\");\n",
       "host/video/shot.cpp:1: writes with SDL_RWFromFile"},
      {"host/video/shot2.cpp", "SDL_RWops* rw = SDL_RWFromFile(path,\n    \"r+b\");\n",
       "host/video/shot2.cpp:1: writes with SDL_RWFromFile"},
      {"host/video/shot3.cpp", "SDL_SaveBMP(surface, path);\n", "host/video/shot3.cpp:1: writes with a picture saver"},
      // A command may write anything.
      {"tools/d/tool.cpp", "if (std::system(\"rm -f out.bin\") != 0) return;\n",
       "tools/d/tool.cpp:1: writes with a command"},
      {"tools/d/tool2.cpp", "FILE* p = popen(\"ks-tool > out.txt\", \"r\");\n", "tools/d/tool2.cpp:1: writes with a command"},
      // std::filesystem under a using, through an alias, by its paths' namespace.
      {"tools/e/tool.cpp", "using namespace std::filesystem;\nvoid f() { copy_file(a, b); }\n",
       "tools/e/tool.cpp:2: writes with std::filesystem"},
      {"tools/e/tool2.cpp", "using namespace std::filesystem;\ncopy(from, to, copy_options::recursive);\n",
       "tools/e/tool2.cpp:2: writes with std::filesystem"},
      {"tools/e/tool3.cpp", "using namespace std::filesystem;\nremove(path, ec);\n", "tools/e/tool3.cpp:2: writes with remove"},
      {"tools/e/tool4.cpp", "std::filesystem::resize_file(p, 0);\n", "tools/e/tool4.cpp:1: writes with std::filesystem"},
      {"tools/e/tool5.cpp", "resize_file(p, 0);\n", "tools/e/tool5.cpp:1: writes with std::filesystem"},
      {"tools/e/tool6.cpp", "namespace files = std::filesystem;\nfiles::remove(p, ec);\n",
       "tools/e/tool6.cpp:2: writes with std::filesystem"},
      // Flags or a mode that cannot be read off the call: held in a variable
      // or a macro, or standing on a later line than the call's name.
      {"host/platform/log.cpp", "const int flags = O_WRONLY | O_CREAT | (append ? O_APPEND : 0);\nint fd = open(path, flags, 0644);\n",
       "host/platform/log.cpp:2: writes with open"},
      {"host/f/macro.cpp", "#define LOG_FLAGS O_WRONLY | O_CREAT\nint fd = open(path, LOG_FLAGS);\n",
       "host/f/macro.cpp:2: writes with open"},
      {"host/f/at.cpp", "x;\nint fd = openat(dir,\n    path,\n    O_WRONLY | O_CREAT,\n    0644);\n",
       "host/f/at.cpp:2: writes with open"},
      {"host/f/split.cpp", "int fd = ::open(\n  path,\n  O_RDONLY\n  | O_TRUNC);\n", "host/f/split.cpp:1: writes with open"},
      {"host/f/mode.cpp", "FILE* f = fopen(path,\n  binary ? \"rb\"\n         : \"ab\");\n", "host/f/mode.cpp:1: writes with fopen"},
      {"host/f/mode2.cpp", "FILE* f = fopen(path, binary ? \"rb\" : kAppend);\n", "host/f/mode2.cpp:1: writes with fopen"},
      // A call that may write, taken as a pointer.
      {"host/f/pointer.cpp", "auto* opener = &open;\n", "host/f/pointer.cpp:1: writes with a pointer to open"},
      {"host/f/pointer2.cpp", "FILE* (*opener)(const char*, const char*) = ::fopen;\n",
       "host/f/pointer2.cpp:1: writes with a pointer to fopen"},
      {"host/f/pointer3.cpp", "Use(&std::rename, a);\n", "host/f/pointer3.cpp:1: writes with a pointer to rename"},
  };
  // All cases go in one tree and are checked once: the run must exit 1 and print each expected
  // line.
  kstest::ExpectEachCaseFails("check-writes", cases);
}

TEST(CheckWrites, ReadsEverySourceAndHeaderExtension) {
  kstest::ExpectEveryExtensionRead("check-writes", "FILE* f = fopen(p, \"w\");\n", "writes with fopen");
}

}  // namespace
