// Reading KS_ switches. Every switch is read once, on first use, and cached by
// its caller in a static; these helpers only apply the common tests.
#pragma once

#include <cstdlib>

namespace ks {

// The value when the variable is set (possibly empty), else null.
inline const char* EnvValue(const char* name) { return std::getenv(name); }

// Set and non-empty.
inline bool EnvNonEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Set and its first character is '1'.
inline bool EnvFirstCharOne(const char* name) {
  const char* v = std::getenv(name);
  return v && v[0] == '1';
}

// Set and atoi of its value is not 0.
inline bool EnvAtoiNonZero(const char* name) {
  const char* v = std::getenv(name);
  return v && std::atoi(v) != 0;
}

// atoi of the value, or `fallback` when unset.
inline int EnvAtoi(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

}  // namespace ks
