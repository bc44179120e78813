// Strict command-line arguments for the project's tools: the whole argument
// must be a number in range (host/platform/checked_number.h, the reader the
// settings use too), or one of the known words. A tool answers anything else
// with its usage line and status 2.
#pragma once

#include <climits>
#include <cstring>

#include "host/platform/checked_number.h"

namespace kstools {

// A decimal int from low to high; false for anything else (signs allowed).
inline bool ParseInt(const char* text, long long low, long long high, int* out) {
  long long v = 0;
  if (low < INT_MIN) low = INT_MIN;
  if (high > INT_MAX) high = INT_MAX;
  if (!ks::ReadInteger(text, low, high, &v)) return false;
  *out = static_cast<int>(v);
  return true;
}

inline bool ParseInt(const char* text, int* out) { return ParseInt(text, INT_MIN, INT_MAX, out); }

// A whole number from low to high, decimal or, after 0x, hexadecimal.
inline bool ParseNumber(const char* text, long long low, long long high, long long* out) {
  return ks::ReadInteger(text, low, high, out, ks::NumberBase::kDecimalOrHex);
}

// A decimal whole number from low to high, of any width up to long long.
inline bool ParseLong(const char* text, long long low, long long high, long long* out) {
  return ks::ReadInteger(text, low, high, out);
}

// A decimal number from low to high: digits and one point (ks::ReadReal).
inline bool ParseReal(const char* text, double low, double high, double* out) {
  return ks::ReadReal(text, low, high, out);
}

// "us" or "jp", the value of --edition.
inline bool ParseEdition(const char* text, bool* japanese) {
  if (std::strcmp(text, "us") != 0 && std::strcmp(text, "jp") != 0) return false;
  *japanese = std::strcmp(text, "jp") == 0;
  return true;
}

}  // namespace kstools
