// Strict command-line arguments for the project's tools: the whole argument
// must be a decimal number in range, or one of the known words.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace kstools {

// A decimal int from low to high; false for anything else (signs allowed).
inline bool ParseInt(const char* text, long low, long high, int* out) {
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < low || v > high || v < INT_MIN || v > INT_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

inline bool ParseInt(const char* text, int* out) { return ParseInt(text, INT_MIN, INT_MAX, out); }

// "us" or "jp", the value of --edition.
inline bool ParseEdition(const char* text, bool* japanese) {
  if (std::strcmp(text, "us") != 0 && std::strcmp(text, "jp") != 0) return false;
  *japanese = std::strcmp(text, "jp") == 0;
  return true;
}

}  // namespace kstools
