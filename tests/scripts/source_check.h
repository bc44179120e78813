// Running one of the tree's source checks (scripts/check-input-opens,
// scripts/check-writes, scripts/check-views) on a tree, and a table of
// files, each of which it must fail on, naming the file and line.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/support/test_support.h"

namespace kstest {

inline int RunSourceCheck(const std::string& script, const std::string& tree, std::string* out) {
  return RunCommand(SourceDir() + "/scripts/" + script + " " + tree, out);
}

struct SourceCheckCase {
  const char* file;
  const char* text;
  const char* expected;  // the start of the line the check must print
};

// All the cases' files in one tree (each its own file), after what `setup`
// writes there, checked in one run: each must be named with its line.
template <std::size_t N>
void ExpectEachCaseFails(const std::string& script, const SourceCheckCase (&cases)[N],
                         void (*setup)(const TempDir&) = nullptr) {
  TempDir t;
  if (setup) setup(t);
  for (const SourceCheckCase& c : cases) {
    ASSERT_FALSE(FileExists(t / c.file)) << "two cases in " << c.file;
    WriteFile(t / c.file, c.text);
  }
  std::string out;
  EXPECT_EQ(RunSourceCheck(script, t.path(), &out), 1) << out;
  for (const SourceCheckCase& c : cases) EXPECT_NE(out.find(c.expected), std::string::npos) << c.file << "\n" << out;
}

// Every extension a C or C++ source or header may have: the same text under
// each must fail the check, so that no source is passed over for its name.
inline void ExpectEveryExtensionRead(const std::string& script, const std::string& text, const std::string& what) {
  const char* const extensions[] = {"c",   "C",   "cc",  "cpp", "cxx", "c++", "cp",  "h",   "H",    "hh",
                                    "hpp", "hxx", "h++", "inc", "inl", "ipp", "tpp", "tcc", "ixx", "cppm"};
  TempDir t;
  for (const char* e : extensions) WriteFile(t / ("logic/core/source." + std::string(e)), text);
  std::string out;
  EXPECT_EQ(RunSourceCheck(script, t.path(), &out), 1) << out;
  for (const char* e : extensions) {
    const std::string line = "logic/core/source." + std::string(e) + ":1: " + what;
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

}  // namespace kstest
