// ks-fx effect on one of the example fixtures (tools/fx/examples), its lines
// kept for a test to read: a frame's line, the frames of an event.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace kstest {

struct FxLines {
  std::vector<std::string> lines;

  FxLines(const std::string& example, const std::string& edition, const std::string& args) {
    int status = -1;
    const std::string fixture = SourceDir() + "/tools/fx/examples/" + example;
    std::istringstream in(RunTool("tools/fx/ks-fx", "effect --edition " + edition + " " + fixture + " " + args, &status));
    EXPECT_EQ(status, 0) << args;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::string Frame(int f) const {
    const std::string head = "frame " + std::to_string(f) + " quads ";
    for (const std::string& l : lines)
      if (l.rfind(head, 0) == 0) return l;
    return "";
  }
  bool FrameHas(int f, const std::string& part) const { return Frame(f).find(part) != std::string::npos; }
  int Count(int f, const std::string& event) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), "frame " + std::to_string(f) + " " + event));
  }
  // The frames of `event`, as often as it happened.
  std::vector<int> Occurrences(const std::string& event) const {
    std::vector<int> out;
    for (const std::string& l : lines) {
      int f = 0;
      char rest[64] = {};
      if (std::sscanf(l.c_str(), "frame %d %63[^\n]", &f, rest) == 2 && event == rest) out.push_back(f);
    }
    return out;
  }
  // The frames that have `event`, once each.
  std::vector<int> FramesOf(const std::string& event) const {
    std::vector<int> out = Occurrences(event);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }
};

}  // namespace kstest
