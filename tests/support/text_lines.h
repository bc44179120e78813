// Tool output as lines, for the tests that read a command's printout.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace kstest {

// The lines of `text` without their newlines; a last line without one counts.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The index of the first line equal to `line` at or after `from`; -1 for none.
inline int IndexOfLine(const std::vector<std::string>& lines, const std::string& line, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i] == line) return i;
  return -1;
}

}  // namespace kstest
