// Strict command-line numbers for the project's tools: the whole argument
// must be a decimal int.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace kstools {

inline bool ParseInt(const char* text, int* out) {
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace kstools
