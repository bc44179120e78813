// Reading KS_ switches. Every switch is read once, on first use, and cached by
// its caller in a static; these helpers only apply the common tests.
// docs/configuration.md lists every key with its range.
#pragma once

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "host/platform/checked_number.h"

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

// A whole-number setting from `low` to `high`. Unset or empty: `fallback`.
// Any other value that is not such a number: `fallback` and one line on
// standard error, "PC_Config: KS_X=V is not a whole number from L to H --
// F is used". Callers read a setting once, so the line comes once.
inline long long EnvInteger(const char* name, long long low, long long high, long long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  long long n = 0;
  if (ReadInteger(v, low, high, &n)) return n;
  std::fprintf(stderr, "PC_Config: %s=%s is not a whole number from %lld to %lld -- %lld is used\n", name, v, low,
               high, fallback);
  return fallback;
}

inline int EnvInt(const char* name, int low, int high, int fallback) {
  return static_cast<int>(EnvInteger(name, low, high, fallback));
}

// An on/off setting: a whole number, 0 off and any other on. Unset or empty:
// `fallback`; not a number of the int range: `fallback` and one line.
inline bool EnvSwitch(const char* name, bool fallback = false) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  long long n = 0;
  if (ReadInteger(v, INT_MIN, INT_MAX, &n)) return n != 0;
  std::fprintf(stderr, "PC_Config: %s=%s is not a whole number (0 off, any other on) -- %s is used\n", name, v,
               fallback ? "on" : "off");
  return fallback;
}

// The decimal number at the start of a value as atoi reads it (blanks, a
// sign, digits; 0 when it does not start with one, the empty value too) but
// held to the int range instead of overflowing.
inline int LeadingInt(const char* v) {
  const long long n = std::strtoll(v, nullptr, 10);  // saturates instead of wrapping
  return n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : static_cast<int>(n));
}

// LeadingInt of the variable's value; `unset` when it is unset or empty, as
// every setting takes its default then. For the keys the game reads this way
// and then clamps (the window and internal scales, the raster threads, the
// dump periods): their values are taken silently, as the game's own readings
// are.
inline int EnvLeadingInt(const char* name, int unset) {
  const char* v = std::getenv(name);
  if (!v || !*v) return unset;
  return LeadingInt(v);
}

// A decimal setting from `low` to `high`, read as EnvInteger reads a whole
// number.
inline double EnvReal(const char* name, double low, double high, double fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  double x = 0;
  if (ReadReal(v, low, high, &x)) return x;
  std::fprintf(stderr, "PC_Config: %s=%s is not a number from %g to %g -- %g is used\n", name, v, low, high,
               fallback);
  return fallback;
}

}  // namespace ks
