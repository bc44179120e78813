// A fresh working folder for a test that writes log files, and a line reader.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

// Makes a temporary folder the working directory; removes the named files and
// the folder at the end.
class ScratchDir {
 public:
  explicit ScratchDir(std::initializer_list<const char*> files) : files_(files.begin(), files.end()) {
    char templ[] = "/tmp/ks_sound_test_XXXXXX";
    if (mkdtemp(templ) && chdir(templ) == 0) path_ = templ;
  }
  ~ScratchDir() {
    for (const std::string& f : files_) std::remove((path_ + "/" + f).c_str());
    rmdir(path_.c_str());
  }
  bool ok() const { return !path_.empty(); }

 private:
  std::vector<std::string> files_;
  std::string path_;
};

inline std::vector<std::string> ReadLines(const char* name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
