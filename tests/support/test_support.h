// Small helpers shared by the tests: temporary folders, files, environment.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace kstest {

// A fresh folder under TMPDIR, removed with everything in it at scope end.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/kstest.XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) std::abort();
    path_ = buf.data();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

// A new file holding `bytes` whose path is exactly `length` characters,
// under `dir` through folders of long names (a name holds 255 bytes at
// most): the file a longer name cut to `length` characters would name.
inline std::string FileWithPathLength(const std::string& dir, std::size_t length, const std::string& bytes) {
  std::string path = dir;
  while (length > path.size() + 256) path += "/" + std::string(200, 'd');
  path += "/" + std::string(length - path.size() - 1, 'f');
  WriteFile(path, bytes);
  return path;
}

// Sets (or, with null, unsets) a variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

// Runs a shell command, returning its exit status and its combined output.
inline int RunCommand(const std::string& cmd, std::string* output) {
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return -1;
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int st = pclose(p);
  if (output) *output = out;
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Folder of the build tree (for running the built programs).
inline std::string BuildDir() {
  const char* d = std::getenv("KS_TEST_BUILD_DIR");
  return d ? d : ".";
}

// Folder of the source tree (for example files kept beside the code).
inline std::string SourceDir() {
  const char* d = std::getenv("KS_TEST_SOURCE_DIR");
  return d ? d : ".";
}

// Runs one of the built tools (its path below the build tree, such as
// "tools/story/ks-story") with `args`, which the shell splits; returns its
// standard output alone and sets *status to its exit status.
inline std::string RunTool(const std::string& tool, const std::string& args, int* status) {
  std::string out;
  *status = RunCommand("{ " + BuildDir() + "/" + tool + " " + args + " 2>/dev/null; }", &out);
  return out;
}

}  // namespace kstest
